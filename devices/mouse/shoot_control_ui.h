#pragma once
// CShootControlUI ("ShootControlUI", skin item "ShootControlItem"): the mouse page's recoil panel. It
// edits one bullet at a time of one of the four guns: the gun options "shoot_gun_op_" + g with the gun
// picture in "shoot_image_display_switch", the bullet options "bullet_op_" + b with "bullet_select_index"
// and the "bullet_selected_prev"/"bullet_selected_next" buttons, the direction checks "bullet_x_check"
// (selected = left) and "bullet_y_check" (selected = up) and the edits "bullet_x_eidt", "bullet_y_eidt"
// and "bullet_delay_eidt". The gun files are the only store: every bullet is read from its file when
// shown and written to it when an edit is confirmed.
//
// UI thread only. Controls are found by name; a page without some of them does what it can.
#include <string>

#include "config/shoot_store.h"
#include "ui/layouts.h"

class CShootControlUI : public CHorizontalLayoutUI {
public:
    std::wstring GetClass() const override { return L"ShootControlUI"; }

    // The user's data folder and the factory folder (each ending with a separator).
    void SetShootFolders(std::wstring userFolder, std::wstring factoryFolder);
    // Every gun whose user file is missing or no JSON gets the factory copy.
    void InitShootPanel();

    // Gun g (kept within 0-3): its option alone selected, its picture shown. The bullet shown is not
    // loaded again; the caller does that when it wants the new gun's bullet.
    void SelectGun(int gun);
    // Bullet b (kept within 0-29): its option selected, its number (b + 1) shown, the bullet loaded.
    void SelectBullet(int bullet);
    void PrevBullet() { SelectBullet(m_bullet - 1); }
    void NextBullet() { SelectBullet(m_bullet + 1); }
    int CurrentGun() const { return m_gun; }
    int CurrentBullet() const { return m_bullet; }

    // The checks, their texts and the edits from the current gun file.
    void LoadBullet();
    // The edits (decimal; anything else reads 0, amounts above 255 and delays above 65535 are kept at
    // those) and the checks into the current bullet's six events of the gun file; false when the file
    // could not be written.
    bool SaveBullet();
    // The current gun's user file back to its factory copy, then the bullet shown again; false when
    // the factory file is missing or the copy failed.
    bool ResetGun();
    // Copies the file at path over the current gun's user file after checking it, then shows the
    // bullet again; the reason when nothing was imported, else empty.
    std::string ImportGun(const std::wstring& path);
    // Copies the current gun's user file to path byte for byte; false when there is none or the copy
    // failed.
    bool ExportGun(const std::wstring& path);
    // A check's text from its state ("mouse_move_to_left_text" / "..._right_text", "..._up_text" /
    // "..._down_text").
    void UpdateXLabel();
    void UpdateYLabel();

private:
    CShootStore Store() const { return CShootStore(m_user, m_factory); }
    CControlUI* Find(const std::wstring& name) { return FindSubControl(name); }
    void UpdateCheckLabel(const wchar_t* check, const wchar_t* selectedText, const wchar_t* clearedText);
    // The decimal value of an edit's text (leading digits), at most limit; the edit shows what is kept.
    uint32_t EditNumber(const wchar_t* name, uint32_t limit);

    std::wstring m_user;
    std::wstring m_factory;
    int m_gun = 0;
    int m_bullet = -1;  // none before the first selection
};
