#pragma once

// Opens /dev/null on whichever of the standard descriptors 0, 1 and 2 the program was started
// without. Otherwise the first files and sockets the program opens (its X connection among them)
// take those numbers, and a message meant for standard error would be written into the X
// connection and wreck it. Call it first thing in main, before anything can open a descriptor.
void KeepStandardStreamsOpen();
