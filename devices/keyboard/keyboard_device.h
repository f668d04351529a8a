#pragma once
// CZanithKeyboardDevice ("ZanithKeyboardDevice"): the keyboard, on its cable or through its receiver;
// its page is "keyboard_device_key_light".
#include "config/keyboard_profiledata.h"
#include "devices/keyboard/keyboard_effects.h"
#include "devices/macros/macro_device.h"

class CZanithKeyboardDevice final : public CZanithMacroDevice {
public:
    ~CZanithKeyboardDevice() override { Shutdown(); }
    std::wstring GetClass() const override { return L"ZanithKeyboardDevice"; }
    bool IsReachable() override { return ReceiverReachable(); }

protected:
    std::unique_ptr<CBasicProfiledata> MakeProfile() const override {
        return std::make_unique<CKeyboardProfiledata>();
    }
    const wchar_t* LightThreadExitLine() const override { return L"KB灯光线程设定退出"; }
    // The keyboard's own modes; a mode without a step here leaves the lights as they are.
    void RenderKeyboardStep(int /*mode*/) override {
        StepKeyboardMode(CurrentLightParams(), m_keyboardEffects, m_renderBuffer);
    }

private:
    KeyboardEffectState m_keyboardEffects;  // the light thread's
};
