/*
 * Runs EHESAPLAR and THESAP end to end on a copied data file and checks the report file, the
 * shared state, the message boxes and the tones. A test queues a dialog script before it calls the
 * command; when the command opens its dialog, the script fills in the real widgets, confirms or
 * cancels through the dialog's own methods, and returns the dialog's result. The outcome is read
 * from talvor::state() and from CIFTLIK.TXT beside the data file. Both outlive a single command,
 * so the order of runs within a test matters, and the fixture reopens the data file before each
 * test.
 */
#include "analysis/analysiscommands.h"
#include "analysis/tercihlerwin.h"
#include "analysis/utahdialog.h"
#include "analysisfixture.h"
#include "frame/fonksmesaj.h"
#include "frame/kvcontrols.h"
#include "frame/toneplayer.h"
#include "platform/core/codepage.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace analysistest;

namespace {

// A file that cannot be opened reads as empty, so a missing report fails the text comparison
// rather than ending the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Scripted answers that also note, at each message box, how many tone
// sequences had sounded and whether the please-wait dialog was still open.
class OrderedUi : public ui::ScriptedUiServices {
  public:
    // Installs itself as the UI services for its own lifetime. It keeps a reference to the
    // recorder, so it must be declared after the ToneRecorderGuard and is then destroyed before
    // it.
    explicit OrderedUi(RecordingTonePlayer& tones) : m_tones(tones) { ui::setServices(this); }
    ~OrderedUi() override { ui::setServices(nullptr); }
    ui::Reply message(QWidget* owner, const QString& caption, const QString& text, ui::Icon icon,
                      ui::Buttons buttons) override {
        // Both lists gain one entry per box at the same index, taken before the answer goes back
        // to the command; what the command does after the box cannot change them.
        tonesAtMessage.append(static_cast<int>(m_tones.played.size()));
        alertOpenAtMessage.append(!talvor::state().oIslemMesaji.isNull());
        return ScriptedUiServices::message(owner, caption, text, icon, buttons);
    }
    QList<int> tonesAtMessage;
    QList<bool> alertOpenAtMessage;

  private:
    RecordingTonePlayer& m_tones;
};

// The preferences dialog filled in and confirmed.
ui::ScriptedUiServices::DialogScript preferences(const QString& rate, const QString& period,
                                                 QList<int> sections, const QString& currency = QString()) {
    // Captured by value: the script runs later, inside the command, when the arguments of this
    // call are gone.
    return [=](QDialog* d) {
        // The cast is unchecked, so the script must be queued for the command that opens this
        // dialog.
        auto* w = static_cast<TERCIHLER_WIN*>(d);
        w->OTPTABCONTROL1_PAGE1->ODCSLE_CFO->setText(rate);
        w->OTPTABCONTROL1_PAGE1->ODCSLE_IYS->setText(period);
        // A null currency leaves the combo box at its own choice; an empty but non-null text would
        // clear it.
        if (!currency.isNull()) w->OTPTABCONTROL1_PAGE1->ODCCBPBR->setEditText(currency);
        const auto boxes = w->OTPTABCONTROL1_PAGE2->sectionBoxes();
        // Sections count from 1 and the boxes from 0: section 3 ticks boxes.at(2).
        for (int n : sections)
            boxes.at(n - 1)->setChecked(true);
        // An accepted OK sets the result to 1. A refused one leaves it at 0, which the command
        // then sees as a cancel.
        w->PBTAMAM();
        return w->result();
    };
}

// Confirms even without a year or a box: this dialog closes on OK either way, and it is left to
// the command to find nothing to compute.
ui::ScriptedUiServices::DialogScript forecast(const QString& year, bool listing, bool semi, bool least) {
    return [=](QDialog* d) {
        auto* w = static_cast<UTAHDIALOG*>(d);
        w->OCCSLETAHYIL->setText(year);
        w->OCCCBVERILER->setChecked(listing);
        w->OCCCBYORT->setChecked(semi);
        w->OCCCBEKKARE->setChecked(least);
        w->PBTAMAM();
        return w->result();
    };
}

class AnalysisCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = talvortest::tempDir();
        dataPath = openFixture(folder);
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its item tables.
        ASSERT_FALSE(dataPath.isEmpty());
        reportPath = folder + "/CIFTLIK.TXT";
    }
    // The state is process-wide, so it is cleared here to keep one test's report and settings out
    // of the next.
    void TearDown() override { closeFixture(); }

    QString folder, dataPath, reportPath;
    AnalysisCommands commands{nullptr};
};

} // namespace

TEST_F(AnalysisCommandsTest, AppraisalWritesTheReportBesideTheDataFile) {
    ToneRecorderGuard tones;
    ui::ScriptedUiGuard ui;
    ui->pushDialog(preferences("12,5", "2", {3, 9}, "   TL"));
    commands.EHESAPLAR();
    auto& s = talvor::state();
    EXPECT_EQ(s.aSecim, (QList<int>{3, 9}));
    EXPECT_EQ(s.nFaiz, 12.5);
    EXPECT_EQ(s.nIlkYatSure, 2.0);
    EXPECT_EQ(s.cParaBirimi, QStringLiteral("   TL"));
    EXPECT_EQ(s.cRaporDosya, reportPath);
    // The file holds cp1254 bytes while the state holds the text itself, so the bytes are decoded
    // before the two are compared.
    const QString text = cp1254::decode(readAll(reportPath));
    EXPECT_EQ(text, s.cRapor);
    EXPECT_TRUE(text.contains(QStringLiteral(" NBD = 988.82 TL\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(" Cari Faiz Oranı, (%): 12.50\r\n")));
    EXPECT_EQ(tones.recorder.played, (QList<QList<Tone>>{doneBeepTones()}));
    EXPECT_EQ(ui->messageCount(), 0);
    EXPECT_TRUE(s.oIslemMesaji.isNull());
}

TEST_F(AnalysisCommandsTest, AReportNameThatIsALinkNeverWritesThroughIt) {
    // CIFTLIK.TXT a link to the open data file: the data file stays as it is.
    const QByteArray data = readAll(dataPath);
    ASSERT_TRUE(QFile::link(dataPath, reportPath));
    ToneRecorderGuard tones;
    {
        ui::ScriptedUiGuard ui;
        ui->pushDialog(preferences("10", "1", {2}));
        commands.EHESAPLAR();
        // The run must be refused here. Replacing the link, as in the second half, is not accepted
        // when it leads to the data file in use.
        ASSERT_EQ(ui->messageCount(), 1);
        EXPECT_EQ(ui->messageTexts().first(),
                  QStringLiteral("Rapor dosyası oluşturmada hata!\nSonra tekrar deneyin.."));
    }
    EXPECT_EQ(readAll(dataPath), data);
    EXPECT_TRUE(QFileInfo(reportPath).isSymLink());

    // A link planted to another file of the user's: the report takes the
    // link's place and the file it pointed to is untouched.
    const QString other = talvortest::tempDir() + "/important.txt";
    {
        // The block closes the file, so its content is on disk before the command runs.
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // QFile::link does not overwrite an existing name, so the first link has to go first.
    ASSERT_TRUE(QFile::remove(reportPath));
    ASSERT_TRUE(QFile::link(other, reportPath));
    {
        ui::ScriptedUiGuard ui;
        ui->pushDialog(preferences("10", "1", {2}));
        commands.EHESAPLAR();
        EXPECT_EQ(ui->messageCount(), 0);
    }
    EXPECT_EQ(readAll(other), QByteArray("keep me"));
    // The name is now a plain file: the report replaced the link instead of being written through
    // it.
    EXPECT_FALSE(QFileInfo(reportPath).isSymLink());
    EXPECT_EQ(cp1254::decode(readAll(reportPath)), talvor::state().cRapor);
    EXPECT_EQ(readAll(dataPath), data);
}

TEST_F(AnalysisCommandsTest, EachRunComputesItsPresentValuesWithItsOwnRate) {
    // Section 4 alone takes the totals computed in its own run, not those of
    // the run before.
    ToneRecorderGuard tones;
    ui::ScriptedUiGuard ui;
    const auto ratioLines = [&] {
        const QStringList lines = cp1254::decode(readAll(reportPath)).split(QStringLiteral("\r\n"));
        const qsizetype title = lines.indexOf(QStringLiteral(" RANTABİLİTE ORANI, RO:"));
        // The ratio lines start three lines below the title. Without the title the result is an
        // empty list, since -1 + 3 would pick two unrelated lines from index 2.
        return title < 0 ? QStringList() : lines.mid(title + 3, 2);
    };
    ui->pushDialog(preferences("10", "1", {4}));
    commands.EHESAPLAR();
    // 768.41 / 1772.73 is 0.433, shown as 0.43.
    EXPECT_EQ(ratioLines(), (QStringList{" RO = 768.41/1772.73", " RO = 0.43"}));
    ui->pushDialog(preferences("20", "1", {4}));
    commands.EHESAPLAR();
    // 784.63 / 1750.00 is 0.448, shown as 0.45. Totals kept from the run at 10 % would repeat the
    // first pair here.
    EXPECT_EQ(ratioLines(), (QStringList{" RO = 784.63/1750.00", " RO = 0.45"}));
    EXPECT_FALSE(talvor::state().cRapor.contains(QStringLiteral("NET BUGÜNKİ DEĞER")));
    EXPECT_EQ(ui->messageCount(), 0);
}

TEST_F(AnalysisCommandsTest, ReportWritesTheRateAsTheDialogLeftIt) {
    // The dialog normalises the rate to five characters: "120" becomes
    // "120.0", and the report's settings block shows that same text.
    ToneRecorderGuard tones;
    ui::ScriptedUiGuard ui;
    // Decimals give way as the whole part grows: 7.00, 12.50, 120.0 and then 1000 with none, since
    // 120.00 would already take six characters.
    const struct {
        const char* typed;
        const char* line;
    } cases[] = {
        {"120", " Cari Faiz Oranı, (%): 120.0\r\n"},
        {"12,5", " Cari Faiz Oranı, (%): 12.50\r\n"},
        {"7", " Cari Faiz Oranı, (%): 7.00\r\n"},
        {"1000", " Cari Faiz Oranı, (%): 1000\r\n"},
    };
    for (const auto& c : cases) {
        ui->pushDialog(preferences(QString::fromUtf8(c.typed), "1", {1}));
        commands.EHESAPLAR();
        // The four expected lines differ, so a report left over from the previous case cannot
        // satisfy this check.
        EXPECT_TRUE(cp1254::decode(readAll(reportPath)).contains(QString::fromUtf8(c.line))) << c.typed;
    }
}

TEST_F(AnalysisCommandsTest, AppraisalThatDoesNotRun) {
    struct Case {
        const char* what;
        bool accept;
        const char* rate;
        const char* period;
        QList<int> sections;
    };
    const Case cases[] = {
        {"cancelled", false, "10", "1", {3}},
        {"rate 0", true, "0", "1", {3}},
        {"period 0", true, "10", "0", {3}},
    };
    for (const Case& c : cases) {
        // Reopening the fixture clears the report name and text, so the empty-state checks below
        // speak for this case alone.
        ASSERT_FALSE(openFixture(folder).isEmpty());
        QFile::remove(reportPath);
        ToneRecorderGuard tones;
        ui::ScriptedUiGuard ui;
        // The cancelled case ignores its rate, period and sections; they only fill the table.
        if (c.accept)
            ui->pushDialog(preferences(c.rate, c.period, c.sections));
        else
            ui->pushDialog([](QDialog* d) {
                static_cast<TERCIHLER_WIN*>(d)->PBIPTAL();
                return 0;
            });
        commands.EHESAPLAR();
        EXPECT_FALSE(QFile::exists(reportPath)) << c.what;
        EXPECT_TRUE(tones.recorder.played.isEmpty()) << c.what;
        EXPECT_EQ(ui->messageCount(), 0) << c.what;
        EXPECT_TRUE(talvor::state().cRaporDosya.isEmpty()) << c.what;
        EXPECT_TRUE(talvor::state().cRapor.isEmpty()) << c.what;
    }
    // The zero rate confirmed with OK is stored.
    EXPECT_EQ(talvor::state().nIlkYatSure, 0.0);
    // This state comes from the last case, with period 0: its rate of 10 is stored too, although
    // the run produced no report.
    EXPECT_EQ(talvor::state().nFaiz, 10.0);
}

TEST_F(AnalysisCommandsTest, AppraisalWithoutAnyYearAmountRowsWritesNothing) {
    auto& s = talvor::state();
    // Column 4 is the 20-character amount in investment, cost and income rows alike, so one loop
    // serves all three tables. Years and items stay, which leaves the blank amount as the only
    // reason for a row not to count.
    for (auto* table : {&s.aYatMas, &s.aIsMas, &s.aIsGel})
        for (auto& row : *table)
            row.set(4, QString(20, ' '));
    ToneRecorderGuard tones;
    ui::ScriptedUiGuard ui;
    ui->pushDialog(preferences("10", "1", {2}));
    commands.EHESAPLAR();
    EXPECT_FALSE(QFile::exists(reportPath));
    EXPECT_TRUE(tones.recorder.played.isEmpty());
    EXPECT_EQ(ui->messageCount(), 0);
    EXPECT_TRUE(s.oIslemMesaji.isNull());
}

TEST_F(AnalysisCommandsTest, AppraisalStopsOnAYearTheTablesCannotHold) {
    // Column 0 of the second income row, two characters wide, which "-3" just fills. The other
    // rows stay valid, so one bad year is enough to stop the run.
    talvor::state().aIsGel[1].set(0, QStringLiteral("-3"));
    ToneRecorderGuard tones;
    ui::ScriptedUiGuard ui;
    ui->pushDialog(preferences("10", "1", {2, 3}));
    commands.EHESAPLAR();
    // Fatal, because first() below needs a non-empty list.
    ASSERT_EQ(ui->messageCount(), 1);
    const ui::UiRequest box = ui->requestsOf(ui::UiRequest::Kind::Message).first();
    EXPECT_EQ(box.caption, QStringLiteral("Hata..."));
    EXPECT_EQ(box.icon, ui::Icon::Stop);
    // The box names the table and quotes the year as it stands in the row.
    EXPECT_EQ(box.text, QStringLiteral("İşletme Gelirleri tablosunda geçersiz yıl: \"-3\"\n"
                                       "Yıl 0 ile 99 arasında bir tam sayı olmalıdır."));
    EXPECT_FALSE(QFile::exists(reportPath));
    EXPECT_TRUE(tones.recorder.played.isEmpty());
}

TEST_F(AnalysisCommandsTest, AppraisalReportThatCannotBeWritten) {
    // An earlier report that is read-only stays as it was.
    QFile old(reportPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski rapor\r\n");
    old.close();
    QFile::setPermissions(reportPath, QFile::ReadOwner | QFile::ReadGroup);
    // A path that differs from this run's report, so that a failed run which still stored its own
    // name would show.
    talvor::state().cRaporDosya = QStringLiteral("/eski/RAPOR.TXT");

    ToneRecorderGuard tones;
    OrderedUi ui(tones.recorder);
    ui.pushDialog(preferences("10", "1", {2}));
    commands.EHESAPLAR();
    ASSERT_EQ(ui.messageCount(), 1);
    const ui::UiRequest box = ui.requestsOf(ui::UiRequest::Kind::Message).first();
    EXPECT_EQ(box.caption, QStringLiteral("Hata..."));
    EXPECT_EQ(box.icon, ui::Icon::Stop);
    EXPECT_EQ(box.buttons, ui::Buttons::Ok);
    EXPECT_EQ(box.text, QStringLiteral("Rapor dosyası oluşturmada hata!\nSonra tekrar deneyin.."));
    EXPECT_EQ(readAll(reportPath), QByteArray("eski rapor\r\n"));
    EXPECT_EQ(talvor::state().cRaporDosya, QStringLiteral("/eski/RAPOR.TXT"));
    // The please-wait dialog closed before the box; the tone after it.
    EXPECT_EQ(ui.alertOpenAtMessage, QList<bool>{false});
    EXPECT_EQ(ui.tonesAtMessage, QList<int>{0});
    EXPECT_EQ(tones.recorder.played.size(), 1);
    // The report text is complete in memory.
    EXPECT_TRUE(talvor::state().cRapor.endsWith(QStringLiteral("<>\r\n")));
    QFile::setPermissions(reportPath, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(AnalysisCommandsTest, ReportInAFolderThatCannotTakeIt) {
    // A folder where the report should go cannot be replaced by a file.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("CIFTLIK.TXT")));
    ToneRecorderGuard tones;
    OrderedUi ui(tones.recorder);
    // THESAP reaches the same kind of write failure as EHESAPLAR, but its message has a blank line
    // and other wording, so the text is checked separately.
    ui.pushDialog(forecast("2010", true, false, false));
    commands.THESAP();
    ASSERT_EQ(ui.messageCount(), 1);
    EXPECT_EQ(ui.messageTexts().first(),
              QStringLiteral("Rapor dosyası oluşturmada hata!\n\nSonra tekrar deneyiniz.."));
    EXPECT_EQ(ui.requestsOf(ui::UiRequest::Kind::Message).first().caption, QStringLiteral("Hata..."));
    // In the forecast the tone sounds before the write, so before the box.
    EXPECT_EQ(ui.tonesAtMessage, QList<int>{1});
    EXPECT_EQ(ui.alertOpenAtMessage, QList<bool>{false});
    EXPECT_TRUE(talvor::state().cRaporDosya.isEmpty());
    // Still a folder, and therefore not part of the listing below, which takes plain files only.
    EXPECT_TRUE(QFileInfo(reportPath).isDir());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"CIFTLIK.TVD"});
}

TEST_F(AnalysisCommandsTest, ForecastThatDoesNotRun) {
    QFile old(reportPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    struct Case {
        const char* what;
        ui::ScriptedUiServices::DialogScript script;
    };
    const Case cases[] = {
        {"year but no box", forecast("2010", false, false, false)},
        {"boxes but no year", forecast("", true, true, true)},
        {"cancelled",
         [](QDialog* d) {
             auto* w = static_cast<UTAHDIALOG*>(d);
             w->OCCSLETAHYIL->setText("2010");
             // Year and boxes are complete at this point, so only the cancel can keep the forecast
             // from running.
             w->PBTSEC();
             w->PBIPTAL();
             return 0;
         }},
    };
    for (const Case& c : cases) {
        ToneRecorderGuard tones;
        ui::ScriptedUiGuard ui;
        ui->pushDialog(c.script);
        commands.THESAP();
        EXPECT_TRUE(tones.recorder.played.isEmpty()) << c.what;
        EXPECT_EQ(ui->messageCount(), 0) << c.what;
        EXPECT_EQ(readAll(reportPath), QByteArray("eski")) << c.what;
        // Nothing resets the state between these cases; the text is still empty only because none
        // of them ran.
        EXPECT_TRUE(talvor::state().cRapor.isEmpty()) << c.what;
    }
}

TEST_F(AnalysisCommandsTest, ForecastReplacesTheEconomicReport) {
    ToneRecorderGuard tones;
    ui::ScriptedUiGuard ui;
    ui->pushDialog(preferences("10", "1", {3}));
    commands.EHESAPLAR();
    ui->pushDialog(forecast("2010", false, true, false));
    commands.THESAP();
    const QString text = cp1254::decode(readAll(reportPath));
    // The heading came from the first run, so its absence shows that the file was replaced and not
    // appended to.
    EXPECT_FALSE(text.contains(QStringLiteral("NET BUGÜNKİ DEĞER")));
    EXPECT_TRUE(text.contains(QStringLiteral("     Yıl:     2010\r\n")));
    EXPECT_EQ(talvor::state().cRaporDosya, reportPath);
    // One tone sequence for each of the two commands.
    EXPECT_EQ(tones.recorder.played.size(), 2);
}
