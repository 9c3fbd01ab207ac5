/*
 * The edits here pair a text field with a small bitmap button placed beside it, and the button
 * holds a pointer back to its edit. A left release on a button either sends the edit a command or
 * calls the same handler as a double click in the edit, so both routes end in one place. That
 * handler fills the text from a file dialog or calls a named method of the parent. The timer edit
 * has no button: its timer events rewrite the text from the clock.
 */
#include "companions.h"

#include "editbitmaps.h"
#include "editsupport.h"
#include "gqcalendar.h"
#include "platform/callbyname.h"
#include "platform/core/rt.h"
#include "platform/uiservices.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTime>
#include <QTimerEvent>

namespace edit {

// ---- the bitmap button -----------------------------------------------------

QBBITMAPBUTTON::QBBITMAPBUTTON(QWidget* owner, int id, const QPoint& point, const QSize& size,
                               const QString& text, bool tabStop)
    : QPushButton(text, owner) {
    setProperty("id", id);
    setGeometry(QRect(point, size));
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // Without this, Enter in a dialog could press the button while it has the focus.
    setAutoDefault(false);
}

// In two-state mode LINSTATE marks the press that latched the button. First click: the press sets
// both flags, the release clears only LINSTATE, so LDOWN stays true. Second click: the press
// changes nothing because LDOWN is already true, and the release, finding LINSTATE false, clears
// LDOWN.
void QBBITMAPBUTTON::SETSTATE(bool press) {
    if (!LTWOSTATE) {
        LDOWN = press;
    } else if (press && !LDOWN) {
        LINSTATE = true;
        LDOWN = true;
    } else if (!press && LINSTATE) {
        LINSTATE = false; // the press that latched it ends: it stays down
    } else if (!press) {
        LDOWN = false;
    }
    update();
}

// The base painting is not called, so no frame, caption or focus mark appears; with a null picture
// nothing is drawn.
void QBBITMAPBUTTON::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap& picture = LDOWN ? HBITMAPDOWN : HBITMAPUP;
    if (!picture.isNull()) p.drawPixmap(0, 0, picture); // not stretched
}

void QBBITMAPBUTTON::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SETSTATE(true);
    QPushButton::mousePressEvent(event);
}

void QBBITMAPBUTTON::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SETSTATE(false);
    QPushButton::mouseReleaseEvent(event);
}

void QBBITMAPBUTTON::keyPressEvent(QKeyEvent* event) {
    // A held key repeats as press and release pairs, which would flip a latching button again and
    // again.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) SETSTATE(true);
    QPushButton::keyPressEvent(event);
}

void QBBITMAPBUTTON::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) SETSTATE(false);
    QPushButton::keyReleaseEvent(event);
}

// For handlers that skip the base release: SETSTATE resets the drawn state and setDown the one
// QPushButton keeps, since the base class does not see the release. No clicked signal follows.
void QBBITMAPBUTTON::swallowRelease() {
    SETSTATE(false);
    setDown(false);
}

// ---- the companion buttons -------------------------------------------------

DATEPB::DATEPB(QWidget* owner, int id, const QPoint& point, const QSize& size, DATESLE* edit)
    : QBBITMAPBUTTON(owner, id, point, size, {}, true), OSLE(edit) {
    HBITMAPUP = loadEditBitmap(QStringLiteral("IBM_CALUP"));
    HBITMAPDOWN = loadEditBitmap(QStringLiteral("IBM_CALDN"));
}

void DATEPB::mouseReleaseEvent(QMouseEvent* event) {
    // For a read-only or missing edit the release takes the ordinary button path instead.
    if (event->button() == Qt::LeftButton && OSLE && !OSLE->READONLY()) {
        swallowRelease();
        sendCommand(OSLE, CmdCalendar);
        return;
    }
    QBBITMAPBUTTON::mouseReleaseEvent(event);
}

FILEPB::FILEPB(QWidget* owner, int id, const QPoint& point, const QSize& size, FILESLE* edit)
    : QBBITMAPBUTTON(owner, id, point, size, {}, true), OSLE(edit) {
    HBITMAPUP = loadEditBitmap(QStringLiteral("IBM_MAGNIFUP"));
    HBITMAPDOWN = loadEditBitmap(QStringLiteral("IBM_MAGNIFDN"));
}

void FILEPB::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The button is let up before the dialog opens, so it is not drawn pressed while the
        // dialog is shown.
        swallowRelease();
        if (OSLE && !OSLE->READONLY()) OSLE->MOUSEBUTTONDOUBLECLICK(nullptr);
        return;
    }
    QBBITMAPBUTTON::mouseReleaseEvent(event);
}

SEARCHPB::SEARCHPB(QWidget* owner, int id, const QPoint& point, const QSize& size, SEARCHSLE* edit)
    : QBBITMAPBUTTON(owner, id, point, size, {}, false), OSLE(edit) {
    HBITMAPUP = loadEditBitmap(QStringLiteral("IBM_MAGNIFUP"));
    HBITMAPDOWN = loadEditBitmap(QStringLiteral("IBM_MAGNIFDN"));
}

void SEARCHPB::mouseReleaseEvent(QMouseEvent* event) {
    // Unlike the other two buttons, this one still passes the release on afterwards, so the base
    // class lets it up and can emit clicked.
    if (event->button() == Qt::LeftButton && OSLE && !OSLE->READONLY()) OSLE->MOUSEBUTTONDOUBLECLICK(nullptr);
    QBBITMAPBUTTON::mouseReleaseEvent(event);
}

// An edit at (10, 5) sized 100 by 20 gives a button at x 82, 30 wide and 21 high. It ends at 112,
// and the edit, cut to 70, ends at 80, leaving a gap of 2.
QRect companionGeometry(const QPoint& point, const QSize& size) {
    // The button's top is level with the edit's and it reaches one pixel
    // lower.
    return QRect(point.x() + size.width() - 28, point.y(), 30, size.height() + 1);
}

namespace {

// The button is a child of the owner, not of the edit, so it is a sibling in the owner's
// coordinates. Its place comes from the size passed in, before the edit gives up 30 pixels.
template <class Button, class Edit>
void attachCompanion(Edit* edit, QWidget* owner, int buttonId, const QPoint& point, const QSize& size) {
    const QRect place = companionGeometry(point, size);
    auto* button = new Button(owner, buttonId, place.topLeft(), place.size(), edit);
    edit->OCOMPANIONPB = button;
    button->show();
    edit->resize(edit->width() - 30, edit->height());
}

} // namespace

// ---- the edits ---------------------------------------------------------------

DATESLE::DATESLE(QWidget* owner, int id, const QPoint& point, const QSize& size)
    : RIGHTSLE(owner, id, point, size) {
    attachCompanion<DATEPB>(this, owner, 10101, point, size);
    setFIELDSPEC(FieldSpec::date());
    setCONTEXTMENU(new GQDATESLECONTEXTMENU(this));
    setVALUE(QDate());
    FIRSTDAYOFTHEWEEK = 1;
}

FILESLE::FILESLE(QWidget* owner, int id, const QPoint& point, const QSize& size)
    : RIGHTSLE(owner, id, point, size) {}

// Either property may hold one string, a string list or a variant list. The pattern "*.txt;*.csv"
// described as "Text" becomes "Text (*.txt *.csv)".
QStringList FILESLE::filters() const {
    auto listOf = [](const QVariant& v) {
        if (v.typeId() == QMetaType::QStringList) return v.toStringList();
        if (v.typeId() == QMetaType::QVariantList) {
            QStringList out;
            for (const QVariant& item : v.toList())
                out << item.toString();
            return out;
        }
        return v.isValid() && !v.isNull() ? QStringList{v.toString()} : QStringList{};
    };
    QStringList patterns = listOf(XFILTER);
    QStringList descriptions = listOf(XFILTERDESC);
    // Descriptions given without patterns are replaced as well, so the two lists stay matched.
    if (patterns.isEmpty()) {
        patterns = {QStringLiteral("*.*")};
        descriptions = {QStringLiteral("All FIles")};
    }
    QStringList out;
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        QStringList globs = patterns.at(i).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& glob : globs) {
            glob = glob.trimmed();
            // As a glob, "*.*" would miss names without a dot.
            if (glob == QLatin1String("*.*")) glob = QStringLiteral("*");
        }
        // A pattern with no description at its index is described by its own unsplit text.
        const QString description = descriptions.value(i, patterns.at(i));
        out << QStringLiteral("%1 (%2)").arg(description, globs.join(QLatin1Char(' ')));
    }
    return out;
}

void FILESLE::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        MOUSEBUTTONDOUBLECLICK(event);
    else
        RIGHTSLE::mouseDoubleClickEvent(event);
}

void FILESLE::MOUSEBUTTONDOUBLECLICK(QMouseEvent*) {
    // A read-only field never changes, so it offers no dialog.
    if (READONLY()) return;
    ui::FileDialogRequest request;
    // Type 2 picks a folder, 1 opens a file and other values save one. Cancelling or an empty path
    // leaves the text as it was.
    if (NDIALOGTYPE == 2) {
        request.folderOnly = true;
        request.caption = SFDIALOGCAPTION;
        const ui::FileDialogResult chosen = ui::services().fileDialog(this, request);
        if (!chosen.accepted || chosen.path.isEmpty()) return;
        QString result = chosen.path;
        if (!SDBFNAME.isEmpty()) {
            // The check avoids a double slash: "/data" gives "/data/" before the name is added,
            // while the root "/" stays as it is.
            if (!result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
            result += SDBFNAME;
        }
        setText(result);
        return;
    }
    request.save = NDIALOGTYPE != 1;
    request.fileName = text();
    request.filters = filters();
    const ui::FileDialogResult chosen = ui::services().fileDialog(parentWidget(), request);
    if (chosen.accepted && !chosen.path.isEmpty()) setText(chosen.path);
}

PBFILESLE::PBFILESLE(QWidget* owner, int id, const QPoint& point, const QSize& size)
    : FILESLE(owner, id, point, size) {
    attachCompanion<FILEPB>(this, owner, 10102, point, size);
}

SEARCHSLE::SEARCHSLE(QWidget* owner, int id, const QPoint& point, const QSize& size)
    : RIGHTSLE(owner, id, point, size), SYMMETHOD(QStringLiteral("sleSearch")) {
    attachCompanion<SEARCHPB>(this, owner, 10103, point, size);
}

void SEARCHSLE::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        MOUSEBUTTONDOUBLECLICK(event);
    else
        RIGHTSLE::mouseDoubleClickEvent(event);
}

void SEARCHSLE::MOUSEBUTTONDOUBLECLICK(QMouseEvent*) {
    QObject* owner = parentWidget();
    // An owner without the method is passed over silently. The method receives this edit as a
    // QObject pointer and its current text.
    if (owner && hasMethod(owner, SYMMETHOD))
        callByName(owner, SYMMETHOD, {QVariant::fromValue<QObject*>(this), text()});
}

// ---- the timer edit --------------------------------------------------------

TIMERSLE::TIMERSLE(QWidget* owner, int id, const QPoint& point, const QSize& size)
    : RIGHTSLE(owner, id, point, size) {}

TIMERSLE::~TIMERSLE() {
    if (NTIMERID) killTimer(NTIMERID);
}

// Finished runs plus the current one, cut to whole seconds: with 10 stored and 2700 ms running the
// result is 12.
qint64 TIMERSLE::secondsSoFar() const {
    const qint64 running = NTIMERID ? std::max<qint64>(0, monotonicMs() - FSTART) / 1000 : 0;
    return NSECONDSRUN + running;
}

// Does nothing while already running. The id and start time are set before TIMER shows the first
// value, because the elapsed time is computed from both. After STOP, counting goes on from the
// stored total.
TIMERSLE* TIMERSLE::START() {
    if (NTIMERID == 0) {
        NTIMERID = startTimer(std::max(1, m_interval));
        FSTART = monotonicMs();
        TIMER();
    }
    return this;
}

TIMERSLE* TIMERSLE::STOP() {
    if (NTIMERID != 0) {
        killTimer(NTIMERID);
        // Each stop drops the fraction, so two runs of 1.6 seconds add 2, not 3.
        NSECONDSRUN += std::max<qint64>(0, monotonicMs() - FSTART) / 1000;
        NTIMERID = 0;
    }
    return this;
}

void TIMERSLE::RESET() {
    // Stopping comes first because STOP adds the current run to the total that is then cleared.
    STOP();
    FSTART = 0;
    NSECONDSRUN = 0;
    setText(QStringLiteral("0"));
}

// Styles: 0 time of day, 1 seconds, 2 whole minutes, 3 minutes with decimals; another value leaves
// the text alone.
void TIMERSLE::TIMER() {
    switch (m_style) {
    case 0:
        setText(rt::timeText(QTime::currentTime()));
        break;
    case 1:
        setText(QString::number(secondsSoFar()));
        break;
    case 2:
        setText(QString::number(secondsSoFar() / 60));
        break;
    case 3: {
        // Minutes with hundredths keep the running second's fraction.
        const qint64 running = NTIMERID ? std::max<qint64>(0, monotonicMs() - FSTART) : 0;
        // 60 stored seconds and 30000 ms running give 1.5 minutes.
        setText(rt::numberText((double(NSECONDSRUN) + double(running) / 1000.0) / 60.0, 2));
        break;
    } break;
    default:
        break;
    }
}

void TIMERSLE::timerEvent(QTimerEvent* event) {
    if (NTIMERID && event->timerId() == NTIMERID)
        TIMER();
    else
        RIGHTSLE::timerEvent(event);
}

} // namespace edit
