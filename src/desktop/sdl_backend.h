#pragma once

#include "desktop/backend.h"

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

class X11WorkAreaWatch;

// The Backend of the real machine: SDL2 on the desktop's window system (X11 normally). It draws
// through SDL's software window surface only, never OpenGL, and starts SDL's video and event
// subsystems only (no timer threads, no audio).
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
    int DisplayScale() override;

    // Both throw std::runtime_error, with SDL's message, when SDL cannot create the window.
    void CreateWindow(gfx::Rect screenRect, const std::string& title) override;
    void ShowWindow(gfx::Rect screenRect, const std::string& title) override;
    void HideWindow() override;
    // SDL's window surface itself when it holds XRGB8888 pixels (the usual 24-bit X11 visual);
    // otherwise a frame of our own that Present converts.
    gfx::PixelView PaintTarget() override;
    void Present(std::span<const gfx::Rect> rects) override;
    void SetCursor(CursorShape shape) override;
    void CaptureMouse(bool captured) override;
    void SetIcon(const gfx::Bitmap& argb) override;
    // Pushes an event of no meaning to the program into SDL's queue (SDL allows that from any
    // thread), which ends SDL's wait.
    void Wake() override;

private:
    void ApplyIcon();
    // Keeps what an input event tells about the window before handing it out.
    InputEvent Noted(const InputEvent& event);

    // The event WaitForInput took from SDL's queue, which PollInput hands out first.
    std::unique_ptr<SDL_Event> m_pendingEvent;
    bool m_hasPendingEvent { false };

    SDL_Window* m_window { nullptr };
    gfx::Rect m_windowRect {}; // where the window last was: as reported, or as last asked for
    // Painted into instead of the window surface when that surface has another pixel format.
    gfx::Bitmap m_convertedFrame;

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
    int m_displayScale { 1 };
    int m_cursorSize { 0 };        // the desktop's cursor size; 0 while it sets none
    bool m_cursorSizeDue { false }; // the cursors are to be made again at m_cursorSize
    std::int64_t m_workAreaTimeMs { 0 };
    bool m_workAreaKnown { false };
};

}
