// The readers of width tables, JPEG headers and PNG files on damaged input: every
// cut of a good file and many random mutations must end in a result, not a crash.
#include "pdf/jpeginfo.h"
#include "pdftesthelpers.h"

#include <QBuffer>
#include <QImage>
#include <random>

using namespace pdftest;

namespace {

QByteArray mutate(const QByteArray& good, std::mt19937& rng) {
    QByteArray b = good;
    const int edits = 1 + int(rng() % 8);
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
            b.remove(at, 1 + int(rng() % 16));
            break;
        case 3:
            b.insert(at, QByteArray(1 + int(rng() % 16), char(rng())));
            break;
        case 4:
            b[at] = char(0xFF);
            break;
        }
    }
    return b;
}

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
    const QByteArray good = readFile(fontDir() + "times.ftb") + "*=>500,'A'=>722,'\\''=>3,chr(66)=>667,x=>1";
    ASSERT_FALSE(good.isEmpty());
    std::mt19937 rng(20261217);
    for (int i = 0; i < 3000; ++i) {
        nppdf::WidthTable t{};
        QByteArray bad;
        const QByteArray text = mutate(good, rng);
        if (!nppdf::parseWidthTable(text, t, &bad)) {
            EXPECT_FALSE(bad.isEmpty());
        }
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
    for (int cut = 0; cut < good.size(); ++cut)
        jpegOk(good.left(cut));
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i)
        jpegOk(mutate(good.left(400), rng));
}

TEST(NppdfFuzz, PngReader) {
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
