#pragma once

#include "desktop/backend.h"
#include "desktop/loop_wake.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// SDL's types, declared here so that only sdl_backend.cpp includes SDL's headers.
struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace desktop {

class NativeInputWait;
class QuitSignals;
class WaylandFractionalScale;
class WaylandPresenter;
class X11Presenter;
class X11WorkAreaWatch;

// The Backend of the real machine: SDL2 on the desktop's window system, Wayland in a Wayland
// session and X11 otherwise. It draws through its own presenter: on X11 through MIT-SHM at any
// true-colour depth, on Wayland in shared-memory buffers at the window's exact or whole scale; never
// through OpenGL. It starts SDL's video and event subsystems only (no timer threads, no audio).
//
// On Wayland the window's size, its scale and the work area are the compositor's: the window is
// shown maximised, the work area is the size the compositor gives it, and the desktop's scale is
// the exact scale the compositor prefers for the window (wp_fractional_scale_v1), or, where it
// does not tell, the window's whole buffer scale. SDL counts in window coordinates there; this
// backend hands out, and takes, device pixels (the buffer's) as on X11.
class SdlBackend : public Backend {
public:
    // Starts SDL; throws std::runtime_error, saying why in plain words, when it cannot (no display),
    // or when on Wayland its window cannot be drawn into.
    SdlBackend();
    ~SdlBackend() override;

    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::int64_t NowMs() override;
    void WaitForInput(std::int64_t timeoutMs) override;
    std::optional<InputEvent> PollInput() override;

    gfx::Rect WorkArea() override;
    // From Xft.dpi in the X resources, read again with the work area; on Wayland the exact scale
    // the compositor prefers for the window (1 until it tells), or else the window's whole buffer
    // scale.
    gfx::Scale DisplayScale() override;

    // Both throw std::runtime_error, with SDL's message, when SDL cannot create the window.
    void CreateWindow(gfx::Rect screenRect, const std::string& title) override;
    void ShowWindow(gfx::Rect screenRect, const std::string& title) override;
    void HideWindow() override;
    // The presenter's frame at the window's real size; with another window system SDL's window
    // surface itself when it holds XRGB8888 pixels, otherwise a frame of our own that Present
    // converts.
    // Throws std::bad_alloc when the frame cannot grow to a new size of the window; the frame
    // keeps its old size then.
    gfx::PixelView PaintTarget() override;
    void Present(std::span<const gfx::Rect> rects) override;
    void SetCursor(CursorShape shape) override;
    void CaptureMouse(bool captured) override;
    void SetIcon(const gfx::Bitmap& argb) override;
    // Ends the loop's own wait through a descriptor, and SDL's by pushing an event of no meaning
    // to the program into SDL's queue (SDL allows that from any thread).
    void Wake() override;

private:
    // Whether SDL's connection was seen readable or SDL's queue holds events (some SDL calls
    // queue events themselves).
    bool SdlHoldsEvents();
    SDL_Window* MakeWindow(gfx::Rect screenRect, const std::string& title);
    // Makes the window and its presenter on Wayland; throws std::runtime_error, saying why, when
    // the window cannot be drawn into.
    void MakeWaylandWindow();
    void FollowWindowState(const SDL_Event& event);
    void ApplyIcon();
    // Keeps what an input event tells about the window before handing it out; on Wayland also
    // turns its window coordinates into device pixels.
    InputEvent Noted(const InputEvent& event);
    // On Wayland: the window's width in SDL's window coordinates and in buffer pixels, the whole
    // scale of the one to the other, exact, and the window's size in buffer pixels.
    struct WaylandWidths {
        int coordinates { 1 };
        int pixels { 0 };
    };
    WaylandWidths WaylandWindowWidths();
    gfx::Scale WaylandWindowScale();
    gfx::Rect WaylandWindowPlace();
    // The window's exact scale where the presenter keeps it; null otherwise.
    const WaylandFractionalScale* ExactScale() const;
    gfx::PixelView WaylandPaintTarget();
    // Keeps which keys are held: on Wayland SDL makes their repeats itself, when it is asked.
    void FollowHeldKeys(const SDL_Event& event);
    // Ends the program, saying why, when the Wayland compositor's connection failed.
    void EndIfCompositorLost();

    LoopWake m_wake;
    std::unique_ptr<QuitSignals> m_quitSignals;
    // On X11 and Wayland, once the window exists, the loop sleeps here instead of in SDL.
    std::unique_ptr<NativeInputWait> m_inputWait;
    bool m_wayland { false };              // SDL runs on Wayland
    bool m_waylandExactScale { false };    // and the compositor tells the window's exact scale
    std::vector<int> m_heldKeys {};        // scan codes of the keys held down
    bool m_displayReadable { false };      // the X11 wait saw SDL's connection readable
    bool m_watchReadable { false };        // it saw the work-area watch's connection readable
    std::int64_t m_sdlActiveUntilMs { 0 }; // SDL is asked at every look until then

    // The event WaitForInput took from SDL's queue, which PollInput hands out first.
    std::unique_ptr<SDL_Event> m_pendingEvent;
    bool m_hasPendingEvent { false };

    SDL_Window* m_window { nullptr };
    gfx::Rect m_windowRect {}; // where the window last was: as reported, or as last asked for
    // Where the window manager keeps the window while it keeps it maximised.
    std::optional<gfx::Rect> m_maximisedPlace;
    // Painted into instead of the window surface when that surface has another pixel format.
    gfx::Bitmap m_convertedFrame { gfx::PixelRole::PaintTarget };
    // On X11, what puts the frame into the window (SDL's window surface is not used there).
    std::unique_ptr<X11Presenter> m_presenter;
    // The same on Wayland.
    std::unique_ptr<WaylandPresenter> m_waylandPresenter;
    // A window size whose frame could not be had; not tried again until the size changes.
    int m_refusedWidth { 0 };
    int m_refusedHeight { 0 };
    bool m_lossReported { false }; // the window was destroyed by someone else, and that was told

    SDL_Cursor* m_arrowCursor { nullptr };
    SDL_Cursor* m_noDropCursor { nullptr };
    std::optional<CursorShape> m_cursorShape; // the shape last set
    bool m_mouseCaptured { false };

    // The icon's pixels, 0xAARRGGBB, kept until the window exists.
    std::vector<std::uint32_t> m_iconPixels;
    int m_iconWidth { 0 };
    int m_iconHeight { 0 };

    std::unique_ptr<X11WorkAreaWatch> m_workAreaWatch;
    gfx::Rect m_workArea {};
    gfx::Scale m_displayScale {};
    int m_cursorSize { 0 };         // the desktop's cursor size; 0 while it sets none
    bool m_cursorSizeDue { false }; // the cursors are to be made again at m_cursorSize
    std::int64_t m_workAreaTimeMs { 0 };
    bool m_workAreaKnown { false };
};

}
