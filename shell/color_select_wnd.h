#pragma once
// CColorSelectWnd: the colour palette window ("PalletDialog.xml"). The person picks a colour in the
// palette control "Pallet", from twenty preset swatches "color_option_" + i or from twenty collected
// swatches "collect_color_option_" + i, or types its red, green and blue bytes; the preview
// "color_show_btn" shows the colour that "okbtn" returns. A selected collected swatch takes every
// colour picked and keeps it in the palette file of the user's data folder.
#include <string>

#include "config/palette_file.h"
#include "shell/dialog_wnd.h"

class CColorPaletteUI;
class COptionUI;

// Close codes besides 0 (closed otherwise).
constexpr int kPaletteChosen = 1;
constexpr int kPaletteNoControl = 2;  // "okbtn" without a palette control: no choice

class CColorSelectWnd : public CDialogWnd {
public:
    // The palette file in the user's data folder, its factory copy in DefaultData.
    CColorSelectWnd();
    CColorSelectWnd(std::wstring paletteFile, std::wstring defaultFile);

    std::wstring GetWindowClassName() const override { return L"ColorSelectWnd"; }
    std::wstring GetSkinFile() const override { return L"XML/PalletDialog.xml"; }
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;

    // Creates the window (800 × 572 at 96 DPI) over owner at the scale ("SET_WND DPI SET ERROR" for
    // a rejected one) with the current colour and the seven-colour choice off. False when the layout
    // cannot be built.
    bool Prepare(CWindowUI* owner, int scale, UiColor current);

    void SetCurrentColor(UiColor color);
    // The preview's colour (0 without a preview).
    UiColor GetChosenColor() const;
    void SetSevenColor(bool on);
    void EnableSevenColor(bool on);
    // The current colour goes into the selected collected swatch (saved) and the preview.
    void ApplyColorToCollected();
    void SavePresetColors();
    void SaveCollectedColors();

    UiColor CurrentColor() const { return m_current; }
    int PresetSelection() const { return m_preset; }
    int CollectedSelection() const { return m_collected; }
    bool SevenColor() const { return m_seven; }

private:
    void OnWindowInit();
    void LoadCollectedColors(const PaletteState& state);
    void OnSwatchSelected(COptionUI& swatch);
    void OnEditsLeft();
    void SetPaletteColor(UiColor color);
    void SetPreview(UiColor color);
    void ShowComponents(UiColor color);
    COptionUI* Swatch(const std::wstring& prefix, int index) const;

    CPaletteFile m_file;
    CColorPaletteUI* m_palette = nullptr;
    UiColor m_current = 0;
    int m_preset = kDefaultPresetSelection;
    int m_collected = 0;
    bool m_seven = false;
};
