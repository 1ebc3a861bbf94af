// An hour of play on the headless backend's virtual clock, to show that nothing piles up: the
// player pictures are swapped every 100 ms among a good picture, a cut-off one, none at all and a
// file that is not a JPEG; an arrow key comes every second; every error box is answered with
// Enter, as a user would. Prints a markdown table of peak and resident memory, open descriptors
// and error boxes at 1, 10 and 60 minutes, and whether memory stayed flat after the first minute.
#include "photo_jpeg.h"

#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "forms/application.h"
#include "game/unit15.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::array<int, 3> kCheckpointMinutes { 1, 10, 60 };
constexpr int kSwapMs = 100;
constexpr int kKeyMs = 1000;
// How soon the user answers an error box, and how often the box is looked for.
constexpr int kAnswerMs = 20;
constexpr int kBoxLookMs = 10;
// Peak memory may still grow this much after the first minute and count as flat: the allocator
// settling, not the program keeping anything.
constexpr double kFlatMiB = 1.0;

using Bytes = std::vector<char>;

// A private scratch folder that is the current folder while the object lives: the game reads its
// pictures from there.
class ScratchFolder {
public:
    ScratchFolder()
        : m_previous(fs::current_path())
    {
        std::string pattern = (fs::temp_directory_path() / "snowfall-soak.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
        m_path = pattern;
        fs::current_path(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::current_path(m_previous, ignored);
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    fs::path m_previous;
    fs::path m_path;
};

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in || bytes.empty())
        throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// The kinds of file the player pictures are swapped among; an empty one stands for no file.
std::vector<Bytes> PictureKinds()
{
    WritePhotoJpeg("good.jpg", 100, 75);
    Bytes good = ReadFile("good.jpg");
    fs::remove("good.jpg");
    Bytes cutOff(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    const std::string text = "This is a note, not a picture.\n";
    return { good, cutOff, Bytes(), Bytes(text.begin(), text.end()) };
}

struct Sample {
    int minute;
    double peakMiB;
    double residentMiB;
    int descriptors;
    int boxes;
};

// A "Vm...:" line of /proc/self/status, in MiB.
double StatusMiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::strtod(line.c_str() + std::strlen(key), nullptr) / 1024.0;
    }
    throw std::runtime_error(std::string("no ") + key + " in /proc/self/status");
}

int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1; // the iterator's own
}

std::vector<Sample> Soak()
{
    ScratchFolder folder;
    const std::vector<Bytes> kinds = PictureKinds();

    desktop::HeadlessBackend backend;
    desktop::Desktop desktop(backend);
    Unit15::Game = {};
    forms::TApplication app(desktop, "/usr/games/snowfall", gfx::Bitmap());
    app.CreateForm(Unit15::Form8);

    std::mt19937 random(20261215);
    desktop.SetTimer(kSwapMs, [&] {
        for (const char* name : { "1.jpg", "2.jpg", "3.jpg" }) {
            const Bytes& kind = kinds[random() % kinds.size()];
            if (kind.empty())
                fs::remove(name);
            else
                WriteFile(name, kind);
        }
    });
    constexpr std::array<std::uint16_t, 4> keys { desktop::Key::Left, desktop::Key::Up, desktop::Key::Right, desktop::Key::Down };
    std::size_t nextKey = 0;
    desktop.SetTimer(kKeyMs, [&] {
        backend.KeyDown(keys[nextKey++ % keys.size()]);
    });
    int answered = 0;
    desktop.SetTimer(kBoxLookMs, [&] {
        if (app.OpenErrorBox() && app.ErrorBoxesShown() != answered) {
            answered = app.ErrorBoxesShown();
            desktop::InputEvent enter;
            enter.kind = desktop::InputEvent::Kind::KeyDown;
            enter.key = desktop::Key::Return;
            backend.InjectAt(backend.NowMs() + kAnswerMs, enter);
        }
    });

    Unit15::Form8->Show();
    std::vector<Sample> samples;
    for (int minute : kCheckpointMinutes) {
        if (!desktop.RunUntilTime(minute * kMinuteMs))
            throw std::runtime_error("the game ended at " + std::to_string(backend.NowMs()) + " ms");
        samples.push_back({ minute, StatusMiB("VmHWM:"), StatusMiB("VmRSS:"), OpenDescriptors(), app.ErrorBoxesShown() });
    }
    Unit15::Form8 = nullptr;
    return samples;
}

}

int main()
{
    try {
        const int descriptorsBefore = OpenDescriptors();
        const auto started = std::chrono::steady_clock::now();
        const std::vector<Sample> samples = Soak();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        std::printf("\n## soak: an hour of play on the virtual clock\n\n");
        std::printf(
            "Pictures swapped every %d ms among good, cut off, missing and not a JPEG; an arrow key "
            "every %d ms; each error box answered after %d ms. %.0f s of real time.\n\n",
            kSwapMs, kKeyMs, kAnswerMs, seconds);
        std::printf("| at | peak memory (VmHWM), MiB | resident (VmRSS), MiB | open descriptors | error boxes shown |\n");
        std::printf("| --- | ---: | ---: | ---: | ---: |\n");
        for (const Sample& s : samples)
            std::printf("| %d min | %.1f | %.1f | %d | %d |\n", s.minute, s.peakMiB, s.residentMiB, s.descriptors, s.boxes);
        const double growth = samples.back().peakMiB - samples.front().peakMiB;
        bool descriptorsSteady = true;
        for (const Sample& s : samples)
            descriptorsSteady = descriptorsSteady && s.descriptors == samples.front().descriptors;
        std::printf(
            "\nPeak memory from 1 to 60 min: %+.2f MiB (goal: flat, within %.1f MiB): %s. "
            "Open descriptors: %d before the game, the same from 1 to 60 min: %s.\n",
            growth, kFlatMiB, growth <= kFlatMiB ? "yes" : "no", descriptorsBefore, descriptorsSteady ? "yes" : "no");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        return 1;
    }
}
