#pragma once
// Small helpers the edit-control tests share: a beep recorder and the keys
// of the keystroke tables as real key events.
#include "controls/edit/editsupport.h"
#include "platform/core/rt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWidget>

namespace edittest {

// Counts beeps for its lifetime and fixes the runtime settings and today.
struct Recorder {
    int beeps = 0;
    Recorder() {
        rt::fixStartupSettings();
        edit::setBeepHook([this] { ++beeps; });
        edit::setTodayHook([] { return QDate(2026, 12, 17); });
    }
    ~Recorder() {
        edit::setBeepHook({});
        edit::setTodayHook({});
        edit::setMenuHook({});
        edit::setUrlHook({});
        edit::setClockHook({});
    }
};

// A Recorder that also keeps the URLs handed to the desktop's opener, which
// takes each of them.
struct UrlRecorder : Recorder {
    QList<QUrl> opened;
    UrlRecorder() {
        edit::setUrlHook([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
};

// One key of a table ("BS", "DEL", "HOME", "END", "LEFT", "RIGHT" or one
// character) typed into a widget.
inline void typeKey(QWidget* widget, const QString& key) {
    if (key == QLatin1String("BS"))
        QTest::keyClick(widget, Qt::Key_Backspace);
    else if (key == QLatin1String("DEL"))
        QTest::keyClick(widget, Qt::Key_Delete);
    else if (key == QLatin1String("HOME"))
        QTest::keyClick(widget, Qt::Key_Home);
    else if (key == QLatin1String("END"))
        QTest::keyClick(widget, Qt::Key_End);
    else if (key == QLatin1String("LEFT"))
        QTest::keyClick(widget, Qt::Key_Left);
    else if (key == QLatin1String("RIGHT"))
        QTest::keyClick(widget, Qt::Key_Right);
    else
        QTest::keyClick(widget, key.at(0).toLatin1());
}

// An entry's label without its shortcut hint ("&Paste" of "&Paste\tCtrl+V").
inline QString menuLabel(const QAction* action) {
    return action->text().section(QLatin1Char('\t'), 0, 0);
}

// Opens the widget's context menu as a right click does and chooses the
// entry with the given label, as a person would: it is triggered only when
// it is enabled. Returns the labels of the enabled entries; `shown`, when
// given, receives every entry's label.
inline QStringList chooseFromContextMenu(QWidget* widget, const QString& label,
                                         QStringList* shown = nullptr) {
    QStringList enabled;
    auto choose = [&](QMenu* menu) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            if (shown) *shown << menuLabel(action);
            if (action->isEnabled()) enabled << menuLabel(action);
            if (menuLabel(action) == label && action->isEnabled()) chosen = action;
        }
        if (chosen) chosen->trigger();
        return chosen;
    };
    bool hooked = false;
    edit::setMenuHook([&](QMenu* menu, const QPoint&) {
        hooked = true;
        return choose(menu);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(widget, &event);
    edit::setMenuHook({});
    if (!hooked) {
        // A menu the widget popped up by itself.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            choose(menu);
            menu->close();
        }
    }
    return enabled;
}

// A text dropped onto the widget; true when the drop was taken.
inline bool dropText(QWidget* widget, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(widget, &leave);
    return drop.isAccepted();
}

// A text an input method commits into the widget.
inline void commitText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

inline QString shotPath(const QString& name) {
    return QStringLiteral(TALVOR_BINARY_DIR) + QLatin1Char('/') + name;
}

} // namespace edittest
