/*
 * Builds a PDF 1.3 document in memory and writes it to disk in one go. The caller runs OPEN,
 * ADDPAGE and the drawing methods, then OUTPUT, which closes the document if needed. Drawing turns
 * positions in user units into operators that _OUT appends to a chunked buffer; nBufferLen, the
 * bytes so far, also supplies stream lengths and cross-reference offsets. Pages are written as
 * they are drawn, while the fonts and images they used are gathered in aFonts and aImages and
 * written by _ENDDOC. Errors go through fail, which throws NPPDFError.
 */
#include "pdf/nppdf.h"

#include "pdf/jpeginfo.h"
#include "platform/core/savefile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

NPPDF::ErrorReporter& errorReporter() {
    static NPPDF::ErrorReporter reporter;
    return reporter;
}

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}
double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

QByteArray num(qint64 v) {
    return QByteArray::number(v);
}

// Writes a number with at most `decimals` decimals, trailing zeros and a
// trailing point dropped, "-0" as "0", into `out` (room for 400 bytes); the
// number of bytes written.
int formatReal(char* out, double value, int decimals) {
    // Infinity and NaN have no form in a PDF; to_chars would write them as letters.
    if (!std::isfinite(value)) value = 0;
    decimals = std::max(0, std::min(decimals, 17));
    char* end = std::to_chars(out, out + 400, value, std::chars_format::fixed, decimals).ptr;
    if (decimals > 0) {
        // The text has a point here, so the loop stops there at the latest: 12.5000 becomes 12.5,
        // 100.00 becomes 100. With no decimals asked for, the zeros of a whole number are left
        // alone.
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.') --end;
    }
    const int n = int(end - out);
    if (n == 0 || (n == 2 && out[0] == '-' && out[1] == '0')) {
        out[0] = '0';
        return 1;
    }
    return n;
}

void appendReal(QByteArray& s, double value, int decimals) {
    char buf[400];
    s.append(buf, formatReal(buf, value, decimals));
}

// " -" followed by the value, the way every y (and every height) goes into the
// page content under the top-down transformation; a negative value is written as
// a plain positive number rather than "--".
void appendNeg(QByteArray& s, double v, int decimals) {
    char buf[402];
    buf[0] = ' ';
    buf[1] = '-';
    const int n = formatReal(buf + 2, v, decimals);
    // For v = -3 the buffer holds a blank, two minus signs and 3; the second minus becomes the
    // blank and the text starts there.
    if (buf[2] == '-') {
        buf[2] = ' ';
        s.append(buf + 2, n);
    } else {
        s.append(buf, n + 2);
    }
}

QByteArray neg(double v, int decimals) {
    QByteArray s;
    appendNeg(s, v, decimals);
    return s;
}

// The leading decimal number of a text (blanks before it are skipped), or nothing.
std::optional<double> leadingNumber(const QByteArray& text) {
    int i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const int start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const int digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    bool digits = i > digitsStart;
    if (i < text.size() && text[i] == '.') {
        const int fracStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        digits = digits || i > fracStart;
    }
    if (!digits) return std::nullopt;
    QByteArray number = text.mid(start, i - start);
    if (number.startsWith('+')) number.remove(0, 1);
    if (number.endsWith('.')) number.chop(1);
    double value = 0;
    const auto r = std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (r.ec != std::errc()) return std::nullopt;
    return value;
}

bool isBlankText(const QByteArray& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// Applies one entry "key=>width" to the table; false for a damaged entry.
bool applyWidthEntry(const QByteArray& entry, nppdf::WidthTable& table) {
    const int arrow = entry.indexOf("=>");
    if (arrow < 0) return false;
    const QByteArray key = entry.left(arrow);
    const std::optional<double> value = leadingNumber(entry.mid(arrow + 2));
    // The width is cut to a whole number, 556.9 to 556. An entry with no number after the arrow
    // counts as 0 and is accepted.
    const double width = value ? std::trunc(*value) : 0.0;
    if (!(width >= 0 && width <= 32767)) return false;
    const auto w = static_cast<qint16>(width);
    // A star fills the whole table, so it has to come before the entries for single characters,
    // which it would overwrite.
    if (key == "*") {
        table.fill(w);
    } else if (key.toUpper().startsWith("CHR(")) {
        // From CHR(65) the first four bytes and the last one are dropped, leaving 65 as the index.
        const std::optional<double> code = leadingNumber(key.mid(4, key.size() - 5));
        if (!code || !(*code >= 0 && *code < 256)) return false;
        table[static_cast<int>(*code)] = w;
    } else if (key.startsWith('\'')) {
        if (key.size() < 2) return false;
        table[static_cast<quint8>(key[1])] = w;
    }
    return true; // any other key is ignored
}

} // namespace

NPPDFError::NPPDFError(const QString& message)
    : std::runtime_error(("NPPDF error: " + message).toStdString()), m_message(message) {}

QByteArray _FMTREAL(double value, int decimals) {
    char buf[400];
    return QByteArray(buf, formatReal(buf, value, decimals));
}

// ---------------------------------------------------------------------------
// Width tables

bool nppdf::parseWidthTable(const QByteArray& text, WidthTable& table, QByteArray* badEntry) {
    // Splits the text at commas and control bytes outside quotes and passes the entries to
    // applyWidthEntry. It stops at the first damaged entry, which is copied to badEntry if given;
    // the entries before it are already in the table.
    QByteArray entry;
    bool quoted = false;
    auto finish = [&]() {
        if (entry.isEmpty()) return true;
        const bool ok = applyWidthEntry(entry, table);
        if (!ok && badEntry) *badEntry = entry;
        entry.clear();
        return ok;
    };
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<quint8>(text[i]);
        // Inside quotes a comma or a blank is data, as it may be the character whose width is
        // given.
        if (quoted) {
            // The backslash is dropped and the next byte kept without ending the quotes, so the
            // quote character can be a key too: applyWidthEntry then sees three quotes and takes
            // the middle one.
            if (c == '\\') {
                if (i + 1 < n) entry += text[++i];
                continue;
            }
            entry += char(c);
            if (c == '\'') quoted = false;
            continue;
        }
        if (c == ',' || c < 32) {
            if (!finish()) return false;
            continue;
        }
        if (c == ' ') continue;
        entry += char(c);
        if (c == '\'') quoted = true;
    }
    return finish();
}

// ---------------------------------------------------------------------------
// PNG

nppdf::PngStatus nppdf::parsePng(QIODevice& d, PngImage& image) {
    // Reads the header, then the chunks up to IEND, and gathers the compressed picture data
    // without inflating it. The caller's image is assigned at the very end, so it stays as it was
    // unless Ok is returned.
    auto remaining = [&]() { return d.size() - d.pos(); };
    auto read = [&](qint64 n, QByteArray& out) {
        if (n < 0 || n > remaining()) return false;
        out = d.read(n);
        return out.size() == n;
    };
    auto readInt = [&](quint32& v) {
        QByteArray b;
        if (!read(4, b)) return false;
        v = (quint32(quint8(b[0])) << 24) | (quint32(quint8(b[1])) << 16) | (quint32(quint8(b[2])) << 8) |
            quint32(quint8(b[3]));
        return true;
    };
    auto skip = [&](qint64 n) { return n <= remaining() && d.seek(d.pos() + n); };

    QByteArray b;
    if (!read(8, b) || b != QByteArray("\x89PNG\r\n\x1a\n", 8)) return PngStatus::NotPng;
    quint32 length = 0;
    if (!readInt(length) || !read(4, b) || b != "IHDR" || length != 13) return PngStatus::Incorrect;
    PngImage img;
    QByteArray header;
    if (!readInt(img.width) || !readInt(img.height) || !read(5, header)) return PngStatus::Incorrect;
    img.bitDepth = quint8(header[0]);
    img.colorType = quint8(header[1]);
    if (img.width == 0 || img.height == 0 || img.width > 0x7FFFFFFF || img.height > 0x7FFFFFFF)
        return PngStatus::Incorrect;
    if (img.bitDepth > 8) return PngStatus::Depth16;
    switch (img.colorType) {
    case 0:
        img.colorSpace = "DeviceGray";
        break;
    case 2:
        img.colorSpace = "DeviceRGB";
        break;
    case 3:
        img.colorSpace = "Indexed";
        break;
    default:
        return PngStatus::Alpha;
    }
    if (header[2] != 0) return PngStatus::Compression;
    if (header[3] != 0) return PngStatus::Filter;
    if (header[4] != 0) return PngStatus::Interlace;
    const int depth = img.bitDepth;
    // RGB is taken at 8 bits per sample only, grey and palette pictures at 1, 2, 4 or 8. The skip
    // steps over the four CRC bytes of the header chunk.
    const bool depthOk =
        img.colorType == 2 ? depth == 8 : (depth == 1 || depth == 2 || depth == 4 || depth == 8);
    if (!depthOk || !skip(4)) return PngStatus::Incorrect;
    // The data keeps its PNG row filters, which the viewer has to undo. Predictor 15 tells it so,
    // and the other values let it work out the row length. A palette picture has one sample per
    // pixel, like a grey one.
    img.decodeParms = "/DecodeParms << /Predictor 15 /Colors " + QByteArray(img.colorType == 2 ? "3" : "1") +
                      " /BitsPerComponent " + num(depth) + " /Columns " + num(img.width) + " >>";

    for (;;) {
        QByteArray type;
        if (!readInt(length) || !read(4, type)) return PngStatus::Incorrect; // ended without IEND
        if (type == "IEND") break;
        // The length is checked before anything of the chunk is read: at most
        // 2^31 - 1 by the format, and never past the end of the file.
        if (length > 0x7FFFFFFFu || qint64(length) + 4 > remaining()) return PngStatus::Incorrect;
        if (type == "PLTE") {
            if (length == 0 || length % 3 != 0 || length > 768) return PngStatus::Incorrect;
        } else if (type == "tRNS") {
            if (length > 256) return PngStatus::Incorrect;
        } else if (type == "IDAT") {
            if (img.data.size() + qint64(length) > kMaxPngData) return PngStatus::TooLarge;
        } else {
            if (!skip(qint64(length) + 4)) return PngStatus::Incorrect; // not used here: never read
            continue;
        }
        QByteArray data;
        if (!read(length, data) || !skip(4)) return PngStatus::Incorrect;
        if (type == "PLTE") {
            img.palette = data;
        } else if (type == "tRNS") {
            // Transparent colours are stored as 16-bit words, high byte first. A PDF colour mask
            // wants a lowest and a highest value per component, so the same value is written
            // twice: grey level 255 becomes "255 255 ".
            auto word = [&](int i) { return (int(quint8(data[i])) << 8) | quint8(data[i + 1]); };
            if (img.colorType == 0) {
                if (length < 2) return PngStatus::Incorrect;
                img.mask = num(word(0)) + " " + num(word(0)) + " ";
            } else if (img.colorType == 2) {
                if (length < 6) return PngStatus::Incorrect;
                img.mask = num(word(0)) + " " + num(word(0)) + " " + num(word(2)) + " " + num(word(2)) + " " +
                           num(word(4)) + " " + num(word(4));
            } else {
                // A palette picture has one alpha byte per palette entry. The first entry with
                // alpha 0 becomes the mask colour: the bytes FF 00 FF give "1 1 ". Without such an
                // entry there is no mask.
                const int p = data.indexOf('\0');
                img.mask = p >= 0 ? num(p) + " " + num(p) + " " : QByteArray();
            }
        } else {
            // Several IDAT chunks are pieces of one compressed stream, so they are joined in file
            // order.
            img.data += data;
        }
    }
    if (img.colorType == 3 && img.palette.isEmpty()) return PngStatus::MissingPalette;
    if (img.data.isEmpty()) return PngStatus::Incorrect;
    image = img;
    return PngStatus::Ok;
}

// ---------------------------------------------------------------------------
// Construction and release

void NPPDF::setErrorReporter(ErrorReporter reporter) {
    errorReporter() = std::move(reporter);
}

// Registers the fourteen standard PDF fonts under keys of family plus style, the form _SETFONT
// looks up, then derives the layout defaults from an A4 page. The page height has to be set before
// SETAUTOPAGEBREAK, which subtracts from it. In "mm" the page is 210.01 by 297 units, the margins
// are 10, the cell margin is 1 and the break comes at 277. The unit is matched exactly, the
// orientation in upper or lower case.
NPPDF::NPPDF(const QString& orientation, const QString& unit, const QString& fontPath,
             const QString& imagePath)
    : cFontPath(fontPath), cImagePath(imagePath) {
    _ADDFONT("courier", "Courier");
    _ADDFONT("courierB", "Courier-Bold");
    _ADDFONT("courierI", "Courier-Oblique");
    _ADDFONT("courierBI", "Courier-BoldOblique");
    _ADDFONT("helvetica", "Helvetica");
    _ADDFONT("helveticaB", "Helvetica-Bold");
    _ADDFONT("helveticaI", "Helvetica-Oblique");
    _ADDFONT("helveticaBI", "Helvetica-BoldOblique");
    _ADDFONT("times", "Times-Roman");
    _ADDFONT("timesB", "Times-Bold");
    _ADDFONT("timesI", "Times-Italic");
    _ADDFONT("timesBI", "Times-BoldItalic");
    _ADDFONT("symbol", "Symbol");
    _ADDFONT("zapfdingbats", "ZapfDingbats");

    const QString o = orientation.toLower();
    if (o == "p" || o == "portrait") {
        nPageWidthPt = 595.3;
        nPageHeightPt = 841.9;
    } else if (o == "l" || o == "landscape") {
        nPageWidthPt = 841.9;
        nPageHeightPt = 595.3;
    } else {
        fail("Incorrect orientation: " + o);
    }
    if (unit == "pt")
        nScale = 1;
    else if (unit == "mm")
        nScale = 72 / 25.4;
    else if (unit == "cm")
        nScale = 72 / 2.54;
    else if (unit == "in")
        nScale = 72;
    else
        fail("Incorrect unit: " + unit);

    nPageWidth = round2(nPageWidthPt / nScale);
    nPageHeight = round2(nPageHeightPt / nScale);
    nLineWidth = round3(0.567 / nScale);
    const double margin = round2(28.35 / nScale);
    SETMARGINS(margin, margin);
    nCellMargin = margin / 10;
    SETAUTOPAGEBREAK(true, 2 * margin);
    SETDISPLAYMODE("fullwidth", 100);
}

NPPDF::~NPPDF() {
    NPPDF::_CLEANUP();
}

void NPPDF::DESTROY() {
    _CLEANUP();
}

// Frees the chunks and the width tables but keeps the page and object counts. With both flags
// down, requirePage and OUTPUT refuse from here on, and so does OPEN once a page was added. A
// second call does no harm; the destructor makes one after DESTROY.
void NPPDF::_CLEANUP() {
    aChunks.clear();
    aChunkUsed.clear();
    nBufferLen = 0;
    // The document's bytes are gone: nothing more can be drawn into it or written.
    lOpen = false;
    lClosed = false;
    for (UsedFont& f : aFonts)
        f.widths.reset();
}

void NPPDF::setClock(std::function<QDate()> clock) {
    m_clock = std::move(clock);
}

// ---------------------------------------------------------------------------
// Errors

void NPPDF::ERROR(const QString& message) {
    if (errorReporter()) errorReporter()(QStringLiteral("PDF Error"), "NPPDF error: " + message);
    throw NPPDFError(message);
}

// Throws by itself should ERROR return, so control never comes back to the caller. The code relies
// on this: checks have no return after fail, and the switches in OUTPUT and _PARSEPNG have no
// break.
void NPPDF::fail(const QString& message) {
    ERROR(message);
    throw NPPDFError(message);
}

void NPPDF::requirePage() {
    if (!lOpen) fail(QStringLiteral("Document is not open"));
    if (nPage == 0) fail(QStringLiteral("No page has been added"));
}

// ---------------------------------------------------------------------------
// Buffer and objects

quint32 NPPDF::_BUFOUT(const QByteArray& bytes) {
    // Bytes go whole into the last chunk, or into a new one when they do not fit, so one piece
    // cannot be larger than kChunkSize. The unused tail of a chunk is not counted: nBufferLen adds
    // up used bytes alone and therefore equals the position in the finished file.
    if (bytes.isEmpty()) return nBufferLen;
    const auto n = quint32(bytes.size());
    if (n > kChunkSize) fail(QStringLiteral("Buffer size too large"));
    if (aChunks.empty() || aChunkUsed.back() + n > kChunkSize) {
        if (int(aChunks.size()) >= kMaxChunks) fail(QStringLiteral("PDF file is too large"));
        aChunks.push_back(std::make_unique_for_overwrite<char[]>(kChunkSize)); // written before read
        aChunkUsed.push_back(0);
    }
    std::memcpy(aChunks.back().get() + aChunkUsed.back(), bytes.constData(), n);
    aChunkUsed.back() += n;
    nBufferLen += n;
    return nBufferLen;
}

void NPPDF::_OUT(const QByteArray& line) {
    _BUFOUT(line);
    _BUFOUT(QByteArrayLiteral("\n"));
}

// The offset is taken before the object's first line is written, because the cross-reference table
// must point at that line. Number 1 is not given out here; it is kept for the page tree, which
// _ENDDOC writes once the pages are known.
void NPPDF::_NEWOBJ() {
    if (nObject >= kMaxObjects) fail(QStringLiteral("Too many objects"));
    ++nObject;
    aOffsets[nObject - 1] = nBufferLen;
    _OUT(num(nObject) + " 0 obj");
}

QByteArray NPPDF::documentBytes() const {
    QByteArray all;
    all.reserve(int(nBufferLen));
    for (size_t i = 0; i < aChunks.size(); ++i)
        all.append(aChunks[i].get(), int(aChunkUsed[i]));
    return all;
}

// Backslashes and parentheses get a backslash in front, as they would otherwise start an escape or
// upset the end of the PDF string.
QByteArray NPPDF::_ESCAPE(const QByteArray& text) const {
    const auto special = [](char c) { return c == '\\' || c == '(' || c == ')'; };
    const char* begin = text.constData();
    const char* end = begin + text.size();
    const char* first = std::find_if(begin, end, special);
    if (first == end) return text; // the usual case: nothing to escape, nothing copied
    QByteArray s;
    s.reserve(text.size() + 8);
    s.append(begin, first - begin);
    for (const char* p = first; p != end; ++p) {
        if (special(*p)) s.append('\\');
        s.append(*p);
    }
    return s;
}

// ---------------------------------------------------------------------------
// Settings

void NPPDF::SETMARGINS(double left, double top) {
    nLeftMargin = left;
    nTopMargin = top;
}

// CELL starts a new page when the lower edge of a cell would pass this trigger.
void NPPDF::SETAUTOPAGEBREAK(bool automatic, double bottomMargin) {
    lAutoPageBreak = automatic;
    nPageBreakTrigger = nPageHeight - bottomMargin;
}

void NPPDF::SETTITLE(const QByteArray& text) {
    cTitle = text;
}
void NPPDF::SETSUBJECT(const QByteArray& text) {
    cSubject = text;
}
void NPPDF::SETAUTHOR(const QByteArray& text) {
    cAuthor = text;
}
void NPPDF::SETKEYWORDS(const QByteArray& text) {
    cKeywords = text;
}
void NPPDF::SETCREATOR(const QByteArray& text) {
    cCreator = text;
}

void NPPDF::SETDISPLAYMODE(const QString& mode, int zoom) {
    if (mode == "fullpage" || mode == "fullwidth" || mode == "real" || mode == "default")
        cZoomMode = mode;
    else if (mode == "zoom")
        cZoomMode = QString::number(zoom);
    else
        fail("Incorrect display mode: " + mode);
}

// ---------------------------------------------------------------------------
// Document and pages

void NPPDF::OPEN() {
    // One document per writer: after DESTROY the page and object counts of the old
    // document are still there, and a second document built on them would be corrupt.
    if (lOpen || lClosed || nBufferLen > 0 || nPage > 0 || nObject > 1)
        fail(QStringLiteral("Document has already been started"));
    _BEGINDOC();
}

void NPPDF::_BEGINDOC() {
    _OUT("%PDF-1.3");
    lOpen = true;
}

// Opens a page as three objects in a row: the page, its content stream, and the stream's length,
// which _ENDPAGE writes once it is known. For the first page these are 2, 3 and 4. The references
// p + 1 and p + 2 hold only while no other object is started before _ENDPAGE.
void NPPDF::_BEGINPAGE() {
    ++nPage;
    nX = nLeftMargin;
    nY = nTopMargin;
    nLastH = 0;
    // A new content stream has no font selected. With the family cleared, _SETFONT does not take
    // its early return and writes the font again.
    cFontFamily.clear();
    _NEWOBJ();
    const int p = nObject;
    _OUT("<< /Type /Page");
    _OUT("/Parent 1 0 R");
    _OUT("/Contents " + num(p + 1) + " 0 R >>");
    _OUT("endobj");
    _NEWOBJ();
    _OUT("<< /Length " + num(p + 2) + " 0 R >>");
    _OUT("stream");
    nStreamStart = nBufferLen;
    // Scales user units to points and moves the origin to the top left corner. The y axis still
    // points up, so distances down the page are written as negative numbers by neg and appendNeg.
    _OUT(_FMTREAL(nScale, 6) + " 0 0 " + _FMTREAL(nScale, 6) + " 0 " + _FMTREAL(nPageHeightPt, 4) + " cm");
}

void NPPDF::_ENDPAGE() {
    // Runs from the byte after the "stream" line up to and including the newline of the last
    // operator line.
    const quint32 length = nBufferLen - nStreamStart;
    _OUT("endstream");
    _OUT("endobj");
    _NEWOBJ();
    _OUT(num(length));
    _OUT("endobj");
}

namespace {
// Sets a flag for the life of a hook call, also when the hook throws.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};
} // namespace

// Ends the current page with its footer, begins the next and runs the header, carrying font, line
// width and colours across. They are saved before FOOTER and written again after _BEGINPAGE, since
// a content stream starts from PDF's default state. After HEADER they are set once more, so what
// the hooks change in them does not reach the caller's drawing.
void NPPDF::ADDPAGE() {
    if (!lOpen) fail(QStringLiteral("Document is not open"));
    const QString family = cFontFamily;
    const QString style = cFontStyle;
    const double size = nFontSizePt;
    const double lw = nLineWidth;
    const QByteArray dc = cDrawColor;
    const QByteArray fc = cFillColor;
    const QByteArray tc = cTextColor;
    const bool cf = lColorFlag;
    if (nPage > 0) {
        {
            // While the flag is up CELL does not break the page, so a footer drawn below the
            // trigger cannot lead back into ADDPAGE.
            FlagGuard guard(lInFooter);
            FOOTER();
        }
        _ENDPAGE();
    }
    _BEGINPAGE();
    _OUT("2 J");
    nLineWidth = lw;
    _OUT(_FMTREAL(lw, 4) + " w");
    if (!family.isEmpty()) SETFONT(family, style, size);
    cDrawColor = dc;
    // Black is what a content stream starts with, so it needs no operator.
    if (dc != "0 G") _OUT(dc);
    cFillColor = fc;
    if (fc != "0 g") _OUT(fc);
    cTextColor = tc;
    lColorFlag = cf;
    {
        FlagGuard guard(lInHeader);
        HEADER();
    }
    if (nLineWidth != lw) {
        nLineWidth = lw;
        _OUT(_FMTREAL(lw, 4) + " w");
    }
    if (!family.isEmpty()) SETFONT(family, style, size);
    if (cDrawColor != dc) {
        cDrawColor = dc;
        _OUT(dc);
    }
    if (cFillColor != fc) {
        cFillColor = fc;
        _OUT(fc);
    }
    cTextColor = tc;
    lColorFlag = cf;
}

// FOOTER runs while the last page is still open. The flags change only after _ENDDOC; from then on
// the setters write nothing and a second CLOSE fails.
void NPPDF::CLOSE() {
    if (nPage == 0) fail(QStringLiteral("Document contains no page"));
    if (!lOpen) fail(QStringLiteral("Document is not open"));
    {
        FlagGuard guard(lInFooter);
        FOOTER();
    }
    _ENDPAGE();
    _ENDDOC();
    lOpen = false;
    lClosed = true;
}

void NPPDF::_ENDDOC() {
    // Fonts.
    const int nf = nObject;
    // Fonts are written in the order of aFonts, so the font with number k becomes object nf + k,
    // which the resource dictionary below counts on.
    for (const UsedFont& f : aFonts) {
        _NEWOBJ();
        _OUT("<< /Type /Font");
        _OUT("/Subtype /Type1");
        _OUT("/BaseFont /" + f.baseFont.toLatin1());
        if (f.baseFont != "Symbol" && f.baseFont != "ZapfDingbats") _OUT("/Encoding /WinAnsiEncoding");
        _OUT(" >>");
        _OUT("endobj");
    }
    // Images, each palette right after its image.
    const int ni = nObject;
    for (const ImageRecord& img : aImages) {
        const bool indexed = img.colorSpace == "Indexed";
        _NEWOBJ();
        _OUT("<< /Type /XObject");
        _OUT("/Subtype /Image");
        _OUT("/Width " + num(img.width));
        _OUT("/Height " + num(img.height));
        // The highest index is one less than the number of three-byte entries: 48 palette bytes
        // give 15. The palette takes the very next object number, so no object may be started
        // between the image and its palette.
        if (indexed)
            _OUT("/ColorSpace [/Indexed /DeviceRGB " + num(img.palette.size() / 3 - 1) + " " +
                 num(nObject + 1) + " 0 R]");
        else
            _OUT("/ColorSpace /" + img.colorSpace);
        _OUT("/BitsPerComponent " + num(img.bits));
        _OUT("/Filter /" + img.filter);
        if (!img.decodeParms.isEmpty()) _OUT(img.decodeParms);
        if (!img.mask.isEmpty()) _OUT("/Mask [" + img.mask + "]");
        _OUT("/Length " + num(img.data.size()) + " >>");
        _OUT("stream");
        // Raw data bypasses _OUT, so that the newline after it stays outside /Length.
        _BUFOUT(img.data);
        _BUFOUT("\n");
        _OUT("endstream");
        _OUT("endobj");
        if (indexed) {
            _NEWOBJ();
            _OUT("<< /Length " + num(img.palette.size()) + " >>");
            _OUT("stream");
            _BUFOUT(img.palette);
            _BUFOUT("\n");
            _OUT("endstream");
            _OUT("endobj");
        }
    }
    // Page tree.
    aOffsets[0] = nBufferLen;
    // Written by hand, since _NEWOBJ would hand out the next free number instead of 1.
    _OUT("1 0 obj");
    _OUT("<< /Type /Pages");
    // Three objects per page from number 2 on put the pages at 2, 5, 8 and so forth.
    QByteArray kids = "/Kids [";
    for (int i = 0; i < nPage; ++i)
        kids += num(3 * i + 2) + " 0 R ";
    _OUT(kids + "]");
    _OUT("/Count " + num(nPage));
    _OUT("/MediaBox [0 0 " + _FMTREAL(nPageWidthPt, 4) + " " + _FMTREAL(nPageHeightPt, 4) + "]");
    _OUT("/Resources << /ProcSet [/PDF /Text /ImageB /ImageC /ImageI]");
    _OUT("/Font <<");
    for (const UsedFont& f : aFonts)
        _OUT("/F" + num(f.number) + " " + num(nf + f.number) + " 0 R");
    _OUT(">>");
    _OUT("/XObject <<");
    int palettesBefore = 0;
    for (const ImageRecord& img : aImages) {
        // A palette pushes the images after it up by one: if image 1 has a palette, it is object
        // ni + 1 and image 2 is ni + 3.
        _OUT("/I" + num(img.number) + " " + num(ni + img.number + palettesBefore) + " 0 R");
        if (img.colorSpace == "Indexed") ++palettesBefore;
    }
    _OUT(">> >> >>");
    _OUT("endobj");
    // Information.
    _NEWOBJ();
    _OUT("<< /Producer (NPPDF 0.9)");
    const std::pair<const char*, const QByteArray*> info[] = {
        {"/Title (", &cTitle},       {"/Subject (", &cSubject}, {"/Author (", &cAuthor},
        {"/Keywords (", &cKeywords}, {"/Creator (", &cCreator},
    };
    for (const auto& [label, text] : info)
        if (!isBlankText(*text)) _OUT(label + _ESCAPE(*text) + ")");
    const QDate today = m_clock ? m_clock() : QDate::currentDate();
    _OUT("/CreationDate (D:" + QByteArray::number(today.year()).rightJustified(4, '0') +
         QByteArray::number(today.month()).rightJustified(2, '0') +
         QByteArray::number(today.day()).rightJustified(2, '0') + "120000) >>");
    _OUT("endobj");
    // Catalog.
    _NEWOBJ();
    _OUT("<< /Type /Catalog");
    if (cZoomMode == "fullpage") {
        _OUT("/OpenAction [2 0 R /Fit]");
    } else if (cZoomMode == "fullwidth") {
        _OUT("/OpenAction [2 0 R /FitH null]");
    } else if (cZoomMode == "real") {
        _OUT("/OpenAction [2 0 R /XYZ null null 1]");
    } else {
        // A stored zoom of 150 gives 1.5. The mode "default" contains no number and gives 0, which
        // PDF reads as leaving the zoom unchanged.
        const double zoom = leadingNumber(cZoomMode.toLatin1()).value_or(0.0);
        _OUT("/OpenAction [2 0 R /XYZ null null " + _FMTREAL(zoom / 100, 1) + "]");
    }
    _OUT("/Pages 1 0 R >>");
    _OUT("endobj");
    // Cross-reference table and trailer.
    const quint32 xref = nBufferLen;
    _OUT("xref");
    _OUT("0 " + num(nObject + 1));
    // An entry has to be exactly 20 bytes; the blank at the end and the newline from _OUT form its
    // two-byte line end.
    _OUT("0000000000 65535 f ");
    for (int j = 1; j <= nObject; ++j)
        _OUT(num(aOffsets[j - 1]).rightJustified(10, '0') + " 00000 n ");
    _OUT("trailer");
    _OUT("<< /Size " + num(nObject + 1));
    // The catalog must be the last object and the information the one before it, as both are found
    // by counting back from nObject.
    _OUT("/Root " + num(nObject) + " 0 R");
    _OUT("/Info " + num(nObject - 1) + " 0 R >>");
    _OUT("startxref");
    _OUT(num(xref));
    _OUT("%%EOF");
}

void NPPDF::OUTPUT(const QString& fileName) {
    // A document still open is closed first. A closed one stays in the buffer, so it can be
    // written again under another name.
    if (lOpen) CLOSE();
    if (!lClosed) fail(QStringLiteral("No document to write"));
    // Written whole to a temporary file beside the target, flushed to disk and then
    // renamed over it: a failure at any step leaves an existing file as it was.
    QList<QByteArrayView> parts;
    for (size_t i = 0; i < aChunks.size(); ++i)
        if (aChunkUsed[i] != 0) parts.append(QByteArrayView(aChunks[i].get(), qsizetype(aChunkUsed[i])));
    switch (saveFileParts(fileName, parts)) {
    case SaveOutcome::Saved:
        return;
    case SaveOutcome::NotCreated:
        fail("Unable to create output file: " + fileName);
    case SaveOutcome::NotWritten:
        fail(QStringLiteral("Error writing output file"));
    }
}

// ---------------------------------------------------------------------------
// Fonts

void NPPDF::_ADDFONT(const QString& key, const QString& baseFont) {
    nWidthsFont = 0; // a key may now name another font
    const QString upper = key.toUpper();
    for (CoreFont& f : aCoreFonts) {
        if (f.key == upper) {
            f.baseFont = baseFont;
            return;
        }
    }
    aCoreFonts.push_back({upper, baseFont});
}

// Positions count from 1, which leaves 0 for a key that is not registered.
int NPPDF::_FINDFONT(const QString& key) const {
    const QString upper = key.toUpper();
    for (size_t i = 0; i < aCoreFonts.size(); ++i)
        if (aCoreFonts[i].key == upper) return int(i) + 1;
    return 0;
}

// Gives the position, from 1, of a font among those used and adds it when it is new. The position
// is also the number in its /F resource name, so entries must not be removed or reordered. Adding
// may move the entries, so no reference into aFonts may be kept across this call.
int NPPDF::_FONTINDEX(const QString& baseFont, bool& isNew) {
    isNew = false;
    const QString upper = baseFont.toUpper();
    for (size_t i = 0; i < aFonts.size(); ++i)
        if (aFonts[i].baseFont.toUpper() == upper) return int(i) + 1;
    UsedFont f;
    f.baseFont = baseFont;
    f.number = int(aFonts.size()) + 1;
    aFonts.push_back(std::move(f));
    isNew = true;
    return int(aFonts.size());
}

// Tidies the request, finds the font and makes it current. An empty family or a size of 0 keeps
// the current one, while an empty style means the plain face; arial stands for helvetica, and "ib"
// is taken as "BI". An unknown combination returns false and leaves the current font as it was.
bool NPPDF::_SETFONT(const QString& familyIn, const QString& styleIn, double size) {
    QString family = familyIn.toLower();
    if (family.isEmpty()) family = cFontFamily;
    if (family == "arial") family = "helvetica";
    QString style = styleIn;
    if (family == "symbol" || family == "zapfdingbats") style.clear();
    style = style.toUpper();
    if (style == "IB") style = "BI";
    if (size == 0) size = nFontSizePt;
    if (family == cFontFamily && style == cFontStyle && size == nFontSizePt) return true;
    const int core = _FINDFONT(family + style);
    if (core == 0) return false;
    bool isNew = false;
    const int number = _FONTINDEX(aCoreFonts[core - 1].baseFont, isNew);
    if (isNew && !aFonts[number - 1].widths) _LOADFONTTABLE(number, family, style);
    cFontFamily = family;
    cFontStyle = style;
    nFontSizePt = size;
    // Kept in user units because text widths and baselines are worked out in them: 12 points are
    // 4.23 mm.
    nFontSize = round2(size / nScale);
    // Before the first page nothing is written; ADDPAGE selects the font then. The choice outlasts
    // ET, as the font belongs to the graphics state and not to the text object.
    if (nPage > 0 && lOpen) _OUT("BT /F" + num(number) + " " + _FMTREAL(nFontSize, 2) + " Tf ET");
    return true;
}

void NPPDF::SETFONT(const QString& family, const QString& style, double size) {
    // Written as a negation so that NaN is refused too; size < 0 would let it through.
    if (!(size >= 0) || !std::isfinite(size))
        fail("Incorrect font size: " + QString::fromLatin1(_FMTREAL(size, 2)));
    if (!_SETFONT(family, style, size)) fail("Incorrect font family or style : " + family + " " + style);
}

void NPPDF::SETFONTSIZE(double size) {
    if (!(size > 0) || !std::isfinite(size))
        fail("Incorrect font size: " + QString::fromLatin1(_FMTREAL(size, 2)));
    _SETFONTSIZE(size);
}

void NPPDF::_SETFONTSIZE(double size) {
    if (size == nFontSizePt || !(size > 0)) return;
    const int core = _FINDFONT(cFontFamily + cFontStyle);
    if (core == 0) return;
    bool isNew = false;
    const int number = _FONTINDEX(aCoreFonts[core - 1].baseFont, isNew);
    nFontSizePt = size;
    nFontSize = round2(size / nScale);
    if (nPage > 0 && lOpen) _OUT("BT /F" + num(number) + " " + _FMTREAL(nFontSize, 2) + " Tf ET");
}

// Reads the widths of one aFonts entry from a file such as helveticabi.ftb; symbol and
// zapfdingbats take no style suffix. cFontPath is put in front as it stands, so a folder has to
// end with its separator. Characters the file does not mention have width 0.
void NPPDF::_LOADFONTTABLE(int number, const QString& family, const QString& style) {
    const QString fam = family.toLower();
    QString fileName = fam;
    if (fam == "times" || fam == "helvetica" || fam == "courier") fileName += style.toLower();
    fileName += ".ftb";
    if (!cFontPath.isEmpty()) fileName = cFontPath + fileName;
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir()) fail("File not found: " + fileName);
    UsedFont& font = aFonts[number - 1];
    font.widths = std::make_unique<nppdf::WidthTable>();
    font.widths->fill(0);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) fail("Error opening file: " + fileName);
    const qint64 size = file.size();
    if (size > 32000) fail("File too big: " + fileName);
    const QByteArray text = file.read(size);
    if (text.size() < size) fail("Error reading file: " + fileName);
    file.close();
    QByteArray bad;
    if (!nppdf::parseWidthTable(text, *font.widths, &bad))
        fail("Error in font width table: " + QString::fromLatin1(bad));
}

// Widths are thousandths of the font size: a sum of 1500 at size 4 makes 6 user units.
double NPPDF::_GETSTRINGWIDTH(const QByteArray& text, const nppdf::WidthTable* widths) const {
    if (text.isEmpty() || !widths) return 0;
    qint64 sum = 0;
    for (char c : text)
        sum += (*widths)[quint8(c)];
    return double(sum) * nFontSize / 1000;
}

// Gives the width table of the current font, or null before one is chosen. The position found is
// remembered with family and style and looked up again when these change or _ADDFONT has reset it;
// the size plays no part. The table belongs to aFonts and lives until _CLEANUP.
const nppdf::WidthTable* NPPDF::currentWidths() {
    // Looked up once per font change, not for every aligned cell.
    if (nWidthsFont > 0 && cWidthsFamily == cFontFamily && cWidthsStyle == cFontStyle &&
        size_t(nWidthsFont) <= aFonts.size())
        return aFonts[nWidthsFont - 1].widths.get();
    const int core = _FINDFONT(cFontFamily + cFontStyle);
    if (core == 0 || cFontFamily.isEmpty()) return nullptr;
    bool isNew = false;
    const int number = _FONTINDEX(aCoreFonts[core - 1].baseFont, isNew);
    nWidthsFont = number;
    cWidthsFamily = cFontFamily;
    cWidthsStyle = cFontStyle;
    return aFonts[number - 1].widths.get();
}

double NPPDF::GETSTRINGWIDTH(const QByteArray& text) {
    return _GETSTRINGWIDTH(text, currentWidths());
}

// ---------------------------------------------------------------------------
// Cells and drawing

void NPPDF::CELL(double w, double h, const QByteArray& text, int border, int ln, const QString& align,
                 int fill) {
    requirePage();
    if (nY + h > nPageBreakTrigger && lAutoPageBreak && !lInFooter && !lInHeader) {
        // The column is kept across the break, as _BEGINPAGE goes back to the left margin. Word
        // spacing is 0 in a new content stream, so that of a justified line has to be written
        // again.
        const double x0 = nX;
        ADDPAGE();
        nX = x0;
        if (nWordSpacing > 0) _OUT(_FMTREAL(nWordSpacing, 4) + " Tw");
    }
    // A width of 0 reaches to the right margin, taken to be as wide as the left one: from x 10 on
    // a page 210 wide with a margin of 10 it becomes 190.
    if (w == 0) w = nPageWidth - nLeftMargin - nX;
    // The line is built in one buffer, numbers formatted straight into it.
    QByteArray s;
    if (fill == 1 || border == 1 || !text.isEmpty()) s.reserve(96 + 2 * text.size() + cTextColor.size());
    // The box comes before the text so that a fill does not cover it; its height is negative to
    // make it grow downwards.
    if (fill == 1 || border == 1) {
        appendReal(s, nX, 4);
        appendNeg(s, nY, 4);
        s.append(' ');
        appendReal(s, w, 4);
        appendNeg(s, h, 4);
        s.append(" re ");
        s.append(fill == 1 ? (border == 1 ? "B " : "f ") : "S ");
    }
    if (!text.isEmpty()) {
        // Alignments other than R and C start at the left cell margin. J is among them, as its
        // stretching comes from the word spacing set by MULTICELL.
        double dx = nCellMargin;
        if (align == QLatin1String("R"))
            dx = w - nCellMargin - GETSTRINGWIDTH(text);
        else if (align == QLatin1String("C"))
            dx = (w - GETSTRINGWIDTH(text)) / 2;
        // PDF paints text in the fill colour, so a different text colour is set between q and Q,
        // which brings the fill colour back for later boxes.
        if (lColorFlag) s.append("q ").append(cTextColor).append(' ');
        s.append("BT ");
        appendReal(s, nX + dx, 5);
        // The baseline lies three tenths of the font size below the middle of the cell: y 10,
        // height 10 and size 4 give 16.2, written as -16.2.
        appendNeg(s, nY + 0.5 * h + 0.3 * nFontSize, 5);
        s.append(" Td (").append(_ESCAPE(text)).append(") Tj ET");
        if (lColorFlag) s.append(" Q");
    }
    if (!s.isEmpty()) _OUT(s);
    nLastH = h;
    // With ln 1 the next cell starts a new line at the left margin; other values leave it to the
    // right of this one.
    if (ln == 1) {
        nX = nLeftMargin;
        nY += h;
    } else {
        nX += w;
    }
}

void NPPDF::multiCellBorder(double x0, double w, double h, int lineNo, bool bottom) {
    const double y0 = nY - h;
    const double yb = nY;
    const QByteArray left = _FMTREAL(x0, 5);
    const QByteArray right = _FMTREAL(x0 + w, 5);
    if (lineNo == 1) _OUT(left + neg(y0, 5) + " m " + right + neg(y0, 5) + " l");
    if (bottom)
        _OUT(left + neg(y0, 5) + " m " + left + neg(yb, 5) + " l " + right + neg(yb, 5) + " l " + right +
             neg(y0, 5) + " l S");
    else
        _OUT(left + neg(y0, 5) + " m " + left + neg(yb, 5) + " l " + right + neg(y0, 5) + " m " + right +
             neg(yb, 5) + " l S");
}

// Breaks the text into lines and draws them with CELL, which may start new pages on the way. A
// line ends at a carriage return, at the last blank that fits, or inside a word too long for one
// line. Nothing is drawn without a font, while an empty text still takes one line. The position
// ends at the left margin below the last line.
void NPPDF::MULTICELL(double w, double h, const QByteArray& text, int border, const QString& align,
                      int fill) {
    requirePage();
    const nppdf::WidthTable* cw = currentWidths();
    if (!cw) return;
    if (!(nFontSize > 0)) fail("Incorrect font size: " + QString::fromLatin1(_FMTREAL(nFontSizePt, 2)));
    const double x0 = nX;
    if (w == 0) w = nPageWidth - nLeftMargin - x0;
    // A cell narrower than its two margins holds one byte per line.
    const double wmax = (w - 2 * nCellMargin) * 1000 / nFontSize;
    const nppdf::WidthTable widths = *cw; // CELL may start a page; keep our own copy
    QByteArray s = text;
    // Line feeds are dropped, so the carriage return alone breaks a line, with or without a line
    // feed after it. One at the very end adds no empty line.
    s.replace("\n", "");
    int nb = s.size();
    if (nb > 0 && s[nb - 1] == '\r') --nb;
    const bool justify = align == "J";
    // The current line starts at j and i is the byte under test; sep is the last blank in the
    // line, or -1. l is the width since j and ls its value before that blank, in thousandths of
    // the font size like wmax: width 100, cell margin 1 and size 4 give a wmax of 24500. ns counts
    // blanks, nl lines.
    int sep = -1, i = 0, j = 0, ns = 0, nl = 1;
    double l = 0, ls = 0;
    while (i < nb) {
        const char c = s[i];
        if (c == '\r') {
            if (justify) {
                nWordSpacing = 0;
                _OUT("0 Tw");
            }
            CELL(w, h, s.mid(j, i - j), 0, 1, align, fill);
            ++i;
            nX = x0;
            sep = -1;
            j = i;
            l = 0;
            ns = 0;
            if (border > 0) multiCellBorder(x0, w, h, nl, false);
            ++nl;
            continue;
        }
        if (c == ' ') {
            sep = i;
            ls = l;
            ++ns;
        }
        l += widths[quint8(c)];
        if (l > wmax) {
            if (sep == -1) {
                // A byte wider than the whole line is taken all the same; otherwise i would stay
                // where it is and the loop would not end.
                if (i == j) ++i;
                if (justify) {
                    nWordSpacing = 0;
                    _OUT("0 Tw");
                }
                CELL(w, h, s.mid(j, i - j), 0, 1, align, fill);
            } else {
                if (justify) {
                    // The blank at the break is counted in ns but not drawn, so ns - 1 gaps share
                    // the spare width. With wmax 24500, ls 22500, size 4 and ns 5 that is 2000 /
                    // 1000 * 4 / 4, or 2 units per gap. A single word is not stretched.
                    nWordSpacing = ns > 1 ? (wmax - ls) / 1000 * nFontSize / (ns - 1) : 0;
                    _OUT(_FMTREAL(nWordSpacing, 6) + " Tw");
                }
                CELL(w, h, s.mid(j, sep - j), 0, 1, align, fill);
                // Scanning goes back to just after the blank, so the bytes beyond it are measured
                // again for the next line.
                i = sep + 1;
            }
            // CELL went back to the page's left margin, but the block keeps its own left edge.
            nX = x0;
            sep = -1;
            j = i;
            l = 0;
            ns = 0;
            if (border > 0) multiCellBorder(x0, w, h, nl, true);
            ++nl;
        } else {
            ++i;
        }
    }
    // The last line is not stretched, and the spacing has to be 0 again for whatever is drawn
    // next.
    if (justify) {
        nWordSpacing = 0;
        _OUT("0 Tw");
    }
    CELL(w, h, s.mid(j, i - j), 0, 1, align, fill);
    if (border > 0) multiCellBorder(x0, w, h, nl, true);
}

// Puts the baseline of the text at y and neither wraps, breaks the page nor moves the current
// position.
void NPPDF::DRAWTEXT(double x, double y, const QByteArray& text) {
    requirePage();
    QByteArray s = "BT " + _FMTREAL(x, 5) + neg(y, 5) + " Td (" + _ESCAPE(text) + ") Tj ET";
    if (lColorFlag) s = "q " + cTextColor + " " + s + " Q";
    _OUT(s);
}

// Without an argument the step is the height of the last cell, which _BEGINPAGE sets to 0.
void NPPDF::LN(std::optional<double> h) {
    nX = nLeftMargin;
    nY += h ? *h : nLastH;
}

double NPPDF::SETX(double x) {
    // A negative x counts from the right edge: -20 on a page 210 wide gives 190.
    nX = x >= 0 ? x : nPageWidth + x;
    return nX;
}

double NPPDF::SETY(double y) {
    nX = nLeftMargin;
    nY = y >= 0 ? y : nPageHeight + y;
    return nY;
}

void NPPDF::SETXY(double x, double y) {
    // SETY also moves nX to the left margin, so it has to come before SETX.
    SETY(y);
    SETX(x);
}

namespace {
QByteArray colorText(int r, int g, int b, const char* grey, const char* rgb) {
    // Black, and grey asked for with a g of -1, need one number: 255 with -1 gives 1 and the grey
    // operator, while 255, 0, 0 gives 1 0 0 and the RGB one. Black given as zeros thus yields the
    // very text that ADDPAGE compares with.
    if ((r == 0 && g == 0 && b == 0) || g == -1) return _FMTREAL(r / 255.0, 3) + " " + grey;
    return _FMTREAL(r / 255.0, 3) + " " + _FMTREAL(g / 255.0, 3) + " " + _FMTREAL(b / 255.0, 3) + " " + rgb;
}
} // namespace

void NPPDF::SETDRAWCOLOR(int r, int g, int b) {
    cDrawColor = colorText(r, g, b, "G", "RG");
    // Before the first page the colour is only remembered, and ADDPAGE writes it.
    if (nPage > 0 && lOpen) _OUT(cDrawColor);
}

void NPPDF::SETFILLCOLOR(int r, int g, int b) {
    cFillColor = colorText(r, g, b, "g", "rg");
    lColorFlag = cFillColor != cTextColor;
    if (nPage > 0 && lOpen) _OUT(cFillColor);
}

// Writes nothing to the page: CELL and DRAWTEXT add the colour to their own output when lColorFlag
// says it differs from the fill colour.
void NPPDF::SETTEXTCOLOR(int r, int g, int b) {
    cTextColor = colorText(r, g, b, "g", "rg");
    lColorFlag = cFillColor != cTextColor;
}

void NPPDF::SETLINEWIDTH(double w) {
    nLineWidth = w;
    if (nPage > 0 && lOpen) _OUT(_FMTREAL(w, 4) + " w");
}

void NPPDF::LINE(double x1, double y1, double x2, double y2) {
    requirePage();
    _OUT(_FMTREAL(x1, 4) + neg(y1, 4) + " m " + _FMTREAL(x2, 4) + neg(y2, 4) + " l S");
}

void NPPDF::RECT(double x, double y, double w, double h, const QString& style) {
    requirePage();
    const char* op = style == "F" ? "f" : (style == "FD" || style == "DF") ? "B" : "S";
    _OUT(_FMTREAL(x, 4) + neg(y, 4) + " " + _FMTREAL(w, 4) + neg(h, 4) + " re " + op);
}

// ---------------------------------------------------------------------------
// Images

namespace {
// The file a name refers to: "\" is a folder separator as well as "/".
QString openPath(const QString& name) {
    QString p = name;
    p.replace('\\', '/');
    return p;
}
} // namespace

// Pictures are known by their path exactly as given: on Linux "a.png" and
// "A.png" are two files.
int NPPDF::_FINDIMAGE(const QString& fileName) const {
    for (size_t i = 0; i < aImages.size(); ++i)
        if (aImages[i].key == fileName) return int(i) + 1;
    return 0;
}

// Places a picture and reads its file at the first use; later calls find the record by name and
// share the stored data, whatever type they pass. A name without a separator gets cImagePath in
// front as it stands.
void NPPDF::IMAGE(const QString& fileName, double x, double y, double w, double h, const QString& type) {
    requirePage();
    QString name = fileName;
    if (!name.contains('\\') && !name.contains('/')) name = cImagePath + name;
    int pos = _FINDIMAGE(name);
    if (pos == 0) {
        QString kind = type;
        if (kind.isEmpty()) {
            // A dot counts only after the last separator, so "a.b/pic" has no extension.
            const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
            const qsizetype dot = name.lastIndexOf('.');
            if (dot <= slash) fail("Image file has no extension and no type was specified: " + name);
            kind = name.mid(dot + 1);
        }
        kind = kind.toLower();
        if (kind != "jpg" && kind != "jpeg" && kind != "png") fail("Unsupported image file type: " + kind);
        ImageRecord record;
        record.key = name;
        // The record goes in before it is filled, because the parsers write to aImages[pos - 1].
        aImages.push_back(std::move(record));
        pos = int(aImages.size());
        try {
            if (kind == "png")
                _PARSEPNG(name, pos);
            else
                _PARSEJPG(name, pos);
        } catch (...) {
            aImages.pop_back(); // a picture that cannot be read leaves no record behind
            throw;
        }
        aImages[pos - 1].number = pos;
    }
    const ImageRecord& img = aImages[pos - 1];
    // A height of 0 keeps the proportions: 200 by 100 pixels drawn 50 wide become 25 high. The
    // pixel width cannot be 0 here, as both parsers refuse that.
    if (h == 0) h = round2(w * img.height / img.width);
    // PDF draws an image into a unit square that stands on its lower edge, so the origin moves to
    // y + h, the bottom of the picture.
    _OUT("q " + _FMTREAL(w, 5) + " 0 0 " + _FMTREAL(h, 5) + " " + _FMTREAL(x, 5) + neg(y + h, 5) + " cm /I" +
         num(img.number) + " Do Q");
}

// Stores the file's bytes unchanged for the viewer to decode through DCTDecode, so only the frame
// parameters are needed here. The file is opened once for the scan and again for its bytes, of
// which 65000 are allowed.
void NPPDF::_PARSEJPG(const QString& fileName, int position) {
    NPJPEGINFO info;
    if (!NPGETJPEGINFO(openPath(fileName), info)) fail("Missing or incorrect image file: " + fileName);
    QFile file(openPath(fileName));
    if (!file.open(QIODevice::ReadOnly)) fail("Error opening file: " + fileName);
    const qint64 size = file.size();
    if (size > 65000) fail("Jpeg file is too large: " + fileName);
    const QByteArray data = file.read(size);
    if (data.size() != size) fail("Missing or incorrect image file: " + fileName);
    file.close();
    ImageRecord& rec = aImages[position - 1];
    rec.width = info.width;
    rec.height = info.height;
    rec.colorSpace = info.channels == 3 ? "DeviceRGB" : info.channels == 4 ? "DeviceCMYK" : "DeviceGray";
    rec.bits = 8;
    rec.filter = "DCTDecode";
    rec.decodeParms.clear();
    rec.palette.clear();
    rec.mask.clear();
    rec.data = data;
}

void NPPDF::_PARSEPNG(const QString& fileName, int position) {
    QFile file(openPath(fileName));
    if (!file.open(QIODevice::ReadOnly)) fail("Can't Open Image file: " + fileName);
    nppdf::PngImage png;
    const nppdf::PngStatus status = nppdf::parsePng(file, png);
    file.close();
    switch (status) {
    case nppdf::PngStatus::Ok:
        break;
    case nppdf::PngStatus::NotPng:
        fail("Not a PNG file: " + fileName);
    case nppdf::PngStatus::Incorrect:
        fail("Incorrect PNG file: " + fileName);
    case nppdf::PngStatus::Depth16:
        fail("16-bit depth not supported: " + fileName);
    case nppdf::PngStatus::Alpha:
        fail("Alpha channel not supported: " + fileName);
    case nppdf::PngStatus::Compression:
        fail("Unknown compression method: " + fileName);
    case nppdf::PngStatus::Filter:
        fail("Unknown filter method: " + fileName);
    case nppdf::PngStatus::Interlace:
        fail("Interlacing not supported: " + fileName);
    case nppdf::PngStatus::MissingPalette:
        fail("Missing palette in: " + fileName);
    case nppdf::PngStatus::TooLarge:
        fail("Png file is too large: " + fileName);
    }
    // The image stream goes into the document in one piece: refuse it here rather
    // than let the whole document fail when it is closed.
    if (png.data.size() > qsizetype(kChunkSize)) fail("Png file is too large: " + fileName);
    // Filled only after the checks above. The data is still zlib-compressed, which FlateDecode
    // expects, and decodeParms tells it about the row filters.
    ImageRecord& rec = aImages[position - 1];
    rec.width = png.width;
    rec.height = png.height;
    rec.colorSpace = png.colorSpace;
    rec.bits = png.bitDepth;
    rec.filter = "FlateDecode";
    rec.decodeParms = png.decodeParms;
    rec.palette = png.palette;
    rec.mask = png.mask;
    rec.data = png.data;
}
