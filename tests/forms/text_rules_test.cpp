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

TEST(ApplicationTitle, ConvertsTheUtf8FileNameToTheCodePage)
{
    // Titles are code-page bytes. 被 (B3 51) and 了 (A4 46) have trail bytes that look like the
    // capitals Q and F; 許 (B3 5C) has a backslash for its trail byte.
    const std::pair<const char*, const char*> cases[] = {
        { "/home/user/\u96EA\u82B1\u904A\u6232", "\xB3\xB7\xAA\xE1\xB9\x43\xC0\xB8" }, // 雪花遊戲
        { "/opt/ABC\u8A31\u529F\u84CB", "Abc\xB3\x5C\xA5\x5C\xBB\x5C" },               // ABC許功蓋
        { "SNOW\u88AB\u4E86X", "Snow\xB3\x51\xA4\x46x" },                              // SNOW被了X
        { "\u88ABSNOW", "\xB3\x51snow" },                                              // 被SNOW
        { "/x.y/\u904A\u6232.Snow.exe", "\xB9\x43\xC0\xB8" },                          // 遊戲.Snow.exe
        { "Snow\u2603Man", "Snow?man" },                                               // the code page has no snowman
        { "Caf\xE9 Snow", "Caf? snow" },                                               // a Latin-1 byte that is not UTF-8
        { "Snow\xE2\x98", "Snow?" },                                                   // a UTF-8 sequence cut short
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
        { "\xA6\xB8", "\xA6\xB8." }, // ends in a double-byte character
        { "(1) \xA6\xB8", "(1) \xA6\xB8." },
        { "ends in slash/", "ends in slash/." }, // "/" is just above "."
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(forms::WithFullStop(message), shown) << message;
}

}
