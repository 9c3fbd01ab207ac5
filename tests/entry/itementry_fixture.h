#pragma once
// Shared set-up of the item entry window tests: a clean state with a data
// file "open" and scripted message boxes and dialogs.
#include "entry/islegelwin.h"
#include "entry/islemaswin.h"
#include "entry/talvorbrowsers.h"
#include "entry/yatmaswin.h"
#include "frame/talvorstate.h"
#include "platform/core/dbftable.h"
#include "platform/uiservices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace entrytest {

// One investment row of the data file's widths.
inline QStringList ymRow(const QString& year, const QString& item, const QString& qty = {},
                         const QString& price = {}, const QString& amount = {}, const QString& rate = {}) {
    return {year.leftJustified(2),    item.leftJustified(30),    qty.rightJustified(11),
            price.rightJustified(18), amount.rightJustified(20), rate.rightJustified(5)};
}
inline QStringList imRow(const QString& year, const QString& item, const QString& qty = {},
                         const QString& price = {}, const QString& amount = {}) {
    return ymRow(year, item, qty, price, amount).mid(0, 5);
}

class ItemWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& s = talvor::state();
        s.resetDataModel();
        s.uPano = QVariant();
        file = std::make_shared<DbfTable>();
        s.oVeriDosyasi = file;
        s.lNbdHazir = true;
    }
    void TearDown() override {
        for (const QPointer<ItemEntryWindow>& w : windows)
            if (w) delete w.data();
        auto& s = talvor::state();
        s.oVeriDosyasi.reset();
        s.resetDataModel();
        s.uPano = QVariant();
    }

    template <class W> W* open() {
        auto* w = new W();
        windows.append(w);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Closes the window as the user does and lets it be destroyed.
    static void closeWindow(ItemEntryWindow* w) {
        w->CLOSE();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QModelIndex cell(ItemEntryWindow* w, int row, int col) {
        return w->browser()->model()->index(row - 1, col - 1);
    }
    // Puts the grid's cursor on a cell (row and column from 1).
    static void goTo(ItemEntryWindow* w, int row, int col) {
        w->browser()->setCurrentIndex(cell(w, row, col));
    }
    // Types into the current cell as a user does: the first key opens the editor.
    static void type(ItemEntryWindow* w, const QString& text) {
        Grid* g = w->browser();
        for (QChar ch : text) {
            QWidget* target = g->cellEditor() ? g->cellEditor() : static_cast<QWidget*>(g);
            if (ch.unicode() < 128) {
                QTest::keyClick(target, ch.toLatin1());
            } else {
                const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
                QTest::sendKeyEvent(QTest::Press, target, key, QString(ch), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, target, key, QString(ch), Qt::NoModifier);
            }
        }
    }
    static void enter(ItemEntryWindow* w) {
        Grid* g = w->browser();
        QTest::keyClick(g->cellEditor() ? g->cellEditor() : static_cast<QWidget*>(g), Qt::Key_Return);
    }
    static QString shown(ItemEntryWindow* w, int row, int col) { return cell(w, row, col).data().toString(); }

    ui::ScriptedUiGuard ui;
    std::shared_ptr<DbfTable> file;
    QList<QPointer<ItemEntryWindow>> windows;
};

} // namespace entrytest
