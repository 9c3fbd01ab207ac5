#include "analysis/analysiscommands.h"
#include "analysis/tercihlerwin.h"
#include "analysis/utahdialog.h"
#include "analysisfixture.h"
#include "frame/fonksdbf.h"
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

// The preferences dialog of "Ekonomik Hesaplar", answered: 10 % for 1 year.
void answerPreferences(ui::ScriptedUiServices& ui) {
    ui.pushDialog([](QDialog* d) {
        auto* w = static_cast<TERCIHLER_WIN*>(d);
        w->OTPTABCONTROL1_PAGE1->ODCSLE_CFO->setText(QStringLiteral("10"));
        w->OTPTABCONTROL1_PAGE1->ODCSLE_IYS->setText(QStringLiteral("1"));
        w->OTPTABCONTROL1_PAGE2->OCCPBTSEC->click();
        w->OCCPBTAMAM->click();
        return w->result();
    });
}

// The dialog of "Arz - Talep Tahmini", answered: a forecast for 2030.
void answerForecast(ui::ScriptedUiServices& ui) {
    ui.pushDialog([](QDialog* d) {
        auto* w = static_cast<UTAHDIALOG*>(d);
        w->OCCSLETAHYIL->setText(QStringLiteral("2030"));
        w->OCCPBTSEC->click();
        w->OCCPBTAMAM->click();
        return w->result();
    });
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
    answerPreferences(*ui);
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
    answerForecast(*ui);
    forecast->trigger();
    EXPECT_EQ(ui->messageCount(), 0);
    report = readReport(reportPath);
    EXPECT_TRUE(report.contains(QStringLiteral("     Yıl:     2030\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("EN KÜÇÜK KARELER YÖNTEMİ TAHMİN DEĞERLERİ")));
    EXPECT_EQ(tones.recorder.played.size(), 2);
    shell.FILECLOSE();
}

namespace {

// Another dBASE program's copy of a data file, its fields padded with NUL
// bytes where ours has blanks: the blank fields only, or with `texts` every
// field's trailing blanks too ("Ahır inşaatı" and 18 NULs).
QByteArray withNuls(QByteArray file, bool texts) {
    constexpr int kHeader = 641, kRecord = 271;
    for (qsizetype record = kHeader; record + kRecord <= file.size(); record += kRecord) {
        qsizetype at = record + 1;
        for (const DbfField& f : talvor::dataFileStructure()) {
            const QByteArray field = file.mid(at, f.length);
            if (texts || field.trimmed().isEmpty()) {
                for (qsizetype i = at + f.length - 1; i >= at && file[i] == ' '; --i)
                    file[i] = '\0';
            }
            at += f.length;
        }
    }
    return file;
}

// The row counts of the four item tables and both reports of the data file
// at `path`, opened by the shell as a user opens it.
struct Appraisal {
    QList<qsizetype> rows;
    QList<QStringList> texts;
    QByteArray economics, forecast;
};

Appraisal appraise(const QString& path) {
    ui::ScriptedUiGuard ui;
    ToneRecorderGuard tones;
    STANDARDSHELLWINDOW shell;
    AnalysisCommands commands(&shell);
    shell.addCommandProvider(&commands);
    Appraisal a;
    if (!shell.DOOPENFILE(path)) return a;
    const auto& s = talvor::state();
    for (const talvor::ItemTable* t : {&s.aYatMas, &s.aIsMas, &s.aIsGel, &s.aSeri}) {
        a.rows.append(t->size());
        a.texts.append(talvor::toStringLists(*t));
    }
    const QString report = QFileInfo(path).absolutePath() + "/" + QFileInfo(path).completeBaseName() + ".TXT";
    const auto read = [&report] {
        QFile f(report);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    answerPreferences(*ui);
    shell.shellMenu()->action(kEconomicsItem)->trigger();
    a.economics = read();
    answerForecast(*ui);
    shell.shellMenu()->action(kForecastItem)->trigger();
    a.forecast = read();
    EXPECT_EQ(ui->messageCount(), 0) << ui->messageTexts().join("|").toStdString();
    shell.FILECLOSE();
    return a;
}

} // namespace

// The sample data file as a dBASE program that pads fields with NUL bytes
// writes it loads the sample's rows and gives the sample's reports, byte for
// byte: no NUL reaches a row or a report.
TEST(AnalysisScenario, TheSampleWithFieldsPaddedWithNulsGivesTheSamplesReports) {
    const analysistest::FixedReportClock clock;
    const QString path = talvortest::tempDir() + "/" + talvor::sampleDataFileName();
    QString error;
    ASSERT_TRUE(talvor::writeSampleDataFile(path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sample = file.readAll();
    file.close();
    const Appraisal expected = appraise(path);
    EXPECT_EQ(expected.rows, (QList<qsizetype>{7, 60, 30, 10}));
    ASSERT_FALSE(expected.economics.isEmpty());
    ASSERT_FALSE(expected.forecast.isEmpty());
    for (const bool texts : {false, true}) {
        SCOPED_TRACE(texts ? "every field" : "blank fields");
        const QByteArray nuls = withNuls(sample, texts);
        ASSERT_GT(nuls.count('\0'), sample.count('\0') + 1000);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(nuls);
        file.close();
        const Appraisal got = appraise(path);
        EXPECT_EQ(got.rows, expected.rows);
        EXPECT_EQ(got.texts, expected.texts);
        EXPECT_FALSE(got.economics.contains('\0'));
        EXPECT_FALSE(got.forecast.contains('\0'));
        EXPECT_TRUE(got.economics == expected.economics);
        EXPECT_TRUE(got.forecast == expected.forecast);
        // Opened and closed without a change, the file is as it was.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == nuls);
        file.close();
    }
}
