#include "fuzz_corpus.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h> // after <cstdio>: it uses FILE and size_t without declaring them

namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Colours { Rgb, Grey, Cmyk };

struct Seed {
    const char* name;
    int width;
    int height;
    Colours colours;
    bool progressive;
    int restartRows; // 0: no restart markers
    int orientation = 0; // an EXIF block recording it (in big-endian order for 5-8), or 0 for none
};

// A smooth picture with some detail: a diagonal colour ramp with a checker pattern over it.
std::uint8_t Sample(int x, int y, int channel)
{
    const int ramp = (x * 7 + y * 5 + channel * 60) & 0xFF;
    return static_cast<std::uint8_t>(((x / 4 + y / 4) % 2) ? ramp : 255 - ramp);
}

Bytes Encode(const Seed& seed)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(seed.width);
    cinfo.image_height = static_cast<JDIMENSION>(seed.height);
    cinfo.input_components = seed.colours == Colours::Grey ? 1 : seed.colours == Colours::Cmyk ? 4 : 3;
    cinfo.in_color_space = seed.colours == Colours::Grey ? JCS_GRAYSCALE : seed.colours == Colours::Cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    cinfo.restart_in_rows = seed.restartRows;
    if (seed.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(seed.width * cinfo.input_components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < seed.width; ++x)
            for (int c = 0; c < cinfo.input_components; ++c)
                row[static_cast<std::size_t>(x * cinfo.input_components + c)] = Sample(x, y, c);
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// The same stream claiming another size in its frame header: the data then cover only the first
// rows, and the codec makes up the rest.
Bytes WithFrameSize(Bytes jpeg, int width, int height)
{
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    return jpeg;
}

void Put16(Bytes& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// A progressive colour picture (4:2:0) whose first scan, the DC of all three components, holds
// no data, followed by `emptyScans` AC scans of the luminance that hold no data either: every scan
// makes the codec visit every block of the picture.
Bytes EmptyScans(int width, int height, int emptyScans)
{
    Bytes out { 0xFF, 0xD8 };
    // One quantisation table of ones.
    out.insert(out.end(), { 0xFF, 0xDB, 0x00, 0x43, 0x00 });
    out.insert(out.end(), 64, 1);
    // Frame: 8-bit samples, three components, the first sampled 2 x 2.
    out.insert(out.end(), { 0xFF, 0xC2, 0x00, 0x11, 0x08 });
    Put16(out, height);
    Put16(out, width);
    out.insert(out.end(), { 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00 });
    // A DC and an AC table of one code each: category 0, and end of block.
    for (std::uint8_t tableClass : { 0x00, 0x10 }) {
        out.insert(out.end(), { 0xFF, 0xC4, 0x00, 0x14, tableClass, 0x01 });
        out.insert(out.end(), 15, 0);
        out.push_back(0x00);
    }
    out.insert(out.end(), { 0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00 });
    for (int i = 0; i < emptyScans; ++i)
        out.insert(out.end(), { 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3F, 0x00 });
    out.insert(out.end(), { 0xFF, 0xD9 });
    return out;
}

// The stream with an EXIF block after its start-of-image marker: a TIFF header and a first
// directory holding only the orientation.
Bytes WithExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian)
{
    const auto order = [&](std::initializer_list<std::uint8_t> big) {
        Bytes b(big);
        if (!bigEndian)
            std::reverse(b.begin(), b.end());
        return b;
    };
    Bytes body { 'E', 'x', 'i', 'f', 0, 0 };
    const Bytes header = bigEndian ? Bytes { 'M', 'M', 0, 42 } : Bytes { 'I', 'I', 42, 0 };
    body.insert(body.end(), header.begin(), header.end());
    for (const Bytes& field : { order({ 0, 0, 0, 8 }), order({ 0, 1 }), order({ 0x01, 0x12 }), order({ 0, 3 }),
             order({ 0, 0, 0, 1 }), order({ 0, static_cast<std::uint8_t>(orientation) }), Bytes { 0, 0 },
             Bytes { 0, 0, 0, 0 } })
        body.insert(body.end(), field.begin(), field.end());
    Bytes out { 0xFF, 0xD8, 0xFF, 0xE1 };
    Put16(out, static_cast<int>(body.size()) + 2);
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

bool Write(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}

bool WriteFuzzCorpus(const std::filesystem::path& seeds, const std::filesystem::path& hostile)
{
    std::error_code ignored;
    std::filesystem::create_directories(seeds, ignored);
    std::filesystem::create_directories(hostile, ignored);

    const Seed seedPictures[] = {
        { "baseline.jpg", 40, 30, Colours::Rgb, false, 0 },
        { "progressive.jpg", 40, 30, Colours::Rgb, true, 0 },
        { "grey.jpg", 24, 20, Colours::Grey, false, 0 },
        { "grey_progressive.jpg", 24, 20, Colours::Grey, true, 0 },
        { "cmyk.jpg", 24, 16, Colours::Cmyk, false, 0 },
        { "restart.jpg", 48, 40, Colours::Rgb, false, 1 },
        { "restart_progressive.jpg", 48, 40, Colours::Rgb, true, 1 },
        // Photos to be turned upright: the decode fills the box column by column or from the bottom.
        { "sideways.jpg", 40, 30, Colours::Rgb, false, 0, 6 },
        { "sideways_progressive.jpg", 40, 30, Colours::Rgb, true, 0, 7 },
        { "upside_down.jpg", 40, 30, Colours::Rgb, false, 0, 3 },
    };
    bool ok = true;
    for (const Seed& seed : seedPictures) {
        const Bytes picture = Encode(seed);
        ok &= Write(seeds / seed.name, seed.orientation ? WithExifOrientation(picture, seed.orientation, seed.orientation >= 5) : picture);
    }

    const Bytes rgb = Encode({ "", 16, 16, Colours::Rgb, true, 0 });
    const Bytes cmyk = Encode({ "", 16, 16, Colours::Cmyk, true, 0 });
    const Bytes grey = Encode({ "", 16, 16, Colours::Grey, false, 0 });
    ok &= Write(hostile / "10000x10000_1000_empty_scans.jpg", EmptyScans(10000, 10000, 1000));
    ok &= Write(hostile / "4096x4096_1000_empty_scans.jpg", EmptyScans(4096, 4096, 1000));
    ok &= Write(hostile / "1024x1024_10000_empty_scans.jpg", EmptyScans(1024, 1024, 10000));
    ok &= Write(hostile / "10000x10000_progressive_rgb.jpg", WithFrameSize(rgb, 10000, 10000));
    ok &= Write(hostile / "10000x10000_progressive_cmyk.jpg", WithFrameSize(cmyk, 10000, 10000));
    ok &= Write(hostile / "10000x10000_grey.jpg", WithFrameSize(grey, 10000, 10000));
    ok &= Write(hostile / "65500x65500_grey.jpg", WithFrameSize(grey, 65500, 65500));
    return ok;
}
