#pragma once
// The arithmetic of the owner-drawn menu items: how an item is measured, where
// its image, frame, text and accelerator go, which colours and frame it gets,
// and the pictures it uses (the check mark, a cell of the toolbar strip, a
// picture with one colour left out, an embossed picture). Pure functions; the
// menu style (xjmenustyle) puts them on the screen.
//
// Coordinates follow the system's rectangles: right and bottom are exclusive,
// and the left edge of the item is x = 0 of the menu.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

namespace talvor::menupaint {

// Accelerator text in display form: "ALT", "CTRL", "SHIFT" become "Alt",
// "Ctrl", "Shift" (case-sensitively, in this order), then every "+" becomes
// " + ".
QString CONV(const QString& text);

// What is measured of a caption: CONV applied, every "&" removed.
QString measuredCaption(const QString& caption);

// A caption split at its first tab: the item text without surrounding blanks
// and the accelerator text through CONV (empty without a tab).
struct CaptionParts {
    QString text;
    QString accelerator;
    bool operator==(const CaptionParts&) const = default;
};
CaptionParts splitCaption(const QString& caption);

// Division that halves toward minus infinity.
int floorDiv(int a, int b);

// The width of a measured item: the caption's width plus the check width and
// 5, unless the item has the no-margin mark; a popup entry 15 more.
int itemWidth(int captionWidth, int checkWidth, bool noMargin = false, bool popupEntry = false);

// The least width of an item whose accelerator must begin clear of its text:
// the accelerator column of the whole bar starts at right - column - 1, so an
// item with a short accelerator in a narrow popup would otherwise have its
// text run under that column. textLeft is where the text begins in the item.
int clearAcceleratorWidth(int textLeft, int textWidth, int gap, int acceleratorColumn);

struct ItemState {
    bool selected = false;
    bool grayed = false;
    bool checked = false;
};

// Which colours an item gets: brush and background, and text.
enum class ItemColours {
    Highlight, // highlight brush and background, highlight text
    Grayed,    // menu brush and background, gray text
    Normal,    // menu brush and background, menu text
};
ItemColours itemColours(const ItemState& state);

// The frame around the image.
enum class ImageFrame {
    None,   // selected and grayed
    Sunken, // checked: sunken inner edge
    Raised, // selected, not grayed: raised outer edge
    Wipe,   // not selected: the box's outline painted over in the menu colour, 2 pixels wide
};
ImageFrame imageFrame(const ItemState& state);

struct ItemLayout {
    QRect background; // filled with the item's brush
    bool hasImage = false;
    QPoint image;   // top-left of the 16 x 16 image
    QRect frameBox; // left x - 1, top y - 1, 18 x 18
    ImageFrame frame = ImageFrame::None;
    int textLeft = 0;
    int textTop = 0;
    int acceleratorLeft = 0; // where the accelerator column begins
};

// Lays an item out in rect (the item's rectangle), with the check width, an
// image or not, a menu with a toolbar or not, the height of the item text and
// the widest accelerator text of the whole menu.
ItemLayout layoutItem(const QRect& rect, int checkWidth, bool hasImage, bool menuHasToolbar, int textHeight,
                      int acceleratorColumn, const ItemState& state);

// The check mark: a sunken 16 x 16 square holding a tick.
QImage CHECKBMP1();
// The same square and tick on a background checkered in light grey and white.
QImage CHECKBMP0();

// One 16-pixel cell of an image strip: the cell starting at x = 16 * index,
// as high as the strip. An index outside the strip gives a null pixmap.
QPixmap BMPMENUBUTTON(const QPixmap& strip, int index);

// The picture with every pixel of the key colour made transparent, so that
// drawing it leaves out that colour.
QImage TRANSPARENTBLT(const QImage& image, const QColor& key);

// The picture embossed as a disabled item shows it: its shape (opaque pixels
// that are not white) in the light colour one pixel down and right, and in
// the shadow colour in place.
QImage embossed(const QImage& image, const QColor& light, const QColor& shadow);

} // namespace talvor::menupaint
