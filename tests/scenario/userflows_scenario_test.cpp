// The whole program as a user meets it on the sample data file: ending the
// program with work open, saving under another name when the open file's
// folder is gone, and printing again after a print that failed.
#include "analysis/analysiscommands.h"
#include "editor/kvrichedit.h"
#include "editor/padshellmetods.h"
#include "editor/padwin.h"
#include "editor/standardpadmenu.h"
#include "entry/entrycommands.h"
#include "entry/serigir_win.h"
#include "entry/sgir_menu.h"
#include "frame/emptyshellmenu.h"
#include "frame/sampledata.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "frame/toneplayer.h"
#include "platform/core/dbftable.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ui::Reply;
using Kind = ui::UiRequest::Kind;

class UserFlows : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = talvortest::tempDir();
        talvor::state().cProgKlasoru = folder;
        ASSERT_TRUE(QDir().mkpath(folder + "/Data"));
        shell = std::make_unique<STANDARDSHELLWINDOW>();
        // The command providers, as the program registers them.
        new SeriGirCommands(shell.get());
        shell->addCommandProvider(new EntryCommands(shell.get(), shell.get()));
        shell->addCommandProvider(new AnalysisCommands(shell.get(), shell.get()));
        editor = new PADSHELLMETODS(shell.get());
        shell->resize(900, 700);
        shell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    }
    void TearDown() override {
        if (shell) {
            for (PADWIN* w : editor->aPadWindows())
                w->setLCHANGE(false);
            shell->closeAllChildren();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell.reset();
        auto& s = talvor::state();
        if (s.oVeriDosyasi) s.oVeriDosyasi->close();
        s.oVeriDosyasi.reset();
        s.cVeriDosyasi.clear();
        s.resetDataModel();
        s.cProgKlasoru.clear();
    }

    // The sample data file in `sub` below the test folder, opened.
    QString openSample(const QString& sub) {
        const QString dir = folder + "/" + sub;
        EXPECT_TRUE(QDir().mkpath(dir));
        const QString path = dir + "/" + talvor::sampleDataFileName();
        QString error;
        EXPECT_TRUE(talvor::writeSampleDataFile(path, &error)) << error.toStdString();
        EXPECT_TRUE(shell->DOOPENFILE(path));
        return path;
    }
    QStringList captions() {
        QStringList out;
        for (const ui::UiRequest& r : ui->requestsOf(Kind::Message))
            out << r.caption;
        return out;
    }
    static void typeText(PADWIN* w, const QString& text) {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w->ODCRICHEDIT, &press);
        }
    }
    static void typeInto(SERIGIR_WIN* win, int row, int col, const QString& text) {
        win->server()->goTo(row);
        win->browser()->setCurrentColumn(col);
        QTest::keyClick(win->browser(), Qt::Key_Return);
        auto* edit = qobject_cast<QLineEdit*>(win->browser()->cellEditor());
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    int visibleChildren() const {
        int n = 0;
        for (QMdiSubWindow* sw : shell->mdiArea()->subWindowList())
            if (!sw->isHidden()) ++n;
        return n;
    }

    ui::ScriptedUiGuard ui;
    ToneRecorderGuard tones;
    QString folder;
    std::unique_ptr<STANDARDSHELLWINDOW> shell;
    PADSHELLMETODS* editor = nullptr;
};

TEST_F(UserFlows, EndingTheProgramAsksFirstAndClosesNothingUntilEverythingIsAnswered) {
    const QString data = openSample("Proje");
    ASSERT_TRUE(shell->runCommand(QStringLiteral("SERIGIR")));
    auto* series = qobject_cast<SERIGIR_WIN*>(shell->activeChild());
    ASSERT_NE(series, nullptr);
    typeInto(series, 1, 3, QStringLiteral("444.44"));
    ASSERT_TRUE(shell->runCommand(QStringLiteral("WNOTEPAD")));
    PADWIN* doc = editor->aPadWindows().value(0);
    ASSERT_NE(doc, nullptr);
    typeText(doc, QStringLiteral("not"));
    ASSERT_EQ(visibleChildren(), 2);

    // No to "Çıkış": nothing else is asked, every window and the edits stay.
    ui->pushReply(Reply::No);
    shell->FILEEXIT(); // "Çıkış" of the main menu (the editor's menu is shown now)
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Çıkış")});
    EXPECT_EQ(visibleChildren(), 2);
    EXPECT_TRUE(doc->LCHANGE());
    EXPECT_EQ(doc->ODCRICHEDIT->toPlainText(), QStringLiteral("not"));
    EXPECT_FALSE(talvor::state().lSeriDeg); // the series window has not written back

    // Yes, then Cancel to the document's question: the exit stops, all stays.
    ui->pushReply(Reply::Yes);
    ui->pushReply(Reply::Cancel);
    EXPECT_FALSE(shell->close());
    EXPECT_EQ(captions(), (QStringList{"Çıkış", "Çıkış", "Uyarı..."}));
    EXPECT_EQ(visibleChildren(), 2);
    EXPECT_TRUE(doc->LCHANGE());
    EXPECT_TRUE(talvor::state().isDataFileOpen());

    // Yes, No to the document, Yes to the data file: the series edit is saved.
    ui->pushReply(Reply::Yes);
    ui->pushReply(Reply::No);
    ui->pushReply(Reply::Yes);
    EXPECT_TRUE(shell->close());
    EXPECT_EQ(captions(), (QStringList{"Çıkış", "Çıkış", "Uyarı...", "Çıkış", "Uyarı...", "Uyarı..."}));
    EXPECT_FALSE(shell->isVisible());
    EXPECT_TRUE(editor->aPadWindows().isEmpty());
    EXPECT_FALSE(talvor::state().isDataFileOpen());
    DbfTable saved;
    ASSERT_TRUE(saved.open(data));
    saved.goTop();
    EXPECT_EQ(saved.fieldGet("URETIM").trimmed(), QStringLiteral("444.44"));
}

TEST_F(UserFlows, SaveAsKeepsTheEditsWhenTheOpenFilesFolderIsGone) {
    const QString data = openSample("Gecici");
    ASSERT_TRUE(shell->runCommand(QStringLiteral("SERIGIR")));
    auto* series = qobject_cast<SERIGIR_WIN*>(shell->activeChild());
    ASSERT_NE(series, nullptr);
    typeInto(series, 2, 3, QStringLiteral("777,7"));
    // The folder of the open file disappears (a removed stick, a network drive).
    ASSERT_TRUE(QDir(folder + "/Gecici").removeRecursively());

    const QString target = folder + "/Data/KURTARMA.TVD";
    ui->pushFile(target);
    shell->shellMenu()->action(EMPTYSHELLMENU::FileSaveAs)->trigger();
    EXPECT_EQ(ui->messageCount(), 0) << ui->messageTexts().join('|').toStdString();
    EXPECT_EQ(talvor::state().cVeriDosyasi, target);
    EXPECT_EQ(shell->windowTitle(), "TALVOR 2.0 - " + target);
    EXPECT_FALSE(QFileInfo::exists(data));
    ASSERT_GE(talvor::state().aSeri.size(), 2);
    EXPECT_EQ(talvor::state().aSeri.at(1).at(2).trimmed(), QStringLiteral("777.7"));
}

TEST_F(UserFlows, AFailedPrintLeavesThePrinterUsable) {
    ASSERT_TRUE(shell->runCommand(QStringLiteral("WNOTEPAD")));
    PADWIN* doc = editor->aPadWindows().value(0);
    ASSERT_NE(doc, nullptr);
    typeText(doc, QStringLiteral("Gelir tablosu"));
    // No printer is set up and no print service answers (as on a machine
    // without printers): "Yazdır" fails and says why.
    shell->PRINTER()->setOutputFormat(QPrinter::PdfFormat);
    shell->PRINTER()->setOutputFileName(QString());
    shell->actualMenu()->action(STANDARDPADMENU::FilePrint)->trigger();
    ASSERT_EQ(ui->messageCount(), 1);
    EXPECT_EQ(ui->messageTexts().first(),
              QStringLiteral("Adsız1 yazdırılamıyor...\n\nYazdırma hizmetine ulaşılamıyor: iş varsayılan yazıcıya "
                             "gönderilemedi."));

    // "Yazıcı Ayarı": print to a file that can be made; then "Yazdır" works.
    const QString pdf = folder + "/cikti.pdf";
    ui->pushPrinter(true, [pdf](QPrinter* p) { p->setOutputFileName(pdf); });
    shell->actualMenu()->action(STANDARDPADMENU::FilePrinterSetup)->trigger();
    shell->actualMenu()->action(STANDARDPADMENU::FilePrint)->trigger();
    EXPECT_EQ(ui->messageCount(), 1) << ui->messageTexts().join('|').toStdString();
    EXPECT_EQ(shell->PRINTER()->outputFileName(), pdf);
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5).startsWith("%PDF-"));
}

} // namespace
