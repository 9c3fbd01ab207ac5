/*
 * Runs a cupsd child process on generated configuration and reads back what it printed. The
 * constructor writes three files and points both CUPS_SERVER and libcups at a socket in the same
 * folder; start() launches cupsd on those files and polls that socket. Afterwards jobs() queries
 * the scheduler, while the document methods and logTail() read files it leaves under the folder.
 * The redirection is process-wide state, so objects whose lifetimes overlap must be destroyed in
 * reverse order to restore it.
 */
#include "privatecups.h"

#include <cups/cups.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <unistd.h>

namespace {

bool writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(text.toUtf8()) >= 0;
}

// Blocks for up to 60 s. The exit code is -1 on a failed start, a timeout or a crash, so it can't
// be mistaken for a tool's own 0.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool ended = p.waitForFinished(60000);
    if (exitCode) *exitCode = ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

} // namespace

PrivateCups::PrivateCups(const QString& folder) : m_folder(QDir(folder).absolutePath()) {
    QDir dir(m_folder);
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd"})
        dir.mkpath(QString::fromLatin1(sub));
    // The scheduler's own user reads its folders.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther);
    QString files;
    // Run as root, the scheduler wants a user of its own for its jobs.
    if (geteuid() == 0) files += QStringLiteral("User lp\nGroup lp\n");
    // One arg() call fills every %1. documentFile() and logTail() rely on the RequestRoot and
    // ErrorLog paths, and FileDevice Yes permits the file: device that printers.conf uses.
    files += QStringLiteral("ServerRoot %1\n"
                            "RequestRoot %1/spool\n"
                            "TempDir %1/spool/tmp\n"
                            "CacheDir %1/cache\n"
                            "StateDir %1/state\n"
                            "ErrorLog %1/log/error_log\n"
                            "AccessLog %1/log/access_log\n"
                            "PageLog %1/log/page_log\n"
                            "FileDevice Yes\n")
                 .arg(m_folder);
    writeFile(m_folder + QStringLiteral("/cups-files.conf"), files);
    // PreserveJobFiles keeps documents on disk after printing for documentFile(), and
    // PreserveJobHistory keeps finished jobs listed for jobs().
    writeFile(m_folder + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen %1\n"
                             "Browsing No\n"
                             "WebInterface No\n"
                             "LogLevel info\n"
                             "PreserveJobFiles Yes\n"
                             "PreserveJobHistory Yes\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket()));
    writeFile(m_folder + QStringLiteral("/printers.conf"), QStringLiteral("<DefaultPrinter %1>\n"
                                                                          "Info Talvor test queue\n"
                                                                          "DeviceURI file://%2/out.prn\n"
                                                                          "State Idle\n"
                                                                          "Accepting Yes\n"
                                                                          "Shared No\n"
                                                                          "</DefaultPrinter>\n")
                                                               .arg(QString::fromLatin1(kQueue), m_folder));

    // This process's print service (Qt's print support and ours) is this one.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    // qgetenv() returns an empty array for both an unset and an empty variable; m_hadServer tells
    // them apart when restoring.
    m_previousServer = qgetenv("CUPS_SERVER");
    // Child processes inherit this variable, which is how tool() reaches the scheduler without a
    // server argument.
    qputenv("CUPS_SERVER", socket().toLocal8Bit());
    cupsSetServer(socket().toLocal8Bit().constData());
}

PrivateCups::~PrivateCups() {
    stop();
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
    // Null drops the override, returning libcups to its default lookup.
    cupsSetServer(nullptr);
}

bool PrivateCups::start(QString* error) {
    if (running()) return true;
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground. Otherwise it would detach, and running() and stop() would
    // no longer follow the real scheduler.
    m_process.start(QStringLiteral("/usr/sbin/cupsd"),
                    {QStringLiteral("-f"), QStringLiteral("-c"), m_folder + QStringLiteral("/cupsd.conf"),
                     QStringLiteral("-s"), m_folder + QStringLiteral("/cups-files.conf")});
    if (!m_process.waitForStarted(10000)) {
        if (error) *error = QStringLiteral("cupsd did not start: ") + m_process.errorString();
        return false;
    }
    // Until the queue answers on the socket, or the scheduler ends, or 30 s.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (QFile::exists(socket())) {
            http_t* http = httpConnect2(socket().toLocal8Bit().constData(), 0, nullptr, AF_UNSPEC,
                                        HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
            if (http) {
                // A successful connection is not enough: the queue must be found too, or the loop
                // polls again.
                cups_dest_t* dest = cupsGetNamedDest(http, kQueue, nullptr);
                httpClose(http);
                if (dest) {
                    cupsFreeDests(1, dest);
                    return true;
                }
            }
        }
        // Also the pause between polls, up to 50 ms.
        if (m_process.waitForFinished(50)) break; // it ended: it will not answer
    }
    if (error)
        *error = QStringLiteral("cupsd did not answer on %1\n%2\n%3")
                     .arg(socket(), QString::fromUtf8(m_process.readAll()), logTail());
    // A failed start leaves no scheduler behind, so start() can be called again.
    stop();
    return false;
}

void PrivateCups::stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    // Gives cupsd 20 s to shut down by itself before killing it, so the call can block for about
    // 25 s.
    if (!m_process.waitForFinished(20000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool PrivateCups::tool(const QString& program, const QStringList& arguments, QString* output) const {
    int code = -1;
    const QString text = runTool(program, arguments, &code);
    if (output) *output = text;
    return code == 0;
}

QList<PrivateCups::Job> PrivateCups::jobs() const {
    QList<Job> out;
    http_t* http = httpConnect2(socket().toLocal8Bit().constData(), 0, nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http) return out;
    cups_job_t* list = nullptr;
    // The 0 asks for jobs of all users. On failure the count is not positive, the loop is skipped
    // and the result is empty, the same as for no jobs.
    const int n = cupsGetJobs2(http, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        out.append({list[i].id, QString::fromUtf8(list[i].dest), QString::fromUtf8(list[i].title)});
    cupsFreeJobs(n, list);
    httpClose(http);
    std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return out;
}

QString PrivateCups::documentFile(int jobId) const {
    // Pads to at least five digits: job 7 gives spool/d00007-001, the job's first document.
    return m_folder + QStringLiteral("/spool/d%1-001").arg(jobId, 5, 10, QLatin1Char('0'));
}

QString PrivateCups::documentText(int jobId) const {
    // The final "-" sends the text to standard output. Error messages are merged into it, and the
    // exit code is not reported.
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), documentFile(jobId), QStringLiteral("-")});
}

int PrivateCups::documentPages(int jobId) const {
    const QString info = runTool(QStringLiteral("pdfinfo"), {documentFile(jobId)});
    // A line such as "Pages:   3" yields 3; output without one, as when pdfinfo fails, yields -1.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PrivateCups::logTail() const {
    QFile f(m_folder + QStringLiteral("/log/error_log"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    // Counts bytes, not lines, so the text may begin mid-line; a shorter log is returned whole.
    return QString::fromUtf8(all.right(4000));
}
