#pragma once
// A command sequence on the I/O worker that ends at its first failing step. With askReceiver, every
// step is preceded by the question whether the device is there (always yes on the cable); an absent
// device ends the sequence with LINK_DEVICE_ABSENT and the later steps are not sent.
#include "link/command_link.h"

class CLinkSequence {
public:
    CLinkSequence(CCommandLink& link, bool askReceiver) : m_link(link), m_askReceiver(askReceiver) {}

    template <class Command>
    bool operator()(Command command) {
        if (m_result == LINK_OK) {
            m_result = !m_askReceiver || m_link.QueryReceiverLink() ? command() : LINK_DEVICE_ABSENT;
        }
        return m_result == LINK_OK;
    }
    int Result() const { return m_result; }

private:
    CCommandLink& m_link;
    bool m_askReceiver;
    int m_result = LINK_OK;
};
