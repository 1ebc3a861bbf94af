// Feeds arbitrary bytes through the player picture's loads and draws, as the picture ticks do:
// the bytes become the file 1.jpg and the first half of them 3.jpg. One picture loads them
// directly and draws them into the player's box; another decodes on worker threads, as the game
// does, and sees 1.jpg change between its loads (cut to its first half, then back) while its
// decodes are under way, and the two files alternate, so that unchanged files, the cache of
// decoded pictures and decodes stopped by newer content are all gone through.
#include "forms/exception.h"
#include "forms/picture.h"
#include "forms/picture_placement.h"
#include "gfx/bitmap.h"
#include "gfx/canvas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kBoxWidth = 75;
constexpr int kBoxHeight = 57;
constexpr forms::PicturePlacement kPlayerPlacement { .stretch = true, .proportional = true, .center = true };

// The fuzzer's files live in a folder of their own, which is its current directory.
void EnterPrivateFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "picture_fuzzer.XXXXXX").string();
    if (!::mkdtemp(folder.data()) || ::chdir(folder.c_str()) != 0) {
        std::perror("picture_fuzzer: cannot make its folder");
        std::abort();
    }
}

void WriteFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(name, "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror("picture_fuzzer: cannot write 1.jpg");
        std::abort();
    }
}

void Draw(forms::TPicture& picture, gfx::Bitmap& screen)
{
    forms::TGraphic* graphic = picture.Graphic();
    if (!graphic)
        return;
    gfx::Canvas canvas(screen, screen.Bounds());
    const gfx::Rect dest = PlacePicture(graphic->Width(), graphic->Height(), kBoxWidth, kBoxHeight, kPlayerPlacement);
    try {
        graphic->Draw(canvas, dest);
    } catch (const forms::Exception&) {
    }
}

void LoadAndDraw(forms::TPicture& picture, gfx::Bitmap& screen)
{
    try {
        picture.LoadFromFile("1.jpg");
    } catch (const forms::Exception&) {
        return;
    }
    Draw(picture, screen);
}

// Runs each piece of work on a thread of its own; the messages they return are handed out, in
// order, when the loop asks.
class Workers {
public:
    void Run(std::function<std::function<void()>()> work) { m_running.push_back(std::async(std::launch::async, std::move(work))); }
    void HandResultsOut()
    {
        for (auto& running : m_running) {
            if (std::function<void()> message = running.get()) {
                try {
                    message();
                } catch (const forms::Exception&) {
                }
            }
        }
        m_running.clear();
    }

private:
    std::vector<std::future<std::function<void()>>> m_running;
};

void Load(forms::TPicture& picture, const char* name)
{
    try {
        picture.LoadFromFile(name);
    } catch (const forms::Exception&) {
    }
}

void DecodeInBackground(const std::uint8_t* data, std::size_t size, gfx::Bitmap& screen)
{
    Workers workers;
    {
        forms::TPicture picture;
        picture.DecodeInBackground([&](auto work) { workers.Run(std::move(work)); },
            [](int w, int h) { return PlacePicture(w, h, kBoxWidth, kBoxHeight, kPlayerPlacement); });
        WriteFile("3.jpg", data, size / 2);
        Load(picture, "1.jpg");
        Load(picture, "3.jpg");
        WriteFile("1.jpg", data, size / 2); // changed while its decode may be under way
        Load(picture, "1.jpg");
        workers.HandResultsOut();
        Draw(picture, screen);
        WriteFile("1.jpg", data, size);
        for (const char* name : { "1.jpg", "3.jpg", "1.jpg", "3.jpg" })
            Load(picture, name);
        workers.HandResultsOut();
        Draw(picture, screen);
        Load(picture, "1.jpg");
    } // the picture goes while a decode may still run: it stops it
    workers.HandResultsOut();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterPrivateFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteFile("1.jpg", data, size);
    forms::TPicture picture;
    gfx::Bitmap screen(kBoxWidth, kBoxHeight);
    LoadAndDraw(picture, screen);
    LoadAndDraw(picture, screen);
    DecodeInBackground(data, size, screen);
    return 0;
}
