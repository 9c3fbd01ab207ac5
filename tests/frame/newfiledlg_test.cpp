/*
 * Exercises the dialog that asks for a new data file's name, both through its slots and through
 * real key presses. Text goes into FILESE, and CFILENAME receives it, trimmed, only when OK
 * accepts it. Refused, blank or cancelled input therefore leaves CFILENAME empty, and that is what
 * callers can go by. A refusal shows one message box, which a scripted UI guard records.
 */
#include "frame/kvcontrols.h"
#include "frame/newfiledlg.h"
#include "platform/uiservices.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(NewFileDlg, LooksAsDescribed) {
    NEWFILEDLG dlg;
    EXPECT_EQ(dlg.windowTitle(), "Yeni...");
    EXPECT_EQ(dlg.FT_VDOS->text(), QString::fromUtf8("Yeni bir veri dosyası adı giriniz:"));
    EXPECT_EQ(dlg.OKBUTTON_->text(), "&Tamam");
    EXPECT_EQ(dlg.CANCELBUTTON_->text(), QString::fromUtf8("&İptal"));
    EXPECT_TRUE(dlg.OKBUTTON_->isDefault());
    EXPECT_TRUE(dlg.CFILENAME.isEmpty());
}

TEST(NewFileDlg, OkTakesTheTrimmedNameAndBlankKeepsItOpen) {
    ui::ScriptedUiGuard script;
    NEWFILEDLG dlg;
    dlg.show();
    dlg.FILESE->setText("   ");
    dlg.OKBUTTON();
    // Three blanks trim to nothing, so the dialog stays open for another try.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.CFILENAME.isEmpty());
    dlg.FILESE->setText("  Ciftlik 2026  ");
    dlg.OKBUTTON();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(dlg.CFILENAME, "Ciftlik 2026");
    // Covers both presses: the blank name was turned down without a box.
    EXPECT_EQ(script->messageCount(), 0);
}

TEST(NewFileDlg, EnterInTheNameFieldConfirms) {
    NEWFILEDLG dlg;
    dlg.show();
    QTest::keyClicks(dlg.FILESE, "Arazi");
    QTest::keyClick(dlg.FILESE, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(dlg.CFILENAME, "Arazi");
}

TEST(NewFileDlg, EscAndCancelLeaveTheNameEmpty) {
    {
        NEWFILEDLG dlg;
        dlg.show();
        QTest::keyClicks(dlg.FILESE, "Arazi");
        QTest::keyClick(dlg.FILESE, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), 0);
        // The typed text stayed in the field, because Esc ends the dialog without copying it.
        EXPECT_TRUE(dlg.CFILENAME.isEmpty());
    }
    {
        NEWFILEDLG dlg;
        dlg.show();
        dlg.FILESE->setText("Arazi");
        dlg.CANCELBUTTON_->click();
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_TRUE(dlg.CFILENAME.isEmpty());
    }
}

TEST(NewFileDlg, NamesThatLeaveTheDataFolderAreRefused) {
    // Separators of both kinds, double dots and control characters are refused. "x..y" is among
    // them although it has no separator.
    for (const QString& name : {QString("../disari"), QString("alt/dosya"), QString("a\\b"), QString(".."),
                                QString("a\tb"), QString("satir\nbasi"), QString("x..y")}) {
        // A new script for each name keeps the count at one box per refusal.
        ui::ScriptedUiGuard script;
        NEWFILEDLG dlg;
        dlg.show();
        dlg.FILESE->setText(name);
        dlg.OKBUTTON();
        EXPECT_TRUE(dlg.isVisible()) << name.toStdString();
        EXPECT_TRUE(dlg.CFILENAME.isEmpty());
        const auto boxes = script->requestsOf(ui::UiRequest::Kind::Message);
        ASSERT_EQ(boxes.size(), 1) << name.toStdString();
        EXPECT_EQ(boxes[0].caption, "Hata...");
        EXPECT_EQ(boxes[0].icon, ui::Icon::Stop);
        EXPECT_EQ(boxes[0].text, NEWFILEDLG::nameProblem(name));
        EXPECT_TRUE(boxes[0].text.startsWith("\"" + name + "\" bir dosya adı olarak kullanılamaz!"));
    }
    // Turkish letters, a hyphen, a blank, parentheses and a single dot are accepted.
    EXPECT_TRUE(NEWFILEDLG::nameProblem(QString::fromUtf8("Çiftlik-1 (yeni).v2")).isEmpty());
}
