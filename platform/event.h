#pragma once
// Win32-style event: manual or auto reset, waits with a timeout, waits on several events at once.
// An auto-reset event releases one waiter per Set and resets itself when it does.
// A thread that also waits on descriptors polls the event's PollFd instead.
#include <cstddef>
#include <initializer_list>

constexpr int kWaitInfinite = -1;

class CEvent {
public:
    explicit CEvent(bool manualReset = false, bool initiallySet = false);
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // True when the event was (or became) signalled within timeoutMs; kWaitInfinite waits without limit.
    bool Wait(int timeoutMs);

    // Waits until one of the events is signalled. Returns the index of the first signalled event in
    // list order (an auto-reset event is consumed), or -1 when timeoutMs passes first.
    static int WaitAny(std::initializer_list<CEvent*> events, int timeoutMs);
    static int WaitAny(CEvent* const* events, size_t count, int timeoutMs);

    // A descriptor that polls readable exactly while the event is set, for a poll that also waits on
    // descriptors (made on the first call, owned by the event; -1 when none can be made). Polling it
    // consumes nothing: an auto-reset event is taken by Wait or WaitAny as before.
    int PollFd();

private:
    bool TryConsume();    // caller holds the shared lock
    void Mark(bool set);  // sets or clears m_set and the poll descriptor; caller holds the shared lock

    const bool m_manualReset;
    bool m_set;
    int m_pollFd = -1;  // eventfd holding 1 while set, 0 while not
};
