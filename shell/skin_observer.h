#pragma once
// The process-wide skin observer: windows that show the skin's background register as receivers and
// are told when the person picks another background image or colour. Created on first use, released
// by the main window at shutdown. UI thread only.
#include <string>

#include "shell/observer.h"
#include "ui/types.h"

struct SkinChangedParam {
    bool useColor = false;
    UiColor bkColor = 0;
    std::wstring bkImage;  // relative to the skin folder, or a full path
};

using SkinObserver = ObserverImpl<SkinChangedParam>;
using SkinReceiver = ReceiverImpl<SkinChangedParam>;

SkinObserver& GetSkinObserver();
// Destroys the observer (its receivers forget it); the next GetSkinObserver makes a new one.
void ReleaseSkinObserver();

void AddSkinReceiver(SkinReceiver* receiver);
void RemoveSkinReceiver(SkinReceiver* receiver);
void BroadcastSkinChange(const SkinChangedParam& param);
