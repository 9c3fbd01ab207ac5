/*
 * Makes PNG input for the PDF tests, runs outside programs and takes finished PDF files apart as
 * plain bytes. makePng assembles its file from pngChunk, which adds the length and checksum to
 * each part. pageContent and xrefIsConsistent search the PDF text directly instead of parsing it,
 * so they rely on the writer's exact line layout, and pageContent also on its object numbers and
 * on uncompressed streams. The functions share no state, and failures come back as return values.
 */
#include "pdftesthelpers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace pdftest {

QList<QByteArray> pageContent(const QByteArray& pdf, int page) {
    const int obj = 3 * page; // content stream of page n
    // The leading newline keeps object 13 from matching a search for object 3. Page 2 is looked up
    // as "\n6 0 obj\n".
    const QByteArray head = "\n" + QByteArray::number(obj) + " 0 obj\n";
    int at = pdf.indexOf(head);
    if (at < 0) return {};
    at = pdf.indexOf("stream\n", at);
    const int end = pdf.indexOf("endstream\n", at);
    if (at < 0 || end < 0) return {};
    // 7 is the length of "stream\n".
    const QByteArray body = pdf.mid(at + 7, end - at - 7);
    QList<QByteArray> lines = body.split('\n');
    // The body ends in a newline, so splitting "a\nb\n" leaves an empty third piece that is no
    // line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QList<QByteArray> drawnLines(const QByteArray& pdf, int page) {
    // A page with three lines or fewer, or one that is not found, gives an empty list.
    return pageContent(pdf, page).mid(3);
}

::testing::AssertionResult xrefIsConsistent(const QByteArray& pdf) {
    const int sx = pdf.lastIndexOf("startxref\n");
    if (sx < 0) return ::testing::AssertionFailure() << "no startxref";
    // The offset is the line after the 10 bytes of "startxref\n".
    const int xref = pdf.mid(sx + 10, pdf.indexOf('\n', sx + 10) - sx - 10).toInt();
    if (pdf.mid(xref, 5) != "xref\n")
        return ::testing::AssertionFailure() << "startxref does not point at xref";
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    // The second line reads "0 count", and the count includes the free entry of object 0, so a
    // table with a real object has at least 2.
    const int count = lines.value(1).split(' ').value(1).toInt();
    if (count < 2) return ::testing::AssertionFailure() << "bad xref header";
    for (int n = 1; n < count; ++n) {
        const QByteArray entry = lines.value(2 + n);
        if (entry.size() != 19 || !entry.endsWith(" 00000 n "))
            return ::testing::AssertionFailure() << "bad entry " << entry.constData();
        const int off = entry.left(10).toInt();
        const QByteArray expect = QByteArray::number(n) + " 0 obj\n";
        // The byte before must be a newline, or an offset one too far into "13 0 obj" would pass
        // for object 3.
        if (pdf.mid(off, expect.size()) != expect || (off > 0 && pdf[off - 1] != '\n'))
            return ::testing::AssertionFailure() << "object " << n << " not at " << off;
    }
    return ::testing::AssertionSuccess();
}

int runTool(const QString& program, const QStringList& args, QByteArray* out) {
    QProcess p;
    // Error output is merged in, so callers can show or search a tool's complaints.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A program that does not finish within 60 seconds also gives -1, and then *out is left as it
    // was.
    if (!p.waitForStarted() || !p.waitForFinished(60000)) return -1;
    if (out) *out = p.readAll();
    // The exit code means nothing after a crash, which is therefore reported as -1 too.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

namespace {
// The CRC-32 that PNG prescribes, worked out bit by bit with the register inverted at the start
// and end. For "IEND" alone it gives 0xAE426082.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}
// Most significant byte first, as PNG stores its numbers: 258 becomes 00 00 01 02.
QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}
} // namespace

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    // The length counts the data alone, while the checksum covers the type as well.
    return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
}

QByteArray makePng(const PngSpec& s) {
    QByteArray ihdr = be32(quint32(s.width)) + be32(quint32(s.height));
    ihdr += char(s.bitDepth);
    ihdr += char(s.colorType);
    // The two zeros are the compression and filter methods, the only ones PNG defines.
    ihdr += char(0);
    ihdr += char(0);
    ihdr += char(s.interlace);
    // The row length comes from the samples given, not from width and depth: 12 bytes in 2 rows
    // make 6. The test avoids dividing by a height of 0.
    const int rowBytes = s.height > 0 ? int(s.pixels.size()) / s.height : 0;
    QByteArray raw;
    for (int r = 0; r < s.height; ++r)
        raw += char(0) + s.pixels.mid(r * rowBytes, rowBytes);
    const QByteArray zlib = qCompress(raw).mid(4); // drop Qt's length prefix
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += pngChunk("IHDR", ihdr);
    // PNG wants the palette before the transparency and both before the image data.
    if (!s.plte.isEmpty()) png += pngChunk("PLTE", s.plte);
    if (!s.trns.isEmpty()) png += pngChunk("tRNS", s.trns);
    png += pngChunk("IDAT", zlib);
    if (s.withIend) png += pngChunk("IEND", QByteArray());
    return png;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Succeeds only if every byte was accepted; existing content is replaced.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened looks the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace pdftest
