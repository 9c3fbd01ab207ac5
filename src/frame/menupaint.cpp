/*
 * Works out the text, sizes, colours and pictures of a drawn menu item and keeps nothing between
 * calls. Captions pass through CONV both when measured and when split, so an accelerator is
 * measured in the form it is shown in. layoutItem turns the item rectangle into positions, halving
 * with floorDiv and taking the frame from imageFrame. The picture functions return new images and
 * leave their input unchanged.
 */
#include "menupaint.h"

namespace talvor::menupaint {

QString CONV(const QString& text) {
    QString s = text;
    s.replace(QLatin1String("ALT"), QLatin1String("Alt"), Qt::CaseSensitive);
    s.replace(QLatin1String("CTRL"), QLatin1String("Ctrl"), Qt::CaseSensitive);
    s.replace(QLatin1String("SHIFT"), QLatin1String("Shift"), Qt::CaseSensitive);
    // Must run once per text: "CTRL+S" gives "Ctrl + S", but a second pass would widen the blanks
    // around the plus again.
    s.replace(QLatin1String("+"), QLatin1String(" + "));
    return s;
}

QString measuredCaption(const QString& caption) {
    QString s = CONV(caption);
    s.remove(QLatin1Char('&'));
    return s;
}

CaptionParts splitCaption(const QString& caption) {
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    if (tab < 0) return {caption.trimmed(), QString()};
    return {caption.left(tab).trimmed(), CONV(caption.mid(tab + 1))};
}

int floorDiv(int a, int b) {
    int q = a / b;
    // C++ division truncates toward zero, so a remainder with differing signs needs one step down:
    // -7 / 2 gives -3, corrected to -4. b must not be zero.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int itemWidth(int captionWidth, int checkWidth, bool noMargin, bool popupEntry) {
    int width = captionWidth;
    // With caption 100 and check width 16 the result is 121, or 136 for a popup entry; noMargin
    // gives 100 and ignores popupEntry as well.
    if (!noMargin) {
        width += checkWidth + 5;
        if (popupEntry) width += 15;
    }
    return width;
}

int clearAcceleratorWidth(int textLeft, int textWidth, int gap, int acceleratorColumn) {
    // Inverse of acceleratorLeft in layoutItem: 24 + 50 + 8 + 40 + 1 = 123, and 123 - 40 - 1 = 82
    // is where the text and gap end.
    return textLeft + textWidth + gap + acceleratorColumn + 1;
}

ItemColours itemColours(const ItemState& state) {
    // Tested before grayed, so an item that is both gets the highlight colours.
    if (state.selected) return ItemColours::Highlight;
    if (state.grayed) return ItemColours::Grayed;
    return ItemColours::Normal;
}

ImageFrame imageFrame(const ItemState& state) {
    if (state.checked) return ImageFrame::Sunken;
    if (state.selected && !state.grayed) return ImageFrame::Raised;
    if (!state.selected) return ImageFrame::Wipe;
    return ImageFrame::None;
}

ItemLayout layoutItem(const QRect& rect, int checkWidth, bool hasImage, bool menuHasToolbar, int textHeight,
                      int acceleratorColumn, const ItemState& state) {
    ItemLayout l;
    const int left = rect.x();
    const int top = rect.y();
    // Computed from the width because QRect::right() is one less than this exclusive edge.
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    const int c = checkWidth;

    l.hasImage = hasImage;
    // With an image the fill starts beyond the image column, so the item's brush does not cover
    // the picture and its frame.
    const int backgroundLeft = left + (hasImage ? c + 6 : 0);
    // This QRect constructor takes inclusive corners, hence the - 1 on both.
    l.background = QRect(QPoint(backgroundLeft, top), QPoint(right - 1, bottom - 1));

    int boxTop = top;
    int boxBottom = bottom;
    if (hasImage) {
        // For left 0, check width 16, top 0 and bottom 20 the image lands at (2, 2) and the frame
        // box covers 1 to 19 both ways.
        const int x = left + floorDiv(c + 3, 2) - 7;
        const int y = floorDiv(top + bottom, 2) - 8;
        l.image = QPoint(x, y);
        l.frameBox = QRect(x - 1, y - 1, 18, 18);
        l.frame = imageFrame(state);
        boxTop = y - 1;
        boxBottom = y + 17;
    }
    l.textLeft = left + c + 6 + (menuHasToolbar ? 2 : 0);
    // Text is centred on the frame box when there is an image, otherwise on the item. A text
    // taller than the box gives a negative difference, which floorDiv still rounds upward on
    // screen.
    l.textTop = boxTop + floorDiv(boxBottom - boxTop - textHeight, 2);
    l.acceleratorLeft = right - acceleratorColumn - 1;
    return l;
}

namespace {

// The rows of the check mark, palette indexes in hexadecimal.
const char* const kCheckRows[16] = {
    "888888888888888F", "877777777777777F", "877777777777777F", "877777777777777F",
    "877777777777777F", "877777777770F77F", "877777777700F77F", "8777F077700F777F",
    "8777F00700F7777F", "87777F000F77777F", "877777F0F777777F", "8777777F7777777F",
    "877777777777777F", "877777777777777F", "877777777777777F", "FFFFFFFFFFFFFFFF",
};

QRgb paletteColour(char index) {
    switch (index) {
    case '0':
        return qRgb(0, 0, 0);
    case '7':
        return qRgb(192, 192, 192);
    case '8':
        return qRgb(128, 128, 128);
    default:
        return qRgb(255, 255, 255);
    }
}

QImage checkImage(bool checkered) {
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            char index = kCheckRows[y][x];
            // Only the '7' background alternates; the edges and the tick keep their colours.
            if (checkered && index == '7' && (x + y) % 2 == 1) index = 'F';
            image.setPixel(x, y, paletteColour(index));
        }
    return image;
}

} // namespace

QImage CHECKBMP1() {
    return checkImage(false);
}
QImage CHECKBMP0() {
    return checkImage(true);
}

QPixmap BMPMENUBUTTON(const QPixmap& strip, int index) {
    // A 48-pixel strip has cells 0 to 2; index 3 would need 64 pixels.
    if (index < 0 || strip.isNull() || 16 * index + 16 > strip.width()) return QPixmap();
    return strip.copy(16 * index, 0, 16, strip.height());
}

QImage TRANSPARENTBLT(const QImage& image, const QColor& key) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked off here and in the comparison, so colour alone decides the match.
    const QRgb keyRgb = key.rgb() & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(line[x]) != 0 && (line[x] & 0xFFFFFF) == keyRgb) line[x] = 0;
    }
    return out;
}

QImage embossed(const QImage& image, const QColor& light, const QColor& shadow) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    // Near-white counts as white: (245, 245, 245) is outside the shape, while (255, 255, 200) is
    // inside because one channel is below 240.
    auto inShape = [&](int x, int y) {
        const QRgb p = source.pixel(x, y);
        return qAlpha(p) >= 128 && (qRed(p) < 240 || qGreen(p) < 240 || qBlue(p) < 240);
    };
    // The light pass comes first so that the shadow pass overwrites it where the two overlap.
    // Light pixels that would fall past the right or bottom edge are dropped.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (inShape(x, y) && x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, light.rgb());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (inShape(x, y)) out.setPixel(x, y, shadow.rgb());
    return out;
}

} // namespace talvor::menupaint
