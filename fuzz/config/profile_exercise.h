#pragma once
// The work of the profile fuzzers: arbitrary bytes as every file a profile object reads, through
// every reader and writer of the four profile kinds and px300ctl's field view.
#include <string>
#include <string_view>

#include "config/file_access.h"

// `bytes` becomes the profile file, another profile, the default profile, the light configuration
// and a user effect file, all in `folder` (ending in '/') of `files`, for one profile kind chosen by
// the input's length. Nothing may crash, hang or throw.
void ExerciseProfiles(std::string_view bytes, CFileAccess& files, const std::wstring& folder);
