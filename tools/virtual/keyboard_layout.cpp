#include "tools/virtual/keyboard_layout.h"

#include "config/key_layouts.h"

std::vector<uint8_t> KeyboardFactoryKeyTable() {
    std::vector<uint8_t> table;
    for (const KeyFunction& f : KeyboardLayoutTable()) {
        table.insert(table.end(), {f.type, f.data1, f.data2});
    }
    return table;
}
