/*
 * Stores the single modal hook in a function-local static, so it exists on first use even before
 * any caller sets one.
 */
#include "ui/modal_hook.h"

namespace {
std::function<void(CWindowUI&)>& Hook() {
    static std::function<void(CWindowUI&)> hook;
    return hook;
}
}  // namespace

void SetModalHook(std::function<void(CWindowUI&)> hook) {
    Hook() = std::move(hook);
}

void RunModalHook(CWindowUI& window) {
    if (Hook()) {
        const auto hook = Hook();  // the hook may replace itself
        hook(window);
    }
}
