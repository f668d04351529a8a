#pragma once
// A hook that sees every window once it runs modal (CWindowUI::ShowModal): tests use it to act on a
// modal window while its loop runs, as a person would. The program sets none. UI thread only.
#include <functional>

class CWindowUI;

// Replaces the hook (an empty function removes it).
void SetModalHook(std::function<void(CWindowUI&)> hook);
// Called by the window from inside its modal loop.
void RunModalHook(CWindowUI& window);
