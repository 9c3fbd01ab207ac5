#pragma once
// The one MDI shell window: main menu, toolbar, status line with the clock,
// help display and printing device. Menu commands are routed by name: the
// active child window's method of that name, else the shell's, else a
// registered command provider's, else the active child's MENUCOMMAND.
#include "helpwindow.h"
#include "platform/menutable.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QTimer;
class QVBoxLayout;

namespace talvor {
// "TALVOR 2.0"
QString productTitle();
// The program's purpose in a Turkish phrase.
QString descriptiveTitle();
} // namespace talvor

class STANDARDSHELLWINDOW : public QMainWindow {
    Q_OBJECT
  public:
    explicit STANDARDSHELLWINDOW(QWidget* parent = nullptr);
    ~STANDARDSHELLWINDOW() override;

    // The one shell, or nullptr when none exists.
    static STANDARDSHELLWINDOW* instance();
    // "TALVOR 2.0 - " and the descriptive title.
    static QString noFileCaption();

    QPrinter* PRINTER() const;
    // After a print that failed: a printer the failure left busy (it then
    // refuses every new setting) is replaced by a new one with its settings.
    void renewPrinter();
    // The printer chosen in the last confirmed printer set-up, by name; empty
    // while none was chosen, when the system's default printer serves. It is
    // looked up at every print, so one that was away and is back prints.
    QString chosenPrinter() const { return m_chosenPrinter; }
    void setChosenPrinter(const QString& name) { m_chosenPrinter = name; }
    QMdiArea* mdiArea() const { return m_mdiArea; }

    // Routes a command by its handler name (see the class comment); `id` is
    // the menu item's id, handed to MENUCOMMAND. Returns whether anyone handled it.
    bool runCommand(const QString& handler, int id = 0);
    // Objects whose slots serve commands whose code lives in other libraries
    // (not owned; forgotten when destroyed).
    void addCommandProvider(QObject* provider);
    QList<QObject*> commandProviders() const;

    void setStatusMessage(const QString& text);
    QString statusMessage() const;
    // Shows a help topic in the help window.
    void showHelp(const QString& topic);
    HelpWindow* helpWindow() const { return m_help; }

    // Adds an MDI child: sized to the client area, at its top-left, normal,
    // shown and made active.
    QMdiSubWindow* addChild(QWidget* widget);
    // The widget of the active (current) MDI child, or nullptr.
    QWidget* activeChild() const;
    // Closes every child whose widget has the property "talvorDataWindow" set
    // to true; false when one of them refused to close.
    bool closeDataWindows();
    // Closes every child; false when one of them stays open.
    bool closeAllChildren();
    // The property a child's widget carries while the shell closes it after
    // the child already answered its own close question (its QUERYCLOSE).
    static constexpr const char* kCloseConfirmed = "talvorCloseConfirmed";

    // The shell's own menu bar (EMPTYSHELLMENU, or the editor's while it is set).
    CommandMenuBar* shellMenu() const { return m_shellMenu; }
    // Replaces the shell's own menu bar; the old one is deleted. Takes ownership.
    void setShellMenu(CommandMenuBar* menu);
    // A child window's own menu bar, shown in place of the shell's while that
    // child is active. Owned by the shell, deleted with the child.
    void setChildMenu(QWidget* child, CommandMenuBar* menu);
    CommandMenuBar* childMenu(QWidget* child) const;
    // The menu bar visible at the moment.
    CommandMenuBar* actualMenu() const { return m_actualMenu; }

  public slots:
    // Data-file commands.
    void FILEOPEN();
    bool DOOPENFILE(const QString& path);
    void FILEEXIT();
    void FILENEW();
    void FILECLOSE();
    void FILESAVE();
    void FILESAVEAS();
    bool QUERYCLOSE();
    void PHAKKINDA();

    void WINDOWCASCADE();
    void WINDOWICON();
    void WINDOWTILE();
    void MI_ENADISABLE();
    void HELPUSINGHELP();
    void HELPINDEX();
    void HELPCONTENTS();
    void POSTINIT();

    // Brings the status line's clock up to the time.
    void updateClock();

  signals:
    // After the visible menu bar changed.
    void actualMenuChanged(CommandMenuBar* menu);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void connectMenu(CommandMenuBar* menu);
    void adoptMenu(CommandMenuBar* menu);
    void retireMenu(CommandMenuBar* menu);
    void showMenu(CommandMenuBar* menu);
    void updateActualMenu();

    QMdiArea* m_mdiArea = nullptr;
    QWidget* m_menuHost = nullptr;
    QVBoxLayout* m_menuLayout = nullptr;
    QLabel* m_clock = nullptr;
    QString m_menuDescription; // the highlighted item's text while a menu is open
    QTimer* m_clockTimer = nullptr;
    QPointer<CommandMenuBar> m_shellMenu;
    QPointer<CommandMenuBar> m_actualMenu;
    QHash<QWidget*, QPointer<CommandMenuBar>> m_childMenus;
    QList<QMetaObject::Connection> m_childConnections;
    QList<QPointer<QObject>> m_providers;
    std::unique_ptr<QPrinter> m_printer;
    QString m_chosenPrinter;
    QPointer<HelpWindow> m_help;
};

// The one shell window, or nullptr.
STANDARDSHELLWINDOW* shellWindow();
