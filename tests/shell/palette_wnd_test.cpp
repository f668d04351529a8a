// The colour palette window: its file on first use and when damaged, the edits, collected colours
// and the colour it returns.
#include <fstream>
#include <sstream>

#include "config/json_file.h"
#include "config/palette_file.h"
#include "config/color_component.h"
#include "shell/color_select_wnd.h"
#include "tests/shell/dialog_fixture.h"
#include "ui/edit.h"
#include "ui/option.h"

namespace {
class PaletteWndTest : public DialogTest {
protected:
    std::filesystem::path PaletteFile() const { return AppData() / "color_option_info.config"; }

    void WritePaletteFile(std::string_view text) const {
        std::filesystem::create_directories(AppData());
        std::ofstream(PaletteFile(), std::ios::binary) << text;
    }

    // Opens the palette as its users do and waits for its initialisation. The window finds its file
    // when it is made, after the data folder is set.
    void Open(UiColor colour) {
        ASSERT_TRUE(m_window.emplace().Prepare(nullptr, 96, colour));
        m_window->ShowWindow();
        CUiApplication::DoEvents();
    }

    COptionUI* Collected(int i) const {
        return Palette().FindControl<COptionUI>(L"collect_color_option_" + std::to_wstring(i));
    }
    std::wstring EditText(const wchar_t* name) const { return Palette().FindControl(name)->GetText(); }
    Json::Value Saved() const { return LoadJsonFile(PaletteFile().wstring())["coloroptioninfo"]; }

    CColorSelectWnd& Palette() const { return const_cast<CColorSelectWnd&>(*m_window); }

    std::optional<CColorSelectWnd> m_window;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
}  // namespace

TEST_F(PaletteWndTest, FirstOpeningCopiesTheDefaultFile) {
    ASSERT_FALSE(std::filesystem::exists(PaletteFile()));
    Open(0xFF336699);
    ASSERT_TRUE(std::filesystem::exists(PaletteFile()));
    EXPECT_EQ(ReadFile(PaletteFile()),
              ReadFile(std::filesystem::path(PX300_SOURCE_DIR) / "DefaultData" / "color_option_info.config"));
    EXPECT_EQ(Palette().PresetSelection(), 4);
    EXPECT_EQ(Palette().CollectedSelection(), -1);  // the file names a selection: none is taken over
    EXPECT_EQ(Palette().GetChosenColor(), 0xFF336699u);
    EXPECT_EQ(EditText(L"color_edit_g"), L"102");
}

TEST_F(PaletteWndTest, DamagedOrWronglyShapedFilesGiveAnEmptyCollection) {
    const char* files[] = {
        "{\"coloroptioninfo\": {\"palletDialogcollect",
        R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [7, 8, 9]}})",
        R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [{"color": 255, "UserData": "1"},
                                                                    {"color": "nothex", "UserData": "1"}]}})",
    };
    for (const char* file : files) {
        WritePaletteFile(file);
        CColorSelectWnd palette;
        ASSERT_TRUE(palette.Prepare(nullptr, 96, 0xFF336699));
        palette.ShowWindow();
        CUiApplication::DoEvents();
        for (int i = 0; i < kPaletteSwatches; ++i) {
            const auto* swatch =
                palette.FindControl<COptionUI>(L"collect_color_option_" + std::to_wstring(i));
            EXPECT_EQ(swatch->GetBkColor(), 0xFFFFFFFFu) << file;
            EXPECT_FALSE(IsCollectedMark(swatch->GetUserData())) << file;
        }
    }
}

TEST_F(PaletteWndTest, EditsClampToAByteAndAnEmptyEditReadsZero) {
    Open(0xFF336699);
    CUiPerson person(Palette());
    Palette().FindControl(L"color_edit_r")->SetText(L"");
    ASSERT_TRUE(person.TypeInto(L"color_edit_r", L"300"));
    Palette().FindControl(L"color_edit_g")->SetText(L"");
    ASSERT_TRUE(person.Click(L"color_edit_g"));  // the red edit is left
    EXPECT_EQ(EditText(L"color_edit_r"), L"255");
    EXPECT_EQ(Palette().CurrentColor(), 0xFFFF0099u);  // the emptied green reads 0 already
    ASSERT_TRUE(person.Click(L"color_edit_b"));        // the green edit is left
    EXPECT_EQ(EditText(L"color_edit_g"), L"0");
    EXPECT_EQ(EditText(L"color_edit_b"), L"153");
    EXPECT_EQ(Palette().CurrentColor(), 0xFFFF0099u);
    EXPECT_EQ(Palette().GetChosenColor(), 0xFFFF0099u);
}

TEST_F(PaletteWndTest, CollectedColourIsShownAndWrittenBack) {
    WritePaletteFile(
        R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [{"color": "FFFFFFFF", "UserData": ""},
                         {"color": "FF0099FF", "UserData": "1"}]}})");
    Open(0xFF000000);
    EXPECT_EQ(Collected(1)->GetBkColor(), 0xFF0099FFu);
    EXPECT_EQ(Collected(1)->GetBorderSize(), 0);
    EXPECT_EQ(Palette().CollectedSelection(), 0);  // no stored selection: the first swatch
    CUiPerson person(Palette());
    ASSERT_TRUE(person.Click(Collected(1)));
    EXPECT_EQ(Palette().CollectedSelection(), 1);
    EXPECT_EQ(Palette().GetChosenColor(), 0xFF0099FFu);
    EXPECT_EQ(EditText(L"color_edit_b"), L"255");
    EXPECT_EQ(Saved()["palletDialogcollectcoloroption"][1]["color"], "FF0099FF");
    EXPECT_EQ(Saved()["palletDialogcollectcoloroption"][1]["UserData"], "1");
    EXPECT_EQ(Saved()["palletDialogcollectcoloroption_selectitem"], 1);
    // An empty swatch is selected but gives no colour.
    ASSERT_TRUE(person.Click(Collected(0)));
    EXPECT_EQ(Palette().CollectedSelection(), 0);
    EXPECT_EQ(Palette().GetChosenColor(), 0xFF0099FFu);
}

TEST_F(PaletteWndTest, PresetChoiceFillsTheSelectedCollectedSwatchAndSavesBoth) {
    Open(0xFF000000);
    CUiPerson person(Palette());
    ASSERT_TRUE(person.Click(L"color_option_2"));  // no collected swatch is selected yet
    EXPECT_EQ(Palette().GetChosenColor(), 0xFFFF8C00u);
    EXPECT_FALSE(IsCollectedMark(Collected(3)->GetUserData()));
    EXPECT_EQ(Saved()["palletDialogcoloroption_selectitem"], 2);
    EXPECT_EQ(Saved()["palletDialogcoloroption"][2]["color"], "FFFF8C00");

    ASSERT_TRUE(person.Click(Collected(3)));
    ASSERT_TRUE(person.Click(L"color_option_9"));
    EXPECT_EQ(Collected(3)->GetBkColor(), 0xFF00E5FFu);
    EXPECT_TRUE(Collected(3)->IsSelected());
    EXPECT_EQ(Saved()["palletDialogcollectcoloroption"][3]["color"], "FF00E5FF");
    EXPECT_EQ(Saved()["palletDialogcollectcoloroption"][3]["UserData"], "1");
    EXPECT_EQ(Saved()["palletDialogcollectcoloroption_selectitem"], 3);
    EXPECT_EQ(Saved()["palletDialogcoloroption_selectitem"], 9);
    EXPECT_EQ(EditText(L"color_edit_g"), L"229");
}

TEST_F(PaletteWndTest, OkReturnsThePreviewColourAndTheOtherButtonsNone) {
    struct Case {
        std::vector<std::wstring> clicks;
        int result;
        UiColor chosen;
    };
    const Case cases[] = {
        {{L"color_option_3", L"okbtn"}, kPaletteChosen, 0xFFFFC800},
        {{L"okbtn"}, kPaletteChosen, 0xFF123456},
        {{L"color_option_3", L"laterbtn"}, 0, 0},
        {{L"color_option_3", L"closebtn"}, 0, 0},
    };
    for (const Case& c : cases) {
        CColorSelectWnd palette;
        ASSERT_TRUE(palette.Prepare(nullptr, 96, 0xFF123456));
        SetModalHook([&](CWindowUI& window) {
            CUiPerson person(window);
            for (const std::wstring& name : c.clicks) {
                person.Click(name);
            }
        });
        EXPECT_EQ(palette.ShowModal(), c.result);
        if (c.result == kPaletteChosen) {
            EXPECT_EQ(palette.GetChosenColor(), c.chosen);
        }
    }
}

TEST_F(PaletteWndTest, SevenColourShowsItsImageAndAColourChoiceClearsIt) {
    Open(0xFF000000);
    Palette().EnableSevenColor(true);
    CUiPerson person(Palette());
    ASSERT_TRUE(person.Click(L"7color"));
    EXPECT_TRUE(Palette().SevenColor());
    EXPECT_EQ(Palette().FindControl(L"color_show_btn")->GetBkImage(), L"common/base1.png");
    ASSERT_TRUE(person.Click(L"color_option_0"));
    EXPECT_FALSE(Palette().SevenColor());
    EXPECT_FALSE(Palette().FindControl<COptionUI>(L"7color")->IsSelected());
    EXPECT_EQ(Palette().FindControl(L"color_show_btn")->GetBkImage(), L"");
    Palette().EnableSevenColor(false);
    EXPECT_FALSE(Palette().FindControl(L"7color_layout")->IsVisible());
}

TEST(ColorComponent, EditTextReadsAsAByteAndIsFixedWhenItIsNotOne) {
    struct Case {
        std::wstring_view text;
        int value;
        bool fix;
    };
    const Case cases[] = {
        {L"", 0, true},       {L"300", 255, true},  {L"99999999999999999999", 255, true},
        {L"-5", 0, true},     {L"abc", 0, true},    {L"007", 7, true},
        {L"12ab", 12, true},  {L"128", 128, false}, {L"0", 0, false},
        {L"255", 255, false},
    };
    for (const Case& c : cases) {
        const ColorComponent component = ReadColorComponent(c.text);
        EXPECT_EQ(component.value, c.value) << WideToUtf8(c.text);
        EXPECT_EQ(component.fix, c.fix) << WideToUtf8(c.text);
    }
}
