#pragma once
// The GUI error of the control libraries: a control that is handed an argument of
// the wrong type raises one. The program may install a handler (to report it in
// its own way); the failing operation then changes nothing and returns. Without a
// handler the error is thrown as GuiError, so a direct caller sees it at once.
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

struct WCError {
    QString method;      // the operation's name, e.g. "TEXTCOLOR"
    QString className;   // the class that raised it, e.g. "QELCUSTOMTEXTCNTRL"
    QString description; // e.g. "Invalid argument type."
    QVariant argument;   // the offending value
    int argumentNumber = 1;
};

class GuiError : public std::runtime_error {
  public:
    explicit GuiError(const WCError& error);
    const WCError& error() const { return m_error; }

  private:
    WCError m_error;
};

using GuiErrorHandler = std::function<void(const WCError&)>;

// Installs the handler (an empty one removes it) and returns the previous one.
GuiErrorHandler setGuiErrorHandler(GuiErrorHandler handler);

// Hands the error to the installed handler, or throws it when there is none.
void raiseGuiError(const WCError& error);

// The usual argument check failure: "Invalid argument type." with argument 1.
void raiseInvalidArgumentType(const QString& method, const QString& className, const QVariant& argument);
