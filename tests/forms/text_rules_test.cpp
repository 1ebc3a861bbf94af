// The application title and the error box's full stop, as tables.
#include "forms/application.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotWithTheRestInLowerCase)
{
    const std::pair<const char*, const char*> cases[] = {
        { "SNOWFALL.EXE", "Snowfall" },
        { "Snow.Fall.exe", "Snow" },
        { "/home/user/build/snowfall", "snowfall" },
        { "./Snowfall", "Snowfall" },
        { "/opt/my.games/SnowFall", "Snowfall" },
        { "sNOW", "snow" },
        { ".hidden", "" },
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(forms::ApplicationTitle(path), title) << path;
}

TEST(ErrorBoxText, GetsAFullStopUnlessItsLastCharacterIsAtOrBelowOne)
{
    const std::pair<std::string, std::string> cases[] = {
        { "Cannot open file 1.jpg", "Cannot open file 1.jpg." },
        { "JPEG error #52", "JPEG error #52." },
        { "Already ends.", "Already ends." },
        { "Bracket)", "Bracket)" },
        { "Shout!", "Shout!" },
        { "Comma,", "Comma," },
        { "Dash-", "Dash-" },
        { "Space ", "Space " },
        { "", "" },
        { "\xA6\xB8", "\xA6\xB8." },             // ends in a double-byte character
        { "(1) \xA6\xB8", "(1) \xA6\xB8." },
        { "ends in slash/", "ends in slash/." }, // "/" is just above "."
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(forms::WithFullStop(message), shown) << message;
}

}
