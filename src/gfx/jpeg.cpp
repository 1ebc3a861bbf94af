#include "gfx/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <new>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace gfx {

namespace {

// Pictures with more pixels than this are refused before any pixel memory is allocated: a header
// may claim up to 65500 x 65500 pixels (16 GiB as XRGB8888) in a few hundred bytes, and nothing
// the program shows comes near this. Such a picture decodes to an empty Bitmap, decodedRows 0 and
// errorCode JERR_OUT_OF_MEMORY as the installed codec numbers it, as if the codec itself had run
// out of memory.
constexpr long long kMaxPixels = 100'000'000;

// Codes the codec numbers differently from the program's contract (see jpeg.h).
int MapCode(int codecCode)
{
    if (codecCode == JERR_NO_SOI)
        return kJpegErrorNotJpeg;
    if (codecCode == JERR_INPUT_EMPTY)
        return kJpegErrorEmptyInput;
    return codecCode;
}

std::string Describe(int code)
{
    if (code == kJpegErrorNotJpeg)
        return "JPEG error 52: not a JPEG file";
    if (code == kJpegErrorEmptyInput)
        return "JPEG error 41: empty input";
    return "JPEG error " + std::to_string(code);
}

// The codec reports a fatal error through error_exit, which must not return. This one jumps back
// to the setjmp in the function that drives the codec; the frames it leaves are the codec's own
// C frames only, so no C++ destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Messages are never printed; warnings are counted (as the default does) and otherwise ignored.
void OutputMessage(j_common_ptr) { }

void EmitMessage(j_common_ptr cinfo, int msgLevel)
{
    if (msgLevel < 0)
        ++cinfo->err->num_warnings;
}

void InstallErrorManager(jpeg_decompress_struct& cinfo, ErrorManager& err)
{
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    err.pub.emit_message = EmitMessage;
}

void FillInfo(const jpeg_decompress_struct& cinfo, JpegInfo& info)
{
    info.width = static_cast<int>(cinfo.image_width);
    info.height = static_cast<int>(cinfo.image_height);
    info.grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    info.progressive = cinfo.progressive_mode != 0;
}

// Reads the header into `info`; returns 0 or the (mapped) error code. No C++ object with a
// destructor lives in this frame.
int ReadHeaderImpl(const std::uint8_t* data, std::size_t size, JpegInfo* info)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    InstallErrorManager(cinfo, err);
    if (setjmp(err.jump)) {
        const int code = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return MapCode(code);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    FillInfo(cinfo, *info);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

bool AllocatePixels(Bitmap& pixels, int width, int height) noexcept
{
    try {
        pixels.Resize(width, height, 0);
        return true;
    } catch (const std::bad_alloc&) {
        pixels = Bitmap();
        return false;
    } catch (const std::length_error&) {
        pixels = Bitmap();
        return false;
    }
}

// Adobe CMYK/YCCK pictures (which libjpeg cannot convert to RGB itself) to XRGB8888. Adobe
// writes the inks inverted, so each value is 255 - ink.
void CmykRowToXrgb(const JSAMPLE* in, Color* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = Rgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

constexpr int kMaxRowsPerRead = 16;

// Decodes into `image`; returns 0 or the (mapped) error code. `image` was constructed by the
// caller, so the jump back from the codec skips no C++ object; the values this frame changes
// after setjmp and reads after the jump live in `image` or are volatile.
int DecodeImpl(const std::uint8_t* data, std::size_t size, JpegImage* image)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    InstallErrorManager(cinfo, err);
    if (setjmp(err.jump)) {
        const int code = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return MapCode(code);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        cinfo.out_color_space = JCS_CMYK;
    } else {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        cinfo.out_color_space = JCS_EXT_XRGB; // bytes X R G B = 0xXXRRGGBB
#else
        cinfo.out_color_space = JCS_EXT_BGRX; // bytes B G R X = 0xXXRRGGBB
#endif
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    jpeg_calc_output_dimensions(&cinfo);

    const long long width = cinfo.output_width;
    const long long height = cinfo.output_height;
    if (width * height > kMaxPixels || !AllocatePixels(image->pixels, static_cast<int>(width), static_cast<int>(height))) {
        jpeg_destroy_decompress(&cinfo);
        return JERR_OUT_OF_MEMORY;
    }

    jpeg_start_decompress(&cinfo);
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk) // freed with the decompress object
        cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
            static_cast<JDIMENSION>(width * 4), 1);
    const bool inverted = cinfo.saw_Adobe_marker != 0;

    Bitmap& pixels = image->pixels;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        int got;
        if (cmyk) {
            got = static_cast<int>(jpeg_read_scanlines(&cinfo, cmykRow, 1));
            if (got == 1)
                CmykRowToXrgb(cmykRow[0], pixels.Row(y), static_cast<int>(width), inverted);
        } else {
            JSAMPROW rows[kMaxRowsPerRead];
            const int want = std::min<int>(kMaxRowsPerRead, static_cast<int>(height) - y);
            for (int i = 0; i < want; ++i)
                rows[i] = reinterpret_cast<JSAMPROW>(pixels.Row(y + i));
            got = static_cast<int>(jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(want)));
            // The codec leaves the X byte undefined (in practice 0xFF); Bitmap pixels have 0 there.
            for (int i = 0; i < got; ++i) {
                Color* row = pixels.Row(y + i);
                for (int x = 0; x < static_cast<int>(width); ++x)
                    row[x] &= 0xFFFFFFu;
            }
        }
        if (got <= 0)
            break; // cannot happen with an in-memory source, but never spin
        image->decodedRows = y + got;
    }
    // jpeg_finish_decompress is not called: all rows are in, and whatever follows them in the
    // stream (a damaged trailer, say) cannot change the picture. Destroying the object aborts.
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

}

JpegError::JpegError(int code)
    : std::runtime_error(Describe(code))
    , m_code(code)
{
}

JpegInfo ReadJpegHeader(std::span<const std::uint8_t> data)
{
    if (data.empty())
        throw JpegError(kJpegErrorEmptyInput);
    JpegInfo info;
    const int code = ReadHeaderImpl(data.data(), data.size(), &info);
    if (code != 0)
        throw JpegError(code);
    return info;
}

JpegImage DecodeJpeg(std::span<const std::uint8_t> data)
{
    JpegImage image;
    if (data.empty()) {
        // Some codec versions refuse an empty buffer in jpeg_mem_src already; the answer is the
        // same either way.
        image.errorCode = kJpegErrorEmptyInput;
        return image;
    }
    image.errorCode = DecodeImpl(data.data(), data.size(), &image);
    if (image.errorCode != 0) {
        // The read that failed may have written some rows past decodedRows before the fault;
        // they hold no picture, so they go back to black like the rest.
        const int end = std::min(image.pixels.Height(), image.decodedRows + kMaxRowsPerRead);
        for (int y = image.decodedRows; y < end; ++y)
            std::fill_n(image.pixels.Row(y), image.pixels.Width(), Color { 0 });
    }
    return image;
}

}
