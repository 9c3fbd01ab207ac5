#pragma once
// What the three item entry windows share: a grid over a copy of one item
// table, the row and cell commands, and the write-back of the copy when the
// window closes.
#include "frame/talvorstate.h"
#include "platform/arrayserver.h"
#include "talvormenus.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>

class DbfTable;
class ItemBrowser;
class STANDARDSHELLWINDOW;

class ItemEntryWindow : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { YatMas, IsMas, IsGel };

    ~ItemEntryWindow() override;

    Kind kind() const { return kind_; }
    QWidget* owner() const { return owner_; }
    ItemBrowser* browser() const { return oDCBrowser; }
    ArrayServer* server() const { return server_.get(); }
    // The copy holds changes not yet written back.
    bool changed() const { return lGirDeg; }
    // The window's menu bar (handed to the shell by showIn) and context menu.
    TALV_GIRMENU* menuBar() const { return menu_; }
    DW_CON_MENU* contextMenu() const { return conMenu_; }
    // The last text the window put on the status line.
    QString lastStatus() const { return lastStatus_; }

    // The field names of the window's columns, in order.
    QStringList fieldNames() const;
    // The item table the window edits and its changed flag.
    talvor::ItemTable& table() const;
    bool& tableFlag() const;

    // Shows the window as a child of the shell with its own menu bar.
    void showIn(STANDARDSHELLWINDOW* shell);
    // Passes the server to the grid (the window does not register itself).
    void USE(ArrayServer* server);

    // Column numbers of the grid.
    enum Column { Year = 1, Item = 2, Quantity = 3, UnitPrice = 4, Amount = 5, Rate = 6 };

  public slots:
    void CLOSE();
    bool SONKONT();
    void TRICKSERVER();
    QVariant NOTIFY(int kind, const QVariant& description);
    void GIRDEG(const QVariant& value = QVariant());

    bool APPEND();
    void IDELETE();
    bool DODELETE();
    void HESTUTAR();
    void BTUTARTOPLA();
    QStringList GETDIZIYIL();
    int KAYITBOSMU(int skip, int last);
    void CUT();
    void COPY();
    void PASTE();
    void FDELETE();
    void WIN_HESMAK();
    void HELPCOMMANDS();
    void PHAKKINDA();

  protected:
    ItemEntryWindow(Kind kind, QWidget* owner);
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void POSTINIT();
    void callByNameOnSelf(const QString& handler);
    QString prefix() const;
    STANDARDSHELLWINDOW* shell() const;
    void status(const QString& text);
    // A refused value: the message on the status line and the error tone.
    void refuse(const QString& message);
    bool clipboardAllowed() const;
    // Runs before every command: an open cell editor is committed first.
    // Commits a value still being typed; false when it was refused.
    bool settleEditor();
    void suspend();
    void resume();

    Kind kind_;
    QPointer<QWidget> owner_;
    ItemBrowser* oDCBrowser = nullptr;
    std::unique_ptr<ArrayServer> server_;
    QPointer<TALV_GIRMENU> menu_;
    bool menuAdopted_ = false;
    DW_CON_MENU* conMenu_ = nullptr;
    // The data file the copy was taken from: the copy goes back only into
    // the tables of that same file.
    std::weak_ptr<DbfTable> file_;
    bool lGirDeg = false;
    bool closed_ = false;
    QString lastStatus_;
};
