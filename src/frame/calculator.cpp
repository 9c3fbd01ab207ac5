/*
 * Picks a calculator program, launches it and turns a failure into a status text. runCalculator
 * first checks that there is a program, then startCalculator looks it up again and hands it to a
 * YBTASK; both lookups pass the environment setting to findCalculator through calculatorCommand.
 */
#include "calculator.h"

#include "ybtask.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace talvor {

QStringList calculatorCandidates() {
    return {QStringLiteral("gnome-calculator"),
            QStringLiteral("kcalc"),
            QStringLiteral("galculator"),
            QStringLiteral("mate-calc"),
            QStringLiteral("qalculate-gtk"),
            QStringLiteral("speedcrunch"),
            QStringLiteral("xcalc")};
}

CalculatorCommand findCalculator(const QString& setting, const QString& path) {
    CalculatorCommand command;
    // A blank setting splits into no parts and falls through to the search. Any other setting wins
    // without a check that the program exists: "kcalc -x" gives program kcalc and arguments {-x}.
    const QStringList parts = QProcess::splitCommand(setting.trimmed());
    if (!parts.isEmpty()) {
        command.program = parts.first();
        command.arguments = parts.mid(1);
        return command;
    }
    // With an empty folder list findExecutable searches the process's own PATH.
    const QStringList folders =
        path.isEmpty() ? QStringList() : path.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& candidate : calculatorCandidates()) {
        const QString found = QStandardPaths::findExecutable(candidate, folders);
        if (!found.isEmpty()) {
            command.program = found;
            return command;
        }
    }
    return command;
}

CalculatorCommand calculatorCommand() {
    return findCalculator(qEnvironmentVariable("TALVOR_CALCULATOR"));
}

bool startCalculator() {
    const CalculatorCommand command = calculatorCommand();
    if (command.program.isEmpty()) return false;
    YBTASK task;
    task.setCOMMANDLINE(command.program, command.arguments);
    task.LAUNCH();
    // A launch counts as successful only with no error text and a nonzero process id.
    return task.ERRORTEXT().isEmpty() && task.PROCESSID() != 0;
}

QString runCalculator() {
    if (calculatorCommand().program.isEmpty())
        return QStringLiteral(
            "Hesap makinesi bulunamadı (TALVOR_CALCULATOR ile bir program belirtilebilir).");
    if (!startCalculator()) return QStringLiteral("Hesap makinesi başlatılamadı.");
    return {};
}

} // namespace talvor
