#pragma once
// A plain observer pattern: an ObserverImpl hands a copy of each broadcast record to its receivers in
// the order they were added, first to Receive, then a second round to Respond. Either side may go
// first: a receiver that is destroyed leaves every observer, an observer that is destroyed is
// forgotten by its receivers, and a receiver added or removed during a broadcast takes effect for the
// next one. UI thread only.
#include <algorithm>
#include <vector>

template <class T>
class ReceiverImpl;

template <class T>
class ObserverImpl {
public:
    ObserverImpl() = default;
    ObserverImpl(const ObserverImpl&) = delete;
    ObserverImpl& operator=(const ObserverImpl&) = delete;
    virtual ~ObserverImpl() {
        for (ReceiverImpl<T>* receiver : m_receivers) {
            receiver->ForgetObserver(this);
        }
    }

    // Stores the receiver (once) and tells it this observer.
    void AddReceiver(ReceiverImpl<T>* receiver) {
        if (receiver == nullptr || Holds(receiver)) {
            return;
        }
        m_receivers.push_back(receiver);
        receiver->AddObserver(this);
    }
    void RemoveReceiver(ReceiverImpl<T>* receiver) {
        std::erase(m_receivers, receiver);
        if (receiver != nullptr) {
            receiver->ForgetObserver(this);
        }
    }
    void Broadcast(const T& param) {
        const std::vector<ReceiverImpl<T>*> receivers = m_receivers;
        for (ReceiverImpl<T>* receiver : receivers) {
            if (Holds(receiver)) {
                receiver->Receive(T(param));
            }
        }
        for (ReceiverImpl<T>* receiver : receivers) {
            if (Holds(receiver)) {
                receiver->Respond(T(param), this);
            }
        }
    }
    size_t ReceiverCount() const { return m_receivers.size(); }

private:
    bool Holds(ReceiverImpl<T>* receiver) const {
        return std::find(m_receivers.begin(), m_receivers.end(), receiver) != m_receivers.end();
    }

    std::vector<ReceiverImpl<T>*> m_receivers;
};

template <class T>
class ReceiverImpl {
public:
    ReceiverImpl() = default;
    ReceiverImpl(const ReceiverImpl&) = delete;
    ReceiverImpl& operator=(const ReceiverImpl&) = delete;
    virtual ~ReceiverImpl() { Remove(); }

    void AddObserver(ObserverImpl<T>* observer) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
            m_observers.push_back(observer);
        }
    }
    // Leaves every observer.
    void Remove() {
        for (ObserverImpl<T>* observer : std::vector<ObserverImpl<T>*>(m_observers)) {
            observer->RemoveReceiver(this);
        }
        m_observers.clear();
    }
    // A broadcast record; the default does nothing.
    virtual int Receive(T) { return 0; }
    // The second delivery of a broadcast; the default does nothing.
    virtual void Respond(T, ObserverImpl<T>*) {}

private:
    friend class ObserverImpl<T>;
    void ForgetObserver(ObserverImpl<T>* observer) { std::erase(m_observers, observer); }

    std::vector<ObserverImpl<T>*> m_observers;
};
