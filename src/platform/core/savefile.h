#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>

#include <sys/types.h>

// What a save does when the file's name is a symbolic link.
enum class SaveLinks {
    // Writes the file the link points to and keeps the link: for names the
    // user chose (a data file kept behind a link stays behind it).
    Follow,
    // Puts a file of its own in place of the link and leaves the link's target
    // alone: for names the program makes itself, so that a planted link can
    // never steer the write to another file.
    Replace,
};

// The name a save that follows links writes: the end of the chain of links
// under `path`, even when it points nowhere yet (`path` itself for no link).
QString linkTarget(const QString& path);

// Writes the whole file through a temporary file in the same folder, flushed to
// disk and renamed over the old one. Every step is checked: the writes (a full
// disk, the file-size limit), the flush to disk and the close; the rename
// happens only when all of them succeeded. On any failure the old file stays as
// it was, no temporary file is left and `why` (when given) says what went
// wrong. A new file gets the usual permissions, a replaced one keeps its own.
// Something other than a file under the name (a folder, a device) is refused.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* why = nullptr,
                   SaveLinks links = SaveLinks::Follow);

// The same for a file given in pieces, written one after the other. Says
// whether the temporary file could not be made (a missing or closed folder, a
// read-only file, no file under the name) or could not be written and put in
// place.
enum class SaveOutcome { Saved, NotCreated, NotWritten };
SaveOutcome saveFileParts(const QString& path, const QList<QByteArrayView>& parts, QString* why = nullptr,
                          SaveLinks links = SaveLinks::Follow);

// A piece of a file to save: bytes in memory, or `size` bytes of another open
// file from `offset` on, copied a piece at a time (never read whole into
// memory). A file that turns out shorter fails the save. A part copied from
// a file may have each piece read looked at by `check` (given where the
// piece lies in that file): a piece it refuses fails the save too, and in
// both cases the reason given is `changed` where there is one.
struct SavePart {
    SavePart(QByteArrayView data) : bytes(data) {}
    SavePart(const QByteArray& data) : bytes(data) {}
    static SavePart fromFile(int fd, qint64 offset, qint64 size) {
        SavePart part{QByteArrayView()};
        part.fd = fd;
        part.offset = offset;
        part.size = size;
        return part;
    }
    QByteArrayView bytes;
    int fd = -1;
    qint64 offset = 0;
    qint64 size = 0;
    std::function<bool(qint64 offset, const char* data, qint64 size)> check;
    QString changed;
};

// Reads `size` bytes at `offset` of an open file; the number read (fewer at
// its end), or -1 with errno.
qint64 readFileAt(int fd, qint64 offset, char* into, qint64 size);

// A save in two steps, for files that change together: prepare() makes the
// checks of saveFileParts and writes the temporary file, flushed to disk;
// rename() then puts it in place. Files prepared one after the other are
// renamed only once all of them are ready, so that one that cannot be written
// leaves every file as it was. A save prepared and not renamed takes its
// temporary file with it when it goes.
class PreparedSave {
  public:
    PreparedSave() = default;
    ~PreparedSave();
    PreparedSave(const PreparedSave&) = delete;
    PreparedSave& operator=(const PreparedSave&) = delete;
    SaveOutcome prepare(const QString& path, const QList<SavePart>& parts, QString* why = nullptr,
                        SaveLinks links = SaveLinks::Follow);
    // False, the temporary file removed and the old file as it was, when the
    // rename fails (or nothing was prepared).
    bool rename(QString* why = nullptr);

  private:
    QByteArray m_temp;   // the prepared temporary file; empty when there is none
    QByteArray m_target; // the name it goes to
};

// Makes a write past the process's file-size limit fail with an error instead
// of ending the program (the signal SIGXFSZ is ignored unless a handler of its
// own is set). Every save does it first.
void ignoreFileSizeSignal();

// The system calls of a save, replaceable by tests to show how it handles a
// failing disk. Tests put the real ones back when done.
struct SaveFileCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fdatasync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
SaveFileCalls& saveFileCalls();
const SaveFileCalls& realSaveFileCalls();
