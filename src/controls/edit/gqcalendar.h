#pragma once
// The month calendar control, its pop-up dialog and the date edit's context
// menu. The calendar shows one month: a caption strip with the month name,
// the year and two arrows, a row of weekday abbreviations and six week rows,
// with the current date highlighted.
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QMenu>
#include <QPen>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QLineEdit;

namespace edit {

// Plain date helpers of the calendar.
QDate FIRSTDAYOFMONTH(const QDate& date);
QDate LASTDAYOFMONTH(const QDate& date);
QDate DATEDEC(const QDate& date, int days);
bool ISLEAPYEAR(int year);
// Bounds inclusive.
bool POINTINSIDE(const QRect& rect, int x, int y);
int GETMONTH(int commandId);

// Month arithmetic of the calendar: the day is clamped to the target month.
QDate calendarMoveMonths(const QDate& date, int months);
// Year steps: 29 February becomes 28 February in a year that is not leap.
QDate calendarMoveYears(const QDate& date, int years);

// The grid of a calendar of a given size.
struct CalendarGeometry {
    int width = 0;
    int height = 0;
    int captionHeight = 25;
    int gridLeft = 0;
    int gridTop = 25;
    int gridWidth = 0;
    int gridHeight = 0;
    int gridRight = 0;
    int gridBottom = 0;
    int cw = 0; // column width
    int rh = 0; // row height

    static CalendarGeometry of(int width, int height);
    // Cell of row 0-6 and column 1-7.
    QRect cell(int row, int column) const;
    // The cell moved down by 2 pixels, where its text goes.
    QRect textRect(int row, int column) const { return cell(row, column).translated(0, 2); }
};

// Grid arithmetic for a first weekday (1 Sunday ... 7 Saturday).
int castDate2Column(const QDate& date, int firstDay);
int currentRowNumber(const QDate& date, int firstDay);
QDate castRowCol2Date(const QDate& current, int row, int column, int firstDay);

// Identifiers of the year editor's edit and spinner.
enum YearEditorId { YearEditId = 1101, YearSpinnerId = 1102 };

class GQCALENDAR : public QFrame {
    Q_OBJECT
  public:
    // With `clientEdge` the control has a sunken client edge around the
    // area it draws in; the grid fills what is inside it.
    GQCALENDAR(QWidget* owner = nullptr, int id = 0, const QPoint& point = {}, const QSize& size = {175, 200},
               bool clientEdge = false);
    ~GQCALENDAR() override;

    const CalendarGeometry& geometryOfGrid() const { return m_geo; }
    QRect rcMonthName() const { return m_rcMonthName; }
    QRect rcYear() const { return m_rcYear; }

    QDate CURRENTDATE() const { return dCurrent; }
    QDate setCURRENTDATE(const QDate& date);
    int FIRSTDAYOFWEEK() const { return nFirstDay; }
    // 1-7; anything else (a missing value included) means Sunday (1).
    int setFIRSTDAYOFTHEWEEK(int day = 1);
    int CURRENTROWNUMBER() const { return currentRowNumber(dCurrent, nFirstDay); }
    int CURRENTCOLUMNNUMBER() const { return castDate2Column(dCurrent, nFirstDay); }
    QDate CASTROWCOL2DATE(int row, int column) const {
        return castRowCol2Date(dCurrent, row, column, nFirstDay);
    }
    int CASTDATE2COLUMN(const QDate& date) const { return castDate2Column(date, nFirstDay); }

    void MOVEDAYS(int n);
    void MOVEMONTHS(int n);
    void MOVEYEARS(int n);
    void EDITMONTH();
    void EDITYEAR();
    // A month chosen from the pop-up (3001-3012).
    void COMMAND(int id);

    QPointer<QLineEdit> OYEARSLE;
    QPointer<QWidget> oYearSpinner;
    QStringList aMonthNames;

    // The colours the control paints with.
    static QColor buttonFace();
    static QColor activeCaption();
    static QColor captionText();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Where the drawing area starts inside the frame.
    QPoint origin() const { return contentsRect().topLeft(); }
    void moveHighlight(const QDate& date);
    void closeYearEditor();
    void handToOwner();
    void closeOwner();

    CalendarGeometry m_geo;
    QDate dCurrent;
    int nFirstDay = 1;
    QRect m_rcMonthName;
    QRect m_rcYear;
    QPen HWHITEPEN;
    QPen HGREYPEN;
    bool m_enterPressed = false;
};

// The pop-up dialog that holds one calendar, opens below a date edit and
// hands the chosen date back in DSELECTED (empty after Esc or the close box).
class DLGGQCALENDAR : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QDate DSELECTED MEMBER DSELECTED)
  public:
    DLGGQCALENDAR(QWidget* owner, QLineEdit* edit);
    GQCALENDAR* ODCCALENDAR = nullptr;
    QDate DSELECTED;

  private:
    void POSTINIT(QWidget* owner, QLineEdit* edit);
};

// The date edit's context menu: the pop-up "&File" (7753) holding "&Today"
// (7754) and "&Calendar..." (7755); each action carries its command id as
// data.
class GQDATESLECONTEXTMENU : public QMenu {
    Q_OBJECT
  public:
    explicit GQDATESLECONTEXTMENU(QWidget* parent = nullptr);
};

} // namespace edit

using edit::DLGGQCALENDAR;
using edit::GQCALENDAR;
using edit::GQDATESLECONTEXTMENU;
