// A decode beside the loop that fails outside the decoder's own faults (memory that runs out, a
// worker that cannot start): the failure reaches the loop, and pictures go on being shown.
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

#include "forms/picture.h"
#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <new>
#include <system_error>

namespace {

// The next allocation through operator new on this thread fails, once.
thread_local bool t_failNextAllocation = false;

}

// Allocations that fail on request, and otherwise the heap's, as the library's own would be.
// Both halves of the pair use malloc and free; GCC warns of free() after operator new wherever it
// sees both in one file, which is so only here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    if (t_failNextAllocation) {
        t_failNextAllocation = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The library's own nothrow form would allocate apart from the pair above (the standard library
// asks for it, in std::stable_sort's buffer say) and be freed by it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using fixtures::Bytes;

Bytes Picture(int width, int height) { return fixtures::EncodeJpeg({ .width = width, .height = height }); }

gfx::Rect Unscaled(int width, int height) { return { 0, 0, width, height }; }

TEST(BackgroundDecode, AnAllocationFailureInTheDecoderFailsItsMessageAndTheNextLoadDecodesAgain)
{
    TempCurrentDir dir;
    forms::TPicture picture;
    std::function<std::function<void()>()> queued;
    picture.DecodeInBackground([&](std::function<std::function<void()>()> work) { queued = std::move(work); }, Unscaled);
    fixtures::WriteFile("1.jpg", Picture(40, 30));

    picture.LoadFromFile("1.jpg");
    ASSERT_TRUE(queued);
    t_failNextAllocation = true; // the decoder's first allocation
    std::function<void()> message = std::exchange(queued, nullptr)();
    t_failNextAllocation = false;
    ASSERT_TRUE(message);
    EXPECT_THROW(message(), std::bad_alloc);
    EXPECT_EQ(picture.Graphic(), nullptr);

    // The decode is no longer under way, so the same bytes are decoded again, and shown.
    picture.LoadFromFile("1.jpg");
    ASSERT_TRUE(queued);
    std::exchange(queued, nullptr)()();
    EXPECT_EQ(picture.Width(), 40);
}

TEST(BackgroundDecode, WithoutAWorkerPicturesAreDecodedAtTheirDrawingAndTheFailureIsReportedOnce)
{
    TempCurrentDir dir;
    forms::TPicture picture;
    int starts = 0;
    picture.DecodeInBackground(
        [&](std::function<std::function<void()>()>) {
            ++starts;
            throw std::system_error(EAGAIN, std::generic_category(), "no thread");
        },
        Unscaled);

    fixtures::WriteFile("1.jpg", Picture(40, 30));
    EXPECT_THROW(picture.LoadFromFile("1.jpg"), std::system_error);
    EXPECT_EQ(picture.Width(), 40);
    fixtures::WriteFile("1.jpg", Picture(33, 20));
    EXPECT_NO_THROW(picture.LoadFromFile("1.jpg"));
    EXPECT_EQ(picture.Width(), 33);
    EXPECT_EQ(starts, 1);

    gfx::Bitmap box(33, 20);
    gfx::Canvas canvas(box, box.Bounds());
    picture.Graphic()->Draw(canvas, box.Bounds());
    EXPECT_NEAR(static_cast<int>(box.Pixel(16, 10) >> 16 & 0xFF), 200, 8) << "the picture was not decoded";
}

}
