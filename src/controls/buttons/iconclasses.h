/*
 * Turns two lists of names into one small ICON subclass per name, and declares a table and a
 * factory for making those classes by name at run time. Each list macro applies the macro it is
 * given to its pairs of class and resource name; here that is a declaring macro, which writes out
 * the class. A constructor calls the INIT of its own class, which passes the resource name to
 * ICON's INIT, so an icon is set up as soon as it exists. A new icon class needs one line in the
 * list that matches the INIT it should have.
 */
#pragma once
// The icon classes: one small class per icon resource, so that a window
// creates an icon by its class name alone. Each loads the resource of its own
// name. The fixed form's INIT takes nothing; the passing form's INIT(a, b, c)
// hands the load option, width and height on to ICON's INIT.
#include "icon.h"

#include <QList>
#include <functional>

namespace buttons {

// X(class, resource literal): classes with the fixed form.
#define TALVOR_FIXED_ICON_CLASSES(X)                                                                         \
    X(ICOOKUP, "ICOOKUP")                                                                                    \
    X(ICOOKDOWN, "ICOOKDOWN")                                                                                \
    X(ICOOKDISABLED, "ICOOKDISABLED")                                                                        \
    X(ICOCANCELUP, "ICOCANCELUP")                                                                            \
    X(ICOCANCELDOWN, "ICOCANCELDOWN")                                                                        \
    X(ICOCANCELDISABLED, "ICOCANCELDISABLED")                                                                \
    X(ICONOUP, "ICONOUP")                                                                                    \
    X(ICONODOWN, "ICONODOWN")                                                                                \
    X(ICONODISABLED, "ICONODISABLED")                                                                        \
    X(ICOHELPUP, "ICOHELPUP")                                                                                \
    X(ICOHELPDOWN, "ICOHELPDOWN")                                                                            \
    X(ICOHELPDISABLED, "ICOHELPDISABLED")                                                                    \
    X(A1_FORUMLIB, "A1_FORUMLIB")

// X(class, resource literal): classes with the passing form.
#define TALVOR_PASSING_ICON_CLASSES(X)                                                                       \
    X(UVRTOD, "UVRTOD")                                                                                      \
    X(YMEKLE, "YMEkle")                                                                                      \
    X(YMEKLEDOWN, "YMEkleDown")                                                                              \
    X(URTDETAY, "UrtDetay")                                                                                  \
    X(URTDETAYDOWN, "UrtDetayDown")                                                                          \
    X(COPKUTUX, "COPKUTUX")                                                                                  \
    X(COWCOW, "COWCOW")                                                                                      \
    X(COWCOWDOWN, "COWCOWDOWN")                                                                              \
    X(COWCOWDISABLE, "COWCOWDISABLE")                                                                        \
    X(HTANIUP, "HTANIUP")                                                                                    \
    X(HTANIDOWN, "HTANIDOWN")                                                                                \
    X(HTANIDISABLE, "HTANIDISABLE")                                                                          \
    X(CKATILIM, "CKATILIM")                                                                                  \
    X(CKATILIMDOWN, "CKATILIMDOWN")                                                                          \
    X(CKATILIMDISABLE, "CKATILIMDISABLE")                                                                    \
    X(FORMUP, "FORMUP")                                                                                      \
    X(FORMDOWN, "FORMDOWN")                                                                                  \
    X(COARITMEUP, "COARITMEUP")                                                                              \
    X(COARITMEDOWN, "COARITMEDOWN")                                                                          \
    X(INTERPOLUP, "INTERPOLUP")                                                                              \
    X(INTERPOLDOWN, "INTERPOLDOWN")                                                                          \
    X(ARGIRUP, "ARGIRUP")                                                                                    \
    X(ARGIRDOWN, "ARGIRDOWN")                                                                                \
    X(KAPIUP, "KAPIUP")                                                                                      \
    X(KAPIDOWN, "KAPIDOWN")                                                                                  \
    X(COPKUTUBMP, "COPKUTUBMP")                                                                              \
    X(COPKUTUUP, "COPKUTUUP")                                                                                \
    X(COPKUTUDOWN, "COPKUTUDOWN")                                                                            \
    X(COPKUTUDISABLE, "COPKUTUDISABLE")                                                                      \
    X(GREENNOTEPAD, "greenNotepad")                                                                          \
    X(GREENNOTEPADDOWN, "greenNotepadDown")                                                                  \
    X(GREENNOTEPADDISABLE, "greenNotepadDisable")                                                            \
    X(PRINTERUP, "PRINTERUP")                                                                                \
    X(PRINTERDOWN, "PRINTERDOWN")                                                                            \
    X(PRINTERDISABLE, "PRINTERDISABLE")                                                                      \
    X(HEPKALUP, "HepKalUp")                                                                                  \
    X(HEPKALDOWN, "HepKalDown")                                                                              \
    X(HEPKALDISABLE, "HepKalDisable")                                                                        \
    X(HEPSECUP, "HepSecUp")                                                                                  \
    X(HEPSECDOWN, "HepSecDown")                                                                              \
    X(HEPSECDISABLE, "HepSecDisable")                                                                        \
    X(BMMUHT, "BmMuht")                                                                                      \
    X(BMMUHTDOWN, "BmMuhtDown")                                                                              \
    X(SEARCH, "Search")                                                                                      \
    X(HESMAK, "HESMAK")                                                                                      \
    X(HESMAKDOWN, "HESMAKDOWN")                                                                              \
    X(RAPORALUP, "RAPORALUP")                                                                                \
    X(RAPORALDOWN, "RAPORALDOWN")                                                                            \
    X(RUNRUN, "RunRun")                                                                                      \
    X(RUNRUNDOWN, "RunRunDown")                                                                              \
    X(RUNRUNDISABLE, "RunRunDisable")                                                                        \
    X(MEKOANAL, "MEkoAnal")                                                                                  \
    X(MEKOANALDOWN, "MEkoAnalDown")                                                                          \
    X(BENZHMOUP, "BENZHMOUP")                                                                                \
    X(BENZHMODOWN, "BENZHMODOWN")                                                                            \
    X(AMDONUP, "AMDonUp")                                                                                    \
    X(AMDONDOWN, "AMDonDown")                                                                                \
    X(STKUP, "STKUP")                                                                                        \
    X(STKDOWN, "STKDOWN")

// The class's own INIT hides the INIT of ICON, so the call inside has to be written as ICON::INIT;
// without the prefix the compiler would look only at the version with no arguments. ICON's INIT
// gets just the name here, so whatever it uses for the other values applies. The literal goes into
// QStringLiteral, so it must be a string literal in the list and not a variable. There is no
// Q_OBJECT, so these classes add no signals, slots or meta-object of their own.
#define TALVOR_DECLARE_FIXED_ICON(cls, literal)                                                              \
    class cls : public ICON {                                                                                \
      public:                                                                                                \
        explicit cls(QObject* parent = nullptr) : ICON(parent) { INIT(); }                                   \
        void INIT() { ICON::INIT(QStringLiteral(literal)); }                                                 \
    };
// All three numbers default to 0, so YMEKLE made without arguments runs INIT(0, 0, 0). The parent
// comes fourth here but first in the fixed form: YMEKLE(0, 0, 0, parent) against ICOOKUP(parent).
// Moving a class from one list to the other therefore breaks the code that creates it with
// arguments. INIT repeats the defaults because it is public and can be called again later with
// fewer values, and those left out then go back to 0 instead of keeping what the constructor was
// given.
#define TALVOR_DECLARE_PASSING_ICON(cls, literal)                                                            \
    class cls : public ICON {                                                                                \
      public:                                                                                                \
        explicit cls(int a = 0, int b = 0, int c = 0, QObject* parent = nullptr) : ICON(parent) {            \
            INIT(a, b, c);                                                                                   \
        }                                                                                                    \
        void INIT(int a = 0, int b = 0, int c = 0) { ICON::INIT(QStringLiteral(literal), a, b, c); }         \
    };

// These two lines produce the classes: the entry for YMEKLE becomes a class YMEKLE in this
// namespace that loads YMEkle. A name listed twice, even once in each list, would define the same
// class twice and fail to compile. The declaring macros are removed right afterwards, as they have
// no further use, but the two lists stay defined. Code that includes this header can expand them
// again with a macro of its own and so stay in step with the classes.
TALVOR_FIXED_ICON_CLASSES(TALVOR_DECLARE_FIXED_ICON)
TALVOR_PASSING_ICON_CLASSES(TALVOR_DECLARE_PASSING_ICON)

#undef TALVOR_DECLARE_FIXED_ICON
#undef TALVOR_DECLARE_PASSING_ICON

// One icon class as the library knows it.
struct IconClassInfo {
    // Kept apart from the resource name because the two can differ in case: the class GREENNOTEPAD
    // passes greenNotepad, and SEARCH passes Search.
    QString className;
    QString resourceLiteral; // the name its INIT passes, in the case it passes it
    // False stands for a class whose INIT takes nothing, such as ICOOKUP, and true for one whose
    // INIT takes the three numbers, such as COPKUTUX. It also tells where the constructor expects
    // the parent: first or fourth.
    bool passingForm = false;
    // Hides the difference between the two constructors, so a caller hands over a parent without
    // knowing its position. Being a std::function, it is empty in an entry that was not filled in,
    // and calling it then throws std::bad_function_call. The result is a plain pointer, so an icon
    // made with a null parent belongs to the caller, who has to delete it.
    std::function<ICON*(QObject*)> create; // a new instance made without arguments
};

// Every icon class in declaration order (fixed form first).
const QList<IconClassInfo>& iconClasses();
// A new icon of the class of that name (any case), or nullptr.
ICON* createIcon(const QString& className, QObject* parent = nullptr);

} // namespace buttons
