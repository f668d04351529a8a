#pragma once
// The program's broadcasts to other processes (what Windows posts to every application): a
// registered message goes by its name, any other by its number, to every process that listens on
// this process's local endpoint (ConnectLocalEndpoint; `px300ctl listen` prints them). Windows of
// this process do not get them.
#include "platform/message_target.h"

// Thread-safe and never waits. False when no endpoint of this process runs, so nobody can hear it.
bool BroadcastMessage(uint32_t msg, WPARAM wParam, LPARAM lParam);
