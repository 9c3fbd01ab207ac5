#pragma once
// The grids of the three item entry windows. Each marks its window changed
// when the server reports a change, and closing the grid closes its window.
#include "platform/grid.h"

#include <QPointer>

// The status-line text when a number cell refuses a text (typed or pasted).
QString numberRefusedText(const QString& text);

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
