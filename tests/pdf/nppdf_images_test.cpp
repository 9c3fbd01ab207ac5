/*
 * Checks how PNG and JPEG pictures get into a document. Most cases build a picture in memory, save
 * it to a temporary folder, place it with IMAGE and then compare the bytes of the closed document:
 * the image dictionary, the drawing lines, the object numbers and the xref table. Damaged files
 * must give their exact error text and leave no image record and no open file behind. The JPEG
 * header reader is also called directly on hand-made bytes.
 */
#include "pdf/jpeginfo.h"
#include "pdftesthelpers.h"
#include "testmain.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

using namespace pdftest;

namespace {
using Lines = QList<QByteArray>;

// The dictionary lines of the first image object of a document.
Lines imageDictionary(const QByteArray& doc) {
    // Takes the text from the start of the dictionary up to the stream keyword, so the last line
    // is the /Length entry with the closing ">>". Without an image the list is empty, which
    // callers check before they take lines off it.
    const int at = doc.indexOf("<< /Type /XObject\n");
    if (at < 0) return {};
    const int end = doc.indexOf("\nstream\n", at);
    return doc.mid(at, end - at).split('\n');
}

// Gives a simple ramp: a 3 x 2 picture holds 0, 40, 80, 120, 160 and 200. From the eighth pixel on
// the values wrap, as 7 * 40 = 280 becomes 24.
QByteArray grey8(int w, int h) {
    QByteArray px;
    for (int i = 0; i < w * h; ++i)
        px += char(i * 40);
    return px;
}

// A JPEG written by Qt (baseline); grey when asked.
QByteArray qtJpeg(int w, int h, bool grey) {
    // The pixel format decides the number of channels in the file: Qt saves Grayscale8 as a JPEG
    // with one component and RGB32 as one with three.
    QImage img(w, h, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 90);
    return bytes;
}

// A progressive JPEG made by Debian's cjpeg from a PPM picture.
QByteArray progressiveJpeg(const QString& dir, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkMagenta);
    img.save(dir + "/src.ppm", "PPM");
    QByteArray out;
    // If the tool is missing or fails, the result is empty, and JpegKinds then stops at its check
    // for empty bytes instead of testing a wrong picture.
    if (runTool("cjpeg", {"-progressive", "-outfile", dir + "/prog.jpg", dir + "/src.ppm"}, &out) != 0)
        return {};
    return readFile(dir + "/prog.jpg");
}

// A document that is already open and has a page, so a picture can be placed at once. No font is
// set, which is why the first image becomes object 5 in the tests that use it.
struct Doc {
    Probe pdf;
    QString dir = talvortest::tempDir();
    // pdf is declared before dir and so is built first; its arguments can't use dir and call
    // tempDir() themselves.
    Doc() : pdf("P", "mm", fontDir(), talvortest::tempDir()) {
        pdf.OPEN();
        pdf.ADDPAGE();
    }
    // Returns the full path, which can be handed straight to IMAGE and also appears in the error
    // texts.
    QString put(const QString& name, const QByteArray& bytes) {
        writeFile(dir + "/" + name, bytes);
        return dir + "/" + name;
    }
    // CLOSE has to come first, as the image objects and the xref table are looked up in the
    // finished bytes.
    QByteArray close() {
        pdf.CLOSE();
        return pdf.documentBytes();
    }
};
} // namespace

TEST(NppdfImages, PngKindsGiveTheirImageObjects) {
    // The fields of the spec are width, height, bit depth, colour type, interlacing, pixels,
    // palette and transparency. Grey and RGB transparency holds two bytes per channel, of which
    // the low one goes into /Mask: 00 FF gives "255 255". For a palette the mask names the entry
    // whose alpha is 0, so FF 00 gives "1 1". The number after /DeviceRGB is the highest palette
    // index: 768 / 3 - 1 = 255.
    struct Case {
        const char* name;
        PngSpec spec;
        Lines dict; // without /Length
    } cases[] = {
        {"grey",
         {3, 2, 8, 0, 0, grey8(3, 2), {}, {}, true},
         {"<< /Type /XObject", "/Subtype /Image", "/Width 3", "/Height 2", "/ColorSpace /DeviceGray",
          "/BitsPerComponent 8", "/Filter /FlateDecode",
          "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 3 >>"}},
        {"grey with transparency",
         {3, 2, 8, 0, 0, grey8(3, 2), {}, QByteArray("\0\xff", 2), true},
         {"<< /Type /XObject", "/Subtype /Image", "/Width 3", "/Height 2", "/ColorSpace /DeviceGray",
          "/BitsPerComponent 8", "/Filter /FlateDecode",
          "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 3 >>", "/Mask [255 255 ]"}},
        {"1-bit grey",
         {8, 1, 1, 0, 0, QByteArray("\xa5"), {}, {}, true},
         {"<< /Type /XObject", "/Subtype /Image", "/Width 8", "/Height 1", "/ColorSpace /DeviceGray",
          "/BitsPerComponent 1", "/Filter /FlateDecode",
          "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 1 /Columns 8 >>"}},
        {"rgb",
         {2, 1, 8, 2, 0, QByteArray("\xff\0\0\0\xff\0", 6), {}, {}, true},
         {"<< /Type /XObject", "/Subtype /Image", "/Width 2", "/Height 1", "/ColorSpace /DeviceRGB",
          "/BitsPerComponent 8", "/Filter /FlateDecode",
          "/DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns 2 >>"}},
        {"rgb with transparency",
         {2, 1, 8, 2, 0, QByteArray("\xff\0\0\0\xff\0", 6), {}, QByteArray("\0\xff\0\0\0\0", 6), true},
         {"<< /Type /XObject", "/Subtype /Image", "/Width 2", "/Height 1", "/ColorSpace /DeviceRGB",
          "/BitsPerComponent 8", "/Filter /FlateDecode",
          "/DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns 2 >>",
          "/Mask [255 255 0 0 0 0]"}},
        {"palette",
         {2, 2, 8, 3, 0, QByteArray("\0\1\1\0", 4), QByteArray("\xff\0\0\0\0\xff", 6), {}, true},
         {"<< /Type /XObject", "/Subtype /Image", "/Width 2", "/Height 2",
          "/ColorSpace [/Indexed /DeviceRGB 1 6 0 R]", "/BitsPerComponent 8", "/Filter /FlateDecode",
          "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 2 >>"}},
        {"palette with transparency",
         {2, 2, 8, 3, 0, QByteArray("\0\1\1\0", 4), QByteArray("\xff\0\0\0\0\xff", 6),
          QByteArray("\xff\0", 2), true},
         {"<< /Type /XObject", "/Subtype /Image", "/Width 2", "/Height 2",
          "/ColorSpace [/Indexed /DeviceRGB 1 6 0 R]", "/BitsPerComponent 8", "/Filter /FlateDecode",
          "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 2 >>", "/Mask [1 1 ]"}},
        {"256 colours, entry 0 transparent",
         {1, 1, 8, 3, 0, QByteArray(1, '\0'), QByteArray(768, '\x10'), QByteArray(1, '\0'), true},
         {"<< /Type /XObject", "/Subtype /Image", "/Width 1", "/Height 1",
          "/ColorSpace [/Indexed /DeviceRGB 255 6 0 R]", "/BitsPerComponent 8", "/Filter /FlateDecode",
          "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 1 >>", "/Mask [0 0 ]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d;
        const QByteArray png = makePng(c.spec);
        d.pdf.IMAGE(d.put("pic.png", png), 10, 20, 30);
        const QByteArray doc = d.close();
        Lines dict = imageDictionary(doc);
        ASSERT_FALSE(dict.isEmpty());
        // The length depends on how well the pixels compress, so this line is taken off and only
        // its form is checked.
        const QByteArray length = dict.takeLast();
        EXPECT_EQ(dict, c.dict);
        EXPECT_TRUE(length.startsWith("/Length ") && length.endsWith(" >>")) << length.constData();
        // The palette is an object of its own right behind the image, written uncompressed, so its
        // /Length equals the size of the raw palette.
        if (c.spec.colorType == 3) {
            EXPECT_TRUE(doc.contains("\n6 0 obj\n<< /Length " + QByteArray::number(c.spec.plte.size()) +
                                     " >>\nstream\n" + c.spec.plte + "\nendstream\nendobj\n"));
        }
        EXPECT_TRUE(xrefIsConsistent(doc));
    }
}

TEST(NppdfImages, PlacementAndReuse) {
    Doc d;
    const QString file =
        d.put("wide.png", makePng({200, 100, 8, 0, 0, QByteArray(200 * 100, '\x80'), {}, {}, true}));
    const QString jpg = d.put("photo.jpeg", qtJpeg(20, 10, false));
    // With no height given it follows from the picture: 40 * 100 / 200 = 20. IMAGE counts y down
    // from the top and PDF counts up, so the lower edge at 20 + 20 is written as -40.
    d.pdf.IMAGE(file, 10, 20, 40);        // keeps the aspect ratio
    d.pdf.IMAGE(file, 0, 0, 0);           // width 0: placed with width and height 0
    // Both sizes are given, so the proportions of the picture don't count. The lower edge is 2.5 +
    // 7.25 = 9.75.
    d.pdf.IMAGE(jpg, 1.5, 2.5, 10, 7.25); // given size
    d.pdf.IMAGE(file, 5, 5, 10, 10);      // the same path
    // Four placements but two files: a path that was used before gets its old number, and the
    // picture data is stored once.
    EXPECT_EQ(d.pdf.imageCount(), 2);
    const QByteArray doc = d.close();
    EXPECT_EQ(drawnLines(doc),
              (Lines{"q 40 0 0 20 10 -40 cm /I1 Do Q", "q 0 0 0 0 0 -0 cm /I1 Do Q",
                     "q 10 0 0 7.25 1.5 -9.75 cm /I2 Do Q", "q 10 0 0 10 5 -15 cm /I1 Do Q"}));
    EXPECT_EQ(doc.count("/Subtype /Image"), 2);
    EXPECT_TRUE(doc.contains("\n/XObject <<\n/I1 5 0 R\n/I2 6 0 R\n>> >> >>\n"));
    EXPECT_TRUE(xrefIsConsistent(doc));
}

TEST(NppdfImages, NamesDifferingOnlyInCaseAreTwoPictures) {
    Doc d;
    // The two names need a file system that tells upper from lower case; on one that doesn't, the
    // second picture would overwrite the first.
    const QString lower = d.put("a.png", makePng({2, 1, 8, 0, 0, QByteArray(2, '\0'), {}, {}, true}));
    const QString upper = d.put("A.png", makePng({3, 1, 8, 0, 0, QByteArray(3, '\0'), {}, {}, true}));
    d.pdf.IMAGE(lower, 0, 0, 5);
    d.pdf.IMAGE(upper, 0, 0, 5);
    d.pdf.IMAGE(lower, 0, 0, 5);
    EXPECT_EQ(d.pdf.imageCount(), 2);
    const QByteArray doc = d.close();
    EXPECT_TRUE(doc.contains("/Width 2\n"));
    EXPECT_TRUE(doc.contains("/Width 3\n"));
    // The widths in pixels show which picture was drawn: 5 * 1 / 2 = 2.5 for the first and 5 * 1 /
    // 3 = 1.67 for the second. The third call finds the first picture again.
    EXPECT_EQ(drawnLines(doc), (Lines{"q 5 0 0 2.5 0 -2.5 cm /I1 Do Q", "q 5 0 0 1.67 0 -1.67 cm /I2 Do Q",
                                      "q 5 0 0 2.5 0 -2.5 cm /I1 Do Q"}));
    EXPECT_TRUE(xrefIsConsistent(doc));
}

TEST(NppdfImages, PaletteObjectsShiftTheResourceNumbers) {
    Doc d;
    // One pixel and one colour, so the highest palette index written is 0.
    const PngSpec pal{1, 1, 8, 3, 0, QByteArray(1, '\0'), QByteArray("\x10\x20\x30", 3), {}, true};
    d.pdf.IMAGE(d.put("a.png", makePng(pal)), 0, 0, 5);
    d.pdf.IMAGE(d.put("b.png", makePng({1, 1, 8, 0, 0, QByteArray(1, '\0'), {}, {}, true})), 0, 0, 5);
    d.pdf.IMAGE(d.put("c.png", makePng(pal)), 0, 0, 5);
    const QByteArray doc = d.close();
    // A palette takes the object number after its image: I1 is 5 with its palette in 6, I2 is 7,
    // and I3 is 8 with its palette in 9. Resource entries that simply counted images would point
    // at the wrong objects from I2 on.
    EXPECT_TRUE(doc.contains("\n/XObject <<\n/I1 5 0 R\n/I2 7 0 R\n/I3 8 0 R\n>> >> >>\n"));
    EXPECT_TRUE(doc.contains("/ColorSpace [/Indexed /DeviceRGB 0 9 0 R]"));
    EXPECT_TRUE(xrefIsConsistent(doc));
}

TEST(NppdfImages, NamesWithoutAFolderUseTheImagePath) {
    const QString images = talvortest::tempDir() + "/";
    const QByteArray png = makePng({1, 1, 8, 0, 0, QByteArray(1, '\0'), {}, {}, true});
    // The name has two dots, so a type taken from the first one would be "v2" and not "png".
    ASSERT_TRUE(writeFile(images + "logo.v2.png", png));
    QDir().mkpath(images + "sub");
    ASSERT_TRUE(writeFile(images + "sub/x.png", png));
    Probe pdf("P", "mm", fontDir(), images);
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.IMAGE("logo.v2.png", 0, 0, 5);         // last dot decides the type
    pdf.IMAGE(images + "sub\\x.png", 0, 0, 5); // "\" is a folder separator too
    // The only dot is in the folder name, which must not be taken for the start of an extension.
    EXPECT_EQ(errorOf([&] { pdf.IMAGE(images + "dir.v2/noext", 0, 0, 5); }),
              "Image file has no extension and no type was specified: " + images + "dir.v2/noext");
    EXPECT_EQ(pdf.imageCount(), 2);
}

TEST(NppdfImages, JpegKinds) {
    const QString dir = talvortest::tempDir();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* space;
    } cases[] = {
        {"baseline rgb", qtJpeg(16, 8, false), "/ColorSpace /DeviceRGB"},
        {"baseline grey", qtJpeg(16, 8, true), "/ColorSpace /DeviceGray"},
        {"progressive", progressiveJpeg(dir, 16, 8), "/ColorSpace /DeviceRGB"},
    };
    // A JPEG goes into the document byte for byte, so /Length is the size of the file and the
    // viewer decodes it through /DCTDecode. That holds for baseline and progressive files alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        Doc d;
        d.pdf.IMAGE(d.put("p.jpg", c.bytes), 10, 10, 16);
        const QByteArray doc = d.close();
        EXPECT_EQ(imageDictionary(doc),
                  (Lines{"<< /Type /XObject", "/Subtype /Image", "/Width 16", "/Height 8", c.space,
                         "/BitsPerComponent 8", "/Filter /DCTDecode",
                         "/Length " + QByteArray::number(c.bytes.size()) + " >>"}));
        EXPECT_TRUE(doc.contains("stream\n" + c.bytes + "\nendstream\n"));
        // 16 x 8 pixels at a width of 16 give a height of 8, so the lower edge is 10 + 8 = 18.
        EXPECT_EQ(drawnLines(doc), (Lines{"q 16 0 0 8 10 -18 cm /I1 Do Q"}));
    }
}

TEST(NppdfImages, JpegHeaderScan) {
    // SOI, an APP0 segment, fill bytes, then a frame header with 4 channels.
    const QByteArray cmyk =
        QByteArray("\xff\xd8\xff\xe0\x00\x04xy\xff\xff\xc0\x00\x14\x08\x01\x02\x03\x04\x04", 19) +
        QByteArray(12, '\1') + QByteArray("\xff\xd9", 2);
    // Segment lengths include their own two bytes. The APP0 length of 4 therefore covers just
    // "xy", and the frame length 0x14 is 20: 2 for the length, 6 for precision, height, width and
    // channel count, and 4 * 3 for the channels.
    NPJPEGINFO info;
    QBuffer buf;
    buf.setData(cmyk);
    buf.open(QIODevice::ReadOnly);
    ASSERT_TRUE(npReadJpegInfo(buf, info));
    // A frame header stores the height before the width. The different bytes 01 02 and 03 04 would
    // reveal swapped fields or a wrong byte order.
    EXPECT_EQ(info.width, 0x0304u);
    EXPECT_EQ(info.height, 0x0102u);
    EXPECT_EQ(info.channels, 4u);

    const QString dir = talvortest::tempDir();
    ASSERT_TRUE(writeFile(dir + "/c.jpg", cmyk));
    Doc d;
    d.pdf.IMAGE(dir + "/c.jpg", 0, 0, 10);
    EXPECT_TRUE(d.close().contains("\n/ColorSpace /DeviceCMYK\n"));

    // Each entry stops the scan at a different point. The segment past the end claims 0x4000 bytes
    // with two left, the 12-bit frame has 0x0c as its precision, and the last one is complete
    // except that its height is 0.
    struct Bad {
        const char* name;
        QByteArray bytes;
    } bad[] = {
        {"empty", {}},
        {"not a jpeg", "GIF89a"},
        {"scan before frame", QByteArray("\xff\xd8\xff\xda\x00\x02", 6)},
        {"segment past the end", QByteArray("\xff\xd8\xff\xe0\x40\x00xy", 8)},
        {"short frame", QByteArray("\xff\xd8\xff\xc0\x00\x11\x08\x01", 8)},
        {"12-bit", QByteArray("\xff\xd8\xff\xc1\x00\x0b\x0c\x00\x10\x00\x10\x01\x01\x11\x00", 15)},
        {"no height", QByteArray("\xff\xd8\xff\xc0\x00\x0b\x08\x00\x00\x00\x10\x01\x01\x11\x00", 15)},
    };
    for (const Bad& b : bad) {
        QBuffer in;
        in.setData(b.bytes);
        in.open(QIODevice::ReadOnly);
        NPJPEGINFO none;
        EXPECT_FALSE(npReadJpegInfo(in, none)) << b.name;
    }
}

TEST(NppdfImages, JpegSizeLimit) {
    const QByteArray jpg = qtJpeg(8, 8, false);
    Doc d;
    // Zeros behind the picture bring the file to exactly 65000 bytes, the largest size accepted.
    // The header scan is done before it gets to them.
    const QString ok = d.put("ok.jpg", jpg + QByteArray(65000 - jpg.size(), '\0'));
    const QString big = d.put("big.jpg", jpg + QByteArray(65001 - jpg.size(), '\0'));
    EXPECT_EQ(errorOf([&] { d.pdf.IMAGE(ok, 0, 0, 10); }), "(no error)");
    EXPECT_EQ(errorOf([&] { d.pdf.IMAGE(big, 0, 0, 10); }), "Jpeg file is too large: " + big);
    // The refused file must not leave a record, so only the first picture counts.
    EXPECT_EQ(d.pdf.imageCount(), 1);
}

TEST(NppdfImages, DamagedOrUnsupportedImagesGiveTheirErrors) {
    const QByteArray pixels = grey8(2, 2);
    QByteArray noIhdr = makePng({2, 2, 8, 0, 0, pixels, {}, {}, true});
    // The new type has the same length, so the rest of the file keeps its place and only the
    // missing IHDR can be the cause.
    noIhdr.replace("IHDR", "IHDX");
    QByteArray longChunk = makePng({2, 2, 8, 0, 0, pixels, {}, {}, true});
    // The IDAT chunk starts at 33, behind the signature and IHDR, and byte 3 is the lowest of its
    // big-endian length. It now claims 127 bytes, more than this small file has left.
    longChunk[33 + 3] = char(0x7f); // the IDAT length
    // The IHDR bytes after the bit depth and colour type: compression, then filter method.
    QByteArray compression = makePng({2, 2, 8, 0, 0, pixels, {}, {}, true});
    // The IHDR data starts at 16: width at 16, height at 20, bit depth at 24, colour type at 25,
    // compression at 26 and filter at 27.
    compression[26] = char(1);
    QByteArray filter = makePng({2, 2, 8, 0, 0, pixels, {}, {}, true});
    filter[27] = char(1);
    // Puts an empty tEXt chunk between IHDR and IDAT: the signature, the 25 bytes of IHDR, the new
    // chunk, then the rest of a good file from byte 33.
    QByteArray zeroLengthThenData =
        QByteArray("\x89PNG\r\n\x1a\n", 8) + makePng({2, 2, 8, 0, 0, pixels, {}, {}, true}).mid(8, 25) +
        pngChunk("tEXt", {}) + makePng({2, 2, 8, 0, 0, pixels, {}, {}, true}).mid(33);
    // A message that ends in ": " gets the path of the file appended; the one for the gif is
    // already complete. In i, j and k the sizes are wrong: grey transparency needs 2 bytes, RGB
    // needs 6, and a palette needs a multiple of 3.
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"a.gif", "GIF89a", "Unsupported image file type: gif"},
        {"a.png", "not a png at all", "Not a PNG file: "},
        {"b.png", noIhdr, "Incorrect PNG file: "},
        {"c.png", makePng({2, 2, 16, 0, 0, pixels + pixels, {}, {}, true}), "16-bit depth not supported: "},
        {"d.png", makePng({2, 2, 8, 6, 0, pixels + pixels + pixels + pixels, {}, {}, true}),
         "Alpha channel not supported: "},
        {"e.png", makePng({2, 2, 8, 0, 1, pixels, {}, {}, true}), "Interlacing not supported: "},
        {"e1.png", compression, "Unknown compression method: "},
        {"e2.png", filter, "Unknown filter method: "},
        {"f.png", makePng({2, 2, 8, 3, 0, pixels, {}, {}, true}), "Missing palette in: "},
        {"g.png", makePng({2, 2, 8, 0, 0, pixels, {}, {}, false}), "Incorrect PNG file: "},
        {"h.png", longChunk, "Incorrect PNG file: "},
        {"i.png", makePng({2, 2, 8, 0, 0, pixels, {}, QByteArray(1, '\0'), true}), "Incorrect PNG file: "},
        {"j.png", makePng({2, 2, 8, 2, 0, pixels + pixels + pixels, {}, QByteArray(5, '\0'), true}),
         "Incorrect PNG file: "},
        {"k.png", makePng({2, 2, 8, 3, 0, pixels, QByteArray(4, '\0'), {}, true}), "Incorrect PNG file: "},
        {"l.png", makePng({2, 2, 3, 0, 0, pixels, {}, {}, true}), "Incorrect PNG file: "},
        {"m.jpg", "not a jpeg", "Missing or incorrect image file: "},
    };
    // All cases share this document, so a record left by one of the failures would show up in the
    // image count and in the bytes at the end.
    Doc d;
    for (const Case& c : cases) {
        const QString path = d.put(c.file, c.bytes);
        const QString expect = QString(c.message) + (QString(c.message).endsWith(": ") ? path : QString());
        EXPECT_EQ(errorOf([&] { d.pdf.IMAGE(path, 0, 0, 10); }), expect) << c.file;
    }
    // A missing file gives a different message for each type: the PNG path reports that it can't
    // open the file, while the JPEG path uses the same text as for a damaged picture.
    const QString missing = d.dir + "/missing.png";
    EXPECT_EQ(errorOf([&] { d.pdf.IMAGE(missing, 0, 0, 10); }), "Can't Open Image file: " + missing);
    EXPECT_EQ(errorOf([&] { d.pdf.IMAGE(d.dir + "/missing.jpg", 0, 0, 10); }),
              "Missing or incorrect image file: " + d.dir + "/missing.jpg");
    EXPECT_EQ(errorOf([&] { d.pdf.IMAGE(d.dir + "/noext", 0, 0, 10); }),
              "Image file has no extension and no type was specified: " + d.dir + "/noext");
    // A chunk of length 0 does not end the file: only IEND does.
    EXPECT_EQ(errorOf([&] { d.pdf.IMAGE(d.put("z.png", zeroLengthThenData), 0, 0, 10); }), "(no error)");
    // No half records: the one good picture is the only image written.
    EXPECT_EQ(d.pdf.imageCount(), 1);
    const QByteArray doc = d.close();
    EXPECT_EQ(doc.count("/Subtype /Image"), 1);
    EXPECT_TRUE(xrefIsConsistent(doc));
}

TEST(NppdfImages, PngDataThatCannotBeWrittenIsRefusedWhenPlaced) {
    // Noise does not compress: the image data passes the size of one buffer write.
    QByteArray noise;
    // A fixed seed gives the same noise on each run, so the compressed size doesn't vary.
    quint32 seed = 12345;
    for (int i = 0; i < 300 * 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat after a short
        // period, and a regular pattern would compress.
        noise += char(seed >> 24);
    }
    Doc d;
    const QString path = d.put("noise.png", makePng({300, 300, 8, 0, 0, noise, {}, {}, true}));
    // The error has to come from IMAGE, while the caller still knows which picture it is about,
    // and not later from CLOSE.
    EXPECT_EQ(errorOf([&] { d.pdf.IMAGE(path, 0, 0, 10); }), "Png file is too large: " + path);
    // The refused picture must not stop the rest of the document from being finished.
    EXPECT_EQ(errorOf([&] { d.close(); }), "(no error)");
}

TEST(NppdfImages, FailedReadsLeaveNoFileOpen) {
    // Each entry in /proc/self/fd is an open descriptor of this process, so this works on Linux
    // only. The System filter keeps links whose target is not a normal path, such as pipes. The
    // listing may open a descriptor itself, but that affects both counts alike.
    auto openFiles = [] { return QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size(); };
    const QString fonts = talvortest::tempDir() + "/";
    // The five bad files make the readers give up at different stages: a table that is too big, a
    // table with a bad entry, a JPEG over the size limit, a PNG chunk that is too long and a PNG
    // header with alpha.
    ASSERT_TRUE(writeFile(fonts + "times.ftb", QByteArray(32001, ' ')));
    ASSERT_TRUE(writeFile(fonts + "courier.ftb", "'A'=>1,oops"));
    const QByteArray jpg = qtJpeg(8, 8, false);
    QByteArray longChunk = makePng({2, 2, 8, 0, 0, grey8(2, 2), {}, {}, true});
    longChunk[33 + 3] = char(0x7f);
    Probe pdf("P", "mm", fonts);
    pdf.OPEN();
    pdf.ADDPAGE();
    const QString dir = talvortest::tempDir();
    ASSERT_TRUE(writeFile(dir + "/big.jpg", jpg + QByteArray(70000, '\0')));
    ASSERT_TRUE(writeFile(dir + "/bad.png", longChunk));
    ASSERT_TRUE(writeFile(dir + "/alpha.png", makePng({1, 1, 8, 6, 0, QByteArray(4, '\0'), {}, {}, true})));
    // Counted after the document is open and the files are written, so only the failing calls
    // below can change the number.
    const int before = openFiles();
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("times", "", 10); }), "File too big: " + fonts + "times.ftb");
    EXPECT_EQ(errorOf([&] { pdf.SETFONT("courier", "", 10); }), "Error in font width table: oops");
    EXPECT_EQ(errorOf([&] { pdf.IMAGE(dir + "/big.jpg", 0, 0, 5); }),
              "Jpeg file is too large: " + dir + "/big.jpg");
    EXPECT_EQ(errorOf([&] { pdf.IMAGE(dir + "/bad.png", 0, 0, 5); }),
              "Incorrect PNG file: " + dir + "/bad.png");
    EXPECT_EQ(errorOf([&] { pdf.IMAGE(dir + "/alpha.png", 0, 0, 5); }),
              "Alpha channel not supported: " + dir + "/alpha.png");
    EXPECT_EQ(openFiles(), before);
    // The three refused pictures must not have left a record either.
    EXPECT_EQ(pdf.imageCount(), 0);
}
