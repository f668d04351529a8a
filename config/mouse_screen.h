#pragma once
// The primary screen's size the mouse's settings block carries: px300 keeps it in the settings store
// at start-up, so px300ctl, running without px300, sends the same size.
#include <cstdint>
#include <utility>

#include "config/registry_store.h"

// Under the program's key as "ScreenWidth" and "ScreenHeight"; an empty size is not kept.
void KeepScreenSize(CRegistryStore& store, int width, int height);
// The kept size; 1920 x 1080 when none is kept or a kept value is 0 or does not fit 16 bits.
std::pair<uint16_t, uint16_t> KeptScreenSize(const CRegistryStore& store);
