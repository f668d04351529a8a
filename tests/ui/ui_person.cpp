/*
 * Drives a test window the way a person would, by finding a named control that is on screen and
 * sending it synthetic QTest mouse and key events. The events go to the window's host widget, or
 * to whatever native widget lies over it: the line editor, the combo's drop-down list or a menu.
 * Each action first runs any pending layout so control positions are current, and pumps events
 * afterwards so the caller sees the effects. Actions return false when the control, editor or item
 * cannot be found. TestApplication keeps one application object for the whole process, and
 * ClearQuitRequest runs the message loop once until a quit ends it.
 */
#include "ui_person.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "ui/combo.h"
#include "ui/control.h"
#include "ui/list.h"
#include "ui/menu.h"
#include "ui/progress.h"
#include "ui/qt_text.h"

namespace {
// Integer midpoint in host coordinates; for example, {left 10, top 20, right 30, bottom 41} gives
// (20, 30).
QPoint Center(const UiRect& rc) {
    return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// The native editor lying over an edit while it has the focus.
QWidget* NativeEditor(QWidget* host) {
    // findChildren searches recursively, and the first visible line or plain-text editor found is
    // returned.
    for (QWidget* w : host->findChildren<QWidget*>()) {
        if (w->isVisible() &&
            (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QPlainTextEdit*>(w) != nullptr)) {
            return w;
        }
    }
    return nullptr;
}
}  // namespace

CUiApplication& TestApplication() {
    // argc and argv are static because the application object keeps referring to them for as long
    // as it lives.
    static int argc = 1;
    static char name[] = "px300-ui-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals may be gone when static destructors run at exit.
    static CUiApplication* app = new CUiApplication(argc, argv);
    return *app;
}

void ClearQuitRequest() {
    // The zero-delay timer posts a quit once the loop below has started, so MessageLoop returns
    // rather than running on.
    QTimer::singleShot(0, [] { CUiApplication::PostQuitMessage(0); });
    CUiApplication::MessageLoop();
}

CControlUI* CUiPerson::Find(std::wstring_view name) {
    // Layout comes first so visibility and positions are current before controls are matched.
    m_window.PaintManager().LayoutIfNeeded();
    // Names repeat across pages: the person acts on the one on screen.
    auto shown = [](CControlUI* control) {
        // A control counts as shown only if it and every ancestor up to the root are visible.
        for (; control != nullptr; control = control->GetParent()) {
            if (!control->IsVisible()) {
                return false;
            }
        }
        return true;
    };
    CControlUI* found = nullptr;
    if (CControlUI* root = m_window.PaintManager().GetRoot()) {
        root->ForEach([&](CControlUI* control) {
            // ForEach still visits every control, but only the first shown match is kept.
            if (found == nullptr && control->GetName() == name && shown(control)) {
                found = control;
            }
        });
    }
    return found;
}

bool CUiPerson::Click(std::wstring_view name) {
    return Click(Find(name));
}

bool CUiPerson::Click(CControlUI* control) {
    if (control == nullptr) {
        return false;
    }
    m_window.PaintManager().LayoutIfNeeded();
    // Clicks at the centre of the control's position; a null control, for example an unknown name,
    // returns false without any event.
    QTest::mouseClick(m_window.GetHostWidget(), Qt::LeftButton, {}, Center(control->GetPos()));
    CUiApplication::DoEvents();
    return true;
}

bool CUiPerson::DoubleClick(std::wstring_view name) {
    CControlUI* control = Find(name);
    if (control == nullptr) {
        return false;
    }
    // What the window system delivers: press, release, double-click (in place of a press), release.
    QWidget* host = m_window.GetHostWidget();
    const QPoint at = Center(control->GetPos());
    QTest::mouseClick(host, Qt::LeftButton, {}, at);
    // QTest offers no double-click sequence matching the comment above, so the double-click event
    // is built by hand, with its global position mapped from the host.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, host->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    {});
    QApplication::sendEvent(host, &dbl);
    QTest::mouseRelease(host, Qt::LeftButton, {}, at);
    CUiApplication::DoEvents();
    return true;
}

bool CUiPerson::RightClick(std::wstring_view name) {
    CControlUI* control = Find(name);
    if (control == nullptr) {
        return false;
    }
    QWidget* host = m_window.GetHostWidget();
    const QPoint at = Center(control->GetPos());
    QTest::mouseClick(host, Qt::RightButton, {}, at);
    // The right-button click alone produces no context-menu event, so one is sent at the same
    // point.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, host->mapToGlobal(at));
    QApplication::sendEvent(host, &menu);
    CUiApplication::DoEvents();
    return true;
}

bool CUiPerson::MoveSlider(std::wstring_view name, int value) {
    auto* slider = dynamic_cast<CSliderUI*>(Find(name));
    if (slider == nullptr) {
        return false;
    }
    QWidget* host = m_window.GetHostWidget();
    const QPoint from = Center(slider->GetThumbRect());
    // Where the thumb's centre lies for the value, found along the track.
    const UiRect& track = slider->GetPos();
    QPoint to = from;
    if (slider->IsHorizontal()) {
        for (int x = track.left; x < track.right; ++x) {
            if (slider->ValueAt({x, from.y()}) == value) {
                to.setX(x);
                break;
            }
        }
    } else {
        for (int y = track.bottom; y > track.top; --y) {
            if (slider->ValueAt({from.x(), y}) == value) {
                to.setY(y);
                break;
            }
        }
    }
    QTest::mousePress(host, Qt::LeftButton, {}, from);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // Four intermediate moves; for example, from x 10 to 50 they land at 20, 30, 40 and 50,
        // using integer division.
        QTest::mouseMove(host, from + (to - from) * i / steps);
    }
    QTest::mouseRelease(host, Qt::LeftButton, {}, to);
    CUiApplication::DoEvents();
    return true;
}

bool CUiPerson::TypeInto(std::wstring_view name, std::wstring_view text) {
    // Clicking focuses the edit, which is what shows the native editor looked up next.
    if (!Click(name)) {
        return false;
    }
    QWidget* editor = NativeEditor(m_window.GetHostWidget());
    if (editor == nullptr) {
        return false;
    }
    QTest::keyClicks(editor, ToQString(text));
    CUiApplication::DoEvents();
    return true;
}

void CUiPerson::PressKey(int qtKey) {
    QWidget* editor = NativeEditor(m_window.GetHostWidget());
    // With no editor open, the key goes to the host widget.
    QTest::keyClick(editor != nullptr ? editor : m_window.GetHostWidget(), static_cast<Qt::Key>(qtKey));
    CUiApplication::DoEvents();
}

bool CUiPerson::PickComboItem(std::wstring_view name, int index) {
    auto* combo = dynamic_cast<CComboUI*>(Find(name));
    // Clicking the combo opens its drop-down list.
    if (combo == nullptr || !Click(name)) {
        return false;
    }
    auto* list = qobject_cast<QListWidget*>(combo->GetDropDown());
    if (list == nullptr) {
        return false;
    }
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        // Items are matched by the index stored in their UserRole data, not by row.
        if (item->data(Qt::UserRole).toInt() == index) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            CUiApplication::DoEvents();
            return true;
        }
    }
    return false;
}

bool CUiPerson::PickListItem(std::wstring_view name, int index) {
    auto* list = dynamic_cast<CListUI*>(Find(name));
    CControlUI* item = list != nullptr ? list->GetItemAt(index) : nullptr;
    if (item == nullptr) {
        return false;
    }
    // Scrolls the item into view first so its position lies inside the visible list.
    list->EnsureVisible(item);
    QTest::mouseClick(m_window.GetHostWidget(), Qt::LeftButton, {}, Center(item->GetPos()));
    CUiApplication::DoEvents();
    return true;
}

bool CUiPerson::PickMenuItem(CMenuWnd& menu, std::wstring_view itemName) {
    QMenu* top = menu.GetNativeMenu();
    // findChild searches sub-menus too, so the action may sit several levels below the top menu.
    QAction* action = top != nullptr ? top->findChild<QAction*>(ToQString(itemName)) : nullptr;
    if (action == nullptr) {
        return false;
    }
    // The menu level holding the item: open the sub-menus on the way as a person would.
    QMenu* level = top;
    // At each level, the entry whose sub-menu holds the action is clicked to open it and becomes
    // the next level; if no entry leads there, the pick fails.
    while (!level->actions().contains(action)) {
        QMenu* next = nullptr;
        for (QAction* a : level->actions()) {
            if (a->menu() != nullptr && a->menu()->findChild<QAction*>(ToQString(itemName)) == action) {
                QTest::mouseClick(level, Qt::LeftButton, {}, level->actionGeometry(a).center());
                CUiApplication::DoEvents();
                next = a->menu();
            }
        }
        if (next == nullptr) {
            return false;
        }
        level = next;
    }
    QTest::mouseClick(level, Qt::LeftButton, {}, level->actionGeometry(action).center());
    CUiApplication::DoEvents();
    return true;
}
