// The message box and the about window, the dialogs' scale rule and layouts, and the system close
// that ends only the dialog.
#include <QApplication>
#include <QTimer>

#include "audio/music_wnd.h"
#include "platform/debug.h"
#include "shell/about_wnd.h"
#include "shell/app_messages.h"
#include "shell/color_select_wnd.h"
#include "shell/msg_wnd.h"
#include "shell/skin_frame.h"
#include "shell/window_scale.h"
#include "tests/shell/dialog_fixture.h"
#include "ui/control.h"
#include "ui/messages.h"

namespace {
using MessageBoxTest = DialogTest;
}  // namespace

TEST_F(MessageBoxTest, EachButtonGivesItsResultAndButtonSetsPickTheButtons) {
    struct Case {
        int buttons;
        const wchar_t* click;
        int result;
        bool cancelShown;
    };
    const Case cases[] = {
        {kMsgDecision, L"confirm_btn", 1, true}, {kMsgDecision, L"cancel_btn", 0, true},
        {kMsgDecision, L"closebtn", 0, true},    {kMsgNotice, L"confirm_btn", 1, false},
        {kMsgNotice, L"closebtn", 0, false},     {7, L"confirm_btn", 1, true},  // the layout shows both
    };
    for (const Case& c : cases) {
        bool confirmShown = false;
        bool cancelShown = false;
        std::wstring text;
        SetModalHook([&](CWindowUI& box) {
            confirmShown = box.FindControl(L"confirm_btn")->IsVisible();
            cancelShown = box.FindControl(L"cancel_btn")->IsVisible();
            text = box.FindControl(L"MessageText")->GetText();
            CUiPerson(box).Click(c.click);
        });
        EXPECT_EQ(ShowMessageBox(nullptr, L"", L"cancel_text", 96, true, c.buttons), c.result)
            << WideToUtf8(c.click);
        EXPECT_TRUE(confirmShown);
        EXPECT_EQ(cancelShown, c.cancelShown) << c.buttons;
        EXPECT_EQ(text, L"Cancel");  // the text is a language key
    }
}

TEST_F(MessageBoxTest, TitleAndPlainTextAndTheSystemClose) {
    std::wstring title, text;
    SetModalHook([&](CWindowUI& box) {
        title = box.FindControl(L"MessageTitle")->GetText();
        text = box.FindControl(L"MessageText")->GetText();
        box.DispatchMessage(kWmClose, 0, 0);  // what the window manager's close button sends
    });
    EXPECT_EQ(ShowMessageBox(nullptr, L"Profiles", L"cancel_text", 96, false, kMsgDecision), 0);
    EXPECT_EQ(title, L"Profiles");
    EXPECT_EQ(text, L"cancel_text");
    // An empty title keeps the layout's.
    SetModalHook([&](CWindowUI& box) {
        title = box.FindControl(L"MessageTitle")->GetText();
        box.Close(0);
    });
    ShowMessageBox(nullptr, L"", L"x", 96, false, kMsgNotice);
    EXPECT_EQ(title, L"Notice");
}

TEST_F(MessageBoxTest, ScaleIsValidatedAndReachesEveryWindow) {
    struct Case {
        int requested;
        int applied;
        size_t errorLines;
    };
    const Case cases[] = {{97, 96, 1}, {48, 48, 0},  {192, 192, 0}, {72, 72, 0},
                          {0, 96, 1},  {240, 96, 1}, {144, 144, 0}};
    CAboutWnd other;
    ASSERT_TRUE(other.Prepare(nullptr));
    for (const Case& c : cases) {
        CPaintManagerUI::SetAllDPI(120);
        CDebugCapture capture;
        int boxDpi = 0;
        SetModalHook([&](CWindowUI& box) {
            boxDpi = box.PaintManager().GetDPI();
            box.Close(0);
        });
        ShowMessageBox(nullptr, L"", L"x", c.requested, false, kMsgNotice);
        EXPECT_EQ(boxDpi, c.applied) << c.requested;
        EXPECT_EQ(other.PaintManager().GetDPI(), c.applied) << c.requested;
        EXPECT_EQ(capture.Count(L"MSG_WND DPI SET ERROR"), c.errorLines) << c.requested;
    }
    // The palette's own line.
    CDebugCapture capture;
    CColorSelectWnd palette;
    ASSERT_TRUE(palette.Prepare(nullptr, 97, 0xFF000000));
    EXPECT_EQ(palette.PaintManager().GetDPI(), 96);
    EXPECT_EQ(capture.Count(L"SET_WND DPI SET ERROR"), 1u);
    EXPECT_EQ(DialogDpi(168, L"unused"), 168);
    // The sound style dialog writes the same line.
    CMusicWnd music;
    ASSERT_TRUE(music.Prepare(nullptr));
    music.SetWindowScale(144);
    EXPECT_EQ(music.PaintManager().GetDPI(), 144);
    music.SetWindowScale(100);
    EXPECT_EQ(music.PaintManager().GetDPI(), 96);
    EXPECT_EQ(capture.Count(L"SET_WND DPI SET ERROR"), 2u);
}

TEST_F(DialogTest, AboutShowsTheVersionAfterTheLanguagesText) {
    CAboutWnd about;
    ASSERT_TRUE(about.Prepare(nullptr));
    about.SetVersionText(ApplicationVersionText());
    EXPECT_EQ(about.FindControl(L"software_ver_label")->GetText(), L"Software version: V1.0.0.0");
    // Another language: message 3089 resolves the label again.
    CResourceManager::Instance().LoadLanguage(L"lan_cn.xml");
    about.SendMessage(kWmLanguageChanged, 0, 0);
    EXPECT_EQ(about.FindControl(L"software_ver_label")->GetText(), L"软件版本：V1.0.0.0");
}

TEST_F(DialogTest, TitleButtonsSwapAndTheDpiChangeRescales) {
    CAboutWnd about;
    ASSERT_TRUE(about.Prepare(nullptr));
    about.ShowWindow();
    CUiPerson person(about);
    EXPECT_FALSE(about.FindControl(L"restorebtn")->IsVisible());
    ASSERT_TRUE(person.Click(L"maxbtn"));
    EXPECT_FALSE(about.FindControl(L"maxbtn")->IsVisible());
    EXPECT_TRUE(about.FindControl(L"restorebtn")->IsVisible());
    ASSERT_TRUE(person.Click(L"restorebtn"));
    EXPECT_TRUE(about.FindControl(L"maxbtn")->IsVisible());
    const UiRect suggested{10, 20, 10 + 1200, 20 + 858};
    about.SendMessage(kWmDpiChanged, 144, reinterpret_cast<LPARAM>(&suggested));
    CUiApplication::DoEvents();
    EXPECT_EQ(about.PaintManager().GetDPI(), 144);
    EXPECT_EQ(about.PaintManager().GetClientSize().cx, 1200);
    ASSERT_TRUE(person.Click(L"closebtn"));
    EXPECT_TRUE(WaitFor([&] { return !about.IsWindow(); }));
}

// Closing the palette or the about window from the window manager ends that window with 0 and
// leaves the program's message loop running.
TEST_F(DialogTest, SystemCloseEndsOnlyTheDialog) {
    for (int which = 0; which < 2; ++which) {
        int modalResult = -1;
        QTimer::singleShot(0, [&] {
            SetModalHook([](CWindowUI& dialog) { dialog.DispatchMessage(kWmClose, 0, 0); });
            if (which == 0) {
                CColorSelectWnd palette;
                palette.Prepare(nullptr, 96, 0xFF00FF00);
                modalResult = palette.ShowModal();
            } else {
                CAboutWnd about;
                about.Prepare(nullptr);
                modalResult = about.ShowModal();
            }
            CUiApplication::PostQuitMessage(7);
        });
        EXPECT_EQ(CUiApplication::MessageLoop(), 7) << which;
        EXPECT_EQ(modalResult, 0) << which;
    }
}

// Every control of the dialogs' layouts that shows a language text has it in both languages, and the
// controls the code looks up are there.
TEST_F(DialogTest, LayoutsHoldTheNamedControlsAndEveryTextKey) {
    CMsgWnd box;
    ASSERT_TRUE(box.Prepare(nullptr, L"", L"", 96, false, kMsgDecision));
    CColorSelectWnd palette;
    ASSERT_TRUE(palette.Prepare(nullptr, 96, 0));
    CAboutWnd about;
    ASSERT_TRUE(about.Prepare(nullptr));
    CMusicWnd music;
    ASSERT_TRUE(music.Prepare(nullptr));
    const std::pair<CWindowUI*, std::vector<std::wstring>> windows[] = {
        {&box, {L"MessageTitle", L"MessageText", L"confirm_btn", L"cancel_btn", L"closebtn"}},
        {&palette,
         {L"closebtn", L"minbtn", L"maxbtn", L"restorebtn", L"laterbtn", L"okbtn", L"Pallet",
          L"color_show_btn", L"color_edit_r", L"color_edit_g", L"color_edit_b", L"7color", L"7color_layout",
          L"color_option_0", L"color_option_19", L"collect_color_option_0", L"collect_color_option_19"}},
        {&about,
         {L"closebtn", L"minbtn", L"maxbtn", L"restorebtn", L"software_ver_label", L"text_test",
          L"homepage_btn", L"menubtn"}},
        {&music,
         {L"okbtn", L"closebtn", L"audio_select_tab1", L"audio_select_tab4", L"audio_r_slider", L"audio_g_slider",
          L"audio_b_slider", L"audio_edit_name1", L"audio_edit_name4"}},
    };
    std::vector<std::wstring> keys;
    for (const auto& [window, names] : windows) {
        for (const std::wstring& name : names) {
            EXPECT_NE(window->FindControl(name), nullptr) << WideToUtf8(name);
        }
        window->PaintManager().GetRoot()->ForEach([&](CControlUI* control) {
            if (control->IsResourceText() && !control->GetTextRaw().empty()) {
                keys.push_back(control->GetTextRaw());
            }
        });
    }
    EXPECT_GT(keys.size(), 10u);
    for (const wchar_t* language : {L"lan_en.xml", L"lan_cn.xml"}) {
        ASSERT_TRUE(CResourceManager::Instance().LoadLanguage(language));
        for (const std::wstring& key : keys) {
            EXPECT_TRUE(CResourceManager::Instance().HasText(key))
                << WideToUtf8(key) << " in " << WideToUtf8(language);
        }
        EXPECT_TRUE(CResourceManager::Instance().HasText(L"software_rev_text"));
    }
}
