/*
 * Checks how fonts are chosen, measured and written to a PDF. Width tables are parsed on their
 * own, both the generated ones and short hand-written texts, and then through SETFONT, which looks
 * for them in the font folder given to the document. Errors are compared as text through errorOf,
 * where "(no error)" means the call went through. Cases that depend on registration order or the
 * current font share one document, so the order of calls inside them matters.
 */
#include "pdftesthelpers.h"
#include "testmain.h"

using namespace pdftest;

namespace {
// The width of each byte of a text in one of the generated tables, in thousandths.
int tableWidth(const QString& file, char c) {
    // The braces zero the table, so a code that the file doesn't mention reads as 0 instead of
    // garbage.
    nppdf::WidthTable t{};
    EXPECT_TRUE(nppdf::parseWidthTable(readFile(fontDir() + file), t));
    // Plain char may be signed, so '\xe7' could become a negative index; the cast makes it 231.
    return t[quint8(c)];
}
} // namespace

TEST(NppdfFonts, GeneratedTablesHoldTheCoreFontMetrics) {
    EXPECT_EQ(tableWidth("helvetica.ftb", 'A'), 667);
    EXPECT_EQ(tableWidth("helvetica.ftb", ' '), 278);
    EXPECT_EQ(tableWidth("helveticab.ftb", 'A'), 722);
    EXPECT_EQ(tableWidth("times.ftb", 'A'), 722);
    EXPECT_EQ(tableWidth("timesbi.ftb", 'a'), 500);
    EXPECT_EQ(tableWidth("courier.ftb", 'W'), 600);
    EXPECT_EQ(tableWidth("courierbi.ftb", '\xe7'), 600);
    EXPECT_EQ(tableWidth("helvetica.ftb", '\x80'), 556); // the euro sign of Windows ANSI
    EXPECT_EQ(tableWidth("symbol.ftb", 'a'), 631);       // alpha
    EXPECT_EQ(tableWidth("zapfdingbats.ftb", '!'), 974);
    EXPECT_EQ(tableWidth("helvetica.ftb", '\n'), 0);
    // The tables say where their metrics come from.
    const QByteArray notice = readFile(fontDir() + "NOTICE.txt");
    EXPECT_TRUE(notice.contains("python-matplotlib-data")) << notice.constData();
    EXPECT_TRUE(notice.contains("helveticab.ftb from Helvetica-Bold.afm")) << notice.constData();
}

TEST(NppdfFonts, SetFontFollowsTheNameRules) {
    // The family is matched without regard to case and stored in lower case, and Arial becomes
    // helvetica. Style letters may come in either case and order and are stored as B before I, so
    // "IB" gives "BI". Symbol and ZapfDingbats drop the style.
    struct Case {
        const char* family;
        const char* style;
        const char* base;
        const char* famStored;
        const char* styleStored;
    } cases[] = {
        {"Arial", "b", "Helvetica-Bold", "helvetica", "B"},
        {"courier", "", "Courier", "courier", ""},
        {"times", "IB", "Times-BoldItalic", "times", "BI"},
        {"symbol", "B", "Symbol", "symbol", ""},
        {"ZapfDingbats", "i", "ZapfDingbats", "zapfdingbats", ""},
        {"HELVETICA", "I", "Helvetica-Oblique", "helvetica", "I"},
    };
    for (const Case& c : cases) {
        // A new document for each case, so the font under test is the only one and has index 0.
        Probe pdf;
        pdf.SETFONT(c.family, c.style, 12);
        ASSERT_EQ(pdf.fontCount(), 1) << c.family;
        EXPECT_EQ(pdf.fontName(0), c.base);
        EXPECT_TRUE(pdf.fontHasTable(0));
        EXPECT_EQ(pdf.fontFamily(), c.famStored);
        EXPECT_EQ(pdf.fontStyle(), c.styleStored);
    }
}

TEST(NppdfFonts, WrongFamilyOrStyleIsAnError) {
    Probe pdf;
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("helvetica", "U", 12); }),
              "Incorrect font family or style : helvetica U");
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("Garamond", "", 12); }),
              "Incorrect font family or style : Garamond ");
    // An empty family stands for the current one, which doesn't exist yet. Both parts are empty,
    // so the message ends in its two separating blanks.
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("", "", 11); }), "Incorrect font family or style :  ");
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("times", "", -1); }), "Incorrect font size: -1");
    // A refused name or size must not leave a registered font behind.
    EXPECT_EQ(pdf.fontCount(), 0);
}

TEST(NppdfFonts, FontLinesOnPagesAndObjectsAtTheEnd) {
    Probe pdf;
    pdf.OPEN();
    pdf.SETFONT("helvetica", "", 12); // before the first page: registered, nothing written
    pdf.ADDPAGE();
    pdf.SETFONT("helvetica", "", 12); // same font and size: nothing
    pdf.SETFONT("", "", 0);           // current family and size: nothing
    pdf.SETFONT("symbol", "", 0);     // keeps the size
    pdf.SETFONTSIZE(10);
    pdf.SETFONTSIZE(10);
    pdf.CLOSE();
    const QByteArray doc = pdf.documentBytes();
    // Sizes are in millimetres: 12 pt is 12 / 72 * 25.4 = 4.23 and 10 pt is 3.53. The first line
    // comes from the new page, the second from the change to Symbol and the third from the first
    // SETFONTSIZE(10); the repeat adds nothing.
    EXPECT_EQ(drawnLines(doc),
              (QList<QByteArray>{"BT /F1 4.23 Tf ET", "BT /F2 4.23 Tf ET", "BT /F2 3.53 Tf ET"}));
    EXPECT_TRUE(doc.contains("\n5 0 obj\n<< /Type /Font\n/Subtype /Type1\n/BaseFont /Helvetica\n"
                             "/Encoding /WinAnsiEncoding\n >>\nendobj\n"));
    // Symbol has its own built-in encoding, so its object carries no /Encoding line, unlike
    // Helvetica's.
    EXPECT_TRUE(doc.contains("\n6 0 obj\n<< /Type /Font\n/Subtype /Type1\n/BaseFont /Symbol\n >>\nendobj\n"));
    EXPECT_TRUE(doc.contains("\n/Font <<\n/F1 5 0 R\n/F2 6 0 R\n>>\n"));
    EXPECT_TRUE(xrefIsConsistent(doc));
}

TEST(NppdfFonts, SetFontSizeWithoutAFontDoesNothing) {
    Probe pdf;
    pdf.SETFONTSIZE(20);
    EXPECT_EQ(pdf.fontSizePt(), 12);
    // Zero is refused here, while in SETFONT it means "keep the current size".
    EXPECT_EQ(errorOf([&] { pdf.SETFONTSIZE(0); }), "Incorrect font size: 0");
}

TEST(NppdfFonts, WidthTableGrammar) {
    // "*" sets all 256 codes and the entries after it override single ones. An unknown key such as
    // x is skipped, a number ends at its first non-digit (12abc gives 12, 300.9 gives 300) and a
    // missing number counts as 0.
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> widths; // code, width
    } cases[] = {
        {"*=>500\r\n'A'=>722,chr(66)=>667", {{'A', 722}, {'B', 667}, {'C', 500}, {0, 500}, {255, 500}}},
        {"CHR(65)=>1, chr(66) => 2", {{'A', 1}, {'B', 2}}},
        {"'\\''=>39,','=>44,' '=>32", {{'\'', 39}, {',', 44}, {' ', 32}, {'A', 0}}},
        {"'\\\\'=>92\t'\x01'=>7", {{'\\', 92}, {1, 7}}},
        {"x=>5,,\n\n'a'=>12abc", {{'x', 0}, {'a', 12}}},
        {"'b'=>,'c'=>z", {{'b', 0}, {'c', 0}}},
        {"chr(65)=>300.9", {{'A', 300}}},
        {"", {{'A', 0}}},
    };
    for (const Case& c : cases) {
        nppdf::WidthTable t{};
        ASSERT_TRUE(nppdf::parseWidthTable(c.text, t)) << c.text;
        for (const auto& [code, width] : c.widths)
            EXPECT_EQ(t[code], width) << c.text << " code " << code;
    }
}

TEST(NppdfFonts, DamagedWidthTablesAreRefused) {
    // The second text is the entry that must be reported, with its blanks removed: "a b c" comes
    // back as "abc". Codes outside 0 to 255 are refused, and so are widths that are negative or
    // don't fit the table's 16-bit values, such as 40000.
    struct Case {
        const char* text;
        const char* entry;
    } cases[] = {
        {"'A'=>1,a b c", "abc"},
        {"chr(256)=>5", "chr(256)=>5"},
        {"chr(-1)=>5", "chr(-1)=>5"},
        {"chr()=>5", "chr()=>5"},
        {"'A'=>40000", "'A'=>40000"},
        {"'A'=>-3", "'A'=>-3"},
        {"*=>99999999999999999999", "*=>99999999999999999999"},
        {"'=>5", "'=>5"},
    };
    for (const Case& c : cases) {
        nppdf::WidthTable t{};
        QByteArray bad;
        EXPECT_FALSE(nppdf::parseWidthTable(c.text, t, &bad)) << c.text;
        EXPECT_EQ(bad, c.entry);
    }
}

TEST(NppdfFonts, StringWidthWithOwnTable) {
    const QString dir = talvortest::tempDir() + "/";
    ASSERT_TRUE(writeFile(dir + "helvetica.ftb", "*=>500\r\n'A'=>722,chr(66)=>667\r\n"));
    Probe pdf("P", "pt", dir);
    EXPECT_EQ(pdf.GETSTRINGWIDTH("AB"), 0); // no font yet
    pdf.SETFONT("helvetica", "", 10);
    // Widths are thousandths of the font size: (722 + 667) * 10 / 1000 = 13.89. In the next line z
    // has no entry of its own and takes the 500 of "*", which adds 5.
    EXPECT_NEAR(pdf.GETSTRINGWIDTH("AB"), 13.89, 1e-9);
    EXPECT_NEAR(pdf.GETSTRINGWIDTH("ABz"), 18.89, 1e-9);
    EXPECT_EQ(pdf.GETSTRINGWIDTH(""), 0);
}

TEST(NppdfFonts, WidthTableFileErrors) {
    const QString dir = talvortest::tempDir() + "/";
    // 32000 bytes is the largest table accepted and one byte more is refused. A file of blanks has
    // no entries and is still valid.
    ASSERT_TRUE(writeFile(dir + "courier.ftb", QByteArray(32000, ' ')));
    ASSERT_TRUE(writeFile(dir + "times.ftb", QByteArray(32001, ' ')));
    ASSERT_TRUE(writeFile(dir + "timesb.ftb", "'A'=>600,oops"));
    Probe pdf("P", "mm", dir);
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("courier", "", 10); }), "(no error)");
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("times", "", 10); }), "File too big: " + dir + "times.ftb");
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("helvetica", "", 10); }), "File not found: " + dir + "helvetica.ftb");
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("times", "B", 10); }), "Error in font width table: oops");
    // The fonts stay registered; the current font is still Courier.
    EXPECT_EQ(pdf.fontCount(), 4);
    EXPECT_EQ(pdf.fontFamily(), "courier");
    // A font whose table failed is not read again, and a missing table measures 0.
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("times", "B", 10); }), "(no error)");
    // Times bold is current now, and the 'A' entry read before "oops" has stayed in its table. The
    // size is 10 pt rounded to 3.53 mm, so the exact 3.5278 would miss this tolerance.
    EXPECT_NEAR(pdf.GETSTRINGWIDTH("AA"), 2 * 600 * 3.53 / 1000, 1e-9);
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("helvetica", "", 10); }), "(no error)");
    // Indexes follow the order of the first SETFONT calls: courier, times, helvetica, times bold.
    // Helvetica is therefore 2.
    EXPECT_FALSE(pdf.fontHasTable(2));
    EXPECT_EQ(pdf.GETSTRINGWIDTH("AA"), 0);
}
