#pragma once
// NPPDF: a PDF 1.3 document writer. The document is assembled in memory, page by
// page, and written to a file by OUTPUT. It knows the fourteen standard Type 1
// fonts (measured with ".ftb" width tables), text cells, multi-line cells, lines,
// rectangles and JPEG or PNG images.
//
// Callers work in user units (pt, mm, cm or in) with the origin at the top-left
// corner of the page and y growing downwards. Text bytes are Windows ANSI and go
// into the file as they are.
//
// Every failure goes through ERROR, which hands the text to the process-wide error
// reporter (if one is set) and throws NPPDFError; the operation in progress stops.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QIODevice;

// The exception that ends an operation of the writer after ERROR.
class NPPDFError : public std::runtime_error {
  public:
    explicit NPPDFError(const QString& message);
    // The message without the "NPPDF error: " prefix.
    QString message() const { return m_message; }

  private:
    QString m_message;
};

// value in fixed point with the given decimals, trailing zeros and a trailing point
// removed; independent of the locale. Never empty, never "-0", never NaN or inf.
QByteArray _FMTREAL(double value, int decimals);

namespace nppdf {

using WidthTable = std::array<qint16, 256>;

// Applies the entries of a width-table text to the table, in file order. On a bad
// entry returns false and gives the entry as collected (blanks dropped, quotes kept);
// the entries before it stay applied.
bool parseWidthTable(const QByteArray& text, WidthTable& table, QByteArray* badEntry = nullptr);

enum class PngStatus {
    Ok,
    NotPng,         // "Not a PNG file: "
    Incorrect,      // "Incorrect PNG file: " (also any damage: short chunks, no IEND...)
    Depth16,        // "16-bit depth not supported: "
    Alpha,          // "Alpha channel not supported: "
    Compression,    // "Unknown compression method: "
    Filter,         // "Unknown filter method: "
    Interlace,      // "Interlacing not supported: "
    MissingPalette, // "Missing palette in: "
    TooLarge,       // "Png file is too large: " (more image data than one stream holds)
};

// The most image data (IDAT) a PNG may hold: the image stream goes into the
// document in one piece of at most this size.
constexpr qint64 kMaxPngData = 65520;

struct PngImage {
    quint32 width = 0;
    quint32 height = 0;
    int colorType = 0;
    int bitDepth = 0;
    QByteArray colorSpace;
    QByteArray decodeParms;
    QByteArray palette;
    QByteArray mask;
    QByteArray data; // the IDAT chunks, concatenated
};

// Takes a PNG apart chunk by chunk; never reads past the end of the device, and
// checks each chunk's length before it reads the chunk: chunks it does not use
// are skipped unread, and no more than kMaxPngData of image data is read.
PngStatus parsePng(QIODevice& device, PngImage& image);

} // namespace nppdf

class NPPDF {
  public:
    // Shown for every failure before the operation stops: caption "PDF Error" and
    // the text "NPPDF error: " + message. None is set by default.
    using ErrorReporter = std::function<void(const QString& caption, const QString& text)>;
    static void setErrorReporter(ErrorReporter reporter);

    // Orientation "P"/"portrait" or "L"/"landscape" (any case); unit "pt", "mm",
    // "cm" or "in" (exact case). The paths are put in front of width-table names
    // and of image names without a folder, exactly as given.
    explicit NPPDF(const QString& orientation = QStringLiteral("P"),
                   const QString& unit = QStringLiteral("mm"), const QString& fontPath = QString(),
                   const QString& imagePath = QString());
    virtual ~NPPDF();
    NPPDF(const NPPDF&) = delete;
    NPPDF& operator=(const NPPDF&) = delete;

    // The date written as the creation date; today by default.
    void setClock(std::function<QDate()> clock);

    // Document lifecycle.
    virtual void OPEN();
    virtual void ADDPAGE();
    virtual void CLOSE();
    virtual void OUTPUT(const QString& fileName);
    void DESTROY();

    // Settings and document information.
    virtual void SETMARGINS(double left, double top);
    virtual void SETAUTOPAGEBREAK(bool automatic, double bottomMargin = 0);
    virtual void SETTITLE(const QByteArray& text);
    virtual void SETSUBJECT(const QByteArray& text);
    virtual void SETAUTHOR(const QByteArray& text);
    virtual void SETKEYWORDS(const QByteArray& text);
    virtual void SETCREATOR(const QByteArray& text);
    virtual void SETDISPLAYMODE(const QString& mode, int zoom = 100);
    virtual int PAGENO() const { return nPage; }

    // Page hooks for subclasses; they do nothing here.
    virtual void HEADER() {}
    virtual void FOOTER() {}

    // Reports the message and aborts the current operation (throws NPPDFError).
    virtual void ERROR(const QString& message);

    // Fonts.
    virtual void SETFONT(const QString& family, const QString& style = QString(), double size = 0);
    virtual void SETFONTSIZE(double size);
    virtual double GETSTRINGWIDTH(const QByteArray& text);

    // Text cells and drawing.
    virtual void CELL(double w, double h = 0, const QByteArray& text = QByteArray(), int border = 0,
                      int ln = 0, const QString& align = QString(), int fill = 0);
    virtual void MULTICELL(double w, double h, const QByteArray& text, int border = 0,
                           const QString& align = QString(), int fill = 0);
    virtual void DRAWTEXT(double x, double y, const QByteArray& text);
    virtual void LN(std::optional<double> h = std::nullopt);
    virtual double GETX() const { return nX; }
    virtual double GETY() const { return nY; }
    virtual double SETX(double x);
    virtual double SETY(double y);
    virtual void SETXY(double x, double y);
    virtual void SETDRAWCOLOR(int r, int g, int b);
    virtual void SETFILLCOLOR(int r, int g, int b);
    virtual void SETTEXTCOLOR(int r, int g, int b);
    virtual void SETLINEWIDTH(double w);
    virtual void LINE(double x1, double y1, double x2, double y2);
    virtual void RECT(double x, double y, double w, double h, const QString& style = QString());

    // Images: JPEG or PNG, placed with the top-left corner at (x, y). A height of 0
    // keeps the picture's aspect ratio. An empty type is taken from the name.
    virtual void IMAGE(const QString& fileName, double x, double y, double w, double h = 0,
                       const QString& type = QString());

    // The document as built so far (the bytes OUTPUT writes).
    QByteArray documentBytes() const;

  protected:
    struct CoreFont {
        QString key;
        QString baseFont;
    };
    struct UsedFont {
        QString baseFont;
        int number = 0;
        std::unique_ptr<nppdf::WidthTable> widths;
    };
    struct ImageRecord {
        QString key;
        quint32 width = 0;
        quint32 height = 0;
        QByteArray colorSpace;
        int bits = 8;
        QByteArray filter;
        QByteArray data;
        int number = 0;
        QByteArray decodeParms;
        QByteArray palette;
        QByteArray mask;
    };

    static constexpr quint32 kChunkSize = 65520;
    static constexpr int kMaxChunks = 1024;
    static constexpr int kMaxObjects = 8192;

    // Internal operations.
    virtual void _ADDFONT(const QString& key, const QString& baseFont);
    virtual void _BEGINDOC();
    virtual void _BEGINPAGE();
    virtual void _ENDDOC();
    virtual QByteArray _ESCAPE(const QByteArray& text) const;
    virtual void _ENDPAGE();
    virtual void _CLEANUP();
    virtual quint32 _BUFOUT(const QByteArray& bytes);
    virtual int _FINDFONT(const QString& key) const;
    virtual int _FONTINDEX(const QString& baseFont, bool& isNew);
    virtual void _SETFONTSIZE(double size);
    virtual bool _SETFONT(const QString& family, const QString& style, double size);
    virtual void _LOADFONTTABLE(int number, const QString& family, const QString& style);
    virtual double _GETSTRINGWIDTH(const QByteArray& text, const nppdf::WidthTable* widths) const;
    virtual void _OUT(const QByteArray& line);
    virtual void _PARSEJPG(const QString& fileName, int position);
    virtual void _NEWOBJ();
    virtual void _PARSEPNG(const QString& fileName, int position);
    virtual int _FINDIMAGE(const QString& fileName) const;

    // ERROR, then the exception even if an override of ERROR returned.
    [[noreturn]] void fail(const QString& message);
    // Drawing needs a page of an open document.
    void requirePage();
    // The width table of the current font, or null.
    const nppdf::WidthTable* currentWidths();
    void multiCellBorder(double x0, double w, double h, int lineNo, bool bottom);

    int nPage = 0;
    int nObject = 1;
    quint32 nStreamStart = 0;
    std::array<quint32, kMaxObjects> aOffsets{};
    std::vector<std::unique_ptr<char[]>> aChunks;
    std::vector<quint32> aChunkUsed;
    quint32 nBufferLen = 0;
    QString cFontPath;
    QString cImagePath;
    double nPageWidthPt = 0;
    double nPageHeightPt = 0;
    double nPageWidth = 0;
    double nPageHeight = 0;
    double nLeftMargin = 0;
    double nTopMargin = 0;
    double nCellMargin = 0;
    double nX = 0;
    double nY = 0;
    double nLastH = 0;
    double nScale = 1;
    double nLineWidth = 0;
    std::vector<CoreFont> aCoreFonts;
    std::vector<UsedFont> aFonts;
    std::vector<ImageRecord> aImages;
    QString cFontFamily;
    QString cFontStyle;
    // The font whose width table currentWidths() found last, and for which
    // family and style.
    int nWidthsFont = 0;
    QString cWidthsFamily;
    QString cWidthsStyle;
    double nFontSizePt = 12;
    double nFontSize = 0;
    QByteArray cDrawColor = "0 G";
    QByteArray cFillColor = "0 g";
    QByteArray cTextColor = "0 g";
    bool lColorFlag = false;
    double nWordSpacing = 0;
    bool lAutoPageBreak = true;
    double nPageBreakTrigger = 0;
    bool lInFooter = false;
    bool lInHeader = false; // no automatic page break while HEADER runs either
    bool lOpen = false;
    bool lClosed = false; // the end of the document has been written
    QString cZoomMode;
    QByteArray cTitle, cSubject, cAuthor, cKeywords, cCreator;
    std::function<QDate()> m_clock;
};
