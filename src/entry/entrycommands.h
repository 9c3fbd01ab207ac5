#pragma once
// The shell's commands that open the item entry windows.
#include <QObject>
#include <QPointer>

#include "itementrywindow.h"

class STANDARDSHELLWINDOW;

class EntryCommands : public QObject {
    Q_OBJECT
  public:
    explicit EntryCommands(STANDARDSHELLWINDOW* shell, QObject* parent = nullptr);
    // The window the last command opened.
    ItemEntryWindow* lastWindow() const { return last_; }

  public slots:
    // Each opens a new window every time, sized to the shell's client area.
    void YAMASGIR();
    void ISMASGIR();
    void ISGELGIR();

  private:
    void open(ItemEntryWindow* window);
    QPointer<STANDARDSHELLWINDOW> shell_;
    QPointer<ItemEntryWindow> last_;
};
