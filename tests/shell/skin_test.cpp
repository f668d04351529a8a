// The skin observer's deliveries and the skin frame's choices.
#include <fstream>
#include <sstream>

#include "config/ini_file.h"
#include "shell/about_wnd.h"
#include "shell/skin_frame.h"
#include "shell/skin_observer.h"
#include "tests/shell/dialog_fixture.h"
#include "ui/control.h"
#include "ui/file_dialog.h"
#include "ui/layouts.h"
#include "ui/messages.h"

namespace {
// Writes "<name>:receive:<image>" and "<name>:respond:<image>" for each delivery.
class CLogReceiver : public SkinReceiver {
public:
    CLogReceiver(std::wstring name, std::vector<std::wstring>& log) : m_name(std::move(name)), m_log(log) {}
    int Receive(SkinChangedParam param) override {
        m_log.push_back(m_name + L":receive:" + param.bkImage);
        last = param;
        if (onReceive) {
            onReceive();
        }
        return 1;
    }
    void Respond(SkinChangedParam param, SkinObserver*) override {
        m_log.push_back(m_name + L":respond:" + param.bkImage);
    }

    SkinChangedParam last;
    std::function<void()> onReceive;

private:
    std::wstring m_name;
    std::vector<std::wstring>& m_log;
};
}  // namespace

TEST(SkinObserver, DeliversInRegistrationOrderAndForgetsWhoLeft) {
    std::vector<std::wstring> log;
    SkinObserver observer;
    CLogReceiver a(L"a", log), b(L"b", log);
    auto c = std::make_unique<CLogReceiver>(L"c", log);
    observer.AddReceiver(&b);
    observer.AddReceiver(&a);
    observer.AddReceiver(c.get());
    observer.AddReceiver(&a);  // once only
    observer.Broadcast({false, 0, L"1"});
    EXPECT_EQ(log, (std::vector<std::wstring>{L"b:receive:1", L"a:receive:1", L"c:receive:1", L"b:respond:1",
                                              L"a:respond:1", L"c:respond:1"}));
    log.clear();
    observer.RemoveReceiver(&b);
    c.reset();  // a receiver that goes leaves the observer
    observer.Broadcast({false, 0, L"2"});
    EXPECT_EQ(log, (std::vector<std::wstring>{L"a:receive:2", L"a:respond:2"}));
    EXPECT_EQ(observer.ReceiverCount(), 1u);
    // A receiver removed by another during a broadcast gets nothing more of it.
    observer.AddReceiver(&b);
    a.onReceive = [&] { b.Remove(); };
    log.clear();
    observer.Broadcast({false, 0, L"3"});
    EXPECT_EQ(log, (std::vector<std::wstring>{L"a:receive:3", L"a:respond:3"}));
}

TEST(SkinObserver, TheProcessObserverIsReleasedAndMadeAnew) {
    std::vector<std::wstring> log;
    CLogReceiver a(L"a", log);
    AddSkinReceiver(&a);
    BroadcastSkinChange({true, 0xFF102030, L""});
    EXPECT_TRUE(a.last.useColor);
    EXPECT_EQ(a.last.bkColor, 0xFF102030u);
    ReleaseSkinObserver();  // a receiver outliving the observer must not reach it
    BroadcastSkinChange({false, 0, L"x"});
    EXPECT_EQ(log.size(), 2u);
    AddSkinReceiver(&a);
    RemoveSkinReceiver(&a);
    EXPECT_EQ(GetSkinObserver().ReceiverCount(), 0u);
    ReleaseSkinObserver();
}

namespace {
class SkinFrameTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(m_owner.Prepare(nullptr));
        m_owner.ShowWindow();
        CUiApplication::DoEvents();
        m_owner.PaintManager().LayoutIfNeeded();
        AddSkinReceiver(&m_receiver);
    }
    void TearDown() override {
        if (CSkinFrame* frame = CSkinFrame::Current()) {
            frame->Close(0);
            WaitFor([] { return CSkinFrame::Current() == nullptr; });
        }
        SetFileDialogResponder(nullptr);
        ReleaseSkinObserver();
        DialogTest::TearDown();
    }
    CSkinFrame& OpenFrame() {
        CSkinFrame* frame = CSkinFrame::Open(m_owner, *m_owner.FindControl(L"menubtn"));
        EXPECT_NE(frame, nullptr);
        CUiApplication::DoEvents();
        return *frame;
    }
    std::optional<std::wstring> Ini(const wchar_t* key) const {
        return ReadIniString((AppData() / "main.ini").wstring(), L"SKINIMAGE", key);
    }
    // The first control of that name whose user data or colour matches.
    static CControlUI* Find(CWindowUI& window, const wchar_t* name,
                            const std::function<bool(CControlUI*)>& match) {
        CControlUI* found = nullptr;
        window.PaintManager().GetRoot()->ForEach([&](CControlUI* c) {
            if (found == nullptr && c->GetName() == name && match(c)) {
                found = c;
            }
        });
        return found;
    }

    CAboutWnd m_owner;
    std::vector<std::wstring> m_log;
    CLogReceiver m_receiver{L"main", m_log};
};
}  // namespace

TEST_F(SkinFrameTest, OpensUnderItsAnchorAtTheOwnersScale) {
    CSkinFrame& frame = OpenFrame();
    const UiRect anchor = m_owner.FindControl(L"menubtn")->GetPos();
    const UiRect owner = m_owner.GetWindowRect();
    const UiRect at = frame.GetWindowRect();
    EXPECT_EQ(at.right, owner.left + anchor.right);
    EXPECT_EQ(at.top, owner.top + anchor.bottom);
    EXPECT_EQ(frame.PaintManager().GetDPI(), m_owner.PaintManager().GetDPI());
}

TEST_F(SkinFrameTest, ImageColourAndResetReachTheReceiversAndTheSettingsFile) {
    CSkinFrame& frame = OpenFrame();
    CUiPerson person(frame);
    ASSERT_TRUE(person.Click(L"skin_color"));
    EXPECT_EQ(frame.FindControl<CTabLayoutUI>(L"skin_tab")->GetCurSel(), 1);
    CControlUI* colour =
        Find(frame, L"skin_color_btn", [](CControlUI* c) { return c->GetBkColor() == 0xFF1A1430; });
    ASSERT_NE(colour, nullptr);
    ASSERT_TRUE(person.Click(colour));
    EXPECT_TRUE(m_receiver.last.useColor);
    EXPECT_EQ(m_receiver.last.bkColor, 0xFF1A1430u);
    EXPECT_FALSE(std::filesystem::exists(AppData() / "main.ini"));  // a colour is not kept

    ASSERT_TRUE(person.Click(L"skin_image"));
    CControlUI* image = Find(frame, L"skin_image_btn",
                             [](CControlUI* c) { return c->GetUserData() == L"common/skin/bg_ember.png"; });
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(person.Click(image));
    EXPECT_FALSE(m_receiver.last.useColor);
    EXPECT_EQ(m_receiver.last.bkImage, L"common/skin/bg_ember.png");
    EXPECT_EQ(Ini(L"FLAGS"), L"1");
    EXPECT_EQ(Ini(L"IMAGE"), L"common/skin/bg_ember.png");

    ASSERT_TRUE(person.Click(L"skin_reset"));
    EXPECT_EQ(m_receiver.last.bkImage, L"common/background.png");
    EXPECT_EQ(Ini(L"FLAGS"), L"0");
    EXPECT_EQ(Ini(L"IMAGE"), L"common/background.png");
}

TEST_F(SkinFrameTest, CustomImageFromTheFileDialogAndCancelChangesNothing) {
    CSkinFrame& frame = OpenFrame();
    CUiPerson person(frame);
    FileDialogRequest asked;
    SetFileDialogResponder([&](const FileDialogRequest& request) -> std::optional<std::wstring> {
        asked = request;
        frame.DispatchMessage(kWmActivate, 0, 0);  // the dialog takes the focus: the frame stays
        return std::nullopt;
    });
    ASSERT_TRUE(person.Click(L"skin_Custom"));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(asked.defaultExtension, L"png");
    EXPECT_EQ(asked.fileName, L"*.png");
    EXPECT_EQ(asked.filter, L"(*.png) | *.png |(*.*)|*.*||");
    CUiApplication::DoEvents();
    ASSERT_EQ(CSkinFrame::Current(), &frame);

    SetFileDialogResponder(
        [](const FileDialogRequest&) -> std::optional<std::wstring> { return L"/home/me/wall.png"; });
    ASSERT_TRUE(person.Click(L"skin_Custom"));
    EXPECT_EQ(m_receiver.last.bkImage, L"/home/me/wall.png");
    EXPECT_FALSE(std::filesystem::exists(AppData() / "main.ini"));
}

// The frame closed while its file dialog runs goes only once the dialog has returned.
TEST_F(SkinFrameTest, ClosedDuringTheFileDialogTheFrameGoesAfterIt) {
    CSkinFrame& frame = OpenFrame();
    SetFileDialogResponder([&](const FileDialogRequest&) -> std::optional<std::wstring> {
        frame.DispatchMessage(kWmClose, 0, 0);
        CUiApplication::DoEvents();  // the final message is handled while the dialog is still open
        return L"/home/me/wall.png";
    });
    ASSERT_TRUE(CUiPerson(frame).Click(L"skin_Custom"));
    EXPECT_TRUE(WaitFor([] { return CSkinFrame::Current() == nullptr; }));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(SkinFrameTest, LosingTheFocusClosesTheFrameAndASecondOpenCloses) {
    CSkinFrame& frame = OpenFrame();
    frame.DispatchMessage(kWmActivate, 0, 0);
    EXPECT_TRUE(WaitFor([] { return CSkinFrame::Current() == nullptr; }));
    OpenFrame();
    EXPECT_EQ(CSkinFrame::Open(m_owner, *m_owner.FindControl(L"menubtn")), nullptr);  // the button again
    EXPECT_TRUE(WaitFor([] { return CSkinFrame::Current() == nullptr; }));
}
