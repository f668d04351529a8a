#pragma once
// A mouse's four gun files on disk: the user's copies in its data folder and the factory copies
// beside the program. Every write replaces the whole file atomically; imported and restored files are
// copied byte for byte. Not thread-safe: the owning panel or command serialises its calls.
#include <optional>
#include <string>
#include <string_view>

#include "config/file_access.h"
#include "config/shoot_block.h"
#include "config/shoot_file.h"

class CShootStore {
public:
    // Both folders end with a separator; files must outlive the store.
    CShootStore(std::wstring userFolder, std::wstring factoryFolder, CFileAccess& files = DiskFiles());

    static bool IsGun(int gun) { return gun >= 0 && gun < kShootGuns; }
    std::wstring GunPath(int gun) const { return m_user + ShootFileName(gun); }
    std::wstring FactoryPath(int gun) const { return m_factory + ShootFileName(gun); }

    // Every gun whose user file is missing or no JSON gets the factory copy (when that one reads); the
    // number of guns that could not be restored so.
    int RestoreBrokenGuns();
    // Bullet b of gun g as its file holds it; empty values for a missing or damaged file.
    ShootBullet Bullet(int gun, int bullet) const;
    // Writes the bullet's six events into gun g's file; false when nothing was written (no such gun
    // or bullet, a file that cannot be read or written).
    bool SaveBullet(int gun, int bullet, const ShootBullet& value);
    // Gun g's user file becomes a copy of its factory file; false when that is missing or not written.
    bool ResetGun(int gun);
    // Gun g's user file becomes bytes, after ShootFileProblem found nothing wrong; the reason when
    // nothing was written, else empty.
    std::string ImportGun(int gun, std::string_view bytes);
    // The bytes of gun g's user file; nullopt when it has none that can be read.
    std::optional<std::string> FileBytes(int gun) const;
    // The device image of the four user files. A file that is missing, damaged or too long for the
    // mouse gives a problem naming its gun and file instead.
    ShootBlock Block() const;

private:
    std::wstring m_user;
    std::wstring m_factory;
    CFileAccess* m_files;
};
