#pragma once
// ULK_SLE: a single-line edit that filters and rewrites every keystroke by
// its type: "N" a left-aligned number with grouped thousands, "D" a date over
// the mask "  .  .    " with one-key commands, anything else a plain edit.
#include <QLineEdit>

namespace edit {

class ULK_SLE : public QLineEdit {
    Q_OBJECT
  public:
    ULK_SLE(QWidget* owner = nullptr, int id = 0, const QPoint& point = {}, const QSize& size = {},
            const QString& type = QStringLiteral("N"));

    int NDECIMALS = 0;
    int NINTDIGITS = 0;
    QString CBUFFER;
    QString CSLETYPE;
    int NTOTALLEN = 0;

    void SLE_TYPE(const QString& type) { CSLETYPE = type; }
    bool SETLEN(int total = 10, int decimals = 0);
    bool SETBUFFER(const QString& text);
    int SETPOS(int position, int reference, bool toValue = false) const;
    bool READONLY() const { return isReadOnly(); }
    void setREADONLY(bool on) { setReadOnly(on); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    // Number or date: every keystroke goes through the mode's engine.
    bool masked() const;
    bool takesKey(QKeyEvent* event) const;
    // One character or the Backspace or Delete key through the engine.
    void press(QChar character, bool deleteKey);
    // Text from the clipboard or an input method, each character typed.
    void typeText(const QString& text);
    int m_id = 0;
};

} // namespace edit

using edit::ULK_SLE;
