#pragma once
// Helpers shared by the control kit's tests.
#include "platform/guierror.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace kittest {

// A window whose slots are the owner call-backs the controls look for.
class Owner : public QWidget {
    Q_OBJECT
  public:
    QStringList calls;
    std::function<void()> onCall;

  public slots:
    void btnOk() { record("btnOk"); }
    void lnkHome() { record("lnkHome"); }

  private:
    void record(const QString& name) {
        calls << name;
        if (onCall) onCall();
    }
};

// Records GUI errors instead of letting them throw, for the life of the guard.
class GuiErrorRecorder {
  public:
    QList<WCError> errors;
    GuiErrorRecorder() {
        m_previous = setGuiErrorHandler([this](const WCError& e) { errors << e; });
    }
    ~GuiErrorRecorder() { setGuiErrorHandler(m_previous); }
    GuiErrorRecorder(const GuiErrorRecorder&) = delete;
    GuiErrorRecorder& operator=(const GuiErrorRecorder&) = delete;

  private:
    GuiErrorHandler m_previous;
};

// Sends one mouse event straight to the widget.
inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The widget as it is painted, at one image pixel per widget pixel.
inline QImage picture(QWidget* widget) {
    QPixmap shot = widget->grab();
    shot.setDevicePixelRatio(1);
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// Saves a picture for people to look at, into the build folder's kit-pictures.
void savePicture(const QImage& image, const QString& name);

// A solid square with a dark cross, of the given size.
QPixmap sampleImage(const QColor& colour, int size = 16);

} // namespace kittest
