#pragma once

namespace desktop {

// SDL_Init connects to the session's D-Bus (for input methods and the screensaver). With no bus
// named in the environment and none at the session's usual place, libdbus would run dbus-launch
// to start one: a bus daemon that outlives the program, and a start-up that waits seconds for it
// when the bus does not take the connection. A program uses a session bus only where one runs
// already, so in that case this names an address that fails at once. Call before SDL_Init.
void KeepDbusFromStartingABus();

}
