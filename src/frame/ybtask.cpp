#include "ybtask.h"

#include <QProcess>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

namespace talvor {

namespace {

QString quoted(const QString& part) {
    if (!part.isEmpty() && !part.contains(QLatin1Char(' ')) && !part.contains(QLatin1Char('"'))) return part;
    QString inner = part;
    inner.replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

QString LASTPROCERRORASTEXT(const QString& systemText) {
    if (systemText.endsWith(QLatin1String("\r\n"))) return systemText.chopped(2);
    if (systemText.endsWith(QLatin1Char('\n'))) return systemText.chopped(1);
    return systemText;
}

QString LASTPROCERRORASTEXT() {
    const int code = errno;
    return code == 0 ? QString() : LASTPROCERRORASTEXT(QString::fromLocal8Bit(std::strerror(code)));
}

YBTASK::YBTASK(QObject* parent) : QObject(parent) {}

YBTASK::~YBTASK() {
    releaseProcess();
}

void YBTASK::releaseProcess() {
    if (!process_) return;
    QProcess* process = process_;
    process_ = nullptr;
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    // The program runs on by itself: the process object outlives this one
    // and goes when the program ends.
    process->setParent(nullptr);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

void YBTASK::setCOMMANDLINE(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return;
    program_ = program;
    arguments_ = arguments;
    taskName_ = program;
}

QString YBTASK::COMMANDLINE() const {
    if (program_.isEmpty()) return QString();
    QStringList parts{quoted(program_)};
    for (const QString& argument : arguments_)
        parts << quoted(argument);
    return parts.join(QLatin1Char(' '));
}

void YBTASK::setTASKNAME(const QString& name) {
    if (!name.isEmpty()) taskName_ = name;
}

void YBTASK::start(const QString& program, const QStringList& arguments) {
    releaseProcess();
    processId_ = 0;
    returnCode_ = 0;
    errorText_.clear();

    auto* process = new QProcess(this);
    // The new program gets none of our standard handles.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setProgram(program);
    process->setArguments(arguments);
    process->start(QIODevice::NotOpen);
    // Returns as soon as the program has been started or has failed to start;
    // it does not wait for the program to end.
    if (!process->waitForStarted(-1)) {
        // Qt names the system call before the system's text ("execvp: ..."); the
        // system's text is what is kept.
        QString text = process->errorString();
        static const QRegularExpression callPrefix(QStringLiteral("^exec\\w*: "));
        text.remove(callPrefix);
        errorText_ = LASTPROCERRORASTEXT(text);
        delete process;
        return;
    }
    process_ = process;
    processId_ = process->processId();
}

void YBTASK::LAUNCH() {
    if (program_.isEmpty()) return;
    start(program_, arguments_);
}

YBTASK* YBTASK::LAUNCH1() {
    if (!taskName_.isEmpty()) start(taskName_, {});
    return this;
}

YBTASK* YBTASK::CREATE() {
    LAUNCH();
    return this;
}

bool YBTASK::ISTASK() {
    if (!process_) return false;
    // Looks at the process without waiting for it.
    if (process_->state() != QProcess::NotRunning) process_->waitForFinished(0);
    if (process_->state() != QProcess::NotRunning) return true;
    returnCode_ = process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
    return false;
}

int YBTASK::RETURNCODE() {
    ISTASK();
    return returnCode_;
}

bool YBTASK::waitForFinished(int msecs) {
    if (!process_) return true;
    if (process_->state() != QProcess::NotRunning) process_->waitForFinished(msecs);
    return !ISTASK();
}

} // namespace talvor
