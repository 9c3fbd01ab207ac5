/*
 * Draws cells, lines, rectangles and wrapped text into small documents and compares the PDF
 * operators that come out, byte for byte. Most cases pass a drawing function to a helper that
 * opens a document, adds a page, sets the font, draws and closes, in that order, and then returns
 * the drawn lines. Heights count downwards from the top of the page, so they appear negated in the
 * output. The millimetre helper is used for exact positions, the point helper for line breaking,
 * where every byte has the same width.
 */
#include "pdftesthelpers.h"
#include "testmain.h"

using namespace pdftest;

namespace {
using Lines = QList<QByteArray>;

// A document in millimetres with Helvetica 10 on page 1; returns the lines drawn
// after the font line.
Lines drawMm(const std::function<void(Probe&)>& draw) {
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.SETFONT("helvetica", "", 10);
    draw(pdf);
    pdf.CLOSE();
    // The first drawn line is the font selection made above, the same in every case, so it is cut
    // off.
    return drawnLines(pdf.documentBytes()).mid(1);
}

// The same in points, with a table that makes every byte 500 thousandths wide.
Lines drawPt(const std::function<void(Probe&)>& draw) {
    // The static lambda writes the width table once, on the first call, and later calls reuse the
    // folder. At 500 thousandths and size 10 a byte is 5 pt wide, which keeps the line-breaking
    // sums simple.
    static const QString dir = [] {
        const QString d = talvortest::tempDir() + "/";
        writeFile(d + "helvetica.ftb", "*=>500");
        return d;
    }();
    Probe pdf("P", "pt", dir);
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.SETFONT("helvetica", "", 10);
    draw(pdf);
    pdf.CLOSE();
    return drawnLines(pdf.documentBytes()).mid(1);
}
} // namespace

TEST(NppdfCells, CellLines) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> draw;
        Lines lines;
    } cases[] = {
        {"framed",
         [](Probe& p) { p.SETXY(10, 20), p.CELL(50, 5, "Hi", 1); },
         {"10 -20 50 -5 re S BT 11 -23.559 Td (Hi) Tj ET"}},
        {"filled, full width", [](Probe& p) { p.CELL(0, 5, "", 0, 0, "", 1); }, {"10 -10 190.01 -5 re f "}},
        {"filled and framed", [](Probe& p) { p.CELL(20, 5, "", 1, 0, "", 1); }, {"10 -10 20 -5 re B "}},
        {"right", [](Probe& p) { p.CELL(50, 5, "Hi", 0, 0, "R"); }, {"BT 55.66768 -13.559 Td (Hi) Tj ET"}},
        {"centre", [](Probe& p) { p.CELL(50, 5, "Hi", 0, 0, "C"); }, {"BT 33.33384 -13.559 Td (Hi) Tj ET"}},
        {"lower-case alignment is left",
         [](Probe& p) { p.CELL(50, 5, "Hi", 0, 0, "r"); },
         {"BT 11 -13.559 Td (Hi) Tj ET"}},
        {"escaped", [](Probe& p) { p.CELL(50, 5, "a(b)\\"); }, {"BT 11 -13.559 Td (a\\(b\\)\\\\) Tj ET"}},
        {"text colour",
         [](Probe& p) { p.SETTEXTCOLOR(255, 0, 0), p.CELL(50, 5, "x"); },
         {"q 1 0 0 rg BT 11 -13.559 Td (x) Tj ET Q"}},
        {"same text and fill colour",
         [](Probe& p) { p.SETTEXTCOLOR(255, 0, 0), p.SETFILLCOLOR(255, 0, 0), p.CELL(50, 5, "x"); },
         {"1 0 0 rg", "BT 11 -13.559 Td (x) Tj ET"}},
        {"empty, no frame",
         [](Probe& p) { p.CELL(50, 5, ""), p.CELL(20, 5, "x"); },
         {"BT 61 -13.559 Td (x) Tj ET"}},
        {"line break 2 moves right",
         [](Probe& p) { p.CELL(50, 5, "a", 0, 2), p.CELL(20, 5, "b"); },
         {"BT 11 -13.559 Td (a) Tj ET", "BT 61 -13.559 Td (b) Tj ET"}},
        {"line break 1",
         [](Probe& p) { p.CELL(50, 5, "a", 0, 1), p.CELL(20, 5, "b"); },
         {"BT 11 -13.559 Td (a) Tj ET", "BT 11 -18.559 Td (b) Tj ET"}},
        {"free text", [](Probe& p) { p.DRAWTEXT(10, 20, "a(b)"); }, {"BT 10 -20 Td (a\\(b\\)) Tj ET"}},
        {"free text in colour",
         [](Probe& p) { p.SETTEXTCOLOR(0, 0, 255), p.DRAWTEXT(10.5, 20.25, "t"); },
         {"q 0 0 1 rg BT 10.5 -20.25 Td (t) Tj ET Q"}},
        {"negative cell position",
         [](Probe& p) { p.SETXY(10, 0), p.LN(-8), p.CELL(5, 2, "", 1); },
         {"10 8 5 -2 re S "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawMm(c.draw), c.lines) << c.name;
}

TEST(NppdfCells, DrawingLines) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> draw;
        Lines lines;
    } cases[] = {
        {"line", [](Probe& p) { p.LINE(10, 20, 30, 40.12346); }, {"10 -20 m 30 -40.1235 l S"}},
        {"negative line", [](Probe& p) { p.LINE(-5, -7, 1, 2); }, {"-5 7 m 1 -2 l S"}},
        {"rect fill", [](Probe& p) { p.RECT(10, 20, 30, 40, "F"); }, {"10 -20 30 -40 re f"}},
        {"rect both",
         [](Probe& p) { p.RECT(10, 20, 30, 40, "FD"), p.RECT(1, 2, 3, 4, "DF"); },
         {"10 -20 30 -40 re B", "1 -2 3 -4 re B"}},
        {"rect lower case is stroked",
         [](Probe& p) { p.RECT(10, 20, 30, 40, "fd"); },
         {"10 -20 30 -40 re S"}},
        {"colours",
         [](Probe& p) {
             p.SETDRAWCOLOR(255, 0, 0);
             // Negative second and third values select grey, written as one number: 200 / 255 =
             // 0.784. The text colour set last gives no line of its own, because it is written
             // only together with text.
             p.SETFILLCOLOR(200, -1, -1);
             p.SETFILLCOLOR(0, 128, 255);
             p.SETTEXTCOLOR(0, 0, 0);
         },
         {"1 0 0 RG", "0.784 g", "0 0.502 1 rg"}},
        {"line width", [](Probe& p) { p.SETLINEWIDTH(0.5); }, {"0.5 w"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawMm(c.draw), c.lines) << c.name;
}

TEST(NppdfCells, PositionSetters) {
    Probe pdf;
    // Negative positions count from the right or bottom edge: 210.01 - 20 = 190.01 and 297 - 30 =
    // 267. SETY also puts x back to the left margin, which is why GETX gives 10 here, while SETXY
    // keeps the x it was given.
    EXPECT_DOUBLE_EQ(pdf.SETX(-20), 190.01);
    EXPECT_DOUBLE_EQ(pdf.SETY(-30), 267);
    EXPECT_DOUBLE_EQ(pdf.GETX(), 10);
    pdf.SETXY(-20, 40);
    EXPECT_DOUBLE_EQ(pdf.GETX(), 190.01);
    EXPECT_DOUBLE_EQ(pdf.GETY(), 40);
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.SETX(30);
    pdf.CELL(10, 7, "");
    // LN without a value goes down by the height of the last cell, 10 + 7 = 17, even if that cell
    // was empty.
    pdf.LN();
    EXPECT_DOUBLE_EQ(pdf.GETX(), 10);
    EXPECT_DOUBLE_EQ(pdf.GETY(), 17);
    pdf.LN(3);
    EXPECT_DOUBLE_EQ(pdf.GETY(), 20);
}

TEST(NppdfCells, ColoursBeforeThePageAreWrittenByAddPage) {
    Probe pdf;
    pdf.OPEN();
    // Colours set before a page exists are only remembered; the document still holds just its
    // header. ADDPAGE then writes them in its own order, draw colour before fill colour, not in
    // the order of the calls.
    pdf.SETFILLCOLOR(200, -1, -1);
    pdf.SETDRAWCOLOR(0, 0, 255);
    EXPECT_EQ(pdf.documentBytes(), "%PDF-1.3\n");
    pdf.ADDPAGE();
    pdf.CLOSE();
    EXPECT_EQ(pageContent(pdf.documentBytes()),
              (Lines{"2.834646 0 0 2.834646 0 841.9 cm", "2 J", "0.2 w", "0 0 1 RG", "0.784 g"}));
}

TEST(NppdfCells, CellPastTheTriggerStartsAPageAtTheSameX) {
    Probe pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.SETFONT("helvetica", "", 10);
    pdf.SETXY(50, 270);
    pdf.CELL(20, 7, "x", 1);
    EXPECT_EQ(pdf.PAGENO(), 1); // 277 is not past the trigger
    pdf.SETXY(50, 270);
    // 270 + 10 = 280 lies past the trigger at 277, so the cell moves to the top of page 2 but
    // keeps x = 50.
    pdf.CELL(20, 10, "y", 1);
    EXPECT_EQ(pdf.PAGENO(), 2);
    pdf.SETAUTOPAGEBREAK(false);
    pdf.SETXY(50, 290);
    pdf.CELL(20, 10, "z", 1);
    EXPECT_EQ(pdf.PAGENO(), 2);
    pdf.CLOSE();
    EXPECT_EQ(drawnLines(pdf.documentBytes(), 2),
              (Lines{"BT /F1 3.53 Tf ET", "50 -10 20 -10 re S BT 51 -16.059 Td (y) Tj ET",
                     "50 -290 20 -10 re S BT 51 -296.059 Td (z) Tj ET"}));
}

TEST(NppdfCells, JustifiedMultiCell) {
    // Each byte is 5 pt wide; 10 bytes fit in the usable width of 56.17 - 2 x 2.835.
    EXPECT_EQ(drawPt([](Probe& p) { p.MULTICELL(56.17, 10, "aaa bbb ccc ddd", 0, "J"); }),
              (Lines{"15.5 Tw", "BT 31.185 -36.35 Td (aaa bbb) Tj ET", "0 Tw",
                     "BT 31.185 -46.35 Td (ccc ddd) Tj ET"}));
}

TEST(NppdfCells, MultiCellBreaks) {
    struct Case {
        const char* name;
        const char* text;
        int border;
        const char* align;
        Lines lines;
    } cases[] = {
        {"carriage return",
         "a\r\nb",
         0,
         "J",
         {"0 Tw", "BT 31.185 -36.35 Td (a) Tj ET", "0 Tw", "BT 31.185 -46.35 Td (b) Tj ET"}},
        {"trailing return", "a\r", 0, "", {"BT 31.185 -36.35 Td (a) Tj ET"}},
        {"word cut between bytes",
         "abcdefghijklmnop",
         0,
         "",
         {"BT 31.185 -36.35 Td (abcdefghij) Tj ET", "BT 31.185 -46.35 Td (klmnop) Tj ET"}},
        {"full lines with border",
         "aaa bbb ccc ddd",
         1,
         "L",
         {"BT 31.185 -36.35 Td (aaa bbb) Tj ET", "28.35 -28.35 m 84.52 -28.35 l",
          "28.35 -28.35 m 28.35 -38.35 l 84.52 -38.35 l 84.52 -28.35 l S",
          "BT 31.185 -46.35 Td (ccc ddd) Tj ET",
          "28.35 -38.35 m 28.35 -48.35 l 84.52 -48.35 l 84.52 -38.35 l S"}},
        {"return lines with border",
         "a\rb",
         2,
         "",
         {"BT 31.185 -36.35 Td (a) Tj ET", "28.35 -28.35 m 84.52 -28.35 l",
          "28.35 -28.35 m 28.35 -38.35 l 84.52 -28.35 m 84.52 -38.35 l S", "BT 31.185 -46.35 Td (b) Tj ET",
          "28.35 -38.35 m 28.35 -48.35 l 84.52 -48.35 l 84.52 -38.35 l S"}},
        {"one word per line, no spacing for a single blank",
         "aaaaaaaa bbbbbbbb",
         0,
         "J",
         {"0 Tw", "BT 31.185 -36.35 Td (aaaaaaaa) Tj ET", "0 Tw", "BT 31.185 -46.35 Td (bbbbbbbb) Tj ET"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawPt([&](Probe& p) { p.MULTICELL(56.17, 10, c.text, c.border, c.align); }), c.lines)
            << c.name;
}

TEST(NppdfCells, MultiCellEndsAtTheLeftMarginBelowTheLastLine) {
    drawPt([](Probe& p) {
        // The cell starts at x = 100 but ends at the left margin, two lines of 10 below the top
        // margin of 28.35.
        p.SETX(100);
        p.MULTICELL(56.17, 10, "aaa bbb ccc ddd", 0, "J");
        EXPECT_DOUBLE_EQ(p.GETX(), 28.35);
        EXPECT_DOUBLE_EQ(p.GETY(), 48.35);
        EXPECT_EQ(p.wordSpacing(), 0);
    });
}

TEST(NppdfCells, MultiCellNarrowerThanItsMarginsHoldsOneByteALine) {
    // The usable width 5 - 5.67 is negative. A line still takes at least one byte, so the text
    // moves on instead of standing still.
    EXPECT_EQ(drawPt([](Probe& p) { p.MULTICELL(5, 10, "abc"); }),
              (Lines{"BT 31.185 -36.35 Td (a) Tj ET", "BT 31.185 -46.35 Td (b) Tj ET",
                     "BT 31.185 -56.35 Td (c) Tj ET"}));
}

TEST(NppdfCells, MultiCellNeedsAFontSize) {
    drawPt([](Probe& p) {
        p.SETFONT("helvetica", "", 0.001); // 0 units once rounded
        EXPECT_EQ(errorOf([&] { p.MULTICELL(50, 10, "abc"); }), "Incorrect font size: 0");
    });
}

TEST(NppdfCells, MultiCellWithoutATableWritesNothing) {
    const QString dir = talvortest::tempDir() + "/";
    Probe pdf("P", "mm", dir); // no width tables there
    pdf.OPEN();
    pdf.ADDPAGE();
    // The failed call leaves no current font, yet the font is known afterwards, so the same call
    // succeeds the second time. There are still no widths to break lines with, so MULTICELL writes
    // nothing and y stays at 10.
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("times", "", 10); }), "File not found: " + dir + "times.ftb");
    pdf.MULTICELL(50, 5, "text"); // no current font
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("times", "", 10); }), "(no error)");
    pdf.MULTICELL(50, 5, "text"); // a font without a table
    EXPECT_DOUBLE_EQ(pdf.GETY(), 10);
    pdf.CLOSE();
    EXPECT_EQ(drawnLines(pdf.documentBytes()), (Lines{"BT /F1 3.53 Tf ET"}));
}

TEST(NppdfCells, WordSpacingIsWrittenAgainAfterAnAutomaticPageBreak) {
    const QString dir = talvortest::tempDir() + "/";
    ASSERT_TRUE(writeFile(dir + "helvetica.ftb", "*=>500"));
    Probe pdf("P", "pt", dir);
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.SETFONT("helvetica", "", 10);
    pdf.SETY(780); // the trigger is at 785.2
    // The spacing is written before the first cell finds that 780 + 10 passes the trigger. A new
    // page's content starts with spacing 0, so without the second 15.5 Tw the line on page 2 would
    // lose its justification.
    pdf.MULTICELL(56.17, 10, "aaa bbb ccc ddd", 0, "J");
    pdf.CLOSE();
    const QByteArray doc = pdf.documentBytes();
    EXPECT_EQ(drawnLines(doc, 1), (Lines{"BT /F1 10 Tf ET", "15.5 Tw"}));
    EXPECT_EQ(drawnLines(doc, 2), (Lines{"BT /F1 10 Tf ET", "15.5 Tw", "BT 31.185 -36.35 Td (aaa bbb) Tj ET",
                                         "0 Tw", "BT 31.185 -46.35 Td (ccc ddd) Tj ET"}));
}
