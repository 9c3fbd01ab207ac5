#pragma once
#include "arrayserver.h"

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QValidator>
#include <functional>
#include <memory>
#include <utility>

class GridModel;
class GridDelegate;

// Accepts what a cell may hold: characters of code page 1254 and no control
// characters; with digitsOnly, only the digits 0 to 9; with a maxLength, no
// more characters than that. A text too long only by blanks at its ends
// loses them; any other text too long is refused whole, never cut. A cell
// holds one line: the one line end that ends what was just put in (a
// spreadsheet copies a cell as "125\n") is dropped, and a text with any other
// line end, or with a tab (a spreadsheet row of several cells), is refused
// whole.
//
// An editor that tells the validator what it holds (hold) has only what is
// put into it checked: the rest is the cell's own, which may hold a line end
// from a file of other software, and a text the editor held since it opened
// is taken back as it is (undo, redo). Told nothing, the validator takes what
// ends at the cursor as what was put in, and checks every character.
class GridCellValidator : public QValidator {
    Q_OBJECT
  public:
    explicit GridCellValidator(bool digitsOnly, int maxLength = 0, QObject* parent = nullptr)
        : QValidator(parent), digitsOnly_(digitsOnly), maxLength_(maxLength) {}
    State validate(QString& input, int& pos) const override;
    static bool acceptable(QChar ch, bool digitsOnly);
    // The editor holds `text` with [from, to) selected (from == to: the
    // cursor there, nothing selected). The next text to validate is this one
    // changed by what was put in place of the selection.
    void hold(const QString& text, int from, int to);
    // The text the last validation refused for its length, its lines or its
    // tabs (null when it refused none for that); reading it clears it.
    QString takeTooLong() const { return std::exchange(tooLong_, QString()); }
    QString takeLines() const { return std::exchange(lines_, QString()); }
    QString takeTabs() const { return std::exchange(tabs_, QString()); }

  private:
    bool digitsOnly_;
    int maxLength_;
    QString heldText_;
    int heldFrom_ = 0;
    int heldTo_ = 0;
    // Every text the editor held since it opened; empty for an editor that
    // told nothing.
    QSet<QString> heldBefore_;
    mutable QString tooLong_;
    mutable QString lines_;
    mutable QString tabs_;
};

// One data column of a grid: the field it shows and how.
struct GridColumn {
    int fieldPos = 0;        // position of the field in the server's structure
    QString fieldName;       // name of that field
    QString caption;         // one line, or two separated by "\r\n" (an empty first line is kept)
    int width = 0;           // in characters; 0 = from the field's length and the caption
    Qt::Alignment alignment; // horizontal; none = the data area's
    QColor textColour;       // invalid = the grid's text colour
    bool editable = true;
    bool digitsOnly = false; // the cell editor accepts digits only
    int maxLength = 0;       // the field's length: the most a cell editor takes
    // A number: "," is taken as the decimal point, and a text that is no
    // number is refused (see Grid::numberText).
    bool number = false;
};

// A grid on a QTableView that shows an ArrayServer: one row per server row,
// one column per field. The grid is a client of its server: it follows the
// server's current row and repaints on its notifications, and moving the
// grid's current row moves the server. Cells are edited in place; a commit
// that leaves the text as it was is not an edit and sends nothing.
class Grid : public QTableView, public DataServerClient {
    Q_OBJECT
  public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // What a number cell stores for a typed or pasted text: blank stays as it
    // is; otherwise an optional sign, digits and at most one decimal point,
    // "," read as the point and stored as "." ("19,5" is 19.5). False, for a
    // text that is no number ("abc", "1,2,3", "-").
    static bool numberText(const QString& text, QString* stored);

    // Binds the grid to a server (nullptr unbinds) and makes one column per
    // field with the field name as caption.
    void use(ArrayServer* server);
    ArrayServer* server() const { return server_; }

    int columnCount() const { return static_cast<int>(columns_.size()); }
    // Column by number (from 1) or by field name; nullptr when absent.
    GridColumn* column(int no);
    GridColumn* column(const QString& fieldName);
    int columnNo(const QString& fieldName) const;
    // Applies changed column settings (captions, widths, colours...).
    void columnsChanged();

    // Rows whose number (from 1) meets the condition are painted in the
    // given colours (an invalid colour leaves that one alone). The first
    // condition that holds wins.
    using RowCondition = std::function<bool(int recNo)>;
    void addColorCondition(RowCondition condition, const QColor& foreground, const QColor& background);
    void clearColorConditions();

    void setDataAlignment(Qt::Alignment alignment);
    Qt::Alignment dataAlignment() const { return dataAlignment_; }
    void setGridLineColour(const QColor& colour);
    // The caption row: text and background colour, font, line colour.
    void setCaptionStyle(const QColor& text, const QColor& background, const QFont& font,
                         const QColor& lines);

    // A key with its modifiers runs the command while no cell is edited.
    void addKeyCommand(int key, Qt::KeyboardModifiers modifiers, std::function<void()> command);
    // Keys that an open cell editor leaves to the window's shortcuts.
    void setKeysOverEditor(const QList<QKeySequence>& keys) { keysOverEditor_ = keys; }
    const QList<QKeySequence>& keysOverEditor() const { return keysOverEditor_; }

    // The current column (from 1; 0 when there are no columns).
    int currentColumn() const;
    void setCurrentColumn(int no);
    // The current row's value in a column; writing goes through the server.
    QString columnValue(int no) const;
    bool setColumnValue(int no, const QString& value);

    // Painting suspension; nests. The first suspension commits an open cell
    // editor.
    void suspendUpdate();
    void restoreUpdate();
    bool updateSuspended() const { return suspendPaint_ > 0; }
    // Re-reads the whole server and shows its current row.
    void refresh();

    // True when the grid has a server in use with a current row.
    bool usable() const;
    bool isEditing() const;
    // Commits an open cell editor; true when one was open. A text longer
    // than the field, or a number cell's text that is no number, is not
    // written: textTooLong or numberRefused is signalled and the editor
    // closed, the cell keeping its value.
    bool commitEdit();
    // Like commitEdit; false when the open editor's text was refused.
    bool settleEdit();
    // The open cell editor, if any.
    QWidget* cellEditor() const;

    QVariant notify(int kind, const QVariant& description) override;
    void serverDestroyed(DataServer* server) override;

  signals:
    // After a cell edit changed a value (row and column from 1).
    void cellEdited(int recNo, int columnNo);
    // A text typed into a number cell that is no number was refused. Enter
    // and Tab leave such an editor open.
    void numberRefused(const QString& text);
    // A text longer than the cell's field was refused whole: pasted, dropped
    // or put in by an input method (the editor keeps what it held), or found
    // in the editor when it is committed (the cell keeps its value). A key
    // typed at the field's width does nothing, without this signal.
    void textTooLong(const QString& text, int maxLength);
    // A text of several lines was refused whole in the same ways (the editor
    // keeps what it held).
    void textHasLines(const QString& text);
    // A text holding a tab (cells of a spreadsheet row) was refused whole in
    // the same ways.
    void textHasTabs(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    friend class GridModel;
    friend class GridDelegate;
    void syncToServer();
    void applyWidths();
    struct ColorCondition {
        RowCondition condition;
        QColor foreground, background;
    };
    struct KeyCommand {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<void()> command;
    };

    GridModel* model_;
    GridDelegate* delegate_;
    ArrayServer* server_ = nullptr;
    QList<GridColumn> columns_;
    QList<ColorCondition> conditions_;
    QList<KeyCommand> keyCommands_;
    QList<QKeySequence> keysOverEditor_;
    Qt::Alignment dataAlignment_ = Qt::AlignLeft;
    QFont captionFont_;
    int suspendPaint_ = 0;
    int currentCol_ = 1;
    bool syncing_ = false;
    bool committing_ = false;
    bool refused_ = false;
};
