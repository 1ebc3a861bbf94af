#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h> // after <cstdio>: it uses FILE and size_t without declaring them

// libjpeg reports a fatal fault by calling error_exit, which must not return; the jump leads back
// to the code that set `jump`, which turns the message into an exception.
struct JpegErrorJump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

inline void JumpOnJpegError(j_common_ptr codec)
{
    auto* errors = reinterpret_cast<JpegErrorJump*>(codec->err);
    (*codec->err->format_message)(codec, errors->message);
    std::longjmp(errors->jump, 1);
}
