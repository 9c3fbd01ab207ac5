#pragma once
// Late binding by name: menu items, toolbar buttons and owner call-backs name
// the method that handles them. A method is a slot or a Q_INVOKABLE method;
// names are compared without regard to case.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

// True when the object has a slot or invokable method of that name.
bool hasMethod(const QObject* object, const QString& name);

// True when the object has such a method declared by one of the program's own
// classes: Qt's own slots (close, hide, deleteLater...) are no command handlers.
bool hasHandler(const QObject* object, const QString& name);

// Calls the object's method of that name with the arguments (converted to the
// parameter types) and reports whether it called. A method taking exactly as
// many parameters as given is preferred; otherwise the one taking the most
// parameters not exceeding the arguments gets the leading ones. When `result`
// is given it receives the method's return value (null for void).
bool callByName(QObject* object, const QString& name, const QVariantList& args = {},
                QVariant* result = nullptr);
