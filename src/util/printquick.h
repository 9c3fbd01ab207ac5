#pragma once
// Plain text printed on a printer reached as a port, past the printing
// system: output collects in a spool file with the printer's control bytes,
// and PRINTIT copies the whole file onto the port's device and deletes it.
//
// Port names ("LPT1", "LPT2", "LPT3", "PRN") map to device paths (/dev/lp0
// ...); the map can be changed. PRINTIT writes only to a device (a character
// device or a FIFO), never to a regular file. The spool file is created fresh
// and private (a unique name, owner-only) in the user's runtime folder, or the
// temporary folder where there is none.
#include <QString>
#include <QVariant>

class PrintQuick {
  public:
    PrintQuick();
    ~PrintQuick();
    PrintQuick(const PrintQuick&) = delete;
    PrintQuick& operator=(const PrintQuick&) = delete;

    // The value's text with the margin before it, and CR LF after it when asked.
    PrintQuick& QQOUT(const QVariant& value, bool lineEnd = false);
    PrintQuick& QOUT(const QVariant& value) { return QQOUT(value, true); }
    // The margin, then `count` CR LF pairs.
    PrintQuick& SKIPLINES(int count);
    // Form feed, and CR after it when asked.
    PrintQuick& EJECTPAGE(bool carriageReturn = true);
    // ESC "E".
    PrintQuick& RESETPRINTER();
    // Sends the spool to the port's device and deletes it. When the spool
    // cannot be read back as written (gone, replaced, cut short), the device
    // cannot be written, or it takes no data within the port timeout, nothing
    // is reported as printed: ERRORDESC says why, and the spool file is kept
    // where it still stands.
    PrintQuick& PRINTIT(const QString& port = QStringLiteral("LPT1"), bool eject = true);
    void MARGIN(int spaces) { m_margin = quint16(spaces); }

    // Empty while all is well; else what failed, in words.
    QString ERRORDESC() const { return m_error; }
    // The spool file's path (kept after a failed PRINTIT).
    QString SPOOLFILE() const { return m_spoolPath; }

    // The device path of a port name: the map's entry, or "" when the name is
    // not mapped. Names compare without regard to case.
    static QString portDevice(const QString& port);
    // Maps a port to a device path; an empty path removes the entry.
    static void setPortDevice(const QString& port, const QString& device);
    // Folder of new spool files; empty means the runtime or temporary folder.
    static void setSpoolFolder(const QString& folder);
    // How long PRINTIT waits for the port's device to be opened (a FIFO
    // without a reader) and, each time, to take more bytes, before it gives
    // up; 0 or less sets the default.
    static constexpr int DEFAULT_PORT_TIMEOUT_MS = 30000;
    static void setPortTimeout(int ms);
    static int portTimeout();

  private:
    void write(const QByteArray& bytes);
    void fail(const QString& why);
    // Whether the spool's name still leads to the file this object writes.
    bool nameIsSpool() const;
    // What was written, read through the spool's handle; empty with the
    // failure said when the spool cannot be read back.
    QByteArray readBack();

    int m_fd = -1;
    quint64 m_spoolDevice = 0;
    quint64 m_spoolInode = 0;
    qint64 m_written = 0;
    quint16 m_margin = 5;
    QString m_spoolPath;
    QString m_error;
};
