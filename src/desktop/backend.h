#pragma once

#include "desktop/input_event.h"
#include "gfx/bitmap.h"
#include "gfx/pixel_view.h"
#include "gfx/rect.h"
#include "gfx/scale.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace desktop {

enum class CursorShape {
    Arrow,
    NoDrop
};

// What the window system needs from the machine: a clock, input, the desktop work area and one
// native window to show the program's frame in. One thread uses it; it starts no threads.
class Backend {
public:
    virtual ~Backend() = default;

    // Milliseconds on a monotonic clock.
    virtual std::int64_t NowMs() = 0;
    // Blocks until input is available or `timeoutMs` milliseconds have passed; a negative
    // timeout waits for input only.
    virtual void WaitForInput(std::int64_t timeoutMs) = 0;
    // The next input event, without waiting.
    virtual std::optional<InputEvent> PollInput() = 0;

    // The primary monitor's work area in screen coordinates: the screen less panels and docks.
    virtual gfx::Rect WorkArea() = 0;
    // How many device pixels each way the desktop gives one of a program's pixels: at least 1
    // (3/2 on a display set to 150 %, 2 at double size).
    virtual gfx::Scale DisplayScale() = 0;

    // Makes the native window, borderless and still hidden, at `screenRect`, unless it exists
    // already; throws std::runtime_error when the window system cannot make it.
    virtual void CreateWindow(gfx::Rect screenRect, const std::string& title) = 0;
    // Shows the native window, borderless, at `screenRect`, or moves and sizes it there when it
    // is already shown. The first call also sets its title (UTF-8). Throws std::bad_alloc, and
    // leaves the window as it was, when the pixels for the new size cannot be had.
    virtual void ShowWindow(gfx::Rect screenRect, const std::string& title) = 0;
    virtual void HideWindow() = 0;
    // The pixels the window shows, for the window system to paint into: they keep what was
    // painted until the window's size changes (which the window system answers with a paint of
    // everything). Empty while there is no window. Valid until the next call of any other
    // function of the backend. XRGB8888 at the window's real size in device pixels; throws
    // std::bad_alloc when the window was given a size whose pixels cannot be had (the pixels keep
    // their old size then).
    virtual gfx::PixelView PaintTarget() = 0;
    // Puts the given rectangles of what was painted into the paint target on the screen.
    virtual void Present(std::span<const gfx::Rect> rects) = 0;
    virtual void SetCursor(CursorShape shape) = 0;
    // While captured, mouse input keeps coming when the pointer leaves the window.
    virtual void CaptureMouse(bool captured) = 0;
    // The window's icon; the pixels' top byte is their alpha (0xAARRGGBB).
    virtual void SetIcon(const gfx::Bitmap& argb) = 0;

    // Work done beside the loop (see Desktop::RunInBackground). Wake may be called from any
    // thread: it ends a WaitForInput in progress, or the next one, at once. A backend with a
    // virtual clock settles background work: the loop waits for it to finish before the clock
    // moves, and hands its results out only while the backend does not hold them.
    virtual void Wake() { }
    virtual bool SettlesBackgroundWork() const { return false; }
    virtual bool HoldsBackgroundResults() const { return false; }
};

}
