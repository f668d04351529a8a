#include "platform/event.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>

#include "platform/tick.h"

TEST(Event, AutoResetReleasesOneWaitThenResets) {
    CEvent ev(false, true);
    EXPECT_TRUE(ev.Wait(0));
    EXPECT_FALSE(ev.Wait(0));
}

TEST(Event, ManualResetStaysSetUntilReset) {
    CEvent ev(true, false);
    ev.Set();
    EXPECT_TRUE(ev.Wait(0));
    EXPECT_TRUE(ev.Wait(0));
    ev.Reset();
    EXPECT_FALSE(ev.Wait(0));
}

TEST(Event, WaitTimesOutAfterRoughlyTheTimeout) {
    CEvent ev;
    const uint64_t start = GetTickCount64();
    EXPECT_FALSE(ev.Wait(30));
    EXPECT_GE(GetTickCount64() - start, 29u);
}

TEST(Event, WaitAnyReportsTheFirstSignalledInListOrder) {
    CEvent a(false), b(false), c(true);
    b.Set();
    c.Set();
    EXPECT_EQ(CEvent::WaitAny({&a, &b, &c}, 0), 1);
    EXPECT_FALSE(b.IsSet());  // auto-reset consumed
    EXPECT_TRUE(c.IsSet());   // not consumed: only the first is taken
    EXPECT_EQ(CEvent::WaitAny({&a, &b}, 0), -1);
}

TEST(Event, SetFromAnotherThreadWakesAnUnboundedWait) {
    CEvent a, b;
    std::thread setter([&] {
        SleepMs(20);
        b.Set();
    });
    EXPECT_EQ(CEvent::WaitAny({&a, &b}, kWaitInfinite), 1);
    setter.join();
}

namespace {
bool Readable(int fd, int timeoutMs = 0) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) == 1;
}
}  // namespace

TEST(Event, PollFdIsReadableExactlyWhileTheEventIsSet) {
    struct Case {
        bool manualReset;
        bool initiallySet;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "manual " << c.manualReset << ", set " << c.initiallySet);
        CEvent ev(c.manualReset, c.initiallySet);
        const int fd = ev.PollFd();
        ASSERT_GE(fd, 0);
        EXPECT_EQ(ev.PollFd(), fd);  // one descriptor for the event's life
        EXPECT_EQ(Readable(fd), c.initiallySet);
        ev.Set();
        ev.Set();  // a second Set leaves one readable state, not two
        EXPECT_TRUE(Readable(fd));
        EXPECT_TRUE(Readable(fd));  // polling consumes nothing
        EXPECT_TRUE(ev.Wait(0));
        EXPECT_EQ(Readable(fd), c.manualReset);  // an auto-reset event was taken by the wait
        ev.Reset();
        EXPECT_FALSE(Readable(fd));
        ev.Reset();
        EXPECT_FALSE(Readable(fd));
        ev.Set();
        EXPECT_TRUE(Readable(fd));
    }
}

TEST(Event, SetFromAnotherThreadWakesAPollOnItsFd) {
    CEvent stop(true, false);
    const int fd = stop.PollFd();
    std::thread setter([&] {
        SleepMs(20);
        stop.Set();
    });
    EXPECT_TRUE(Readable(fd, 5000));
    setter.join();
}
