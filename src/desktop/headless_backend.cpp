/*
 * Plays a script against a virtual clock. Injected events wait in m_input, sorted by time, and
 * PollInput releases one only when the clock has reached it; WaitForInput moves the clock to the
 * next event or the timeout, whichever comes first. The input helpers build an event and inject it
 * at the current time. Showing and moving the window both end in PlaceWindow, which keeps the
 * in-memory screen the size of the window.
 */
#include "desktop/headless_backend.h"

#include <algorithm>
#include <limits>
#include <new>

namespace desktop {

HeadlessBackend::HeadlessBackend(gfx::Rect workArea)
    : m_workArea(workArea)
{
}

void HeadlessBackend::WaitForInput(std::int64_t timeoutMs)
{
    // A negative timeout means no limit, marked by the largest value. At time 100 with a timeout
    // of 50, an event due at 120 ends the wait at 120; one already overdue leaves the clock at
    // 100, since it must not run backwards.
    std::int64_t until = timeoutMs < 0 ? std::numeric_limits<std::int64_t>::max() : m_now + timeoutMs;
    if (!m_input.empty())
        until = std::min(until, std::max(m_now, m_input.front().at));
    // Nothing can ever arrive: a program that waits for input alone would hang here.
    if (until == std::numeric_limits<std::int64_t>::max())
        throw std::logic_error("headless backend: waiting for input that no script will send");
    // Thrown before the clock moves, so a failed wait leaves the time as it was.
    if (until > m_timeLimit)
        throw std::logic_error("headless backend: the script ran past its time limit");
    m_now = until;
}

std::optional<InputEvent> HeadlessBackend::PollInput()
{
    if (m_input.empty() || m_input.front().at > m_now)
        return std::nullopt;
    InputEvent event = std::move(m_input.front().event);
    m_input.pop_front();
    return event;
}

void HeadlessBackend::InjectAt(std::int64_t atMs, InputEvent event)
{
    // The upper bound places an event behind those with the same time, so a press and release
    // injected at one moment come out in that order.
    auto it = std::upper_bound(m_input.begin(), m_input.end(), atMs, [](std::int64_t t, const TimedEvent& e) { return t < e.at; });
    m_input.insert(it, { atMs, std::move(event) });
}

void HeadlessBackend::CreateWindow(gfx::Rect, const std::string&)
{
    // Once the window is made, later calls do nothing, even with the failure switch on.
    if (m_created)
        return;
    if (m_windowCreationFails)
        throw std::runtime_error("the window system refused to make the window");
    m_created = true;
}

void HeadlessBackend::ShowWindow(gfx::Rect screenRect, const std::string& title)
{
    // Creation and the pixel limit come before any change to the place, title or shown state, so a
    // refusal leaves these as they were.
    CreateWindow(screenRect, title);
    const bool sized = screenRect.w != m_windowRect.w || screenRect.h != m_windowRect.h;
    // Widened before multiplying, since 100000 x 100000 does not fit in 32 bits. A show that keeps
    // the size skips the limit.
    if (sized && static_cast<std::int64_t>(screenRect.w) * screenRect.h > m_pixelLimit)
        throw std::bad_alloc();
    if (!m_shown && m_title.empty())
        m_title = title;
    // Must run before m_shown and the place are updated: the first show is not counted, nor is one
    // that repeats the present place.
    if (m_shown && screenRect != m_windowRect)
        ++m_placementRequests;
    m_shown = true;
    PlaceWindow(screenRect);
}

void HeadlessBackend::PlaceWindow(gfx::Rect place)
{
    // A move without a new size leaves the painted pixels alone.
    if (place.w != m_windowRect.w || place.h != m_windowRect.h)
        m_screen.Resize(place.w, place.h);
    m_windowRect = place;
}

gfx::PixelView HeadlessBackend::PaintTarget()
{
    return gfx::PixelView(m_screen);
}

void HeadlessBackend::Present(std::span<const gfx::Rect> rects)
{
    ++m_presentCount;
    // Parts outside the screen are not counted, but rectangles that overlap count their shared
    // pixels once each.
    for (const gfx::Rect& rect : rects)
        m_presentedPixels += rect.Intersect(m_screen.Bounds()).Area();
}

namespace {

InputEvent MakeEvent(InputEvent::Kind kind)
{
    InputEvent e;
    e.kind = kind;
    return e;
}

InputEvent MouseEvent(InputEvent::Kind kind, gfx::Point pos, MouseButton button)
{
    InputEvent e = MakeEvent(kind);
    e.pos = pos;
    e.button = button;
    return e;
}

InputEvent KeyEvent(InputEvent::Kind kind, std::uint16_t key, unsigned mods)
{
    InputEvent e = MakeEvent(kind);
    e.key = key;
    e.mods = mods;
    return e;
}

}

void HeadlessBackend::Press(gfx::Point pos, MouseButton button, int clicks)
{
    InputEvent e = MouseEvent(InputEvent::Kind::MouseDown, pos, button);
    e.clicks = clicks;
    Inject(e);
}

void HeadlessBackend::Release(gfx::Point pos, MouseButton button)
{
    Inject(MouseEvent(InputEvent::Kind::MouseUp, pos, button));
}

void HeadlessBackend::MoveMouse(gfx::Point pos)
{
    Inject(MouseEvent(InputEvent::Kind::MouseMove, pos, MouseButton::Left));
}

void HeadlessBackend::KeyDown(std::uint16_t key, unsigned mods, bool repeat)
{
    InputEvent e = KeyEvent(InputEvent::Kind::KeyDown, key, mods);
    e.repeat = repeat;
    Inject(e);
}

void HeadlessBackend::KeyUp(std::uint16_t key, unsigned mods)
{
    Inject(KeyEvent(InputEvent::Kind::KeyUp, key, mods));
}

void HeadlessBackend::Type(std::string utf8)
{
    InputEvent e = MakeEvent(InputEvent::Kind::Text);
    e.text = std::move(utf8);
    Inject(e);
}

void HeadlessBackend::RequestClose()
{
    Inject(MakeEvent(InputEvent::Kind::CloseRequest));
}

// The window already lies at its new place when the loop receives the event, and the move does not
// count as a placement request.
void HeadlessBackend::MoveWindowExternally(gfx::Rect place)
{
    PlaceWindow(place);
    InputEvent e = MakeEvent(InputEvent::Kind::Moved);
    e.place = place;
    Inject(e);
}

}
