// Watches the player picture and the middle of the game's window on the X display named by
// $DISPLAY, for the real-window tests of pictures changed under the running game: every few
// milliseconds it takes the pixels of both and prints one line,
//
//     <milliseconds since start> <what the player picture shows> <box|->
//
// where what the picture shows is the name of one of the colours given, when nearly all of it has
// that colour, "torn" when a part of it is the grey that the decoder gives the part of a picture
// whose data has not been written yet, and "other" for anything else (the game's own picture
// before the first load). Flakes, pure white, do not count. "box" says that the error box's face
// colour fills much of the middle of the window. It runs until it is killed.
//
// usage: picture_probe <x> <y> <width> <height> <middle x> <middle y> <name>=<r>,<g>,<b>...
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct NamedColour {
    std::string name;
    int r, g, b;
};

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(XImage* image, int x, int y)
{
    const unsigned long p = XGetPixel(image, x, y);
    // TrueColor visuals of 24 or 32 bits, as Xvfb's default screen has.
    return { static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF) };
}

bool Near(Rgb c, int r, int g, int b, int tolerance)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// Where a JPEG stream ends early, the codec fills the rest with the middle grey.
bool UnwrittenGrey(Rgb c)
{
    return Near(c, 128, 128, 128, 12);
}

std::string Classify(XImage* image, const std::vector<NamedColour>& colours)
{
    std::vector<int> counts(colours.size(), 0);
    int grey = 0;
    int counted = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const Rgb c = PixelAt(image, x, y);
            if (c.r >= 240 && c.g >= 240 && c.b >= 240)
                continue; // a flake
            ++counted;
            if (UnwrittenGrey(c)) {
                ++grey;
                continue;
            }
            for (std::size_t i = 0; i < colours.size(); ++i) {
                if (Near(c, colours[i].r, colours[i].g, colours[i].b, 60))
                    ++counts[i];
            }
        }
    }
    if (counted == 0)
        return "other";
    if (grey * 20 > counted)
        return "torn";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (counts[i] * 10 >= counted * 9)
            return colours[i].name;
    }
    return "other";
}

// The error box's face colour, #ECE9D8, over a fifth of the region at least.
bool BoxShown(XImage* image)
{
    int face = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x)
            face += Near(PixelAt(image, x, y), 0xEC, 0xE9, 0xD8, 2) ? 1 : 0;
    }
    return face * 5 >= image->width * image->height;
}

}

int main(int argc, char** argv)
{
    if (argc < 8) {
        std::fprintf(stderr, "usage: picture_probe <x> <y> <width> <height> <middle x> <middle y> <name>=<r>,<g>,<b>...\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const int middleX = std::atoi(argv[5]), middleY = std::atoi(argv[6]);
    std::vector<NamedColour> colours;
    for (int i = 7; i < argc; ++i) {
        const std::string spec = argv[i];
        NamedColour colour;
        const std::size_t equals = spec.find('=');
        if (equals == std::string::npos || std::sscanf(spec.c_str() + equals + 1, "%d,%d,%d", &colour.r, &colour.g, &colour.b) != 3) {
            std::fprintf(stderr, "picture_probe: not a colour: %s\n", spec.c_str());
            return 2;
        }
        colour.name = spec.substr(0, equals);
        colours.push_back(colour);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "picture_probe: cannot open the X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        XImage* player = XGetImage(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
        XImage* middle = XGetImage(display, root, middleX - 40, middleY - 10, 80, 20, AllPlanes, ZPixmap);
        if (!player || !middle) {
            std::fprintf(stderr, "picture_probe: cannot read the screen\n");
            return 1;
        }
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        std::printf("%lld %s %s\n", ms, Classify(player, colours).c_str(), BoxShown(middle) ? "box" : "-");
        std::fflush(stdout);
        XDestroyImage(player);
        XDestroyImage(middle);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}
