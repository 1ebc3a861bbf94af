// Feeds arbitrary bytes through the player picture's load and draw, as the picture tick does:
// the bytes become the file 1.jpg, which is loaded into a picture, drawn into the player's box,
// loaded again (the same bytes change nothing) and drawn again.
#include "forms/exception.h"
#include "forms/picture.h"
#include "forms/picture_placement.h"
#include "gfx/bitmap.h"
#include "gfx/canvas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
    return 0;
}
