#pragma once
// The please-wait dialog. A long command that blocks the window opens it with
// AALERT before it starts and destroys it when it ends, on every path; the
// AlertGuard below does that for a command by living as long as the command.
#include "platform/newdialogwindow.h"

#include <QPointer>
#include <QVariant>

class QLabel;

namespace talvor {

// "İşlem Mesajı": a modeless dialog without buttons or close box that shows
// "İşlemler yürütülüyor. Lütfen bekleyiniz!" until its opener destroys it.
class ACTALERT : public NEWDIALOGWINDOW {
    Q_OBJECT
  public:
    explicit ACTALERT(QWidget* owner = nullptr, const QVariant& extra = {});
    ~ACTALERT() override;

    // The fixed text that shows the message.
    QLabel* FIXEDTEXT1() const { return fixedText1_; }

    static QString caption();
    static QString messageText();

  protected:
    // The user cannot close it: neither the window manager's close nor Esc.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    QLabel* fixedText1_;
};

// Opens the please-wait dialog owned by the given window, shows it centred,
// lets it paint once and returns. talvor::state().oIslemMesaji points to it
// until it is destroyed (and is empty after that).
ACTALERT* AALERT(QWidget* owner);

// Destroys the please-wait dialog that oIslemMesaji points to, if there is one.
void CLOSEALERT();

// Opens the please-wait dialog on construction and destroys it on destruction,
// however the scope is left (return, error, exception). close() destroys it
// earlier; destroying it through CLOSEALERT before the guard ends is fine too.
class AlertGuard {
  public:
    explicit AlertGuard(QWidget* owner);
    ~AlertGuard();
    AlertGuard(const AlertGuard&) = delete;
    AlertGuard& operator=(const AlertGuard&) = delete;

    void close();
    ACTALERT* dialog() const { return dialog_; }

  private:
    QPointer<ACTALERT> dialog_;
};

} // namespace talvor

using talvor::AALERT;
using talvor::ACTALERT;
using talvor::AlertGuard;
using talvor::CLOSEALERT;
