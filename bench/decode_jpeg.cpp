#include "decode_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "jpeg_error_jump.h"

namespace {


struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}

DecodedPicture DecodeJpegFile(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw std::runtime_error("cannot open " + path);

    DecodedPicture picture;
    jpeg_decompress_struct codec {};
    JpegErrorJump errors {};
    codec.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOnJpegError;
    // Nothing with a destructor may be created between here and the end of decoding: the jump
    // back would skip it.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&codec);
        throw std::runtime_error(path + ": " + errors.message);
    }
    jpeg_create_decompress(&codec);
    jpeg_stdio_src(&codec, file.get());
    jpeg_read_header(&codec, TRUE);
    // On a little-endian machine the bytes B, G, R, X are the word 0xXXRRGGBB, the window
    // surface's own layout, so the picture can be copied to the window as it is.
    codec.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&codec);
    picture.width = static_cast<int>(codec.output_width);
    picture.height = static_cast<int>(codec.output_height);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    while (codec.output_scanline < codec.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(picture.pixels.data() + static_cast<std::size_t>(codec.output_scanline) * picture.width);
        jpeg_read_scanlines(&codec, &row, 1);
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
    return picture;
}
