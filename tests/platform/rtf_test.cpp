/*
 * Sends documents built in memory through write() and read(), and feeds hand-made RTF bytes to
 * read() alone. Most round trips check two things: the document read back equals the one written,
 * and writing it again gives the same bytes, so a file doesn't drift from save to save. The
 * reading tests check the status along with the text or formats, since a damaged file can be
 * usable in part while a refused one yields no document. The tests share no state beyond two small
 * builders, so they can run in any order.
 */
#include "platform/core/rtfreader.h"
#include "platform/core/rtfwriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace rtf;

namespace {

// Attributes not given here keep the defaults of CharFormat. Sizes count half points, so 20 means
// 10 pt.
CharFormat fmt(const QString& font, int halfPoints) {
    CharFormat f;
    f.font = font;
    f.halfPoints = halfPoints;
    return f;
}

// Builds one document with a case for each thing that has to survive a round trip: neighbouring
// runs in different formats, characters RTF uses as syntax, a negative indent, an empty paragraph
// with its own alignment, and text outside the code page. Anything added here is covered by the
// byte and document comparisons of the round trip test.
Document sampleDocument() {
    Document d;
    Paragraph p1;
    CharFormat plain = fmt(QStringLiteral("Courier New"), 20);
    CharFormat bold = plain;
    bold.bold = true;
    CharFormat red = fmt(QStringLiteral("Arial"), 28);
    red.colour = Colour{255, 0, 0};
    red.italic = true;
    red.underline = true;
    appendText(p1, QStringLiteral("Çiğdem "), plain);
    appendText(p1, QStringLiteral("KALIN"), bold);
    // Braces and backslashes open groups and control words in RTF, so the writer has to escape
    // them; left bare they would change the structure of the file.
    appendText(p1, QStringLiteral(" ve {kırmızı} \\ yazı"), red);
    Paragraph p2;
    p2.alignment = Alignment::Centre;
    p2.leftIndent = 1440;
    p2.rightIndent = -720;
    p2.firstIndent = 360;
    CharFormat struck = plain;
    struck.strikeOut = true;
    struck.colour = Colour{0, 0, 128};
    appendText(p2, QStringLiteral("Sütun\tiki") + QChar(QChar::LineSeparator) + QStringLiteral("satır"),
               struck);
    // This run starts with a blank right after a format change. RTF takes one blank after a
    // control word as its end mark, so the writer must add one of its own or the text would lose
    // its first character.
    appendText(p2, QStringLiteral(" € ş İ ı Ğ 12 -3"), plain);
    // Has no runs, so its alignment is all that tells it apart from a default paragraph, and it
    // must not be dropped or merged with its neighbours.
    Paragraph empty;
    empty.alignment = Alignment::Right;
    Paragraph p4;
    p4.alignment = Alignment::Justify;
    appendText(p4, QStringLiteral("Outside: \u4e2d\u0416 and 0xA0:\u00a0; ctl:\u0001"), plain);
    d.paragraphs = {p1, p2, empty, p4};
    return d;
}

} // namespace

// Pins the output byte for byte, including that formats are written as changes from what is in
// force. The second paragraph gets \b0 because bold ends, but no new \cf1 or \fs20, as \pard
// resets paragraph formats and leaves character formats alone. Ş is DE in code page 1254, hence
// \'de. The last paragraph ends with the closing brace and has no \par; one more would be read
// back as an extra empty paragraph.
TEST(RtfWriter, WritesTheExactBytesOfASmallDocument) {
    Document d;
    Paragraph p;
    CharFormat f = fmt(QStringLiteral("Courier New"), 20);
    appendText(p, QStringLiteral("Gelir "), f);
    f.bold = true;
    f.colour = Colour{255, 0, 0};
    appendText(p, QStringLiteral("Ş{1}"), f);
    Paragraph q;
    q.alignment = Alignment::Centre;
    q.leftIndent = 1440;
    // The colour stays set in f, so bold is the one character format that changes between the
    // paragraphs.
    f.bold = false;
    appendText(q, QStringLiteral("a\tb"), f);
    d.paragraphs = {p, q};
    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 "
        "Courier New;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\fs20 Gelir \\b\\cf1\\'de\\{1\\}\\par\r\n"
        "\\pard\\qc\\li1440\\b0 a\\tab b}\r\n";
    EXPECT_EQ(write(d), expected);
}

// A document without paragraphs does not come back as such: RTF text has at least one paragraph,
// so the count goes from 0 to 1. For that reason this test checks the result itself and does not
// compare the documents.
TEST(RtfWriter, EmptyDocumentIsOneEmptyParagraph) {
    const QByteArray bytes = write(Document{});
    const ReadResult r = read(bytes);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    ASSERT_EQ(r.document.paragraphs.size(), 1);
    EXPECT_TRUE(r.document.paragraphs.first().runs.isEmpty());
}

TEST(RtfRoundTrip, ReadingWhatWasWrittenGivesTheSameDocumentAndBytes) {
    const Document d = sampleDocument();
    const QByteArray first = write(d);
    const ReadResult r = read(first);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.document, d);
    // Equal bytes also need the font and colour tables to come out in the same order with the same
    // numbers, which comparing documents alone would not show.
    EXPECT_EQ(write(r.document), first);
    // Everything in the file is 7-bit: text above 0x7F goes as \'hh or \uN.
    for (char c : first)
        EXPECT_LT(uchar(c), 0x80);
    EXPECT_TRUE(first.contains("\\'c7i\\'f0dem")); // Çiğdem in code page 1254
    EXPECT_TRUE(first.contains("\\u20013?\\u1046?"));
}

// A semicolon ends an entry of the font table, so one inside a name has to be escaped. Written
// bare, the name would be cut to "Odd" and the run would come back in another font.
TEST(RtfRoundTrip, FontNamesNeedingEscapesSurvive) {
    Document d;
    Paragraph p;
    appendText(p, QStringLiteral("x"), fmt(QStringLiteral("Odd;Name Ş"), 24));
    d.paragraphs = {p};
    const QByteArray bytes = write(d);
    const ReadResult r = read(bytes);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.document, d);
    EXPECT_EQ(write(r.document), bytes);
}

TEST(RtfRoundTrip, FontNamesOutsideTheCodePageSurvive) {
    Document d;
    Paragraph p;
    appendText(p, QStringLiteral("a"), fmt(QStringLiteral("微软雅黑"), 24));
    appendText(p, QStringLiteral("b"), fmt(QStringLiteral("Шрифт Ş"), 24));
    d.paragraphs = {p};
    const QByteArray bytes = write(d);
    const ReadResult r = read(bytes);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.document, d);
    EXPECT_EQ(write(r.document), bytes);
    // As other word processors write them: \uN with a fallback of \uc bytes.
    const ReadResult other = read("{\\rtf1{\\fonttbl{\\f0\\uc2 \\u1064\\'3f\\'3fx;}}\\f0 t}");
    ASSERT_EQ(other.status, ReadStatus::Ok);
    EXPECT_EQ(other.document.paragraphs.at(0).runs.at(0).format.font, QStringLiteral("Шx"));
}

// Each input breaks the limit it is named after, in the order of the fields: paragraphs,
// characters in a paragraph, runs in a paragraph, and weight. The remaining fields are -1, so that
// the named limit is the one that stops the reading.
TEST(RtfReader, StopsAtTheCallersLimitsWhileReading) {
    struct Case {
        const char* what;
        QByteArray rtf;
        Limits limits;
    };
    QByteArray manyParagraphs = "{\\rtf1 ";
    for (int i = 0; i < 1000; ++i)
        manyParagraphs += "\\par ";
    manyParagraphs += "}";
    // Bold and italic letters alternate, so no two neighbours can be joined: 100 rounds give 200
    // runs in one paragraph, against a limit of 50.
    QByteArray manyRuns = "{\\rtf1 ";
    for (int i = 0; i < 100; ++i)
        manyRuns += "{\\b a}{\\i b}";
    manyRuns += "}";
    const QByteArray longParagraph = "{\\rtf1 " + QByteArray(5000, 'x') + "}";
    // Weight grows with the square of a paragraph's length. Two paragraphs of 100 characters weigh
    // 100 * 100 + 100 * 100 = 20000, which is over 15000, although neither the length nor the
    // number of paragraphs is large.
    const QByteArray squares = "{\\rtf1 " + QByteArray(100, 'x') + "\\par " + QByteArray(100, 'y') + "}";
    const Case cases[] = {
        {"paragraphs", manyParagraphs, {100, -1, -1, -1}},
        {"runs", manyRuns, {-1, -1, 50, -1}},
        {"characters", longParagraph, {-1, 4096, -1, -1}},
        {"weight", squares, {-1, -1, -1, 15000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult over = read(c.rtf, c.limits);
        EXPECT_EQ(over.status, ReadStatus::OverLimits);
        EXPECT_FALSE(over.usable());
        // Going over a limit hands back no document at all, unlike input that breaks off, where
        // what was read so far is kept.
        EXPECT_TRUE(over.document.paragraphs.isEmpty());
        // Without limits the same file reads whole.
        EXPECT_EQ(read(c.rtf).status, ReadStatus::Ok);
    }
    // Exactly at the limits is still fine.
    const ReadResult at = read(squares, {2, 100, 1, 20000});
    // Two paragraphs, each with 100 characters in one run, weigh 20000 together. All four limits
    // are met exactly, so a limit is the largest value allowed. It also shows that characters and
    // runs are counted per paragraph, as the whole file has 200 characters and 2 runs.
    EXPECT_EQ(at.status, ReadStatus::Ok);
    EXPECT_EQ(at.document.paragraphs.size(), 2);
}

// Uses more table entries than a byte can number, with 300 fonts and 600 colours. The fonts start
// again at i = 300, so known fonts have to be found again while new colours are still being added.
TEST(RtfRoundTrip, ManyFontsAndColoursKeepTheirPlaces) {
    Document d;
    Paragraph p;
    for (int i = 0; i < 600; ++i) {
        CharFormat f = fmt(QStringLiteral("Font %1").arg(i % 300), 24);
        // The first and third parts together give back i, so no colour occurs twice: i = 300 gives
        // 44, 52, 40. At i = 0 the colour is black but set, which must not turn into the automatic
        // colour.
        f.colour = Colour{i % 256, (i * 7) % 256, (i / 256) * 40};
        f.bold = i % 2 == 0;
        appendText(p, QStringLiteral("t%1").arg(i), f);
    }
    d.paragraphs = {p};
    const QByteArray bytes = write(d);
    const ReadResult r = read(bytes);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.document, d);
    EXPECT_EQ(write(r.document), bytes);
}

// One input with the status and text it must give. Inputs refused as NotRtf carry an empty text,
// which is not compared.
struct ReadCase {
    const char* name;
    QByteArray input;
    ReadStatus status;
    QString text; // paragraphs joined with "\n"
};

// Test names show the case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfReadTable, GivesTheText) {
    const ReadCase& c = GetParam();
    const ReadResult r = read(c.input);
    EXPECT_EQ(r.status, c.status) << c.name;
    // Partial results are usable, so the text kept from a file that breaks off is checked as well;
    // for a refused file the status says all.
    if (r.usable()) {
        EXPECT_EQ(r.document.plainText(), c.text) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfReadTable,
    ::testing::Values(
        ReadCase{
            "word processor output",
            "{\\rtf1\\ansi\\ansicpg1254\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset162 Calibri;}}\r\n"
            "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
            "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang31 \\'c7al\\'fd\\'fema "
            "\\'f6l\\'e7\\'fcm\\'fc\\par\r\n"
            "}\r\n ",
            ReadStatus::Ok, QStringLiteral("Çalışma ölçümü\n")},
        ReadCase{"older rich edit output without code page",
                 "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil\\fcharset162 Courier New;}}\r\n"
                 "\\pard\\plain\\f0\\fs20 \\'dd\\'fe\\'f0\\par\r\n\\par }",
                 ReadStatus::Ok, QStringLiteral("İşğ\n\n")},
        ReadCase{"no code page: the program's own", "{\\rtf1\\ansi \\'d0\\'fd}", ReadStatus::Ok,
                 QStringLiteral("Ğı")},
        ReadCase{"code page 1252 document", "{\\rtf1\\ansi\\ansicpg1252 \\'d0\\'e9}", ReadStatus::Ok,
                 QStringLiteral("Ðé")},
        ReadCase{"unescaped bytes in the document's code page",
                 "{\\rtf1\\ansi\\ansicpg1252 a\xd0\xe9"
                 "b}",
                 ReadStatus::Ok, QStringLiteral("aÐéb")},
        ReadCase{"unescaped bytes in code page 1254", "{\\rtf1\\ansi\\ansicpg1254 a\xd0\xfd b}",
                 ReadStatus::Ok, QStringLiteral("aĞı b")},
        ReadCase{"font character set overrides the document code page",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset162 "
                 "B;}}\\f1\\'d0\\f0\\'d0}",
                 ReadStatus::Ok, QStringLiteral("ĞÐ")},
        ReadCase{"unicode with fallback",
                 "{\\rtf1\\ansi A\\u351?B\\u-3913?C{\\uc2\\u305 xxD}\\u305\\'3fE\\uc0\\u351 F}",
                 ReadStatus::Ok, QStringLiteral("AşB\uf0b7CıDıEşF")},
        ReadCase{"surrogate pair", "{\\rtf1 \\u-10179?\\u-8694?}", ReadStatus::Ok,
                 QStringLiteral("\U0001F60A")},
        ReadCase{"field result kept, instruction skipped",
                 "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{\\ul link}}} now}",
                 ReadStatus::Ok, QStringLiteral("see link now")},
        ReadCase{
            "ignorable and non-text destinations",
            "{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}{\\*\\unknowndest junk{x}}"
            "{\\header H}{\\footnote F}{\\pict\\wmetafile8 0123abcdef}Body}",
            ReadStatus::Ok, QStringLiteral("Body")},
        ReadCase{"symbols and special words",
                 "{\\rtf1 a\\tab b\\line c\\~d\\-e\\_f\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote"
                 "\\rdblquote\\\\\\{\\}}",
                 ReadStatus::Ok,
                 QStringLiteral("a\tb\u2028c\u00a0de\u2011f\u2014\u2013\u2022\u2018\u2019\u201c\u201d\\{}")},
        ReadCase{"line ends in the file are not text", "{\\rtf1 a\r\nb\rc\nd\\\r\ne}", ReadStatus::Ok,
                 QStringLiteral("abcd\ne")},
        ReadCase{"hidden text dropped", "{\\rtf1 shown{\\v hidden}\\v gone\\v0 back}", ReadStatus::Ok,
                 QStringLiteral("shownback")},
        ReadCase{"table cells and rows", "{\\rtf1\\trowd a\\cell b\\cell\\row c}", ReadStatus::Ok,
                 QStringLiteral("a\tb\t\nc")},
        ReadCase{"binary data skipped", "{\\rtf1 A{\\bin5 }}}}}B}}", ReadStatus::Ok, QStringLiteral("AB")},
        ReadCase{"text after the document ignored", "{\\rtf1 A}B", ReadStatus::Ok, QStringLiteral("A")},
        ReadCase{"leading blanks allowed", "\r\n {\\rtf1 A}", ReadStatus::Ok, QStringLiteral("A")},
        ReadCase{"ends inside a group", "{\\rtf1 Hello {\\b world", ReadStatus::Partial,
                 QStringLiteral("Hello world")},
        ReadCase{"ends after a backslash", "{\\rtf1 A\\", ReadStatus::Partial, QStringLiteral("A")},
        ReadCase{"ends inside a hex escape", "{\\rtf1 A\\'4", ReadStatus::Partial, QStringLiteral("A4")},
        ReadCase{"bad hex escape", "{\\rtf1 A\\'zzB}", ReadStatus::Ok, QStringLiteral("AzzB")},
        ReadCase{"huge numbers are clamped", "{\\rtf1\\fs99999999999999999999\\u99999999 x\\bin-5 y}",
                 ReadStatus::Ok, QStringLiteral("y")},
        ReadCase{"bin longer than the file", "{\\rtf1 A\\bin999999 xyz}", ReadStatus::Partial,
                 QStringLiteral("A")},
        ReadCase{"not rtf", "Hello world", ReadStatus::NotRtf, QString()},
        ReadCase{"empty file", "", ReadStatus::NotRtf, QString()},
        ReadCase{"almost rtf", "{\\rt", ReadStatus::NotRtf, QString()}));

TEST(RtfReader, FormatsOfAnotherWordProcessor) {
    // The nested \panose group stands inside the font entry and must not leak into the name. The
    // colour table opens with an empty entry, number 0, so \cf2 is the green one. "plain" after
    // \pard and a blank is text, not a control word.
    const QByteArray in = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset162{\\*"
                          "\\panose 02020603050405020304}"
                          "Times New Roman;}{\\f1\\fswiss Arial;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                          "\\pard\\qr\\li720\\ri360\\fi-180\\f1\\fs28 Sa\\b\\i\\ul\\strike\\cf2 g\\plain\\par"
                          "\\pard plain\\b x\\b0\\ulnone\\uldb y\\ul0 z\\cf9 w}";
    const ReadResult r = read(in);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    ASSERT_EQ(r.document.paragraphs.size(), 2);
    const Paragraph& p = r.document.paragraphs.at(0);
    EXPECT_EQ(p.alignment, Alignment::Right);
    EXPECT_EQ(p.leftIndent, 720);
    EXPECT_EQ(p.rightIndent, 360);
    EXPECT_EQ(p.firstIndent, -180);
    // \plain before \par changes the format but no text follows it, so it must not leave an empty
    // third run.
    ASSERT_EQ(p.runs.size(), 2);
    EXPECT_EQ(p.runs.at(0).text, QStringLiteral("Sa"));
    EXPECT_EQ(p.runs.at(0).format.font, QStringLiteral("Arial"));
    EXPECT_EQ(p.runs.at(0).format.halfPoints, 28);
    EXPECT_FALSE(p.runs.at(0).format.bold);
    const CharFormat& g = p.runs.at(1).format;
    EXPECT_TRUE(g.bold && g.italic && g.underline && g.strikeOut);
    EXPECT_EQ(g.colour, (Colour{0, 128, 0}));
    const Paragraph& q = r.document.paragraphs.at(1);
    EXPECT_EQ(q.alignment, Alignment::Left);
    // \pard puts alignment and indents back to their defaults; without that the second paragraph
    // would keep the 720 of the first.
    EXPECT_EQ(q.leftIndent, 0);
    // The runs are "plain", "x", "y" and "zw".
    ASSERT_EQ(q.runs.size(), 4);
    EXPECT_EQ(q.runs.at(0).format.font, QStringLiteral("Times New Roman")); // \plain goes back to \deff
    // \plain also resets the size: 24 half points, or 12 pt, is the RTF default, and the earlier
    // \fs28 no longer counts.
    EXPECT_EQ(q.runs.at(0).format.halfPoints, 24);
    EXPECT_TRUE(q.runs.at(1).format.bold);
    EXPECT_TRUE(q.runs.at(2).format.underline);
    EXPECT_FALSE(q.runs.at(3).format.underline);
    // A colour index past the table is automatic, so "w" joins "z".
    EXPECT_EQ(q.runs.at(3).text, QStringLiteral("zw"));
    EXPECT_FALSE(q.runs.at(3).format.colour.has_value());
}

// A closing brace brings back the formats in force at its opening brace. "c" is therefore 30 half
// points and not bold again, though no control word says so, and it stays a run of its own because
// "b" lies between it and "a".
TEST(RtfReader, GroupsRestoreTheFormatOfTheirParent) {
    const ReadResult r = read("{\\rtf1\\fs30 a{\\b\\fs40 b}c}");
    ASSERT_EQ(r.status, ReadStatus::Ok);
    const auto& runs = r.document.paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs.at(2).format.halfPoints, 30);
    EXPECT_FALSE(runs.at(2).format.bold);
}

TEST(RtfReader, RefusesAFileOverTheSizeLimit) {
    QByteArray big = "{\\rtf1 ";
    // The filler alone is as long as the limit, so the eight bytes of header and closing brace
    // take the file past it.
    big += QByteArray(kMaxInputBytes, 'a');
    big += '}';
    EXPECT_EQ(read(big).status, ReadStatus::TooLarge);
    EXPECT_FALSE(read(big).usable());
}

// Opens 200000 groups inside one another. A reader that keeps unbounded state or calls itself for
// each group could run out of memory or stack; this one has to stop and report Partial.
TEST(RtfReader, DeepNestingKeepsWhatWasReadAndStops) {
    QByteArray deep = "{\\rtf1 A";
    deep += QByteArray(200000, '{');
    deep += "B";
    deep += QByteArray(200000, '}');
    const ReadResult r = read(deep);
    EXPECT_EQ(r.status, ReadStatus::Partial);
    // Just the start is checked, which leaves open at what depth the reader stops and whether the
    // B is reached.
    EXPECT_TRUE(r.document.plainText().startsWith(QLatin1Char('A')));
}

TEST(RtfReader, ArbitraryBytesNeverBreakItAndSettleAfterOneTrip) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    QRandomGenerator gen(20261217);
    // Made of characters that form groups, control words, numbers and hex escapes, so that many
    // inputs get past plain text. The backslash is in it three times and is drawn that much more
    // often.
    const QByteArray alphabet = "{}\\\\\\'abuclpr0123456789-; \r\n\t*\xe7\xfd";
    for (int round = 0; round < 300; ++round) {
        QByteArray in = "{\\rtf1";
        const int n = gen.bounded(400);
        for (int i = 0; i < n; ++i) {
            // About one byte in four comes from the full range, zero included, to reach values the
            // alphabet lacks.
            if (gen.bounded(4) == 0)
                in += char(gen.bounded(256));
            else
                in += alphabet.at(gen.bounded(int(alphabet.size())));
        }
        const ReadResult r = read(in);
        // The status is left open, since most inputs lack a proper end and may be Partial. The
        // opening {\rtf1 is enough for the input to count as RTF.
        ASSERT_TRUE(r.usable());
        ASSERT_FALSE(r.document.paragraphs.isEmpty());
        const QByteArray once = write(r.document);
        const ReadResult again = read(once);
        ASSERT_EQ(again.status, ReadStatus::Ok) << once.constData();
        // The first reading is compared by its text and the second by its bytes: formats may
        // settle during the first save, but from then on the file has to stay the same. The input
        // is printed in hex because it may hold unprintable bytes.
        EXPECT_EQ(again.document.plainText(), r.document.plainText()) << in.toHex().constData();
        EXPECT_EQ(write(again.document), once) << in.toHex().constData();
    }
}
