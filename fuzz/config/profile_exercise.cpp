#include "fuzz/config/profile_exercise.h"

#include <algorithm>
#include <cstdlib>

#include "config/hs6533_profiledata.h"
#include "config/keyboard_profiledata.h"
#include "config/mouse_profiledata.h"
#include "config/profile_fields.h"

namespace {
void ExerciseBase(CBasicProfiledata& profile, const std::wstring& other) {
    profile.WriteLightInfo(profile.ReadLightInfo());
    profile.WriteAudioLight(profile.ReadAudioLight());
    profile.ReadLightZones();
    profile.ReadEffectSteps();
    profile.WriteKeyAssignments(profile.ReadKeyAssignments());
    profile.LoadSecondaryDocument(other);
    profile.WriteSecondaryKeyAssignments(profile.ReadSecondaryKeyAssignments());
    profile.SaveSecondaryTo(other);
}

void ExerciseKind(CBasicProfiledata& profile) {
    if (auto* mouse = dynamic_cast<CMouseProfiledata*>(&profile)) {
        mouse->WriteDpiStages(mouse->ReadDpiStages());
        mouse->SetActiveStage(mouse->GetActiveStage());
        mouse->WriteMouseSystem(mouse->ReadMouseSystem());
        mouse->ReadCorrections();
    } else if (auto* keyboard = dynamic_cast<CKeyboardProfiledata*>(&profile)) {
        keyboard->WriteKeyboardSystem(keyboard->ReadKeyboardSystem());
        const int32_t group = keyboard->ReadCustomGroupIndex();
        keyboard->WriteCustomColors(keyboard->ReadCustomColors(group, 170), group);
        keyboard->WriteCustomGroupIndex(group);
    } else if (auto* headset = dynamic_cast<CHs6533Profiledata*>(&profile)) {
        const HeadsetSystemSettings settings = headset->ReadHeadsetSystem();
        headset->WriteHeadsetSystem(settings);
        for (int32_t type : {settings.eqType, 0, 5, kCustomEqType, 20}) {
            const auto bands = headset->ReadEqPreset(type);
            if (bands.size() == kEqBandCount) {
                EqBands values;
                std::copy(bands.begin(), bands.end(), values.begin());
                headset->WriteEqPreset(type, values);
            }
        }
        if (headset->ReadCustomEq(settings.customEqSelectIndex).size() != kEqBandCount) {
            abort();
        }
        headset->WriteCustomEqNames(headset->ReadCustomEqNames());
    }
}

}  // namespace

void ExerciseProfiles(std::string_view bytes, CFileAccess& files, const std::wstring& folder) {
    const std::wstring path = folder + L"p.Json";
    const std::wstring other = folder + L"q.Json";
    for (const wchar_t* name : {L"p.Json", L"q.Json", L"default.Json", L"velmor_light.config", L"fuzz.light"}) {
        files.Replace(folder + name, bytes);  // fuzz.light is reached by a "Guid": "fuzz"
    }
    // One kind per input, chosen by its length: the mutations reach all four, each at full speed.
    constexpr ProfileKind kKinds[] = {ProfileKind::Mouse, ProfileKind::Keyboard, ProfileKind::Pad,
                                      ProfileKind::Headset};
    CProfileFieldView view(kKinds[bytes.size() % std::size(kKinds)], files);
    std::string problem;
    if (view.Load(path, problem)) {
        view.List();
        view.Set("KeyList[0].Assignment", "0x200004", problem);
        view.Set("DPIStages.StageDPIs[0].StageDPIX", "400", problem);
        view.Save();
    }
    CBasicProfiledata& profile = view.Profile();
    profile.SetProfilePath(path);
    profile.SetDefaultPath(folder + L"default.Json");
    profile.LoadLightConfig(folder + L"velmor_light.config");
    profile.LoadDocument(path);  // seeds from the default when the view refused the file
    ExerciseBase(profile, other);
    ExerciseKind(profile);
    profile.SaveDocument();
}
