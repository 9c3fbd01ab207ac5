/*
 * Runs the two report commands from start to finish on the fixture data file and compares the
 * written CIFTLIK.TXT with a stored golden file. The fixture opens the data file in a temporary
 * folder and fixes the clock, so that folder and time do not change the bytes. A test then sets
 * its choices in the state or through a scripted dialog, runs the command and calls
 * compareWithGolden(). Both commands write to the same report name, so the golden name has to be
 * given by the test.
 */
#include "analysis/analysiscommands.h"
#include "analysis/economicreport.h"
#include "analysis/forecast.h"
#include "analysis/utahdialog.h"
#include "analysisfixture.h"
#include "frame/fonksgenel.h"
#include "frame/toneplayer.h"
#include "platform/core/codepage.h"
#include "platform/core/dbftable.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Whole reports made from the fixture data file, compared byte for byte with
// the golden files. The golden files hold @KLASOR@ where the folder of the
// data file goes. TALVOR_UPDATE_GOLDEN=1 rewrites them.

using namespace analysistest;

namespace {

const QString kFolderMark = QStringLiteral("@KLASOR@");

// A file that cannot be opened gives the same empty array as an empty file; callers therefore
// assert that the result is not empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GoldenReport : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = talvortest::tempDir();
        dataPath = openFixture(folder);
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_FALSE(dataPath.isEmpty());
        talvor::analysis::setReportClock([] { return QDateTime(QDate(2026, 12, 17), QTime(14, 30, 5)); });
    }
    void TearDown() override {
        talvor::analysis::setReportClock({});
        closeFixture();
    }

    void compareWithGolden(const QString& goldenName) {
        const QString reportPath = folder + "/CIFTLIK.TXT";
        const QByteArray written = readAll(reportPath);
        ASSERT_FALSE(written.isEmpty());
        EXPECT_EQ(talvor::state().cRaporDosya, reportPath);
        const QString goldenPath = QStringLiteral(TALVOR_TEST_DATA "/analysis/") + goldenName;
        // The update does not end the check: the rewritten file is read back and compared below
        // like a stored one.
        if (qEnvironmentVariableIntValue("TALVOR_UPDATE_GOLDEN") == 1) {
            QByteArray marked = written;
            marked.replace(folder.toUtf8(), kFolderMark.toUtf8());
            QFile out(goldenPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(marked);
        }
        QByteArray expected = readAll(goldenPath);
        ASSERT_FALSE(expected.isEmpty()) << goldenPath.toStdString();
        expected.replace(kFolderMark.toUtf8(), cp1254::encode(folder));
        EXPECT_EQ(written, expected);
    }

    QString folder;
    QString dataPath;
};

} // namespace

TEST_F(GoldenReport, FullAppraisal) {
    ui::ScriptedUiGuard ui;
    ToneRecorderGuard tones;
    auto& s = talvor::state();
    // These settings replace the ones in the state after the data file was opened, so they have to
    // stand before HESAPYAP, which computes from them.
    s.aSecim = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    s.nFaiz = 12.5;
    s.nIlkYatSure = 2;
    s.cParaBirimi = QStringLiteral("   TL");
    HESAPYAP(nullptr);
    EXPECT_EQ(ui->messageCount(), 0);
    ASSERT_EQ(tones.recorder.played.size(), 1);
    compareWithGolden(QStringLiteral("CIFTLIK-EKONOMIK.TXT"));

    // Read back as code page 1254, the Turkish letters are right.
    const QString text = cp1254::decode(readAll(folder + "/CIFTLIK.TXT"));
    // After an update the golden file matches the report by construction. These phrases are
    // checked apart from it and would still show wrongly encoded letters.
    for (const char* phrase :
         {"YATIRIM PROJELERİ EKONOMİK DEĞERLENDİRME PROGRAMI", "Çiftlik arazisi", "Süt sağım ünitesi",
          "İŞLETME GELİRLERİ (TL):", "Gübre satışı",
          "NET BUGÜNKİ DEĞER, NBD:", "BAŞABAŞ NOKTASI (Kara Geçiş Noktası, KGN):", "AMORTİSMAN SÜRESİ, AS:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase;
    EXPECT_TRUE(text.endsWith(QString(40, ' ') + "<>\r\n"));
    // Finds a line feed that follows something other than a carriage return.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}

TEST_F(GoldenReport, ForecastWithAllBlocks) {
    ui::ScriptedUiGuard ui;
    ToneRecorderGuard tones;
    // The handler is queued before THESAP, which opens the dialog and would otherwise find no
    // scripted answer. The static_cast relies on the next dialog being a UTAHDIALOG.
    ui->pushDialog([](QDialog* d) {
        auto* dialog = static_cast<UTAHDIALOG*>(d);
        dialog->OCCSLETAHYIL->setText(QStringLiteral("2010"));
        dialog->PBTSEC();
        dialog->PBTAMAM();
        return 1;
    });
    AnalysisCommands commands(nullptr);
    commands.THESAP();
    EXPECT_EQ(ui->messageCount(), 0);
    ASSERT_EQ(tones.recorder.played.size(), 1);
    compareWithGolden(QStringLiteral("CIFTLIK-TAHMIN.TXT"));
    const QString text = cp1254::decode(readAll(folder + "/CIFTLIK.TXT"));
    for (const char* phrase : {"ZAMAN SERİSİ VERİLERİ", "YARI ORTALAMAR YÖNTEMİ TAHMİN DEĞERLERİ",
                               "EN KÜÇÜK KARELER YÖNTEMİ TAHMİN DEĞERLERİ", "Tahmini Talep/Arz Değeri = "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase;
}
