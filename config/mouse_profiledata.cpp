/*
 * Adds the mouse sections to the base profile document: DPI stages and the active stage, pointer
 * settings and correction presets. Each is cached in a member on read and on write.
 * ReadMouseSettings reads DPI stages before GetActiveStage because only ReadDpiStages and
 * SetActiveStage update the cached active stage.
 */
#include "config/mouse_profiledata.h"

#include "config/json_access.h"
#include "config/record_layouts.h"

std::vector<DpiStage> CMouseProfiledata::ReadDpiStages() {
    const Json::Value& section = MemberOf(Document(), "DPIStages");
    if (!section.isObject()) {
        // Without the section, the cache is returned as it is, active stage included.
        return m_dpiStages;
    }
    m_activeStage = JsonInt(MemberOf(section, "StageActive"));
    const Json::Value& stages = MemberOf(section, "StageDPIs");
    if (stages.isArray()) {
        // The list only grows, so stages beyond the file's count keep their cached values.
        if (m_dpiStages.size() < stages.size()) {
            m_dpiStages.resize(stages.size());
        }
        for (Json::ArrayIndex i = 0; i < stages.size(); ++i) {
            // Each element starts from a default DpiStage, so nothing of the cached stage at i
            // carries over.
            DpiStage stage;
            ReadFields(stages[i], DpiStageFields(), stage);
            m_dpiStages[i] = stage;
        }
    }
    return m_dpiStages;
}

void CMouseProfiledata::WriteDpiStages(const std::vector<DpiStage>& stages) {
    m_dpiStages = stages;
    Json::Value& list = ObjectMember(ObjectMember(Document(), "DPIStages"), "StageDPIs");
    for (size_t i = 0; i < stages.size(); ++i) {
        // Elements are addressed by position; elements past stages.size() are not touched.
        WriteFields(ArrayElement(list, static_cast<int64_t>(i)), DpiStageFields(), stages[i]);
    }
}

void CMouseProfiledata::SetActiveStage(int32_t index) {
    m_activeStage = index;
    ObjectMember(ObjectMember(Document(), "DPIStages"), "StageActive") = index;
}

MouseSystemSettings CMouseProfiledata::ReadMouseSystem() {
    m_system = ReadRecord(Document(), MouseSystemLayout());
    return m_system;
}

void CMouseProfiledata::WriteMouseSystem(const MouseSystemSettings& settings) {
    m_system = settings;
    WriteRecordMembers(Document(), MouseSystemLayout(), settings);
}

std::vector<CorrectionPreset> CMouseProfiledata::ReadCorrections() {
    // Clearing first makes a missing or non-array "CorrectInfo" give an empty list.
    m_corrections.clear();
    const Json::Value& list = MemberOf(Document(), "CorrectInfo");
    if (list.isArray()) {
        m_corrections.resize(list.size());
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            ReadFields(list[i], CorrectionFields(), m_corrections[i]);
            // The name is read apart from the field table, from "CorrectName".
            m_corrections[i].name = JsonText(MemberOf(list[i], "CorrectName"));
        }
    }
    return m_corrections;
}

MouseSettings CMouseProfiledata::ReadMouseSettings(const LightInfoRecord& noLight) {
    MouseSettings settings;
    settings.stages = ReadDpiStages();
    // This read follows ReadDpiStages, so it reflects the file's "StageActive" whenever the
    // section exists.
    settings.currentStage = GetActiveStage();
    settings.system = ReadMouseSystem();
    settings.light = HasLightInfo() ? ReadLightInfo() : noLight;
    settings.corrections = ReadCorrections();
    return settings;
}
