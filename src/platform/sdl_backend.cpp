#include "platform/sdl_backend.h"

#include "platform/primary_work_area.h"
#include "platform/quit_signals.h"
#include "platform/sdl_key_map.h"
#include "platform/session_bus.h"
#include "platform/wayland_fractional_scale.h"
#include "platform/wayland_input_wait.h"
#include "platform/wayland_presenter.h"
#include "platform/x11_cursor_size.h"
#include "platform/x11_error_filter.h"
#include "platform/x11_input_wait.h"
#include "platform/x11_presenter.h"
#include "platform/x11_work_area_watch.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include <time.h>

namespace desktop {

namespace {

// Where the window system cannot tell when the work area changes, how long a work area read from
// it is used before it is read again.
constexpr std::int64_t WorkAreaRefreshMs = 100;
// Without a window, how long WaitForInput sleeps before it looks at the event queue again.
constexpr int WindowlessWaitSliceMs = 50;
// Where SDL does the waiting (before the window exists), its wait is ended by its own events
// only; a quit signal is looked for at least this often.
constexpr int QuitSignalCheckMs = 200;
// While a key is held on Wayland, SDL is asked at least this often: it makes the key's repeats
// itself, as it looks at its queue.
constexpr int KeyRepeatLookMs = 10;
// After input, SDL is asked for events at every wake for this long: it hands some of its results
// out only when asked, later (a focus change 200 ms after the server's notice, an input method's
// text from its own connection).
constexpr int SdlActiveSpanMs = 1000;

// Whether an X display name ("host:0.1") names a screen other than the first.
bool NamesAScreenBeyondTheFirst(const char* display)
{
    if (!display)
        return false;
    const char* colon = std::strrchr(display, ':');
    const char* dot = colon ? std::strchr(colon, '.') : nullptr;
    return dot && std::strtol(dot + 1, nullptr, 10) > 0;
}

// Why SDL could not start, in the user's words: nearly always there is no X display to open.
std::string CannotStartMessage(const std::string& sdlError)
{
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver)
        return "the video driver \"" + std::string(driver) + "\" named by SDL_VIDEODRIVER could not start (" + sdlError + ")";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no X display could be opened: DISPLAY is not set. DISPLAY must name the X display to show the game on, "
               "for example DISPLAY=:0";
    return "the X display \"" + std::string(display) +
        "\" could not be opened. DISPLAY must name a running X display "
        "that this user may connect to";
}

// SDL's video drivers that put no window on any screen: the program would run unseen.
bool ShowsNoWindow(const char* driver)
{
    for (const char* unseen : { "dummy", "evdev", "offscreen" }) {
        if (std::strcmp(driver, unseen) == 0)
            return true;
    }
    return false;
}

std::runtime_error SdlError(const char* what)
{
    return std::runtime_error(std::string(what) + " failed: " + SDL_GetError());
}

unsigned ModsOf(SDL_Keymod mod)
{
    unsigned mods = 0;
    if (mod & KMOD_SHIFT)
        mods |= ModShift;
    if (mod & KMOD_CTRL)
        mods |= ModCtrl;
    if (mod & KMOD_ALT)
        mods |= ModAlt;
    return mods;
}

std::optional<MouseButton> ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

// The input event an SDL event means, if any.
std::optional<InputEvent> Translate(const SDL_Event& e)
{
    InputEvent ev;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        auto button = ButtonOf(e.button.button);
        if (!button)
            return std::nullopt;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        ev.kind = down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
        ev.button = *button;
        ev.pos = { e.button.x, e.button.y };
        // SDL counts the presses of a run of quick clicks: 2 is a double-click's second
        // press, 3 starts the next double-click, 4 finishes it, and so on.
        ev.clicks = (down && e.button.clicks % 2 == 0) ? 2 : 1;
        ev.mods = ModsOf(SDL_GetModState());
        return ev;
    }
    case SDL_MOUSEMOTION:
        ev.kind = InputEvent::Kind::MouseMove;
        ev.pos = { e.motion.x, e.motion.y };
        ev.mods = ModsOf(SDL_GetModState());
        return ev;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Keys the program does not name still come, with key 0, so that every Text event
        // follows a KeyDown.
        ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        ev.key = VirtualKeyOf(e.key.keysym);
        ev.mods = ModsOf(static_cast<SDL_Keymod>(e.key.keysym.mod));
        ev.repeat = e.type == SDL_KEYDOWN && e.key.repeat != 0;
        return ev;
    case SDL_TEXTINPUT:
        ev.kind = InputEvent::Kind::Text;
        ev.text = e.text.text;
        if (ev.text.empty())
            return std::nullopt;
        return ev;
    case SDL_QUIT:
        ev.kind = InputEvent::Kind::CloseRequest;
        return ev;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            ev.kind = InputEvent::Kind::CloseRequest;
            return ev;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
            ev.kind = InputEvent::Kind::Exposed;
            return ev;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // The place SDL knows now rather than the event's: a move the program asked for since
            // the event was queued must not be undone by it.
            if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) {
                ev.kind = InputEvent::Kind::Moved;
                SDL_GetWindowPosition(window, &ev.place.x, &ev.place.y);
                SDL_GetWindowSize(window, &ev.place.w, &ev.place.h);
                return ev;
            }
            return std::nullopt;
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

}

SdlBackend::SdlBackend()
    : m_pendingEvent(std::make_unique<SDL_Event>())
{
    // Hints are read when SDL needs them, so they are set before anything is created.
    // Without this SDL_GetWindowSurface may draw through an OpenGL texture; on a software GL
    // that costs 30 times the CPU and 9 times the memory of the plain X11 framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window closed by the window manager arrives as SDL_WINDOWEVENT_CLOSE; without this SDL
    // also sends SDL_QUIT for it, and one close would be two close requests.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SIGINT and SIGTERM are the program's own (QuitSignals): SDL would turn them into SDL_QUIT
    // only when it next looks at its queue, which on X11 it is not asked to do while nothing comes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_quitSignals = std::make_unique<QuitSignals>(m_wake);
    // A desktop window, not a full-screen game: leave the screensaver and the compositor be.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The desktop entry names this window class (StartupWMClass) so that the menu and the taskbar
    // know the window as the game's. Left to itself SDL uses the executable's file name, which a
    // renamed or wrapped binary would change. SDL reads the class from the environment only; one
    // set there by the user still wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "snowfall", 0);

    // Without a display SDL 2 falls back to its "offscreen" driver and opens invisible windows.
    // Only the desktop's window systems will do, so that having no display is an error. Wayland
    // is tried only in a Wayland session, and first there: the compositor's X server would
    // enlarge the window on a high-density output instead of letting it draw at its resolution.
    // Elsewhere Wayland's library complains about the session's folder on standard error before
    // it fails. SDL_VIDEODRIVER in the environment still wins.
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, waylandDisplay && *waylandDisplay ? "wayland,x11" : "x11");

    // With RandR, SDL lists the monitors of every screen of the X server, each screen's from
    // 0,0, and makes a window on the first one that holds its place: always on screen 0. Without
    // it SDL knows only the screen that DISPLAY names (":0.1"), which is the one to use.
    if (NamesAScreenBeyondTheFirst(std::getenv("DISPLAY")))
        SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");

    KeepDbusFromStartingABus();
    // Before SDL starts, so that SDL keeps this handler and puts it back when it closes its X
    // connections, where a late error from the last moments of the run is read.
    InstallX11ErrorFilter();

    // Video and events only: no timer subsystem (SDL_GetTicks64 needs none) and no audio.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::runtime_error error(CannotStartMessage(SDL_GetError()));
        SDL_Quit();
        throw error;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (ShowsNoWindow(driver)) {
        std::runtime_error error("the video driver \"" + std::string(driver) +
            "\" named by SDL_VIDEODRIVER shows no window "
            "on any screen. Unset SDL_VIDEODRIVER, or set it to x11 or wayland, to show the game on the desktop");
        SDL_Quit();
        throw error;
    }
    if (std::strcmp(driver, "x11") == 0) {
        try {
            m_presenter = std::make_unique<X11Presenter>();
        } catch (...) {
            SDL_Quit();
            throw;
        }
        try {
            m_workAreaWatch = std::make_unique<X11WorkAreaWatch>();
        } catch (const std::runtime_error&) {
            // Without the watch the work area is read again every WorkAreaRefreshMs.
        }
    }
    m_wayland = std::strcmp(driver, "wayland") == 0;
    if (m_wayland) {
        try {
            MakeWaylandWindow();
        } catch (...) {
            SDL_Quit();
            throw;
        }
    }
}

SdlBackend::~SdlBackend()
{
    if (m_mouseCaptured)
        SDL_CaptureMouse(SDL_FALSE);
    if (m_arrowCursor)
        SDL_FreeCursor(m_arrowCursor);
    if (m_noDropCursor)
        SDL_FreeCursor(m_noDropCursor);
    m_presenter.reset();
    m_waylandPresenter.reset();
    // SDL hides a window before it destroys it (also in SDL_Quit), and waits for the X server to
    // say that it was unmapped; of a window that someone else destroyed that never comes. The
    // process ends right after this, which closes its X connections and frees the rest.
    if (m_window && WatchedWindowLost())
        return;
    if (m_window) {
        ForgiveLateMessagesTo(m_window);
        SDL_DestroyWindow(m_window);
    }
    SDL_Quit();
}

std::int64_t SdlBackend::NowMs()
{
    // The clock poll() measures its time-outs by (SDL's ticks come from another, which runs at a
    // slightly different rate): a wait of the time left to a deadline then never ends before it,
    // where it would otherwise now and then end a millisecond early and take a second wake.
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void SdlBackend::WaitForInput(std::int64_t timeoutMs)
{
    if (m_hasPendingEvent || m_quitSignals->Pending())
        return;
    if (m_inputWait) {
        if (SdlHoldsEvents())
            return;
        const int watchFd = m_workAreaWatch ? m_workAreaWatch->Fd() : -1;
        if (!m_heldKeys.empty() && (timeoutMs < 0 || timeoutMs > KeyRepeatLookMs)) {
            timeoutMs = KeyRepeatLookMs;
            m_sdlActiveUntilMs = NowMs() + SdlActiveSpanMs;
        }
        const NativeInputWait::Woken woken = m_inputWait->Wait(timeoutMs, watchFd, m_wake.Fd());
        if (woken.wake)
            m_wake.Clear();
        m_displayReadable = woken.display;
        m_watchReadable = m_watchReadable || woken.other;
        return;
    }
    if (timeoutMs == 0) {
        SDL_PumpEvents();
        return;
    }

    if (!m_window) {
        // SDL waits on the window system's connection only while a window exists; without one
        // SDL_WaitEventTimeout polls every millisecond. No window means no input but signals
        // (SDL_QUIT), so sleep in slices and look at the queue between them.
        std::int64_t end = timeoutMs > 0 ? NowMs() + timeoutMs : 0;
        for (;;) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || m_quitSignals->Pending())
                return;
            std::int64_t slice = WindowlessWaitSliceMs;
            if (timeoutMs > 0) {
                std::int64_t left = end - NowMs();
                if (left <= 0)
                    return;
                slice = std::min(slice, left);
            }
            SDL_Delay(static_cast<Uint32>(slice));
        }
    }

    // The event that ends the wait is kept for PollInput. (Waiting with a NULL event leaves it in
    // SDL's queue, but behind SDL's end-of-poll-cycle marker, so that the next SDL_PollEvent
    // would answer "nothing" first.)
    const std::int64_t slice = timeoutMs < 0 ? QuitSignalCheckMs : std::min<std::int64_t>(timeoutMs, QuitSignalCheckMs);
    m_hasPendingEvent = SDL_WaitEventTimeout(m_pendingEvent.get(), static_cast<int>(slice)) != 0;
}

bool SdlBackend::SdlHoldsEvents()
{
    return m_displayReadable || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

std::optional<InputEvent> SdlBackend::PollInput()
{
    if (m_quitSignals->Take()) {
        InputEvent quit;
        quit.kind = InputEvent::Kind::CloseRequest;
        return quit;
    }
    if (m_hasPendingEvent) {
        m_hasPendingEvent = false;
        FollowWindowState(*m_pendingEvent);
        FollowHeldKeys(*m_pendingEvent);
        if (auto ev = Translate(*m_pendingEvent))
            return Noted(*ev);
    }
    // Each look that finds SDL's queue empty makes SDL read its connection once.
    if (!m_inputWait || SdlHoldsEvents() || NowMs() < m_sdlActiveUntilMs) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                EndIfCompositorLost();
            m_sdlActiveUntilMs = NowMs() + SdlActiveSpanMs;
            FollowWindowState(e);
            FollowHeldKeys(e);
            if (auto ev = Translate(e))
                return Noted(*ev);
        }
        m_displayReadable = false;
    }
    // A window destroyed by another program ends the game as a close would.
    if (m_window && !m_lossReported && WatchedWindowLost()) {
        m_lossReported = true;
        InputEvent close;
        close.kind = InputEvent::Kind::CloseRequest;
        return close;
    }
    // The compositor prefers another exact scale for the window: its size in buffer pixels
    // changes with it, which the window system hears of as a resize, as it does from SDL when a
    // whole scale changes.
    if (m_waylandPresenter && m_waylandPresenter->TakeScaleChange() && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN)) {
        InputEvent resized;
        resized.kind = InputEvent::Kind::Moved;
        resized.place = WaylandWindowPlace();
        return Noted(resized);
    }
    // Asked here, when the queue has run dry, rather than on every WorkArea call: a change is
    // then seen before the next timer tick, and costs no read of the watch's connection per
    // layout.
    if (m_workAreaWatch && (!m_inputWait || m_watchReadable)) {
        m_watchReadable = false;
        if (m_workAreaWatch->Changed())
            m_workAreaKnown = false;
    }
    return std::nullopt;
}

void SdlBackend::FollowWindowState(const SDL_Event& event)
{
    // The window manager left the maximised state, or entered the full-screen state (which SDL
    // reports the same way), at someone else's request: the window is a maximised one over the
    // work area, so it asks for that again at once. Not on Wayland: a tiling compositor reports
    // the window it tiles over the whole output as not maximised, and would answer every request
    // with that again.
    if (m_wayland || event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_RESTORED || !m_window
        || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN))
        return;
    m_maximisedPlace.reset();
    if (m_presenter)
        m_presenter->WindowManager().LeaveFullScreen();
    if (!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED))
        SDL_MaximizeWindow(m_window);
}

void SdlBackend::EndIfCompositorLost()
{
    // SDL turns a failed connection into a quit, which would end the game as if the user had
    // closed it. Nothing can be shown any more, so the program says why and ends, as Xlib ends it
    // when the X server goes.
    if (!m_waylandPresenter || !m_waylandPresenter->ConnectionLost())
        return;
    std::fprintf(stderr, "%s: the connection to the Wayland compositor was lost\n", SDL_GetWindowTitle(m_window));
    std::exit(1);
}

void SdlBackend::FollowHeldKeys(const SDL_Event& event)
{
    if (!m_wayland)
        return;
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        m_heldKeys.push_back(event.key.keysym.scancode);
    } else if (event.type == SDL_KEYUP) {
        std::erase(m_heldKeys, static_cast<int>(event.key.keysym.scancode));
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // No key-up comes for keys let go in another window.
        m_heldKeys.clear();
    }
}

InputEvent SdlBackend::Noted(const InputEvent& original)
{
    InputEvent event = original;
    if (m_wayland && m_window) {
        if (event.kind == InputEvent::Kind::Moved) {
            event.place = WaylandWindowPlace();
        } else {
            // The device pixel where the window coordinate's logical pixel begins, by the one rule.
            const gfx::Scale scale = DisplayScale();
            event.pos = { scale.ToDevice(event.pos.x), scale.ToDevice(event.pos.y) };
        }
    }
    if (event.kind == InputEvent::Kind::Moved) {
        m_windowRect = event.place;
        // Asked of the window manager here, as it places the window, not at every layout.
        m_maximisedPlace.reset();
        if (m_presenter && m_presenter->WindowManager().MaximisedByWindowManager())
            m_maximisedPlace = event.place;
    }
    return event;
}

gfx::Rect SdlBackend::WorkArea()
{
    // Reading the work area from the X server is a round trip, and the window system asks
    // whenever the game window lays out (up to some 800 times a second). On X11 the value is read
    // again when the server says it changed; elsewhere a value younger than WorkAreaRefreshMs is
    // reused.
    std::int64_t now = NowMs();
    // On Wayland the compositor gives the maximised window the work area's size, and the window
    // is not told where that is.
    if (m_wayland && m_window && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN))
        return WaylandWindowPlace();
    if (m_workAreaKnown && (m_workAreaWatch || now - m_workAreaTimeMs < WorkAreaRefreshMs))
        return FollowMaximisedPlace(m_workArea, m_maximisedPlace);

    m_workAreaTimeMs = now;
    m_workAreaKnown = true;
    if (m_workAreaWatch) {
        m_workArea = m_workAreaWatch->Read();
        const DesktopSettings settings = m_workAreaWatch->ReadSettings();
        m_displayScale = settings.scale;
        if (settings.cursorSize != m_cursorSize) {
            m_cursorSize = settings.cursorSize;
            m_cursorSizeDue = true;
        }
        return FollowMaximisedPlace(m_workArea, m_maximisedPlace);
    }
    // Until the compositor shows the window there is no work area to read on Wayland: the whole
    // output is used, in device pixels.
    SDL_Rect r {};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) {
        if (SDL_GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0)
            r = { 0, 0, 1024, 768 };
    }
    if (const WaylandFractionalScale* exact = ExactScale()) {
        m_workArea = { exact->ToBuffer(r.x), exact->ToBuffer(r.y), exact->ToBuffer(r.w), exact->ToBuffer(r.h) };
        return m_workArea;
    }
    const gfx::Scale scale = m_wayland && m_window ? WaylandWindowScale() : 1;
    m_workArea = scale.ToDevice(gfx::Rect { r.x, r.y, r.w, r.h });
    return m_workArea;
}

SdlBackend::WaylandWidths SdlBackend::WaylandWindowWidths()
{
    WaylandWidths widths;
    int height = 0;
    SDL_GetWindowSize(m_window, &widths.coordinates, &height);
    SDL_GetWindowSizeInPixels(m_window, &widths.pixels, &height);
    widths.coordinates = std::max(widths.coordinates, 1);
    return widths;
}

gfx::Scale SdlBackend::WaylandWindowScale()
{
    // SDL gives the window the scale of the outputs it is on: a whole one as the buffer scale, a
    // fractional one (1.5) by a viewport onto a buffer of that many pixels. The game draws at that
    // scale, the ratio of the buffer's width to the window's, which is where pointer positions
    // fall too.
    const WaylandWidths widths = WaylandWindowWidths();
    return gfx::Scale::Ratio(widths.pixels, widths.coordinates);
}

gfx::Rect SdlBackend::WaylandWindowPlace()
{
    // A Wayland client is not told where its window is: the window is its own origin.
    gfx::Rect place {};
    if (const WaylandFractionalScale* exact = ExactScale()) {
        SDL_GetWindowSize(m_window, &place.w, &place.h);
        place.w = exact->ToBuffer(place.w);
        place.h = exact->ToBuffer(place.h);
        return place;
    }
    SDL_GetWindowSizeInPixels(m_window, &place.w, &place.h);
    return place;
}

const WaylandFractionalScale* SdlBackend::ExactScale() const
{
    return m_waylandPresenter ? m_waylandPresenter->FractionalScale() : nullptr;
}

gfx::Scale SdlBackend::DisplayScale()
{
    if (const WaylandFractionalScale* exact = ExactScale())
        return exact->Scale();
    if (m_wayland)
        return m_window ? WaylandWindowScale() : 1;
    WorkArea(); // brings both up to date
    return m_displayScale;
}

void SdlBackend::CreateWindow(gfx::Rect screenRect, const std::string& title)
{
    if (m_window) {
        // On Wayland the window exists from the start (see MakeWaylandWindow); it gets its title
        // here.
        if (m_wayland && title != SDL_GetWindowTitle(m_window))
            SDL_SetWindowTitle(m_window, title.c_str());
        return;
    }
    screenRect.w = std::max(screenRect.w, 1);
    screenRect.h = std::max(screenRect.h, 1);
    m_window = MakeWindow(screenRect, title);
    if (m_presenter) {
        try {
            m_presenter->Attach(m_window);
            m_presenter->WindowManager().SetLegacyTitle(title);
            m_presenter->Resize(screenRect.w, screenRect.h);
            m_inputWait = std::make_unique<X11InputWait>(m_window);
            m_sdlActiveUntilMs = NowMs() + SdlActiveSpanMs;
        } catch (...) {
            ForgiveLateMessagesTo(m_window);
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
            throw;
        }
    }
    m_windowRect = screenRect;
    ApplyIcon();
    SDL_StartTextInput();
}

void SdlBackend::MakeWaylandWindow()
{
    // Made, still hidden, before the program goes on, so that a window that cannot be drawn into
    // stops it at the start, in one line, like a display that cannot be opened; and so that the
    // first layout knows the outputs' scale. The compositor sizes it when it is shown; the
    // presenter's frame is made at that size at the first paint.
    SDL_Rect r {};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0)
        r = { 0, 0, 1024, 768 };
    m_waylandExactScale = WaylandOffersFractionalScale();
    m_window = MakeWindow({ r.x, r.y, r.w, r.h }, "");
    try {
        m_waylandPresenter = std::make_unique<WaylandPresenter>(m_window, m_waylandExactScale);
        m_inputWait = std::make_unique<WaylandInputWait>(m_window);
    } catch (...) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        throw;
    }
    m_sdlActiveUntilMs = NowMs() + SdlActiveSpanMs;
    SDL_StartTextInput();
}

SDL_Window* SdlBackend::MakeWindow(gfx::Rect screenRect, const std::string& title)
{
    // A software window surface only: no SDL_WINDOW_OPENGL.
    // Maximised, so that a window manager keeps it in the work area too. Resizable only for the
    // window manager's sake: some will not maximise a window of fixed size, and without a frame
    // the user still has nothing to size it by.
    // On Wayland the window's buffer has the output's scale, so that it is drawn at the output's
    // resolution: the exact one the compositor prefers, which the presenter keeps, or else the
    // whole one SDL's high-DPI window has (SDL would give a high-DPI window a viewport of its own,
    // of which a surface can have only one).
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN;
    if (m_wayland && !m_waylandExactScale)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), screenRect.x, screenRect.y, screenRect.w, screenRect.h, flags);
    if (!window)
        throw SdlError("SDL_CreateWindow");
    if (m_presenter && !m_presenter->OnDefaultScreen(window)) {
        SDL_DestroyWindow(window);
        throw std::runtime_error("the game's window was made on another screen than the one DISPLAY names");
    }
    return window;
}

void SdlBackend::ShowWindow(gfx::Rect screenRect, const std::string& title)
{
    CreateWindow(screenRect, title);
    if (m_wayland) {
        // The compositor places and sizes the window, made maximised; a tiling one keeps it
        // tiled instead, which it reports as not maximised (see FollowWindowState).
        if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN)
            SDL_ShowWindow(m_window);
        return;
    }
    screenRect.w = std::max(screenRect.w, 1);
    screenRect.h = std::max(screenRect.h, 1);

    // Compared with where the window last was (moved by someone else, or as last asked for), not
    // asked of SDL every time: on X11 SDL waits for the window manager after each move and resize
    // (up to 100 ms), so one the window manager refuses must not be asked for again on every
    // layout.
    const bool moved = screenRect.x != m_windowRect.x || screenRect.y != m_windowRect.y;
    const bool sized = screenRect.w != m_windowRect.w || screenRect.h != m_windowRect.h;
    // The frame grows first: where its pixels cannot be had, the window keeps its size.
    if (sized && m_presenter)
        m_presenter->Resize(screenRect.w, screenRect.h);
    // A window manager moves or sizes no full-screen window.
    if ((moved || sized) && m_presenter)
        m_presenter->WindowManager().LeaveFullScreen();
    if (moved)
        SDL_SetWindowPosition(m_window, screenRect.x, screenRect.y);
    if (sized)
        SDL_SetWindowSize(m_window, screenRect.w, screenRect.h);
    m_windowRect = screenRect;
    // A window that had to be fitted back may have lost its maximised state too (a window
    // manager drops it when the user drags the window away); it is asked for again.
    if (!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED))
        SDL_MaximizeWindow(m_window);

    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN)
        SDL_ShowWindow(m_window);
}

void SdlBackend::HideWindow()
{
    // SDL waits for the X server to say that the window was unmapped, which a window destroyed by
    // someone else never is.
    if (m_window && !WatchedWindowLost())
        SDL_HideWindow(m_window);
}

namespace {

// Whether the window system's pixels can be painted into as they are.
bool PaintableDirectly(const SDL_Surface& surface)
{
    return surface.format->format == SDL_PIXELFORMAT_XRGB8888 && !SDL_MUSTLOCK(&surface) && surface.pitch % 4 == 0;
}

}

gfx::PixelView SdlBackend::PaintTarget()
{
    if (!m_window)
        return {};
    if (m_waylandPresenter)
        return WaylandPaintTarget();
    if (m_presenter) {
        // The window's real size, which the window manager may have chosen.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(m_window, &width, &height);
        const bool newSize = width != m_presenter->Width() || height != m_presenter->Height();
        if (newSize && (width != m_refusedWidth || height != m_refusedHeight)) {
            try {
                m_presenter->Resize(width, height);
            } catch (const std::bad_alloc&) {
                m_refusedWidth = width;
                m_refusedHeight = height;
                throw;
            }
        }
        return m_presenter->PaintTarget();
    }
    // SDL keeps the surface until the window's size changes, and makes a new one here then.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface || !surface->pixels)
        return {};
    if (PaintableDirectly(*surface))
        return { static_cast<gfx::Color*>(surface->pixels), surface->w, surface->h, surface->pitch / 4 };
    if (m_convertedFrame.Width() != surface->w || m_convertedFrame.Height() != surface->h)
        m_convertedFrame.Resize(surface->w, surface->h);
    return gfx::PixelView(m_convertedFrame);
}

gfx::PixelView SdlBackend::WaylandPaintTarget()
{
    // The size in buffer pixels the compositor gave the window. The buffer scale is a whole one;
    // at a fractional scale a viewport maps the buffer's pixels onto the window: the presenter's
    // at the exact scale, otherwise SDL's.
    const gfx::Rect place = WaylandWindowPlace();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    // SDL's whole scale goes to the buffer scale; a fractional one is its viewport's.
    const gfx::Scale sdlScale = ExactScale() ? gfx::Scale {} : WaylandWindowScale();
    const int scale = sdlScale.Whole() ? sdlScale.Numerator() : 1;
    const bool newSize = place.w != m_waylandPresenter->Width() || place.h != m_waylandPresenter->Height()
        || scale != m_waylandPresenter->Scale() || windowWidth != m_waylandPresenter->WindowWidth()
        || windowHeight != m_waylandPresenter->WindowHeight();
    if (newSize && (place.w != m_refusedWidth || place.h != m_refusedHeight)) {
        try {
            m_waylandPresenter->Resize(place.w, place.h, scale, windowWidth, windowHeight);
        } catch (const std::bad_alloc&) {
            m_refusedWidth = place.w;
            m_refusedHeight = place.h;
            throw;
        }
    }
    return m_waylandPresenter->PaintTarget();
}

void SdlBackend::Present(std::span<const gfx::Rect> rects)
{
    if (!m_window || rects.empty())
        return;
    if (m_waylandPresenter) {
        m_waylandPresenter->Present(rects);
        return;
    }
    if (m_presenter) {
        m_presenter->Present(rects);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface || !surface->pixels)
        return;
    const gfx::Rect bounds { 0, 0, surface->w, surface->h };
    const bool converted = !PaintableDirectly(*surface);
    if (converted && (m_convertedFrame.Width() != surface->w || m_convertedFrame.Height() != surface->h))
        return; // the surface changed since the paint; the size change brings a full repaint

    bool locked = converted && SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0)
        return;
    std::vector<SDL_Rect> updates;
    updates.reserve(rects.size());
    for (const gfx::Rect& rect : rects) {
        gfx::Rect r = rect.Intersect(bounds);
        if (r.Empty())
            continue;
        if (converted) {
            unsigned char* dst = static_cast<unsigned char*>(surface->pixels) + static_cast<std::size_t>(r.y) * surface->pitch
                + static_cast<std::size_t>(r.x) * surface->format->BytesPerPixel;
            if (SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_XRGB8888, m_convertedFrame.Row(r.y) + r.x,
                    m_convertedFrame.Width() * static_cast<int>(sizeof(gfx::Color)), surface->format->format, dst, surface->pitch)
                != 0)
                continue;
        }
        updates.push_back({ r.x, r.y, r.w, r.h });
    }
    if (locked)
        SDL_UnlockSurface(surface);

    if (!updates.empty())
        SDL_UpdateWindowSurfaceRects(m_window, updates.data(), static_cast<int>(updates.size()));
}

void SdlBackend::SetCursor(CursorShape shape)
{
    if (m_cursorSizeDue && m_window) {
        // The desktop's cursor size changed: the cursors are made again at the new size.
        m_cursorSizeDue = false;
        SetX11CursorSize(m_window, m_cursorSize);
        for (SDL_Cursor** made : { &m_arrowCursor, &m_noDropCursor }) {
            if (*made)
                SDL_FreeCursor(*made);
            *made = nullptr;
        }
        m_cursorShape.reset();
    }
    // Setting a cursor is a request to the X server; the window system may ask on every move.
    if (m_cursorShape == shape)
        return;
    SDL_Cursor*& cursor = shape == CursorShape::NoDrop ? m_noDropCursor : m_arrowCursor;
    if (!cursor)
        cursor = SDL_CreateSystemCursor(shape == CursorShape::NoDrop ? SDL_SYSTEM_CURSOR_NO : SDL_SYSTEM_CURSOR_ARROW);
    if (!cursor)
        return;
    // Before the window exists this still counts: SDL shows its current cursor over the window
    // once the pointer comes in.
    SDL_SetCursor(cursor);
    m_cursorShape = shape;
}

void SdlBackend::CaptureMouse(bool captured)
{
    if (captured == m_mouseCaptured)
        return;
    // Fails harmlessly when no window has the keyboard focus; SDL captures the mouse on its own
    // while a button is held anyway.
    if (SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE) == 0 || !captured)
        m_mouseCaptured = captured;
}

void SdlBackend::Wake()
{
    m_wake.Notify();
    SDL_Event wake {};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

void SdlBackend::SetIcon(const gfx::Bitmap& argb)
{
    m_iconWidth = argb.Width();
    m_iconHeight = argb.Height();
    m_iconPixels.clear();
    if (argb.Empty())
        return;
    m_iconPixels.reserve(static_cast<std::size_t>(m_iconWidth) * m_iconHeight);
    for (int y = 0; y < m_iconHeight; ++y)
        m_iconPixels.insert(m_iconPixels.end(), argb.Row(y), argb.Row(y) + m_iconWidth);
    ApplyIcon();
}

void SdlBackend::ApplyIcon()
{
    if (!m_window || m_iconPixels.empty())
        return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(m_iconPixels.data(), m_iconWidth, m_iconHeight, 32,
        m_iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(m_window, icon); // copies the pixels
    SDL_FreeSurface(icon);
}

}
