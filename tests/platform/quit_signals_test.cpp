// SIGINT and SIGTERM become a quit request that wakes the loop; a signal the program was started
// with ignored stays ignored.
#include "desktop/loop_wake.h"
#include "platform/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <poll.h>

namespace {

using desktop::LoopWake;
using desktop::QuitSignals;

// Checks the path from a signal to the loop: QuitSignals records the request and notifies a
// LoopWake, whose descriptor then polls as readable. Readable looks at that descriptor with a zero
// timeout, so it neither waits nor clears anything.
bool Readable(const LoopWake& wake)
{
    pollfd fd { wake.Fd(), POLLIN, 0 };
    return poll(&fd, 1, 0) == 1;
}

TEST(LoopWake, ANotificationFromAnotherThreadStaysUntilCleared)
{
    LoopWake wake;
    EXPECT_FALSE(Readable(wake));
    // Joining first makes sure both notifications have happened before the check; the single Clear
    // below must remove both.
    std::thread([&] { wake.Notify(); wake.Notify(); }).join();
    EXPECT_TRUE(Readable(wake));
    wake.Clear();
    EXPECT_FALSE(Readable(wake));
}

TEST(QuitSignals, EachSignalIsOneRequestAndWakesTheLoop)
{
    for (int sig : { SIGINT, SIGTERM }) {
        SCOPED_TRACE(sig);
        // A new wake for each signal, so that SIGINT's notification cannot make SIGTERM's check
        // pass.
        LoopWake wake;
        {
            QuitSignals signals(wake);
            EXPECT_FALSE(signals.Take());
            ASSERT_EQ(std::raise(sig), 0);
            EXPECT_TRUE(signals.Pending());
            EXPECT_TRUE(Readable(wake));
            // Taking consumes the request, while Pending above left it in place.
            EXPECT_TRUE(signals.Take());
            EXPECT_FALSE(signals.Take());
        }
        // Gone, it leaves the signal's default behaviour (ending the process) in place.
        struct sigaction after { };
        // With a null new action, sigaction only reads the current one.
        ASSERT_EQ(sigaction(sig, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, SIG_DFL);
    }
}

TEST(QuitSignals, AnIgnoredSignalStaysIgnored)
{
    LoopWake wake;
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    struct sigaction before { };
    ASSERT_EQ(sigaction(SIGINT, &ignore, &before), 0);
    {
        QuitSignals signals(wake);
        ASSERT_EQ(std::raise(SIGINT), 0);
        EXPECT_FALSE(signals.Take());
        EXPECT_FALSE(Readable(wake));
    }
    struct sigaction after { };
    // Puts back the action saved before the test and reads the one QuitSignals left behind.
    ASSERT_EQ(sigaction(SIGINT, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

}
