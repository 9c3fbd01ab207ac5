#pragma once
// A CUPS scheduler of the test's own: configuration, spool folder, logs and
// its socket in a folder of the test, listening on that socket only (no
// network port, no browsing), with one queue that writes to a file and keeps
// the files of its jobs. While it lives, this process's print service is it.
#include <QList>
#include <QProcess>
#include <QString>

class PrivateCups {
  public:
    // The queue, the system's default printer.
    static constexpr const char* kQueue = "Talvor-Yazici";

    // Writes the configuration into `folder` (which must exist) and points
    // the print service of this process at the socket. Starts nothing.
    explicit PrivateCups(const QString& folder);
    // Stops the scheduler and points the print service back where it was.
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Starts the scheduler and waits (bounded) until its queue answers; false
    // with the reason (and the scheduler's log) in `error`.
    bool start(QString* error);
    // Stops the scheduler and waits for it to end.
    void stop();
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    QString socket() const { return m_folder + QStringLiteral("/cups.sock"); }
    QString folder() const { return m_folder; }

    // Runs a CUPS tool (cupsreject, cupsaccept, lpadmin, ...) on this scheduler;
    // its output and errors in `output`. True when it ran and ended with 0.
    bool tool(const QString& program, const QStringList& arguments, QString* output = nullptr) const;

    struct Job {
        int id = 0;
        QString printer;
        QString title;
    };
    // Every job the scheduler took (done or not), by id.
    QList<Job> jobs() const;
    // The document file the scheduler keeps for a job.
    QString documentFile(int jobId) const;
    // The text of a job's document (pdftotext -layout), pages split by form feeds.
    QString documentText(int jobId) const;
    // The number of pages of a job's document (pdfinfo), -1 when unknown.
    int documentPages(int jobId) const;
    // The last lines of the scheduler's error log.
    QString logTail() const;

  private:
    QString m_folder;
    QByteArray m_previousServer;
    bool m_hadServer = false;
    QProcess m_process;
};
