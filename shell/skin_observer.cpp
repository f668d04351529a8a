#include "shell/skin_observer.h"

#include <memory>

namespace {
std::unique_ptr<SkinObserver>& Observer() {
    static std::unique_ptr<SkinObserver> observer;
    return observer;
}
}  // namespace

SkinObserver& GetSkinObserver() {
    if (!Observer()) {
        Observer() = std::make_unique<SkinObserver>();
    }
    return *Observer();
}

void ReleaseSkinObserver() {
    Observer().reset();
}

void AddSkinReceiver(SkinReceiver* receiver) {
    GetSkinObserver().AddReceiver(receiver);
}

void RemoveSkinReceiver(SkinReceiver* receiver) {
    GetSkinObserver().RemoveReceiver(receiver);
}

void BroadcastSkinChange(const SkinChangedParam& param) {
    GetSkinObserver().Broadcast(param);
}
