// Files as other word processors write them.
#include "platform/core/rtfreader.h"
#include "platform/core/rtfwriter.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace rtf;

namespace {
// Gives the bytes of a test file, or an empty array when it can't be opened. The reader answers
// NotRtf for empty input, so a missing file shows up as a failed status check in the calling test
// and not as a file error.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(TALVOR_TEST_DATA "/editor/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(RtfFixtures, WriterDocumentWithStylesFieldsAndUnicode) {
    const ReadResult r = read(fixture("writer.rtf"));
    ASSERT_EQ(r.status, ReadStatus::Ok);
    const Document& d = r.document;
    // plainText() puts a line feed between paragraphs, so the three line feeds in the expected
    // text mean four paragraphs, the last one empty.
    ASSERT_EQ(d.paragraphs.size(), 4);
    EXPECT_EQ(d.plainText(),
              QStringLiteral("Yatırım Raporu\nToplam gelir 1.250,00 TL, gider Şubat ayı için.\n"
                             "Bağlantı\tsekmeli\n"));
    const Paragraph& title = d.paragraphs.at(0);
    EXPECT_EQ(title.alignment, Alignment::Centre);
    EXPECT_EQ(title.runs.at(0).format.font, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(title.runs.at(0).format.halfPoints, 28);

    const Paragraph& body = d.paragraphs.at(1);
    EXPECT_EQ(body.alignment, Alignment::Left);
    EXPECT_EQ(body.leftIndent, 567);
    // The text is gathered by attribute over all runs, so the test doesn't depend on how many runs
    // the reader cuts the sentence into.
    QString bold, coloured;
    for (const rtf::Run& run : body.runs) {
        EXPECT_EQ(run.format.font, QStringLiteral("Liberation Serif"));
        if (run.format.bold) bold += run.text;
        if (run.format.colour) {
            coloured += run.text;
            EXPECT_EQ(*run.format.colour, (Colour{201, 33, 30}));
            EXPECT_TRUE(run.format.italic);
        }
    }
    EXPECT_EQ(bold, QStringLiteral("1.250,00 TL"));
    EXPECT_EQ(coloured, QStringLiteral("Şubat"));

    const Paragraph& link = d.paragraphs.at(2);
    EXPECT_EQ(link.alignment, Alignment::Justify);
    EXPECT_EQ(link.runs.at(0).text, QStringLiteral("Bağlantı"));
    EXPECT_TRUE(link.runs.at(0).format.underline);
    EXPECT_EQ(link.runs.at(0).format.colour, (Colour{0, 0, 255}));
}

TEST(RtfFixtures, RichEditDocument) {
    const ReadResult r = read(fixture("wordpad.rtf"));
    ASSERT_EQ(r.status, ReadStatus::Ok);
    const Document& d = r.document;
    // The line separator is a break inside a paragraph: both lines of the last sentence belong to
    // paragraph 2, and the final line feed opens an empty paragraph after it.
    EXPECT_EQ(d.plainText(), QStringLiteral("Özet\nNet buğünkü değer: 988.82\nİç karlılık oranı %41.86") +
                                 QChar(QChar::LineSeparator) + QStringLiteral("ikinci satır\n"));
    EXPECT_EQ(d.paragraphs.at(0).alignment, Alignment::Centre);
    EXPECT_TRUE(d.paragraphs.at(0).runs.at(0).format.bold);
    EXPECT_EQ(d.paragraphs.at(0).runs.at(0).format.font, QStringLiteral("Calibri"));
    EXPECT_EQ(d.paragraphs.at(1).alignment, Alignment::Left);
    EXPECT_EQ(d.paragraphs.at(1).runs.at(0).format.font, QStringLiteral("Courier New"));
    EXPECT_EQ(d.paragraphs.at(1).runs.at(0).format.colour, (Colour{255, 0, 0}));
    EXPECT_EQ(d.paragraphs.at(1).runs.last().format.colour, (Colour{0, 176, 80}));
    EXPECT_TRUE(d.paragraphs.at(2).runs.at(0).format.italic);
}

TEST(RtfFixtures, ForeignDocumentsSettleAfterOneSave) {
    for (const char* name : {"writer.rtf", "wordpad.rtf"}) {
        const ReadResult first = read(fixture(name));
        // A foreign file may be read as Partial and still count here, but what our own writer made
        // of it has to read as Ok. Equal documents show that saving lost nothing the model holds,
        // and equal bytes that a further save changes nothing.
        ASSERT_TRUE(first.usable()) << name;
        const QByteArray saved = write(first.document);
        const ReadResult second = read(saved);
        ASSERT_EQ(second.status, ReadStatus::Ok) << name;
        EXPECT_EQ(second.document, first.document) << name;
        EXPECT_EQ(write(second.document), saved) << name;
    }
}
