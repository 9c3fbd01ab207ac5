#pragma once
// Menus and toolbars from tables in code. Every command item becomes one
// QAction, shared by the menu bar, the toolbar button bound to the same id and
// the keyboard shortcut, so that the button follows the item's enabled state.
#include <QAction>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <functional>

class QMenu;
#include <QToolBar>

struct MenuItemSpec {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0;
    QString caption;     // the item's text, a tab and the accelerator text ("Kay&det\tCtrl+D")
    QString handler;     // the name of the method that handles the command
    QString description; // shown on the status line while the item is highlighted
    QString helpContext; // help-context key, empty where none
    QKeySequence shortcut;
    bool grayed = false; // disabled when the menu is built
    QList<MenuItemSpec> children;

    static MenuItemSpec command(int id, const QString& caption, const QString& handler,
                                const QString& description, const QString& helpContext = {},
                                const QKeySequence& shortcut = {}, bool grayed = false);
    static MenuItemSpec separator();
    static MenuItemSpec popup(int id, const QString& caption, const QList<MenuItemSpec>& children,
                              const QString& helpContext = {}, const QString& description = {},
                              const QString& labelName = {});
};
using MenuTable = QList<MenuItemSpec>;

// One toolbar button: an image index of the toolbar image strip bound to a
// menu item id, with its tool tip. Image 0 is a separator.
struct ToolButtonSpec {
    int image = 0;
    int id = 0;
    QString tip;
    bool isSeparator() const { return image == 0; }
};
using ToolTable = QList<ToolButtonSpec>;

// Names of the properties every command action carries (for painting and tests).
namespace menuprops {
inline constexpr const char* id = "talvorId";
inline constexpr const char* caption = "talvorCaption";         // text before the tab
inline constexpr const char* accelerator = "talvorAccelerator"; // text after the tab
inline constexpr const char* handler = "talvorHandler";
inline constexpr const char* description = "talvorDescription";
inline constexpr const char* helpContext = "talvorHelpContext";
inline constexpr const char* image = "talvorImage"; // toolbar image index, 0 when none
} // namespace menuprops

class CommandMenuBar : public QMenuBar {
    Q_OBJECT
  public:
    explicit CommandMenuBar(QWidget* parent = nullptr);
    explicit CommandMenuBar(const MenuTable& table, QWidget* parent = nullptr);
    ~CommandMenuBar() override;

    // Appends the table's popups and items to the bar.
    void build(const MenuTable& table);

    QAction* action(int id) const;
    QMenu* popupMenu(int id) const;
    QList<int> commandIds() const; // in table order
    QList<QMenu*> popupMenus() const;
    const MenuItemSpec* spec(int id) const;

    void enableItem(int id) { setItemEnabled(id, true); }
    void disableItem(int id) { setItemEnabled(id, false); }
    void setItemEnabled(int id, bool enabled);
    bool isItemEnabled(int id) const;
    bool isChecked(int id) const;
    void setChecked(int id, bool checked);

    // The toolbar that goes with this bar; owned by the bar (deleted with it)
    // even while a main window shows it.
    QToolBar* toolBar() const { return m_toolBar; }
    void setToolBar(QToolBar* toolBar);
    // Builds a toolbar from a table and sets it; images gives each image index's picture.
    QToolBar* buildToolBar(const ToolTable& table, const std::function<QIcon(int)>& images = {});
    // Adds one button bound to the item `id` (a separator for image 0).
    void addToolButton(QToolBar* toolBar, const ToolButtonSpec& button, const QIcon& icon = {});

    // Only the visible bar may hold shortcuts: two live actions with one
    // shortcut would make both dead. Off clears them, on puts them back.
    void setShortcutsActive(bool active);
    bool shortcutsActive() const { return m_shortcutsActive; }

  signals:
    void commandTriggered(int id, const QString& handler);
    void itemHighlighted(const QString& description);
    // A popup of the bar closed (its item's description is no longer current).
    void popupClosed();
    // F1 pressed while an item with a help context is highlighted.
    void helpRequested(const QString& helpContext);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void addEntries(QMenu* menu, const QList<MenuItemSpec>& entries);
    QAction* makeAction(const MenuItemSpec& spec, QObject* parent);

    QHash<int, QAction*> m_actions;
    QHash<int, QMenu*> m_popups;
    QHash<int, MenuItemSpec> m_specs;
    QList<int> m_order;
    QList<QMenu*> m_popupList;
    QPointer<QToolBar> m_toolBar;
    bool m_shortcutsActive = true;
};

// The command menu a window carries: a main window's menu bar, else a command
// menu bar among the window's own children; nullptr when it has none.
CommandMenuBar* windowMenu(const QWidget* window);
// The toolbar that goes with a window's command menu; nullptr when none.
QToolBar* windowToolBar(const QWidget* window);
