#include "analysis/analysiscommands.h"
#include "analysis/tercihlerwin.h"
#include "analysis/utahdialog.h"
#include "frame/kvcontrols.h"
#include "frame/sampledata.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "frame/toneplayer.h"
#include "platform/core/codepage.h"
#include "platform/menutable.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// The whole road: the shell opens the sample data file and the two menu
// items write their reports beside it.

namespace {

constexpr int kEconomicsItem = 28391;
constexpr int kForecastItem = 28393;

QString readReport(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? cp1254::decode(f.readAll()) : QString();
}

} // namespace

TEST(AnalysisScenario, MenuCommandsWriteTheReportsBesideTheSampleFile) {
    const QString folder = talvortest::tempDir();
    const QString dataPath = folder + "/" + talvor::sampleDataFileName();
    QString error;
    ASSERT_TRUE(talvor::writeSampleDataFile(dataPath, &error)) << error.toStdString();
    const QString reportPath =
        QFileInfo(dataPath).absolutePath() + "/" + QFileInfo(dataPath).completeBaseName() + ".TXT";

    ui::ScriptedUiGuard ui;
    ToneRecorderGuard tones;
    STANDARDSHELLWINDOW shell;
    AnalysisCommands commands(&shell);
    shell.addCommandProvider(&commands);
    shell.show();
    ASSERT_TRUE(shell.DOOPENFILE(dataPath));

    QAction* economics = shell.shellMenu()->action(kEconomicsItem);
    ASSERT_NE(economics, nullptr);
    EXPECT_TRUE(economics->text().startsWith(QStringLiteral("Ekonomik &Hesaplar")));
    ASSERT_TRUE(economics->isEnabled());
    ui->pushDialog([](QDialog* d) {
        auto* w = static_cast<TERCIHLER_WIN*>(d);
        w->OTPTABCONTROL1_PAGE1->ODCSLE_CFO->setText(QStringLiteral("10"));
        w->OTPTABCONTROL1_PAGE1->ODCSLE_IYS->setText(QStringLiteral("1"));
        w->OTPTABCONTROL1_PAGE2->OCCPBTSEC->click();
        w->OCCPBTAMAM->click();
        return w->result();
    });
    economics->trigger();
    EXPECT_EQ(ui->messageCount(), 0) << ui->messageTexts().join("|").toStdString();
    EXPECT_EQ(talvor::state().cRaporDosya, reportPath);
    QString report = readReport(reportPath);
    ASSERT_FALSE(report.isEmpty());
    EXPECT_TRUE(report.contains(QStringLiteral(" Veri Dosyası: ") + dataPath + "\r\n"));
    for (const char* title : {"YATIRIM MASRAFLARI (TL):", "NAKİT AKIM TABLOSU (TL):",
                              "NET BUGÜNKİ DEĞER, NBD:", "İÇ KARLILIK ORANI, İKO:", "AMORTİSMAN SÜRESİ, AS:"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(title))) << title;
    EXPECT_FALSE(report.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    EXPECT_EQ(tones.recorder.played.size(), 1);

    QAction* forecast = shell.shellMenu()->action(kForecastItem);
    ASSERT_NE(forecast, nullptr);
    ASSERT_TRUE(forecast->isEnabled());
    ui->pushDialog([](QDialog* d) {
        auto* w = static_cast<UTAHDIALOG*>(d);
        w->OCCSLETAHYIL->setText(QStringLiteral("2030"));
        w->OCCPBTSEC->click();
        w->OCCPBTAMAM->click();
        return w->result();
    });
    forecast->trigger();
    EXPECT_EQ(ui->messageCount(), 0);
    report = readReport(reportPath);
    EXPECT_TRUE(report.contains(QStringLiteral("     Yıl:     2030\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("EN KÜÇÜK KARELER YÖNTEMİ TAHMİN DEĞERLERİ")));
    EXPECT_EQ(tones.recorder.played.size(), 2);
    shell.FILECLOSE();
}
