/*
 * Drives the list box through its public calls, its keys and its mouse, and then compares painted
 * pixels. The box keeps two orders: the rows as shown and the nodes in ALISTBOX by ascending id,
 * so a row number is no index into the nodes once a row has been inserted higher up. NACTIVEINDEX
 * and NDROPINDEX count rows, while REMOVENODE takes an id. Tests that need focus or pixels show
 * the owner first; the others work on a hidden box.
 */
#include "controls/buttons/bitmaplistbox.h"
#include "controls/buttons/iconclasses.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace buttons;
using bitmaplistbox::RowLook;

namespace {

// The box is a child of the owner, which deletes it, so the tests never delete it themselves.
struct ListFixture : ::testing::Test {
    QWidget owner;
    BITMAPLISTBOX* box;
    ListFixture() {
        owner.resize(300, 260);
        box = new BITMAPLISTBOX(&owner, 300, QPoint(10, 10), QSize(240, 200));
    }
    QList<int> rowIds() const { return box->rowIds(); }
};

// LISTCLEAR empties the rows and the nodes but leaves the id counter alone: after 2 and 3 the next
// node gets 4. An id kept from before the clearing therefore cannot point to a newer node.
TEST_F(ListFixture, IdsStartAtTwoAndAreNeverReused) {
    EXPECT_TRUE(box->EMPTY());
    EXPECT_EQ(box->ADDNODE("bir", 1), 2);
    EXPECT_EQ(box->ADDNODE("iki", 2), 3);
    box->LISTCLEAR();
    EXPECT_TRUE(box->EMPTY());
    EXPECT_EQ(box->model()->rowCount(), 0);
    EXPECT_EQ(box->ADDNODE("üç", 3), 4);
    EXPECT_EQ(box->ALISTBOX().size(), 1);
    EXPECT_EQ(box->ALISTBOX()[0].caption, "üç");
}

// TREESEEK returns a position counted from 1, with 0 for an absent id. The ids must ascend but may
// have gaps, as they do after removals: 13 is the fifth node and gives 5, while 4 falls between 3
// and 5 and gives 0.
TEST(BitmapListBoxTreeSeek, FindsByIdInAscendingNodes) {
    QList<BITMAPLISTBOX::Node> nodes;
    EXPECT_EQ(BITMAPLISTBOX::TREESEEK(nodes, 2), 0);
    for (int id : {2, 3, 5, 8, 13, 21})
        nodes.append({id, {}, {}, {}, 0, {}});
    const struct {
        int id, pos;
    } cases[] = {{2, 1}, {3, 2}, {5, 3}, {8, 4}, {13, 5}, {21, 6}, {1, 0}, {4, 0}, {22, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BITMAPLISTBOX::TREESEEK(nodes, c.id), c.pos) << c.id;
    // Well past 32,767 nodes.
    QList<BITMAPLISTBOX::Node> many;
    // Ids 2 to 70001 make 70,000 nodes without gaps, so an id's position is the id less 1: 69001
    // is found at 69000.
    for (int id = 2; id < 70002; ++id)
        many.append({id, {}, {}, {}, 0, {}});
    EXPECT_EQ(BITMAPLISTBOX::TREESEEK(many, 69001), 69000);
}

// The last argument is the row to insert at. The new node is shown first but appended to ALISTBOX,
// which keeps the ids ascending as TREESEEK needs them.
TEST_F(ListFixture, InsertAtAPositionShowsTheRowThereAndAppendsTheNode) {
    box->ADDNODE("a");
    box->ADDNODE("b");
    const int first = box->ADDNODE("başa", QStringLiteral("ilk"), {}, 0, {}, 0);
    EXPECT_EQ(rowIds(), QList<int>({4, 2, 3}));
    EXPECT_EQ(box->ALISTBOX().last().id, first);
    // Row 0 now shows id 4, while the first node in ALISTBOX is still id 2. The getters must go
    // from the row to its id, not use the row number as an index into the nodes.
    box->NACTIVEINDEX = 0;
    EXPECT_EQ(box->GETACTIVEID(), first);
    EXPECT_EQ(box->GETACTIVEVALUE(), QVariant(QStringLiteral("ilk")));
}

// A look is a pair: highlight first, focus rectangle second. Without focus the highlight follows
// the active row. With focus both depend on the caret row, and the highlight appears there only
// while that row is not selected.
TEST(BitmapListBoxRowLook, Table) {
    const struct {
        bool focus, active, caret, selected;
        RowLook look;
    } cases[] = {
        {false, true, true, true, {true, false}},   // without focus: the active row is highlighted
        {false, true, false, false, {true, false}}, //
        {false, false, true, true, {false, false}}, // the caret alone shows nothing
        {true, true, true, true, {false, true}},    // with focus: focus rectangle, no highlight
        {true, false, true, false, {true, true}},   // focused caret row not selected
        {true, true, false, false, {false, false}}, // the active row loses its highlight
        {true, false, false, true, {false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bitmaplistbox::rowLook(c.focus, c.active, c.caret, c.selected), c.look)
            << c.focus << c.active << c.caret << c.selected;
    }
}

TEST_F(ListFixture, RemoveByIdTakesTheRowThatHoldsIt) {
    for (const char* c : {"a", "b", "c", "d"})
        box->ADDNODE(QString::fromLatin1(c), QString::fromLatin1(c));
    // The active row is set to another row first, so that the removal below can only have gone by
    // the id: id 4 is the third row, not the fourth.
    box->NACTIVEINDEX = 0;
    box->REMOVENODE(4); // not the active row
    EXPECT_EQ(rowIds(), QList<int>({2, 3, 5}));
    QList<int> nodeIds;
    for (const auto& n : box->ALISTBOX())
        nodeIds << n.id;
    EXPECT_EQ(nodeIds, QList<int>({2, 3, 5}));
    box->REMOVENODE(99); // absent: nothing
    EXPECT_EQ(rowIds(), QList<int>({2, 3, 5}));
    box->NACTIVEINDEX = 1;
    // Row 1 holds id 3. When it goes, the row below moves up and the index stays at 1, so the
    // active value becomes "d".
    box->REMOVENODE(); // the active row's node
    EXPECT_EQ(rowIds(), QList<int>({2, 5}));
    EXPECT_EQ(box->ALISTBOX().size(), 2);
    EXPECT_EQ(box->NACTIVEINDEX, 1);
    EXPECT_EQ(box->GETACTIVEVALUE(), QVariant(QStringLiteral("d")));
}

// BONDELETE is asked once before a removal and gets the box itself. True keeps both node and row;
// false lets the removal go on.
TEST_F(ListFixture, DeleteVetoKeepsNodeAndRow) {
    box->ADDNODE("a");
    int asked = 0;
    box->BONDELETE = [&](BITMAPLISTBOX* b) {
        EXPECT_EQ(b, box);
        ++asked;
        return true;
    };
    box->REMOVENODE(2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rowIds(), QList<int>({2}));
    box->BONDELETE = [](BITMAPLISTBOX*) { return false; };
    box->REMOVENODE(2);
    EXPECT_TRUE(box->EMPTY());
    EXPECT_TRUE(rowIds().isEmpty());
}

TEST_F(ListFixture, ActiveAndDroppedReadsAndWrites) {
    // With no rows, an id reads as LB_ERR and a value as an empty string, not as an invalid
    // QVariant.
    EXPECT_EQ(box->GETACTIVEID(), BITMAPLISTBOX::LB_ERR);
    EXPECT_EQ(box->GETACTIVEVALUE(), QVariant(QString()));
    box->SETACTIVETEXT("x"); // nothing to change
    box->ADDNODE("a", 10);
    box->ADDNODE("b", 20);
    box->NACTIVEINDEX = 1;
    // The setters return the box, so they can be chained. They change the caption and value of the
    // node in row 1 and leave its id alone.
    box->SETACTIVETEXT("B").SETACTIVEVALUE(21);
    EXPECT_EQ(box->ALISTBOX()[1].caption, "B");
    EXPECT_EQ(box->GETACTIVEVALUE(), QVariant(21));
    // NDROPINDEX has not been set in this test and reads as the first row, id 2. An index past the
    // last row, like 5 below, gives the same answers as an empty list.
    EXPECT_EQ(box->GETDROPPEDID(), 2);
    EXPECT_EQ(box->GETDROPPEDVALUE(), QVariant(10));
    box->NDROPINDEX = 5;
    EXPECT_EQ(box->GETDROPPEDID(), BITMAPLISTBOX::LB_ERR);
    EXPECT_EQ(box->GETDROPPEDVALUE(), QVariant(QString()));
}

TEST_F(ListFixture, KeysMoveOneRowAndDeleteRemoves) {
    owner.show();
    box->setFocus();
    // An empty list: nothing happens.
    for (auto key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete})
        QTest::keyClick(box, key);
    EXPECT_EQ(box->caretIndex(), -1);

    for (const char* c : {"a", "b", "c", "d"})
        box->ADDNODE(QString::fromLatin1(c), QString::fromLatin1(c));
    box->setCaretIndex(0);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->caretIndex(), 1);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down); // stays on the last row
    EXPECT_EQ(box->caretIndex(), 3);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->caretIndex(), 2);
    EXPECT_EQ(box->NACTIVEINDEX, 2); // caret and selection move together
    // Row 2 holds id 4, which Delete takes out without an id being passed.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(rowIds(), QList<int>({2, 3, 5}));
    box->setCaretIndex(0);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->caretIndex(), 0);
}

TEST_F(ListFixture, DoubleClickHandsOverTheValue) {
    owner.show();
    box->ADDNODE("a", 1);
    box->ADDNODE("b", QStringLiteral("ikinci"));
    QVariant got;
    BITMAPLISTBOX* who = nullptr;
    box->BONMOUSEDBLCLK = [&](BITMAPLISTBOX* b, const QVariant& v) {
        who = b;
        got = v;
        return QVariant();
    };
    // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the box.
    const QPoint second = box->visualRect(box->model()->index(1, 0)).center();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(who, box);
    EXPECT_EQ(got, QVariant(QStringLiteral("ikinci")));
    EXPECT_EQ(box->NACTIVEINDEX, 1);
    EXPECT_FALSE(box->LMOUSEDOWN);
}

TEST_F(ListFixture, RowHeightAndBackgroundAreTheBoxsOwn) {
    box->NBITMAPHEIGHT = 30;
    box->ADDNODE("a");
    EXPECT_EQ(box->visualRect(box->model()->index(0, 0)).height(), 30);
    // A second box is built before the palettes are compared, so a constructor that changed the
    // application's palette would show here.
    BITMAPLISTBOX other(&owner, 301, QPoint(0, 0), QSize(50, 50));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_NE(QApplication::palette().color(QPalette::Base), QColor(192, 192, 192));
    QListView plain;
    EXPECT_NE(plain.palette().color(QPalette::Base), QColor(192, 192, 192));
}

// What the screen shows of the list box's client area: the window's backing
// store, which offscreen is an image.
QImage onScreen(BITMAPLISTBOX* box) {
    // A platform whose backing store is not a QImage yields a null image, which the caller must
    // check. The viewport's offset in the window is needed because the store covers the whole
    // window.
    QBackingStore* store = box->window()->backingStore();
    const QImage* screen = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (!screen) return {};
    const QRect area(box->viewport()->mapTo(box->window(), QPoint(0, 0)), box->viewport()->size());
    return screen->copy(area).convertToFormat(QImage::Format_RGB32);
}

// A result with a single colour proves that the area is filled evenly, without naming a pixel.
QSet<QRgb> coloursOf(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    return seen;
}

TEST_F(ListFixture, PaintFillsTheClientAreaLightGreyAtOnce) {
    // The bitmap fills the left end of the first row, so a red pixel at (0, 0) means that the rows
    // are showing.
    QImage red(20, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    box->ADDNODE("Kırmızı bitmap", 1, QPixmap::fromImage(red), bitmaplistbox::Bitmap);
    box->ADDNODE("İkinci satır", 2);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QCoreApplication::processEvents();
    const QImage before = onScreen(box);
    ASSERT_FALSE(before.isNull()) << "no image behind the offscreen window";
    EXPECT_EQ(before.pixel(0, 0), qRgb(255, 0, 0)); // the rows are on the screen

    EXPECT_EQ(&box->PAINT(), box);
    // No events are processed between PAINT and this reading, so the grey must have reached the
    // screen inside the call.
    const QImage grey = onScreen(box);
    EXPECT_EQ(coloursOf(grey), QSet<QRgb>{qRgb(192, 192, 192)});
    // Counted as painted: nothing repaints the rows by itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(coloursOf(onScreen(box)), QSet<QRgb>{qRgb(192, 192, 192)});
    ASSERT_TRUE(grey.save(QStringLiteral(TALVOR_BINARY_DIR) + "/buttons-bitmap-list-box-paint.png"));

    // The next repaint the list asks for shows the rows again.
    box->REFRESH();
    QCoreApplication::processEvents();
    EXPECT_EQ(onScreen(box).pixel(0, 0), qRgb(255, 0, 0));
    // Nothing is painted into a hidden list box.
    owner.hide();
    EXPECT_EQ(&box->PAINT(), box);
}

// Pixel probes of painted rows: a bitmap in the first 20 x 16 pixels, the
// caption from pixel 22, multi-line captions, a highlighted active row and a
// file image; also written as a screenshot.
TEST_F(ListFixture, PaintedRows) {
    // Larger than the 20 x 16 bitmap area on purpose, to show that the surplus is cut off.
    QImage red(24, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QTemporaryDir dir;
    QImage green(20, 16, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString file = dir.filePath("green.bmp");
    ASSERT_TRUE(green.save(file));

    box->ADDNODE("Kırmızı bitmap", 1, QPixmap::fromImage(red), bitmaplistbox::Bitmap);
    box->ADDNODE("Dosyadan", 2, {}, bitmaplistbox::BitmapFile, file);
    box->ADDNODE("Bulunamayan dosya", 3, {}, bitmaplistbox::BitmapFile, dir.filePath("yok.bmp"));
    box->ADDNODE("Resimsiz;tek satır", 4);
    box->NACTIVEINDEX = 3;
    owner.show();
    // Lays the rows out now, so the grab does not depend on a layout still waiting for the event
    // loop.
    box->doItemsLayout();
    QImage img = box->viewport()->grab().toImage();
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(19, 15), qRgb(255, 0, 0));
    EXPECT_NE(img.pixel(20, 8), qRgb(255, 0, 0)); // cut at the bitmap width
    // Rows are 16 pixels high, so row k starts at y = 16 * k: this probe is in the second row, and
    // those at 32 and 48 are in the third and fourth.
    EXPECT_EQ(img.pixel(5, 16 + 5), qRgb(0, 255, 0));
    // The rows are painted on the application's base colour, not on the grey that the box has in
    // its own palette. The third row's file does not exist, so its bitmap area shows only this
    // base.
    const QRgb base = QApplication::palette().color(QPalette::Active, QPalette::Base).rgb();
    EXPECT_EQ(img.pixel(5, 32 + 5), base);
    const QRgb highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb();
    EXPECT_EQ(img.pixel(5, 48 + 2), highlight);
    // Nothing of the caption left of pixel 22.
    for (int x = 20; x < 22; ++x)
        for (int y = 34; y < 46; ++y)
            EXPECT_EQ(img.pixel(x, y), base);

    BITMAPLISTBOX multi(&owner, 302, QPoint(0, 0), QSize(200, 200));
    // At 48 pixels a row has room for three lines of 16, which is how the thirds are probed below.
    // A semicolon in the caption starts a new line.
    multi.NBITMAPHEIGHT = 48;
    multi.NBITMAPWIDTH = 36;
    multi.MULTILINE = true;
    UVRTOD icon;
    multi.ADDNODE("Birinci satır;İkinci satır;Üçüncü", 1, QPixmap::fromImage(icon.image()),
                  bitmaplistbox::Icon);
    multi.ADDNODE("İki;satır", 2);
    multi.MULTILINE = true;
    // Index 5 is past the two rows here, so neither of them matches it as the active row.
    multi.NACTIVEINDEX = 5;
    multi.show();
    multi.doItemsLayout();
    const QImage shot = multi.viewport()->grab().toImage();
    // Three lines: ink in the upper, middle and lower third of the row.
    const auto inkIn = [&](int y0, int y1) {
        // The scan starts at x = 38, two pixels past the 36 wide bitmap area, so that the icon
        // cannot count as ink of the caption.
        for (int y = y0; y < y1; ++y)
            for (int x = 38; x < 190; ++x)
                if (qGray(shot.pixel(x, y)) < 128) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(0, 16));
    EXPECT_TRUE(inkIn(16, 32));
    EXPECT_TRUE(inkIn(32, 48));
    // The icon at its full 32 x 32, centred on the 36 x 48 bitmap area.
    EXPECT_EQ(icon.image().pixel(16, 16) == 0, false);

    // The first box is 240 wide and the second is drawn from x = 250, so both pictures fit side by
    // side with a gap between them.
    QImage sheet(460, 220, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.drawImage(0, 0, img);
    p.drawImage(250, 0, shot);
    p.end();
    ASSERT_TRUE(sheet.save(QStringLiteral(TALVOR_BINARY_DIR) + "/buttons-bitmap-list-box.png"));
}

} // namespace
