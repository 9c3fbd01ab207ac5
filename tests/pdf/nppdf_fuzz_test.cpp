// The readers of width tables, JPEG headers and PNG files on damaged input: every
// cut of a good file and many random mutations must end in a result, not a crash.
#include "pdf/jpeginfo.h"
#include "pdftesthelpers.h"

#include <QBuffer>
#include <QImage>
#include <random>

using namespace pdftest;

namespace {

// Returns a copy of the input with one to eight random edits. Each edit works on the result of the
// one before, so the position is drawn from the current length.
QByteArray mutate(const QByteArray& good, std::mt19937& rng) {
    QByteArray b = good;
    const int edits = 1 + int(rng() % 8);
    // Removals can use up all the bytes; stopping then avoids a modulo by zero in the next line.
    for (int e = 0; e < edits && !b.isEmpty(); ++e) {
        const int at = int(rng() % quint32(b.size()));
        switch (rng() % 5) {
        case 0:
            b[at] = char(rng());
            break;
        case 1:
            b[at] = char(quint8(b[at]) ^ (1u << (rng() % 8)));
            break;
        case 2:
            // The count may reach past the end, in which case remove() just cuts the tail.
            b.remove(at, 1 + int(rng() % 16));
            break;
        case 3:
            b.insert(at, QByteArray(1 + int(rng() % 16), char(rng())));
            break;
        case 4:
            // 0xFF introduces JPEG markers and makes a PNG length byte as large as it can be, so
            // it gets a case of its own.
            b[at] = char(0xFF);
            break;
        }
    }
    return b;
}

// Damaged input may be accepted or refused. Only an accepted header is checked, because its size
// and channel count are what a caller goes on to use.
bool jpegOk(const QByteArray& bytes) {
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    NPJPEGINFO info;
    const bool ok = npReadJpegInfo(buf, info);
    if (ok) {
        EXPECT_GT(info.width, 0u);
        EXPECT_GT(info.height, 0u);
        EXPECT_GE(info.channels, 1u);
        EXPECT_LE(info.channels, 4u);
    }
    return ok;
}

// Like jpegOk, this checks the result only when the parser accepts the file. The image data can't
// outgrow the file because it is kept compressed, and a palette must consist of whole RGB triples.
nppdf::PngStatus pngStatus(const QByteArray& bytes) {
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    nppdf::PngImage img;
    const nppdf::PngStatus status = nppdf::parsePng(buf, img);
    if (status == nppdf::PngStatus::Ok) {
        EXPECT_FALSE(img.data.isEmpty());
        EXPECT_LE(img.data.size(), bytes.size());
        if (img.colorType == 3) {
            EXPECT_GT(img.palette.size(), 0);
            EXPECT_EQ(img.palette.size() % 3, 0);
        }
    }
    return status;
}

} // namespace

TEST(NppdfFuzz, WidthTableParser) {
    // The added entries bring in the default, an escaped quote, chr() and an unknown key, so that
    // mutations reach those branches as well.
    const QByteArray good = readFile(fontDir() + "times.ftb") + "*=>500,'A'=>722,'\\''=>3,chr(66)=>667,x=>1";
    ASSERT_FALSE(good.isEmpty());
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(20261217);
    for (int i = 0; i < 3000; ++i) {
        nppdf::WidthTable t{};
        QByteArray bad;
        const QByteArray text = mutate(good, rng);
        if (!nppdf::parseWidthTable(text, t, &bad)) {
            EXPECT_FALSE(bad.isEmpty());
        }
        // This holds for refused texts too: a table that was filled only in part must not contain
        // a negative width.
        for (qint16 w : t)
            ASSERT_GE(w, 0);
    }
    for (int cut = 0; cut <= 200; ++cut) {
        nppdf::WidthTable t{};
        nppdf::parseWidthTable(good.left(cut), t);
    }
}

TEST(NppdfFuzz, JpegHeaderScan) {
    QImage img(24, 12, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray good;
    QBuffer out(&good);
    out.open(QIODevice::WriteOnly);
    img.save(&out, "JPG");
    ASSERT_TRUE(jpegOk(good));
    // The result is ignored, since a cut behind the frame header still leaves a readable header.
    for (int cut = 0; cut < good.size(); ++cut)
        jpegOk(good.left(cut));
    std::mt19937 rng(7);
    // Only the first 400 bytes are kept, so the edits fall on the header segments more often than
    // on picture data.
    for (int i = 0; i < 5000; ++i)
        jpegOk(mutate(good.left(400), rng));
}

TEST(NppdfFuzz, PngReader) {
    // Five pixels of 4 bits need 3 bytes a row, so three rows take 9 bytes. The 12 palette bytes
    // are four colours, and the pixels use entries 1 and 2.
    const QByteArray good = makePng(
        {5, 3, 4, 3, 0, QByteArray(9, '\x12'), QByteArray(12, '\x33'), QByteArray("\xff\0", 2), true});
    ASSERT_EQ(pngStatus(good), nppdf::PngStatus::Ok);
    // Every cut before the end of the IEND type loses something (IEND's own CRC is not needed).
    for (int cut = 0; cut < good.size() - 4; ++cut)
        EXPECT_NE(pngStatus(good.left(cut)), nppdf::PngStatus::Ok) << cut;
    std::mt19937 rng(99);
    for (int i = 0; i < 5000; ++i)
        pngStatus(mutate(good, rng));
}

namespace {

// A device of the given size holding `head` and then zeros, as a sparse file
// does; counts the bytes handed out.
class SparseDevice : public QIODevice {
  public:
    // Unbuffered matters: otherwise QIODevice would read ahead in large blocks and handedOut would
    // no longer show what the parser asked for.
    SparseDevice(const QByteArray& head, qint64 size) : m_head(head), m_size(size) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Random access lets the parser seek over a chunk, and a seek does not add to handedOut.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    qint64 handedOut = 0;

  protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 at = pos();
        const qint64 n = qMin(max, m_size - at);
        if (n <= 0) return 0;
        // Zeros behind the head are made up on request, so a device of 600 MB takes no memory of
        // that size.
        for (qint64 i = 0; i < n; ++i)
            data[i] = at + i < m_head.size() ? m_head.at(at + i) : '\0';
        handedOut += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray m_head;
    qint64 m_size;
};

} // namespace

TEST(NppdfFuzz, PngChunkLengthsAreCheckedBeforeTheChunkIsRead) {
    const QByteArray good = makePng({2, 2, 8, 0, 0, QByteArray(2 * 2, '\x80'), {}, {}, true});
    // 8 bytes of signature and 25 of IHDR: length 4, type 4, data 13 and CRC 4.
    const QByteArray head = good.left(33); // signature and IHDR
    const qint64 huge = 600LL * 1024 * 1024;
    // PNG lengths are big-endian: 600 MB is 0x25800000 and is written as 25 80 00 00.
    auto chunkHeader = [](quint32 length, const char* type) {
        QByteArray b(4, '\0');
        b[0] = char(length >> 24);
        b[1] = char(length >> 16);
        b[2] = char(length >> 8);
        b[3] = char(length);
        return b + type;
    };
    // The size covers the head, 8 bytes of chunk header, the announced data and 4 bytes of CRC.
    // The chunk thus fits the device, and a refusal can't come from a file that is too short. The
    // skipped text chunk ends in Incorrect because nothing follows it.
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 size;
        nppdf::PngStatus status;
    };
    const Case cases[] = {
        {"image data of 600 MB", head + chunkHeader(quint32(huge), "IDAT"), head.size() + 8 + huge + 4,
         nppdf::PngStatus::TooLarge},
        {"a palette of 600 MB", head + chunkHeader(quint32(huge), "PLTE"), head.size() + 8 + huge + 4,
         nppdf::PngStatus::Incorrect},
        {"a length past the format's limit", head + chunkHeader(0x80000000u, "tEXt"),
         head.size() + 8 + 0x80000004LL, nppdf::PngStatus::Incorrect},
        // A chunk that is not used is skipped, never read.
        {"text of 600 MB", head + chunkHeader(quint32(huge), "tEXt"), head.size() + 8 + huge + 4,
         nppdf::PngStatus::Incorrect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SparseDevice device(c.bytes, c.size);
        nppdf::PngImage image;
        EXPECT_EQ(nppdf::parsePng(device, image), c.status);
        // A few kilobytes are plenty for the headers; a parser that read the chunk before checking
        // its length would go far beyond this.
        EXPECT_LT(device.handedOut, 4096);
    }
    // Image data up to the limit is read; one byte more is refused.
    for (const qint64 n : {nppdf::kMaxPngData, nppdf::kMaxPngData + 1}) {
        // A run of 'z' is no zlib stream. That it is accepted at the limit shows that the parser
        // stores image data without unpacking it.
        const QByteArray idat = QByteArray(n, 'z');
        const QByteArray png = head + pngChunk("IDAT", idat) + pngChunk("IEND", {});
        EXPECT_EQ(pngStatus(png),
                  n == nppdf::kMaxPngData ? nppdf::PngStatus::Ok : nppdf::PngStatus::TooLarge);
    }
}
