// The palette and the message box as they are drawn: the preview, the swatches and the accent button
// show their colours. With PX300_SHOTS_DIR set the pictures are kept there (palette.png, msgbox.png).
#include <QImage>

#include "shell/color_select_wnd.h"
#include "shell/fonts.h"
#include "shell/msg_wnd.h"
#include "tests/shell/dialog_fixture.h"
#include "ui/control.h"

namespace {
class DialogShotTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        RegisterFontTable(L"Noto Sans");
    }
    // Renders the window and returns the picture (kept in PX300_SHOTS_DIR when set).
    QImage Shot(CWindowUI& window, const char* name) {
        const char* kept = std::getenv("PX300_SHOTS_DIR");
        const std::filesystem::path file =
            (kept != nullptr ? std::filesystem::path(kept) : m_data.Path()) / name;
        EXPECT_TRUE(window.SaveSnapshot(file.wstring()));
        return QImage(QString::fromStdString(file.string()));
    }
    static QRgb At(const QImage& image, const CControlUI* control) {
        const UiRect& r = control->GetPos();
        return image.pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};
}  // namespace

TEST_F(DialogShotTest, PaletteShowsThePreviewAndTheSwatches) {
    CColorSelectWnd palette;
    ASSERT_TRUE(palette.Prepare(nullptr, 96, 0xFF7C4DFF));
    palette.ShowWindow();
    CUiApplication::DoEvents();
    CUiPerson(palette).Click(L"collect_color_option_1");
    CUiPerson(palette).Click(L"color_option_0");
    CUiPerson(palette).Click(L"collect_color_option_2");
    CUiPerson(palette).Click(L"color_option_9");
    const QImage image = Shot(palette, "palette.png");
    ASSERT_EQ(image.width(), 800);
    EXPECT_EQ(At(image, palette.FindControl(L"color_show_btn")), 0xFF00E5FFu);
    EXPECT_EQ(At(image, palette.FindControl(L"color_option_12")), 0xFF0000FFu);
    EXPECT_EQ(At(image, palette.FindControl(L"collect_color_option_1")), 0xFFFF0000u);
}

TEST_F(DialogShotTest, MessageBoxShowsItsTextAndButtons) {
    CMsgWnd box;
    ASSERT_TRUE(box.Prepare(nullptr, L"", L"palette_collect_hint_text", 96, true, kMsgDecision));
    box.ShowWindow();
    CUiApplication::DoEvents();
    const QImage image = Shot(box, "msgbox.png");
    ASSERT_EQ(image.width(), 440);
    const CControlUI* confirm = box.FindControl(L"confirm_btn");
    EXPECT_EQ(image.pixel(confirm->GetPos().left + 4, confirm->GetPos().top + 4), 0xFF00E5FFu);
    EXPECT_TRUE(box.FindControl(L"cancel_btn")->IsVisible());
}
