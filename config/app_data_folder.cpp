#include "config/app_data_folder.h"

#include <filesystem>

#include "platform/folders.h"

std::wstring AppDataFolder() {
    const std::wstring folder = UserDataFolder();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(folder), ignored);
    return folder + L"/";
}

std::wstring DefaultDataFolder() {
    return ProgramFolder() + L"/DefaultData/";
}
