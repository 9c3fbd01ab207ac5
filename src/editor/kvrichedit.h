#pragma once
// The editor window's text control: a rich text edit whose Esc key closes its
// editor window and whose context menu is ED_CONT_MENU. What is typed, pasted
// or dropped is held to code page 1254 (other characters become "?") and to
// the text limit; a loaded file is never cut.
#include <QMenu>
#include <QPointer>
#include <QTextEdit>

class QAction;

// The editor's context menu. Its commands go to the editor window that owns
// the control: a method of the item's name, else its MENUCOMMAND.
class ED_CONT_MENU : public QMenu {
    Q_OBJECT
  public:
    enum Id {
        Edit = 28274,
        SetFont = 28275,
        Margins = 28277,
        Arrange = 28278,
        AlignLeft = 28279,
        AlignCentre = 28280,
        AlignRight = 28281,
        Cut = 28283,
        Copy = 28284,
        Paste = 28285,
        SelectAll = 28287,
        Close = 28289,
    };

    // `target` receives the commands.
    explicit ED_CONT_MENU(QObject* target, QWidget* parent = nullptr);

    QAction* action(int id) const;
    QList<int> commandIds() const;
    // Runs the command of an item as choosing it does.
    void trigger(int id);

  signals:
    void itemHighlighted(const QString& description);

  private:
    QPointer<QObject> m_target;
    QHash<int, QAction*> m_actions;
    QList<int> m_order;
};

class KVRICHEDIT : public QTextEdit {
    Q_OBJECT
  public:
    static constexpr int kControlId = 4711;
    static constexpr int kTextLimit = 65536;

    // `owner` is the editor window: Esc calls its CLOSE and the context menu
    // commands reach it.
    explicit KVRICHEDIT(QWidget* owner, int id = kControlId);

    int controlId() const { return m_id; }
    ED_CONT_MENU* contextMenu() const { return m_menu; }

    // Characters the control holds (paragraph ends count as one each).
    int textLength() const;
    int textLimit() const { return m_limit; }
    void setTextLimit(int limit) { m_limit = limit; }

    // Fills the control without the typing rules (limit, code page).
    void setLoadedPlainText(const QStringList& paragraphs);

    // The font dialog of the control: fixed-pitch fonts only, preset with the
    // font and text colour at the cursor; on OK they apply to the selection
    // (or to what is typed next). True when the user confirmed.
    bool RTFCHANGEFONT();

    // The text a character typed or pasted becomes: "?" for characters
    // outside code page 1254.
    static QString admissible(const QString& text);

    // The local files a drag carries when it carries nothing else; empty otherwise.
    static QStringList droppedFiles(const QMimeData* data);

  signals:
    // Files dropped on the text: they are opened, not inserted.
    void filesDropped(const QStringList& files);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    int room() const;

    QPointer<QWidget> m_owner;
    int m_id;
    int m_limit = kTextLimit;
    ED_CONT_MENU* m_menu = nullptr;
};
