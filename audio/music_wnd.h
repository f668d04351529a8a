#pragma once
// MusicWnd: the sound style dialog ("music.xml", 369 × 276 at 96 DPI, a modal tool window). The
// options "audio_select_tab1" … "audio_select_tab4" pick the current style, the sliders
// "audio_r_slider", "audio_g_slider" and "audio_b_slider" (0-9) set its colour and the edits
// "audio_edit_name1" … "audio_edit_name4" name the four styles; an edit left empty takes the style's
// default name again. "okbtn" closes with 1, "closebtn" with 0. The dialog works on its own copy of
// the style set; the caller reads it back after OK.
//
// A control missing from the layout is skipped with a debug line: the rest of the dialog works.
// Threads: UI thread only.
#include <string>

#include "audio/audio_styles.h"
#include "ui/window.h"

class CSliderUI;

constexpr int kMusicWndOk = 1;

class CMusicWnd : public CWindowUI {
public:
    static constexpr int kWidth96 = 369;
    static constexpr int kHeight96 = 276;
    static constexpr int kTopSliderValue = 9;

    std::wstring GetWindowClassName() const override { return L"MusicWnd"; }
    std::wstring GetSkinFile() const override { return L"XML/music.xml"; }
    void Notify(TNotifyUI& msg) override;

    // Creates the window over owner. False when the layout cannot be built.
    bool Prepare(CWindowUI* owner);
    // 48, 72, 96, 120, 144, 168 or 192; any other value writes "SET_WND DPI SET ERROR" and takes 96.
    void SetWindowScale(int dpi);
    // The dialog's copy of the style set, shown at once.
    void SetStyles(const AudioStyleSet& styles);
    const AudioStyleSet& Styles() const { return m_styles; }

private:
    void ShowStyles();
    void ShowColour(int style);
    void OnStyleSelected(int style);
    void OnSlider(CSliderUI& slider);
    void OnNameLeft(int style);
    // The style of the first selected option (0 when none is).
    int SelectedStyle() const;
    template <class T>
    T* Control(const std::wstring& name) const;

    AudioStyleSet m_styles;
};
