/*
 * Checks the document writer beneath the drawing calls: number and string formatting, page
 * geometry, object numbering, the chunked output buffer, and the writing of the file. A document
 * goes from OPEN through ADDPAGE to CLOSE, and OUTPUT closes it first if it is still open; calls
 * outside that order must fail with a fixed text and leave the document as it was. The file tests
 * make the disk refuse the document and then look at what is left in the folder. Errors are
 * compared through errorOf, which returns the message or "(no error)".
 */
#include "pdftesthelpers.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace pdftest;

TEST(NppdfFormat, NumbersAreTrimmedAndLocaleFree) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.8346456693, 6, "2.834646"},
        {841.9, 4, "841.9"},
        {1, 6, "1"},
        {100, 2, "100"},
        {0, 3, "0"},
        {-1.5, 2, "-1.5"},
        {0.0001, 2, "0"},
        {-0.0001, 3, "0"},
        {123456789.5, 1, "123456789.5"},
        {1e12, 2, "1000000000000"},
        {0.5, 1, "0.5"},
        {10, 4, "10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_FMTREAL(c.value, c.decimals), QByteArray(c.text)) << c.value;
}

TEST(NppdfFormat, NonFiniteValuesNeverReachTheFile) {
    // PDF has no notation for NaN or infinity, so both become 0. A huge finite value is written
    // out in full: 1e300 has 301 digits.
    EXPECT_EQ(_FMTREAL(std::numeric_limits<double>::quiet_NaN(), 4), "0");
    EXPECT_EQ(_FMTREAL(std::numeric_limits<double>::infinity(), 4), "0");
    EXPECT_EQ(_FMTREAL(1e300, 2).size(), 301);
    EXPECT_FALSE(_FMTREAL(1e300, 2).contains('*'));
}

TEST(NppdfFormat, EscapeBackslashAndParentheses) {
    Probe pdf;
    // These three characters delimit or escape PDF strings, so each gets a backslash. Bytes above
    // 127 pass unchanged.
    EXPECT_EQ(pdf._ESCAPE("a(b)\\c"), "a\\(b\\)\\\\c");
    EXPECT_EQ(pdf._ESCAPE("\xfe\xe7 plain"), "\xfe\xe7 plain");
}

TEST(NppdfCore, EmptyPageDocumentIsExactlyTheGoldenFile) {
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    const QString out = talvortest::tempDir() + "/empty.pdf";
    // There is no CLOSE before this: OUTPUT finishes the open document itself. The comparison with
    // the stored file is byte for byte, so any change in spacing, order or numbering shows here.
    pdf.OUTPUT(out);
    EXPECT_EQ(readFile(out), readFile(TALVOR_TEST_DATA "/pdf/emptypage.pdf"));
}

TEST(NppdfCore, UnitsAndOrientationsSetTheGeometry) {
    struct Case {
        const char* orientation;
        const char* unit;
        double width, height, margin, trigger;
        const char* cmLine;
        const char* widthLine;
    } cases[] = {
        {"P", "mm", 210.01, 297, 10, 277, "2.834646 0 0 2.834646 0 841.9 cm", "0.2 w"},
        {"p", "pt", 595.3, 841.9, 28.35, 841.9 - 56.7, "1 0 0 1 0 841.9 cm", "0.567 w"},
        {"portrait", "in", 8.27, 11.69, 0.39, 11.69 - 0.78, "72 0 0 72 0 841.9 cm", "0.008 w"},
        {"P", "cm", 21, 29.7, 1, 27.7, "28.346457 0 0 28.346457 0 841.9 cm", "0.02 w"},
        {"Landscape", "mm", 297, 210.01, 10, 190.01, "2.834646 0 0 2.834646 0 595.3 cm", "0.2 w"},
        {"L", "pt", 841.9, 595.3, 28.35, 595.3 - 56.7, "1 0 0 1 0 595.3 cm", "0.567 w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " " + c.unit);
        Probe pdf(c.orientation, c.unit);
        EXPECT_DOUBLE_EQ(pdf.pageWidth(), c.width);
        EXPECT_DOUBLE_EQ(pdf.pageHeight(), c.height);
        EXPECT_DOUBLE_EQ(pdf.leftMargin(), c.margin);
        EXPECT_DOUBLE_EQ(pdf.topMargin(), c.margin);
        EXPECT_DOUBLE_EQ(pdf.cellMargin(), c.margin / 10);
        // The trigger is the result of a subtraction and may differ in the last bits, hence the
        // tolerance.
        EXPECT_NEAR(pdf.trigger(), c.trigger, 1e-9);
        pdf.OPEN();
        pdf.ADDPAGE();
        pdf.CLOSE();
        const QList<QByteArray> lines = pageContent(pdf.documentBytes());
        // An empty page holds exactly the scale, the line cap and the line width; the indexes
        // below rely on it.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], c.cmLine);
        EXPECT_EQ(lines[1], "2 J");
        EXPECT_EQ(lines[2], c.widthLine);
    }
}

TEST(NppdfCore, WrongOrientationOrUnitIsAnError) {
    // The orientation is lowered before it is checked, so the message shows x for X, and whole
    // words are accepted. The unit is taken as given, so MM is refused.
    EXPECT_EQ(errorOf([] { Probe("X", "mm"); }), "Incorrect orientation: x");
    EXPECT_EQ(errorOf([] { Probe("P", "MM"); }), "Incorrect unit: MM");
    EXPECT_EQ(errorOf([] { Probe("landscape", "mm"); }), "(no error)");
}

TEST(NppdfCore, ErrorReporterGetsCaptionAndPrefixedText) {
    QString caption, text;
    // The reporter is static and holds references to the two local strings, so it must be removed
    // before they go out of scope. It gets the prefixed text, while errorOf sees the bare message.
    NPPDF::setErrorReporter([&](const QString& c, const QString& t) {
        caption = c;
        text = t;
    });
    Probe pdf;
    pdf.OPEN();
    EXPECT_EQ(errorOf([&] { pdf.CLOSE(); }), "Document contains no page");
    NPPDF::setErrorReporter(nullptr);
    EXPECT_EQ(caption, "PDF Error");
    EXPECT_EQ(text, "NPPDF error: Document contains no page");
}

TEST(NppdfCore, DisplayModesWriteTheirOpenAction) {
    struct Case {
        const char* mode;
        int zoom;
        const char* line;
    } cases[] = {
        {"fullpage", 0, "/OpenAction [2 0 R /Fit]"},
        {"fullwidth", 0, "/OpenAction [2 0 R /FitH null]"},
        {"real", 0, "/OpenAction [2 0 R /XYZ null null 1]"},
        {"default", 0, "/OpenAction [2 0 R /XYZ null null 0]"},
        {"zoom", 150, "/OpenAction [2 0 R /XYZ null null 1.5]"},
    };
    for (const Case& c : cases) {
        Probe pdf;
        pdf.SETDISPLAYMODE(c.mode, c.zoom);
        pdf.OPEN();
        pdf.ADDPAGE();
        pdf.CLOSE();
        EXPECT_TRUE(pdf.documentBytes().contains(QByteArray("\n") + c.line + "\n")) << c.mode;
    }
    Probe pdf;
    EXPECT_EQ(errorOf([&] { pdf.SETDISPLAYMODE("Fullpage"); }), "Incorrect display mode: Fullpage");
}

TEST(NppdfCore, DocumentInformationIsEscapedAndBlankFieldsLeftOut) {
    Probe pdf;
    pdf.SETTITLE("a(b)\\c");
    // A field of nothing but white space counts as blank, just like an empty one, so neither the
    // subject nor the keywords appear below.
    pdf.SETSUBJECT(" \t\r\n");
    pdf.SETAUTHOR("Ayşe");
    pdf.SETKEYWORDS("");
    pdf.SETCREATOR("Talvor");
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.CLOSE();
    const QByteArray doc = pdf.documentBytes();
    const int at = doc.indexOf("<< /Producer (NPPDF 0.9)\n");
    ASSERT_GT(at, 0);
    EXPECT_EQ(doc.mid(at, doc.indexOf("endobj", at) - at),
              "<< /Producer (NPPDF 0.9)\n/Title (a\\(b\\)\\\\c)\n/Author (Ayşe)\n/Creator (Talvor)\n"
              "/CreationDate (D:20261217120000) >>\n");
}

TEST(NppdfCore, TwoPagesAreListedAsKids) {
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.ADDPAGE();
    EXPECT_EQ(pdf.PAGENO(), 2);
    pdf.CLOSE();
    const QByteArray doc = pdf.documentBytes();
    // Object 1 is the page tree. Each page takes three numbers, for the page, its content and the
    // content's length, so page 2 starts at 5. Information and catalog follow as 8 and 9, and Size
    // is 10 because it also counts entry 0.
    EXPECT_TRUE(doc.contains("\n/Kids [2 0 R 5 0 R ]\n/Count 2\n"));
    EXPECT_TRUE(doc.contains("\n5 0 obj\n<< /Type /Page\n/Parent 1 0 R\n/Contents 6 0 R >>\n"));
    EXPECT_TRUE(doc.contains("\n6 0 obj\n<< /Length 7 0 R >>\nstream\n"));
    EXPECT_TRUE(doc.contains("trailer\n<< /Size 10\n/Root 9 0 R\n/Info 8 0 R >>\n"));
    EXPECT_TRUE(xrefIsConsistent(doc));
}

TEST(NppdfCore, ObjectLimitIs8192) {
    Probe pdf;
    pdf.OPEN();
    // OPEN has already used number 1, so the loop starts at 2 and its last call takes number 8192.
    for (int i = 2; i <= 8192; ++i)
        pdf._NEWOBJ();
    EXPECT_EQ(pdf.objectCount(), 8192);
    EXPECT_EQ(errorOf([&] { pdf._NEWOBJ(); }), "Too many objects");
}

TEST(NppdfCore, BufferChunksNeverSplitALine) {
    Probe pdf;
    pdf.OPEN(); // 9 bytes
    // A chunk holds 65520 bytes and a piece is never divided, so one byte more than that can never
    // fit. The refused piece leaves the buffer as it was, which the exact fill in the next line
    // depends on: 9 + 65511 = 65520.
    EXPECT_EQ(errorOf([&] { pdf._BUFOUT(QByteArray(65521, 'x')); }), "Buffer size too large");
    pdf._BUFOUT(QByteArray(65511, 'a')); // fills the first chunk exactly
    EXPECT_EQ(pdf.chunkCount(), 1);
    // The first chunk is full, so this byte opens the second one. The returned value is 65520 + 1,
    // the length of the document so far.
    EXPECT_EQ(pdf._BUFOUT("b"), 65521u);
    EXPECT_EQ(pdf.chunkCount(), 2);
    pdf._BUFOUT(QByteArray(65519, 'c')); // 1 + 65519 = 65520: still the second chunk
    EXPECT_EQ(pdf.chunkCount(), 2);
    pdf._BUFOUT(QByteArray(65520, 'd'));
    EXPECT_EQ(pdf.chunkCount(), 3);
    // An empty piece adds no bytes; the sum below has no term for it.
    pdf._BUFOUT("");
    EXPECT_EQ(pdf.bufferLength(), 9u + 65511 + 1 + 65519 + 65520);
    EXPECT_EQ(pdf.documentBytes().size(), int(pdf.bufferLength()));
}

TEST(NppdfCore, OffsetsCountOnlyUsedBytesAcrossChunks) {
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    // Lines that leave free space at chunk ends.
    for (int i = 0; i < 5; ++i)
        pdf._OUT(QByteArray(40000, '%'));
    pdf.ADDPAGE();
    pdf.CLOSE();
    EXPECT_GE(pdf.chunkCount(), 5);
    EXPECT_TRUE(xrefIsConsistent(pdf.documentBytes()));
}

TEST(NppdfCore, DocumentSizeLimitIs1024Chunks) {
    Probe pdf;
    pdf.OPEN();
    // Together with the 9 bytes from OPEN this fills the first chunk exactly. The loop adds 1023
    // more full ones, so a single further byte would need chunk 1025.
    pdf._BUFOUT(QByteArray(65520 - 9, 'y'));
    const QByteArray big(65520, 'x');
    for (int i = 1; i < 1024; ++i)
        pdf._BUFOUT(big);
    EXPECT_EQ(pdf.chunkCount(), 1024);
    EXPECT_EQ(errorOf([&] { pdf._BUFOUT("z"); }), "PDF file is too large");
}

TEST(NppdfCore, OrderIsGuarded) {
    Probe fresh;
    // Without OPEN, drawing and output have different messages: drawing needs an open document,
    // output needs any document at all.
    EXPECT_EQ(errorOf([&] { fresh.ADDPAGE(); }), "Document is not open");
    EXPECT_EQ(errorOf([&] { fresh.OUTPUT(talvortest::tempDir() + "/x.pdf"); }), "No document to write");
    EXPECT_EQ(errorOf([&] { fresh.CELL(10, 5, "x"); }), "Document is not open");

    Probe noPage;
    noPage.OPEN();
    // A refused second OPEN does no harm: the calls after it still find the open document without
    // a page.
    EXPECT_EQ(errorOf([&] { noPage.OPEN(); }), "Document has already been started");
    EXPECT_EQ(errorOf([&] { noPage.LINE(0, 0, 1, 1); }), "No page has been added");
    EXPECT_EQ(errorOf([&] { noPage.OUTPUT(talvortest::tempDir() + "/x.pdf"); }), "Document contains no page");

    Probe closed;
    closed.OPEN();
    closed.ADDPAGE();
    closed.CLOSE();
    const QByteArray doc = closed.documentBytes();
    EXPECT_EQ(errorOf([&] { closed.RECT(1, 1, 2, 2, "F"); }), "Document is not open");
    EXPECT_EQ(errorOf([&] { closed.ADDPAGE(); }), "Document is not open");
    EXPECT_EQ(errorOf([&] { closed.CLOSE(); }), "Document is not open");
    // Setters are allowed after CLOSE and raise no error, but they must not write. Any byte added
    // now would come after the end of the finished document.
    closed.SETDRAWCOLOR(255, 0, 0);
    closed.SETFILLCOLOR(255, 0, 0);
    closed.SETLINEWIDTH(2);
    closed.SETFONT("courier", "", 10);
    closed.SETFONTSIZE(11);
    EXPECT_EQ(closed.documentBytes(), doc);
}

TEST(NppdfCore, OutputTwiceWritesTheSameFile) {
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    const QString dir = talvortest::tempDir();
    pdf.OUTPUT(dir + "/a.pdf");
    // The first OUTPUT has closed the document. The second must skip that step, since closing
    // twice is an error, and write the same bytes again.
    pdf.OUTPUT(dir + "/b.pdf");
    // Two unreadable or empty files would also compare equal, so the content is checked first.
    EXPECT_FALSE(readFile(dir + "/a.pdf").isEmpty());
    EXPECT_EQ(readFile(dir + "/a.pdf"), readFile(dir + "/b.pdf"));
}

TEST(NppdfCore, FailedOutputKeepsTheOldFile) {
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    const QString dir = talvortest::tempDir();
    const QString missing = dir + "/no/such/folder/x.pdf";
    EXPECT_EQ(errorOf([&] { pdf.OUTPUT(missing); }), "Unable to create output file: " + missing);
    // A folder in the way of the file: the old content is not touched.
    const QString target = dir + "/keep.pdf";
    ASSERT_TRUE(writeFile(target, "old"));
    // Without write permission on the folder no new file can be made in it, although keep.pdf
    // itself stays writable. The permissions are given back before the checks, so that a failed
    // check does not leave a locked folder behind.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString err = errorOf([&] { pdf.OUTPUT(target); });
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A user such as root may write regardless of the mode. OUTPUT then succeeds and there is no
    // failure to look at.
    if (QFileInfo(dir).isWritable() && err == "(no error)")
        GTEST_SKIP() << "running with rights that ignore modes";
    EXPECT_EQ(err, "Unable to create output file: " + target);
    EXPECT_EQ(readFile(target), "old");
}

TEST(NppdfCore, DestroyReleasesTheBuffer) {
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.CLOSE();
    pdf.DESTROY();
    EXPECT_EQ(pdf.bufferLength(), 0u);
    EXPECT_EQ(errorOf([&] { pdf.OUTPUT(talvortest::tempDir() + "/x.pdf"); }), "No document to write");
}

TEST(NppdfCore, ADestroyedDocumentCannotBeContinuedOrStartedAgain) {
    const QString out = talvortest::tempDir() + "/x.pdf";
    // Released while still open: drawing and output have no document any more.
    Probe open;
    open.OPEN();
    open.ADDPAGE();
    open.DESTROY();
    EXPECT_EQ(errorOf([&] { open.CELL(10, 5, "x"); }), "Document is not open");
    EXPECT_EQ(errorOf([&] { open.ADDPAGE(); }), "Document is not open");
    EXPECT_EQ(errorOf([&] { open.OUTPUT(out); }), "No document to write");
    // Released after closing: the old page and object counts would make a second
    // document in the same writer corrupt.
    Probe closed;
    closed.OPEN();
    closed.ADDPAGE();
    closed.CLOSE();
    closed.DESTROY();
    EXPECT_EQ(errorOf([&] { closed.OPEN(); }), "Document has already been started");
    EXPECT_EQ(errorOf([&] { closed.OUTPUT(out); }), "No document to write");
    // None of the refused calls may have created the file, not even an empty one.
    EXPECT_FALSE(QFile::exists(out));
}

namespace {
// Header and footer hooks that draw.
class Report : public Probe {
  public:
    int headers = 0;
    int footers = 0;
    void HEADER() override {
        ++headers;
        SETLINEWIDTH(1);
        SETDRAWCOLOR(255, 0, 0);
        SETFONT("times", "B", 20);
        // A cell below the trigger would break the page; inside the hook it must not.
        SETY(290);
        CELL(0, 10, "Header");
        // Moves the position back to the top margin, away from the bottom of the page where the
        // header cell left it.
        SETY(topMargin());
    }
    void FOOTER() override {
        ++footers;
        // 297 - 15 = 282 is already past the trigger at 277, so the footer too needs page breaks
        // to be off while it runs.
        SETY(-15);
        CELL(0, 10, "Page " + QByteArray::number(PAGENO()));
    }
};
} // namespace

TEST(NppdfCore, HooksRunOncePerPageAndTheStateIsRestoredAfterThem) {
    Report pdf;
    pdf.OPEN();
    pdf.SETFONT("helvetica", "", 10);
    pdf.SETFILLCOLOR(200, -1, -1);
    pdf.ADDPAGE();
    pdf.ADDPAGE();
    pdf.CLOSE();
    EXPECT_EQ(pdf.headers, 2);
    EXPECT_EQ(pdf.footers, 2);
    EXPECT_EQ(pdf.PAGENO(), 2);
    const QByteArray doc = pdf.documentBytes();
    const QList<QByteArray> p2 = pageContent(doc, 2);
    ASSERT_GE(p2.size(), 12);
    EXPECT_EQ(p2[1], "2 J");
    EXPECT_EQ(p2[2], "0.2 w");
    EXPECT_EQ(p2[3], "BT /F1 3.53 Tf ET");
    EXPECT_EQ(p2[4], "0.784 g");
    // The header's own lines, then the restored width, font and draw colour.
    EXPECT_EQ(p2[5], "1 w");
    EXPECT_EQ(p2[6], "1 0 0 RG");
    // Times is the second font, hence F2, and 20 pt are 7.06 mm.
    EXPECT_EQ(p2[7], "BT /F2 7.06 Tf ET");
    EXPECT_TRUE(p2[8].endsWith("(Header) Tj ET Q")) << p2[8].constData();
    EXPECT_EQ(p2[9], "0.2 w");
    EXPECT_EQ(p2[10], "BT /F1 3.53 Tf ET");
    // The header's red draw colour goes back to black. The grey fill needs no line here, because
    // the header did not change it.
    EXPECT_EQ(p2[11], "0 G");
    EXPECT_TRUE(p2.last().contains("(Page 2) Tj ET")) << p2.last().constData();
    EXPECT_TRUE(xrefIsConsistent(doc));
}

TEST(NppdfCore, OutputReplacesTheFileInsteadOfTruncatingIt) {
    // A second name for the old file keeps the old bytes: the document went to a
    // new file that was renamed over the target.
    const QString dir = talvortest::tempDir();
    const QString target = dir + "/report.pdf";
    ASSERT_TRUE(writeFile(target, "old"));
    // A hard link is a second name for the same data, so writing into the old file would change
    // what alias shows.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(dir + "/alias").constData()),
              0);
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.OUTPUT(target);
    EXPECT_EQ(readFile(dir + "/alias"), "old");
    EXPECT_TRUE(readFile(target).startsWith("%PDF-1.3\n"));
}

namespace {
// An ERROR override that only takes note and returns.
class Quiet : public Probe {
  public:
    QStringList seen;
    void ERROR(const QString& message) override { seen << message; }
};
} // namespace

TEST(NppdfCore, AnOperationStopsEvenWhenAnErrorOverrideReturns) {
    Quiet pdf;
    pdf.OPEN();
    // The override returns without throwing, yet CLOSE still ends with the error. Otherwise it
    // would go on to write the rest of a document without pages; the unchanged header below shows
    // that it did not.
    EXPECT_EQ(errorOf([&] { pdf.CLOSE(); }), "Document contains no page");
    EXPECT_EQ(pdf.seen, QStringList{"Document contains no page"});
    EXPECT_EQ(pdf.documentBytes(), "%PDF-1.3\n");
}

TEST(NppdfCore, AWriteThatFailsKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const QString dir = talvortest::tempDir();
    const QString target = dir + "/keep.pdf";
    ASSERT_TRUE(writeFile(target, "old"));
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    // Files of this process may grow to 100 bytes only: the document cannot be written.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write just fails, and OUTPUT can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString err = errorOf([&] { pdf.OUTPUT(target); });
    // The old limit returns before any check runs, because a failing check may itself need to
    // write output. The signal handler comes back only after that.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(err, "Error writing output file");
    EXPECT_EQ(readFile(target), "old");
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.pdf"});
    // With room again the same document is written.
    pdf.OUTPUT(target);
    EXPECT_TRUE(readFile(target).endsWith("%%EOF\n"));
}
