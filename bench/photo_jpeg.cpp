/*
 * Builds a picture one row at a time, compresses it with libjpeg in memory and only then opens the
 * output file, so a failed encoding leaves an existing file untouched. FillRow supplies each
 * scanline from one NoiseSource whose state runs on through the whole picture, so equal arguments
 * give equal pixels. A libjpeg error comes back through setjmp and leaves as an exception.
 */
#include "photo_jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "jpeg_error_jump.h"

namespace {

constexpr int Quality = 90;


// A small, fast generator: the noise needs no statistical quality, only to be the same every run.
class NoiseSource {
public:
    explicit NoiseSource(int amplitude)
        : m_amplitude(amplitude)
    {
    }

    // Steps the state, then folds it into -amplitude..amplitude: with 24, the remainder modulo 49
    // is 0..48, less 24. The amplitude must not be negative; 0 gives no noise.
    int Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<int>(m_state % static_cast<std::uint32_t>(2 * m_amplitude + 1)) - m_amplitude;
    }

private:
    int m_amplitude;
    // Must start nonzero: the shifts and xors would keep zero at zero.
    std::uint32_t m_state { 2463534242u };
};

// A bare cast would wrap: a red of 20 with noise -24 would turn from -4 into 252.
std::uint8_t Channel(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

void FillRow(std::vector<std::uint8_t>& row, int y, int width, int height, NoiseSource& noise, const PhotoOptions& options)
{
    for (int x = 0; x < width; ++x) {
        int red = 40 + 180 * x / width;
        int green = 60 + 150 * y / height;
        int blue = 200 - 120 * (x + y) / (width + height);
        if (options.tinted) {
            red = (red + static_cast<int>(options.tint >> 16 & 0xFF)) / 2;
            green = (green + static_cast<int>(options.tint >> 8 & 0xFF)) / 2;
            blue = (blue + static_cast<int>(options.tint & 0xFF)) / 2;
        }
        row[3 * x] = Channel(red + noise.Next());
        row[3 * x + 1] = Channel(green + noise.Next());
        row[3 * x + 2] = Channel(blue + noise.Next());
    }
}

std::vector<std::uint8_t> EncodePhoto(int width, int height, const PhotoOptions& options)
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    NoiseSource noise(options.noise);
    jpeg_compress_struct codec {};
    JpegErrorJump errors {};
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;

    codec.err = jpeg_std_error(&errors.base);
    // Set after jpeg_std_error, which fills in every handler (its own error_exit ends the
    // process), and before jpeg_create_compress, which can already fail.
    errors.base.error_exit = JumpOnJpegError;
    // Nothing with a destructor may be created between here and the end of encoding: the jump
    // back would skip it.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&codec);
        std::free(encoded);
        throw std::runtime_error(std::string("encoding a JPEG failed: ") + errors.message);
    }
    jpeg_create_compress(&codec);
    jpeg_mem_dest(&codec, &encoded, &encodedSize);
    codec.image_width = static_cast<JDIMENSION>(width);
    codec.image_height = static_cast<JDIMENSION>(height);
    codec.input_components = 3;
    codec.in_color_space = JCS_RGB;
    // Derives the settings from the input colour space, so that must be set before, and the
    // choices below after, or they would be overwritten.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, Quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&codec);
    codec.arith_code = options.arithmetic ? TRUE : FALSE;
    if (options.fullChroma) {
        // The defaults sample brightness 2x2 against 1x1 for colour; 1x1 for both leaves colour
        // unreduced.
        codec.comp_info[0].h_samp_factor = 1;
        codec.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        FillRow(row, static_cast<int>(codec.next_scanline), width, height, noise, options);
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&codec, rows, 1);
    }
    // Stores the final address and size in encoded and encodedSize, so the copy below must come
    // later.
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);

    std::vector<std::uint8_t> bytes(encoded, encoded + encodedSize);
    std::free(encoded);
    return bytes;
}

}

void WritePhotoJpeg(const std::string& path, int width, int height, const PhotoOptions& options)
{
    std::vector<std::uint8_t> bytes = EncodePhoto(width, height, options);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create " + path);
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail only when flushed here, so a full fwrite alone does not prove the
    // file complete.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        throw std::runtime_error("cannot write " + path);
}
