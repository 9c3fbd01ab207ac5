/*
 * Tests calling a QObject's methods by a name known only at run time, through Qt's meta-object.
 * Target and Derived record what reached them, so the tests can tell a call that was made from one
 * that was refused. hasMethod() answers whether a name can be called, callByName() converts the
 * arguments, makes the call and hands back the result, and hasHandler() leaves out what Qt's own
 * classes bring along.
 */
#include "platform/callbyname.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
class Target : public QObject {
    Q_OBJECT
  public:
    QStringList calls;
    int lastId = 0;
    QString lastName;
    QObject* lastObject = nullptr;
  public slots:
    void FILEOPEN() { calls << "FILEOPEN"; }
    // The return value depends on the argument, so a true result also shows that the path arrived.
    bool DOOPENFILE(const QString& path) {
        calls << "DOOPENFILE:" + path;
        return path.endsWith(".TVD");
    }
    void MENUCOMMAND(int id, const QString& name) {
        lastId = id;
        lastName = name;
        calls << "MENUCOMMAND";
    }
    void takeWidget(QWidget* w) { lastObject = w; }
    QVariant echo(const QVariant& v) { return v; }

  public:
    Q_INVOKABLE int twice(int n) { return 2 * n; }
    // Public, but neither a slot nor marked invokable, so the meta-object does not know it and it
    // cannot be found by name.
    void notASlot() { calls << "notASlot"; }
};

class Derived : public Target {
    Q_OBJECT
  public slots:
    // Hides the base slot without overriding it, as FILEOPEN is not virtual. Both versions are in
    // the meta-object, and the text recorded tells them apart.
    void FILEOPEN() { calls << "Derived::FILEOPEN"; }
};
} // namespace

TEST(CallByName, FindsSlotsAndInvokablesIgnoringCase) {
    Target t;
    EXPECT_TRUE(hasMethod(&t, "FILEOPEN"));
    EXPECT_TRUE(hasMethod(&t, "fileopen"));
    EXPECT_TRUE(hasMethod(&t, "Twice"));
    EXPECT_FALSE(hasMethod(&t, "notASlot"));
    EXPECT_FALSE(hasMethod(&t, "FILECLOSE"));
    // An empty name and a null object are answered with false, not treated as errors.
    EXPECT_FALSE(hasMethod(&t, ""));
    EXPECT_FALSE(hasMethod(nullptr, "FILEOPEN"));
}

TEST(CallByName, CallsAndReportsWhetherItCalled) {
    Target t;
    EXPECT_TRUE(callByName(&t, "fileOpen"));
    EXPECT_FALSE(callByName(&t, "FILECLOSE"));
    EXPECT_FALSE(callByName(&t, "notASlot"));
    EXPECT_FALSE(callByName(nullptr, "FILEOPEN"));
    // A single entry shows that the three refused calls ran nothing.
    EXPECT_EQ(t.calls, QStringList{"FILEOPEN"});
}

TEST(CallByName, PassesArgumentsAndReturnsTheResult) {
    Target t;
    QVariant result;
    EXPECT_TRUE(callByName(&t, "DOOPENFILE", {QString("/d/A.TVD")}, &result));
    EXPECT_EQ(result, QVariant(true));
    // The text "21" is converted because the parameter is an int; the result is 2 * 21 = 42.
    EXPECT_TRUE(callByName(&t, "twice", {QString("21")}, &result)); // converted to int
    EXPECT_EQ(result.toInt(), 42);
    EXPECT_TRUE(callByName(&t, "echo", {QVariant(3.5)}, &result));
    // A QVariant parameter takes the value as it is, and the result is the number itself, not a
    // variant wrapped in another.
    EXPECT_EQ(result, QVariant(3.5));
}

TEST(CallByName, ExtraArgumentsAreDroppedMissingOnesRefused) {
    Target t;
    // FILEOPEN takes no parameters, so both values are ignored. Too few arguments stop the call,
    // since there is nothing to fill the gap with.
    EXPECT_TRUE(callByName(&t, "FILEOPEN", {1, "x"}));
    EXPECT_FALSE(callByName(&t, "DOOPENFILE")); // needs a path
    EXPECT_TRUE(callByName(&t, "MENUCOMMAND", {28391, QString("EHESAPLAR")}));
    EXPECT_EQ(t.lastId, 28391);
    EXPECT_EQ(t.lastName, "EHESAPLAR");
}

TEST(CallByName, ObjectArgumentsMustFitTheParameter) {
    Target t;
    QWidget w;
    QObject plain;
    // The argument is declared as QObject*, so the object's actual class decides: a QWidget fits
    // the QWidget* parameter, a plain QObject does not.
    EXPECT_TRUE(callByName(&t, "takeWidget", {QVariant::fromValue<QObject*>(&w)}));
    EXPECT_EQ(t.lastObject, &w);
    EXPECT_FALSE(callByName(&t, "takeWidget", {QVariant::fromValue<QObject*>(&plain)}));
}

TEST(CallByName, TheSubclassVersionWins) {
    Derived d;
    EXPECT_TRUE(callByName(&d, "FILEOPEN"));
    EXPECT_EQ(d.calls, QStringList{"Derived::FILEOPEN"});
}

#include "callbyname_test.moc"

// close and deleteLater are slots of QWidget and QObject, so they can be called by name but do not
// count as handlers.
TEST(CallByName, HandlersAreOnlyThePrograms) {
    QWidget plain;
    EXPECT_TRUE(hasMethod(&plain, "close"));
    EXPECT_FALSE(hasHandler(&plain, "close"));
    EXPECT_FALSE(hasHandler(&plain, "deleteLater"));
}
