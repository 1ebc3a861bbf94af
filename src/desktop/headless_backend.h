#pragma once

#include "desktop/backend.h"

#include <deque>
#include <limits>
#include <stdexcept>
#include <vector>

namespace desktop {

// A backend without a screen, for tests and benchmarks: a virtual clock that moves only when the
// program waits or a test advances it, input that the test scripts, and an in-memory screen that
// receives every presented rectangle.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(gfx::Rect workArea = { 0, 0, 1024, 738 });

    std::int64_t NowMs() override { return m_now; }
    // Waiting moves the virtual clock on by the timeout, unless scripted input is waiting.
    void WaitForInput(std::int64_t timeoutMs) override;
    std::optional<InputEvent> PollInput() override;
    gfx::Rect WorkArea() override { return m_workArea; }
    gfx::Scale DisplayScale() override { return m_displayScale; }
    void CreateWindow(gfx::Rect screenRect, const std::string& title) override;
    void ShowWindow(gfx::Rect screenRect, const std::string& title) override;
    void HideWindow() override { m_shown = false; }
    // The in-memory screen is the window's own pixels: what is painted shows at once, as on a
    // window system whose windows keep their contents.
    gfx::PixelView PaintTarget() override;
    void Present(std::span<const gfx::Rect> rects) override;
    void SetCursor(CursorShape shape) override { m_cursor = shape; }
    void CaptureMouse(bool captured) override { m_mouseCaptured = captured; }
    void SetIcon(const gfx::Bitmap& argb) override { m_icon = argb; }
    bool SettlesBackgroundWork() const override { return true; }
    bool HoldsBackgroundResults() const override { return m_holdingBackgroundResults; }

    // Scripting. Injected input arrives at once, or at a given time on the virtual clock (so that
    // a script can answer a modal box that opens later).
    void Advance(std::int64_t ms) { m_now += ms; }
    void SetWorkArea(gfx::Rect area) { m_workArea = area; }
    void SetDisplayScale(gfx::Scale scale) { m_displayScale = scale; }
    void Inject(InputEvent event) { InjectAt(m_now, std::move(event)); }
    void InjectAt(std::int64_t atMs, InputEvent event);
    // Waiting past this time fails, so that a script that forgets to answer a box ends.
    void SetTimeLimit(std::int64_t ms) { m_timeLimit = ms; }
    void Press(gfx::Point pos, MouseButton button = MouseButton::Left, int clicks = 1);
    void Release(gfx::Point pos, MouseButton button = MouseButton::Left);
    void MoveMouse(gfx::Point pos);
    void KeyDown(std::uint16_t key, unsigned mods = 0, bool repeat = false);
    void KeyUp(std::uint16_t key, unsigned mods = 0);
    void Type(std::string utf8);
    void RequestClose();
    // Another program, or the window manager, moves or sizes the shown window to `place`.
    void MoveWindowExternally(gfx::Rect place);
    // While held, the results of background work wait (finished) until they are released.
    void HoldBackgroundResults(bool hold) { m_holdingBackgroundResults = hold; }
    // While set, making the native window fails, as it does when the window system refuses.
    void SetWindowCreationFails(bool fails) { m_windowCreationFails = fails; }
    // Pixels for a window of more than `pixels` cannot be had: showing or sizing the window to
    // such a size throws std::bad_alloc and leaves the window as it was.
    void SetPixelLimit(std::int64_t pixels) { m_pixelLimit = pixels; }

    // What a user would see: the screen holds the presented frame at the window's place.
    bool Shown() const { return m_shown; }
    gfx::Rect WindowRect() const { return m_windowRect; }
    // How many times the program asked for the window to be moved or sized once it was shown.
    int PlacementRequests() const { return m_placementRequests; }
    const std::string& Title() const { return m_title; }
    const gfx::Bitmap& Screen() const { return m_screen; }
    CursorShape Cursor() const { return m_cursor; }
    bool MouseCaptured() const { return m_mouseCaptured; }
    const gfx::Bitmap& Icon() const { return m_icon; }
    int PresentCount() const { return m_presentCount; }
    std::int64_t PresentedPixels() const { return m_presentedPixels; }

private:
    void PlaceWindow(gfx::Rect place);

    std::int64_t m_now { 0 };
    gfx::Rect m_workArea;
    gfx::Scale m_displayScale {};
    struct TimedEvent {
        std::int64_t at;
        InputEvent event;
    };
    std::deque<TimedEvent> m_input; // in time order
    std::int64_t m_timeLimit { 24 * 3600 * 1000 };
    bool m_windowCreationFails { false };
    bool m_holdingBackgroundResults { false };
    std::int64_t m_pixelLimit { std::numeric_limits<std::int64_t>::max() };
    bool m_created { false };
    bool m_shown { false };
    gfx::Rect m_windowRect {};
    int m_placementRequests { 0 };
    std::string m_title;
    gfx::Bitmap m_screen { gfx::PixelRole::PaintTarget };
    CursorShape m_cursor { CursorShape::Arrow };
    bool m_mouseCaptured { false };
    gfx::Bitmap m_icon;
    int m_presentCount { 0 };
    std::int64_t m_presentedPixels { 0 };
};

}
