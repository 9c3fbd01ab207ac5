/*
 * Tests the editor's text layer from both ends. The PadText group calls the pad functions
 * directly, without a window: bytes to lines and back, reading and replacing files, and the limits
 * on what may be laid out. The PadTextFiles group runs the same conversions through an editor
 * window: a file's bytes are written, opened, saved and read back, so decoding, the edit control
 * and encoding are checked as one chain.
 */
#include "editor/padtext.h"
#include "editorfixture.h"

#include <QDir>

TEST(PadText, LineEndsOfEveryKindBecomeLines) {
    EXPECT_EQ(pad::decodeText("A\nB\rC\r\nD"), (QStringList{"A", "B", "C", "D"}));
    // A line end closes one line and opens the next, so a last one leaves an empty line. Encoding
    // relies on this: joining "A" and "" gives the final CR LF back.
    EXPECT_EQ(pad::decodeText("A\r\n"), (QStringList{"A", ""}));
    // CR followed by LF counts as one end, but LF then CR is two, which makes three empty lines.
    EXPECT_EQ(pad::decodeText("\n\r"), (QStringList{"", "", ""}));
    EXPECT_EQ(pad::decodeText(""), QStringList{""});
    EXPECT_EQ(pad::decodeText("\xd0\xdd\xde\xf0\xfd\xfe\x80"), QStringList{QStringLiteral("ĞİŞğış€")});
}

TEST(PadText, LinesAreWrittenWithCrLfInCodePage1254) {
    EXPECT_EQ(pad::encodeText({"A", "B", "C", "D"}), QByteArray("A\r\nB\r\nC\r\nD"));
    // A line separator inside a paragraph is written as a line end too, so two entries give three
    // lines in the file, the last one empty.
    EXPECT_EQ(pad::encodeText({QStringLiteral("Ğı") + QChar(QChar::LineSeparator) + "x", ""}),
              QByteArray("\xd0\xfd\r\nx\r\n"));
    // Characters outside the code page: one "?" each, no byte-order mark.
    EXPECT_EQ(pad::encodeText({QStringLiteral("a\u4e2db")}), QByteArray("a?b"));
}

TEST(PadText, ReadingRefusesWhatIsNotAReadableDocument) {
    const QString dir = talvortest::tempDir();
    QString reason;
    QByteArray bytes;
    EXPECT_FALSE(pad::readDocumentFile(dir + "/missing.txt", &bytes, &reason));
    EXPECT_FALSE(pad::readDocumentFile(dir, &bytes, &reason)); // a folder
    QFile big(dir + "/big.txt");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(pad::kMaxDocumentBytes + 1));
    big.close();
    EXPECT_FALSE(pad::readDocumentFile(big.fileName(), &bytes, &reason));
    QFile ok(dir + "/ok.txt");
    ASSERT_TRUE(ok.open(QIODevice::WriteOnly));
    ok.write("abc");
    ok.close();
    EXPECT_TRUE(pad::readDocumentFile(ok.fileName(), &bytes, &reason));
    EXPECT_EQ(bytes, QByteArray("abc"));
}

TEST(PadText, WritingReplacesTheFileWholeAndFailsCleanly) {
    const QString dir = talvortest::tempDir();
    const QString file = dir + "/doc.txt";
    ASSERT_TRUE(pad::writeDocumentFile(file, "old contents"));
    // The second text is shorter, so a rest of the old contents would show up after "new".
    ASSERT_TRUE(pad::writeDocumentFile(file, "new"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    QString reason;
    EXPECT_FALSE(pad::writeDocumentFile(dir + "/gone/doc.txt", "x", &reason));
    EXPECT_FALSE(reason.isEmpty());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"doc.txt"});
}

TEST(PadText, TheEditorOpensOnlyWhatItCanLayOut) {
    const qsizetype most = pad::kMaxParagraphChars;
    const QString longest(most, u'a');
    EXPECT_TRUE(pad::fitsEditor(QStringList{longest}));
    EXPECT_FALSE(pad::fitsEditor(QStringList{longest + u'a'}));
    // Long paragraphs weigh by their square: four of half the longest length
    // fit, a fifth does not; many short lines always fit.
    EXPECT_FALSE(pad::fitsEditor(QStringList{longest, QStringLiteral("a")}));
    // For an even length, 4 × (most / 2)² equals most², the weight of one longest paragraph; five
    // of them weigh 1.25 × most².
    EXPECT_TRUE(pad::fitsEditor(QStringList(4, QString(most / 2, u'a'))));
    EXPECT_FALSE(pad::fitsEditor(QStringList(5, QString(most / 2, u'a'))));
    EXPECT_TRUE(pad::fitsEditor(QStringList(100000, QString(80, u'x'))));
    // About a million lines at most, however short.
    EXPECT_TRUE(pad::fitsEditor(QStringList(pad::kMaxParagraphs)));
    EXPECT_FALSE(pad::fitsEditor(QStringList(pad::kMaxParagraphs + 1)));

    // Rich text: the same lengths, and a bound on format changes in a paragraph.
    auto paragraph = [](int runs, qsizetype each) {
        rtf::Paragraph p;
        for (int i = 0; i < runs; ++i) {
            rtf::CharFormat f;
            // Neighbouring pieces differ in format, so they cannot be joined and the paragraph
            // keeps the number of runs asked for.
            f.bold = i % 2 == 1;
            rtf::appendText(p, QString(each, u'a'), f);
        }
        return p;
    };
    rtf::Document d;
    d.paragraphs = {paragraph(int(pad::kMaxParagraphRuns), 32)};
    EXPECT_TRUE(pad::fitsEditor(d));
    // One character per run keeps the text shorter than in the case above, so the run count alone
    // causes the refusal.
    d.paragraphs = {paragraph(int(pad::kMaxParagraphRuns) + 1, 1)};
    EXPECT_FALSE(pad::fitsEditor(d));
    d.paragraphs = {paragraph(2, most / 2)};
    EXPECT_TRUE(pad::fitsEditor(d));
    d.paragraphs = {paragraph(2, most / 2), paragraph(1, 1)};
    EXPECT_FALSE(pad::fitsEditor(d));
    d.paragraphs = {paragraph(2, most / 2 + 1)};
    EXPECT_FALSE(pad::fitsEditor(d));
    d.paragraphs.clear();
    d.paragraphs.resize(pad::kMaxParagraphs);
    EXPECT_TRUE(pad::fitsEditor(d));
    d.paragraphs.append(rtf::Paragraph{});
    EXPECT_FALSE(pad::fitsEditor(d));
}

using PadTextFiles = EditorFixture;

TEST_F(PadTextFiles, EveryByteOpensAndSavesBackIdentical) {
    // CR and LF are left out, as a lone one would come back as CR LF. The other 254 values must
    // survive, even those without a character in the code page.
    QByteArray all;
    for (int b = 0; b < 256; ++b) // NUL too
        if (b != '\r' && b != '\n') all += char(b);
    // The same bytes on several lines, with an empty line and a last line end.
    const QByteArray content = all + "\r\n" + all + "\r\n\r\nend\r\n";
    const QString file = path("ALL.TXT");
    writeBytes(file, content);
    PADWIN* w = commands->RE_NEWEDITWINDOW(file);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->LCHANGE());
    // Set by hand, so the false flag after the save shows that saving cleared it.
    w->setLCHANGE(true);
    ASSERT_TRUE(w->RTFSAVE());
    EXPECT_EQ(readBytes(file), content);
    EXPECT_FALSE(w->LCHANGE());
}

TEST_F(PadTextFiles, MixedLineEndsSaveAsCrLfLines) {
    const QString file = path("MIX.TXT");
    writeBytes(file, "A\nB\rC\r\nD");
    PADWIN* w = commands->RE_NEWEDITWINDOW(file);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->RTFSAVE());
    EXPECT_EQ(readBytes(file), QByteArray("A\r\nB\r\nC\r\nD"));
    EXPECT_EQ(shell->statusMessage(), QStringLiteral("Dosya başarıyla kaydedildi!"));
}
