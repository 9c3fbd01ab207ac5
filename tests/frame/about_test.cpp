/*
 * Builds the HELPABOUT dialog and compares its title, texts, fonts and icon with fixed expected
 * values, then checks how it ends and how the shell window opens it. The first two tests create
 * the dialog directly; the third goes through STANDARDSHELLWINDOW with a scripted UI, so the
 * request is recorded and answered by a callback. The last test asks the icon functions for the
 * sizes they offer.
 */
#include "frame/about.h"
#include "frame/standardshellwindow.h"
#include "platform/uiservices.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(About, ShowsTheCreditsAndTheTermsOfUse) {
    HELPABOUT dlg;
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Hakkında..."));
    // Stops at the first absent id, because the lines below dereference controls 100, 102, 108 and
    // 109 without a check of their own.
    for (int id = 100; id <= 111; ++id)
        ASSERT_NE(dlg.control(id), nullptr) << id;
    EXPECT_EQ(dlg.control(100)->text(), "TALVOR 2.0");
    EXPECT_EQ(dlg.control(108)->text(), QString::fromUtf8("Programı"));
    EXPECT_EQ(dlg.control(109)->text(), QString::fromUtf8("Kullanım Şartları:"));
    const QStringList lines = dlg.FT_DISCLAIMER->text().split('\n');
    // Must hold before lines[0] to lines[2] are read.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              QString::fromUtf8("  Bu programda çok sayıda değişken bulunmakta, girdilerin seçimi ve"));
    EXPECT_EQ(lines[1],
              QString::fromUtf8("  sonuçların yorumlanması ise temel bilgi gerektirmektedir. Bu sebepten,"));
    EXPECT_EQ(lines[2], QString::fromUtf8(
                            "  her kullanıcı kendi riskini taşır.Yazarlar, hiç bir sorumluluk kabul etmez."));
    for (const QString& l : lines)
        EXPECT_TRUE(l.startsWith("  "));
    EXPECT_TRUE(dlg.control(100)->font().bold());
    EXPECT_TRUE(dlg.control(100)->font().underline());
    EXPECT_TRUE(dlg.control(102)->font().italic());
    EXPECT_FALSE(dlg.windowIcon().isNull());
}

TEST(About, PbTamamEndsWithOne) {
    HELPABOUT dlg;
    dlg.show();
    dlg.PBTAMAM();
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(About, ShellCommandOpensItOwnedByTheShell) {
    ui::ScriptedUiGuard script;
    STANDARDSHELLWINDOW shell;
    bool seen = false;
    // The callback stands in for the user: it notes the dialog's type, and its 0 is the answer
    // given for the dialog.
    script->pushDialog([&](QDialog* d) {
        seen = qobject_cast<HELPABOUT*>(d) != nullptr;
        return 0;
    });
    shell.PHAKKINDA();
    EXPECT_TRUE(seen);
    const auto dialogs = script->requestsOf(ui::UiRequest::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].owner, &shell);
    EXPECT_EQ(dialogs[0].caption, QString::fromUtf8("Hakkında..."));
    EXPECT_EQ(dialogs[0].text, "HELPABOUT");
}

TEST(About, WindowIconsHaveTheirSizes) {
    EXPECT_FALSE(YMASRAF().isNull());
    EXPECT_FALSE(IMASRAF().isNull());
    EXPECT_FALSE(IGELIRLER().isNull());
    EXPECT_TRUE(YMASRAF().availableSizes().contains(QSize(32, 32)));
    EXPECT_TRUE(_0TLRICO().availableSizes().contains(QSize(130, 124)));
}
