// Pictures of every visual class of the kit, written to <build>/kit-pictures for
// people to look at.
#include "controls/kit/qelbitmapbutton.h"
#include "controls/kit/qeldropdownbitmapbutton.h"
#include "controls/kit/qelhyperlink.h"
#include "controls/kit/qelxpthemes.h"
#include "kittest.h"

#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Builds a list of four 24x24 check marks on discs that differ only in colour, the last one grey.
// The transparent fill leaves the corners around each disc to whatever is painted beneath.
IMAGELIST pictures() {
    IMAGELIST list(QSize(24, 24));
    const QColor colours[4] = {QColor(40, 110, 200), QColor(20, 70, 150), QColor(80, 160, 240),
                               QColor(150, 150, 150)};
    for (const QColor& c : colours) {
        QPixmap p(24, 24);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(c);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawEllipse(2, 2, 20, 20);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawLine(7, 12, 11, 16);
        painter.drawLine(11, 16, 17, 7);
        // The painter must let go of the pixmap before the list receives it.
        painter.end();
        list.add(p);
    }
    return list;
}

// One sheet of buttons: a row per caption position, a column per state.
QImage buttonSheet(bool dropDown, bool styles) {
    // The style setting outlives this function, so the old value is kept and put back at the end.
    // QELINITXPTHEMES follows each of the two changes, and both come before any code that relies
    // on the new setting.
    const bool before = qelVisualStylesAvailable();
    qelSetVisualStylesAvailable(styles);
    QELINITXPTHEMES();
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    // Each cell is 130x70 for a 124x64 button, which leaves gaps of 6 pixels. The last column
    // starts at 5 + 4 * 130 = 525 and ends at 649, inside the width of 660.
    sheet.resize(5 * 130 + 10, 5 * 70 + 10);
    const char* positions[] = {"LEFT", "RIGHT", "TOP", "BOTTOM", "CENTER"};
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            QELBITMAPBUTTON* b =
                dropDown ? new QELDROPDOWNBITMAPBUTTON(&sheet, 1, {5 + col * 130, 5 + row * 70}, {124, 64})
                         : new QELBITMAPBUTTON(&sheet, 1, {5 + col * 130, 5 + row * 70}, {124, 64});
            b->setCAPTION(QString("&Kaydet"));
            b->setIMAGELIST(pictures());
            b->setCAPTIONPOS(QString(positions[row]));
            // The column picks the state; column 0 falls through to the default and stays as
            // constructed.
            switch (col) {
            case 1:
                b->SETSTATE(true);
                break;
            case 2:
                // A move without any button held stands for the pointer resting on the button; (5,
                // 5) is in the button's own coordinates.
                kittest::sendMouse(b, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
                break;
            case 3: {
                // The sheet is never shown, so it cannot get the real keyboard focus; the event is
                // delivered by hand instead.
                QFocusEvent in(QEvent::FocusIn);
                QCoreApplication::sendEvent(b, &in);
                break;
            }
            case 4:
                b->setEnabled(false);
                break;
            default:
                break;
            }
        }
    }
    // The buttons are painted inside this call, so it has to come before the old style setting is
    // restored.
    const QImage image = kittest::picture(&sheet);
    qelSetVisualStylesAvailable(before);
    QELINITXPTHEMES();
    return image;
}

} // namespace

TEST(KitPictures, BitmapButtons) {
    // Columns: normal, pressed, hot, focused, disabled; rows: LEFT, RIGHT, TOP, BOTTOM, CENTER.
    kittest::savePicture(buttonSheet(false, true), "qelbitmapbutton_themed");
    kittest::savePicture(buttonSheet(false, false), "qelbitmapbutton_classic");
    kittest::savePicture(buttonSheet(true, true), "qeldropdownbitmapbutton_themed");
    kittest::savePicture(buttonSheet(true, false), "qeldropdownbitmapbutton_classic");
}

TEST(KitPictures, Hyperlinks) {
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    sheet.resize(320, 90);
    // The links belong to the sheet, which deletes them when it goes out of scope.
    auto* a = new QELHYPERLINK(&sheet, 1, {10, 10});
    a->setCAPTION(QString("https://www.example.org/"));
    auto* b = new QELHYPERLINK(&sheet, 2, {10, 35});
    b->setCAPTION(QString("Şirket ana sayfası (ığüşöç)"));
    b->setTEXTCOLOR(QColor(128, 0, 128));
    auto* c = new QELHYPERLINK(&sheet, 3, {10, 60});
    c->setCAPTION(QString("Saydam bağlantı"));
    c->setTRANSPARENT(true);
    QImage image = kittest::picture(&sheet);
    // Paint once more: auto-size takes effect at a paint.
    image = kittest::picture(&sheet);
    kittest::savePicture(image, "qelhyperlink");
}

TEST(KitPictures, BitmapButtonVariants) {
    // Disabled with one picture (embossed), without pictures, without caption,
    // a multi-line caption, and a drop-down button with its own colours.
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    // Five cells of 110 pixels: the last button starts at 445 and ends at 549, inside the width of
    // 560.
    sheet.resize(5 * 110 + 10, 80);
    IMAGELIST one(QSize(24, 24));
    // Only the first of the four pictures goes in, so the disabled button below has no separate
    // one for its state.
    one.add(pictures().image(0));
    auto* embossed = new QELBITMAPBUTTON(&sheet, 1, {5, 5}, {104, 64});
    embossed->setCAPTION(QString("Pasif"));
    embossed->setIMAGELIST(one);
    embossed->setCAPTIONPOS(QString("BOTTOM"));
    embossed->setEnabled(false);
    auto* plain = new QELBITMAPBUTTON(&sheet, 2, {115, 5}, {104, 64});
    plain->setCAPTION(QString("Resimsiz &düğme"));
    auto* picture = new QELBITMAPBUTTON(&sheet, 3, {225, 5}, {104, 64});
    picture->setIMAGELIST(pictures());
    auto* lines = new QELBITMAPBUTTON(&sheet, 4, {335, 5}, {104, 64});
    lines->setCAPTION(QString("İki satırlı\nbaşlık"));
    auto* coloured = new QELDROPDOWNBITMAPBUTTON(&sheet, 5, {445, 5}, {104, 64});
    coloured->setCAPTION(QString("Seçenek"));
    coloured->setIMAGELIST(pictures());
    coloured->setCAPTIONPOS(QString("RIGHT"));
    coloured->setTEXTCOLOR(QColor(160, 0, 0));
    coloured->setBACKGROUND(QBrush(QColor(255, 250, 220)));
    // Set on this one button; the test leaves the process-wide style setting alone.
    coloured->setUSEXPTHEME(false);
    kittest::savePicture(kittest::picture(&sheet), "qelbitmapbutton_variants");
}
