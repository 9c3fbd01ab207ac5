#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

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
