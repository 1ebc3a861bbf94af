#include "desktop/desktop.h"

#include "desktop/window.h"
#include "gfx/canvas.h"

#include <algorithm>
#include <cassert>

namespace desktop {

Desktop::Desktop(Backend& backend)
    : m_backend(backend)
{
}

Desktop::~Desktop() = default;

void Desktop::Post(std::function<void()> message)
{
    m_posted.push_back(std::move(message));
}

void Desktop::RunInBackground(BackgroundWork::Work work)
{
    if (!m_background)
        m_background = std::make_unique<BackgroundWork>([this] { m_backend.Wake(); });
    m_background->Run(std::move(work));
}

void Desktop::TakeBackgroundResults()
{
    if (!m_background || m_backend.HoldsBackgroundResults())
        return;
    for (std::function<void()>& result : m_background->TakeResults())
        m_posted.push_back(std::move(result));
}

bool Desktop::SettleBackgroundWork()
{
    if (!m_background || !m_backend.SettlesBackgroundWork())
        return false;
    m_background->WaitUntilIdle();
    return m_background->HasResults() && !m_backend.HoldsBackgroundResults();
}

void Desktop::PostQuit()
{
    m_quitPosted = true;
}

void Desktop::Run()
{
    while (RunUntilTime(std::numeric_limits<std::int64_t>::max())) { }
}

void Desktop::RunUntil(const std::function<bool()>& done)
{
    m_inputPollDue = true;
    while (!done()) {
        Step step = HandleOne();
        if (step == Step::Quit)
            return;
        if (step == Step::Idle)
            WaitUntil(std::numeric_limits<std::int64_t>::max());
    }
}

bool Desktop::RunUntilTime(std::int64_t untilMs)
{
    m_inputPollDue = true;
    for (;;) {
        Step step = HandleOne();
        if (step == Step::Quit)
            return false;
        if (step == Step::Handled)
            continue;
        if (Now() >= untilMs && !SettleBackgroundWork())
            return true;
        WaitUntil(untilMs);
    }
}

Desktop::Step Desktop::HandleOne()
{
    if (m_quitTaken)
        return Step::Quit;
    TakeBackgroundResults();
    if (!m_posted.empty()) {
        std::function<void()> message = std::move(m_posted.front());
        m_posted.pop_front();
        Dispatch(message);
        return Step::Handled;
    }
    if (m_quitPosted) {
        m_quitTaken = true;
        return Step::Quit;
    }
    // Input is fetched once per wake: asking the window system after every message costs a
    // round of system calls each time, and whatever arrives meanwhile ends the next wait at once.
    if (m_inputPollDue) {
        m_inputPollDue = false;
        while (std::optional<InputEvent> event = m_backend.PollInput())
            m_input.push_back(std::move(*event));
    }
    if (!m_input.empty()) {
        InputEvent event = std::move(m_input.front());
        m_input.pop_front();
        Dispatch([&] { HandleInput(event); });
        return Step::Handled;
    }
    if (!m_invalid.Empty() || !m_prepaint.empty()) {
        Dispatch([this] { Paint(); });
        return Step::Handled;
    }
    m_timers.Update(Now());
    if (std::optional<std::function<void()>> tick = m_timers.TakePending()) {
        Dispatch(*tick);
        return Step::Handled;
    }
    return Step::Idle;
}

void Desktop::Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        if (!m_failureHandler)
            throw;
        m_failureHandler(std::current_exception());
    }
}

void Desktop::WaitUntil(std::int64_t untilMs)
{
    m_inputPollDue = true;
    if (SettleBackgroundWork())
        return;
    std::int64_t deadline = untilMs;
    if (std::optional<std::int64_t> due = m_timers.NextDue())
        deadline = std::min(deadline, *due);
    if (deadline == std::numeric_limits<std::int64_t>::max()) {
        m_backend.WaitForInput(-1);
        return;
    }
    m_backend.WaitForInput(std::max<std::int64_t>(0, deadline - Now()));
}

TimerId Desktop::SetTimer(int intervalMs, std::function<void()> onTick)
{
    return m_timers.Add(Now(), intervalMs, std::move(onTick));
}

void Desktop::KillTimer(TimerId id)
{
    m_timers.Remove(id);
}

void Desktop::SetFocus(Window* window)
{
    if (window == m_focus)
        return;
    Window* old = m_focus;
    m_focus = window;
    if (old)
        old->OnFocusChanged(false);
    if (window && m_focus == window)
        window->OnFocusChanged(true);
}

void Desktop::SetCapture(Window* window)
{
    if (window == m_capture)
        return;
    Window* old = m_capture;
    m_capture = window;
    m_backend.CaptureMouse(window != nullptr);
    if (old)
        old->OnCaptureLost();
}

void Desktop::ReleaseCapture()
{
    SetCapture(nullptr);
}

void Desktop::SetCursor(CursorShape shape)
{
    m_backend.SetCursor(shape);
}

void Desktop::AddWindow(Window* window)
{
    m_windows.push_back(window);
}

void Desktop::ForgetWindow(Window* window)
{
    std::erase(m_windows, window);
    std::erase(m_prepaint, window);
    if (m_focus == window)
        m_focus = nullptr;
    if (m_capture == window) {
        m_capture = nullptr;
        m_backend.CaptureMouse(false);
    }
    if (m_primary == window) {
        m_primary = nullptr;
        m_backend.HideWindow();
    }
}

void Desktop::SetPrimaryWindow(Window* window)
{
    m_primary = window;
    if (window) {
        // The native window exists from here on, so that a failure to make it is a failure of
        // setting up, not of showing.
        m_backend.CreateWindow(CurrentMapping().ToDevice(window->Bounds()), m_title);
        WindowChanged(window);
    }
}

void Desktop::WindowChanged(Window* window)
{
    if (window != m_primary)
        return;
    if (!window->Visible()) {
        if (!m_shownRect.Empty())
            m_backend.HideWindow();
        m_shownRect = {};
        return;
    }
    gfx::Rect bounds = window->Bounds();
    const DisplayMapping mapping = CurrentMapping();
    if (bounds == m_shownRect && mapping.scale == m_scale)
        return;
    const gfx::Rect shown = m_shownRect;
    m_shownRect = bounds;
    const gfx::Rect shownDevice = m_shownDevice;
    const gfx::Scale shownScale = m_scale;
    m_scale = mapping.scale;
    m_shownDevice = mapping.ToDevice(bounds);
    try {
        m_backend.ShowWindow(m_shownDevice, m_title);
    } catch (...) {
        // The native window stayed as it was (its pixels could not grow, say): so does the
        // window, and the failure is reported.
        m_shownRect = shown;
        m_shownDevice = shownDevice;
        m_scale = shownScale;
        if (shown.Empty())
            window->SetVisible(false);
        else
            window->SetBounds(shown);
        throw;
    }
    InvalidateScreen(bounds);
}

gfx::Rect Desktop::FrameRect() const
{
    return { 0, 0, m_shownRect.w, m_shownRect.h };
}

DisplayMapping Desktop::CurrentMapping() const
{
    return { m_backend.DisplayScale(), m_backend.WorkArea() };
}

gfx::Rect Desktop::DeviceFrameRect(gfx::Rect logical) const
{
    // The frame's last column and row reach the native window's edges.
    const gfx::Rect scaled = ScaledRect(logical);
    const int right = logical.Right() >= m_shownRect.w ? m_shownDevice.w : scaled.Right();
    const int bottom = logical.Bottom() >= m_shownRect.h ? m_shownDevice.h : scaled.Bottom();
    return { scaled.x, scaled.y, right - scaled.x, bottom - scaled.y };
}

void Desktop::InvalidateScreen(gfx::Rect screenRect)
{
    if (m_shownRect.Empty())
        return;
    m_invalid.Add(screenRect.Translated(-m_shownRect.x, -m_shownRect.y).Intersect(FrameRect()));
}

void Desktop::InvalidateWindow(const Window& window, std::span<const gfx::Rect> local)
{
    if (m_shownRect.Empty())
        return;
    // As InvalidateScreen does for each rectangle cut to the window: from the window's client
    // coordinates to the frame's, cut to both.
    const gfx::Point offset { window.Bounds().x - m_shownRect.x, window.Bounds().y - m_shownRect.y };
    const gfx::Rect clip = window.ClientRect().Translated(offset.x, offset.y).Intersect(FrameRect());
    for (const gfx::Rect& r : local)
        m_invalid.Add(r.Translated(offset.x, offset.y).Intersect(clip));
}

void Desktop::RequestPrepaint(Window* window)
{
    if (std::find(m_prepaint.begin(), m_prepaint.end(), window) == m_prepaint.end())
        m_prepaint.push_back(window);
}

void Desktop::Paint()
{
    while (!m_prepaint.empty()) {
        Window* window = m_prepaint.back();
        m_prepaint.pop_back();
        window->OnPrepaint();
    }
    std::vector<gfx::Rect> rects = std::move(m_spareRects);
    m_invalid.TakeInto(rects);
    // The windows asked found nothing to repaint.
    if (rects.empty()) {
        m_spareRects = std::move(rects);
        return;
    }
    // A failure in one window's painting must not leave the rest of the frame unpainted: it is
    // reported after the frame has been presented.
    FirstFailure failure;
    const gfx::PixelView target = m_backend.PaintTarget();
    ++m_paintCount;
    PaintFrameRects(target, rects, failure);
    if (m_referenceCheck)
        CheckAgainstReference(target);
    m_backend.Present(rects);
    m_spareRects = std::move(rects);
    failure.Rethrow();
}

void Desktop::PaintFrameRects(const gfx::PixelView& target, std::span<gfx::Rect> rects, FirstFailure& failure)
{
    const gfx::Rect frame = FrameRect();
    const gfx::Canvas frameCanvas(target, ScaledRect(frame), m_scale);
    // Window by window, bottom up, each with all the rectangles it meets in one pass: a pixel
    // still gets the windows over it in their order.
    for (Window* top : m_windows) {
        if (!top->Visible())
            continue;
        const gfx::Point at { top->Bounds().x - m_shownRect.x, top->Bounds().y - m_shownRect.y };
        gfx::Canvas windowCanvas = frameCanvas.Sub(at, top->ClientRect());
        const gfx::Rect shown = windowCanvas.Clip();
        // The primary window lies at the frame's corner and shows wherever the frame is painted:
        // its rectangles are the frame's as they are.
        std::span<const gfx::Rect> local = rects;
        if (at != gfx::Point {} || !std::all_of(rects.begin(), rects.end(), [&shown](const gfx::Rect& r) { return shown.Contains(r); })) {
            m_windowRects.clear();
            for (const gfx::Rect& rect : rects) {
                const gfx::Rect part = rect.Translated(-at.x, -at.y).Intersect(shown);
                if (!part.Empty())
                    m_windowRects.push_back(part);
            }
            local = m_windowRects;
        }
        if (!local.empty())
            failure.Run([&] { top->PaintRects(windowCanvas, local); });
    }
    // A native window of whole scaled pixels has no device pixels beyond them to fill.
    const bool wholeScaledPixels = m_shownDevice.w == m_scale.ToDevice(m_shownRect.w) && m_shownDevice.h == m_scale.ToDevice(m_shownRect.h);
    for (gfx::Rect& rect : rects)
        rect = wholeScaledPixels ? ScaledRect(rect) : FillBeyondScaledPixels(target, rect);
}

gfx::Rect Desktop::FillBeyondScaledPixels(const gfx::PixelView& target, const gfx::Rect& rect)
{
    const gfx::Rect scaled = ScaledRect(rect);
    const gfx::Rect device = DeviceFrameRect(rect);
    if (device != scaled) {
        gfx::Canvas remainder(target, device);
        remainder.FillRect({ scaled.Right(), device.y, device.Right() - scaled.Right(), device.h }, m_desktopColor);
        remainder.FillRect({ device.x, scaled.Bottom(), device.w, device.Bottom() - scaled.Bottom() }, m_desktopColor);
    }
    return device;
}

Window* Desktop::WindowAt(gfx::Point screen) const
{
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if ((*it)->Visible() && (*it)->Bounds().Contains(screen))
            return *it;
    }
    return nullptr;
}

void Desktop::HandleInput(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
    case InputEvent::Kind::MouseMove:
        HandleMouse(event);
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Text:
        HandleKey(event);
        break;
    case InputEvent::Kind::CloseRequest:
        if (m_primary)
            m_primary->OnCloseRequest();
        break;
    case InputEvent::Kind::Exposed:
        InvalidateScreen(m_shownRect);
        break;
    case InputEvent::Kind::Moved:
        PrimaryMoved(event.place);
        break;
    }
}

void Desktop::PrimaryMoved(gfx::Rect place)
{
    // Someone else (the window manager, another program) moved or sized the native window. The
    // primary window takes on that place as its own, so that its next layout sees where it
    // really is; asking for the place it had would change nothing.
    if (!m_primary || m_shownRect.Empty() || place == m_shownDevice)
        return;
    m_shownDevice = place;
    m_shownRect = DisplayMapping { m_scale, m_backend.WorkArea() }.ToLogical(place);
    m_primary->SetBounds(m_shownRect);
    m_primary->OnMovedByWindowSystem();
}

void Desktop::HandleMouse(const InputEvent& event)
{
    gfx::Point screen { m_scale.ToLogical(event.pos.x) + m_shownRect.x, m_scale.ToLogical(event.pos.y) + m_shownRect.y };
    Window* target = m_capture;
    if (!target) {
        target = WindowAt(screen);
        // Input to a disabled window, such as the game window behind a modal box, is dropped.
        if (!target || !target->Enabled())
            return;
    }
    const gfx::Point local { screen.x - target->Bounds().x, screen.y - target->Bounds().y };
    switch (event.kind) {
    case InputEvent::Kind::MouseDown:
        target->OnMouseDown(event.button, local, event.mods, event.clicks);
        break;
    case InputEvent::Kind::MouseUp:
        target->OnMouseUp(event.button, local, event.mods);
        break;
    default:
        target->OnMouseMove(local, event.mods);
        break;
    }
}

void Desktop::HandleKey(const InputEvent& event)
{
    Window* target = m_focus;
    if (!target || !target->CanTakeFocus())
        return;
    switch (event.kind) {
    case InputEvent::Kind::KeyDown:
        target->OnKeyDown(event);
        break;
    case InputEvent::Kind::KeyUp:
        target->OnKeyUp(event);
        break;
    default:
        target->OnText(event);
        break;
    }
}

}
