#pragma once
// Small helpers the edit-control tests share: a beep recorder and the keys
// of the keystroke tables as real key events.
#include "controls/edit/editsupport.h"
#include "platform/core/rt.h"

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

inline QString shotPath(const QString& name) {
    return QStringLiteral(TALVOR_BINARY_DIR) + QLatin1Char('/') + name;
}

} // namespace edittest
