#pragma once
// The grids of the three item entry windows. Each marks its window changed
// when the server reports a change, and closing the grid closes its window.
#include "platform/grid.h"

#include <QPointer>

// The status-line text when a number cell refuses a text (typed or pasted).
QString numberRefusedText(const QString& text);
// The status-line text when a value is longer than its cell's field: a pasted
// number or year, or any text that would not fit into an open cell editor.
QString numberTooWideText(const QString& text, int width);
// The status-line text when a text of several lines would go into a cell.
QString severalLinesText(const QString& text);
// The status-line text when a text with a tab (several cells of a spreadsheet
// row) would go into a cell.
QString severalCellsText(const QString& text);
// Makes a pasted value ready for a cell of the column: a value wider than the
// field loses its padding first, and a text still too wide is cut to the
// field. A number or a year is never cut, since that would change the figure: one too
// wide is refused, as is a text that is no number. Returns the refusal's
// status-line text, or nothing when *value may be stored.
QString preparePaste(const GridColumn& column, QString* value);

class ItemBrowser : public Grid {
    Q_OBJECT
  public:
    // `owner` is the window the grid belongs to.
    explicit ItemBrowser(QWidget* owner);
    QWidget* owner() const { return owner_; }

    // For row deleted, whole data changed, field changed and row appended the
    // owner's GIRDEG is set; then the grid's own handling.
    QVariant NOTIFY(int kind, const QVariant& description);
    QVariant notify(int kind, const QVariant& description) override { return NOTIFY(kind, description); }

  protected:
    // A close of the grid runs the owner's CLOSE instead.
    bool DISPATCH(QEvent* event);
    bool event(QEvent* event) override { return DISPATCH(event); }

  private:
    QPointer<QWidget> owner_;
};

class PYM_BBROWSER : public ItemBrowser {
    Q_OBJECT
  public:
    using ItemBrowser::ItemBrowser;
};

class PIM_BBROWSER : public ItemBrowser {
    Q_OBJECT
  public:
    using ItemBrowser::ItemBrowser;
};

class PIG_BBROWSER : public ItemBrowser {
    Q_OBJECT
  public:
    using ItemBrowser::ItemBrowser;
};
