// A picture of every control of the library, offscreen, in the build folder
// (edit-controls.png, edit-date-menu.png), with a few checks that nothing is
// cut or missing.
#include "controls/edit/blinking.h"
#include "controls/edit/companions.h"
#include "controls/edit/fixedtexthyperlink.h"
#include "controls/edit/gqcalendar.h"
#include "controls/edit/smartsle.h"
#include "controls/edit/ulksle.h"
#include "controls/edit/xtabcontrol.h"
#include "edittesthelpers.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Fills sample controls and menus with fixed values, grabs them into images without a person at
// the screen and saves each image as a PNG under the build folder. Text widths are then measured
// against control widths, and a few formatted texts are compared letter by letter. Each test
// starts with a Recorder, which pins the runtime settings and today's date, so the pictures and
// the expected texts do not depend on the machine. It also clears the clock and menu hooks at the
// end, so a test may leave its own hook set.
TEST(Gallery, EveryControlPictured) {
    edittest::Recorder recorder;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Edit and date controls"));
    window.resize(620, 470);
    int y = 10;
    // Reads y by reference, so a caption lands on the row that y holds at the call. Each row
    // therefore calls it before placing its control, and y moves on by 32 only after both.
    auto caption = [&](const QString& text) {
        auto* label = new QLabel(text, &window);
        label->setGeometry(10, y + 3, 150, 20);
    };
    caption(QStringLiteral("RIGHTSLE (N 9,2)"));
    auto* number = new RIGHTSLE(&window, 1, {170, y}, {140, 24});
    number->setFIELDSPEC(edit::FieldSpec::number(9, 2));
    number->setVALUE(-1234.5);
    y += 32;
    caption(QStringLiteral("DATESLE"));
    auto* date = new DATESLE(&window, 2, {170, y}, {140, 24});
    date->setVALUE(QDate(2026, 12, 17));
    y += 32;
    caption(QStringLiteral("PBFILESLE"));
    auto* file = new PBFILESLE(&window, 3, {170, y}, {140, 24});
    file->setText(QStringLiteral("/data/tarla.tvd"));
    y += 32;
    caption(QStringLiteral("SEARCHSLE"));
    auto* search = new SEARCHSLE(&window, 4, {170, y}, {140, 24});
    search->setText(QStringLiteral("buğday"));
    y += 32;
    caption(QStringLiteral("TIMERSLE"));
    qint64 now = 0;
    // The control reads this counter in place of the real clock. Started at 0 and ticked at 83'000
    // milliseconds, it must show 83, without the test waiting.
    edit::setClockHook([&] { return now; });
    auto* timer = new TIMERSLE(&window, 5, {170, y}, {140, 24});
    timer->START();
    now = 83'000;
    timer->TIMER();
    timer->STOP();
    y += 32;
    caption(QStringLiteral("ULK_SLE (N 10,2)"));
    auto* masked = new ULK_SLE(&window, 6, {170, y}, {140, 24});
    masked->SETLEN(10, 2);
    // Exactly fills the mask: seven integer digits, the point and two decimals make ten, and the
    // grouping commas do not count.
    masked->setText(QStringLiteral("1,234,567.89"));
    y += 32;
    caption(QStringLiteral("ULK_SLE (D)"));
    auto* maskedDate = new ULK_SLE(&window, 7, {170, y}, {140, 24}, QStringLiteral("D"));
    maskedDate->setText(QStringLiteral("29.02.2024"));
    y += 32;
    caption(QStringLiteral("SMARTSLE"));
    (new SMARTSLE(&window, 8, {170, y}, {140, 24}))->setText(QStringLiteral("12345"));
    y += 32;
    caption(QStringLiteral("BLINKINGFIXEDTEXT"));
    new BLINKINGFIXEDTEXT(&window, 9, {170, y + 3}, {140, 20}, QStringLiteral("Dikkat: kayıt yok"));
    y += 32;
    caption(QStringLiteral("BLINKINGSLE"));
    (new BLINKINGSLE(&window, 10, {170, y}, {140, 24}))->setText(QStringLiteral("Yanıp sönen"));
    y += 32;
    caption(QStringLiteral("FIXEDTEXTHYPERLINK"));
    auto* link =
        new FIXEDTEXTHYPERLINK(&window, 11, {170, y + 3}, {140, 20}, QStringLiteral("https://example.org"));
    y += 32;
    caption(QStringLiteral("XTABCONTROL"));
    auto* tabs = new XTABCONTROL(&window, 12, {170, y}, {200, 80});
    tabs->APPENDTAB(QStringLiteral("a"), QStringLiteral("Girdi"), new QLabel(QStringLiteral("Sayfa 1")));
    tabs->APPENDTAB(QStringLiteral("b"), QStringLiteral("Çıktı"), new QLabel(QStringLiteral("Sayfa 2")));
    tabs->PREVENTSELECTION(1);
    auto* calendar = new GQCALENDAR(&window, 13, {370, 10}, {240, 160});
    // 2 starts the week on Monday, 1 on Sunday.
    calendar->setFIRSTDAYOFTHEWEEK(2);
    calendar->setCURRENTDATE(QDate(2026, 12, 17));
    window.show();
    const QImage image = window.grab().toImage();
    // The rest of the test is skipped when the file cannot be written.
    ASSERT_TRUE(image.save(edittest::shotPath(QStringLiteral("edit-controls.png"))));

    // Nothing is cut: each text fits its control.
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
        const QFontMetrics fm(e->font());
        // Eight pixels are held back, so an edit 140 wide may carry 132 pixels of text. The search
        // is recursive, so edits nested inside other controls are measured too.
        EXPECT_LE(fm.horizontalAdvance(e->text()), e->width() - 8) << e->text().toStdString();
    }
    EXPECT_LE(QFontMetrics(link->font()).horizontalAdvance(link->text()), link->width());
    // The picture is nine characters wide and the figure takes eight, which leaves one blank in
    // front.
    EXPECT_EQ(number->text(), QStringLiteral(" -1234.50"));
    EXPECT_EQ(timer->text(), QStringLiteral("83"));
    EXPECT_EQ(date->text(), QStringLiteral("17/12/2026"));
}

TEST(Gallery, DateContextMenuPictured) {
    edittest::Recorder recorder;
    GQDATESLECONTEXTMENU menu;
    // The menu is never popped up here, so it has to be given its size before it is grabbed.
    menu.adjustSize();
    const QImage image = menu.grab().toImage();
    ASSERT_TRUE(image.save(edittest::shotPath(QStringLiteral("edit-date-menu.png"))));
    EXPECT_GT(image.width(), 40);
}

TEST(Gallery, NumberEditMenuPictured) {
    edittest::Recorder recorder;
    QWidget window;
    auto* number = new RIGHTSLE(&window, 1, {10, 10}, {140, 24});
    number->setFIELDSPEC(edit::FieldSpec::number(9, 2));
    number->setVALUE(1234.5);
    // The text is two blanks and "1234.50", so four characters from position 2 select "1234".
    number->setSelection(2, 4);
    window.show();
    QApplication::clipboard()->setText(QStringLiteral("12"));
    QImage image;
    // Runs inside sendEvent below, in place of the pop-up. The picture is taken here, while the
    // menu surely exists, and the null result means that no entry was chosen.
    edit::setMenuHook([&](QMenu* menu, const QPoint&) -> QAction* {
        menu->adjustSize();
        image = menu->grab().toImage();
        return nullptr;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), number->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(number, &event);
    // Still null when the event never reached the hook.
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(edittest::shotPath(QStringLiteral("edit-number-menu.png"))));
    EXPECT_GT(image.width(), 60);
}

} // namespace
