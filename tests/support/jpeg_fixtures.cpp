/*
 * Encodes small JPEG pictures in memory with libjpeg and derives altered streams from them by
 * editing bytes. EncodeJpeg makes the starting stream; the functions that change one return a new
 * vector and leave the caller's as it was, some after searching for a marker to locate the edit.
 * An orientation block is built as a bare body first, then wrapped in a segment by WithApp1. No
 * state is kept between calls.
 */
#include "support/jpeg_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <jerror.h>
#include <jpeglib.h>

namespace fixtures {

int GradientRed(int x, int width)
{
    // The last column reaches exactly 255: at width 16, x = 7 gives 119 and x = 15 gives 255. A
    // width of 1 would divide by zero, so it gets a fixed level.
    return width > 1 ? x * 255 / (width - 1) : 200;
}

int GradientGreen(int y, int height)
{
    return height > 1 ? y * 255 / (height - 1) : 40;
}

Bytes EncodeJpeg(const JpegSpec& spec)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    // The standard handler prints the message and exits the process on a fatal codec error, so a
    // spec that libjpeg refuses ends the test program rather than throwing.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(spec.width);
    cinfo.image_height = static_cast<JDIMENSION>(spec.height);
    cinfo.input_components = spec.grey ? 1 : 3;
    cinfo.in_color_space = spec.grey ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space, so that must be set already; it also resets the coding parameters, so
    // quality, progression and sampling have to follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (spec.progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.arith_code = spec.arithmetic ? TRUE : FALSE;
    // Component 0 is the luminance, by default sampled 2 x 2 against 1 x 1 for the chroma;
    // bringing it down to 1 x 1 leaves all components at full resolution.
    if (spec.fullChroma) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(cinfo.input_components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < spec.width; ++x) {
            int red = spec.gradient ? GradientRed(x, spec.width) : spec.red;
            int green = spec.gradient ? GradientGreen(y, spec.height) : spec.green;
            int blue = spec.gradient ? kGradientBlue : spec.blue;
            if (spec.quadrants) {
                // The lower half adds 2 and the right half adds 1: at 16 x 16, pixel (8, 3) gives
                // index 1, top right. Doubling avoids rounding, so the middle column of an odd
                // width counts as left.
                const Rgb8 c = kQuadrantColours[(2 * y >= spec.height ? 2 : 0) + (2 * x >= spec.width ? 1 : 0)];
                red = c.red;
                green = c.green;
                blue = c.blue;
            }
            if (spec.grey) {
                row[x] = static_cast<JSAMPLE>(green);
            } else {
                row[3 * x] = static_cast<JSAMPLE>(red);
                row[3 * x + 1] = static_cast<JSAMPLE>(green);
                row[3 * x + 2] = static_cast<JSAMPLE>(blue);
            }
        }
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // libjpeg may replace the buffer as it grows and sets the final pointer and size when
    // compression finishes, so the copy comes after that. Destroying the compressor doesn't free
    // the buffer; the caller must.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::size_t FindMarker(const Bytes& data, std::uint8_t marker)
{
    // Written as i + 1 < size because size - 1 would wrap around for an empty stream.
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] == 0xFF && data[i + 1] == marker)
            return i;
    }
    throw std::runtime_error("marker not found");
}

namespace {

// Accepts baseline (C0) and progressive (C2) Huffman frames; arithmetic-coded streams use other
// frame markers and end in the throw.
std::size_t FindFrameHeader(const Bytes& data)
{
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] == 0xFF && (data[i + 1] == 0xC0 || data[i + 1] == 0xC2))
            return i;
    }
    throw std::runtime_error("no frame header");
}

}

Bytes WithFrameSize(Bytes jpeg, int width, int height)
{
    // FF Cn | length(2) | precision(1) | height(2) | width(2)
    std::size_t sof = FindFrameHeader(jpeg);
    jpeg[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(height);
    jpeg[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

Bytes CutInScan(const Bytes& jpeg)
{
    std::size_t sos = FindMarker(jpeg, 0xDA);
    // Half is counted from the first scan marker: with it at 600 in 1000 bytes, 800 are kept. The
    // end-of-image marker is lost too.
    return Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(sos + (jpeg.size() - sos) / 2));
}

Bytes WithCorruptScan(Bytes jpeg)
{
    std::size_t sos = FindMarker(jpeg, 0xDA);
    std::size_t from = sos + (jpeg.size() - sos) / 2;
    // Overwrites at most 64 bytes and spares the last two, where the end-of-image marker sits.
    for (std::size_t i = from; i < from + 64 && i + 2 < jpeg.size(); ++i)
        jpeg[i] = static_cast<std::uint8_t>(i * 37 % 255); // never 0xFF: no stray markers
    return jpeg;
}

Bytes WithApp1(const Bytes& jpeg, const Bytes& body)
{
    if (jpeg.size() < 2 || body.size() > 0xFFFF - 2)
        throw std::runtime_error("no room for an APP1 segment");
    // The segment length counts its own two bytes but not the marker: a 56-byte body is recorded
    // as 58.
    const std::size_t length = body.size() + 2;
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), { 0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length) });
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

Bytes ExifWithOrientation(int orientation, bool bigEndian)
{
    Bytes out { 'E', 'x', 'i', 'f', 0, 0 };
    const auto put16 = [&](unsigned v) {
        if (bigEndian)
            out.insert(out.end(), { static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v) });
        else
            out.insert(out.end(), { static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8) });
    };
    // Both halves go through put16, so only their order is chosen here: 8 becomes 0 0 0 8 or 8 0 0
    // 0.
    const auto put32 = [&](unsigned v) {
        if (bigEndian) {
            put16(v >> 16);
            put16(v & 0xFFFF);
        } else {
            put16(v & 0xFFFF);
            put16(v >> 16);
        }
    };
    out.insert(out.end(), 2, bigEndian ? 'M' : 'I');
    put16(42);
    put32(8); // the first directory right after the header
    // Make (ASCII, 4 bytes in place), Orientation (SHORT), ResolutionUnit (SHORT): the
    // orientation among other tags, as cameras write it.
    put16(3);
    put16(0x010F);
    put16(2);
    put32(4);
    out.insert(out.end(), { 'C', 'a', 'm', 0 });
    put16(0x0112);
    put16(3);
    put32(1);
    // A SHORT takes the first two bytes of the four-byte value field in either byte order; the
    // zero after it pads the rest.
    put16(static_cast<unsigned>(orientation));
    put16(0);
    put16(0x0128);
    put16(3);
    put32(1);
    put16(2);
    put16(0);
    put32(0); // no next directory
    return out;
}

Bytes WithExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian)
{
    return WithApp1(jpeg, ExifWithOrientation(orientation, bigEndian));
}

Bytes PngSignature()
{
    return { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0 };
}

int CodecErrorEmptyImage()
{
    return JERR_EMPTY_IMAGE;
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    // A failed open makes the write fail as well, so one check covers both.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

}
