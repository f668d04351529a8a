#pragma once
// Following the broadcasts of a program from another process.
#include <functional>
#include <string>

#include "platform/local_endpoint.h"

// Connects to the endpoint at path and hands each frame it broadcasts to onFrame, until cancelFd
// (a signalfd or an eventfd) becomes readable. While nobody listens at path, and again after the
// program ends, it tries anew whenever an entry of path's folder comes or goes (a program that starts
// makes its endpoint there); while a socket is at path that does not answer (one that is being made,
// or one left by a program that died) it also tries every kFollowRetryMs, kFollowRetries times.
// Where the folder cannot be watched it tries every kFollowRetryMs. Malformed frames are dropped.
constexpr int kFollowRetryMs = 500;
constexpr int kFollowRetries = 4;
void FollowLocalBroadcasts(const std::string& path, int cancelFd,
                           const std::function<void(const LocalFrame&)>& onFrame);
