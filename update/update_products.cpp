#include "update/update_products.h"

#include "link/device_tables.h"

std::vector<UpdateProduct> BuildUpdateProducts(std::span<const uint16_t> deviceVersions, int32_t appVersion) {
    std::vector<UpdateProduct> products;
    for (size_t k = 0; k < kModelTable.size(); ++k) {
        const ModelRow& row = kModelTable[k];
        UpdateProduct product{row.numbers[0], row.numbers[1], row.numbers[2], row.vendor, row.model,
                              row.type,       row.type2,      row.version};
        product.currentVersion = k < deviceVersions.size() ? deviceVersions[k] : 0;
        products.push_back(std::move(product));
    }
    if (!products.empty()) {
        products.back().currentVersion = appVersion;
    }
    return products;
}

std::vector<UpdateProduct> ProductsToCheck(const std::vector<UpdateProduct>& products) {
    std::vector<UpdateProduct> known;
    for (const UpdateProduct& product : products) {
        if (product.currentVersion != 0) {
            known.push_back(product);
        }
    }
    return known;
}

uint16_t FirmwareVersionOf(std::span<const uint8_t> infoBlock) {
    if (infoBlock.size() < 2) {
        return 0;
    }
    return static_cast<uint16_t>(infoBlock[1] << 8 | infoBlock[0]);
}
