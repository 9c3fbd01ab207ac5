#pragma once
// Controls whose Esc key cancels the dialog they sit in, the editor's
// fixed-pitch font and the checked-state query of a menu item.
#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QToolBar>

class QKeyEvent;
class QWidget;

namespace talvor {
// On Esc key-down: calls PBIPTAL of `owner` when it has one; true when it did.
bool cancelThroughOwner(QObject* owner);
} // namespace talvor

// Single-line edit on a dialog: Esc calls the dialog's PBIPTAL when it has
// one; otherwise the key goes on like any other (so a plain QDialog still
// cancels on Esc by itself).
class KVSLE : public QLineEdit {
    Q_OBJECT
  public:
    explicit KVSLE(QWidget* parent = nullptr);
    // The window told on Esc; by default the dialog (top-level window) the
    // edit sits in.
    void setEscOwner(QObject* owner) { m_owner = owner; }
    QObject* escOwner() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointer<QObject> m_owner;
};

// Single-line edit on a tab page: Esc calls PBIPTAL of the page's owner, the
// dialog that holds the tab control.
class KVSLETAB : public QLineEdit {
    Q_OBJECT
  public:
    explicit KVSLETAB(QWidget* parent = nullptr);
    void setEscOwner(QObject* owner) { m_owner = owner; }
    QObject* escOwner() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointer<QObject> m_owner;
};

// Check box on a tab page, with the same Esc handling as KVSLETAB.
class KVCHECKBOX : public QCheckBox {
    Q_OBJECT
  public:
    explicit KVCHECKBOX(QWidget* parent = nullptr);
    explicit KVCHECKBOX(const QString& text, QWidget* parent = nullptr);
    void setEscOwner(QObject* owner) { m_owner = owner; }
    QObject* escOwner() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointer<QObject> m_owner;
};

// The description of a logical font, as the editor's fixed-pitch font is
// asked for, and the Qt font made from it.
class MYFONT {
  public:
    // size: width and height; pitchAndFamily, charSet, escapement and weight
    // as a logical font takes them.
    MYFONT(int width, int height, int pitchAndFamily, int charSet, int escapement, int weight);

    int height = 0; // minus the character height
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    int italic = 0, underline = 0, strikeOut = 0;
    int charSet = 0;
    int outPrecision = 2;  // character precision
    int clipPrecision = 1; // character precision
    int quality = 0;       // default
    int pitchAndFamily = 0;
    QString faceName = QStringLiteral("Courier New");

    // Whether a font could be made; false leaves font() the application's default.
    bool isValid() const { return m_valid; }
    QFont font() const { return m_font; }

  private:
    QFont m_font;
    bool m_valid = false;
};

// "Courier New" of the given width and character height, fixed pitch, modern
// family (49), Turkish character set (162), upright, normal weight (400).
MYFONT CREATEFONT(int width, int height);

// Whether the menu item with that command identifier is checked, searching
// the menu (or menu bar) and its submenus; an identifier not in it is false.
bool MENU_ISCHECKED(const QWidget* menu, int id);

// A toolbar with no owner, id, place or size and without bands; nothing
// creates one.
class KVTOOLBAR : public QToolBar {
    Q_OBJECT
  public:
    KVTOOLBAR();
};
