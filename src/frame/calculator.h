#pragma once
// The calculator command of the entry and editor windows: starts a calculator
// program through YBTASK and returns at once; two commands start two
// calculators. The program is the one named by the setting (the environment
// variable TALVOR_CALCULATOR, a program with optional arguments, split like a
// command line but never given to a shell), else the first of a short list of
// common calculators found on PATH.
#include <QString>
#include <QStringList>

namespace talvor {

struct CalculatorCommand {
    QString program; // empty when no calculator is found
    QStringList arguments;
};

// The calculators looked for on PATH, in order.
QStringList calculatorCandidates();

// The calculator to start: the setting when it names a program, else the
// first candidate found on PATH (searched in the given PATH when it is not
// empty, else in the process's own).
CalculatorCommand findCalculator(const QString& setting, const QString& path = {});

// The calculator of this run (the setting read from the environment).
CalculatorCommand calculatorCommand();

// Starts the calculator and returns at once; false when there is no
// calculator or it could not be started (nothing is shown either way).
bool startCalculator();

// The calculator command of a window: starts the calculator and returns an
// empty text, or the status-line text that says why there is none.
QString runCalculator();

} // namespace talvor
