/*
 * Finds and invokes methods of a QObject by name at run time, ignoring case, through Qt's
 * meta-object tables. callByName picks the overload that uses the most of the given arguments,
 * converts each to its parameter type and runs the method directly in the calling thread.
 * hasMethod and hasHandler only look, and the latter leaves out what Qt's own classes declare. No
 * state is kept between calls.
 */
#include "callbyname.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <array>
#include <optional>

namespace {

// Leaves out signals, so a call by name cannot emit one.
bool isCallable(const QMetaMethod& m) {
    return m.methodType() == QMetaMethod::Slot || m.methodType() == QMetaMethod::Method;
}

bool sameName(const QMetaMethod& m, const QString& name) {
    return QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) == 0;
}

// The argument converted to the parameter type, or nothing when it cannot be.
std::optional<QVariant> convertArgument(const QVariant& arg, QMetaType type) {
    if (type.id() == QMetaType::QVariant) return arg;
    if (arg.metaType() == type) return arg;
    if ((type.flags() & QMetaType::PointerToQObject) &&
        (arg.metaType().flags() & QMetaType::PointerToQObject)) {
        QObject* object = *static_cast<QObject* const*>(arg.constData());
        // A null pointer fits any class; otherwise the object's real class decides, so a QObject*
        // holding a QLabel is accepted for a QWidget* parameter.
        if (object && !object->metaObject()->inherits(type.metaObject())) return std::nullopt;
        QVariant out(type);
        *static_cast<QObject**>(out.data()) = object;
        return out;
    }
    // An empty argument becomes the type's default value, such as 0 for an int. This must come
    // before convert(), which fails on an invalid variant.
    if (!arg.isValid()) return QVariant(type);
    QVariant out = arg;
    if (!out.convert(type)) return std::nullopt;
    return out;
}

// Qt's classes are named Q followed by a capital (QObject, QWidget, QMainWindow...).
bool declaredByQt(const QMetaObject* meta, int index) {
    // methodOffset() is the index of the first method a class adds itself, so the climb stops at
    // the class that declares this one.
    while (meta && index < meta->methodOffset())
        meta = meta->superClass();
    if (!meta) return true;
    const char* name = meta->className();
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

} // namespace

bool hasHandler(const QObject* object, const QString& name) {
    if (!object || name.isEmpty()) return false;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        // deleteLater, for example, is found by hasMethod but not here, unless a class outside Qt
        // declares it again.
        if (isCallable(m) && sameName(m, name) && !declaredByQt(meta, i)) return true;
    }
    return false;
}

bool hasMethod(const QObject* object, const QString& name) {
    if (!object || name.isEmpty()) return false;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (isCallable(m) && sameName(m, name)) return true;
    }
    return false;
}

bool callByName(QObject* object, const QString& name, const QVariantList& args, QVariant* result) {
    if (result) *result = QVariant();
    if (!object || name.isEmpty()) return false;
    const QMetaObject* meta = object->metaObject();
    // Later (derived) declarations first, so that an override in a subclass wins.
    QMetaMethod chosen;
    int chosenCount = -1;
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (!isCallable(m) || !sameName(m, name)) continue;
        const int count = m.parameterCount();
        // Surplus arguments are dropped: given three, overloads taking one, two and four
        // parameters lead to the one with two. Ten is the most that invoke() takes in this form.
        if (count > args.size() || count > 10) continue;
        if (count > chosenCount) {
            chosen = m;
            chosenCount = count;
        }
        if (count == args.size()) break;
    }
    if (chosenCount < 0) return false;

    // generic holds only pointers into these values, so they must live until invoke() returns.
    std::array<QVariant, 10> values;
    std::array<QGenericArgument, 10> generic;
    for (int i = 0; i < chosenCount; ++i) {
        const std::optional<QVariant> v = convertArgument(args.at(i), chosen.parameterMetaType(i));
        if (!v) return false;
        values[size_t(i)] = *v;
        const QMetaType type = chosen.parameterMetaType(i);
        // A QVariant parameter needs the address of the variant itself; other types need the
        // address of the value inside it.
        const void* data = type.id() == QMetaType::QVariant ? static_cast<const void*>(&values[size_t(i)])
                                                            : values[size_t(i)].constData();
        generic[size_t(i)] = QGenericArgument(type.name(), data);
    }

    QVariant returned;
    QGenericReturnArgument ret;
    const QMetaType returnType = chosen.returnMetaType();
    if (returnType.id() == QMetaType::QVariant) {
        ret = QGenericReturnArgument("QVariant", &returned);
    } else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        // Built with the return type beforehand so that invoke() has storage to write the result
        // into.
        returned = QVariant(returnType);
        ret = QGenericReturnArgument(returnType.name(), returned.data());
    }
    const bool ok =
        chosen.invoke(object, Qt::DirectConnection, ret, generic[0], generic[1], generic[2], generic[3],
                      generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]);
    // A void method leaves an invalid variant in result, as does a failed call, because result was
    // cleared on entry.
    if (ok && result) *result = returned;
    return ok;
}
