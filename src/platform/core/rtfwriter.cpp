#include "rtfwriter.h"

#include "codepage.h"

#include <QHash>

namespace rtf {
namespace {

class Writer {
  public:
    explicit Writer(const Document& doc) : doc_(doc) {}

    QByteArray run() {
        collectTables();
        out_ += "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055";
        out_ += "{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i) {
            out_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset162 ";
            appendText(fonts_.at(i), false);
            out_ += ";}";
        }
        out_ += "}\r\n{\\colortbl ;";
        for (const Colour& c : colours_)
            out_ += "\\red" + QByteArray::number(c.red) + "\\green" + QByteArray::number(c.green) + "\\blue" +
                    QByteArray::number(c.blue) + ";";
        out_ += "}\r\n\\viewkind4\\uc1";

        // The character state as the reader sees it before the first run:
        // font 0, 12 pt, nothing on, automatic colour. It is not the model's
        // default, so the first run always writes its font and size.
        state_ = CharFormat{};
        state_.font = fonts_.value(0);
        state_.halfPoints = 24;

        const QList<Paragraph> paragraphs =
            doc_.paragraphs.isEmpty() ? QList<Paragraph>{Paragraph{}} : doc_.paragraphs;
        for (int i = 0; i < paragraphs.size(); ++i) {
            if (i > 0) {
                out_ += "\\par\r\n";
                needSpace_ = false;
            }
            writeParagraph(paragraphs.at(i));
        }
        out_ += "}\r\n";
        return out_;
    }

  private:
    // The tables in order of first use, with indexes by hash so that a
    // document of many fonts or colours is written in linear time.
    void collectTables() {
        fonts_.clear();
        colours_.clear();
        fontIndex_.clear();
        colourIndex_.clear();
        for (const Paragraph& p : doc_.paragraphs)
            for (const Run& r : p.runs) {
                const QString name = fontName(r.format);
                if (!fontIndex_.contains(name)) {
                    fontIndex_.insert(name, int(fonts_.size()));
                    fonts_.append(name);
                }
                if (r.format.colour && !colourIndex_.contains(*r.format.colour)) {
                    colourIndex_.insert(*r.format.colour, int(colours_.size()));
                    colours_.append(*r.format.colour);
                }
            }
        if (fonts_.isEmpty()) fonts_.append(CharFormat{}.font);
    }

    // Names are written trimmed: the reader trims what it reads.
    static QString fontName(const CharFormat& f) {
        const QString name = f.font.trimmed();
        return name.isEmpty() ? CharFormat{}.font : name;
    }

    void word(const QByteArray& w) {
        out_ += '\\';
        out_ += w;
        needSpace_ = true;
    }
    void word(const char* w, int n) { word(QByteArray(w) + QByteArray::number(n)); }

    void writeParagraph(const Paragraph& p) {
        word("pard");
        switch (p.alignment) {
        case Alignment::Left:
            break;
        case Alignment::Right:
            word("qr");
            break;
        case Alignment::Centre:
            word("qc");
            break;
        case Alignment::Justify:
            word("qj");
            break;
        }
        if (p.leftIndent != 0) word("li", p.leftIndent);
        if (p.rightIndent != 0) word("ri", p.rightIndent);
        if (p.firstIndent != 0) word("fi", p.firstIndent);
        for (const Run& r : p.runs) {
            if (r.text.isEmpty()) continue;
            writeFormat(r.format);
            appendText(r.text, true);
        }
    }

    void writeFormat(const CharFormat& f) {
        if (fontName(f) != fontName(state_)) word("f", fontIndex_.value(fontName(f)));
        if (f.halfPoints != state_.halfPoints) word("fs", f.halfPoints);
        if (f.bold != state_.bold) word(f.bold ? "b" : "b0");
        if (f.italic != state_.italic) word(f.italic ? "i" : "i0");
        if (f.underline != state_.underline) word(f.underline ? "ul" : "ulnone");
        if (f.strikeOut != state_.strikeOut) word(f.strikeOut ? "strike" : "strike0");
        if (f.colour != state_.colour) word("cf", f.colour ? colourIndex_.value(*f.colour) + 1 : 0);
        state_ = f;
    }

    // Text of a run (escapes as RTF) or of a font name (no control words for
    // tabs or line breaks, which a name does not hold).
    void appendText(const QString& text, bool body) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            const char16_t u = ch.unicode();
            if (body && u == '\t') {
                word("tab");
                continue;
            }
            if (body && u == QChar::LineSeparator) {
                word("line");
                continue;
            }
            if (u == '\\' || u == '{' || u == '}') {
                out_ += '\\';
                out_ += char(u);
                needSpace_ = false;
                continue;
            }
            const int byte = cp1254::fromUnicode(ch);
            if (!body && byte == ';') {
                hexByte(byte); // a ';' would end the name in the font table
            } else if (byte >= 0x20 && byte < 0x80) {
                if (needSpace_) out_ += ' ';
                out_ += char(byte);
                needSpace_ = false;
            } else if (byte >= 0) {
                hexByte(byte);
            } else {
                // Outside the code page: the character itself, "?" for readers
                // that do not know \u.
                const int signedUnit = u > 0x7FFF ? int(u) - 0x10000 : int(u);
                word("u", signedUnit);
                out_ += '?';
                needSpace_ = false;
            }
        }
    }

    void hexByte(int byte) {
        static const char digits[] = "0123456789abcdef";
        out_ += "\\'";
        out_ += digits[(byte >> 4) & 0xF];
        out_ += digits[byte & 0xF];
        needSpace_ = false;
    }

    const Document& doc_;
    QStringList fonts_;
    QList<Colour> colours_;
    QHash<QString, int> fontIndex_;
    QHash<Colour, int> colourIndex_;
    CharFormat state_;
    QByteArray out_;
    bool needSpace_ = false;
};

} // namespace

QByteArray write(const Document& document) {
    return Writer(document).run();
}

} // namespace rtf
