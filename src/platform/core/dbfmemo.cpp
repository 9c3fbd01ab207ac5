#include "dbfmemo.h"

#include "savefile.h"
#include "syserror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kBlock = 512;
constexpr char kEnd = 0x1A;
// Block numbers stay within ten digits and 32 bits.
constexpr qint64 kMaxBlocks = 0x7FFFFFFF;
// The most of a memo file an open reads: the texts the records name.
constexpr qint64 kMaxRead = qint64(1) << 30;
// What an open reads at a time.
constexpr qint64 kPiece = 256 * 1024;
// How much of a text an open reads into place before it has found its end:
// a longer text is looked through first, and what lies past this read again.
constexpr qint64 kHold = qint64(64) << 20;

void writeU32(char* at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xFF);
}

// The first four bytes of a memo file of `size` bytes to which `added` was
// appended: the number of the next free block.
QByteArray headerAfter(qint64 size, const QByteArray& added) {
    QByteArray head(4, '\0');
    writeU32(head.data(), quint32((size + added.size()) / kBlock));
    return head;
}

// Opens a memo file for reading. Only a regular file is one: a pipe would
// keep a reader waiting for a writer, a device would never end, so the file
// is opened without waiting and looked at before anything is read. The
// descriptor, and what fstat says of it; -1 with the reason, and `noFile`
// set when something other than a file stands under the name.
int openFile(const QString& path, struct stat* st, bool* noFile, QString* why) {
    const QByteArray name = QFile::encodeName(path);
    *noFile = false;
    if (::stat(name.constData(), st) == 0 && !S_ISREG(st->st_mode)) {
        *noFile = true;
        *why = QStringLiteral("dosya değil");
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = systemText(errno);
        return -1;
    }
    // What was opened may no longer be what was looked at.
    if (::fstat(fd, st) != 0) {
        *why = systemText(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        *noFile = true;
        *why = QStringLiteral("dosya değil");
        ::close(fd);
        return -1;
    }
    return fd;
}

// The name a file goes by once its links are followed (even to where nothing
// is yet), in its folder's own name: two names of one file give the same.
QString finalName(const QString& path) {
    const QFileInfo info(linkTarget(path));
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

// Whether the file at `path` is a dBASE table with memo fields (dBASE III or
// IV): another program's table counts as much as ours.
bool isMemoTable(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    unsigned char version = 0;
    const bool table = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, &version, 1, 0) == 1 &&
                       (version == 0x83 || version == 0x8B);
    ::close(fd);
    return table;
}

} // namespace

DbfMemo::Stamp DbfMemo::stampOf(const struct stat& st) {
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
}

DbfMemo::~DbfMemo() {
    close();
}

QString DbfMemo::fileName(const QString& tablePath) {
    const QString name = QFileInfo(tablePath).fileName();
    const QString folder = tablePath.left(tablePath.size() - name.size());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
    QString memo = QStringLiteral("dbt");
    if (extension.size() == 3) {
        for (int i = 0; i < 3; ++i)
            if (extension.at(i).isUpper()) memo[i] = memo.at(i).toUpper();
    } else {
        const QString& model = extension.isEmpty() ? base : extension;
        if (model.toUpper() == model && model.toLower() != model) memo = memo.toUpper();
    }
    return folder + base + QLatin1Char('.') + memo;
}

QString DbfMemo::find(const QString& tablePath) {
    // Whatever stands under the table's own memo file name is its memo file
    // (something that is no file is refused when opened, not passed over).
    const QString own = fileName(tablePath);
    struct stat st {};
    if (::lstat(QFile::encodeName(own).constData(), &st) == 0) return own;
    const QString name = QFileInfo(own).fileName();
    const QString folder = own.left(own.size() - name.size());
    const QString base = name.left(name.size() - 3);
    const QString table = QFileInfo(tablePath).fileName();
    const QStringList entries = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                                    .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // A memo file of another letter case belongs to the table alone with its
    // stem. Beside a table whose extension differs only in case ("x.dbf" and
    // "x.DBF") it may be the other's: then each has its own name only.
    for (const QString& entry : entries)
        if (entry != table && entry.startsWith(base) && entry.compare(table, Qt::CaseInsensitive) == 0)
            return {};
    for (const QString& entry : entries)
        if (entry.size() == name.size() && entry.startsWith(base) &&
            entry.endsWith(QLatin1String("dbt"), Qt::CaseInsensitive))
            return folder + entry;
    return {};
}

bool DbfMemo::sameFile(const QString& a, const QString& b) {
    if (finalName(a) == finalName(b)) return true;
    struct stat first {
    }, second{};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool DbfMemo::isTheTable(const QString& tablePath, const QString& memoPath) {
    // A link from the memo file's name to the table's counts even before the
    // table is there: the table would be written over its texts.
    return sameFile(tablePath, memoPath);
}

QString DbfMemo::isTheTableText(const QString& memoPath) {
    return QStringLiteral("tablo kendi not (memo) dosyası olamaz (%1)").arg(QFileInfo(memoPath).fileName());
}

QString DbfMemo::otherTable(const QString& tablePath, const QString& memoPath) {
    // The tables whose memo file name has the memo file's stem: "u", "u.dbf",
    // "u.bak" ... for "u.dbt" (any letter case: find() says which take it).
    const QFileInfo memo(memoPath);
    const QString name = memo.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QDir folder(memo.absolutePath());
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        const qsizetype d = entry.lastIndexOf(QLatin1Char('.'));
        if ((d > 0 ? entry.left(d) : entry).compare(stem, Qt::CaseInsensitive) != 0) continue;
        const QString other = folder.filePath(entry);
        if (sameFile(other, memoPath) || sameFile(other, tablePath) || !isMemoTable(other)) continue;
        const QString its = find(other);
        if (!its.isEmpty() && sameFile(its, memoPath)) return entry;
    }
    return {};
}

QString DbfMemo::otherTableText(const QString& memoPath, const QString& table) {
    return QStringLiteral("%1 başka bir tablonun (%2) not (memo) dosyası: başka bir ad seçilmeli")
        .arg(QFileInfo(memoPath).fileName(), table);
}

qint64 DbfMemo::blockOf(const char* field) {
    qint64 block = 0;
    bool digits = false, ended = false;
    for (int i = 0; i < kWidth; ++i) {
        const char c = field[i];
        if (c == ' ' || c == '\0') {
            ended = digits;
            continue;
        }
        if (c < '0' || c > '9' || ended) return -1;
        digits = true;
        block = block * 10 + (c - '0');
    }
    return block > kMaxBlocks ? -1 : block;
}

void DbfMemo::putBlock(char* field, qint64 block) {
    const QByteArray digits = block > 0 ? QByteArray::number(block) : QByteArray();
    std::memset(field, ' ', size_t(kWidth - digits.size()));
    std::memcpy(field + kWidth - digits.size(), digits.constData(), size_t(digits.size()));
}

QByteArray DbfMemo::emptyFile() {
    QByteArray memo(kBlock, '\0');
    writeU32(memo.data(), 1);
    return memo;
}

QString DbfMemo::name() const {
    return QFileInfo(m_path).fileName();
}

QString DbfMemo::changedText() const {
    return QStringLiteral("%1 tablo açıldıktan sonra değiştirilmiş").arg(name());
}

void DbfMemo::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_size = 0;
    m_stamp = {};
    m_new = false;
    m_added.clear();
    m_texts.clear();
}

bool DbfMemo::open(const QString& path, const std::vector<qint64>& blocks, std::vector<Text>* found,
                   QString* error) {
    close();
    const QString memoName = QFileInfo(path).fileName();
    struct stat st {};
    bool noFile = false;
    QString why;
    m_fd = openFile(path, &st, &noFile, &why);
    if (m_fd < 0) {
        *error = (noFile ? QStringLiteral("not (memo) dosyası bozuk (%1): %2")
                         : QStringLiteral("not (memo) dosyası okunamıyor (%1): %2"))
                     .arg(memoName, why);
        return false;
    }
    m_path = path;
    m_size = qint64(st.st_size);
    m_stamp = stampOf(st);
    if (m_size < 4) {
        *error = QStringLiteral("not (memo) dosyası bozuk (%1): başlık eksik").arg(memoName);
        close();
        return false;
    }
    if (!readTexts(blocks, found, error)) {
        close();
        return false;
    }
    return true;
}

bool DbfMemo::readTexts(const std::vector<qint64>& blocks, std::vector<Text>* found, QString* error) {
    // One pass through the file, in order: the bytes last read are kept in
    // `window` (where they lie: `windowAt`), each block's text is looked for
    // there first, and only what lies past it is read, once. A text runs from
    // its block to the first 0x1A after it; a text starting inside another
    // ends where that one ends and is not kept twice.
    found->assign(blocks.size(), Text::NoEnd);
    // The blocks that lie in the file (they come first); past its end there
    // is no text.
    size_t inFile = blocks.size();
    while (inFile > 0 && blocks[inFile - 1] * kBlock >= m_size)
        --inFile;
    const auto unreadable = [&](const QString& why) {
        *error = QStringLiteral("not (memo) dosyası okunamıyor (%1): %2").arg(name(), why);
        return false;
    };
    QByteArray window, piece;
    qint64 windowAt = 0;
    qint64 kept = 0; // bytes of texts kept
    size_t b = 0;
    while (b < inFile && blocks[b] <= 0)
        ++b; // no text there
    while (b < inFile) {
        const qint64 from = blocks[b] * kBlock;
        if (from < windowAt || from >= windowAt + window.size()) {
            window.resize(0);
            windowAt = from;
        }
        // Where the text ends: in what was read, else in what is read next. A
        // long text is read straight into the window, a piece at a time, each
        // piece searched while it is fresh in the cache. Past kHold bytes the
        // text is only looked through, a piece at a time (one without an end
        // takes no more memory than that), and the rest of it read once its
        // end is found.
        const qint64 room = kMaxRead - kept;
        qint64 searched = from; // looked through up to here
        qint64 end = -1;
        Text stopped = Text::NoEnd;
        bool holding = true;
        while (true) {
            const char* at = nullptr;
            qint64 size = 0;
            if (holding && searched < windowAt + window.size()) {
                at = window.constData() + (searched - windowAt);
                size = windowAt + window.size() - searched;
            } else if (!holding && !piece.isEmpty()) {
                at = piece.constData();
                size = piece.size();
            }
            if (at) {
                if (const void* mark = std::memchr(at, kEnd, size_t(size))) {
                    end = searched + (static_cast<const char*>(mark) - at);
                    break;
                }
                searched += size;
                piece.resize(0);
            }
            if (searched >= m_size) break; // no end before the end of the file
            if (searched - from > room) {
                stopped = Text::TooLong;
                break;
            }
            if (holding && from > windowAt) {
                // The bytes before the text are not wanted again.
                window.remove(0, qsizetype(from - windowAt));
                windowAt = from;
            }
            if (holding && window.size() >= kHold) holding = false;
            QByteArray& into = holding ? window : piece;
            const qsizetype had = into.size();
            const qint64 want = std::min({kPiece, m_size - searched, room + 1 - (searched - from)});
            try {
                into.resize(had + qsizetype(want));
            } catch (const std::bad_alloc&) {
                stopped = Text::TooLong;
                break;
            }
            const qint64 got = readFileAt(m_fd, searched, into.data() + had, want);
            if (got < 0) return unreadable(systemText(errno));
            into.resize(had + qsizetype(got));
            if (got == 0) break; // the file is shorter than it was
        }
        if (end >= 0 && end - from > room) {
            end = -1;
            stopped = Text::TooLong;
        }
        // The blocks whose text ends there.
        size_t next = b;
        while (next < blocks.size() && blocks[next] * kBlock <= end)
            ++next;
        QByteArray text;
        if (end >= 0) {
            const qsizetype length = qsizetype(end - from);
            try {
                if (!holding) {
                    // What the window held, then the rest up to the piece
                    // that holds the end, which becomes the window.
                    text = std::move(window);
                    const qsizetype had = text.size();
                    text.resize(length);
                    const qint64 rest = searched - (from + had);
                    const qint64 got = readFileAt(m_fd, from + had, text.data() + had, rest);
                    if (got < 0) return unreadable(systemText(errno));
                    if (got < rest || std::memchr(text.constData() + had, kEnd, size_t(rest)))
                        return unreadable(QStringLiteral("dosya değişti"));
                    std::memcpy(text.data() + had + rest, piece.constData(), size_t(end - searched));
                    window = std::exchange(piece, QByteArray());
                    windowAt = searched;
                } else if (from == windowAt &&
                           (next == blocks.size() || blocks[next] * kBlock >= windowAt + window.size())) {
                    // Nothing after the text is wanted: the bytes read become it.
                    text = std::move(window);
                    text.truncate(length);
                    text.squeeze();
                    window = QByteArray();
                    windowAt = end;
                } else {
                    text = QByteArray(window.constData() + (from - windowAt), length);
                }
            } catch (const std::bad_alloc&) {
                end = -1;
                stopped = Text::TooLong;
            }
        }
        piece.clear();
        if (end < 0) {
            // No later text has an end either.
            std::fill(found->begin() + qsizetype(b), found->begin() + qsizetype(inFile), stopped);
            break;
        }
        kept += text.size();
        m_texts.emplace_hint(m_texts.end(), from, std::move(text));
        for (; b < next; ++b)
            (*found)[b] = Text::Found;
    }
    return true;
}

bool DbfMemo::openForCopy(const QString& tablePath, QString* error) {
    close();
    // A table already under that name keeps its texts at the front of the
    // new memo file until the new table has replaced it.
    const QString found = QFileInfo(tablePath).isFile() ? find(tablePath) : QString();
    m_path = found.isEmpty() ? fileName(tablePath) : found;
    if (!found.isEmpty()) {
        struct stat st {};
        bool noFile = false;
        QString why;
        m_fd = openFile(found, &st, &noFile, &why);
        if (m_fd < 0) {
            *error = noFile ? QStringLiteral("not (memo) dosyası bozuk (%1): %2").arg(name(), why)
                            : QStringLiteral("not (memo) dosyası okunamıyor: ") + why;
            close();
            return false;
        }
        m_size = qint64(st.st_size);
        m_stamp = stampOf(st);
        if (m_size >= 4) return true;
        // Too short to be one: an empty memo file takes its place.
        ::close(m_fd);
        m_fd = -1;
    }
    m_new = true;
    m_size = kBlock;
    return true;
}

QByteArray DbfMemo::text(qint64 block) const {
    if (block <= 0) return {};
    // The text read that holds the block.
    const qint64 at = block * kBlock;
    auto it = m_texts.upper_bound(at);
    if (it == m_texts.begin()) return {};
    --it;
    if (at - it->first > it->second.size()) return {};
    return it->second.mid(qsizetype(at - it->first));
}

qint64 DbfMemo::add(const QByteArray& text) {
    // After the last whole block: an unpadded last block of other software
    // is filled up first. The text is ended by two 0x1A bytes and padded to
    // a whole block.
    const qint64 end = m_size + m_added.size();
    const qint64 block = std::max<qint64>(1, (end + kBlock - 1) / kBlock);
    const qint64 blocks = (qint64(text.size()) + 2 + kBlock - 1) / kBlock;
    if (block + blocks > kMaxBlocks ||
        (block + blocks) * kBlock - m_size > std::numeric_limits<qsizetype>::max() / 2)
        return 0;
    m_added.append(QByteArray(qsizetype(block * kBlock - end), '\0'));
    m_added.append(text);
    m_added.append(2, kEnd);
    m_added.append(QByteArray(qsizetype((block + blocks) * kBlock - m_size) - m_added.size(), '\0'));
    m_texts.insert_or_assign(block * kBlock, text);
    return block;
}

bool DbfMemo::namesFileRead(const QString& path) const {
    struct stat named {
    }, held{};
    return m_fd >= 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           ::fstat(m_fd, &held) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool DbfMemo::isThisFile(const QString& path) const {
    return !m_path.isEmpty() && (sameFile(path, m_path) || namesFileRead(path));
}

bool DbfMemo::needsSave() const {
    // Should the file read be out of reach, the save says why (unchanged()).
    return hasAdded() || m_new || (m_fd >= 0 && !namesFileRead(m_path));
}

bool DbfMemo::holdsTexts(qint64 offset, const char* data, qint64 size) const {
    auto it = m_texts.upper_bound(offset);
    if (it != m_texts.begin()) --it;
    for (; it != m_texts.end() && it->first < offset + size; ++it) {
        const qint64 start = it->first;
        const QByteArray& text = it->second;
        const qint64 textEnd = start + text.size(); // where its end byte is
        const qint64 from = std::max(start, offset);
        const qint64 to = std::min(textEnd, offset + size);
        if (to > from &&
            std::memcmp(data + (from - offset), text.constData() + (from - start), size_t(to - from)))
            return false;
        if (textEnd >= offset && textEnd < offset + size && data[textEnd - offset] != kEnd) return false;
    }
    return true;
}

bool DbfMemo::unchanged(QString* error) const {
    if (m_fd < 0) return true;
    struct stat st {};
    QString why;
    if (::fstat(m_fd, &st) != 0)
        why = systemText(errno);
    else if (stampOf(st) != m_stamp)
        why = changedText();
    if (why.isEmpty()) return true;
    *error = QStringLiteral("not (memo) dosyası yazılamıyor: ") + why;
    return false;
}

bool DbfMemo::save(QString* error) {
    const auto cannot = [&](const QString& why) {
        *error = QStringLiteral("not (memo) dosyası yazılamıyor: ") + why;
        return false;
    };
    if (!isOpen()) return cannot(systemText(EBADF));
    if (m_fd < 0 && !m_new) return cannot(QStringLiteral("dosya yeniden açılamadı"));
    if (!unchanged(error)) return false;
    // The file as it is, from the file read (or an empty one), then the added
    // blocks; the header names the next free block once blocks were added.
    const QByteArray empty = m_fd < 0 ? emptyFile() : QByteArray();
    const QByteArray head = m_added.isEmpty() ? QByteArray() : headerAfter(m_size, m_added);
    const qint64 kept = head.size();
    QList<SavePart> parts;
    if (!head.isEmpty()) parts.append(SavePart(head));
    if (m_fd >= 0) {
        // Copied a piece at a time, each piece checked against the texts read
        // from it: a change the time stamp missed is caught too.
        SavePart copy = SavePart::fromFile(m_fd, kept, m_size - kept);
        copy.check = [this](qint64 offset, const char* data, qint64 size) {
            return holdsTexts(offset, data, size);
        };
        copy.changed = changedText();
        parts.append(copy);
    } else {
        parts.append(SavePart(QByteArrayView(empty).sliced(kept)));
    }
    parts.append(SavePart(m_added));
    PreparedSave save;
    QString why;
    if (save.prepare(m_path, parts, &why) != SaveOutcome::Saved || !save.rename(&why)) return cannot(why);
    m_size += m_added.size();
    m_added.clear();
    m_new = false;
    // The next save copies the file now in place.
    if (m_fd >= 0) ::close(m_fd);
    struct stat st {};
    bool noFile = false;
    QString ignored;
    m_fd = openFile(m_path, &st, &noFile, &ignored);
    if (m_fd >= 0 && qint64(st.st_size) != m_size) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd >= 0) m_stamp = stampOf(st);
    return true;
}
