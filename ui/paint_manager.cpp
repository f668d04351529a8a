/*
 * Implements the per-window manager on Qt, plus the state every manager shares in file-scope
 * globals: the resource folder, the font table with its change counter, and the list of live
 * managers. Controls join through InitControl and leave through ReapObjects, which keep the
 * serial, name and option-group indexes and the focus, hot and capture pointers in step with the
 * tree. Host input arrives in the On* methods, which pick a target (the control under the mouse,
 * the captured one or the focused one) and hand it an event through Deliver. Work that runs later
 * (queued notifications, timers, calls from other threads) runs on the Impl's context object and
 * names controls by serial, so it finds nothing once a control has been reaped. Invalidate merges
 * repaint rectangles into m_dirty until Paint clears it, and Paint lays the tree out first if
 * NeedUpdate asked for it.
 */
#include "ui/paint_manager.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>

#include "ui/control.h"
#include "ui/image_cache.h"
#include "ui/notifications.h"
#include "ui/qt_text.h"

namespace {
// Empty, or ending in '/' once SetResourcePath has set it, so ResolvePath can append a relative
// name directly.
std::wstring g_resourcePath;
std::map<int, TFontInfoUI> g_fonts;
TFontInfoUI g_defaultFont;
// Starts at 1 and only grows: each change to the table, the default font or the registered font
// files bumps it, so a layout that stored an older value sees a different number.
uint64_t g_fontGeneration = 1;
// The constructor appends and the destructor erases, so this holds live managers in construction
// order; Managers hands out a copy, so changing the list does not disturb a loop over the copy.
std::vector<CPaintManagerUI*> g_managers;

template <class Vector, class Value>
void EraseValue(Vector& v, const Value& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// Returned by reference for an unknown group, so GetOptionGroup allocates nothing and always
// yields a valid empty vector.
const std::vector<CControlUI*> kNoControls;

// From now to the next multiple of the period on the steady clock (1 to period ms).
int MsToNextBeat(uint32_t periodMs) {
    // Example: with period 250 and now at 10,100 ms, 10,100 % 250 = 100 and the wait is 150 ms; at
    // exactly 10,000 the remainder is 0 and the wait is a full 250, never 0.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    return static_cast<int>(periodMs - static_cast<uint64_t>(now) % periodMs);
}
}  // namespace

// Qt-side state kept out of the header: the host widget, the context object that queued work
// targets, and the timers keyed by (control serial, timer id).
struct CPaintManagerUI::Impl {
    // A QPointer becomes null when the widget is destroyed, so the host checks in Invalidate,
    // SetCursor and the others see null rather than a dangling widget.
    QPointer<QWidget> host;
    // Queued work (timers set from other threads, async notifications) runs in this object's thread,
    // the UI thread; pending work is dropped with it.
    QObject context;
    // Keyed by serial rather than pointer so a tick can look the control up with FindBySerial and
    // skip a reaped one; ordering by serial first puts one control's timers in a contiguous range
    // for KillTimers.
    std::map<std::pair<uint64_t, uint32_t>, std::unique_ptr<QTimer>> timers;
    std::map<std::pair<uint64_t, uint32_t>, uint32_t> beats;  // the beat timers among them, by period

    // The context belongs to the thread that created this manager; timer calls from any other
    // thread are queued to it.
    bool OnUiThread() const { return QThread::currentThread() == context.thread(); }
};

// --- shared part ---

void CPaintManagerUI::SetResourcePath(std::wstring path) {
    // Example: "C:\skin" becomes "C:/skin/"; an empty path stays empty, and ResolvePath then
    // returns relative names with only their slashes changed.
    std::replace(path.begin(), path.end(), L'\\', L'/');
    if (!path.empty() && path.back() != L'/') {
        path.push_back(L'/');
    }
    g_resourcePath = std::move(path);
    ClearImageCache();
}

const std::wstring& CPaintManagerUI::GetResourcePath() {
    return g_resourcePath;
}

std::wstring CPaintManagerUI::ResolvePath(std::wstring_view file) {
    std::wstring path(file);
    std::replace(path.begin(), path.end(), L'\\', L'/');
    // Example: with resource path "/opt/skin/", "img\a.png" gives "/opt/skin/img/a.png", while
    // "/tmp/a.png" is returned as it is.
    if (path.starts_with(L'/')) {
        return path;
    }
    return g_resourcePath + path;
}

// Replaces any font already stored under id; the generation bump lets text measured with the old
// table be recognised as stale.
void CPaintManagerUI::AddFont(int id, TFontInfoUI font) {
    g_fonts[id] = std::move(font);
    ++g_fontGeneration;
}

void CPaintManagerUI::SetDefaultFont(TFontInfoUI font) {
    g_defaultFont = std::move(font);
    ++g_fontGeneration;
}

void CPaintManagerUI::RemoveAllFonts() {
    g_fonts.clear();
    ++g_fontGeneration;
}

TFontInfoUI CPaintManagerUI::GetFont(int id) {
    const auto it = g_fonts.find(id);
    return it != g_fonts.end() ? it->second : g_defaultFont;
}

bool CPaintManagerUI::HasFont(int id) {
    return g_fonts.count(id) != 0;
}

uint64_t CPaintManagerUI::FontGeneration() {
    return g_fontGeneration;
}

int CPaintManagerUI::LoadPrivateFont(const std::wstring& path) {
    const int id = QFontDatabase::addApplicationFont(ToQString(path));
    ++g_fontGeneration;
    // Qt returns -1 on failure and ids from 0, so the handle is shifted by one: 0 means failure
    // and Qt id 0 becomes handle 1, which UnloadPrivateFont shifts back.
    return id < 0 ? 0 : id + 1;
}

void CPaintManagerUI::UnloadPrivateFont(int handle) {
    // Handle 0 is the failure value and was never registered, so nothing is removed and the
    // generation stays.
    if (handle > 0) {
        QFontDatabase::removeApplicationFont(handle - 1);
        ++g_fontGeneration;
    }
}

bool CPaintManagerUI::IsValidDPI(int dpi) {
    // The accepted values are the multiples of 24 from 48 to 192, that is 50% to 200% of 96 in 25%
    // steps.
    return dpi == 48 || dpi == 72 || dpi == 96 || dpi == 120 || dpi == 144 || dpi == 168 || dpi == 192;
}

bool CPaintManagerUI::SetAllDPI(int dpi) {
    // Checked once before the loop, so a rejected value leaves every window as it was.
    if (!IsValidDPI(dpi)) {
        return false;
    }
    for (CPaintManagerUI* manager : Managers()) {
        manager->SetDPI(dpi);
    }
    return true;
}

std::vector<CPaintManagerUI*> CPaintManagerUI::Managers() {
    return g_managers;
}

// --- this window ---

CPaintManagerUI::CPaintManagerUI() : m_impl(std::make_unique<Impl>()) {
    g_managers.push_back(this);
}

CPaintManagerUI::~CPaintManagerUI() {
    // Leaves the shared list before its tree is deleted, so Managers no longer returns it from
    // then on.
    EraseValue(g_managers, this);
    delete m_root;  // the controls reap themselves from this manager while it is still whole
    m_root = nullptr;
}

void CPaintManagerUI::SetHost(QWidget* host) {
    m_impl->host = host;
}

QWidget* CPaintManagerUI::GetHost() const {
    return m_impl->host;
}

bool CPaintManagerUI::SetDPI(int dpi) {
    if (!IsValidDPI(dpi)) {
        return false;
    }
    const int old = m_dpi;
    m_dpi = dpi;
    // The host keeps its proportions: a 400x300 host going from 96 to 144 DPI becomes 600x450. old
    // cannot be 0, since m_dpi starts at 96 and takes only accepted values.
    if (QWidget* host = m_impl->host; host != nullptr && old != dpi) {
        host->resize(host->width() * dpi / old, host->height() * dpi / old);
    }
    // Runs even when the DPI is unchanged, so the tree is laid out and repainted again at the
    // current scale.
    NeedUpdate();
    return true;
}

int CPaintManagerUI::Scale(int value) const {
    if (m_dpi == 96) {
        return value;
    }
    // In 64 bits: a layout may give any length, and a wrong size must not become an overflow.
    const int64_t scaled = int64_t(value) * m_dpi;
    // Rounds half away from zero: at 144 DPI, 7 gives 1008, plus 48 is 1056, divided by 96 is 11
    // (10.5 rounded up); -7 gives -11.
    const int64_t rounded = (scaled >= 0 ? scaled + 48 : scaled - 48) / 96;
    return static_cast<int>(std::clamp<int64_t>(rounded, INT_MIN, INT_MAX));
}

void CPaintManagerUI::AttachRoot(CControlUI* root) {
    // Without this return, reattaching the current root would delete it just before storing it
    // again.
    if (root == m_root) {
        return;
    }
    // The manager owns the root, so a replaced root is deleted here and not by the caller.
    delete m_root;
    m_root = root;
    if (root != nullptr) {
        root->SetManager(this, nullptr, true);
    }
    NeedUpdate();
}

CControlUI* CPaintManagerUI::FindControl(std::wstring_view name) const {
    const auto it = m_names.find(name);
    // Several controls may share a name and the first attached wins; the emptiness check guards a
    // vector left empty.
    return it != m_names.end() && !it->second.empty() ? it->second.front() : nullptr;
}

CControlUI* CPaintManagerUI::FindControlAt(UiPoint pt) const {
    return m_root != nullptr ? m_root->FindControlAt(pt) : nullptr;
}

const std::vector<CControlUI*>& CPaintManagerUI::GetOptionGroup(const std::wstring& group) const {
    const auto it = m_groups.find(group);
    return it != m_groups.end() ? it->second : kNoControls;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // Null and duplicates are ignored, so each notifier receives each message at most once.
    if (notifier != nullptr &&
        std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) {
        m_notifiers.push_back(notifier);
    }
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    EraseValue(m_notifiers, notifier);
}

void CPaintManagerUI::SendNotify(CControlUI* sender, const wchar_t* type, WPARAM wParam, LPARAM lParam,
                                 bool async) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    // Stamped here, and stamped again when a queued message is delivered, because the queued copy
    // comes back through this function.
    msg.ptMouse = m_lastMouse;
    msg.dwTimestamp = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());
    if (async) {
        // The sender's serial is taken now; at delivery FindBySerial must still map it to the same
        // pointer, so a message whose sender was reaped meanwhile is dropped, while a null sender
        // always goes through.
        const uint64_t serial = msg.pSender != nullptr ? msg.pSender->Serial() : 0;
        // Posted to the context object, so it runs later on the UI thread from the event loop
        // rather than inside the caller.
        QMetaObject::invokeMethod(
            &m_impl->context,
            [this, msg, serial]() mutable {
                if (msg.pSender == nullptr || FindBySerial(serial) == msg.pSender) {
                    SendNotify(msg, false);
                }
            },
            Qt::QueuedConnection);
        return;
    }
    // A handler may add or remove notifiers: deliver to those registered now and still registered.
    const std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) {
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) {
            notifier->Notify(msg);
        }
    }
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == m_focus) {
        return;
    }
    // A control of another manager, or one that is hidden or disabled, is refused and the focus
    // stays; null is accepted and clears the focus.
    if (control != nullptr &&
        (control->GetManager() != this || !control->IsVisible() || !control->IsEnabled())) {
        return;
    }
    CControlUI* old = m_focus;
    // m_focus changes before any event goes out, so the old control's KillFocus handlers already
    // see the new control as focused.
    m_focus = control;
    // The serial is kept to check after each callback that the new control is still attached.
    const uint64_t newSerial = control != nullptr ? control->Serial() : 0;
    if (old != nullptr) {
        Deliver(UiEvent::KillFocus, old, m_lastMouse, 0);
        // The KillFocus handler may have reaped the old control; the notification goes out only
        // while its serial still maps to it.
        if (FindBySerial(old->Serial()) == old) {
            SendNotify(old, kNotifyKillFocus);
        }
    }
    // A killfocus handler may have moved the focus again or removed the new control.
    if (control == nullptr || m_focus != control || FindBySerial(newSerial) != control) {
        return;
    }
    if (QWidget* host = m_impl->host) {
        // Gives the host widget keyboard focus, so key presses reach this window while a control
        // holds the focus.
        host->setFocus(Qt::OtherFocusReason);
    }
    Deliver(UiEvent::SetFocus, control, m_lastMouse, 0);
    if (FindBySerial(newSerial) == control) {
        SendNotify(control, kNotifySetFocus);
    }
}

void CPaintManagerUI::Invalidate() {
    if (QWidget* host = m_impl->host) {
        host->update();
    }
}

void CPaintManagerUI::Invalidate(const UiRect& rc) {
    QWidget* host = m_impl->host;
    if (host == nullptr || rc.IsEmpty()) {
        return;
    }
    // Parts that change together (the lights of a device picture) are repainted as one rectangle
    // around them when it is small or not much larger than they are: a region of many rectangles
    // makes every image under it take Qt's slow drawing path, split over pooled threads.
    if (m_dirty.Intersected(rc) == rc) {
        return;  // within what has been handed to Qt since the last paint
    }
    UiRect area = rc;
    const UiRect joined = m_dirty.United(rc);
    // Example: dirty {0,0,10,10} and rc {60,0,70,10} join to 70x10 = 700, far under kJoinedArea
    // (64,000), so one rectangle is sent; 300x300 pieces at {0,0} and {900,900} join to 1,440,000,
    // above 64,000 and above 2 x 180,000, so rc is sent alone.
    if (joined.Area() <= kJoinedArea || joined.Area() <= kJoinSlack * (m_dirty.Area() + rc.Area())) {
        area = joined;
        // m_dirty grows only on a join; a rectangle sent alone leaves it unchanged, so later small
        // pieces keep joining the existing box.
        m_dirty = joined;
    }
    host->update(area.left, area.top, area.Width(), area.Height());
}

void CPaintManagerUI::NeedUpdate() {
    m_layoutNeeded = true;
    Invalidate();
}

void CPaintManagerUI::LayoutIfNeeded() {
    if (!m_layoutNeeded || m_root == nullptr) {
        return;
    }
    // Cleared before SetPos, so a NeedUpdate raised during the layout asks for another pass at the
    // next paint instead of being lost.
    m_layoutNeeded = false;
    // The root is always laid out over the whole client area from the origin.
    m_root->SetPos({0, 0, m_client.cx, m_client.cy});
}

UiSize CPaintManagerUI::GetClientSize() const {
    return m_client;
}

void CPaintManagerUI::SetCursor(UiCursor cursor) {
    // Indexed by the UiCursor value, so the order of this table must follow the order of the
    // UiCursor enumerators.
    static constexpr Qt::CursorShape kShapes[] = {
        Qt::ArrowCursor,   Qt::IBeamCursor,   Qt::WaitCursor,      Qt::CrossCursor,       Qt::UpArrowCursor,
        Qt::SizeAllCursor, Qt::ArrowCursor,   Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,   Qt::SizeHorCursor,
        Qt::SizeVerCursor, Qt::SizeAllCursor, Qt::ForbiddenCursor, Qt::PointingHandCursor};
    if (QWidget* host = m_impl->host) {
        host->setCursor(kShapes[static_cast<size_t>(cursor)]);
    }
}

bool CPaintManagerUI::SetTimer(CControlUI* control, uint32_t id, uint32_t elapseMs) {
    return StartTimer(control, id, elapseMs, false);
}

bool CPaintManagerUI::SetBeatTimer(CControlUI* control, uint32_t id, uint32_t periodMs) {
    return StartTimer(control, id, periodMs, true);
}

bool CPaintManagerUI::StartTimer(CControlUI* control, uint32_t id, uint32_t elapseMs, bool beat) {
    if (control == nullptr) {
        return false;
    }
    const uint64_t serial = control->Serial();
    // From another thread only the serial crosses over: the control is looked up again on the UI
    // thread and nothing starts if it was reaped, while the caller gets true without knowing the
    // outcome.
    if (!m_impl->OnUiThread()) {
        QMetaObject::invokeMethod(
            &m_impl->context,
            [this, serial, id, elapseMs, beat] {
                if (CControlUI* c = FindBySerial(serial)) {
                    StartTimer(c, id, elapseMs, beat);
                }
            },
            Qt::QueuedConnection);
        return true;
    }
    // Refuses a control not attached to this manager, so no timer is created under a serial that
    // no control answers to.
    if (FindBySerial(serial) != control) {
        return false;
    }
    const auto key = std::make_pair(serial, id);
    // operator[] leaves an empty slot for a new key, which the check below fills; a timer kept by
    // KillTimer is reused.
    auto& timer = m_impl->timers[key];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // With the context as receiver the slot runs on the UI thread and is disconnected when the
        // manager goes; the lambda holds the key, not the control, and resolves it on each tick.
        QObject::connect(timer.get(), &QTimer::timeout, &m_impl->context, [this, key, self = timer.get()] {
            if (auto it = m_impl->beats.find(key); it != m_impl->beats.end()) {
                // A beat timer re-aims itself at the next multiple of its period on every tick, so
                // lateness in one tick does not carry into the next; a plain timer keeps repeating
                // at its interval.
                self->start(MsToNextBeat(it->second));
            }
            // A control reaped since the tick was scheduled gets nothing; its ReapObjects has
            // already killed its timers.
            if (CControlUI* c = FindBySerial(key.first)) {
                Deliver(UiEvent::Timer, c, m_lastMouse, 0, key.second);
            }
        });
    }
    // A zero interval becomes 1 ms, which also keeps the modulo in MsToNextBeat away from zero.
    const uint32_t period = std::max<uint32_t>(elapseMs, 1);
    if (beat) {
        // The entry in beats is what makes the tick handler re-aim; the plain branch erases it, so
        // a timer switched from beat to plain stops re-aiming.
        m_impl->beats[key] = period;
        timer->setTimerType(Qt::PreciseTimer);  // a coarse timer could wander off the beat
        timer->start(MsToNextBeat(period));
    } else {
        m_impl->beats.erase(key);
        timer->setTimerType(Qt::CoarseTimer);
        timer->start(static_cast<int>(period));
    }
    return true;
}

void CPaintManagerUI::KillTimer(CControlUI* control, uint32_t id) {
    if (control == nullptr) {
        return;
    }
    const uint64_t serial = control->Serial();
    if (!m_impl->OnUiThread()) {
        QMetaObject::invokeMethod(
            &m_impl->context,
            [this, serial, id] {
                // The queued work acts on the (serial, id) key directly and does not look the
                // control up.
                if (auto it = m_impl->timers.find({serial, id}); it != m_impl->timers.end()) {
                    it->second->stop();
                }
                m_impl->beats.erase({serial, id});
            },
            Qt::QueuedConnection);
        return;
    }
    // The stopped timer stays for the next SetTimer of the same id (a control that restarts its
    // timer on every tick costs no allocation); KillTimers frees them when the control goes.
    if (auto it = m_impl->timers.find({serial, id}); it != m_impl->timers.end()) {
        it->second->stop();
    }
    m_impl->beats.erase({serial, id});
}

void CPaintManagerUI::KillTimers(CControlUI* control) {
    if (control == nullptr) {
        return;
    }
    const uint64_t serial = control->Serial();
    if (!m_impl->OnUiThread()) {
        QMetaObject::invokeMethod(
            &m_impl->context, [this, serial] { KillTimers(FindBySerial(serial)); }, Qt::QueuedConnection);
        return;
    }
    // (serial, 0) is the smallest key for this serial, so the loop covers exactly this control's
    // timers, in id order.
    auto it = m_impl->timers.lower_bound({serial, 0});
    while (it != m_impl->timers.end() && it->first.first == serial) {
        it->second->stop();
        // deleteLater instead of delete, so a timer whose own timeout slot led here is not
        // destroyed while that slot is still running.
        it->second.release()->deleteLater();
        m_impl->beats.erase(it->first);
        it = m_impl->timers.erase(it);
    }
}

void CPaintManagerUI::KillAllTimers() {
    for (auto& [key, timer] : m_impl->timers) {
        timer->stop();
        timer.release()->deleteLater();
    }
    // Both maps are emptied, so any later timer call starts from a new QTimer.
    m_impl->timers.clear();
    m_impl->beats.clear();
}

TEventUI CPaintManagerUI::MakeEvent(UiEvent type, CControlUI* sender, UiPoint pt, uint16_t keyState) const {
    TEventUI event;
    event.Type = type;
    event.pSender = sender;
    event.ptMouse = pt;
    event.wKeyState = keyState;
    event.dwTimestamp = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());
    return event;
}

void CPaintManagerUI::Deliver(UiEvent type, CControlUI* target, UiPoint pt, uint16_t keyState,
                              WPARAM wParam) {
    if (target != nullptr) {
        TEventUI event = MakeEvent(type, target, pt, keyState);
        event.wParam = wParam;
        // wParam is also given as chKey, narrowed to 32 bits: the key code for KeyDown, 1 or 0 for
        // ScrollWheel, the timer id for Timer.
        event.chKey = static_cast<uint32_t>(wParam);
        target->Event(event);
    }
}

void CPaintManagerUI::SetHot(CControlUI* control, UiPoint pt, uint16_t keyState) {
    if (control == m_hot) {
        return;
    }
    CControlUI* old = m_hot;
    // m_hot changes before MouseLeave, so the leaving control already sees the new hot control; if
    // its handler moves m_hot again, this control's MouseEnter is skipped.
    m_hot = control;
    Deliver(UiEvent::MouseLeave, old, pt, keyState);
    if (m_hot == control) {
        Deliver(UiEvent::MouseEnter, control, pt, keyState);
    }
}

void CPaintManagerUI::OnMouseMove(UiPoint pt, uint16_t keyState) {
    m_lastMouse = pt;
    SetHot(FindControlAt(pt), pt, keyState);
    // While a control holds the capture it receives the moves even outside itself, and the control
    // under the mouse does not choose the cursor.
    if (m_captured == nullptr) {
        Deliver(UiEvent::SetCursor, m_hot, pt, keyState);
    }
    Deliver(UiEvent::MouseMove, m_captured != nullptr ? m_captured : m_hot, pt, keyState);
}

void CPaintManagerUI::OnMouseLeaveWindow() {
    // While a control holds the capture the hot control is kept until the button is released.
    if (m_captured == nullptr) {
        SetHot(nullptr, m_lastMouse, 0);
    }
}

void CPaintManagerUI::OnButtonDown(UiPoint pt, uint16_t keyState) {
    m_lastMouse = pt;
    // The focus goes to the control pressed, or to its nearest parent that takes the focus (a list
    // for its rows), or nowhere.
    CControlUI* focus = FindControlAt(pt);
    while (focus != nullptr && !focus->IsFocusable()) {
        focus = focus->GetParent();
    }
    SetFocus(focus);
    m_captured = FindControlAt(pt);  // focus handlers may have changed the tree
    // The pressed control takes the capture, so its ButtonUp arrives even when released elsewhere;
    // null when nothing is under the mouse.
    Deliver(UiEvent::ButtonDown, m_captured, pt, keyState);
}

void CPaintManagerUI::OnDblClick(UiPoint pt, uint16_t keyState) {
    m_lastMouse = pt;
    // Takes the capture as a press does, but leaves the focus where it is.
    m_captured = FindControlAt(pt);
    Deliver(UiEvent::DblClick, m_captured, pt, keyState);
}

void CPaintManagerUI::OnButtonUp(UiPoint pt, uint16_t keyState) {
    m_lastMouse = pt;
    CControlUI* target = m_captured;
    // Cleared before delivery, so the ButtonUp handler sees no capture; without an earlier press
    // the event goes nowhere.
    m_captured = nullptr;
    Deliver(UiEvent::ButtonUp, target, pt, keyState);
}

void CPaintManagerUI::OnRButtonDown(UiPoint pt, uint16_t keyState) {
    m_lastMouse = pt;
    // The right button neither focuses nor captures; only the control under the mouse receives it.
    Deliver(UiEvent::RButtonDown, FindControlAt(pt), pt, keyState);
}

void CPaintManagerUI::OnContextMenu(UiPoint pt) {
    m_lastMouse = pt;
    Deliver(UiEvent::ContextMenu, FindControlAt(pt), pt, 0);
}

void CPaintManagerUI::OnWheel(UiPoint pt, bool down, uint16_t keyState) {
    m_lastMouse = pt;
    Deliver(UiEvent::ScrollWheel, FindControlAt(pt), pt, keyState, down ? 1 : 0);
}

void CPaintManagerUI::OnKeyDown(uint32_t vk, uint16_t keyState) {
    // Keys go only to the focused control and are dropped when there is none; the last mouse
    // position is passed along.
    Deliver(UiEvent::KeyDown, m_focus, m_lastMouse, keyState, vk);
}

void CPaintManagerUI::OnResize(UiSize client) {
    m_client = client;
    NeedUpdate();
    // Laid out at once rather than at the next paint, so window-size handlers see controls in
    // their new positions.
    LayoutIfNeeded();
    if (m_root != nullptr) {
        SendNotify(m_root, kNotifyWindowSize);
    }
}

void CPaintManagerUI::Paint(CRenderUI& render, const UiRect& paint) {
    m_dirty = {};  // what is invalidated from here on is painted next time
    LayoutIfNeeded();
    if (m_root != nullptr && m_root->IsVisible()) {
        m_root->DoPaint(render, paint);
    }
}

bool CPaintManagerUI::PaintsWholeClient() const {
    // The top byte of the colour is taken as alpha and only 0xFF counts: 0xFF202020 qualifies,
    // 0x80202020 does not.
    if (m_root == nullptr || !m_root->IsVisible() || m_root->GetBkColor() >> 24 != 0xFF) {
        return false;
    }
    const UiRect& pos = m_root->GetPos();
    // The root must reach or pass every edge: with an 800x600 client, {0,0,800,600} qualifies and
    // {0,0,800,599} does not.
    return pos.left <= 0 && pos.top <= 0 && pos.right >= m_client.cx && pos.bottom >= m_client.cy;
}

void CPaintManagerUI::InitControl(CControlUI* control) {
    // m_bySerial decides attachment: a second call for the same serial changes nothing, so a
    // control is never listed twice under its name.
    if (!m_bySerial.emplace(control->Serial(), control).second) {
        return;  // already attached
    }
    if (!control->GetName().empty()) {
        m_names[control->GetName()].push_back(control);
    }
}

void CPaintManagerUI::ReapObjects(CControlUI* control) {
    // Only a control found in m_bySerial is reaped, so a repeated call, or one for a control never
    // attached, returns at once.
    if (m_bySerial.erase(control->Serial()) == 0) {
        return;
    }
    // Looked up under the current name, which RenameControl keeps in step with where the control
    // is filed.
    if (auto it = m_names.find(control->GetName()); it != m_names.end()) {
        EraseValue(it->second, control);
        if (it->second.empty()) {
            m_names.erase(it);
        }
    }
    // Every group is scanned, since the control's groups are not recorded; groups left empty stay
    // in the map.
    for (auto& [group, members] : m_groups) {
        EraseValue(members, control);
    }
    // Timers go with the control, and the pointers below are cleared so no later input, focus
    // change or tick reaches a reaped control.
    KillTimers(control);
    if (m_focus == control) {
        m_focus = nullptr;
    }
    if (m_hot == control) {
        m_hot = nullptr;
    }
    if (m_captured == control) {
        m_captured = nullptr;
    }
}

void CPaintManagerUI::RenameControl(CControlUI* control, const std::wstring& oldName) {
    // A control not attached here has no entries to move; the new name is read from the control,
    // which must already carry it.
    if (FindBySerial(control->Serial()) != control) {
        return;
    }
    if (auto it = m_names.find(oldName); it != m_names.end()) {
        EraseValue(it->second, control);
        if (it->second.empty()) {
            m_names.erase(it);
        }
    }
    if (!control->GetName().empty()) {
        m_names[control->GetName()].push_back(control);
    }
}

void CPaintManagerUI::AddOptionGroup(const std::wstring& group, CControlUI* control) {
    // Creates the group on first use; a control is listed once however often it is added, whether
    // or not it is attached.
    auto& members = m_groups[group];
    if (std::find(members.begin(), members.end(), control) == members.end()) {
        members.push_back(control);
    }
}

void CPaintManagerUI::RemoveOptionGroup(const std::wstring& group, CControlUI* control) {
    // An unknown group is not created; an emptied group stays as an empty list.
    if (auto it = m_groups.find(group); it != m_groups.end()) {
        EraseValue(it->second, control);
    }
}

CControlUI* CPaintManagerUI::FindBySerial(uint64_t serial) const {
    // Callers compare the result with their saved pointer, so only the control that held this
    // serial when the work was queued passes.
    const auto it = m_bySerial.find(serial);
    return it != m_bySerial.end() ? it->second : nullptr;
}
