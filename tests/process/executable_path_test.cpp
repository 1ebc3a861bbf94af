// The path of the running program, which names the game in its title.
#include "process/executable_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ExecutablePath, NamesTheRunningFileNotTheNameItWasStartedBy)
{
    const std::filesystem::path path = ExecutablePath("/somewhere/else");
    EXPECT_TRUE(path.is_absolute()) << path;
    // The test program runs as process_tests, or as process_tests_sanitized in the sanitized run.
    EXPECT_EQ(path.filename().string().rfind("process_tests", 0), 0u) << path;
}

}
