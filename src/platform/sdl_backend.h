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

class QuitSignals;
class X11InputWait;
class X11Presenter;
class X11WorkAreaWatch;

// The Backend of the real machine: SDL2 on the desktop's window system (X11 normally). On X11 it
// draws through its own presenter (MIT-SHM, any true-colour depth); elsewhere through SDL's
// software window surface; never OpenGL. It starts SDL's video and event subsystems only (no
// timer threads, no audio).
class SdlBackend : public Backend {
public:
    // Starts SDL; throws std::runtime_error, saying why in plain words, when it cannot (no display).
    SdlBackend();
    ~SdlBackend() override;

    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::int64_t NowMs() override;
    void WaitForInput(std::int64_t timeoutMs) override;
    std::optional<InputEvent> PollInput() override;

    gfx::Rect WorkArea() override;
    // From Xft.dpi in the X resources, read again with the work area; 1 without X11.
    gfx::Scale DisplayScale() override;

    // Both throw std::runtime_error, with SDL's message, when SDL cannot create the window.
    void CreateWindow(gfx::Rect screenRect, const std::string& title) override;
    void ShowWindow(gfx::Rect screenRect, const std::string& title) override;
    void HideWindow() override;
    // On X11 the presenter's frame at the window's real size; elsewhere SDL's window surface
    // itself when it holds XRGB8888 pixels, otherwise a frame of our own that Present converts.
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
    void FollowWindowState(const SDL_Event& event);
    void ApplyIcon();
    // Keeps what an input event tells about the window before handing it out.
    InputEvent Noted(const InputEvent& event);

    LoopWake m_wake;
    std::unique_ptr<QuitSignals> m_quitSignals;
    // On X11, once the window exists, the loop sleeps here instead of in SDL.
    std::unique_ptr<X11InputWait> m_inputWait;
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
