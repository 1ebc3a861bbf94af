#include "pictures/picture_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace forms {
namespace {

// The process's virtual memory, in KiB.
long VirtualKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "VmSize:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    ADD_FAILURE() << "no VmSize in /proc/self/status";
    return 0;
}

// A player picture of a few kilobytes is read four times a second at most; a large page for its
// bytes would be 2 MiB cleared by the system for each read.
TEST(PictureBytes, SmallFilesTakeNoLargePages)
{
    const long before = VirtualKiB();
    std::vector<PictureBytes> held;
    for (int i = 0; i < 64; ++i) {
        held.emplace_back(4096);
        held.back().Data()[4095] = 1;
    }
    EXPECT_LT(VirtualKiB() - before, 16 * 1024);
}

TEST(PictureBytes, LargeFilesAreWritableToTheirLastByte)
{
    PictureBytes bytes(5u << 20);
    bytes.Data()[(5u << 20) - 1] = 0xD9;
    bytes.Shrink(10);
    EXPECT_EQ(bytes.Size(), 10u);
    PictureBytes moved = std::move(bytes);
    EXPECT_EQ(moved.Size(), 10u);
    EXPECT_TRUE(bytes.Empty());
}

}
}
