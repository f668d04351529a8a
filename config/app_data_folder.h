#pragma once
// The program-wide data folders of the user and of the factory copies.
#include <string>

// The user's data folder of the program (UserDataFolder()), created when missing; ends with '/'.
std::wstring AppDataFolder();
// The factory data below the program folder: ProgramFolder() + "/DefaultData/".
std::wstring DefaultDataFolder();
