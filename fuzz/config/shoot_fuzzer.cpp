// Arbitrary bytes as an imported gun file, as gun files in the user folder (with a bullet shown, saved
// and shown again) and as the four guns of the device image. Nothing may crash; an import is taken
// only when the file passes its check and lands byte for byte; an image is built only when every gun
// fits the mouse, and then has the length and offsets its header names.
#include <cstdint>
#include <cstdlib>

#include "config/json_file.h"
#include "config/shoot_store.h"

namespace {
const std::wstring kUser = L"/user/";
const std::wstring kFactory = L"/factory/";

void Check(bool holds) {
    if (!holds) {
        abort();
    }
}

size_t Little16(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | static_cast<size_t>(bytes[at + 1]) << 8;
}

void ImportBytes(std::string_view bytes, int gun) {
    CMemoryFiles files;
    CShootStore store(kUser, kFactory, files);
    const std::string problem = store.ImportGun(gun, bytes);
    Check(problem.empty() == ShootFileProblem(bytes).empty());
    Check(problem.empty() ? store.FileBytes(gun) == std::string(bytes) : !store.FileBytes(gun).has_value());
}

// The bytes as every user gun file: a bullet read, written back changed and read again, then the image.
void BlockOfGuns(std::string_view bytes, int bullet) {
    CMemoryFiles files;
    CShootStore store(kUser, kFactory, files);
    for (int gun = 0; gun < kShootGuns; ++gun) {
        files.Replace(store.GunPath(gun), bytes);
    }
    const ShootBullet shown = store.Bullet(0, bullet);
    ShootBullet changed = shown;
    changed.left = !changed.left;
    changed.delay = static_cast<uint16_t>(changed.delay + 1);
    Check(store.SaveBullet(0, bullet, changed));
    Check(store.Bullet(0, bullet) == changed);
    Check(store.Bullet(1, bullet) == shown);
    const ShootBlock block = store.Block();
    if (!block.problem.empty()) {
        Check(block.bytes.empty());
        return;
    }
    const std::vector<uint8_t>& image = block.bytes;
    Check(image.size() >= kShootBlockHeader && image.size() <= kShootBlockHeader + kShootGuns * (4 + 4 * kMaxShootGunEvents));
    Check(image[0] == 0xAA && image[1] == 0x55 && Little16(image, 2) == image.size() && Little16(image, 4) == 4);
    size_t section = kShootBlockHeader;
    for (size_t gun = 0; gun < kShootGuns; ++gun) {
        Check(Little16(image, 16 + 2 * gun) == section);
        section += 4 + 4 * Little16(image, section);
    }
    Check(section == image.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const uint8_t last = size > 0 ? data[size - 1] : 0;
    ImportBytes(bytes, last % 5);  // gun 4 does not exist
    BlockOfGuns(bytes, last % kShootBullets);
    return 0;
}
