/*
 * Works on a mouse's four gun files through the shared CFileAccess, reading them afresh on every
 * call with paths made from the user or factory folder plus the gun's file name. Bullet edits load
 * the JSON, change one bullet and write the whole file. Reset and import copy bytes with Replace.
 * Block checks all four user files with ShootFileProblem and builds the device image from their
 * events.
 */
#include "config/shoot_store.h"

#include "config/json_file.h"

CShootStore::CShootStore(std::wstring userFolder, std::wstring factoryFolder, CFileAccess& files)
    : m_user(std::move(userFolder)), m_factory(std::move(factoryFolder)), m_files(&files) {}

int CShootStore::RestoreBrokenGuns() {
    int failed = 0;
    for (int gun = 0; gun < kShootGuns; ++gun) {
        // The && means ResetGun runs only for a file whose text parses to null; only failed
        // restorations are counted.
        if (ParseJsonText(m_files->Read(GunPath(gun))).isNull() && !ResetGun(gun)) {
            ++failed;
        }
    }
    return failed;
}

ShootBullet CShootStore::Bullet(int gun, int bullet) const {
    // An invalid gun gives an empty bullet without touching any file.
    return IsGun(gun) ? BulletOf(LoadJsonFile(GunPath(gun), *m_files), bullet) : ShootBullet{};
}

bool CShootStore::SaveBullet(int gun, int bullet, const ShootBullet& value) {
    // The bullet range is checked here too so the caller gets false rather than PutBullet's silent
    // no-op.
    if (!IsGun(gun) || bullet < 0 || bullet >= kShootBullets) {
        return false;
    }
    // nullopt means the file could not be taken for update; it is left untouched.
    std::optional<Json::Value> document = LoadRootForUpdate(GunPath(gun), *m_files);
    if (!document) {
        return false;
    }
    PutBullet(*document, bullet, value);
    // The folder is made first so the first save can write into a new data folder.
    m_files->CreateFolderOf(GunPath(gun));
    return WriteJsonFile(GunPath(gun), *document, *m_files) == 1;
}

bool CShootStore::ResetGun(int gun) {
    if (!IsGun(gun)) {
        return false;
    }
    const std::string bytes = m_files->Read(FactoryPath(gun));
    // An empty read counts as missing, so an empty factory file is never copied.
    if (bytes.empty()) {
        return false;  // a missing factory file leaves the user's as it was
    }
    m_files->CreateFolderOf(GunPath(gun));
    return m_files->Replace(GunPath(gun), bytes);
}

std::string CShootStore::ImportGun(int gun, std::string_view bytes) {
    if (!IsGun(gun)) {
        return "there is no gun " + std::to_string(gun) + " (guns 0-3)";
    }
    // Bytes are checked before any folder or file is touched; the reason is worded to follow "the
    // file ".
    if (std::string problem = ShootFileProblem(bytes); !problem.empty()) {
        return "the file " + problem;
    }
    m_files->CreateFolderOf(GunPath(gun));
    if (!m_files->Replace(GunPath(gun), bytes)) {
        return "cannot write " + WideToUtf8(GunPath(gun));
    }
    return {};
}

std::optional<std::string> CShootStore::FileBytes(int gun) const {
    if (!IsGun(gun)) {
        return std::nullopt;
    }
    // An empty file is reported the same as a missing one.
    std::string bytes = m_files->Read(GunPath(gun));
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

ShootBlock CShootStore::Block() const {
    ShootGuns guns;
    for (int gun = 0; gun < kShootGuns; ++gun) {
        const std::string bytes = m_files->Read(GunPath(gun));
        // The first gun with a problem ends the build, and its message names the gun and file,
        // e.g. "gun 2: ShootData_2.Shoot " followed by the reason.
        if (std::string problem = ShootFileProblem(bytes); !problem.empty()) {
            return {{}, "gun " + std::to_string(gun) + ": " + WideToUtf8(ShootFileName(gun)) + " " + problem};
        }
        // The bytes have passed the check, so parsing them again reads the events that were
        // checked.
        guns[static_cast<size_t>(gun)] = ShootEventsOf(ParseJsonText(bytes));
    }
    return BuildShootBlock(guns);
}
