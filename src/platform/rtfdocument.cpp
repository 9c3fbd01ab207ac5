/*
 * Converts between the RTF document model and QTextDocument in both directions. Reading parses the
 * bytes into a model, which toTextDocument() inserts through a cursor; writing has
 * fromTextDocument() walk blocks and fragments back into a model for the RTF writer. The small
 * helpers translate character and paragraph formats, matching half-points with points and twips
 * with pixels.
 */
#include "rtfdocument.h"

#include "platform/core/rtfreader.h"
#include "platform/core/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace rtf {
namespace {

QTextCharFormat charFormatOf(const CharFormat& f) {
    QTextCharFormat cf;
    cf.setFontFamilies(QStringList{f.font});
    // Half-points keep half sizes exact: 21 becomes 10.5 points.
    cf.setFontPointSize(f.halfPoints / 2.0);
    cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.italic);
    cf.setFontUnderline(f.underline);
    cf.setFontStrikeOut(f.strikeOut);
    // Without a model colour no foreground is set, which modelFormatOf() reads back as no colour.
    if (f.colour) cf.setForeground(QColor(f.colour->red, f.colour->green, f.colour->blue));
    return cf;
}

QTextBlockFormat blockFormatOf(const Paragraph& p) {
    QTextBlockFormat bf;
    switch (p.alignment) {
    case Alignment::Left:
        bf.setAlignment(Qt::AlignLeft);
        break;
    case Alignment::Right:
        bf.setAlignment(Qt::AlignRight);
        break;
    case Alignment::Centre:
        bf.setAlignment(Qt::AlignHCenter);
        break;
    case Alignment::Justify:
        bf.setAlignment(Qt::AlignJustify);
        break;
    }
    // 720 twips become 48 pixels; kTwipsPerPixel is a double, so fractions of a pixel are kept.
    bf.setLeftMargin(p.leftIndent / kTwipsPerPixel);
    bf.setRightMargin(p.rightIndent / kTwipsPerPixel);
    bf.setTextIndent(p.firstIndent / kTwipsPerPixel);
    return bf;
}

// Rounding absorbs the floating-point error of the division in blockFormatOf(): 725 twips are
// stored as about 48.33 pixels and come back as 725.
int twips(qreal pixels) {
    return int(std::lround(pixels * kTwipsPerPixel));
}

CharFormat modelFormatOf(const QTextCharFormat& cf, const QFont& defaultFont) {
    CharFormat f;
    // Attributes the fragment does not set itself come from the document's default font.
    const QFont font = cf.font().resolve(defaultFont);
    const QStringList families = cf.fontFamilies().toStringList();
    f.font = !families.isEmpty() && !families.first().isEmpty() ? families.first() : font.family();
    qreal points = cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize() : font.pointSizeF();
    // A font sized in pixels has no point size, so it is converted at 96 to the inch: 16 pixels
    // give 12 points, hence 24 half-points.
    if (points <= 0 && font.pixelSize() > 0) points = font.pixelSize() * 72.0 / 96.0;
    if (points <= 0) points = 10;
    f.halfPoints = std::max(2, int(std::lround(points * 2)));
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    const QBrush fg = cf.foreground();
    if (fg.style() != Qt::NoBrush) {
        const QColor c = fg.color().toRgb();
        f.colour = Colour{c.red(), c.green(), c.blue()};
    }
    return f;
}

Alignment alignmentOf(Qt::Alignment a) {
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignJustify) return Alignment::Justify;
    if (h & Qt::AlignHCenter) return Alignment::Centre;
    if (h & (Qt::AlignRight | Qt::AlignTrailing)) return Alignment::Right;
    return Alignment::Left;
}

} // namespace

void toTextDocument(const Document& model, QTextDocument* document) {
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // An empty model is handled as one empty paragraph, so the loop always runs and the block that
    // clear() leaves gets its format set.
    const QList<Paragraph> paragraphs =
        model.paragraphs.isEmpty() ? QList<Paragraph>{Paragraph{}} : model.paragraphs;
    // Text in one format is gathered and inserted in one go; a paragraph that
    // goes on in the block format and character format of the one before is
    // joined to it with a paragraph separator, which the cursor turns into a
    // block of that block format and character format, as insertBlock() would.
    QString pending;
    CharFormat pendingFormat;
    bool havePending = false;
    const auto flush = [&] {
        if (havePending && !pending.isEmpty()) cursor.insertText(pending, charFormatOf(pendingFormat));
        pending.clear();
        havePending = false;
    };
    const Paragraph* previous = nullptr;
    for (const Paragraph& p : paragraphs) {
        // havePending is false after a paragraph without runs, so the next one then gets its own
        // insertBlock(). Example: "A" and "B" in one format and layout become a single insertion
        // of "A", separator, "B"; a bold "C" after them causes a flush and a new block.
        const bool joins = previous && havePending && !p.runs.isEmpty() &&
                           p.runs.first().format == pendingFormat && p.alignment == previous->alignment &&
                           p.leftIndent == previous->leftIndent && p.rightIndent == previous->rightIndent &&
                           p.firstIndent == previous->firstIndent;
        if (joins) {
            pending += QChar(QChar::ParagraphSeparator);
        } else {
            flush();
            const QTextCharFormat first =
                p.runs.isEmpty() ? QTextCharFormat() : charFormatOf(p.runs.first().format);
            // The document already has one block after clear(); inserting another for the first
            // paragraph would leave a blank line on top.
            if (!previous) {
                cursor.setBlockFormat(blockFormatOf(p));
                cursor.setBlockCharFormat(first);
            } else {
                cursor.insertBlock(blockFormatOf(p), first);
            }
        }
        for (const Run& r : p.runs) {
            // After a join the first run matches pendingFormat, so no flush happens and its text
            // lands behind the separator.
            if (havePending && r.format != pendingFormat) flush();
            if (!havePending) {
                pendingFormat = r.format;
                havePending = true;
            }
            pending += r.text;
        }
        previous = &p;
    }
    // The last gathered text has no following paragraph or format change to push it out.
    flush();
    cursor.endEditBlock();
}

Document fromTextDocument(const QTextDocument* document) {
    Document model;
    const QFont defaultFont = document->defaultFont();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        Paragraph p;
        const QTextBlockFormat bf = block.blockFormat();
        p.alignment = alignmentOf(bf.alignment());
        p.leftIndent = twips(bf.leftMargin());
        p.rightIndent = twips(bf.rightMargin());
        p.firstIndent = twips(bf.textIndent());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat cf = fragment.charFormat();
            if (cf.isImageFormat() || cf.objectType() != QTextFormat::NoObject) continue;
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);
            appendText(p, text, modelFormatOf(cf, defaultFont));
        }
        // Appended even without runs, so that blank lines survive.
        model.paragraphs.append(p);
    }
    return model;
}

QByteArray writeTextDocument(const QTextDocument* document) {
    return write(fromTextDocument(document));
}

bool readTextDocument(const QByteArray& bytes, QTextDocument* document) {
    const ReadResult r = read(bytes);
    // Checked before toTextDocument(), which begins by clearing the document.
    if (!r.usable()) return false;
    toTextDocument(r.document, document);
    return true;
}

} // namespace rtf
