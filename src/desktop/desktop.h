#pragma once

#include "desktop/backend.h"
#include "desktop/background_work.h"
#include "desktop/display_mapping.h"
#include "desktop/first_failure.h"
#include "desktop/input_event.h"
#include "desktop/invalid_region.h"
#include "desktop/timer_list.h"
#include "gfx/bitmap.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace desktop {

class Window;

// The window system: one message queue and its loop, timers, the windows (painted straight into
// the native window's pixels), keyboard focus, mouse capture and the cursor. One thread runs it
// all.
//
// The loop hands out messages by priority: posted messages first, then input, then a paint when
// part of the frame is invalid, then a timer tick, which is made only when nothing else waits.
class Desktop {
public:
    explicit Desktop(Backend& backend);
    ~Desktop();

    Backend& GetBackend() const { return m_backend; }
    std::int64_t Now() const { return m_backend.NowMs(); }
    // The work area in the program's own pixels: the device work area divided by the display's
    // scale. Windows are placed, painted and given mouse positions in these pixels.
    gfx::Rect WorkArea() const { return CurrentMapping().LogicalArea(); }
    // The colour of the few device pixels at the window's right and bottom edges that a scaled
    // frame leaves over.
    void SetDesktopColor(gfx::Color color) { m_desktopColor = color; }

    // Called with every failure that escapes a message's handler; the loop then goes on.
    void SetFailureHandler(std::function<void(std::exception_ptr)> handler) { m_failureHandler = std::move(handler); }

    void Post(std::function<void()> message);
    // Runs `work` on a worker thread (one piece at a time, in order) and hands the message it
    // returns (if any) to the loop as a posted message. Work must not touch the windows; work
    // still waiting when the Desktop ends is dropped, and the piece running is waited for, so its
    // owner asks it to stop first.
    void RunInBackground(BackgroundWork::Work work);
    // Asks the loop to end; Run returns once it takes the request.
    void PostQuit();
    bool QuitTaken() const { return m_quitTaken; }

    // Runs the loop until the quit request is taken.
    void Run();
    // Runs the loop until `done` holds after a message, or the quit request is taken (the request
    // stays for the outer loop). Used by modal boxes.
    void RunUntil(const std::function<bool()>& done);
    // Handles messages until the clock reaches `untilMs` and no message is left, or the quit
    // request is taken. Returns false once the quit request was taken.
    bool RunUntilTime(std::int64_t untilMs);

    TimerId SetTimer(int intervalMs, std::function<void()> onTick);
    void KillTimer(TimerId id);

    Window* Focus() const { return m_focus; }
    void SetFocus(Window* window);
    Window* Capture() const { return m_capture; }
    void SetCapture(Window* window);
    void ReleaseCapture();
    void SetCursor(CursorShape shape);

    // The window shown in the native window (the main window). Other windows, such as modal
    // boxes, are drawn over it.
    Window* PrimaryWindow() const { return m_primary; }
    void SetPrimaryWindow(Window* window);
    void SetTitle(std::string title) { m_title = std::move(title); }

    // The reference check: after every paint the whole frame is painted once more into a buffer
    // of its own, with every shortcut and cache of the painting code off, and compared with what
    // the frame holds. Each frame that differs is recorded and reported on standard error. It
    // costs a full repaint a frame; tests turn it on.
    struct PaintDifference {
        std::uint64_t paint; // the paint's number
        gfx::Rect box;       // the differing pixels' bounding box, in frame coordinates
        std::int64_t pixels; // how many pixels differ
    };
    void SetReferenceCheck(bool on) { m_referenceCheck = on; }
    const std::vector<PaintDifference>& ReferenceDifferences() const { return m_referenceDifferences; }
    // True while the reference frame is being painted: windows and controls then paint all they
    // cover, the plain way, without reusing anything kept from earlier paints.
    bool PaintingReference() const { return m_paintingReference; }
    // Device pixels per logical pixel of the shown primary window.
    gfx::Scale Scale() const { return m_scale; }

    // Window bookkeeping, called by Window.
    void AddWindow(Window* window);
    // A window goes.
    void ForgetWindow(Window* window);
    // A window moved, was sized, shown or hidden.
    void WindowChanged(Window* window);
    void InvalidateScreen(gfx::Rect screenRect);
    // Rectangles of a window's client area, each cut to the window.
    void InvalidateWindow(const Window& window, std::span<const gfx::Rect> local);
    void RequestPrepaint(Window* window);

private:
    enum class Step {
        Handled,
        Idle,
        Quit
    };
    Step HandleOne();
    void TakeBackgroundResults();
    // On a virtual clock, background work takes no time: the loop waits for it to finish before
    // the clock moves on or the loop returns. True when results are there to hand out.
    bool SettleBackgroundWork();
    void Dispatch(const std::function<void()>& handler);
    void HandleInput(const InputEvent& event);
    void HandleMouse(const InputEvent& event);
    void HandleKey(const InputEvent& event);
    void PrimaryMoved(gfx::Rect place);
    void Paint();
    // Paints the frame rectangles `rects` (logical pixels) into `target` at the display scale
    // and turns each into the device rectangle it covered.
    void PaintFrameRects(const gfx::PixelView& target, std::span<gfx::Rect> rects, FirstFailure& failure);
    // The device rectangle that the frame rectangle `rect` covers, whose device pixels beyond a
    // whole number of scaled pixels (at the window's right and bottom edges) it fills with the
    // desktop colour.
    gfx::Rect FillBeyondScaledPixels(const gfx::PixelView& target, const gfx::Rect& rect);
    // The device pixels that the frame rectangle `rect` covers by the scale's rule.
    gfx::Rect ScaledRect(const gfx::Rect& rect) const { return m_scale.ToDevice(rect); }
    void CheckAgainstReference(const gfx::PixelView& target);
    void WaitUntil(std::int64_t untilMs);
    Window* WindowAt(gfx::Point screen) const;
    gfx::Rect FrameRect() const;
    DisplayMapping CurrentMapping() const;
    gfx::Rect DeviceFrameRect(gfx::Rect logical) const;

    Backend& m_backend;
    std::function<void(std::exception_ptr)> m_failureHandler;
    std::deque<std::function<void()>> m_posted;
    std::deque<InputEvent> m_input;
    TimerList m_timers;
    InvalidRegion m_invalid;
    std::vector<gfx::Rect> m_spareRects;  // the memory of the last paint's rectangles, for the next
    std::vector<gfx::Rect> m_windowRects; // scratch for PaintFrameRects: one window's rectangles
    std::vector<Window*> m_prepaint;      // windows to ask before the next paint
    bool m_inputPollDue { true };         // set by each wake and each entry into the loop
    bool m_quitPosted { false };
    bool m_quitTaken { false };

    std::vector<Window*> m_windows; // bottom to top
    Window* m_primary { nullptr };
    Window* m_focus { nullptr };
    Window* m_capture { nullptr };
    gfx::Rect m_shownRect {};   // logical
    gfx::Rect m_shownDevice {}; // the native window's place in device pixels
    gfx::Scale m_scale {};      // the scale the primary window is shown at
    gfx::Color m_desktopColor { 0 };
    std::uint64_t m_paintCount { 0 };
    bool m_referenceCheck { false };
    bool m_paintingReference { false };
    gfx::Bitmap m_reference;
    std::vector<PaintDifference> m_referenceDifferences;
    std::string m_title;
    std::unique_ptr<BackgroundWork> m_background; // made with the first background work; last, so it ends first
};

}
