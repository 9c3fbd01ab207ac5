/*
 * Compares the list of predefined bitmap buttons with a hard-coded table and checks the caption
 * position, image list and image index of each button it creates. Expected pictures are not stored
 * but made on the spot, by putting the named icon through a separate 16 x 16 image list. A second
 * test takes one button through disabling, a new image list and a new caption position. The last
 * one draws each class in three states and saves the sheet as a PNG.
 */
#include "controls/buttons/iconclasses.h"
#include "controls/buttons/predefinedbmpbuttons.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace buttons;
using CaptionPos = QELBITMAPBUTTON::CaptionPos;

namespace {

// The whole table: class, icon class ("" for the two plain ones).
TEST(PredefinedBmpButtons, TableWhole) {
    // Rows are matched by index, so their order has to be that of predefinedBmpButtons().
    const struct {
        const char* cls;
        const char* icon;
    } expected[] = {
        {"OKBMPBUTTON", "ICOOKUP"},       {"CANCELBMPBUTTON", "ICOCANCELUP"},
        {"EKLEBMPBUTTON", "YMEKLE"},      {"NOBMPBUTTON", "ICONOUP"},
        {"HELPBMPBUTTON", "ICOHELPUP"},   {"RUNBMPBUTTON", "RUNRUN"},
        {"NRCBMPBUTTON", "COWCOW"},       {"CKTLBMPBUTTON", "CKATILIM"},
        {"STKBMPBUTTON", "STKUP"},        {"HTANIBMPBUTTON", "HTANIUP"},
        {"COPKUTBMPBUTTON", "COPKUTUUP"}, {"NOTEPADBMPBUTTON", "GREENNOTEPAD"},
        {"HMAKBMPBUTTON", "HESMAK"},      {"HSECBMPBUTTON", "HEPSECUP"},
        {"HKALBMPBUTTON", "HEPKALUP"},    {"SEARCHBMPBUTTON", "SEARCH"},
        {"BMCBMPBUTTON", "BMMUHT"},       {"COARITBMPBUTTON", "COARITMEUP"},
        {"FORMBMPBUTTON", "FORMUP"},      {"KAPIBMPBUTTON", "KAPIUP"},
        {"PRINTBMPBUTTON", "PRINTERUP"},  {"UDETAYBMPBUTTON", "URTDETAY"},
        {"AGBMPBUTTON", "ARGIRUP"},       {"SILBMPBUTTON", ""},
        {"INTERPOLBMPBUTTON", ""},
    };
    const auto& infos = predefinedBmpButtons();
    ASSERT_EQ(infos.size(), qsizetype(std::size(expected)));
    QWidget owner;
    for (qsizetype i = 0; i < infos.size(); ++i) {
        SCOPED_TRACE(expected[i].cls);
        EXPECT_EQ(infos[i].className, expected[i].cls);
        EXPECT_EQ(infos[i].iconClass, expected[i].icon);
        std::unique_ptr<QELBITMAPBUTTON> b(infos[i].create(&owner, 5, QPoint(0, 0), QSize(120, 28), "btn"));
        // A row without an icon name expects a centred caption, no image list and index -1. The
        // continue is needed because the checks further down dereference the list.
        if (!*expected[i].icon) {
            EXPECT_EQ(b->CAPTIONPOS(), CaptionPos::Center);
            EXPECT_FALSE(b->IMAGELIST());
            EXPECT_EQ(b->imageIndex(), -1);
            continue;
        }
        EXPECT_EQ(b->CAPTIONPOS(), CaptionPos::Right);
        ASSERT_TRUE(b->IMAGELIST());
        EXPECT_EQ(b->IMAGELIST()->count(), 1);
        EXPECT_EQ(b->IMAGELIST()->iconSize(), QSize(16, 16));
        std::unique_ptr<ICON> icon(createIcon(expected[i].icon));
        ::IMAGELIST reference(QSize(16, 16));
        // The icon takes the same route into a 16 x 16 list as the button's own picture. ICOOKUP,
        // for one, is 32 x 32, so any scaling applies to both sides and the results can be
        // compared exactly.
        reference.add(QPixmap::fromImage(icon->image()));
        EXPECT_EQ(b->IMAGELIST()->image(0).toImage(), reference.image(0).toImage());
        EXPECT_EQ(b->imageIndex(), 0);
    }
}

TEST(PredefinedBmpButtons, DisabledShowsTheImageEmbossedAndLaterChangesWork) {
    QWidget owner;
    OKBMPBUTTON ok(&owner, 1, QPoint(0, 0), QSize(120, 28), "btnOk");
    ok.setCAPTION(QStringLiteral("Tamam"));
    QRect normalImage, normalText;
    ok._CALCIMAGERECT(normalImage);
    ok._CALCTEXTRECT(normalText);
    EXPECT_EQ(normalImage.left(), 8);
    EXPECT_EQ(normalImage.size(), QSize(16, 16));
    ok.setEnabled(false);
    EXPECT_EQ(ok.imageIndex(), 0); // image 0, embossed
    QRect disabledImage, disabledText;
    ok._CALCIMAGERECT(disabledImage);
    ok._CALCTEXTRECT(disabledText);
    // Only the vertical shift is compared: whatever distance the image moves on disabling,
    // including none, the caption must move by the same.
    EXPECT_EQ(disabledImage.top() - normalImage.top(), disabledText.top() - normalText.top());
    ok.setEnabled(true);

    ::IMAGELIST other(QSize(16, 16));
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    other.add(blue);
    // The second copy brings the count to 2, which tells this list apart from the built-in one
    // with its single image.
    other.add(blue);
    ok.setIMAGELIST(other);
    EXPECT_EQ(ok.IMAGELIST()->count(), 2);
    ok.setCAPTIONPOS(CaptionPos::Bottom);
    EXPECT_EQ(ok.CAPTIONPOS(), CaptionPos::Bottom);

    // Buttons of one class share nothing.
    OKBMPBUTTON second(&owner, 2, QPoint(0, 40), QSize(120, 28), "btnOk2");
    // This button is created after the first one received a two-image list; a list held per class
    // would report 2 here.
    EXPECT_EQ(second.IMAGELIST()->count(), 1);
}

TEST(PredefinedBmpButtons, ContactSheet) {
    QWidget owner;
    owner.resize(200, 40);
    const auto& infos = predefinedBmpButtons();
    // One row of 34 per class plus 8 above and below: 25 classes give 866. The rightmost picture
    // ends at 190 + 2 * 165 + 150 = 670, within the width of 700.
    QImage sheet(700, 16 + int(infos.size()) * 34, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    int y = 8;
    for (const auto& info : infos) {
        p.setPen(Qt::black);
        p.drawText(QRect(8, y + 8, 170, 16), Qt::AlignLeft, info.className);
        // State 0 is left as created, 1 is pressed through SETSTATE and 2 is disabled.
        for (int state = 0; state < 3; ++state) {
            std::unique_ptr<QELBITMAPBUTTON> b(info.create(&owner, 1, QPoint(0, 0), QSize(150, 28), "btn"));
            b->setCAPTION(QStringLiteral("Düğme"));
            if (state == 1) b->SETSTATE(true);
            if (state == 2) b->setEnabled(false);
            p.drawImage(QPoint(190 + state * 165, y), b->grab().toImage());
        }
        y += 34;
    }
    p.end();
    ASSERT_TRUE(sheet.save(QStringLiteral(TALVOR_BINARY_DIR) + "/buttons-bitmap-buttons.png"));
}

} // namespace
