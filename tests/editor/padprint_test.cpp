// Printing from the report editor through a print scheduler of the test's
// own: what the scheduler took (the document's text, its pages and the job's
// name), and what the user is told when it takes nothing.
#include "analysis/analysiscommands.h"
#include "analysis/tercihlerwin.h"
#include "appraisalfixture.h"
#include "editor/padprint.h"
#include "editor/padtext.h"
#include "editor/standardpadmenu.h"
#include "frame/emptyshellmenu.h"
#include "frame/kvcontrols.h"
#include "frame/sampledata.h"
#include "frame/toneplayer.h"
#include "privatecups.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>

using ui::UiRequest;

namespace {

// The lines of a text with their blanks run together, blank lines left out.
QStringList contentLines(const QString& text) {
    QStringList out;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\n\\f]"))))
        if (!line.trimmed().isEmpty()) out << line.simplified();
    return out;
}

// Where two lists of lines first differ, or empty when they are the same.
std::string firstDifference(const QStringList& printed, const QStringList& expected) {
    for (qsizetype i = 0; i < std::max(printed.size(), expected.size()); ++i)
        if (printed.value(i) != expected.value(i))
            return QStringLiteral("line %1: printed \"%2\", expected \"%3\"")
                .arg(i + 1)
                .arg(printed.value(i), expected.value(i))
                .toStdString();
    return {};
}

} // namespace

class PrintService : public AppraisalFixture {
  protected:
    // Whether the scheduler runs before the program starts.
    virtual bool serviceUpAtStart() const { return true; }

    void SetUp() override {
        cups = std::make_unique<PrivateCups>(talvortest::tempDir());
        if (serviceUpAtStart()) {
            QString error;
            ASSERT_TRUE(cups->start(&error)) << error.toStdString();
        }
        AppraisalFixture::SetUp();
    }
    void TearDown() override {
        AppraisalFixture::TearDown();
        cups.reset();
    }

    void startService() {
        QString error;
        ASSERT_TRUE(cups->start(&error)) << error.toStdString();
    }
    // "Yazdır" on the window, through the editor's menu.
    void print(PADWIN* w) {
        shell->mdiArea()->setActiveSubWindow(w->subWindow());
        ASSERT_TRUE(shell->runCommand(QStringLiteral("FILEPRINT"), STANDARDPADMENU::FilePrint));
    }
    // "Yazıcı Ayarı", confirmed with what `setup` does to the printer.
    void printerSetUp(std::function<void(QPrinter*)> setup) {
        ui->pushPrinter(true, std::move(setup));
        ASSERT_TRUE(shell->runCommand(QStringLiteral("FILEPRINTERSETUP"), STANDARDPADMENU::FilePrinterSetup));
    }
    PADWIN* untitledWithLines(int count) {
        PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
        if (!w) return nullptr;
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("Satır %1").arg(i);
        w->ODCRICHEDIT->setLoadedPlainText(lines);
        return w;
    }
    // The sample data file in the program's data folder, appraised with every
    // report section; the report opened in the editor.
    PADWIN* sampleReport() {
        const QString data = folder + QStringLiteral("/Data/") + talvor::sampleDataFileName();
        QDir().mkpath(folder + QStringLiteral("/Data"));
        QString error;
        if (!talvor::writeSampleDataFile(data, &error)) {
            ADD_FAILURE() << error.toStdString();
            return nullptr;
        }
        if (!shell->DOOPENFILE(data)) return nullptr;
        ToneRecorderGuard tones;
        if (!appraiseWithEverySection()) return nullptr;
        if (talvor::state().cRaporDosya.isEmpty()) return nullptr;
        if (!shell->runCommand(QStringLiteral("WNOTEPAD"), EMPTYSHELLMENU::ReportEditor)) return nullptr;
        return commands->aPadWindows().value(0);
    }
    QStringList jobTitles() const {
        QStringList titles;
        for (const PrivateCups::Job& j : cups->jobs())
            titles << j.title;
        return titles;
    }

    std::unique_ptr<PrivateCups> cups;
};

TEST_F(PrintService, TheSampleReportPrintsEveryRowOnOneLineOfAnA4Page) {
    PADWIN* w = sampleReport();
    ASSERT_NE(w, nullptr);
    const QStringList report = pad::paragraphsOf(w->ODCRICHEDIT->document());
    int widest = 0;
    for (const QString& line : report)
        widest = std::max(widest, int(line.size()));
    ASSERT_GE(widest, 90); // the report's widest rules and table rows

    // On screen: every line of the report is one line of the 10-inch line.
    QTextDocument* doc = w->ODCRICHEDIT->document();
    EXPECT_EQ(doc->textWidth(), 10 * w->logicalDpiX());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        doc->documentLayout()->blockBoundingRect(b); // laid out
        ASSERT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
    }

    // On paper, A4 portrait at the default margins, through the print service.
    printerSetUp([](QPrinter* p) {
        p->setPrinterName(QString::fromLatin1(PrivateCups::kQueue));
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(QPageLayout::Portrait);
    });
    print(w);
    EXPECT_EQ(ui->messageCount(), 0) << ui->messageTexts().join('|').toStdString();
    const QList<PrivateCups::Job> jobs = cups->jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first().printer, QString::fromLatin1(PrivateCups::kQueue));
    // What the user sees and what the printer got, kept for a look.
    const QString shots = QStringLiteral(TALVOR_BINARY_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(shell->grab().save(shots + QStringLiteral("/editor-sample-report.png")));
    QFile::remove(shots + QStringLiteral("/editor-sample-report-printed.pdf"));
    EXPECT_TRUE(QFile::copy(cups->documentFile(jobs.first().id),
                            shots + QStringLiteral("/editor-sample-report-printed.pdf")));
    // The printed lines are the report's lines, none broken in two.
    EXPECT_EQ(
        firstDifference(contentLines(cups->documentText(jobs.first().id)), contentLines(report.join('\n'))),
        "");
    EXPECT_GE(cups->documentPages(jobs.first().id), 2);
    EXPECT_EQ(jobs.first().title, QStringLiteral("ORNEK.TXT"));

    // A4 landscape: the same lines, on more pages.
    printerSetUp([](QPrinter* p) { p->setPageOrientation(QPageLayout::Landscape); });
    print(w);
    EXPECT_EQ(ui->messageCount(), 0) << ui->messageTexts().join('|').toStdString();
    ASSERT_EQ(cups->jobs().size(), 2);
    const int landscape = cups->jobs().at(1).id;
    EXPECT_EQ(firstDifference(contentLines(cups->documentText(landscape)), contentLines(report.join('\n'))),
              "");
    EXPECT_GT(cups->documentPages(landscape), cups->documentPages(jobs.first().id));
    EXPECT_TRUE(shell->statusMessage().contains(QString::fromLatin1(PrivateCups::kQueue)))
        << shell->statusMessage().toStdString();
}

// What the print service answers when it takes no job: the message names the
// printer and the reason, nothing is said on the status line, no job is queued.
struct RefusalCase {
    const char* name;
    bool choosePrinter;  // "Yazıcı Ayarı" chose the queue first
    const char* refusal; // "reject": the queue refuses jobs; "stop": the scheduler is stopped
    const char* message;
};

class PrintRefused : public PrintService, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PrintRefused, IsReportedAndNothingIsQueued) {
    const RefusalCase& c = GetParam();
    PADWIN* w = untitledWithLines(3);
    ASSERT_NE(w, nullptr);
    if (c.choosePrinter)
        printerSetUp([](QPrinter* p) { p->setPrinterName(QString::fromLatin1(PrivateCups::kQueue)); });
    const QString refusal = QString::fromLatin1(c.refusal);
    if (refusal == QStringLiteral("reject")) {
        QString output;
        ASSERT_TRUE(
            cups->tool(QStringLiteral("cupsreject"), {QString::fromLatin1(PrivateCups::kQueue)}, &output))
            << output.toStdString();
    } else {
        cups->stop();
    }
    shell->setStatusMessage(QStringLiteral("önceki"));
    print(w);
    ASSERT_EQ(ui->messageCount(), 1);
    const UiRequest box = ui->requestsOf(UiRequest::Kind::Message).first();
    EXPECT_EQ(box.caption, QStringLiteral("Hata..."));
    EXPECT_EQ(box.icon, ui::Icon::Stop);
    EXPECT_EQ(box.text.toStdString(), QString::fromUtf8(c.message).toStdString());
    EXPECT_EQ(shell->statusMessage(), QString());
    startService();
    EXPECT_TRUE(cups->jobs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintRefused,
    ::testing::Values(
        RefusalCase{"QueueRejectsJobs", false, "reject",
                    "Adsız1 yazdırılamıyor...\n\n\"Talvor-Yazici\" yazıcısı şu anda iş kabul etmiyor."},
        RefusalCase{"ChosenQueueRejectsJobs", true, "reject",
                    "Adsız1 yazdırılamıyor...\n\n\"Talvor-Yazici\" yazıcısı şu anda iş kabul etmiyor."},
        RefusalCase{"SchedulerStopped", false, "stop",
                    "Adsız1 yazdırılamıyor...\n\nYazdırma hizmetine ulaşılamıyor: iş varsayılan yazıcıya "
                    "gönderilemedi."},
        RefusalCase{"SchedulerStoppedWithAChosenPrinter", true, "stop",
                    "Adsız1 yazdırılamıyor...\n\nYazdırma hizmetine ulaşılamıyor: iş \"Talvor-Yazici\" "
                    "yazıcısına gönderilemedi."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(PrintService, AChosenPrinterThatIsGoneIsNamedWithTheWayToChooseAnother) {
    PADWIN* w = untitledWithLines(3);
    ASSERT_NE(w, nullptr);
    printerSetUp([](QPrinter* p) { p->setPrinterName(QString::fromLatin1(PrivateCups::kQueue)); });
    QString output;
    ASSERT_TRUE(cups->tool(QStringLiteral("lpadmin"),
                           {QStringLiteral("-x"), QString::fromLatin1(PrivateCups::kQueue)}, &output))
        << output.toStdString();
    print(w);
    ASSERT_EQ(ui->messageCount(), 1);
    EXPECT_EQ(ui->messageTexts().first(),
              QStringLiteral("Adsız1 yazdırılamıyor...\n\n\"Talvor-Yazici\" adlı bir yazıcı yok.\n\n"
                             "\"Yazıcı Ayarı\" ile başka bir yazıcı seçiniz."));
    EXPECT_TRUE(cups->jobs().isEmpty());
}

TEST_F(PrintService, AChosenPrinterThatWasAwayPrintsWhenItIsBack) {
    PADWIN* w = untitledWithLines(3);
    ASSERT_NE(w, nullptr);
    printerSetUp([](QPrinter* p) { p->setPrinterName(QString::fromLatin1(PrivateCups::kQueue)); });
    cups->stop();
    print(w);
    EXPECT_EQ(ui->messageCount(), 1);
    startService();
    print(w); // no new set-up
    EXPECT_EQ(ui->messageCount(), 1) << ui->messageTexts().join('|').toStdString();
    const QList<PrivateCups::Job> jobs = cups->jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first().printer, QString::fromLatin1(PrivateCups::kQueue));
    EXPECT_EQ(jobs.first().title, QStringLiteral("Adsız1"));
    EXPECT_EQ(contentLines(cups->documentText(jobs.first().id)),
              (QStringList{"Satır 1", "Satır 2", "Satır 3"}));
    EXPECT_EQ(shell->statusMessage(), QStringLiteral("Adsız1 \"Talvor-Yazici\" yazıcısına gönderildi."));
}

// The program starts while the print service is away.
class PrintServiceAwayAtStart : public PrintService {
  protected:
    bool serviceUpAtStart() const override { return false; }
};

TEST_F(PrintServiceAwayAtStart, TheDefaultPrinterServesOnceTheServiceIsBack) {
    PADWIN* w = untitledWithLines(2);
    ASSERT_NE(w, nullptr);
    print(w);
    ASSERT_EQ(ui->messageCount(), 1);
    EXPECT_TRUE(ui->messageTexts().first().contains(QStringLiteral("Yazdırma hizmetine ulaşılamıyor")));
    // "Yazıcı Ayarı" opened and cancelled while the service is away.
    ui->pushPrinter(false);
    ASSERT_TRUE(shell->runCommand(QStringLiteral("FILEPRINTERSETUP"), STANDARDPADMENU::FilePrinterSetup));
    startService();
    print(w);
    EXPECT_EQ(ui->messageCount(), 1) << ui->messageTexts().join('|').toStdString();
    const QList<PrivateCups::Job> jobs = cups->jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first().printer, QString::fromLatin1(PrivateCups::kQueue));
    EXPECT_EQ(contentLines(cups->documentText(jobs.first().id)), (QStringList{"Satır 1", "Satır 2"}));
}

TEST_F(PrintService, ThePageRangeOfTheSetUpIsWhatPrints) {
    PADWIN* w = untitledWithLines(300);
    ASSERT_NE(w, nullptr);
    printerSetUp([](QPrinter* p) {
        p->setPrinterName(QString::fromLatin1(PrivateCups::kQueue));
        p->setPageSize(QPageSize(QPageSize::A4));
    });
    print(w); // every page
    printerSetUp([](QPrinter* p) {
        p->setPrintRange(QPrinter::PageRange);
        p->setFromTo(2, 3);
    });
    print(w);
    EXPECT_EQ(ui->messageCount(), 0) << ui->messageTexts().join('|').toStdString();
    const QList<PrivateCups::Job> jobs = cups->jobs();
    ASSERT_EQ(jobs.size(), 2);
    const int all = cups->documentPages(jobs.at(0).id);
    ASSERT_GE(all, 4);
    EXPECT_EQ(cups->documentPages(jobs.at(1).id), 2);
    const QStringList pages = cups->documentText(jobs.at(0).id).split(QChar(0x0C));
    ASSERT_GE(pages.size(), 4);
    EXPECT_EQ(contentLines(cups->documentText(jobs.at(1).id)),
              contentLines(pages.at(1) + '\n' + pages.at(2)));
    // It starts with the line after the first page's last.
    EXPECT_EQ(contentLines(cups->documentText(jobs.at(1).id)).value(0),
              QStringLiteral("Satır %1").arg(contentLines(pages.at(0)).size() + 1));

    // The list of pages the set-up hands the print service ("2,4") is printed the same way.
    printerSetUp([](QPrinter* p) {
        p->setPrintRange(QPrinter::AllPages);
        p->printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                      QStringList{QStringLiteral("page-ranges"), QStringLiteral("2,4")});
    });
    print(w);
    ASSERT_EQ(cups->jobs().size(), 3);
    EXPECT_EQ(cups->documentPages(cups->jobs().at(2).id), 2);
    EXPECT_EQ(contentLines(cups->documentText(cups->jobs().at(2).id)),
              contentLines(pages.at(1) + '\n' + pages.at(3)));
    printerSetUp([](QPrinter* p) {
        p->printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00), QStringList());
        p->setPrintRange(QPrinter::PageRange);
        p->setFromTo(2, 3);
    });

    // The same range printed to a file; a range past the end prints nothing and says so.
    const QString pdf = path("ARALIK.pdf");
    printerSetUp([pdf](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
    });
    print(w);
    EXPECT_EQ(ui->messageCount(), 0) << ui->messageTexts().join('|').toStdString();
    const QString info = [&] {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Adsız1\\n"))))
        << info.toStdString();
    printerSetUp([all](QPrinter* p) { p->setFromTo(all + 1, all + 2); });
    print(w);
    ASSERT_EQ(ui->messageCount(), 1);
    EXPECT_EQ(
        ui->messageTexts().first(),
        QStringLiteral("Adsız1 yazdırılamıyor...\n\nSeçilen sayfalar belgede yok: belge %1 sayfa.").arg(all));
    EXPECT_EQ(cups->jobs().size(), 3);
}
