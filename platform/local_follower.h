#pragma once
// Following the broadcasts of a program from another process.
#include <functional>
#include <string>

#include "platform/local_endpoint.h"

// Connects to the endpoint at path and hands each frame it broadcasts to onFrame, until cancelFd
// (a signalfd or an eventfd) becomes readable. While nobody listens at path, and again after the
// program ends, it tries anew every kFollowRetryMs. Malformed frames are dropped.
constexpr int kFollowRetryMs = 500;
void FollowLocalBroadcasts(const std::string& path, int cancelFd,
                           const std::function<void(const LocalFrame&)>& onFrame);
