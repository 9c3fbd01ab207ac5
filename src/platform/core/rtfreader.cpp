/*
 * Reads RTF bytes in one pass into paragraphs of formatted runs. The parser keeps a stack of group
 * states: an opening brace copies the top and a closing one drops it, so formatting ends with its
 * group. Characters collect in a pending text, which is flushed into a run in the format on top of
 * the stack and therefore before that format changes. Font and colour tables are filled on the way
 * and consulted when a byte is decoded or a run is made. Limits are checked as the document grows,
 * and passing one gives up the result.
 */
#include "rtfreader.h"

#include "codepage.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QVector>
#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace rtf {
namespace {

// Where the characters of a group go: into the document, nowhere, or into one of the two tables
// that later text refers to by index. Nested groups inherit it with the rest of the state.
enum class Dest { Text, Skip, FontTable, ColourTable };

// Everything a group inherits and restores when it ends.
struct GroupState {
    Dest dest = Dest::Text;
    int font = -1; // -1: the default font (\deff)
    // 12 pt, the RTF default that \plain also restores; CharFormat's own default of 10 pt does not
    // apply to text read here.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hidden = false;
    int colour = 0; // index into the colour table, 0 = automatic
    int uc = 1;     // characters that stand in for one \uN
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
};

// A font that names no charset keeps -1, which codePageOfCharset maps to the document's code page.
struct FontEntry {
    QString name;
    int charset = -1;
};

// Destinations whose content is not document text.
bool isSkippedDestination(const QByteArray& w) {
    // Matching is exact and case-sensitive. A destination not listed here is dropped if it is
    // marked with \*; otherwise its text lands in the document.
    static const QSet<QByteArray> names = {"stylesheet",
                                           "info",
                                           "pict",
                                           "object",
                                           "objdata",
                                           "header",
                                           "headerl",
                                           "headerr",
                                           "headerf",
                                           "footer",
                                           "footerl",
                                           "footerr",
                                           "footerf",
                                           "footnote",
                                           "annotation",
                                           "fldinst",
                                           "listtable",
                                           "listoverridetable",
                                           "revtbl",
                                           "rsidtbl",
                                           "generator",
                                           "themedata",
                                           "colorschememapping",
                                           "latentstyles",
                                           "datastore",
                                           "xmlnstbl",
                                           "mmathPr",
                                           "pn",
                                           "pntxta",
                                           "pntxtb",
                                           "filetbl",
                                           "author",
                                           "operator",
                                           "title",
                                           "subject",
                                           "keywords",
                                           "comment",
                                           "doccomm",
                                           "private",
                                           "bkmkstart",
                                           "bkmkend",
                                           "template",
                                           "nonshppict",
                                           "shppict",
                                           "shp",
                                           "shpinst",
                                           "sp",
                                           "sv",
                                           "userprops",
                                           "docvar",
                                           "atnid",
                                           "atnauthor",
                                           "pgdsctbl",
                                           "ftnsep",
                                           "ftnsepc",
                                           "ftncn",
                                           "aftnsep",
                                           "aftnsepc",
                                           "aftncn",
                                           "do",
                                           "protusertbl",
                                           "wgrffmtfilter",
                                           "fchars",
                                           "lchars",
                                           "background",
                                           "xe",
                                           "tc",
                                           "rxe",
                                           "tcn",
                                           "blipuid",
                                           "panose",
                                           "falt",
                                           "txe",
                                           "company",
                                           "manager",
                                           "category",
                                           "hlinkbase",
                                           "creatim",
                                           "revtim",
                                           "printim",
                                           "buptim"};
    return names.contains(w);
}

// The Windows code page of a font character set; 0 for "the document's".
int codePageOfCharset(int charset) {
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

// One byte of a single-byte code page to its character. Code page 1254 uses
// the program's own table; others come from the toolkit's converters where
// it has them, else fall back to 1254.
class ByteDecoder {
  public:
    // Bytes below 0x80 are taken as ASCII whatever the code page. For the rest, a table of 256
    // characters is built at the first use of a page and kept. A page without a converter is kept
    // as a null table, so the failed lookup is not repeated.
    QChar decode(int codePage, unsigned char byte) {
        if (codePage == 1254 || byte < 0x80) return byte < 0x80 ? QChar(byte) : cp1254::toUnicode(byte);
        auto it = tables_.find(codePage);
        if (it == tables_.end()) it = tables_.insert(codePage, makeTable(codePage));
        if (!*it) return cp1254::toUnicode(byte);
        return QChar((**it)[byte]);
    }

  private:
    using Table = std::array<char16_t, 256>;
    static std::shared_ptr<Table> makeTable(int codePage) {
        const QByteArray name =
            codePage == 10000 ? QByteArray("macintosh") : "windows-" + QByteArray::number(codePage);
        QStringDecoder decoder(name.constData());
        if (!decoder.isValid()) return nullptr;
        auto table = std::make_shared<Table>();
        for (int b = 0; b < 256; ++b) {
            // A fresh decoder per byte, because a lead byte of a double-byte page would otherwise
            // stay in its state and join the next one. A byte that gives no single character by
            // itself takes its 1254 value.
            QStringDecoder one(name.constData());
            const char c = char(b);
            const QString s = one(QByteArrayView(&c, 1));
            (*table)[b] = s.size() == 1 ? s.at(0).unicode() : cp1254::toUnicode(uchar(b)).unicode();
        }
        return table;
    }
    QHash<int, std::shared_ptr<Table>> tables_;
};

// Reads one document per object: run() resets nothing but pos_, and the document is moved out at
// the end. The input is held by reference and must outlive the reader.
class Reader {
  public:
    Reader(const QByteArray& in, const Limits& limits) : in_(in), limits_(limits) {}

    ReadResult run() {
        ReadResult result;
        if (in_.size() > kMaxInputBytes) {
            result.status = ReadStatus::TooLarge;
            return result;
        }
        pos_ = 0;
        while (pos_ < in_.size() && isSpace(in_.at(pos_)))
            ++pos_;
        if (!in_.mid(pos_, 5).startsWith("{\\rtf")) {
            result.status = ReadStatus::NotRtf;
            return result;
        }
        // An incomplete parse still yields what was read, as Partial: input that ends early or
        // groups nested too deep. The outer group stays on the stack even after a complete parse,
        // because flush() and finishParagraph() take their format from the top.
        const bool complete = parse();
        if (!over_) {
            flush();
            finishParagraph();
        }
        if (over_) {
            result.status = ReadStatus::OverLimits;
            return result;
        }
        result.document = std::move(doc_);
        result.status = complete ? ReadStatus::Ok : ReadStatus::Partial;
        return result;
    }

  private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c) {
        if (isDigit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    GroupState& st() { return stack_.last(); }

    // Returns true when the outermost group closed.
    bool parse() {
        while (pos_ < in_.size() && !over_) {
            const char c = in_.at(pos_++);
            switch (c) {
            case '{':
                flush();
                skipCount_ = 0;
                if (stack_.size() >= kMaxGroupDepth) return false;
                // The new group begins as a copy of its parent, destination included, so a group
                // inside a skipped one starts out skipped too.
                stack_.append(stack_.isEmpty() ? GroupState{} : st());
                break;
            case '}':
                flush();
                skipCount_ = 0;
                // Catches a name that ends with the brace instead of a semicolon; after a
                // semicolon the name is empty and this changes nothing.
                if (!stack_.isEmpty() && st().dest == Dest::FontTable) commitFontName();
                if (stack_.size() == 1) {
                    // The paragraph the document ends with takes the outer
                    // group's paragraph properties.
                    paragraphFromState();
                    return true;
                }
                if (!stack_.isEmpty()) stack_.removeLast();
                break;
            case '\\':
                controlSequence();
                break;
            case '\r':
            case '\n':
                break;
            default:
                if (stack_.isEmpty()) break;
                if (c == '\t') {
                    if (consumeSkip()) break;
                    textChar(QChar(u'\t'));
                } else if (uchar(c) < 0x20) {
                    break;
                } else if (skipCount_ == 0 && st().dest == Dest::Text && !st().hidden) {
                    // Fast path for visible text with no fallback pending. The byte in c has been
                    // consumed already, hence the step back by one.
                    plainRun(pos_ - 1);
                } else {
                    byteChar(uchar(c));
                }
                break;
            }
        }
        return false;
    }

    // A fallback character after \uN is dropped; returns true when this one was.
    bool consumeSkip() {
        if (skipCount_ <= 0) return false;
        --skipCount_;
        return true;
    }

    // Splits a sequence into name, sign and number. The letters are passed over in full even where
    // the name is cut at 32 bytes, which is longer than the words tested here.
    void controlSequence() {
        if (pos_ >= in_.size() || stack_.isEmpty()) return;
        const char c = in_.at(pos_);
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < in_.size() && isLetter(in_.at(pos_)))
            ++pos_;
        const QByteArray name = in_.mid(start, std::min<qsizetype>(pos_ - start, 32));
        bool hasParam = false;
        bool negative = false;
        long long value = 0;
        if (pos_ < in_.size() && in_.at(pos_) == '-' && pos_ + 1 < in_.size() && isDigit(in_.at(pos_ + 1))) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && isDigit(in_.at(pos_))) {
            hasParam = true;
            // Growth stops at ten digits and one more, so a long row of digits cannot overflow;
            // the clamp below then brings the value into int range.
            if (value < 10'000'000'000LL) value = value * 10 + (in_.at(pos_) - '0');
            ++pos_;
        }
        // One space ends the word and is swallowed; a second space is text, so "\b  x" gives " x"
        // in bold.
        if (pos_ < in_.size() && in_.at(pos_) == ' ') ++pos_;
        if (negative) value = -value;
        const int param = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
        // Handled before fallback counting and destinations, because the raw bytes may hold braces
        // or backslashes that would upset the group stack, in a skipped group too.
        if (name == "bin") {
            // Binary data: skip exactly that many bytes.
            const qsizetype n = hasParam && param > 0 ? param : 0;
            pos_ = std::min(in_.size(), pos_ + n);
            return;
        }
        if (skipCount_ > 0 && name != "u") {
            --skipCount_;
            return;
        }
        controlWord(name, hasParam, param);
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\'': {
            const int hi = pos_ < in_.size() ? hexValue(in_.at(pos_)) : -1;
            const int lo = pos_ + 1 < in_.size() ? hexValue(in_.at(pos_ + 1)) : -1;
            if (hi < 0 || lo < 0) return;
            pos_ += 2;
            // The four characters of the escape count as one fallback character, so the digits are
            // consumed first.
            if (consumeSkip()) return;
            // Marked as escaped: the fallback count has been dealt with, and a semicolon written
            // this way is data rather than a table separator.
            byteChar(uchar(hi * 16 + lo), true);
            return;
        }
        case '\\':
        case '{':
        case '}':
            if (consumeSkip()) return;
            textChar(QChar(uchar(c)));
            return;
        case '~':
            if (consumeSkip()) return;
            textChar(QChar(0x00A0));
            return;
        case '_':
            if (consumeSkip()) return;
            textChar(QChar(0x2011));
            return;
        case '*':
            flush();
            // This is how destinations that isSkippedDestination does not list are dropped. The
            // parent's destination returns at the closing brace.
            st().dest = Dest::Skip;
            return;
        case '\r':
        case '\n':
            if (consumeSkip()) return;
            controlWord("par", false, 0);
            return;
        default:
            consumeSkip();
            return; // \- \| \: and unknown symbols carry no text
        }
    }

    // The order of the tests matters. Destination words come first; then a skipped group returns
    // before its words can change formats. The two tables take their words before the general
    // ones, since \f opens an entry there but chooses a font in text.
    void controlWord(const QByteArray& w, bool hasParam, int param) {
        GroupState& s = st();
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParam || param != 0;

        // Destinations.
        if (w == "fonttbl") {
            flush();
            s.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            flush();
            s.dest = Dest::ColourTable;
            colourPending_ = Colour{};
            colourSeen_ = false;
            return;
        }
        if (isSkippedDestination(w)) {
            flush();
            s.dest = Dest::Skip;
            return;
        }
        if (s.dest == Dest::Skip) return;

        // A character by its number, in text and in font names alike.
        if (w == "uc") {
            s.uc = std::clamp(param, 0, 16);
            return;
        }
        if (w == "u") {
            int unit = param;
            if (unit < 0) unit += 65536;
            if (unit >= 0 && unit <= 0xFFFF) textChar(QChar(char16_t(unit)));
            skipCount_ = s.uc;
            return;
        }

        if (s.dest == Dest::FontTable) {
            if (w == "f") {
                fontEntry_ = param;
                fontName_.clear();
            } else if (w == "fcharset") {
                fonts_[fontEntry_].charset = param;
            }
            return;
        }
        if (s.dest == Dest::ColourTable) {
            const int v = std::clamp(param, 0, 255);
            // A single component is enough to mark the entry as a real colour, so black written as
            // three zeros differs from an empty entry, which means automatic.
            if (w == "red")
                colourPending_.red = v, colourSeen_ = true;
            else if (w == "green")
                colourPending_.green = v, colourSeen_ = true;
            else if (w == "blue")
                colourPending_.blue = v, colourSeen_ = true;
            return;
        }

        // Document-wide settings.
        if (w == "ansicpg") {
            if (param > 0) codePage_ = param;
            return;
        }
        if (w == "ansi") return;
        if (w == "deff") {
            defaultFont_ = param;
            return;
        }

        // Text.
        if (w == "par" || w == "sect" || w == "page" || w == "row") {
            endParagraph();
            return;
        }
        if (w == "line") return textChar(QChar(QChar::LineSeparator));
        if (w == "tab" || w == "cell" || w == "nestcell") return textChar(QChar(u'\t'));
        if (w == "emdash") return textChar(QChar(0x2014));
        if (w == "endash") return textChar(QChar(0x2013));
        if (w == "bullet") return textChar(QChar(0x2022));
        if (w == "lquote") return textChar(QChar(0x2018));
        if (w == "rquote") return textChar(QChar(0x2019));
        if (w == "ldblquote") return textChar(QChar(0x201C));
        if (w == "rdblquote") return textChar(QChar(0x201D));
        if (w == "emspace" || w == "enspace" || w == "qmspace") return textChar(QChar(u' '));

        // Character format.
        flush();
        // The flush above gives pending text its old format before a word changes the state. A
        // flush without a change does no harm, as appendText joins runs of equal format.
        if (w == "plain") {
            s.font = -1;
            s.halfPoints = 24;
            s.bold = s.italic = s.underline = s.strikeOut = s.hidden = false;
            s.colour = 0;
        } else if (w == "f") {
            s.font = param;
        } else if (w == "fs") {
            if (hasParam && param > 0) s.halfPoints = std::clamp(param, 2, 3276);
        } else if (w == "b") {
            s.bold = on;
        } else if (w == "i") {
            s.italic = on;
        } else if (w == "strike" || w == "striked") {
            s.strikeOut = on;
        } else if (w == "ulnone") {
            s.underline = false;
        } else if (w.startsWith("ul") && w != "ulc") {
            s.underline = on;
        } else if (w == "v") {
            s.hidden = on;
        } else if (w == "cf") {
            s.colour = std::max(0, param);
        }
        // Paragraph format.
        else if (w == "pard") {
            // Paragraph settings live in the group state and are read when the paragraph ends, so
            // the values in force at \par count, not those at its first character.
            s.alignment = Alignment::Left;
            s.leftIndent = s.rightIndent = s.firstIndent = 0;
        } else if (w == "ql") {
            s.alignment = Alignment::Left;
        } else if (w == "qr") {
            s.alignment = Alignment::Right;
        } else if (w == "qc") {
            s.alignment = Alignment::Centre;
        } else if (w == "qj" || w == "qd") {
            s.alignment = Alignment::Justify;
        } else if (w == "li" || w == "lin") {
            s.leftIndent = clampIndent(param);
        } else if (w == "ri" || w == "rin") {
            s.rightIndent = clampIndent(param);
        } else if (w == "fi") {
            s.firstIndent = clampIndent(param);
        }
    }

    static int clampIndent(int v) { return std::clamp(v, -31680, 31680); }

    // The charset of the current font outranks the document's code page: in a font with charset
    // 204 a byte is read as 1251 even under \ansicpg1254.
    int codePageNow() {
        const int index = st().font >= 0 ? st().font : defaultFont_;
        const auto it = fonts_.constFind(index);
        if (it != fonts_.constEnd()) {
            const int cp = codePageOfCharset(it->charset);
            if (cp != 0) return cp;
        }
        return codePage_;
    }

    void byteChar(uchar byte, bool escaped = false) {
        if (!escaped && consumeSkip()) return;
        if (st().dest == Dest::Skip) return;
        if (st().dest == Dest::FontTable && byte == ';' && !escaped) {
            commitFontName();
            return;
        }
        if (st().dest == Dest::ColourTable) {
            if (byte == ';' && !escaped) {
                // Position gives the index used by \cf. A table that opens with ";" puts an empty
                // entry at 0, and "\red255\green0\blue0;" after it becomes 1.
                colours_.append(colourSeen_ ? std::optional<Colour>(colourPending_) : std::nullopt);
                colourPending_ = Colour{};
                colourSeen_ = false;
            }
            return;
        }
        textChar(decoder_.decode(codePageNow(), byte));
    }

    static bool isPlain(char c) { return uchar(c) >= 0x20 && c != '\\' && c != '{' && c != '}'; }

    // The plain bytes of text from `start` on, decoded in one go (a report's
    // line is one such run).
    void plainRun(qsizetype start) {
        // Writes to pending_ directly, past the checks in textChar, so the caller must know that
        // the destination is text and not hidden. The font cannot change within the run, so one
        // code page serves it.
        qsizetype end = start;
        while (end < in_.size() && isPlain(in_.at(end)))
            ++end;
        const int codePage = codePageNow();
        if (codePage == 1254) {
            pending_ += cp1254::decode(in_.constData() + start, end - start);
        } else {
            for (qsizetype i = start; i < end; ++i)
                pending_ += decoder_.decode(codePage, uchar(in_.at(i)));
        }
        pos_ = end;
    }

    void commitFontName() {
        if (!fontName_.trimmed().isEmpty()) fonts_[fontEntry_].name = fontName_.trimmed();
        fontName_.clear();
    }

    void textChar(QChar ch) {
        if (stack_.isEmpty()) return;
        switch (st().dest) {
        case Dest::Text:
            if (!st().hidden) pending_ += ch;
            break;
        case Dest::FontTable:
            if (fontName_.size() < 256) fontName_ += ch;
            break;
        default:
            break;
        }
    }

    // Font and colour numbers are resolved when the run is made. A font that has no name keeps
    // CharFormat's default face, and colour 0 or an index past the table means automatic.
    CharFormat formatNow() {
        const GroupState& s = st();
        CharFormat f;
        const int index = s.font >= 0 ? s.font : defaultFont_;
        const QString name = fonts_.value(index).name;
        if (!name.isEmpty()) f.font = name;
        f.halfPoints = s.halfPoints;
        f.bold = s.bold;
        f.italic = s.italic;
        f.underline = s.underline;
        f.strikeOut = s.strikeOut;
        if (s.colour > 0 && s.colour < colours_.size()) f.colour = colours_.at(s.colour);
        return f;
    }

    // Turns the pending text into a run of current_. The length is added up here, so the limits
    // are tested during a long paragraph and parse() can stop before its end.
    void flush() {
        if (pending_.isEmpty() || stack_.isEmpty()) return;
        currentLength_ += pending_.size();
        appendText(current_, pending_, formatNow());
        pending_.clear();
        if (passes(currentLength_, limits_.maxParagraphChars) ||
            passes(current_.runs.size(), limits_.maxParagraphRuns))
            over_ = true;
    }

    // A negative limit means none, and a value equal to the limit is still allowed.
    static bool passes(qint64 value, qint64 limit) { return limit >= 0 && value > limit; }

    // Adds the current paragraph to the document unless that passes a limit.
    void addParagraph() {
        // The weight is the sum of squared paragraph lengths, so one long paragraph costs more
        // than several short ones: 300 characters weigh 90000, three times 100 weigh 30000.
        weight_ += qint64(currentLength_) * currentLength_;
        if (passes(currentLength_, limits_.maxParagraphChars) ||
            passes(current_.runs.size(), limits_.maxParagraphRuns) ||
            passes(weight_, limits_.maxLayoutWeight) ||
            passes(doc_.paragraphs.size() + 1, limits_.maxParagraphs)) {
            over_ = true;
            return;
        }
        doc_.paragraphs.append(current_);
        current_ = Paragraph{};
        currentLength_ = 0;
    }

    void paragraphFromState() {
        if (stack_.isEmpty()) return;
        const GroupState& s = st();
        current_.alignment = s.alignment;
        current_.leftIndent = s.leftIndent;
        current_.rightIndent = s.rightIndent;
        current_.firstIndent = s.firstIndent;
        // Tells finishParagraph that the closing outer group has set these, so they are not read a
        // second time.
        paragraphPropsTaken_ = true;
    }

    void endParagraph() {
        // The order matters: the last run must be in current_ before addParagraph moves on, and
        // the flag is cleared for the paragraph that now begins.
        flush();
        paragraphFromState();
        addParagraph();
        paragraphPropsTaken_ = false;
    }

    // Runs once after the parse and adds the last paragraph even when it is empty, so a document
    // within the limits has at least one, and text ending in \par gets an empty one behind it.
    void finishParagraph() {
        if (!paragraphPropsTaken_) paragraphFromState();
        addParagraph();
    }

    const QByteArray& in_;
    const Limits limits_;
    bool over_ = false;
    qsizetype currentLength_ = 0; // characters of the current paragraph
    qint64 weight_ = 0;
    qsizetype pos_ = 0;
    QVector<GroupState> stack_;
    QHash<int, FontEntry> fonts_;
    int fontEntry_ = 0;
    QString fontName_;
    QList<std::optional<Colour>> colours_;
    Colour colourPending_;
    bool colourSeen_ = false;
    int codePage_ = 1254; // the program's ANSI code page, when the file names none
    int defaultFont_ = 0;
    int skipCount_ = 0;
    // Decoded text not yet in a run; its format is whatever the top of the stack says at flush().
    QString pending_;
    Paragraph current_;
    bool paragraphPropsTaken_ = false;
    Document doc_;
    ByteDecoder decoder_;
};

} // namespace

ReadResult read(const QByteArray& bytes, const Limits& limits) {
    return Reader(bytes, limits).run();
}

} // namespace rtf
