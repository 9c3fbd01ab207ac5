/*
 * Draws a month calendar by hand and lets the user pick a day by mouse or keyboard. The state
 * turns on dCurrent: presses, keys and commands change it, and paintEvent derives caption, day
 * numbers and highlight from it. m_geo, measured in the constructor, maps rows and columns to
 * pixels for painting and hit tests alike, while paintEvent records the clickable caption areas. A
 * finished choice is written to the parent as the DSELECTED property before the window closes.
 * DLGGQCALENDAR wraps the calendar in a modal dialog placed below an edit.
 */
#include "gqcalendar.h"

#include "editsupport.h"
#include "platform/core/rt.h"
#include "rightsle.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace edit {

// ---- plain functions -------------------------------------------------------

QDate FIRSTDAYOFMONTH(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate LASTDAYOFMONTH(const QDate& date) {
    if (!date.isValid()) return {};
    const QDate next =
        date.month() == 12 ? QDate(date.year() + 1, 1, 1) : QDate(date.year(), date.month() + 1, 1);
    // Stepping back from the next month's first day works for any month length: February 1996 goes
    // through 1 March to the 29th.
    return next.addDays(-1);
}

QDate DATEDEC(const QDate& date, int days) {
    return date.addDays(-days);
}

bool ISLEAPYEAR(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The far edges count as inside, one pixel beyond QRect's own right and bottom: with left 10 and
// width 20, x 30 is still in.
bool POINTINSIDE(const QRect& rect, int x, int y) {
    return rect.left() <= x && x <= rect.left() + rect.width() && rect.top() <= y &&
           y <= rect.top() + rect.height();
}

int GETMONTH(int commandId) {
    return commandId - 3000;
}

QDate calendarMoveMonths(const QDate& date, int months) {
    if (!date.isValid()) return date;
    // General month arithmetic: any number of months, the year carried.
    const int index = date.year() * 12 + (date.month() - 1) + months;
    // Plain division truncates towards zero, so a negative index is rounded down by hand: -1 gives
    // year -1 and month 12.
    const int year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    const int month = index - year * 12 + 1;
    // 31 January 2023 plus one month has index 2023 * 12 + 0 + 1 = 24277, so year 2023 and month
    // 2, and the day drops from 31 to 28.
    const int day = std::min(date.day(), QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

QDate calendarMoveYears(const QDate& date, int years) {
    if (!date.isValid()) return date;
    const int year = date.year() + years;
    int day = date.day();
    // One year on from 29 February 2024 gives 28 February 2025. QDate has no year 0, so reaching
    // it yields an invalid date that the caller has to check for.
    if (date.month() == 2 && day == 29 && !ISLEAPYEAR(year)) day = 28;
    return QDate(year, date.month(), day);
}

CalendarGeometry CalendarGeometry::of(int width, int height) {
    CalendarGeometry g;
    g.width = width;
    g.height = height;
    // Rounded down to a multiple of 7 so that the columns share one whole width: 150 pixels give
    // 147 and a cw of 21. A control too small for a grid gets 0, so cw and rh must be tested
    // before dividing by them.
    g.gridWidth = std::max(0, (width - g.gridLeft) / 7 * 7);
    g.gridRight = g.gridLeft + g.gridWidth;
    g.gridHeight = std::max(0, (height - g.captionHeight) / 6 * 6);
    g.gridBottom = g.gridTop + g.gridHeight;
    g.cw = g.gridWidth / 7;
    // Seven rows share the height, the weekday header and six weeks: a gridHeight of 120 gives 17,
    // with one pixel left over.
    g.rh = g.gridHeight / 7;
    return g;
}

// Row 0 is the weekday header and rows 1 to 6 are the weeks; columns count from 1.
QRect CalendarGeometry::cell(int row, int column) const {
    const int left = gridLeft + cw * (column - 1);
    const int top = gridTop + rh * row;
    return QRect(left, top, cw, rh);
}

int castDate2Column(const QDate& date, int firstDay) {
    const int dow = date.dayOfWeek() % 7 + 1; // 1 Sunday ... 7 Saturday
    // firstDay counts from 1 for Sunday. With Monday first (2), a Sunday gives 1 - 1 = 0 and wraps
    // to column 7.
    int column = dow - (firstDay - 1);
    if (column <= 0) column += 7;
    return column;
}

int currentRowNumber(const QDate& date, int firstDay) {
    // With the month's first in column 6, day 2 gives (2 + 6 - 2) / 7 + 1 = 1 and day 3 gives 2.
    // The latest case, day 31 after a start in column 7, is row 6.
    return (date.day() + castDate2Column(FIRSTDAYOFMONTH(date), firstDay) - 2) / 7 + 1;
}

QDate castRowCol2Date(const QDate& current, int row, int column, int firstDay) {
    const QDate first = FIRSTDAYOFMONTH(current);
    // The inverse of the two functions above: with the first in column 6, row 2, column 1 is 7 + 1
    // - 6 = 2 days later, the 3rd. Blank cells give days of the neighbouring months, so callers
    // check the month.
    return first.addDays(7 * (row - 1) + (column - castDate2Column(first, firstDay)));
}

// ---- the year spinner ------------------------------------------------------

namespace {

const int kFirstYear = 1752;
const int kLastYear = 2999;

// The up-down control beside the year editor: its upper half counts up, its
// lower half down, within 1752 to 2999, and writes the year into the edit.
class YearSpinner : public QWidget {
  public:
    YearSpinner(QWidget* parent, QLineEdit* buddy, int position)
        : QWidget(parent), m_buddy(buddy), m_position(position) {
        // A press on the arrows leaves the focus with the year: the
        // calendar taking it would close the editor under the press.
        setFocusPolicy(Qt::ClickFocus);
        setFocusProxy(buddy);
    }
    void step(int delta) {
        // A start outside the range moves to the nearest limit at the first step: from 1700 either
        // arrow gives 1752.
        const int next = std::clamp(m_position + delta, kFirstYear, kLastYear);
        if (next == m_position) return;
        m_position = next;
        if (m_buddy) m_buddy->setText(QString::number(m_position));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, GQCALENDAR::buttonFace());
        p.setPen(QColor(128, 128, 128));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawLine(0, r.height() / 2, r.width() - 1, r.height() / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const int cx = r.width() / 2;
        const int q = r.height() / 4;
        p.drawPolygon(QPolygon({QPoint(cx - 3, q + 2), QPoint(cx + 3, q + 2), QPoint(cx, q - 1)}));
        const int b = r.height() - q;
        p.drawPolygon(QPolygon({QPoint(cx - 3, b - 2), QPoint(cx + 3, b - 2), QPoint(cx, b + 1)}));
    }
    void mousePressEvent(QMouseEvent* event) override { step(event->position().y() < height() / 2 ? 1 : -1); }

  private:
    QPointer<QLineEdit> m_buddy;
    int m_position;
};

// A line as the classic line-to draws it: the end point is left out.
void lineTo(QPainter& p, QPoint from, QPoint to) {
    // For horizontal and vertical lines only. drawLine includes both ends, so the end is pulled
    // back one pixel towards the start: 0 to 10 is drawn as 0 to 9, and a line without length
    // draws nothing.
    if (from == to) return;
    QPoint end = to;
    if (from.x() == to.x())
        end.ry() += from.y() < to.y() ? -1 : 1;
    else
        end.rx() += from.x() < to.x() ? -1 : 1;
    p.drawLine(from, end);
}

} // namespace

// ---- the calendar ----------------------------------------------------------

QColor GQCALENDAR::buttonFace() {
    return QColor(212, 208, 200);
}
QColor GQCALENDAR::activeCaption() {
    return QColor(10, 36, 106);
}
QColor GQCALENDAR::captionText() {
    return QColor(255, 255, 255);
}

GQCALENDAR::GQCALENDAR(QWidget* owner, int id, const QPoint& point, const QSize& size, bool clientEdge)
    : QFrame(owner) {
    setObjectName(QStringLiteral("CALENDAR"));
    setProperty("id", id);
    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        aMonthNames << locale.monthName(m, QLocale::LongFormat);
    // Frame and geometry come before the measuring, because both change contentsRect.
    if (clientEdge) setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setGeometry(QRect(point, size));
    m_geo = CalendarGeometry::of(contentsRect().width(), contentsRect().height());
    HWHITEPEN = QPen(QColor(255, 255, 255), 0);
    HGREYPEN = QPen(QColor(128, 128, 128), 0);
    dCurrent = today();
    const uint first = firstDayFromLocale(QLocale::system());
    setFIRSTDAYOFTHEWEEK(int(first));
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that paintEvent covers every pixel, so the full background fill there has to
    // stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

GQCALENDAR::~GQCALENDAR() = default;

int GQCALENDAR::setFIRSTDAYOFTHEWEEK(int day) {
    // A day out of range becomes 1, Sunday, yet the value returned is the one passed in. The new
    // order shows at the next repaint.
    nFirstDay = day >= 1 && day <= 7 ? day : 1;
    return day;
}

QDate GQCALENDAR::setCURRENTDATE(const QDate& date) {
    if (!date.isValid() || date == dCurrent) return date;
    if (date.year() == dCurrent.year() && date.month() == dCurrent.month())
        moveHighlight(date);
    else {
        dCurrent = date;
        update();
    }
    return date;
}

// The date must lie in the month shown, since the caption and the other days are not repainted.
// The old cell is measured before dCurrent changes, because row and column follow from it; the
// margin takes in the grid lines around the cell.
void GQCALENDAR::moveHighlight(const QDate& date) {
    // Only the two cells change.
    const QRect before =
        m_geo.cell(CURRENTROWNUMBER(), CURRENTCOLUMNNUMBER()).adjusted(-1, -1, 2, 2).translated(origin());
    dCurrent = date;
    const QRect after =
        m_geo.cell(CURRENTROWNUMBER(), CURRENTCOLUMNNUMBER()).adjusted(-1, -1, 2, 2).translated(origin());
    update(before);
    update(after);
}

void GQCALENDAR::MOVEDAYS(int n) {
    const QDate next = dCurrent.addDays(n);
    // A step that leaves the month, such as 31 January plus 1, changes caption and grid and so
    // needs the full repaint.
    if (next >= FIRSTDAYOFMONTH(dCurrent) && next <= LASTDAYOFMONTH(dCurrent)) {
        moveHighlight(next);
    } else {
        dCurrent = next;
        update();
    }
}

void GQCALENDAR::MOVEMONTHS(int n) {
    dCurrent = calendarMoveMonths(dCurrent, n);
    update();
}

void GQCALENDAR::MOVEYEARS(int n) {
    const QDate next = calendarMoveYears(dCurrent, n);
    if (!next.isValid()) return; // a year that gives no date keeps the date
    dCurrent = next;
    update();
}

void GQCALENDAR::COMMAND(int id) {
    // In October, id 3002 gives 2 - 10 = -8 months, February of the same year. Ids outside the
    // range are ignored.
    if (id >= 3001 && id <= 3012) MOVEMONTHS(GETMONTH(id) - dCurrent.month());
}

void GQCALENDAR::EDITMONTH() {
    QMenu menu(this);
    for (int m = 1; m <= 12; ++m)
        menu.addAction(aMonthNames.value(m - 1))->setData(3000 + m);
    // The menu's top is the caption's bottom edge, right under the name.
    const QPoint corner(m_rcMonthName.left(), m_rcMonthName.top() + m_rcMonthName.height());
    // m_rcMonthName is relative to the contents area, hence the added origin. The menu lives on
    // the stack and owns the chosen action, so the action is used before returning.
    QAction* chosen = popUpMenu(&menu, mapToGlobal(origin() + corner));
    if (chosen) COMMAND(chosen->data().toInt());
}

void GQCALENDAR::EDITYEAR() {
    // Takes over the year of an editor still open, so that there is one at a time.
    closeYearEditor();
    auto* yearEdit = new QLineEdit(this);
    yearEdit->setObjectName(QStringLiteral("yearEdit"));
    yearEdit->setProperty("id", int(YearEditId));
    const QRect year = m_rcYear.translated(origin());
    yearEdit->setGeometry(year);
    yearEdit->setText(QStringLiteral("%1").arg(dCurrent.year(), 4));
    yearEdit->installEventFilter(this);
    OYEARSLE = yearEdit;
    auto* spinner = new YearSpinner(this, yearEdit, dCurrent.year());
    spinner->setObjectName(QStringLiteral("yearSpinner"));
    spinner->setProperty("id", int(YearSpinnerId));
    spinner->setGeometry(year.left() + year.width(), year.top() + year.height() - 20, 20, 20);
    oYearSpinner = spinner;
    yearEdit->show();
    spinner->show();
    // When the focus later comes back to the calendar, focusInEvent takes the year and closes the
    // editor.
    yearEdit->setFocus();
}

void GQCALENDAR::closeYearEditor() {
    if (!OYEARSLE) return;
    const QString typed = OYEARSLE->text().trimmed();
    bool ok = false;
    const int year = typed.toInt(&ok);
    // Applied as a difference: 2001 typed over 1996 moves by 5, with the 29 February rule of
    // calendarMoveYears. Text that is not a number leaves the date alone.
    if (ok) MOVEYEARS(year - dCurrent.year());
    OYEARSLE->hide();
    // Deleted later rather than at once, because this can run from eventFilter while a key event
    // of this very edit is being handled.
    OYEARSLE->deleteLater();
    OYEARSLE = nullptr;
    if (oYearSpinner) {
        oYearSpinner->hide();
        oYearSpinner->deleteLater();
    }
    oYearSpinner = nullptr;
}

bool GQCALENDAR::eventFilter(QObject* watched, QEvent* event) {
    if (watched == OYEARSLE.data() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            if (auto* spinner = static_cast<YearSpinner*>(oYearSpinner.data()))
                spinner->step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
            // The year is taken and the calendar has the keys again.
            closeYearEditor();
            // The release of this Enter then goes to the calendar, which never saw its press, so
            // keyReleaseEvent does not close the window as well.
            setFocus();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void GQCALENDAR::focusInEvent(QFocusEvent* event) {
    closeYearEditor();
    QFrame::focusInEvent(event);
}

bool GQCALENDAR::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Every key comes to the calendar, Tab included.
        auto* key = static_cast<QKeyEvent*>(event);
        // Caught before QFrame::event, which would use Tab to move the focus.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == CommandEvent::eventType()) {
        COMMAND(static_cast<CommandEvent*>(event)->id());
        // True for every command, so sendCommand reports it as taken even when COMMAND ignores the
        // id.
        return true;
    }
    return QFrame::event(event);
}

void GQCALENDAR::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Drawn in widget coordinates, before the clip and the shift to the contents area that all
    // later drawing relies on.
    drawFrame(&p);
    const CalendarGeometry& g = m_geo;
    p.setClipRect(contentsRect());
    p.translate(origin());
    p.fillRect(QRect(0, 0, g.width, g.height), buttonFace());

    // The box under the caption.
    {
        const int left = 0, top = 0, right = g.gridRight, bottom = g.gridTop - 1;
        p.setPen(HWHITEPEN);
        lineTo(p, {left, bottom}, {left, top});
        lineTo(p, {left, top}, {right, top});
        p.setPen(HGREYPEN);
        lineTo(p, {right, top}, {right, bottom});
        lineTo(p, {right, bottom}, {left, bottom});
    }

    // DRAWOUTLINE: the inner grid lines, white with grey beneath.
    auto drawOutline = [&]() {
        for (int i = 1; i <= 6; ++i) {
            const int y = g.gridTop + i * g.rh;
            p.setPen(HWHITEPEN);
            lineTo(p, {g.gridLeft, y}, {g.gridRight, y});
            p.setPen(HGREYPEN);
            lineTo(p, {g.gridLeft, y + 1}, {g.gridRight, y + 1});
        }
        for (int j = 1; j <= 6; ++j) {
            const int x = g.gridLeft + j * g.cw;
            p.setPen(HWHITEPEN);
            lineTo(p, {x, g.gridTop}, {x, g.gridBottom});
            p.setPen(HGREYPEN);
            lineTo(p, {x + 1, g.gridTop}, {x + 1, g.gridBottom});
        }
    };
    drawOutline();

    // DRAWDAYS: the caption, the weekday header and the day numbers.
    const QDate first = FIRSTDAYOFMONTH(dCurrent);
    const QDate last = LASTDAYOFMONTH(dCurrent);
    const QLocale locale;
    const QRect caption(0, 0, g.width, g.captionHeight - 2);
    const QString monthName = locale.monthName(first.month(), QLocale::LongFormat);
    const QString year = QStringLiteral("%1").arg(first.year(), 4);
    const QString captionText = monthName + QLatin1Char(' ') + year;
    // The caption is written in the control's own font.
    p.setFont(font());
    const QFontMetrics cm(font());
    const int textWidth = cm.horizontalAdvance(captionText);
    const int textHeight = cm.height();
    const int x = (caption.width() >> 1) - (textWidth >> 1);
    const int y = (caption.height() >> 1) - (textHeight >> 1);
    p.fillRect(caption, buttonFace());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(x, y, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop, captionText);
    const int monthWidth = cm.horizontalAdvance(monthName + QLatin1Char(' '));
    // Kept for mousePressEvent. They follow the text just drawn, so month names of different
    // widths get matching click areas.
    m_rcMonthName = QRect(x, y, monthWidth, caption.bottom() + 1 - y);
    m_rcYear = QRect(x + monthWidth, y, cm.horizontalAdvance(year), caption.bottom() + 1 - y);

    p.setFont(font());
    // 20 October 1996 was a Sunday, so adding nFirstDay - 1 days lands on the first day of the
    // week: 2 gives Monday the 21st.
    const QDate base = QDate(1996, 10, 20).addDays(nFirstDay - 1);
    for (int i = 0; i < 7; ++i) {
        const QDate day = base.addDays(i);
        const QString name = locale.dayName(day.dayOfWeek(), QLocale::LongFormat).left(3);
        const QRect r(g.gridLeft + (i * g.gridWidth) / 7, g.gridTop + 1, g.cw, g.rh);
        p.setPen(i == 0 || i == 6 ? QColor(255, 0, 0) : QColor(0, 0, 0));
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name);
    }
    p.setPen(QColor(0, 0, 0));
    int column = castDate2Column(first, nFirstDay);
    int row = 1;
    const qint64 days = first.daysTo(last) + 1;
    for (int d = 1; d <= days; ++d) {
        p.drawText(g.textRect(row, column), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("%1").arg(d, 2));
        if (column == 7) {
            column = 1;
            ++row;
        } else {
            ++column;
        }
    }

    // DRAWARROWS.
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    // The arrows lie 10 to 14 pixels in from the left edge and from gridRight, inside the 20 pixel
    // strips that mousePressEvent treats as buttons.
    p.drawPolygon(QPolygon({QPoint(10, 13), QPoint(14, 9), QPoint(14, 17)}));
    p.drawPolygon(
        QPolygon({QPoint(g.gridRight - 10, 13), QPoint(g.gridRight - 14, 9), QPoint(g.gridRight - 14, 17)}));
    p.setBrush(Qt::NoBrush);

    // HIGHLIGHTDAY.
    const QRect cell = g.cell(CURRENTROWNUMBER(), CURRENTCOLUMNNUMBER());
    // Painted last: the fill covers the black number drawn above, and the day is then written
    // again in the caption's text colour.
    p.fillRect(cell.adjusted(1, 1, -1, -1), activeCaption());
    p.setPen(GQCALENDAR::captionText());
    p.drawText(g.textRect(CURRENTROWNUMBER(), CURRENTCOLUMNNUMBER()), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("%1").arg(dCurrent.day(), 2));
}

void GQCALENDAR::mousePressEvent(QMouseEvent* event) {
    // Any button: the caption buttons and the days answer every press.
    closeYearEditor();
    setFocus();
    const int x = int(event->position().x()) - origin().x();
    const int y = int(event->position().y()) - origin().y();
    // Read after the editor is closed, which may have moved dCurrent to another year.
    const QDate d0 = dCurrent;
    if (y > m_geo.captionHeight) {
        if (m_geo.rh <= 0 || m_geo.cw <= 0) return;
        const int row = (y - 25) / m_geo.rh;
        const int column = x / m_geo.cw + 1;
        if (row > 0 && column > 0) {
            const QDate date = CASTROWCOL2DATE(row, column);
            // With the month's first in column 6, a press in row 1, column 2 means four days
            // before it: a blank cell, which is ignored.
            if (date >= FIRSTDAYOFMONTH(d0) && date <= LASTDAYOFMONTH(d0)) moveHighlight(date);
        }
        return;
    }
    if (x < 20)
        MOVEMONTHS(-1);
    else if (x > m_geo.gridRight - 20)
        MOVEMONTHS(1);
    else if (POINTINSIDE(m_rcMonthName, x, y))
        EDITMONTH();
    else if (POINTINSIDE(m_rcYear, x, y))
        EDITYEAR();
}

void GQCALENDAR::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_geo.rh <= 0 || m_geo.cw <= 0) return;
    const int x = int(event->position().x()) - origin().x();
    const int y = int(event->position().y()) - origin().y();
    const int row = (y - 25) / m_geo.rh;
    const int column = x / m_geo.cw + 1;
    if (y > m_geo.captionHeight + m_geo.rh && row > 0 && column > 0) {
        const QDate date = CASTROWCOL2DATE(row, column);
        if (date >= FIRSTDAYOFMONTH(dCurrent) && date <= LASTDAYOFMONTH(dCurrent)) {
            // The first press of the double click has already moved dCurrent to this day, so that
            // is what is handed over. It has to happen before closing: done(0) carries the same
            // code as a rejection, so only the property shows that a day was chosen.
            handToOwner();
            if (auto* dialog = qobject_cast<QDialog*>(parentWidget()))
                dialog->done(0);
            else if (parentWidget() && parentWidget()->isWindow())
                parentWidget()->close();
        }
    }
}

void GQCALENDAR::handToOwner() {
    // Escape closes the window without coming here, so the property is left untouched when nothing
    // was chosen.
    if (parentWidget()) parentWidget()->setProperty("DSELECTED", dCurrent);
}

void GQCALENDAR::closeOwner() {
    if (parentWidget()) parentWidget()->window()->close();
}

void GQCALENDAR::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        MOVEDAYS(-1);
        break;
    case Qt::Key_Right:
        MOVEDAYS(1);
        break;
    case Qt::Key_Up:
        MOVEDAYS(-7);
        break;
    case Qt::Key_Down:
        MOVEDAYS(7);
        break;
    case Qt::Key_PageUp:
        MOVEMONTHS(-1);
        break;
    case Qt::Key_PageDown:
        MOVEMONTHS(1);
        break;
    case Qt::Key_Home:
        moveHighlight(FIRSTDAYOFMONTH(dCurrent));
        break;
    case Qt::Key_End:
        moveHighlight(LASTDAYOFMONTH(dCurrent));
        break;
    case Qt::Key_Escape:
        closeOwner();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only noted here; the choice is made on the release. Repeats from a held key do not count
        // as a press.
        if (!event->isAutoRepeat()) m_enterPressed = true;
        break;
    default:
        break;
    }
    // Accepted even when unused, so that no key travels on to the dialog, whose own Escape and
    // Enter handling would run.
    event->accept();
}

void GQCALENDAR::keyReleaseEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // Enter counts only when its press came to the calendar too, so a
        // release left over from the key that opened the pop-up does nothing.
        if (m_enterPressed) {
            m_enterPressed = false;
            handToOwner();
            closeOwner();
        }
    }
    event->accept();
}

// ---- the pop-up dialog -----------------------------------------------------

DLGGQCALENDAR::DLGGQCALENDAR(QWidget* owner, QLineEdit* edit)
    : QDialog(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("DLGGQCALENDAR"));
    setWindowTitle(QStringLiteral("Calendar"));
    setModal(true);
    // The dialog's measures are in dialog units of its font.
    const QFontMetrics fm(font());
    // The average letter width, rounded: 312 pixels for the 52 letters give (312 / 26 + 1) / 2 =
    // 6. A horizontal unit is a quarter of that and a vertical one an eighth of the font height,
    // so 171 units across are 171 * 6 / 4 = 256 pixels.
    const int baseX = std::max(
        1,
        (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 +
         1) /
            2);
    const int baseY = std::max(1, fm.height());
    auto dx = [&](int units) { return units * baseX / 4; };
    auto dy = [&](int units) { return units * baseY / 8; };
    setFixedSize(dx(171), dy(91));
    ODCCALENDAR = new GQCALENDAR(this, 100, QPoint(dx(2), dy(2)), QSize(dx(165), dy(86)), true);
    ODCCALENDAR->setFocus();
    POSTINIT(owner, edit);
}

void DLGGQCALENDAR::POSTINIT(QWidget* owner, QLineEdit* edit) {
    // Without an edit the calendar keeps today and the locale's first weekday, and the dialog is
    // not moved.
    if (!edit) return;
    const QDate d = rt::dateFromText(edit->text());
    const QPoint origin = edit->pos();
    const QSize size = edit->size();
    const bool alignLeft = edit->property("LALIGNCALENDARLEFT").toBool();
    // An unset property reads as false, so the dialog starts at the edit's right end: an edit at
    // (40, 60) sized 100 by 22 gives (140, 82), or (40, 82) when aligned left.
    const int x = alignLeft ? origin.x() : origin.x() + size.width();
    const QPoint topLeft(x, origin.y() + size.height());
    QWidget* frame = edit->parentWidget() ? edit->parentWidget() : owner;
    // The edit's position is relative to its parent, so the parent does the mapping to the screen.
    move(frame ? frame->mapToGlobal(topLeft) : topLeft);
    ODCCALENDAR->setCURRENTDATE(d.isValid() ? d : today());
    const QVariant first = edit->property("FIRSTDAYOFTHEWEEK");
    // Without the property the week starts on Sunday, replacing the locale's choice made in the
    // calendar's constructor.
    ODCCALENDAR->setFIRSTDAYOFTHEWEEK(first.isValid() ? first.toInt() : 1);
}

// ---- the context menu ------------------------------------------------------

GQDATESLECONTEXTMENU::GQDATESLECONTEXTMENU(QWidget* parent) : QMenu(QStringLiteral("&File"), parent) {
    setObjectName(QStringLiteral("GQDATESLECONTEXTMENU"));
    setProperty("id", 7753);
    menuAction()->setData(7753);
    // The data holds command ids of the kind sendCommand takes, so a chosen action can be told by
    // its id rather than its text.
    addAction(QStringLiteral("&Today"))->setData(int(CmdToday));
    addAction(QStringLiteral("&Calendar..."))->setData(int(CmdCalendar));
}

} // namespace edit
