// Which rectangle the game window fills on one or several monitors.
#include "platform/primary_work_area.h"
#include "support/gfx_printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::Monitor;

// Checks how the game window's rectangle is chosen from the list of monitors, the whole screen and
// the desktop's optional work area. Each Case row feeds one run of the parameterised test, which
// compares the result with the row's expected rectangle. A separate table then checks when the
// window manager's maximised place replaces that result.
struct Case {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    std::vector<Monitor> monitors;
    std::optional<gfx::Rect> workArea;
    gfx::Rect expected;
};

const gfx::Rect kScreen { 0, 0, 2048, 768 };
const Monitor kLeft { { 0, 0, 1024, 768 }, false };
const Monitor kRight { { 1024, 0, 1024, 768 }, false };
const Monitor kRightPrimary { { 1024, 0, 1024, 768 }, true };

class PrimaryWorkArea : public ::testing::TestWithParam<Case> { };

TEST_P(PrimaryWorkArea, IsTheWorkAreaCutToThePrimaryMonitor)
{
    const Case& c = GetParam();
    // The function needs its namespace here, because the fixture class of the same name hides it.
    EXPECT_EQ(desktop::PrimaryWorkArea(c.monitors, kScreen, c.workArea), c.expected);
}

// In the first row a work area 738 high, cut to the right monitor, gives 1024,0 1024x738. With no
// monitor marked, the first in the list counts, here kRight. A work area ending at x 1000 does not
// touch the primary at 1024, so the whole monitor is expected.
INSTANTIATE_TEST_SUITE_P(Layouts, PrimaryWorkArea,
    ::testing::Values(
        Case { "PanelAcrossBothMonitors", { kLeft, kRightPrimary }, gfx::Rect { 0, 0, 2048, 738 }, { 1024, 0, 1024, 738 } },
        Case { "NoMonitorMarkedPrimary", { kRight, kLeft }, gfx::Rect { 0, 0, 2048, 738 }, { 1024, 0, 1024, 738 } },
        Case { "PanelOnTheOtherMonitor", { kLeft, kRightPrimary }, gfx::Rect { 60, 0, 1988, 768 }, { 1024, 0, 1024, 768 } },
        Case { "NoWindowManager", { kLeft, kRightPrimary }, std::nullopt, { 1024, 0, 1024, 768 } },
        Case { "WorkAreaMissesThePrimary", { kLeft, kRightPrimary }, gfx::Rect { 0, 0, 1000, 768 }, { 1024, 0, 1024, 768 } },
        Case { "NoMonitorsKnown", {}, gfx::Rect { 0, 0, 2048, 738 }, { 0, 0, 2048, 738 } },
        Case { "NoMonitorsNoWorkArea", {}, std::nullopt, kScreen }),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}

namespace {

// Two 1920 x 1080 monitors side by side, a 40-pixel panel on the right one only: the desktop's
// work area loses those 40 pixels on both, the window manager's maximised place on the left one
// does not.
TEST(FollowMaximisedPlace, TheWindowManagersMaximisedPlaceWinsOnTheSameMonitorOnly)
{
    // 1080 less the 40-pixel panel.
    const gfx::Rect workedOut { 0, 0, 1920, 1040 };
    const struct {
        const char* name;
        std::optional<gfx::Rect> maximised;
        gfx::Rect expected;
    } cases[] = {
        { "not maximised", std::nullopt, workedOut },
        { "maximised over the panel-free monitor", gfx::Rect { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1080 } },
        { "maximised on the other monitor", gfx::Rect { 1920, 0, 1920, 1040 }, workedOut },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktop::FollowMaximisedPlace(workedOut, c.maximised), c.expected);
    }
}

}
