#pragma once
// Shared helpers of the PDF writer's tests.
#include "pdf/nppdf.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace pdftest {

// The width tables generated at build time.
inline QString fontDir() {
    return QStringLiteral(TALVOR_BINARY_DIR "/fonts/");
}

// A writer with a fixed clock and access to its internals.
class Probe : public NPPDF {
  public:
    explicit Probe(const QString& orientation = "P", const QString& unit = "mm",
                   const QString& fontPath = fontDir(), const QString& imagePath = QString())
        : NPPDF(orientation, unit, fontPath, imagePath) {
        setClock([] { return QDate(2026, 12, 17); });
    }
    using NPPDF::_BUFOUT;
    using NPPDF::_ESCAPE;
    using NPPDF::_NEWOBJ;
    using NPPDF::_OUT;
    double pageWidth() const { return nPageWidth; }
    double pageHeight() const { return nPageHeight; }
    double leftMargin() const { return nLeftMargin; }
    double topMargin() const { return nTopMargin; }
    double cellMargin() const { return nCellMargin; }
    double trigger() const { return nPageBreakTrigger; }
    double scale() const { return nScale; }
    double lineWidth() const { return nLineWidth; }
    double fontSize() const { return nFontSize; }
    double fontSizePt() const { return nFontSizePt; }
    QString fontFamily() const { return cFontFamily; }
    QString fontStyle() const { return cFontStyle; }
    int objectCount() const { return nObject; }
    quint32 bufferLength() const { return nBufferLen; }
    int chunkCount() const { return int(aChunks.size()); }
    int fontCount() const { return int(aFonts.size()); }
    QString fontName(int i) const { return aFonts[size_t(i)].baseFont; }
    bool fontHasTable(int i) const { return aFonts[size_t(i)].widths != nullptr; }
    int imageCount() const { return int(aImages.size()); }
    double wordSpacing() const { return nWordSpacing; }
};

// The message of the NPPDFError that f throws, or "(no error)".
inline QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const NPPDFError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// The lines of page n's content stream (from 1), without the stream keywords.
QList<QByteArray> pageContent(const QByteArray& pdf, int page = 1);

// Lines of the content written after the page set-up of the first page (the
// transformation, "2 J" and the line width).
QList<QByteArray> drawnLines(const QByteArray& pdf, int page = 1);

// Checks that every cross-reference entry points at "N 0 obj" and startxref at "xref".
::testing::AssertionResult xrefIsConsistent(const QByteArray& pdf);

// Runs a program; returns its exit code (-1 when it could not start) and its output.
int runTool(const QString& program, const QStringList& args, QByteArray* out = nullptr);

// Builds a PNG file from its parts (rows are raw, unfiltered: a 0 filter byte is
// put before each). Chunks are given CRCs; extra chunks go before IEND.
struct PngSpec {
    int width = 2;
    int height = 2;
    int bitDepth = 8;
    int colorType = 2;
    int interlace = 0;
    QByteArray pixels; // height rows of packed samples
    QByteArray plte;
    QByteArray trns;
    bool withIend = true;
};
QByteArray makePng(const PngSpec& spec);
QByteArray pngChunk(const QByteArray& type, const QByteArray& data);

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace pdftest
