#pragma once
// RIGHTSLE: a single-line edit whose behaviour follows the field
// specification bound to it. Bound to a number ("N") it takes every keystroke
// itself and edits the value like a pocket calculator in the picture's fixed,
// right-aligned layout; bound to a date ("D") it steps by a day with the
// keypad's plus and minus, opens the calendar on a double click and answers
// the "today" and "calendar" commands; otherwise it is a plain edit.
#include "fieldspec.h"

#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QVariant>
#include <optional>

class QMenu;

namespace edit {

// The first weekday a locale names: 2 for Monday, 1 for Sunday, 0 otherwise.
uint firstDayFromLocale(const QLocale& locale);

class RIGHTSLE : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool LALIGNCALENDARLEFT MEMBER LALIGNCALENDARLEFT)
    Q_PROPERTY(uint FIRSTDAYOFTHEWEEK MEMBER FIRSTDAYOFTHEWEEK)
    Q_PROPERTY(QString TEXTVALUE READ TEXTVALUE WRITE setTEXTVALUE)
  public:
    // owner, identifier, point and dimension; an empty dimension leaves the
    // size to the owner.
    explicit RIGHTSLE(QWidget* owner = nullptr, int id = 0, const QPoint& point = {}, const QSize& size = {});

    QPointer<QWidget> OCOMPANIONPB;
    bool LPENDINGMINUS = false;
    bool LREPLACEALL = true;
    bool LALIGNCALENDARLEFT = true;
    uint FIRSTDAYOFTHEWEEK = 0;

    int id() const { return m_id; }

    // The field specification; none makes a plain edit.
    const std::optional<FieldSpec>& FIELDSPEC() const { return m_spec; }
    void setFIELDSPEC(const std::optional<FieldSpec>& spec);

    QString TEXTVALUE() const { return text(); }
    void setTEXTVALUE(const QString& text) { setText(text); }
    // The value: a number, a date or the text, by the field specification.
    QVariant VALUE() const;
    void setVALUE(const QVariant& value);

    bool READONLY() const { return isReadOnly(); }
    void setREADONLY(bool on) { setReadOnly(on); }

    // ZEROPAD: the value as a whole number with leading zeros, as long as the text.
    QString ZEROPAD() const;
    void ENABLE();
    void DISABLE();

    // The numeric keystroke engine on this edit's text and selection.
    void PROCESSNUM(int code, bool keyDown);
    // Date mode: the keypad's plus (107) or minus (109) steps one day.
    void CALKEYDOWN(int code);
    // Date mode: the calendar pop-up; a chosen date becomes the value.
    RIGHTSLE* SHOWCALENDAR();
    void INVALIDACTION();
    // The edit's context menu (not owned), or none for the standard one.
    void setCONTEXTMENU(QMenu* menu) { m_contextMenu = menu; }
    QMenu* CONTEXTMENU() const { return m_contextMenu; }

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  public:
    // Date mode: a left double click opens the calendar; otherwise the
    // standard edit's handling.
    virtual void MOUSEBUTTONDOUBLECLICK(QMouseEvent* event);

  private:
    enum class Mode { Plain, Number, Date };
    Mode mode() const;
    bool numericKey(QKeyEvent* event);
    bool dateKey(QKeyEvent* event);
    // Numeric mode: text from the clipboard or an input method, each
    // character typed through the engine as a keystroke.
    void typeText(const QString& text);

    int m_id = 0;
    std::optional<FieldSpec> m_spec;
    QPointer<QMenu> m_contextMenu;
};

} // namespace edit

using edit::RIGHTSLE;
