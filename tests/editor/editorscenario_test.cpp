// The whole road of a report: a data file is opened, the appraisal runs and
// writes its report, the report editor shows it, it is saved as rich text and
// as plain text, printed to a PDF file, and the main menu returns when the
// last editor closes.
#include "analysis/analysiscommands.h"
#include "analysis/tercihlerwin.h"
#include "appraisalfixture.h"
#include "editor/padprint.h"
#include "editor/padtext.h"
#include "editor/standardpadmenu.h"
#include "frame/emptyshellmenu.h"
#include "frame/kvcontrols.h"
#include "frame/toneplayer.h"
#include "platform/core/codepage.h"
#include "platform/core/rtfreader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>

using ui::Reply;

namespace {

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& file) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class EditorScenario : public AppraisalFixture {};

TEST_F(EditorScenario, AppraisalReportIsEditedSavedPrintedAndClosed) {
    const QString data = path("CIFTLIK.TVD");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALVOR_TEST_DATA "/analysis/CIFTLIK.TVD"), data));
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(shell->DOOPENFILE(data));

    ToneRecorderGuard tones;
    ASSERT_TRUE(appraiseWithEverySection());
    const QString report = talvor::state().cRaporDosya;
    ASSERT_FALSE(report.isEmpty());
    const QByteArray reportBytes = readBytes(report);
    ASSERT_FALSE(reportBytes.isEmpty());

    // "Rapor &Editörü": the report under the editor's menu bar.
    ASSERT_TRUE(shell->runCommand(QStringLiteral("WNOTEPAD"), EMPTYSHELLMENU::ReportEditor));
    EXPECT_TRUE(editorMenuShown());
    EXPECT_EQ(shell->actualMenu(), shell->shellMenu());
    ASSERT_EQ(commands->aPadWindows().size(), 1);
    PADWIN* w = commands->aPadWindows().first();
    EXPECT_EQ(w->windowTitle(), report);
    EXPECT_EQ(pad::encodeText(pad::paragraphsOf(w->ODCRICHEDIT->document())), reportBytes);

    // Saved as rich text through "&Farklı Kaydet" with the "*.RTF" filter.
    const QString rich = path("RAPOR");
    ui->pushFile(rich, 1);
    ASSERT_TRUE(shell->runCommand(QStringLiteral("RTFSAVEAS"), STANDARDPADMENU::FileSaveAs));
    EXPECT_EQ(w->CFNAME, rich + ".RTF");
    const rtf::ReadResult r = rtf::read(readBytes(rich + ".RTF"));
    ASSERT_EQ(r.status, rtf::ReadStatus::Ok);
    EXPECT_EQ(pad::encodeText(r.document.plainText().split(QLatin1Char('\n'))), reportBytes);

    // An edit, then saved as plain text with the "*.TXT" filter.
    w->ODCRICHEDIT->moveCursor(QTextCursor::Start);
    type(w, QStringLiteral("Not: "));
    EXPECT_TRUE(shell->shellMenu()->isItemEnabled(STANDARDPADMENU::FileSave));
    const QString plain = path("RAPOR2.TXT");
    ui->pushFile(plain, 0);
    ASSERT_TRUE(shell->runCommand(QStringLiteral("RTFSAVEAS"), STANDARDPADMENU::FileSaveAs));
    EXPECT_EQ(readBytes(plain), "Not: " + reportBytes);
    EXPECT_FALSE(w->LCHANGE());

    // Printed to a PDF file: as many pages as its lines need, no page numbers.
    const QString pdf = path("RAPOR.pdf");
    shell->PRINTER()->setOutputFormat(QPrinter::PdfFormat);
    shell->PRINTER()->setOutputFileName(pdf);
    ASSERT_TRUE(shell->runCommand(QStringLiteral("FILEPRINT"), STANDARDPADMENU::FilePrint));
    const int lines = w->ODCRICHEDIT->document()->blockCount();
    const int expectedPages = pad::pageCount(w->ODCRICHEDIT->document(), shell->PRINTER());
    EXPECT_GE(expectedPages, 1);
    EXPECT_EQ(pdfPages(pdf), expectedPages);
    // Each page holds whole lines, as many as fit: the pages are just enough.
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QStringList pages = text.split(QChar(0x0C), Qt::SkipEmptyParts);
    int printedLines = 0;
    for (const QString& page : pages) {
        const QStringList pageLines = page.split(QLatin1Char('\n'));
        printedLines += int(pageLines.size());
        // No page number at the foot of a page: its last text line is the report's.
        QString last;
        for (const QString& l : pageLines)
            if (!l.trimmed().isEmpty()) last = l.trimmed();
        EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\d+$")).match(last).hasMatch())
            << last.toStdString();
    }
    EXPECT_GE(printedLines, lines - 1);

    // Closing the last editor brings the main menu back, its items by the data file.
    w->CLOSE();
    EXPECT_TRUE(commands->aPadWindows().isEmpty());
    EXPECT_FALSE(editorMenuShown());
    EXPECT_TRUE(shell->shellMenu()->isItemEnabled(EMPTYSHELLMENU::FileClose));
    EXPECT_TRUE(shell->shellMenu()->isItemEnabled(EMPTYSHELLMENU::Economics));
}

TEST_F(EditorScenario, PrintingUsesWholePagesOfThePrintersPage) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Satır %1").arg(i);
    w->ODCRICHEDIT->setLoadedPlainText(lines);
    const QString pdf = path("LINES.pdf");
    QPrinter* printer = shell->PRINTER();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    w->FILEPRINT();

    // Lines per page: the printable height over one line's height, at the
    // layout's 96 dots to the inch.
    const QFontMetricsF fm(w->ODCRICHEDIT->document()->defaultFont());
    const double pageHeight = printer->pageLayout().paintRect(QPageLayout::Inch).height() * 96.0;
    const int expected = pad::pageCount(w->ODCRICHEDIT->document(), printer);
    EXPECT_EQ(pdfPages(pdf), expected);
    EXPECT_GT(expected, 1);
    EXPECT_LT(expected, 200 / int(pageHeight / (fm.height() * 1.5)) + 2); // no page wasted on nothing
    // The fixed-pitch font is as wide as it is high: words keep their physical layout.
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Satır +1\\n"))))
        << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Satır +200\\b"))));
    for (int page = 1; page <= expected; ++page)
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*%1\\s*\\n").arg(page))));
}
