#pragma once
// Starts another program and lets its owner ask about it afterwards. The
// program and its arguments are kept apart and handed to the system as they
// are: nothing goes through a shell, so no text of an argument can change
// what is run. Starting does not wait for the program; a failed start sets the
// error text and shows nothing. Destroying the object leaves the program
// running, and keeps nothing of it in memory: the program is started without
// a process object of Qt's (which would end it when deleted) and its end is
// collected by a small waiting thread.
#include <QObject>
#include <QString>
#include <QStringList>

namespace talvor {

class YBTASK : public QObject {
    Q_OBJECT
  public:
    explicit YBTASK(QObject* parent = nullptr);
    ~YBTASK() override;

    // The program to start and its arguments. An empty program is ignored
    // (the earlier one stays); otherwise it also becomes the task name.
    void setCOMMANDLINE(const QString& program, const QStringList& arguments = {});
    // The command line for display: the program and its arguments, each
    // quoted where it holds a blank.
    QString COMMANDLINE() const;
    QString program() const { return program_; }
    QStringList arguments() const { return arguments_; }

    // The program LAUNCH1 starts; an empty name is ignored.
    void setTASKNAME(const QString& name);
    QString TASKNAME() const { return taskName_; }

    // The title of the new program's console window. Kept; there is no
    // console window to give it to here.
    void setTITLE(const QString& title) { title_ = title; }
    QString TITLE() const { return title_; }

    // Starts the command line; nothing happens when there is none.
    Q_INVOKABLE void LAUNCH();
    // Starts the task name as program, without arguments.
    Q_INVOKABLE YBTASK* LAUNCH1();
    // LAUNCH, returning the object.
    Q_INVOKABLE YBTASK* CREATE();

    // Whether the started program still runs.
    Q_INVOKABLE bool ISTASK();
    bool STILLRUNNING() { return ISTASK(); }
    bool RUNNING() { return ISTASK(); }
    // The exit code of the started program once it has ended (0 before and
    // while it runs, -1 when it was ended by a signal).
    int RETURNCODE();

    qint64 PROCESSID() const { return processId_; }
    qint64 TASKID() const { return processId_; }
    // A process here has no thread identifier of its own: its main thread's
    // is the process identifier.
    qint64 THREADID() const { return processId_; }
    // The started program's process identifier, 0 when none was started.
    qint64 HANDLE() const { return processId_; }

    // The system's text for the error of the last failed start; empty after a
    // good start or none.
    QString ERRORTEXT() const { return errorText_; }

    // Waits at most msecs for the started program to end; true when it has.
    // For callers that need the program's result before they go on.
    bool waitForFinished(int msecs);

  private:
    void start(const QString& program, const QStringList& arguments);
    void releaseProcess();
    // Collects the program's end without waiting (or waiting when `block`).
    void collect(bool block);

    int returnCode_ = 0;
    QString taskName_;
    QString errorText_;
    QString title_;
    QString program_;
    QStringList arguments_;
    qint64 processId_ = 0;
    bool running_ = false; // started and not yet seen to end
};

// The text of a system error without its trailing line end ("\n" or "\r\n");
// an empty text stays empty.
QString LASTPROCERRORASTEXT(const QString& systemText);
// The text of the last error of the C library (errno), as above.
QString LASTPROCERRORASTEXT();

// A language identifier: the sub-language shifted left by 10 bits, combined
// with the primary language.
constexpr int MAKELANGID(int primary, int subLanguage) {
    return (subLanguage << 10) | primary;
}

} // namespace talvor

using talvor::YBTASK;
