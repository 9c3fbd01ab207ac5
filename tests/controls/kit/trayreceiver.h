#pragma once
// A window that records what the tray object sends it: each message with its
// icon id and mouse message.
#include "controls/kit/qeltrayobject.h"

#include <QList>
#include <QWidget>

namespace kittest {

class TrayReceiver : public QWidget {
  public:
    QList<QList<quint32>> received;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QELTrayEvent::type()) {
            auto* t = static_cast<QELTrayEvent*>(e);
            received.append({t->message(), t->wParam(), t->lParam()});
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace kittest
