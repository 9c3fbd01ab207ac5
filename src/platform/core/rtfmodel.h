#pragma once
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The document model that the editor's rich text is read into and written
// from: paragraphs of runs, each run one stretch of text in one character
// format. QtCore only; the conversion to and from QTextDocument lives in the
// widget layer (rtfdocument.h).
namespace rtf {

// A colour as 8-bit red, green and blue.
struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Colour&) const = default;
};
inline size_t qHash(const Colour& c, size_t seed = 0) noexcept {
    return qHashMulti(seed, c.red, c.green, c.blue);
}

struct CharFormat {
    QString font = QStringLiteral("Arial"); // face name
    int halfPoints = 20;                    // size in half points (20 = 10 pt)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::optional<Colour> colour; // none = the automatic (default) colour
    bool operator==(const CharFormat&) const = default;
};

// Text of a run: a tab is '\t', a line break inside a paragraph is
// U+2028 (QChar::LineSeparator); there is never a paragraph break in a run.
struct Run {
    QString text;
    CharFormat format;
    bool operator==(const Run&) const = default;
};

enum class Alignment { Left, Right, Centre, Justify };

struct Paragraph {
    QList<Run> runs;
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;  // twips
    int rightIndent = 0; // twips
    int firstIndent = 0; // twips, relative to the left indent
    bool operator==(const Paragraph&) const = default;

    QString text() const {
        QString t;
        for (const Run& r : runs)
            t += r.text;
        return t;
    }
};

// A document always has at least one paragraph once it has been read; an
// empty list is written as one empty paragraph.
struct Document {
    QList<Paragraph> paragraphs;
    bool operator==(const Document&) const = default;

    // The text with "\n" between paragraphs.
    QString plainText() const {
        QStringList parts;
        for (const Paragraph& p : paragraphs)
            parts << p.text();
        return parts.join(QLatin1Char('\n'));
    }
};

// Appends text in a format to a paragraph, merging with the last run when the
// format is the same. Empty text adds nothing.
inline void appendText(Paragraph& paragraph, const QString& text, const CharFormat& format) {
    if (text.isEmpty()) return;
    if (!paragraph.runs.isEmpty() && paragraph.runs.last().format == format)
        paragraph.runs.last().text += text;
    else
        paragraph.runs.append(Run{text, format});
}

} // namespace rtf
