// Timers, messages between threads, closing and modal runs of a window.
#include <gtest/gtest.h>

#include "platform/worker_thread.h"

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <map>
#include <vector>
#include <thread>

#include "platform/tick.h"
#include "test_window.h"
#include "ui/messages.h"
#include "ui/notifications.h"

namespace {
constexpr uint32_t kTestMsg = kWmUser + 5;

// Handles the UI thread's queue until done() or the limit passes.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 2000) {
    // qWaitFor processes the UI thread's events until done() is true or the limit runs out, and
    // returns done()'s last result, so false means the limit passed first.
    return QTest::qWaitFor(done, limitMs);
}

// Each test gets its own window, created and shown in SetUp before the test body runs; test bodies
// run on this UI thread.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { OpenTestWindow(window); }

    CTestWindow window{L"person.xml"};
};

// Hiding and showing again must not repeat the notification; Notify logs it as "type:sender name",
// so "windowinit:root" is counted exactly.
TEST_F(MessagesTest, WindowInitArrivesOnceAfterTheFirstShow) {
    window.ShowWindow(false);
    window.ShowWindow(true);
    CUiApplication::DoEvents();
    EXPECT_EQ(std::count(window.log.begin(), window.log.end(), L"windowinit:root"), 1);
}

TEST_F(MessagesTest, AControlTimerFiresUntilKilled) {
    CControlUI* slider = window.FindControl(L"slider");
    // Slider ticks with id 1001 every 5 ms; each tick reaches Notify as a "timer" notification and
    // is appended to window.timers.
    ASSERT_TRUE(slider->SetTimer(1001, 5));
    ASSERT_TRUE(PumpUntil([&] { return window.timers.size() >= 3; }));
    EXPECT_EQ(window.timers.front(), 1001u);
    // After KillTimer the count may not grow over 40 ms, which is eight periods.
    slider->KillTimer(1001);
    const size_t fired = window.timers.size();
    QTest::qWait(40);
    EXPECT_EQ(window.timers.size(), fired);
}

// Two controls ticking at the same period, started apart, tick on the same beat (one wake-up).
TEST_F(MessagesTest, BeatTimersOfOnePeriodTickTogetherWheneverTheyStarted) {
    // Polled by PumpUntil: rebuilds a per-id list of arrival times from the parallel timers and
    // timerTimes vectors, and is done once both ids have 8 ticks; at 60 ms that takes roughly half
    // a second, within the 3000 ms limit.
    constexpr uint32_t kPeriod = 60;
    std::map<WPARAM, std::vector<uint64_t>> ticks;
    const auto sort = [&] {
        ticks.clear();
        for (size_t i = 0; i < window.timers.size(); ++i) {
            ticks[window.timers[i]].push_back(window.timerTimes[i]);
        }
        return ticks[1].size() >= 8 && ticks[2].size() >= 8;
    };
    ASSERT_TRUE(window.FindControl(L"slider")->SetBeatTimer(1, kPeriod));
    // A 25 ms gap puts the second start well off the first one's ticks, so unaligned timers would
    // be told apart.
    QTest::qWait(25);
    ASSERT_TRUE(window.FindControl(L"ok_btn")->SetBeatTimer(2, kPeriod));
    ASSERT_TRUE(PumpUntil(sort, 3000));
    window.FindControl(L"slider")->KillTimer(1);
    window.FindControl(L"ok_btn")->KillTimer(2);
    // Each tick of the second falls within a few ms of a tick of the first (started 25 ms later, a
    // plain timer would stay 25 ms off); a late wake-up now and then is allowed.
    size_t together = 0;
    // The difference is taken in the larger-minus-smaller order because the times are unsigned; a
    // tick counts as together within 8 ms.
    for (uint64_t t : ticks[2]) {
        together += std::any_of(ticks[1].begin(), ticks[1].end(),
                                [t](uint64_t first) { return (t > first ? t - first : first - t) <= 8; });
    }
    // At least three quarters must be together: with 8 ticks of id 2, together must be 6 or more,
    // since 6 * 4 = 24 >= 8 * 3.
    EXPECT_GE(together * 4, ticks[2].size() * 3) << together << " of " << ticks[2].size();
}

TEST_F(MessagesTest, AControlTimerSetFromAWorkerThreadFiresOnTheUiThread) {
    CControlUI* slider = window.FindControl(L"slider");
    // SetTimer is called off the UI thread, and the worker is joined before any pumping, so the
    // tick can only come from the UI thread's queue.
    std::thread worker([slider] { slider->SetTimer(1002, 5); });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return !window.timers.empty(); }));
    EXPECT_EQ(window.timers.front(), 1002u);
    // KillTimers drops every timer of the slider so none fires into the next test.
    slider->KillTimers();
}

TEST_F(MessagesTest, AWindowTimerDeliversTimerMessagesUntilKilled) {
    int ticks = 0;
    // The handler replaces HandleMessage; setting handled marks the tick as consumed, and every
    // other message falls through with handled untouched.
    window.onMessage = [&](uint32_t msg, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
        if (msg == kWmTimer && wParam == 1011) {
            ++ticks;
            handled = true;
        }
        return 0;
    };
    ASSERT_TRUE(window.SetTimer(1011, 5));
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }));
    window.KillTimer(1011);
    const int seen = ticks;
    QTest::qWait(40);
    EXPECT_EQ(ticks, seen);
}

// The handler sleeps 30 ms before setting handled, so a SendMessage that returned early would read
// false; the result 42 is wParam 40 plus lParam 2.
TEST_F(MessagesTest, AMessageSentFromAnotherThreadIsHandledOnTheUiThreadBeforeTheSenderGoesOn) {
    std::atomic<bool> handled{false};
    std::thread::id handlerThread;
    window.onMessage = [&](uint32_t msg, WPARAM wParam, LPARAM lParam, bool& isHandled) -> LRESULT {
        if (msg != kTestMsg) {
            return 0;
        }
        handlerThread = std::this_thread::get_id();
        SleepMs(30);  // the sender must still be waiting
        handled = true;
        isHandled = true;
        return static_cast<LRESULT>(wParam) + lParam;
    };
    std::atomic<bool> done{false};
    LRESULT result = 0;
    bool handledBeforeReturn = false;
    std::thread sender([&] {
        result = window.SendMessage(kTestMsg, 40, 2);
        handledBeforeReturn = handled;
        done = true;
    });
    // The test thread is the UI thread, so it must pump here for the sent message to be handled;
    // done turns true only after SendMessage has returned.
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(handledBeforeReturn);
    // The handler ran on the thread that pumped, which is the test's own thread.
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

// A close arriving while a send waits unanswered releases the sender with 0 rather than the
// handler's 7, and the closed window then refuses posts and answers sends with 0.
TEST_F(MessagesTest, ASenderWaitingOnAClosingWindowGoesOnWithZero) {
    bool reached = false;
    window.onMessage = [&](uint32_t msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
        reached = reached || msg == kTestMsg;
        handled = msg == kTestMsg;
        return 7;
    };
    std::atomic<bool> done{false};
    LRESULT result = -1;
    std::thread sender([&] {
        result = window.SendMessage(kTestMsg, 0, 0);
        done = true;
    });
    // Spinning until the send is queued guarantees that the close below comes after it and before
    // the UI thread has handled it.
    while (window.PendingSendCount() == 0) {  // the sender waits; the UI thread has not looked yet
        std::this_thread::yield();
    }
    window.SendMessage(kWmClose, 0, 0);
    sender.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(result, 0);
    CUiApplication::DoEvents();
    // The abandoned message is not handled after the close either, even once events are processed.
    EXPECT_FALSE(reached);
    EXPECT_FALSE(window.PostMessage(kTestMsg, 0, 0));
    EXPECT_EQ(window.SendMessage(kTestMsg, 0, 0), 0);
}

TEST_F(MessagesTest, AWorkerWaitingInSendMessageStopsWhenTheUiThreadStopsIt) {
    // The UI thread stops the worker without pumping messages: the send must give way to the stop,
    // and the message it gave up on is never handled (its arguments may have pointed at its stack).
    bool reached = false;
    window.onMessage = [&](uint32_t msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
        reached = reached || msg == kTestMsg;
        handled = msg == kTestMsg;
        return 7;
    };
    CWorkerThread worker(L"sender");
    LRESULT result = -1;
    worker.Start([&](const ThreadParam&) { result = window.SendMessage(kTestMsg, 1, 2); });
    while (window.PendingSendCount() == 0) {  // the worker waits in SendMessage
        std::this_thread::yield();
    }
    // The worker is expected to end within 1000 ms without any pumping here, leaving its send
    // answered with 0 and dropped from the pending queue.
    EXPECT_TRUE(worker.Stop(1000));
    EXPECT_EQ(result, 0);
    CUiApplication::DoEvents();
    EXPECT_FALSE(reached);
    EXPECT_EQ(window.PendingSendCount(), 0u);
}

TEST_F(MessagesTest, ASenderStoppedWhileItsMessageIsHandledWaitsForTheHandler) {
    CWorkerThread worker(L"sender");
    std::atomic<bool> senderReturned{false};
    // Starts true so that a handler that never runs still fails the expectation below.
    bool returnedDuringHandler = true;
    window.onMessage = [&](uint32_t msg, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
        if (msg != kTestMsg) {
            return 0;
        }
        const int value = *reinterpret_cast<const int*>(lParam);
        // The stop is raised while the handler still reads the int on the sender's stack; the
        // sender must not return until the handler is done.
        worker.StopEvent()->Set();  // the stop comes while the handler may still use the sender's data
        SleepMs(50);
        returnedDuringHandler = senderReturned;
        handled = true;
        return value;
    };
    LRESULT result = -1;
    worker.Start([&](const ThreadParam&) {
        const int onStack = 42;
        result = window.SendMessage(kTestMsg, 0, reinterpret_cast<LPARAM>(&onStack));
        senderReturned = true;
    });
    // The handler runs inside this pump, and its 50 ms sleep gives an early-returning sender time
    // to show up in senderReturned.
    ASSERT_TRUE(PumpUntil([&] { return senderReturned.load(); }));
    EXPECT_TRUE(worker.Stop(1000));
    EXPECT_FALSE(returnedDuringHandler);
    EXPECT_EQ(result, 42);
}

// Posts 1, 2, 3 from another thread; they must be handled in that order and only when the UI
// thread pumps.
TEST_F(MessagesTest, PostedMessagesArriveInOrderOnTheUiThread) {
    std::vector<WPARAM> seen;
    std::vector<std::thread::id> threads;
    window.onMessage = [&](uint32_t msg, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
        if (msg == kTestMsg) {
            seen.push_back(wParam);
            threads.push_back(std::this_thread::get_id());
            handled = true;
        }
        return 0;
    };
    std::thread poster([&] {
        for (WPARAM i = 1; i <= 3; ++i) {
            window.PostMessage(kTestMsg, i, 0);
        }
    });
    poster.join();
    // After join nothing has run yet, because the test thread has not pumped since the posts.
    EXPECT_TRUE(seen.empty());  // queued, not handled on the poster's thread
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2, 3}));
    EXPECT_EQ(threads[0], std::this_thread::get_id());
}

TEST_F(MessagesTest, ModalRunReturnsTheCloseCodeAndTheControlsStayReadable) {
    // The zero-delay timer fires once ShowModal's loop is running, and Close(5) ends that loop
    // with 5.
    QTimer::singleShot(0, [&] { window.Close(5); });
    EXPECT_EQ(window.ShowModal(), 5);
    EXPECT_FALSE(window.IsWindow());
    // Controls outlive the native window and can still be found and read after the modal run ends.
    EXPECT_NE(window.FindControl(L"ok_btn"), nullptr);
    CUiApplication::DoEvents();
    EXPECT_EQ(window.finalMessages, 1);
    // A second modal run on a window that has already closed returns -1 at once.
    EXPECT_EQ(window.ShowModal(), -1);
}

// A handler that claims kWmClose stops the close, so the window stays and OnFinalMessage is not
// called.
TEST_F(MessagesTest, AHandledCloseKeepsTheWindow) {
    window.onMessage = [](uint32_t msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
        handled = msg == kWmClose;
        return 0;
    };
    window.Close(1);
    CUiApplication::DoEvents();
    EXPECT_TRUE(window.IsWindow());
    EXPECT_EQ(window.finalMessages, 0);
}

// Timer 7 on the window and 8 on the slider tick every 1 ms; once close has been processed, the
// records are cleared and 20 ms of waiting must add no message and no timer notification.
TEST_F(MessagesTest, DestroyIsTheLastMessageAndTimersStopWithTheWindow) {
    std::vector<uint32_t> messages;
    window.onMessage = [&](uint32_t msg, WPARAM, LPARAM, bool&) -> LRESULT {
        messages.push_back(msg);
        return 0;
    };
    window.SetTimer(7, 1);
    window.FindControl(L"slider")->SetTimer(8, 1);
    window.Close(0);
    CUiApplication::DoEvents();
    window.timers.clear();
    messages.clear();
    QTest::qWait(20);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(window.timers.empty());
}

// The child is created with window as its parent, so closing the parent must destroy the child
// first.
TEST_F(MessagesTest, ClosingAParentEndsTheWindowsItOwnsFirst) {
    std::vector<std::wstring> order;
    CTestWindow child(L"sample.xml");
    child.onMessage = [&](uint32_t msg, WPARAM, LPARAM, bool&) -> LRESULT {
        if (msg == kWmDestroy) {
            order.push_back(L"child");
        }
        return 0;
    };
    window.onMessage = [&](uint32_t msg, WPARAM, LPARAM, bool&) -> LRESULT {
        if (msg == kWmDestroy) {
            order.push_back(L"parent");
        }
        return 0;
    };
    ASSERT_TRUE(child.Create(&window, L"child"));
    child.ShowWindow();
    window.Close(0);
    CUiApplication::DoEvents();
    // Flushes Qt's deferred deletions so that teardown scheduled with deleteLater has finished
    // before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(child.IsWindow());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"child", L"parent"}));
    EXPECT_EQ(child.finalMessages, 1);
    // Like the modal case, the child's controls remain after its window is gone.
    EXPECT_NE(child.FindControl(L"caption"), nullptr);
}

// A registered message and kWmCopyData pass the outside filter by default; a plain number such as
// 3090 passes only while ChangeWindowMessageFilter allows it.
TEST(MessageFilter, RegisteredAndCopyDataPassPlainNumbersOnlyWhenAllowed) {
    CTestWindow window(L"person.xml");
    OpenTestWindow(window);
    const uint32_t identity = RegisterWindowMessage(L"Plemix PX-300 Device");
    EXPECT_TRUE(window.IsMessageAllowedFromOutside(identity));
    EXPECT_TRUE(window.IsMessageAllowedFromOutside(kWmCopyData));
    EXPECT_FALSE(window.IsMessageAllowedFromOutside(3090));
    window.ChangeWindowMessageFilter(3090, true);
    EXPECT_TRUE(window.IsMessageAllowedFromOutside(3090));
    window.ChangeWindowMessageFilter(3090, false);
    EXPECT_FALSE(window.IsMessageAllowedFromOutside(3090));
}
}  // namespace
