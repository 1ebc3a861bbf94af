// physical_floor: the least a program has to do to show the game's snowfall, as the reference the
// game's CPU time and the X server's are measured against. Plain Xlib and MIT-SHM, no toolkit: a
// borderless window over the work area with the background photograph in its shared image, and
// on the game's timer deadlines (every 125 ms the snowfall, every 250 ms the player picture) the
// game's fifty 10x10 white discs moved by the game's rule, the background put back under their
// old places, the discs drawn at their new ones, and exactly those old and new boxes presented as
// the game's X11 presenter presents them. Between wakes it sleeps in poll() on the X connection.
//
// Usage: physical_floor [--decode <picture.jpg>] [--scale <n>[/<d>]]
//   With --decode the photograph is decoded once at full size, before the window is first shown;
//   without it the background is one colour.
//   With --scale the window is taken as n/d device pixels a logical one, as the game takes a
//   desktop set to that size: the photograph is drawn that much larger and each disc covers the
//   device pixels of its logical box by the game's rule (gfx::Scale); the discs move in logical
//   pixels.
//
// Any key, a mouse press or a quit request (SIGINT, SIGTERM) ends it with exit code 0.
#include "decode_jpeg.h"
#include "falling_discs.h"
#include "gfx/ellipse_shape.h"
#include "gfx/scale.h"
#include "shm_window.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <poll.h>
#include <time.h>

namespace {

constexpr std::uint32_t Sky = 0x283C5A; // shown where the photograph does not reach
constexpr std::uint32_t White = 0xFFFFFF;

volatile std::sig_atomic_t quitAsked = 0;

void AskToQuit(int)
{
    quitAsked = 1;
}

long long NowMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The window's first frame, kept whole: the photograph drawn `scale` times as large from the
// top left, the sky beyond it.
std::vector<std::uint32_t> MakeBackground(const std::optional<DecodedPicture>& picture, int width, int height, gfx::Scale scale)
{
    std::vector<std::uint32_t> background(static_cast<std::size_t>(width) * height, Sky);
    if (!picture)
        return background;
    const int w = std::min(width, scale.ToDevice(picture->width));
    const int h = std::min(height, scale.ToDevice(picture->height));
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* from = picture->pixels.data() + static_cast<std::size_t>(scale.ToLogical(y)) * picture->width;
        std::uint32_t* to = background.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < w; ++x)
            to[x] = from[scale.ToLogical(x)];
    }
    return background;
}

// The number of logical pixels that fit whole in `device` device pixels.
int LogicalFit(int device, gfx::Scale scale)
{
    return static_cast<int>(static_cast<long long>(device) * scale.Denominator() / scale.Numerator());
}

// The snowfall in the window's shared image: the background, and the discs over it.
class Snowfall {
public:
    Snowfall(ShmWindow& window, std::vector<std::uint32_t> background, gfx::Scale scale)
        : m_window(window)
        , m_background(std::move(background))
        , m_scale(scale)
        , m_discs(LogicalFit(window.Width(), scale), LogicalFit(window.Height(), scale), 1)
    {
        for (int y = 0; y < window.Height(); ++y)
            std::memcpy(window.Row(y), m_background.data() + static_cast<std::size_t>(y) * window.Width(), window.Width() * sizeof(std::uint32_t));
        for (const FallingDiscs::Disc& d : m_discs.Discs())
            Draw(d);
        const gfx::Rect all { 0, 0, window.Width(), window.Height() };
        window.Present({ &all, 1 });
    }

    // The game's snowfall tick: every disc moves, and only what changed is presented.
    void Tick()
    {
        m_discs.Tick();
        m_window.WaitUntilRead();
        m_damage.clear();
        // All old places are cleared before any disc is drawn, so that a disc is never wiped out
        // by the background put back under a neighbour that overlapped it.
        for (const FallingDiscs::Move& m : m_discs.Moves()) {
            m_damage.push_back(Box(m.from));
            Restore(m_damage.back());
        }
        for (const FallingDiscs::Move& m : m_discs.Moves()) {
            m_damage.push_back(Box(m.to));
            Draw(m.to);
        }
        m_window.Present(m_damage);
    }

private:
    // A disc's box in device pixels, uncut.
    gfx::Rect DeviceBox(FallingDiscs::Disc d) const { return m_scale.ToDevice(gfx::Rect { d.left, d.top, FallingDiscs::Size, FallingDiscs::Size }); }
    // The same cut to the window.
    gfx::Rect Box(FallingDiscs::Disc d) const { return DeviceBox(d).Intersect({ 0, 0, m_window.Width(), m_window.Height() }); }
    // The disc's shape for a box of that device size: at a fractional scale a disc's size
    // depends on where it lies.
    const gfx::EllipseShape& Shape(const gfx::Rect& box)
    {
        auto it = m_shapes.find({ box.w, box.h });
        if (it == m_shapes.end())
            it = m_shapes.emplace(std::pair { box.w, box.h }, gfx::EllipseShape(box.w, box.h)).first;
        return it->second;
    }

    void Restore(const gfx::Rect& r)
    {
        for (int y = r.y; y < r.Bottom(); ++y)
            std::memcpy(m_window.Row(y) + r.x, m_background.data() + static_cast<std::size_t>(y) * m_window.Width() + r.x, r.w * sizeof(std::uint32_t));
    }

    void Draw(FallingDiscs::Disc d)
    {
        const gfx::Rect box = DeviceBox(d);
        const gfx::EllipseShape& disc = Shape(box);
        const int left = box.x;
        for (int j = 0; j < disc.Height(); ++j) {
            const int y = box.y + j;
            if (y < 0 || y >= m_window.Height())
                continue;
            const gfx::EllipseRowRuns& row = disc.Row(j);
            const int x0 = std::max(left + row.left, 0);
            const int x1 = std::min(left + row.right, m_window.Width());
            if (x0 < x1)
                std::fill(m_window.Row(y) + x0, m_window.Row(y) + x1, White);
        }
    }

    ShmWindow& m_window;
    std::vector<std::uint32_t> m_background;
    gfx::Scale m_scale;
    std::map<std::pair<int, int>, gfx::EllipseShape> m_shapes;
    FallingDiscs m_discs;
    std::vector<gfx::Rect> m_damage;
};

// The game's two timers: the snowfall and the player picture.
struct Wake {
    long long intervalMs;
    long long dueMs;
};

// Wakes on both deadlines until asked to end; deadlines that passed meanwhile merge into one
// wake, as the game's timers do. The quit signals are blocked except while it sleeps, so that
// one that comes just before the sleep ends it rather than being lost.
void Run(ShmWindow& window, Snowfall& snowfall, const sigset_t& sleepMask)
{
    const long long start = NowMs();
    std::array<Wake, 2> wakes { { { 125, start + 125 }, { 250, start + 250 } } };
    while (!quitAsked && !window.EndAsked()) {
        const long long now = NowMs();
        for (std::size_t i = 0; i < wakes.size(); ++i) {
            Wake& wake = wakes[i];
            if (now < wake.dueMs)
                continue;
            wake.dueMs += ((now - wake.dueMs) / wake.intervalMs + 1) * wake.intervalMs;
            // The picture's wake only wakes: the player picture is the game's own work, beyond
            // the floor.
            if (i == 0)
                snowfall.Tick();
        }
        window.ReadArrivedEvents();
        if (window.EndAsked())
            break;
        const long long wait = std::min(wakes[0].dueMs, wakes[1].dueMs) - NowMs();
        const timespec timeout { static_cast<time_t>(std::max(wait, 0LL) / 1000), static_cast<long>(std::max(wait, 0LL) % 1000 * 1000000) };
        pollfd socket { window.Socket(), POLLIN, 0 };
        ppoll(&socket, 1, &timeout, &sleepMask);
    }
}

}

int main(int argc, char** argv)
{
    std::optional<DecodedPicture> picture;
    gfx::Scale scale;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 < argc && option == "--decode") {
            try {
                picture = DecodeJpegFile(argv[i + 1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "physical_floor: %s\n", e.what());
                return 1;
            }
        } else if (int n = 0, d = 1; i + 1 < argc && option == "--scale" && std::sscanf(argv[i + 1], "%d/%d", &n, &d) >= 1 && n > 0 && d > 0) {
            scale = gfx::Scale::Ratio(n, d);
        } else {
            std::fprintf(stderr, "usage: physical_floor [--decode <picture.jpg>] [--scale <n>[/<d>]]\n");
            return 2;
        }
    }

    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    sigset_t sleepMask;
    sigprocmask(SIG_BLOCK, &quitSignals, &sleepMask);
    struct sigaction action { };
    action.sa_handler = AskToQuit;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    try {
        ShmWindow window;
        Snowfall snowfall(window, MakeBackground(picture, window.Width(), window.Height(), scale), scale);
        picture.reset();
        Run(window, snowfall, sleepMask);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "physical_floor: %s\n", e.what());
        return 1;
    }
    return 0;
}
