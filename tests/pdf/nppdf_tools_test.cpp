// Documents checked with Debian's PDF tools: qpdf and poppler-utils.
#include "pdftesthelpers.h"
#include "testmain.h"

#include <QBuffer>
#include <QImage>

using namespace pdftest;

namespace {

// A document with text, cells, drawing and pictures of every kind on three pages.
QString writeSample(const QString& dir) {
    // Each spec gives width, height, bit depth and colour type, then the samples: 4 x 4 grey bytes
    // make 16. The two transparency bytes form the 16-bit grey value 0x0040, which is the value of
    // every pixel. The byte arrays with zeros carry an explicit length because a plain string
    // literal would end at its first zero byte.
    const PngSpec grey{4, 4, 8, 0, 0, QByteArray(16, '\x40'), {}, QByteArray("\0\x40", 2), true};
    const PngSpec rgb{2, 2, 8, 2, 0, QByteArray(12, '\x7f'), {}, {}, true};
    // Four-bit samples pack two pixels into a byte, so the rows hold the palette indexes 0, 1 and
    // 1, 0. Index 0 is black and index 1 yellow. The single transparency byte makes index 0 fully
    // transparent; index 1 has no entry and stays opaque.
    const PngSpec pal{
        2,   2, 4, 3, 0, QByteArray("\x01\x10", 2), QByteArray("\0\0\0\xff\xff\0", 6), QByteArray(1, '\0'),
        true};
    writeFile(dir + "/grey.png", makePng(grey));
    writeFile(dir + "/rgb.png", makePng(rgb));
    writeFile(dir + "/pal.png", makePng(pal));
    // The copies swap the transparency round, so grey, RGB and palette pictures each occur with
    // and without it. The RGB key is three 16-bit values of 0x007f, again the colour of every
    // pixel.
    PngSpec greyPlain = grey, rgbMasked = rgb, palPlain = pal;
    greyPlain.trns.clear();
    rgbMasked.trns = QByteArray("\0\x7f\0\x7f\0\x7f", 6);
    palPlain.trns.clear();
    writeFile(dir + "/grey2.png", makePng(greyPlain));
    writeFile(dir + "/rgb2.png", makePng(rgbMasked));
    writeFile(dir + "/pal2.png", makePng(palPlain));
    QImage photo(32, 16, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    photo.save(dir + "/photo.jpg", "JPG");
    // The PPM is not placed in the document; it is the input from which cjpeg makes the
    // progressive grey JPEG.
    photo.save(dir + "/photo.ppm", "PPM");
    runTool("cjpeg", {"-progressive", "-grayscale", "-outfile", dir + "/prog.jpg", dir + "/photo.ppm"});

    Probe pdf("P", "mm", fontDir(), dir + "/");
    pdf.SETTITLE("Sample (test)");
    pdf.SETAUTHOR("Talvor");
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.SETFONT("helvetica", "B", 14);
    pdf.CELL(0, 10, "Harvest forecast", 1, 1, "C");
    pdf.SETFONT("times", "", 11);
    // Brackets and backslashes have a meaning of their own inside PDF strings, so this text
    // reaches the reader intact only if the writer escapes them. TextIsFound looks for both.
    pdf.MULTICELL(90, 5,
                  "The quick brown fox jumps over the lazy dog while the farmer counts the bales of hay "
                  "in the barn.\r\nSecond paragraph (with brackets) and a backslash \\ here.",
                  1, "J");
    pdf.SETFILLCOLOR(255, 0, 0);
    // FilledRectangleShowsItsColourWhereItBelongs samples points at 70 and 95 mm across, 110 mm
    // down; move them together with this rectangle.
    pdf.RECT(50, 100, 40, 20, "F");
    pdf.SETDRAWCOLOR(0, 0, 255);
    pdf.SETLINEWIDTH(0.5);
    pdf.LINE(10, 150, 200, 150);
    pdf.SETTEXTCOLOR(0, 128, 0);
    pdf.DRAWTEXT(10, 160, "Green words");
    // The order of these eight pictures is the order of the rows in
    // PicturesAreListedWithTheirKinds, so a picture added or moved here changes the tables there.
    pdf.IMAGE("grey.png", 10, 170, 20);
    pdf.IMAGE("rgb.png", 40, 170, 20);
    pdf.IMAGE("pal.png", 70, 170, 20);
    pdf.IMAGE("photo.jpg", 100, 170, 32);
    pdf.IMAGE("prog.jpg", 140, 170, 32);
    pdf.IMAGE("grey2.png", 10, 200, 20);
    pdf.IMAGE("rgb2.png", 40, 200, 20);
    pdf.IMAGE("pal2.png", 70, 200, 20);
    pdf.ADDPAGE();
    // Sixty rows of 6 mm need 360 mm, more than the page holds. ADDPAGE is called twice, so the
    // third page that TextIsFound expects has to come from the automatic page break.
    for (int i = 0; i < 60; ++i)
        pdf.CELL(0, 6, "Row " + QByteArray::number(i), 0, 1);
    const QString out = dir + "/sample.pdf";
    pdf.OUTPUT(out);
    return out;
}

// The value -1 lies outside the sample range 0 to 255, so a pixel that could not be read fails any
// comparison with a real colour.
struct Pixel {
    int r = -1, g = -1, b = -1;
};

// Reads a binary PPM (P6, maxval 255).
Pixel pixelAt(const QByteArray& ppm, int x, int y) {
    QList<QByteArray> fields;
    int pos = 0;
    // Collects the four header fields, split at white space: the mark P6, width, height and the
    // largest sample value.
    while (fields.size() < 4 && pos < ppm.size()) {
        while (pos < ppm.size() && QChar(ppm[pos]).isSpace())
            ++pos;
        const int start = pos;
        while (pos < ppm.size() && !QChar(ppm[pos]).isSpace())
            ++pos;
        fields << ppm.mid(start, pos - start);
    }
    // Exactly one white space byte ends the header. Skipping more could swallow samples that
    // happen to have the value of a blank or newline.
    ++pos;
    if (fields.size() < 4 || fields[0] != "P6") return {};
    const int w = fields[1].toInt();
    // Rows follow each other from the top with three bytes a pixel. After the 11-byte header
    // "P6\n4 2\n255\n", pixel (1, 1) starts at 11 + (1 * 4 + 1) * 3 = 26.
    const int at = pos + (y * w + x) * 3;
    if (at + 2 >= ppm.size()) return {};
    // The casts keep a sample of 255 from turning into -1 where char is signed.
    return {quint8(ppm[at]), quint8(ppm[at + 1]), quint8(ppm[at + 2])};
}

// The sample is written once for the whole suite and the tests share it, so a test must not change
// the file.
class NppdfTools : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new QString(talvortest::tempDir());
        file = new QString(writeSample(*dir));
    }
    static void TearDownTestSuite() {
        delete dir;
        delete file;
    }
    static QString* dir;
    static QString* file;
};
QString* NppdfTools::dir = nullptr;
QString* NppdfTools::file = nullptr;

} // namespace

// qpdf also exits with a non-zero code for mere warnings, so 0 demands more than a readable file.
// The cross-reference offsets are then compared with the bytes themselves.
TEST_F(NppdfTools, QpdfFindsNoFault) {
    QByteArray out;
    EXPECT_EQ(runTool("qpdf", {"--check", *file}, &out), 0) << out.constData();
    EXPECT_TRUE(out.contains("No syntax or stream encoding errors found")) << out.constData();
    EXPECT_TRUE(xrefIsConsistent(readFile(*file)));
}

// Checks a stored file instead of the sample, so a failure here does not come from writeSample.
TEST_F(NppdfTools, GoldenEmptyPagePassesQpdf) {
    QByteArray out;
    EXPECT_EQ(runTool("qpdf", {"--check", TALVOR_TEST_DATA "/pdf/emptypage.pdf"}, &out), 0)
        << out.constData();
}

TEST_F(NppdfTools, TextIsFound) {
    QByteArray out;
    ASSERT_EQ(runTool("pdftotext", {"-layout", *file, "-"}, &out), 0) << out.constData();
    // The layout mode pads with blanks and breaks lines; folding all white space into single
    // blanks lets a phrase match across both.
    const QByteArray flat = out.simplified();
    for (const char* words : {"Harvest forecast", "The quick brown fox", "(with brackets)",
                              "backslash \\ here", "Green words", "Row 0", "Row 59"})
        EXPECT_TRUE(flat.contains(words)) << words << "\n" << out.constData();
    ASSERT_EQ(runTool("pdfinfo", {*file}, &out), 0);
    // pdfinfo pads its labels to a fixed column, so the blanks are part of the expected text.
    EXPECT_TRUE(out.contains("Title:           Sample (test)")) << out.constData();
    EXPECT_TRUE(out.contains("Pages:           3")) << out.constData();
}

TEST_F(NppdfTools, FilledRectangleShowsItsColourWhereItBelongs) {
    const QString prefix = *dir + "/page";
    QByteArray messages;
    // At 72 dots per inch one pixel is one PDF point. The single-file option leaves the page
    // number out of the name, which gives page.ppm.
    ASSERT_EQ(
        runTool("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-singlefile", *file, prefix}, &messages), 0);
    EXPECT_FALSE(messages.contains("Error")) << messages.constData();
    const QByteArray ppm = readFile(prefix + ".ppm");
    // The rectangle spans 50-90 mm across and 100-120 mm down: 1 mm is 72 / 25.4 pixels.
    auto px = [](double mm) { return int(mm * 72 / 25.4); };
    // 70 and 110 mm become pixel (198, 311), well within the rectangle's 141 to 255 across and 283
    // to 340 down. Both the image and the writer count downwards from the top, so y needs no
    // turning.
    const Pixel inside = pixelAt(ppm, px(70), px(110));
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(inside.b, 0);
    // 95 mm is pixel 269, some 14 pixels right of the edge, where the paper must still be white.
    const Pixel outside = pixelAt(ppm, px(95), px(110));
    EXPECT_EQ(outside.r, 255);
    EXPECT_EQ(outside.g, 255);
    EXPECT_EQ(outside.b, 255);
}

TEST_F(NppdfTools, PicturesAreListedWithTheirKinds) {
    QByteArray out;
    ASSERT_EQ(runTool("pdfimages", {"-list", *file}, &out), 0) << out.constData();
    // page num type width height color comp bpc enc ...
    QList<QList<QByteArray>> rows;
    // The first two lines are the column titles and a rule.
    for (const QByteArray& line : out.split('\n').mid(2))
        if (!line.trimmed().isEmpty()) rows << line.simplified().split(' ');
    // Transparency must not add mask pictures of its own, which would be listed as further rows.
    // The assertion also guards the indexing below.
    ASSERT_EQ(rows.size(), 8) << out.constData();
    const char* expect[8][5] = {
        {"4", "4", "gray", "1", "8"},  {"2", "2", "rgb", "3", "8"},    {"2", "2", "index", "1", "4"},
        {"32", "16", "rgb", "3", "8"}, {"32", "16", "gray", "1", "8"}, {"4", "4", "gray", "1", "8"},
        {"2", "2", "rgb", "3", "8"},   {"2", "2", "index", "1", "4"},
    };
    // "jpeg" shows that the two photographs are stored as JPEG data; the PNG pictures are listed
    // as "image".
    const char* enc[8] = {"image", "image", "image", "jpeg", "jpeg", "image", "image", "image"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // value() gives an empty array for a missing column, so a short row fails the comparison
        // instead of reading past the end.
        EXPECT_EQ(rows[i].value(2), "image");
        EXPECT_EQ(rows[i].value(3), expect[i][0]);
        EXPECT_EQ(rows[i].value(4), expect[i][1]);
        EXPECT_EQ(rows[i].value(5), expect[i][2]);
        EXPECT_EQ(rows[i].value(6), expect[i][3]);
        EXPECT_EQ(rows[i].value(7), expect[i][4]);
        EXPECT_EQ(rows[i].value(8), enc[i]);
    }
}
