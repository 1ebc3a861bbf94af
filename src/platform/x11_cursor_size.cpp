/*
 * Hands a positive cursor size to Xcursor for an X11 window's display.
 */
#include "platform/x11_cursor_size.h"

#include <SDL_syswm.h>
#include <X11/Xcursor/Xcursor.h>

namespace desktop {

void SetX11CursorSize(SDL_Window* window, int size)
{
    SDL_SysWMinfo info;
    // SDL reads this version before filling the struct.
    SDL_VERSION(&info.version);
    if (size > 0 && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XcursorSetDefaultSize(info.info.x11.display, size);
}

}
