#include "analysis/analysiscommands.h"
#include "analysis/utahdialog.h"
#include "entry/serigir_win.h"
#include "entry/sgir_menu.h"
#include "frame/emptyshellmenu.h"
#include "frame/sampledata.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "frame/toneplayer.h"
#include "platform/core/codepage.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The whole program on the sample data file: the series is edited in its
// window, the window is closed and the forecast report shows the edits.

namespace {

void typeInto(SERIGIR_WIN* win, int row, int col, const QString& text) {
    win->server()->goTo(row);
    win->browser()->setCurrentColumn(col);
    QTest::keyClick(win->browser(), Qt::Key_Return);
    auto* edit = qobject_cast<QLineEdit*>(win->browser()->cellEditor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(SeriGirScenario, EditedSeriesReachesTheForecastReport) {
    ui::ScriptedUiGuard ui;
    ToneRecorderGuard tones;
    const QString folder = talvortest::tempDir();
    const QString path = folder + "/" + talvor::sampleDataFileName();
    QString error;
    ASSERT_TRUE(talvor::writeSampleDataFile(path, &error)) << error.toStdString();

    auto shell = std::make_unique<STANDARDSHELLWINDOW>();
    // Whatever happens, the windows go before the shell and the file is let go.
    struct Cleanup {
        std::unique_ptr<STANDARDSHELLWINDOW>& shell;
        ~Cleanup() {
            if (shell) shell->closeAllChildren();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            shell.reset();
            talvor::state().oVeriDosyasi.reset();
            talvor::state().resetDataModel();
        }
    } cleanup{shell};
    new SeriGirCommands(shell.get());
    AnalysisCommands analysis(shell.get());
    shell->addCommandProvider(&analysis);
    shell->resize(900, 700);
    shell->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));

    ASSERT_TRUE(shell->DOOPENFILE(path));
    ASSERT_EQ(talvor::state().aSeri.size(), 10);

    // "&Zaman Serisi Girişi" of the main menu.
    ASSERT_TRUE(shell->shellMenu()->isItemEnabled(EMPTYSHELLMENU::TimeSeries));
    shell->shellMenu()->action(EMPTYSHELLMENU::TimeSeries)->trigger();
    auto* win = qobject_cast<SERIGIR_WIN*>(shell->activeChild());
    ASSERT_NE(win, nullptr);
    typeInto(win, 2, 3, QStringLiteral("999.99"));
    win->menu()->action(SGIR_MENU::Append)->trigger();
    typeInto(win, 11, 2, QStringLiteral("2026"));
    typeInto(win, 11, 3, QStringLiteral("530.00"));
    win->menu()->action(SGIR_MENU::Close)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(talvor::state().lSeriDeg);
    ASSERT_EQ(talvor::state().aSeri.size(), 11);
    EXPECT_TRUE(shell->shellMenu()->isItemEnabled(EMPTYSHELLMENU::Forecast));

    ui->pushDialog([](QDialog* d) {
        auto* dialog = static_cast<UTAHDIALOG*>(d);
        dialog->OCCSLETAHYIL->setText(QStringLiteral("2030"));
        dialog->PBTSEC();
        dialog->PBTAMAM();
        return 1;
    });
    shell->shellMenu()->action(EMPTYSHELLMENU::Forecast)->trigger();
    ASSERT_EQ(ui->requestsOf(ui::UiRequest::Kind::Dialog).size(), 1);
    EXPECT_EQ(ui->messageCount(), 0);

    QFile report(folder + "/ORNEK.TXT");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = cp1254::decode(report.readAll());
    // The window stores what was typed as it was typed; the report shows it so.
    const auto hasRow = [&text](const char* no, const char* year, const char* value) {
        const QString pattern =
            QStringLiteral("\\n +%1 +%2 +%3 *\\r").arg(no, year, QRegularExpression::escape(value));
        return text.contains(QRegularExpression(pattern));
    };
    EXPECT_TRUE(hasRow("1", "2016", "412.60"));
    EXPECT_TRUE(hasRow("2", "2017", "999.99"));
    EXPECT_FALSE(hasRow("2", "2017", "425.30"));
    EXPECT_TRUE(hasRow("10", "2025", "511.80"));
    EXPECT_TRUE(hasRow("11", "2026", "530.00"));
}

} // namespace
