#pragma once

struct SDL_Window;

namespace desktop {

// Makes the cursors made from now on for `window`'s X display `size` pixels tall. The X cursor
// library otherwise keeps the size the desktop's resources gave when the display was opened, so a
// desktop set to a larger size while the program runs would keep small cursors. Does nothing for
// a window of another window system.
void SetX11CursorSize(SDL_Window* window, int size);

}
