#pragma once
// The products the update check asks about, built from the model table: one per device kind and,
// in the last row, the application.
#include <cstdint>
#include <span>
#include <vector>

#include "update/update_types.h"

// The model table's rows in order. The current version of product k is deviceVersions[k] (the
// firmware of the device shown by selector item k; 0 when none is connected or its version is
// unknown); the last product, the application, takes appVersion instead.
std::vector<UpdateProduct> BuildUpdateProducts(std::span<const uint16_t> deviceVersions, int32_t appVersion);

// The products worth a query: those whose current version is known, in order.
std::vector<UpdateProduct> ProductsToCheck(const std::vector<UpdateProduct>& products);

// A device's firmware version from its information block (bytes 0 and 1: minor, major); 0 for a
// block too short to hold it.
uint16_t FirmwareVersionOf(std::span<const uint8_t> infoBlock);
