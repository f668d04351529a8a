#pragma once
// Asking a running program something through its local endpoint and waiting for its answer.
#include <string>

#include "platform/local_endpoint.h"

enum class LocalRequestResult {
    Replied,    // reply holds the program's answer
    NoProgram,  // nobody listens at the path
    Ended,      // the program went away (or dropped the connection) before it answered
    Cancelled,  // cancelFd became readable first
};

// Sends request on a connection of its own and waits, without a time limit, for the first frame that
// comes back, until the program ends the connection or cancelFd (a signalfd or an eventfd; -1: none)
// becomes readable.
LocalRequestResult RequestLocalFrame(const std::string& path, const LocalFrame& request, LocalFrame& reply,
                                     int cancelFd);
