#pragma once
// The edits built on RIGHTSLE and their companion buttons: a date edit with
// a calendar button and the date context menu, a file edit that chooses a
// file or a folder by a dialog (with a magnifier button in PBFILESLE), a
// search edit that asks its owner to search by a method name, and a timer
// edit that shows the time of day or a stopwatch.
#include "rightsle.h"

#include <QPixmap>
#include <QPushButton>
#include <QVariant>

namespace edit {

// A push button drawn with one bitmap while up and another while down,
// optionally latching: one click latches it down, the next lets it up.
class QBBITMAPBUTTON : public QPushButton {
    Q_OBJECT
  public:
    QBBITMAPBUTTON(QWidget* owner, int id, const QPoint& point, const QSize& size, const QString& text = {},
                   bool tabStop = true);

    bool LDOWN = false;
    QPixmap HBITMAPUP;
    QPixmap HBITMAPDOWN;
    bool LTWOSTATE = false;
    bool LINSTATE = false;

    // The state rule for a press (true) or a release (false).
    void SETSTATE(bool press);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A release the button takes for itself: the button is let up all the
    // same, so it never stays drawn pressed.
    void swallowRelease();
};

class DATESLE;
class FILESLE;
class SEARCHSLE;

class DATEPB : public QBBITMAPBUTTON {
    Q_OBJECT
  public:
    DATEPB(QWidget* owner, int id, const QPoint& point, const QSize& size, DATESLE* edit);
    DATESLE* OSLE;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class FILEPB : public QBBITMAPBUTTON {
    Q_OBJECT
  public:
    FILEPB(QWidget* owner, int id, const QPoint& point, const QSize& size, FILESLE* edit);
    FILESLE* OSLE;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class SEARCHPB : public QBBITMAPBUTTON {
    Q_OBJECT
  public:
    SEARCHPB(QWidget* owner, int id, const QPoint& point, const QSize& size, SEARCHSLE* edit);
    SEARCHSLE* OSLE;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Where a companion button goes for an edit made at point and size: its
// right end 2 pixels beyond the edit's, the edit 30 pixels narrower.
QRect companionGeometry(const QPoint& point, const QSize& size);

class DATESLE : public RIGHTSLE {
    Q_OBJECT
  public:
    DATESLE(QWidget* owner, int id, const QPoint& point, const QSize& size);
};

class FILESLE : public RIGHTSLE {
    Q_OBJECT
  public:
    FILESLE(QWidget* owner, int id, const QPoint& point, const QSize& size);

    QString SDBFNAME;
    int NDIALOGTYPE = 1;
    QString SFDIALOGCAPTION;
    QVariant XFILTER;
    QVariant XFILTERDESC;

    void MOUSEBUTTONDOUBLECLICK(QMouseEvent* event) override;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  public:
    // The dialog's filters: each pattern with its description; "*.*" is
    // every file.
    QStringList filters() const;
};

class PBFILESLE : public FILESLE {
    Q_OBJECT
  public:
    PBFILESLE(QWidget* owner, int id, const QPoint& point, const QSize& size);
};

class SEARCHSLE : public RIGHTSLE {
    Q_OBJECT
  public:
    SEARCHSLE(QWidget* owner, int id, const QPoint& point, const QSize& size);
    QString SYMMETHOD;
    void MOUSEBUTTONDOUBLECLICK(QMouseEvent* event) override;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Shows the time of day or a running stopwatch, updated on a timer. The
// stopwatch counts on a monotonic clock in whole seconds.
class TIMERSLE : public RIGHTSLE {
    Q_OBJECT
  public:
    TIMERSLE(QWidget* owner, int id, const QPoint& point, const QSize& size);
    ~TIMERSLE() override;

    int NTIMERID = 0;
    qint64 NSECONDSRUN = 0;
    qint64 FSTART = 0; // milliseconds of the monotonic clock when the run began
    void STYLE(int style) { m_style = style; }
    void INTERVAL(int ms) { m_interval = ms; }

    TIMERSLE* START();
    TIMERSLE* STOP();
    void RESET();
    void TIMER();

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    qint64 secondsSoFar() const;
    int m_style = 1;
    int m_interval = 500;
};

} // namespace edit

using edit::DATEPB;
using edit::DATESLE;
using edit::FILEPB;
using edit::FILESLE;
using edit::PBFILESLE;
using edit::QBBITMAPBUTTON;
using edit::SEARCHPB;
using edit::SEARCHSLE;
using edit::TIMERSLE;
