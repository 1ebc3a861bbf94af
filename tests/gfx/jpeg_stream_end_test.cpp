// Telling a JPEG stream whose writer is still at work from a finished one by its markers alone.
#include "support/jpeg_fixtures.h"

#include "gfx/jpeg_scan_census.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fixtures::Bytes;

Bytes Start(const Bytes& bytes, std::size_t length) { return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)); }

TEST(JpegStreamEnd, EveryStartOfAStreamIsCutShortAndOnlyTheWholeOneIsNot)
{
    for (const bool progressive : { false, true }) {
        Bytes stream = fixtures::EncodeJpeg({ .width = 64, .height = 48, .progressive = progressive, .gradient = true });
        // A thumbnail in the way, as cameras write one: its own end marker is not the stream's.
        const Bytes thumbnail { 0xFF, 0xE1, 0x00, 0x08, 0xFF, 0xD8, 0xFF, 0xD9, 0x00, 0x00 };
        stream.insert(stream.begin() + 2, thumbnail.begin(), thumbnail.end());
        for (std::size_t length = 0; length < stream.size(); ++length)
            ASSERT_TRUE(gfx::JpegStreamCutShort(Start(stream, length))) << length << " of " << stream.size() << " bytes, progressive " << progressive;
        EXPECT_FALSE(gfx::JpegStreamCutShort(stream)) << "progressive " << progressive;
    }
}

TEST(JpegStreamEnd, WhatFollowsTheEndAndStreamsThatAreNoJpegAreNotCutShort)
{
    Bytes trailer = fixtures::EncodeJpeg({ .width = 16, .height = 16 });
    trailer.insert(trailer.end(), { 'S', 'E', 'F', 'H', 0, 0, 0xFF, 0xD8 }); // a phone's trailer
    const struct {
        const char* what;
        Bytes bytes;
        bool cutShort;
    } cases[] = {
        { "a stream with a trailer", trailer, false },
        { "a PNG file", fixtures::PngSignature(), false },
        { "one byte of another format", Bytes { 0x89 }, false },
        { "the first byte of a marker", Bytes { 0xFF }, true },
        { "the start-of-image marker alone", Bytes { 0xFF, 0xD8 }, true },
        { "a segment that claims more bytes than follow", Bytes { 0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 1, 2 }, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx::JpegStreamCutShort(c.bytes), c.cutShort) << c.what;
}

}
