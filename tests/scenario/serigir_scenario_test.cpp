#include "analysis/analysiscommands.h"
#include "analysis/analysisfixture.h"
#include "analysis/utahdialog.h"
#include "entry/serigir_win.h"
#include "entry/sgir_menu.h"
#include "frame/emptyshellmenu.h"
#include "frame/sampledata.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "frame/toneplayer.h"
#include "platform/core/codepage.h"
#include "platform/core/dbftable.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QFile>
#include <QFileInfo>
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

// The whole program: a shell with the series and analysis commands, its
// message boxes and dialogs answered by a script. Whatever happens, the
// windows go before the shell and the file is let go.
struct Program {
    ui::ScriptedUiGuard ui;
    ToneRecorderGuard tones;
    std::unique_ptr<STANDARDSHELLWINDOW> shell = std::make_unique<STANDARDSHELLWINDOW>();
    AnalysisCommands analysis{shell.get()};

    Program() {
        new SeriGirCommands(shell.get());
        shell->addCommandProvider(&analysis);
        shell->resize(900, 700);
        shell->show();
    }
    ~Program() {
        shell->closeAllChildren();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell.reset();
        talvor::state().oVeriDosyasi.reset();
        talvor::state().resetDataModel();
    }
    // "Arz - Talep Tahmini" for 2030, its dialog answered; the report's bytes
    // (beside the data file at `path`).
    QByteArray forecast(const QString& path) {
        ui->pushDialog([](QDialog* d) {
            auto* dialog = static_cast<UTAHDIALOG*>(d);
            dialog->OCCSLETAHYIL->setText(QStringLiteral("2030"));
            dialog->PBTSEC();
            dialog->PBTAMAM();
            return 1;
        });
        shell->shellMenu()->action(EMPTYSHELLMENU::Forecast)->trigger();
        QFile report(QFileInfo(path).absolutePath() + "/" + QFileInfo(path).completeBaseName() + ".TXT");
        return report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
    }
};

TEST(SeriGirScenario, EditedSeriesReachesTheForecastReport) {
    const QString path = talvortest::tempDir() + "/" + talvor::sampleDataFileName();
    QString error;
    ASSERT_TRUE(talvor::writeSampleDataFile(path, &error)) << error.toStdString();
    Program program;
    const auto& shell = program.shell;
    auto& ui = program.ui;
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

    const QByteArray report = program.forecast(path);
    ASSERT_EQ(ui->requestsOf(ui::UiRequest::Kind::Dialog).size(), 1);
    EXPECT_EQ(ui->messageCount(), 0);
    const QString text = cp1254::decode(report);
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

// Opens the data file in the whole program and runs the forecast for 2030:
// the series' row numbers as loaded, and the report's bytes (empty when the
// forecast command was off).
QByteArray forecastOf(const QString& path, QStringList* numbers) {
    Program program;
    if (!program.shell->DOOPENFILE(path)) return {};
    for (const talvor::ItemRow& row : talvor::state().aSeri)
        numbers->append(row.at(0));
    if (!program.shell->shellMenu()->isItemEnabled(EMPTYSHELLMENU::Forecast)) return {};
    return program.forecast(path);
}

// Other dBASE software may leave the row numbers to the program: rows
// without one, the first and one in the middle, get the number of their
// place, so the forecast is on and its report is that of the file with the
// numbers written.
TEST(SeriGirScenario, RowsWithoutANumberAreNumberedByTheirPlace) {
    const analysistest::FixedReportClock clock;
    QString error;
    // One file, the report names it: first with its numbers, then without.
    const QString path = talvortest::tempDir() + "/" + talvor::sampleDataFileName();
    ASSERT_TRUE(talvor::writeSampleDataFile(path, &error)) << error.toStdString();
    QStringList written, given;
    const QByteArray expected = forecastOf(path, &written);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_EQ(written.size(), 10);
    EXPECT_EQ(written.first(), " 1");
    EXPECT_EQ(written.last(), "10");
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path)) << table.errorString().toStdString();
        for (int record : {1, 5}) {
            ASSERT_TRUE(table.goTo(record));
            ASSERT_TRUE(table.fieldPut(QStringLiteral("NO"), QString()));
        }
        ASSERT_TRUE(table.commit()) << table.errorString().toStdString();
    }
    EXPECT_EQ(forecastOf(path, &given), expected);
    EXPECT_EQ(given, written);
}

} // namespace
