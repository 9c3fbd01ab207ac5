/*
 * Keeps one process-wide handler in a function-local static and passes each error to it or, while
 * it is empty, throws the error as an exception.
 */
#include "guierror.h"

namespace {
GuiErrorHandler& handlerSlot() {
    static GuiErrorHandler handler;
    return handler;
}
} // namespace

// what() then reads like "QELCUSTOMTEXTCNTRL:TEXTCOLOR: Invalid argument type."; the offending
// value is reachable only through error().
GuiError::GuiError(const WCError& error)
    : std::runtime_error((error.className + ":" + error.method + ": " + error.description).toStdString()),
      m_error(error) {}

GuiErrorHandler setGuiErrorHandler(GuiErrorHandler handler) {
    GuiErrorHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void raiseGuiError(const WCError& error) {
    if (handlerSlot()) {
        handlerSlot()(error);
        return;
    }
    throw GuiError(error);
}

void raiseInvalidArgumentType(const QString& method, const QString& className, const QVariant& argument) {
    raiseGuiError(WCError{method, className, QStringLiteral("Invalid argument type."), argument, 1});
}
