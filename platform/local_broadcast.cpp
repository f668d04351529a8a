/*
 * Queues a message on every running endpoint of this process, carrying a registered message's name
 * in place of its number, which is local to the process.
 */
#include "platform/local_broadcast.h"

#include "platform/local_endpoint.h"

bool BroadcastMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    LocalFrame frame;
    frame.name = RegisteredMessageName(msg);
    frame.number = frame.name.empty() ? msg : 0;
    frame.wParam = wParam;
    frame.lParam = lParam;
    return CLocalEndpoint::BroadcastToAll(frame);
}
