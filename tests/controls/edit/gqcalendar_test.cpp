// The month calendar: geometry and hits, moves, keys, the month pop-up, the
// year editor, handing the date to its dialog, and what it paints.
#include "controls/edit/gqcalendar.h"
#include "edittesthelpers.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

using edit::CalendarGeometry;

namespace {

// Checks the calendar from the inside out: first the plain functions for geometry and dates, then
// a live calendar driven by synthetic clicks and keys, and last the pixels it paints. Most live
// tests go through Pop, whose dialog receives the chosen date in its DSELECTED property and closes
// when a date is handed over. The caption's month and year can be hit only after a paint, so Pop
// grabs the calendar once before a test presses anything. Tables of presses and keys run on one
// calendar, so each row starts from the date the row before it left.
struct GeometryCase {
    int width, height;
    int gridWidth, cw, gridHeight, rh, gridBottom;
};

// The width is cut down to a multiple of seven, so 180 gives 175 and columns of 25. Below the
// 25-pixel caption the height is cut to a multiple of six, yet a row is a seventh of it, rounded
// down: 140 leaves 115, then 114, and rows of 16.
TEST(CalendarGeometry, GridForGivenSizes) {
    const GeometryCase cases[] = {
        {175, 200, 175, 25, 174, 24, 199},
        {180, 140, 175, 25, 114, 16, 139},
        {247, 139, 245, 35, 114, 16, 139},
        {100, 60, 98, 14, 30, 4, 55},
    };
    for (const GeometryCase& c : cases) {
        const CalendarGeometry g = CalendarGeometry::of(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(g.gridWidth, c.gridWidth);
        EXPECT_EQ(g.cw, c.cw);
        EXPECT_EQ(g.gridHeight, c.gridHeight);
        EXPECT_EQ(g.rh, c.rh);
        EXPECT_EQ(g.gridBottom, c.gridBottom);
        EXPECT_EQ(g.gridTop, 25);
        EXPECT_EQ(g.gridRight, c.gridWidth);
    }
    // Row 0 is the weekday header and columns count from 1, so cell(6, 7) starts at 6 * 25 = 150
    // across and 25 + 6 * 24 = 169 down.
    const CalendarGeometry g = CalendarGeometry::of(175, 200);
    EXPECT_EQ(g.cell(6, 7), QRect(150, 169, 25, 24)); // rows end at 193, a 6-pixel strip below
    // The text area is the cell moved down by two pixels: cell(1, 1) starts at 49, its text at 51.
    EXPECT_EQ(g.textRect(1, 1), QRect(0, 51, 25, 24));
}

TEST(CalendarGrid, ColumnsRowsAndCells) {
    // 1 October 2023 is a Sunday: last in a Monday week, first in a Sunday week.
    EXPECT_EQ(edit::castDate2Column(QDate(2023, 10, 1), 2), 7);
    EXPECT_EQ(edit::castDate2Column(QDate(2023, 10, 1), 1), 1);
    // Seven days in a row under every possible week start, so a remainder that wraps to 0 or below
    // would show up.
    for (int first = 1; first <= 7; ++first)
        for (int d = 0; d < 7; ++d) {
            const int column = edit::castDate2Column(QDate(2024, 1, 1).addDays(d), first);
            EXPECT_GE(column, 1);
            EXPECT_LE(column, 7);
        }
    // Six week rows for a 31-day month starting in column 7.
    EXPECT_EQ(edit::currentRowNumber(QDate(2023, 10, 31), 2), 6);
    // 1 July 2023 is a Saturday, column 7 of a Sunday week, so six cells stand empty before it and
    // the 31st is cell 37, in row 6.
    EXPECT_EQ(edit::currentRowNumber(QDate(2023, 7, 31), 1), 6);
    EXPECT_EQ(edit::currentRowNumber(QDate(2023, 7, 1), 1), 1);
    // Only the month of the given date matters, not its day. A cell before the 1st yields a date
    // of the month before, as 25 September here, so callers have to compare months themselves.
    EXPECT_EQ(edit::castRowCol2Date(QDate(2023, 10, 15), 1, 7, 2), QDate(2023, 10, 1));
    EXPECT_EQ(edit::castRowCol2Date(QDate(2023, 10, 15), 1, 1, 2), QDate(2023, 9, 25));
    EXPECT_EQ(edit::castRowCol2Date(QDate(2023, 10, 15), 6, 2, 2), QDate(2023, 10, 31));
}

TEST(CalendarMoves, MonthsAndYearsAtMonthEndsAndLeapDays) {
    struct Move {
        QDate from;
        int months, years;
        QDate to;
    };
    // The day is kept where the target month has it and otherwise drops to that month's last day.
    // From 31 May 2024, 21 months on is February 2026, so the 31st becomes the 28th.
    const Move moves[] = {
        {QDate(2024, 1, 31), 1, 0, QDate(2024, 2, 29)},    {QDate(2023, 1, 31), 1, 0, QDate(2023, 2, 28)},
        {QDate(2023, 12, 15), 1, 0, QDate(2024, 1, 15)},   {QDate(2023, 3, 31), -1, 0, QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), -1, 0, QDate(2023, 12, 31)},  {QDate(2024, 8, 31), -5, 0, QDate(2024, 3, 31)},
        {QDate(2024, 5, 31), -17, 0, QDate(2022, 12, 31)}, {QDate(2024, 5, 31), 21, 0, QDate(2026, 2, 28)},
        {QDate(2024, 2, 29), 0, 1, QDate(2025, 2, 28)},    {QDate(2024, 2, 29), 0, 4, QDate(2028, 2, 29)},
        {QDate(2024, 3, 31), 0, -1, QDate(2023, 3, 31)},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.from.toString(Qt::ISODate).toStdString());
        // A row uses one of the two functions: with years set, its months are not looked at.
        const QDate got =
            m.years ? edit::calendarMoveYears(m.from, m.years) : edit::calendarMoveMonths(m.from, m.months);
        EXPECT_EQ(got, m.to);
    }
    // Century years are leap years only when 400 divides them.
    EXPECT_FALSE(edit::ISLEAPYEAR(1900));
    EXPECT_TRUE(edit::ISLEAPYEAR(2000));
    EXPECT_TRUE(edit::ISLEAPYEAR(2024));
    EXPECT_FALSE(edit::ISLEAPYEAR(2100));
    EXPECT_EQ(edit::LASTDAYOFMONTH(QDate(2023, 12, 5)), QDate(2023, 12, 31));
    EXPECT_EQ(edit::DATEDEC(QDate(2024, 3, 1), 1), QDate(2024, 2, 29));
    // The right and bottom edges count as inside: 10 + 5 = 15 is a hit, although QRect itself ends
    // at 14.
    EXPECT_TRUE(edit::POINTINSIDE(QRect(10, 10, 5, 5), 15, 15));
    EXPECT_FALSE(edit::POINTINSIDE(QRect(10, 10, 5, 5), 16, 15));
    // Month commands are numbered 3000 plus the month.
    EXPECT_EQ(edit::GETMONTH(3012), 12);
}

// A dialog holding one calendar of 175 x 200 on a given date.
struct Pop {
    // Declared first, so the settings are fixed before the calendar is built and the hooks outlast
    // the dialog.
    edittest::Recorder recorder;
    QDialog dialog;
    // A child of the dialog, which deletes it. Closing the dialog only hides it here, so both can
    // still be read afterwards.
    GQCALENDAR* calendar;
    explicit Pop(const QDate& date, int firstDay = 2) {
        dialog.resize(200, 220);
        calendar = new GQCALENDAR(&dialog, 100, QPoint(0, 0), QSize(175, 200));
        calendar->setFIRSTDAYOFTHEWEEK(firstDay);
        calendar->setCURRENTDATE(date);
        dialog.show();
        calendar->grab(); // one paint sets the caption's hit areas
    }
    // The point is in the calendar's own coordinates and the click goes straight to it, so a point
    // just outside its width still arrives.
    void press(int x, int y) { QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(x, y)); }
};

TEST(CalendarMouse, PressesMoveTheHighlightWithinTheMonth) {
    struct Hit {
        int x, y;
        QDate expected;
    };
    // October 2023, Monday first: row 1 holds 25 Sep ... 1 Oct.
    const Hit hits[] = {
        {160, 55, QDate(2023, 10, 1)},  // row 1, column 7
        {10, 55, QDate(2023, 10, 1)},   // 25 September: another month, nothing
        {30, 80, QDate(2023, 10, 3)},   // row 2, column 2
        {10, 40, QDate(2023, 10, 3)},   // the weekday row: nothing
        {30, 170, QDate(2023, 10, 31)}, // row 6, column 2
        {60, 170, QDate(2023, 10, 31)}, // 1 November: nothing
        {177, 55, QDate(2023, 10, 2)},  // right of the grid: column 8, the next row's first
    };
    Pop pop(QDate(2023, 10, 20));
    // A press that does nothing must leave the date of the row before. For a hit, (30, 80) gives
    // column 30 / 25 + 1 = 2 and row (80 - 25) / 24 = 2, which is 3 October.
    for (const Hit& h : hits) {
        pop.press(h.x, h.y);
        EXPECT_EQ(pop.calendar->CURRENTDATE(), h.expected) << h.x << "," << h.y;
    }
}

// The left arrow keeps the 31st from January to December. Two steps right then pass 31 January and
// end on 29 February, the last day there is.
TEST(CalendarMouse, ArrowsStepTheMonth) {
    Pop pop(QDate(2024, 1, 31));
    pop.press(5, 12);
    EXPECT_EQ(pop.calendar->CURRENTDATE(), QDate(2023, 12, 31));
    pop.press(170, 12);
    pop.press(170, 12);
    EXPECT_EQ(pop.calendar->CURRENTDATE(), QDate(2024, 2, 29));
}

TEST(CalendarKeys, NavigationKeys) {
    struct KeyMove {
        Qt::Key key;
        QDate expected;
    };
    // Unlike presses, the arrow keys cross into the next or previous month. Page Up from 31 March
    // drops to 29 February, and Page Down then keeps the 29th, since the earlier day is not
    // remembered. Tab and letters change nothing.
    const KeyMove moves[] = {
        {Qt::Key_Right, QDate(2024, 3, 1)},     {Qt::Key_Left, QDate(2024, 2, 29)},
        {Qt::Key_Up, QDate(2024, 2, 22)},       {Qt::Key_Down, QDate(2024, 2, 29)},
        {Qt::Key_Down, QDate(2024, 3, 7)},      {Qt::Key_Home, QDate(2024, 3, 1)},
        {Qt::Key_End, QDate(2024, 3, 31)},      {Qt::Key_PageUp, QDate(2024, 2, 29)},
        {Qt::Key_PageDown, QDate(2024, 3, 29)}, {Qt::Key_Tab, QDate(2024, 3, 29)},
        {Qt::Key_A, QDate(2024, 3, 29)},
    };
    Pop pop(QDate(2024, 2, 29));
    for (const KeyMove& m : moves) {
        QTest::keyClick(pop.calendar, m.key);
        EXPECT_EQ(pop.calendar->CURRENTDATE(), m.expected) << int(m.key);
    }
}

TEST(CalendarKeys, EnterHandsTheDateOverAndEscDoesNot) {
    {
        Pop pop(QDate(2024, 5, 10));
        // Moves the highlight first, so Esc is tested with a changed date that must not be handed
        // over.
        QTest::keyClick(pop.calendar, Qt::Key_Right);
        QTest::keyClick(pop.calendar, Qt::Key_Escape);
        EXPECT_FALSE(pop.dialog.isVisible());
        EXPECT_FALSE(pop.dialog.property("DSELECTED").toDate().isValid());
    }
    {
        Pop pop(QDate(2024, 5, 10));
        // A release without its press (the key that opened the pop-up) does nothing.
        QTest::keyRelease(pop.calendar, Qt::Key_Return);
        EXPECT_TRUE(pop.dialog.isVisible());
        EXPECT_FALSE(pop.dialog.property("DSELECTED").toDate().isValid());
        // Enter needs both halves: the press alone leaves the dialog open, and the release that
        // follows it hands the date over.
        QTest::keyPress(pop.calendar, Qt::Key_Return);
        EXPECT_TRUE(pop.dialog.isVisible());
        QTest::keyRelease(pop.calendar, Qt::Key_Return);
        EXPECT_FALSE(pop.dialog.isVisible());
        EXPECT_EQ(pop.dialog.property("DSELECTED").toDate(), QDate(2024, 5, 10));
    }
}

TEST(CalendarMouse, DoubleClickOnADayHandsItOverButNotOnAnEmptyCell) {
    Pop pop(QDate(2023, 10, 20));
    QTest::mouseDClick(pop.calendar, Qt::LeftButton, {}, QPoint(10, 55)); // 25 September
    EXPECT_TRUE(pop.dialog.isVisible());
    EXPECT_FALSE(pop.dialog.property("DSELECTED").toDate().isValid());
    // A double click begins with an ordinary press, which moves the highlight to 3 October. The
    // double click then hands over that day.
    pop.press(30, 80);
    QTest::mouseDClick(pop.calendar, Qt::LeftButton, {}, QPoint(30, 80));
    EXPECT_FALSE(pop.dialog.isVisible());
    EXPECT_EQ(pop.dialog.property("DSELECTED").toDate(), QDate(2023, 10, 3));
}

TEST(CalendarCaption, MonthPopUpMovesBackAndClamps) {
    Pop pop(QDate(2024, 8, 31));
    QStringList offered;
    // Stands in for the pop-up: it notes the entries and returns the choice at once, so the press
    // below does not wait for a user.
    edit::setMenuHook([&](QMenu* menu, const QPoint&) -> QAction* {
        for (QAction* a : menu->actions())
            offered << a->text();
        return menu->actions().at(1); // February
    });
    const QRect month = pop.calendar->rcMonthName();
    // An empty area would mean the caption was not painted yet, and the press would miss it.
    ASSERT_GT(month.width(), 0);
    pop.press(month.center().x(), month.center().y());
    EXPECT_EQ(offered.size(), 12);
    // Six months back from 31 August, with the day cut to February's last.
    EXPECT_EQ(pop.calendar->CURRENTDATE(), QDate(2024, 2, 29));
    pop.calendar->COMMAND(3003);
    EXPECT_EQ(pop.calendar->CURRENTDATE(), QDate(2024, 3, 29));
}

TEST(CalendarCaption, YearEditorTakesATypedOrSpunYear) {
    Pop pop(QDate(2024, 2, 29));
    const QRect year = pop.calendar->rcYear();
    pop.press(year.center().x(), year.center().y());
    // Becomes null when the editor closes, so it is read from the calendar again after each step
    // and not kept in a local.
    ASSERT_TRUE(pop.calendar->OYEARSLE);
    EXPECT_EQ(pop.calendar->OYEARSLE->geometry(), year);
    EXPECT_EQ(pop.calendar->OYEARSLE->text(), QStringLiteral("2024"));
    QTest::keyClick(pop.calendar->OYEARSLE, Qt::Key_Up);
    EXPECT_EQ(pop.calendar->OYEARSLE->text(), QStringLiteral("2025"));
    pop.press(100, 100); // back in the calendar: the year is taken
    EXPECT_FALSE(pop.calendar->OYEARSLE);
    // The press at (100, 100) falls on a day cell, row 3 and column 5, so the test checks the year
    // and month and leaves the day open.
    EXPECT_EQ(pop.calendar->CURRENTDATE().year(), 2025);
    EXPECT_EQ(pop.calendar->CURRENTDATE().month(), 2);

    // Paints again, so that the caption's areas belong to the new year before the editor is opened
    // by a direct call.
    pop.calendar->grab();
    pop.calendar->EDITYEAR();
    pop.calendar->OYEARSLE->setText(QStringLiteral("abc"));
    QTest::keyClick(pop.calendar->OYEARSLE, Qt::Key_Return);
    EXPECT_FALSE(pop.calendar->OYEARSLE);
    EXPECT_EQ(pop.calendar->CURRENTDATE().year(), 2025); // no year: the date stays

    pop.calendar->EDITYEAR();
    pop.calendar->OYEARSLE->setText(QStringLiteral("1999"));
    QTest::keyClick(pop.calendar->OYEARSLE, Qt::Key_Return);
    EXPECT_EQ(pop.calendar->CURRENTDATE().year(), 1999);
    EXPECT_TRUE(pop.dialog.isVisible()); // Enter in the year editor keeps the pop-up
}

TEST(CalendarCaption, YearSpinnerArrowsChangeTheYearAndTheCalendarTakesIt) {
    Pop pop(QDate(2024, 2, 29));
    // A widget has the keyboard focus only in an active window, so the focus checks below would
    // fail without this and the wait.
    QApplication::setActiveWindow(&pop.dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pop.dialog));
    const QRect year = pop.calendar->rcYear();
    pop.press(year.center().x(), year.center().y());
    ASSERT_TRUE(pop.calendar->OYEARSLE);
    ASSERT_TRUE(pop.calendar->oYearSpinner);
    EXPECT_EQ(pop.calendar->OYEARSLE->property("id").toInt(), 1101);
    EXPECT_EQ(pop.calendar->oYearSpinner->property("id").toInt(), 1102);
    EXPECT_TRUE(pop.calendar->OYEARSLE->hasFocus());
    QWidget* spinner = pop.calendar->oYearSpinner;
    // Three pixels from the top and bottom edges, well inside the upper and lower arrow.
    const QPoint up(spinner->width() / 2, 3);
    const QPoint down(spinner->width() / 2, spinner->height() - 3);
    const struct {
        QPoint at;
        const char* year;
    } clicks[] = {{up, "2025"}, {up, "2026"}, {down, "2025"}, {down, "2024"}, {down, "2023"}};
    // The clicks add up: two up and three down take 2024 to 2023. After each one the editor must
    // still be open and focused, because losing the focus to the calendar is what ends the
    // editing.
    for (const auto& click : clicks) {
        QTest::mouseClick(spinner, Qt::LeftButton, {}, click.at);
        ASSERT_TRUE(pop.calendar->OYEARSLE) << "the editor closed under a press on its spinner";
        EXPECT_EQ(pop.calendar->OYEARSLE->text(), QString::fromLatin1(click.year));
        EXPECT_TRUE(pop.calendar->OYEARSLE->hasFocus());
    }
    // The calendar getting the focus back takes the spun year.
    pop.calendar->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(pop.calendar->OYEARSLE);
    // 29 February does not exist in 2023, so the day becomes the 28th.
    EXPECT_EQ(pop.calendar->CURRENTDATE(), QDate(2023, 2, 28));
}

// The right button picks a day and the middle button works the left arrow, just as the left button
// would.
TEST(CalendarMouse, EveryButtonPresses) {
    Pop pop(QDate(2023, 10, 20));
    QTest::mouseClick(pop.calendar, Qt::RightButton, {}, QPoint(30, 80));
    EXPECT_EQ(pop.calendar->CURRENTDATE(), QDate(2023, 10, 3));
    QTest::mouseClick(pop.calendar, Qt::MiddleButton, {}, QPoint(5, 12));
    EXPECT_EQ(pop.calendar->CURRENTDATE(), QDate(2023, 9, 3));
}

TEST(CalendarCaption, CaptionInTheControlsFontAndTheMonthMenuUnderIt) {
    Pop pop(QDate(2024, 8, 31));
    const QFontMetrics plain(pop.calendar->font());
    QFont bold = pop.calendar->font();
    bold.setBold(true);
    const QString monthName = QLocale().monthName(8, QLocale::LongFormat) + QLatin1Char(' ');
    // Makes sure that bold and plain text differ in width. If they were equal, the next check
    // could not tell which font the caption uses.
    ASSERT_NE(QFontMetrics(bold).horizontalAdvance(monthName), plain.horizontalAdvance(monthName));
    EXPECT_EQ(pop.calendar->rcMonthName().width(), plain.horizontalAdvance(monthName));
    EXPECT_EQ(pop.calendar->rcYear().width(), plain.horizontalAdvance(QStringLiteral("2024")));
    // The hit areas reach down to the caption's bottom edge, y = 23.
    const QRect month = pop.calendar->rcMonthName();
    // QRect's bottom() is one less than top plus height, so the edge is added up here.
    EXPECT_EQ(month.top() + month.height(), 23);
    QPoint shownAt;
    edit::setMenuHook([&](QMenu*, const QPoint& at) -> QAction* {
        shownAt = at;
        return nullptr;
    });
    pop.press(month.center().x(), month.center().y());
    // The menu opens at the left end of the month's name, on the caption's bottom edge, in screen
    // coordinates.
    EXPECT_EQ(shownAt, pop.calendar->mapToGlobal(QPoint(month.left(), 23)));
    EXPECT_EQ(pop.calendar->CURRENTDATE(), QDate(2024, 8, 31));
}

TEST(CalendarPaint, GridLinesHighlightAndHeader) {
    Pop pop(QDate(2023, 10, 18), 2);
    const QImage image = pop.calendar->grab().toImage();
    ASSERT_TRUE(image.save(edittest::shotPath(QStringLiteral("edit-calendar.png"))));
    const CalendarGeometry& g = pop.calendar->geometryOfGrid();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb face = GQCALENDAR::buttonFace().rgb();
    const QRgb highlight = GQCALENDAR::activeCaption().rgb();
    // A horizontal line: white, grey beneath; a vertical one: white, grey right.
    const int y = g.gridTop + 2 * g.rh;
    EXPECT_EQ(image.pixel(3, y), white);
    EXPECT_EQ(image.pixel(3, y + 1), grey);
    const int x = g.gridLeft + 3 * g.cw;
    EXPECT_EQ(image.pixel(x, y + 5), white);
    EXPECT_EQ(image.pixel(x + 1, y + 5), grey);
    // The box under the caption: grey bottom line at y = 24.
    EXPECT_EQ(image.pixel(50, 24), grey);
    EXPECT_EQ(image.pixel(0, 24), white);
    // 18 October 2023 (a Wednesday) is row 4, column 3 in a Monday week.
    EXPECT_EQ(pop.calendar->CURRENTROWNUMBER(), 4);
    EXPECT_EQ(pop.calendar->CURRENTCOLUMNNUMBER(), 3);
    const QRect cell = g.cell(4, 3);
    // Two opposite corners of the cell are sampled, clear of the grid lines and the figures, to
    // show that the colour fills it. The next day's cell must keep the plain face colour.
    EXPECT_EQ(image.pixel(cell.left() + 2, cell.top() + 2), highlight);
    EXPECT_EQ(image.pixel(cell.right() - 1, cell.bottom() - 1), highlight);
    EXPECT_EQ(image.pixel(g.cell(4, 4).left() + 3, g.cell(4, 4).top() + 3), face);
    // The weekday header is red in the first and last column.
    auto hasRed = [&](const QRect& r) {
        for (int py = r.top(); py <= r.bottom(); ++py)
            for (int px = r.left(); px <= r.right(); ++px) {
                const QColor c = image.pixelColor(px, py);
                if (c.red() > 180 && c.green() < 120 && c.blue() < 120) return true;
            }
        return false;
    };
    // Two pixels are trimmed on each side to keep the grid lines out. The colour goes by position,
    // so in this Monday week it marks Monday and Sunday, and column 3 proves the search can fail.
    EXPECT_TRUE(hasRed(g.cell(0, 1).adjusted(2, 2, -2, -2)));
    EXPECT_TRUE(hasRed(g.cell(0, 7).adjusted(2, 2, -2, -2)));
    EXPECT_FALSE(hasRed(g.cell(0, 3).adjusted(2, 2, -2, -2)));
    // The arrows are black.
    EXPECT_EQ(image.pixel(13, 13), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(g.gridRight - 13, 13), qRgb(0, 0, 0));
}

TEST(CalendarPaint, DialogPicture) {
    edittest::Recorder recorder;
    QWidget window;
    window.resize(300, 80);
    auto* sle = new QLineEdit(&window);
    sle->setGeometry(10, 10, 120, 24);
    sle->setText(QStringLiteral("17/12/2026"));
    window.show();
    DLGGQCALENDAR dialog(&window, sle);
    dialog.show();
    const QImage image = dialog.grab().toImage();
    ASSERT_TRUE(image.save(edittest::shotPath(QStringLiteral("edit-calendar-dialog.png"))));
    EXPECT_EQ(dialog.ODCCALENDAR->CURRENTDATE(), QDate(2026, 12, 17));
    // The calendar sits in a sunken client edge; its grid fills what is inside.
    GQCALENDAR* calendar = dialog.ODCCALENDAR;
    EXPECT_EQ(calendar->frameShape(), QFrame::WinPanel);
    EXPECT_EQ(calendar->frameShadow(), QFrame::Sunken);
    ASSERT_EQ(calendar->frameWidth(), 2);
    // The edge takes two pixels on each side, hence the 4. Dividing and multiplying by 7 rounds
    // down to whole columns.
    EXPECT_EQ(calendar->geometryOfGrid().gridWidth, (calendar->width() - 4) / 7 * 7);
    const QImage framed = calendar->grab().toImage();
    const QRgb face = GQCALENDAR::buttonFace().rgb();
    const int middle = framed.height() / 2;
    // Sampled at half height to stay clear of the corners: a sunken edge is dark on the left and
    // light on the right.
    EXPECT_EQ(framed.pixel(0, middle), calendar->palette().color(QPalette::Dark).rgb());
    EXPECT_NE(framed.pixel(1, middle), face);
    EXPECT_EQ(framed.pixel(framed.width() - 1, middle), calendar->palette().color(QPalette::Light).rgb());
    // The box under the caption starts inside the edge.
    EXPECT_EQ(framed.pixel(2, 2 + 24), qRgb(255, 255, 255));
    EXPECT_EQ(framed.pixel(2 + 50, 2 + 24), qRgb(128, 128, 128));
}

} // namespace
