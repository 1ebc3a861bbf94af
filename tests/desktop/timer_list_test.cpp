/*
 * Drives a timer list by hand: Update marks what is due at a given time, and TakePending hands out
 * the ticks one at a time until none is left.
 */
#include "desktop/timer_list.h"

#include <gtest/gtest.h>

namespace {

TEST(TimerList, TheTimerThatFellDueFirstTicksFirstAndTiesGoToTheOlder)
{
    desktop::TimerList timers;
    std::vector<int> order;
    timers.Add(0, 125, [&] { order.push_back(1); });
    timers.Add(0, 250, [&] { order.push_back(2); });
    // The first timer has been due since 125 and the second only since 250. The first ticks once,
    // not twice, and is next due at 375.
    timers.Update(250);
    while (auto tick = timers.TakePending())
        (*tick)();
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(timers.NextDue(), 375);
}

TEST(TimerList, ARemovedTimerNeverTicks)
{
    desktop::TimerList timers;
    int ticks = 0;
    desktop::TimerId id = timers.Add(0, 10, [&] { ++ticks; });
    timers.Update(10);
    // The tick is already pending here, so removal must withdraw it as well as the timer.
    timers.Remove(id);
    EXPECT_FALSE(timers.TakePending().has_value());
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(timers.NextDue().has_value());
}

}
