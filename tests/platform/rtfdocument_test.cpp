/*
 * Converts between the RTF model and QTextDocument in both directions and checks that paragraphs,
 * formats and text come through. The first test goes from model to document and back, then through
 * bytes into a second document. The others start from a QTextDocument and cover what the model
 * must get from it or leave out, and what happens to it when the bytes can't be read.
 */
#include "platform/core/rtfreader.h"
#include "platform/core/rtfwriter.h"
#include "platform/rtfdocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace rtf;

TEST(RtfDocument, ModelSurvivesATripThroughQTextDocument) {
    Document d;
    Paragraph p;
    CharFormat f;
    f.font = QStringLiteral("Courier New");
    f.halfPoints = 18;
    appendText(p, QStringLiteral("Düz "), f);
    CharFormat g = f;
    g.bold = g.italic = g.underline = g.strikeOut = true;
    g.colour = Colour{10, 20, 30};
    // An odd number of half points, 12.5 pt, which would be lost if sizes were rounded to whole
    // points.
    g.halfPoints = 25;
    appendText(p, QStringLiteral("biçimli\tsekme") + QChar(QChar::LineSeparator) + "satır", g);
    Paragraph q;
    q.alignment = Alignment::Right;
    q.leftIndent = 1440;
    q.rightIndent = -1440;
    q.firstIndent = 300;
    Paragraph r;
    r.alignment = Alignment::Centre;
    // QTextDocument::toPlainText() turns no-break spaces into ordinary ones, so the conversion
    // can't take its text from there.
    appendText(r, QStringLiteral("\u00a0nbsp"), f);
    d.paragraphs = {p, q, r};

    QTextDocument doc;
    toTextDocument(d, &doc);
    // The line separator must not start a new block, and the empty paragraph must keep one.
    EXPECT_EQ(doc.blockCount(), 3);
    EXPECT_EQ(fromTextDocument(&doc), d);
    const QByteArray bytes = writeTextDocument(&doc);
    QTextDocument again;
    ASSERT_TRUE(readTextDocument(bytes, &again));
    EXPECT_EQ(writeTextDocument(&again), bytes);
}

TEST(RtfDocument, UnsetFormatsTakeTheDocumentsDefaultFont) {
    QTextDocument doc;
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    doc.setPlainText(QStringLiteral("a\nb"));
    const Document d = fromTextDocument(&doc);
    ASSERT_EQ(d.paragraphs.size(), 2);
    ASSERT_EQ(d.paragraphs.at(0).runs.size(), 1);
    EXPECT_EQ(d.paragraphs.at(0).runs.at(0).format.font, QStringLiteral("Courier New"));
    // The default font has 9 points, which makes 18 half points.
    EXPECT_EQ(d.paragraphs.at(0).runs.at(0).format.halfPoints, 18);
    EXPECT_FALSE(d.paragraphs.at(0).runs.at(0).format.colour.has_value());
}

TEST(RtfDocument, PicturesAreLeftOut) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("a"));
    QTextImageFormat image;
    image.setName(QStringLiteral("x.png"));
    // Qt stores a picture as an object replacement character in the text, and that character must
    // not reach the model either.
    c.insertImage(image);
    c.insertText(QStringLiteral("b"));
    EXPECT_EQ(fromTextDocument(&doc).plainText(), QStringLiteral("ab"));
}

TEST(RtfDocument, UnusableBytesLeaveTheDocumentAlone) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("keep"));
    EXPECT_FALSE(readTextDocument("not rtf", &doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("keep"));
}
