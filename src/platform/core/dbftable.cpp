#include "dbftable.h"

#include "codepage.h"
#include "dbfmemo.h"
#include "savefile.h"
#include "syserror.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kPrefix = 32;     // fixed part of the header
constexpr int kDescriptor = 32; // one field descriptor
constexpr char kTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr unsigned char kVersion = 0x03;     // dBASE III, no memo
constexpr unsigned char kMemoVersion = 0x83; // dBASE III with a memo file
constexpr int kMaxRecordLength = 65535;
constexpr char kMemoEnd = 0x1A;

std::function<QDate()>& clockFunction() {
    static std::function<QDate()> clock = [] { return QDate::currentDate(); };
    return clock;
}

quint32 readU32(const QByteArray& b, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 readU16(const QByteArray& b, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

void writeU32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

void writeU16(QByteArray& b, int at, quint16 v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void stampDate(QByteArray& header) {
    QDate d = clockFunction()();
    if (!d.isValid()) d = QDate(1900, 1, 1);
    header[1] = char(std::clamp(d.year() - 1900, 0, 255));
    header[2] = char(d.month());
    header[3] = char(d.day());
}

bool validName(const QString& name) {
    if (name.isEmpty() || name.size() > 10) return false;
    for (QChar c : name) {
        const char a = c.toLatin1();
        if (!((a >= 'A' && a <= 'Z') || (a >= 'a' && a <= 'z') || (a >= '0' && a <= '9') || a == '_'))
            return false;
    }
    return true;
}

// Checks one field's type, width and decimals; the reason when refused.
QString checkField(const DbfField& f) {
    const QString which = QStringLiteral(" (%1)").arg(f.name);
    switch (f.type) {
    case 'C':
        if (f.length < 1 || f.length > 254 || f.decimals != 0)
            return QStringLiteral("karakter alanının genişliği geçersiz") + which;
        return {};
    case 'N':
        if (f.length < 1 || f.length > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
            return QStringLiteral("sayısal alanın genişliği geçersiz") + which;
        return {};
    case 'D':
        if (f.length != 8 || f.decimals != 0)
            return QStringLiteral("tarih alanının genişliği geçersiz") + which;
        return {};
    case 'L':
        if (f.length != 1 || f.decimals != 0)
            return QStringLiteral("mantıksal alanın genişliği geçersiz") + which;
        return {};
    case 'M':
        if (f.length != DbfMemo::kWidth || f.decimals != 0)
            return QStringLiteral("not (memo) alanının genişliği geçersiz") + which;
        return {};
    default:
        return QStringLiteral("bilinmeyen alan türü") + which;
    }
}

QByteArray blankRecord(int length) {
    return QByteArray(length, ' ');
}

bool hasMemoFields(const QList<DbfField>& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const DbfField& f) { return f.type == 'M'; });
}

} // namespace

DbfTable::DbfTable() = default;

DbfTable::~DbfTable() {
    if (m_open) close();
}

void DbfTable::setClock(std::function<QDate()> clock) {
    clockFunction() = clock ? std::move(clock) : [] { return QDate::currentDate(); };
}

bool DbfTable::fail(const QString& message) {
    m_error = message;
    return false;
}

bool DbfTable::create(const QString& path, const QList<DbfField>& fields, QString* error) {
    auto refuse = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    if (fields.isEmpty()) return refuse(QStringLiteral("tabloda alan yok"));
    if (fields.size() > 254) return refuse(QStringLiteral("alan sayısı çok büyük"));
    QList<DbfField> upper;
    int recordLength = 1;
    for (const DbfField& f : fields) {
        if (!validName(f.name)) return refuse(QStringLiteral("geçersiz alan adı (%1)").arg(f.name));
        DbfField u = f;
        u.name = f.name.toUpper();
        for (const DbfField& seen : upper)
            if (seen.name == u.name) return refuse(QStringLiteral("alan adı iki kez var (%1)").arg(u.name));
        const QString why = checkField(u);
        if (!why.isEmpty()) return refuse(why);
        recordLength += u.length;
        upper.append(u);
    }
    if (recordLength > kMaxRecordLength) return refuse(QStringLiteral("kayıt uzunluğu çok büyük"));

    const int headerLength = kPrefix + int(upper.size()) * kDescriptor + 1;
    QByteArray header(headerLength, '\0');
    const bool memo = hasMemoFields(upper);
    header[0] = char(memo ? kMemoVersion : kVersion);
    stampDate(header);
    writeU32(header, 4, 0);
    writeU16(header, 8, quint16(headerLength));
    writeU16(header, 10, quint16(recordLength));
    for (int i = 0; i < upper.size(); ++i) {
        const int at = kPrefix + i * kDescriptor;
        const QByteArray name = upper[i].name.toLatin1();
        std::memcpy(header.data() + at, name.constData(), size_t(name.size()));
        header[at + 11] = upper[i].type;
        header[at + 16] = char(upper[i].length);
        header[at + 17] = char(upper[i].decimals);
    }
    header[headerLength - 1] = kTerminator;

    QString why;
    const QByteArray table = header + QByteArray(1, kEndOfFile);
    if (!memo) {
        if (!saveWholeFile(path, table, &why)) return refuse(why);
        return true;
    }
    const QString found = DbfMemo::find(path);
    const QString memoPath = found.isEmpty() ? DbfMemo::fileName(path) : found;
    // A table named as its own memo file would be written over by its texts,
    // and another table's memo file would lose them.
    if (DbfMemo::isTheTable(path, memoPath)) return refuse(DbfMemo::isTheTableText(memoPath));
    if (const QString other = DbfMemo::otherTable(path, memoPath); !other.isEmpty())
        return refuse(DbfMemo::otherTableText(memoPath, other));
    // Both files are written, flushed and checked before either is put in
    // place, so that one that cannot be written leaves both as they were.
    PreparedSave newTable, newMemo;
    if (newTable.prepare(path, {SavePart(table)}, &why) != SaveOutcome::Saved) return refuse(why);
    const QByteArray emptyMemo = DbfMemo::emptyFile();
    if (newMemo.prepare(memoPath, {SavePart(emptyMemo)}, &why) != SaveOutcome::Saved)
        return refuse(QStringLiteral("not (memo) dosyası yazılamıyor: ") + why);
    // Then the pair on disk is whole after each rename. Where no memo file
    // was, the new one goes first (an old table beside it is no worse off)
    // and goes again if the table cannot follow.
    if (found.isEmpty()) {
        if (!newMemo.rename(&why)) return refuse(QStringLiteral("not (memo) dosyası yazılamıyor: ") + why);
        if (newTable.rename(&why)) return true;
        ::unlink(QFile::encodeName(memoPath).constData());
        return refuse(why);
    }
    // Where one was, the table goes first: the new table names no text, so
    // beside the old memo file it is whole, and made, even should the empty
    // memo file then fail to take the old one's place.
    if (!newTable.rename(&why)) return refuse(why);
    newMemo.rename();
    return true;
}

QString DbfTable::memoFileName(const QString& tablePath) {
    return DbfMemo::fileName(tablePath);
}

QString DbfTable::findMemoFile(const QString& tablePath) {
    return DbfMemo::find(tablePath);
}

bool DbfTable::lock(OpenMode mode) {
    const bool readOnly = mode == OpenMode::ReadOnly;
    // Opened without waiting, and looked at: should a pipe have taken the
    // file's place, the open does not wait for a writer.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          (readOnly ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const QString why = systemText(errno);
        if (fd >= 0) ::close(fd);
        return fail((readOnly ? QStringLiteral("dosya okumak için açılamıyor: ")
                              : QStringLiteral("dosya yazmak için açılamıyor: ")) +
                    why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("dosya bulunamadı"));
    }
    m_lockFile = std::make_unique<QFile>(m_path);
    if (!m_lockFile->open(fd, readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite,
                          QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_lockFile.reset();
        return fail(QStringLiteral("dosya okunamıyor"));
    }
    const int how = (mode == OpenMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (::flock(m_lockFile->handle(), how) != 0) {
        m_lockFile.reset();
        return fail(QStringLiteral("dosya başka bir program tarafından kilitlenmiş"));
    }
    return true;
}

void DbfTable::unlock() {
    if (m_lockFile) {
        ::flock(m_lockFile->handle(), LOCK_UN);
        m_lockFile.reset();
    }
}

namespace {

// A buffer of `size` bytes, not filled. A large one is offered huge pages,
// so that tens of megabytes are not read or copied into it 4 KB page by 4 KB
// page.
QByteArray largeBuffer(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    constexpr quintptr kHuge = quintptr(2) << 20;
    if (size >= qsizetype(4 * kHuge)) {
        const quintptr from = (quintptr(bytes.data()) + kHuge - 1) & ~(kHuge - 1);
        const quintptr to = (quintptr(bytes.data()) + quintptr(size)) & ~(kHuge - 1);
        if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
        // It is filled at once: its pages, the small ones at either end
        // included, are mapped in one go rather than one fault at a time (a
        // hint; an older system maps them as they fill).
        const quintptr page = quintptr(::sysconf(_SC_PAGESIZE));
        const quintptr first = (quintptr(bytes.data()) + page - 1) & ~(page - 1);
        const quintptr last = (quintptr(bytes.data()) + quintptr(size)) & ~(page - 1);
        if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    }
    return bytes;
}

} // namespace

bool DbfTable::open(const QString& path, OpenMode mode) {
    if (m_open) close();
    m_error.clear();
    m_path = path;
    m_mode = mode;
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("dosya bulunamadı"));
    if (!lock(mode)) return false;
    if (!readTable() || !loadMemo()) {
        unlock();
        clearMemo();
        m_header.clear();
        m_fields.clear();
        m_offsets.clear();
        m_records.clear();
        m_count = 0;
        return false;
    }
    m_open = true;
    m_modified = false;
    goTop();
    return true;
}

bool DbfTable::readTable() {
    const int fd = m_lockFile->handle();
    const auto unreadable = [this] { return fail(QStringLiteral("dosya okunamıyor: ") + systemText(errno)); };
    const auto notTable = [this] { return fail(QStringLiteral("dosya bir dBASE III tablosu değil")); };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return unreadable();
    const qint64 size = st.st_size;
    if (size == 0) return fail(QStringLiteral("dosya boş"));
    if (size < kPrefix + kDescriptor + 1) return notTable();
    // The header first; the rest is read only when the header holds, and only
    // as much as it declares.
    QByteArray bytes(kPrefix, Qt::Uninitialized);
    qint64 got = readFileAt(fd, 0, bytes.data(), kPrefix);
    if (got < 0) return unreadable();
    if (got < kPrefix) return notTable();
    const unsigned char version = static_cast<unsigned char>(bytes[0]);
    if (version != kVersion && version != kMemoVersion) {
        if (version == 0x8B || version == 0xF5)
            return fail(QStringLiteral("dBASE IV ve FoxPro not (memo) dosyaları desteklenmiyor"));
        return notTable();
    }
    const int month = static_cast<unsigned char>(bytes[2]);
    const int day = static_cast<unsigned char>(bytes[3]);
    if (month > 12 || day > 31) return notTable();
    const quint32 count = readU32(bytes, 4);
    const int headerLength = readU16(bytes, 8);
    const int recordLength = readU16(bytes, 10);
    if (headerLength < kPrefix + kDescriptor + 1 || headerLength > size)
        return fail(QStringLiteral("dosya başlığı bozuk"));
    bytes.resize(headerLength);
    got = readFileAt(fd, kPrefix, bytes.data() + kPrefix, headerLength - kPrefix);
    if (got < 0) return unreadable();
    if (got < headerLength - kPrefix) return fail(QStringLiteral("dosya başlığı bozuk"));

    // Field descriptors up to the terminator.
    QList<DbfField> fields;
    QList<int> offsets;
    int at = kPrefix;
    int offset = 1;
    const auto badFields = [this](const QString& why) {
        return fail(QStringLiteral("alan tanımları bozuk: ") + why);
    };
    while (true) {
        if (at >= headerLength) return badFields(QStringLiteral("alan listesinin sonu yok"));
        if (bytes[at] == kTerminator) break;
        if (at + kDescriptor >= headerLength) return badFields(QStringLiteral("alan listesinin sonu yok"));
        const char* d = bytes.constData() + at;
        // The name ends at its first NUL; some dBASE programs leave stray
        // bytes after it, which mean nothing.
        int nameLength = 0;
        while (nameLength < 11 && d[nameLength] != '\0')
            ++nameLength;
        DbfField f;
        f.name = QString::fromLatin1(d, nameLength);
        if (!validName(f.name)) return badFields(QStringLiteral("geçersiz alan adı"));
        f.type = d[11];
        f.length = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        const QString why = checkField(f);
        if (!why.isEmpty()) return badFields(why);
        for (const DbfField& seen : fields)
            if (seen.name.compare(f.name, Qt::CaseInsensitive) == 0)
                return badFields(QStringLiteral("alan adı iki kez var (%1)").arg(f.name));
        fields.append(f);
        offsets.append(offset);
        offset += f.length;
        at += kDescriptor;
    }
    if (fields.isEmpty()) return badFields(QStringLiteral("tabloda alan yok"));
    if (offset != recordLength)
        return fail(QStringLiteral("dosya başlığı bozuk: kayıt uzunluğu alanlarla uyuşmuyor"));

    const qint64 expected = qint64(headerLength) + qint64(count) * recordLength;
    const auto cut = [this] {
        return fail(QStringLiteral("dosya eksik: kayıtlar başlıkta yazılandan kısa"));
    };
    if (size < expected) return cut();
    if (size > expected + 1) return fail(QStringLiteral("dosya boyu başlıkla uyuşmuyor"));
    if (count > quint32(std::numeric_limits<int>::max() / recordLength))
        return fail(QStringLiteral("dosya başlığı bozuk"));

    // The file as the header declares it, read at once into one buffer in
    // which the records then stay (no second copy of a large file).
    QByteArray file;
    try {
        file = largeBuffer(qsizetype(size));
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("dosya belleğe sığmıyor"));
    }
    got = readFileAt(fd, 0, file.data(), file.size());
    if (got < 0) return unreadable();
    if (got < expected) return cut();
    for (quint32 r = 0; r < count; ++r) {
        const char flag = file.at(headerLength + qsizetype(r) * recordLength);
        if (flag != ' ' && flag != '*') return fail(QStringLiteral("kayıt %1 bozuk").arg(r + 1));
    }

    m_header = std::move(bytes);
    m_fields = fields;
    m_offsets = offsets;
    m_recordLength = recordLength;
    m_count = int(count);
    file.truncate(qsizetype(expected));
    file.remove(0, headerLength);
    m_records = std::move(file);
    m_origin.clear();
    m_written.clear();
    return true;
}

void DbfTable::clearMemo() {
    m_memo.close();
    m_pendingMemos.clear();
}

bool DbfTable::loadMemo() {
    clearMemo();
    if (!hasMemoFields(m_fields)) return true;
    const QString memoPath = DbfMemo::find(m_path);
    if (memoPath.isEmpty())
        return fail(QStringLiteral("not (memo) dosyası bulunamadı (%1)")
                        .arg(QFileInfo(DbfMemo::fileName(m_path)).fileName()));
    // Its texts would be read from the table, and a save would write the
    // table over them.
    if (DbfMemo::isTheTable(m_path, memoPath)) return fail(DbfMemo::isTheTableText(memoPath));
    // The texts the records name, each read once.
    std::vector<qint64> blocks;
    for (int r = 1; r <= m_count; ++r)
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].type == 'M') {
                const qint64 block = DbfMemo::blockOf(record(r) + m_offsets[i]);
                if (block > 0) blocks.push_back(block);
            }
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    std::vector<DbfMemo::Text> found;
    QString error;
    if (!m_memo.open(memoPath, blocks, &found, &error)) return fail(error);

    // Every text a record names must be there, deleted records included:
    // they are written back with the rest.
    const QString memoName = QFileInfo(memoPath).fileName();
    for (int r = 1; r <= m_count; ++r) {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].type != 'M') continue;
            const qint64 block = DbfMemo::blockOf(record(r) + m_offsets[i]);
            if (block == 0) continue;
            const auto at = block > 0 ? std::lower_bound(blocks.begin(), blocks.end(), block) : blocks.end();
            const DbfMemo::Text text = at != blocks.end() && *at == block ? found[size_t(at - blocks.begin())]
                                                                          : DbfMemo::Text::NoEnd;
            if (text == DbfMemo::Text::Found) continue;
            const QString where = QStringLiteral("kayıt %1, alan %2").arg(r).arg(m_fields[i].name);
            return fail((text == DbfMemo::Text::TooLong
                             ? QStringLiteral("not (memo) dosyası çok büyük (%1): %2")
                             : QStringLiteral("not (memo) dosyası bozuk (%1): %2"))
                            .arg(memoName, where));
        }
    }
    return true;
}

QByteArray DbfTable::memoText(int recordNumber, int pos) const {
    const auto pending = m_pendingMemos.constFind(qint64(recordNumber - 1) * m_fields.size() + (pos - 1));
    if (pending != m_pendingMemos.constEnd()) return *pending;
    return m_memo.text(DbfMemo::blockOf(record(recordNumber) + m_offsets[pos - 1]));
}

bool DbfTable::putMemo(int pos, const QString& text) {
    const QByteArray bytes = cp1254::encode(text);
    if (bytes.contains(kMemoEnd))
        return fail(QStringLiteral("not metninde 0x1A karakteri olamaz (%1)").arg(m_fields[pos - 1].name));
    if (bytes == memoText(m_recno, pos)) return true;
    m_pendingMemos.insert(qint64(m_recno - 1) * m_fields.size() + (pos - 1), bytes);
    m_modified = true;
    return true;
}

bool DbfTable::placePendingMemos() {
    // In record order, so the texts lie in the memo file as the records do.
    while (!m_pendingMemos.isEmpty()) {
        const auto it = m_pendingMemos.begin();
        const int r = int(it.key() / m_fields.size()) + 1;
        const int i = int(it.key() % m_fields.size());
        qint64 block = 0;
        if (!it->isEmpty() && (block = m_memo.add(*it)) == 0)
            return fail(QStringLiteral("not (memo) dosyası çok büyük"));
        DbfMemo::putBlock(writableRecord(r) + m_offsets[i], block);
        m_pendingMemos.erase(it);
    }
    return true;
}

bool DbfTable::writeFile(const QString& path, QString* why) const {
    // Header, records and end mark written one after the other, not first
    // copied into one buffer as large as the file.
    static const char endOfFile = kEndOfFile;
    return saveFileParts(path,
                         {QByteArrayView(m_header), QByteArrayView(m_records), QByteArrayView(&endOfFile, 1)},
                         why) == SaveOutcome::Saved;
}

bool DbfTable::commit() {
    if (!m_open) return fail(QStringLiteral("tablo açık değil"));
    if (!m_modified) return true;
    if (m_mode == OpenMode::ReadOnly) return fail(QStringLiteral("dosya yalnızca okumak için açık"));
    // The memo file first: it only gains blocks, so the table on disk, old
    // or new, finds every text it names.
    if (!placePendingMemos()) return false;
    QString why;
    if (m_memo.isOpen() && !(m_memo.needsSave() ? m_memo.save(&why) : m_memo.unchanged(&why)))
        return fail(why);
    stampDate(m_header);
    writeU32(m_header, 4, quint32(m_count));
    if (!writeFile(m_path, &why)) return fail(QStringLiteral("dosya yazılamıyor: ") + why);
    m_modified = false;
    // Loaded rows may outlive the save; the table no longer needs the copy
    // it started from.
    m_origin.clear();
    m_written.clear();
    // The file now on disk is a new one: hold it as we held the old one. Should
    // another program have taken it in the meantime, the data is still saved;
    // only our hold on the file is gone.
    unlock();
    const QString saved = m_error;
    if (!lock(m_mode)) m_error = saved;
    return true;
}

bool DbfTable::writeCopy(const QString& path) {
    if (!m_open) return fail(QStringLiteral("tablo açık değil"));
    stampDate(m_header);
    writeU32(m_header, 4, quint32(m_count));
    QString why;
    if (!m_memo.isOpen()) {
        if (!writeFile(path, &why)) return fail(QStringLiteral("dosya yazılamıyor: ") + why);
        return true;
    }
    // The copy's memo file holds the live texts only, after those of a table
    // already under that name (see DbfMemo::openForCopy).
    DbfMemo memo;
    if (!memo.openForCopy(path, &why)) return fail(why);
    if (DbfMemo::isTheTable(path, memo.path())) return fail(DbfMemo::isTheTableText(memo.path()));
    // Written over the table's own memo file, or another table's, the copy
    // would leave that table naming blocks of other texts.
    if (m_memo.isThisFile(memo.path()))
        return fail(
            QStringLiteral("%1 kopyalanan tablonun not (memo) dosyası: kopya başka bir adla kaydedilmeli")
                .arg(QFileInfo(memo.path()).fileName()));
    if (const QString other = DbfMemo::otherTable(path, memo.path()); !other.isEmpty())
        return fail(DbfMemo::otherTableText(memo.path(), other));
    QByteArray records = m_records;
    for (int r = 1; r <= m_count; ++r) {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].type != 'M') continue;
            const QByteArray text = memoText(r, i + 1);
            qint64 block = 0;
            if (!text.isEmpty() && (block = memo.add(text)) == 0)
                return fail(QStringLiteral("not (memo) dosyası çok büyük"));
            DbfMemo::putBlock(records.data() + qsizetype(r - 1) * m_recordLength + m_offsets[i], block);
        }
    }
    if (!memo.save(&why)) return fail(why);
    QByteArray out = m_header;
    out.append(records).append(kEndOfFile);
    if (!saveWholeFile(path, out, &why)) return fail(QStringLiteral("dosya yazılamıyor: ") + why);
    return true;
}

void DbfTable::close() {
    if (!m_open) return;
    unlock();
    m_open = false;
    m_modified = false;
    clearMemo();
    m_header.clear();
    m_fields.clear();
    m_offsets.clear();
    m_records.clear();
    m_origin.clear();
    m_written.clear();
    m_count = 0;
    m_recno = 1;
}

int DbfTable::fieldPos(const QString& name) const {
    const QString n = name.trimmed();
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(n, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

char* DbfTable::writableRecord(int n) {
    if (!m_records.isDetached()) {
        // The first change of records shared with loaded rows copies them.
        QByteArray own = largeBuffer(m_records.size());
        std::memcpy(own.data(), m_records.constData(), size_t(m_records.size()));
        m_origin = std::exchange(m_records, std::move(own));
        m_written.assign((size_t(m_count) * size_t(m_fields.size()) + 63) / 64, 0);
    }
    return m_records.data() + qsizetype(n - 1) * m_recordLength;
}

char* DbfTable::recordsInPlace() {
    if (!m_open || m_mode == OpenMode::ReadOnly) return nullptr;
    // What the table knew of fields left as copied no longer holds.
    m_origin.clear();
    m_written.clear();
    return const_cast<char*>(m_records.constData());
}

void DbfTable::markWritten(int pos) {
    if (m_origin.isNull()) return;
    const size_t bit = size_t(m_recno - 1) * size_t(m_fields.size()) + size_t(pos - 1);
    if (bit / 64 < m_written.size()) m_written[bit / 64] |= quint64(1) << (bit % 64);
}

const char* DbfTable::record(int n) const {
    return m_records.constData() + qsizetype(n - 1) * m_recordLength;
}

void DbfTable::goTop() {
    m_recno = 1;
    while (m_recno <= m_count && record(m_recno)[0] == '*')
        ++m_recno;
}

void DbfTable::skip() {
    if (m_recno > m_count) return;
    ++m_recno;
    while (m_recno <= m_count && record(m_recno)[0] == '*')
        ++m_recno;
}

bool DbfTable::goTo(int n) {
    if (n < 1 || n > m_count) {
        m_recno = m_count + 1;
        return false;
    }
    m_recno = n;
    return true;
}

const char* DbfTable::fieldData(int pos) const {
    if (!m_open || eof() || pos < 1 || pos > m_fields.size()) return nullptr;
    return record(m_recno) + m_offsets[pos - 1];
}

int DbfTable::fieldLength(int pos) const {
    if (pos < 1 || pos > m_fields.size()) return 0;
    return m_fields[pos - 1].length;
}

int DbfTable::fieldOffset(int pos) const {
    if (pos < 1 || pos > m_fields.size()) return -1;
    return m_offsets[pos - 1];
}

bool DbfTable::readsAsBlanks(const char* field, qsizetype width, const char* data, size_t n) {
    const auto blankOrNul = [](char c) { return c == ' ' || c == '\0'; };
    for (size_t i = 0; i < size_t(width); ++i) {
        const char want = i < n ? data[i] : ' ';
        if (field[i] != want && !(blankOrNul(field[i]) && blankOrNul(want))) return false;
    }
    return true;
}

void DbfTable::putChars(char* field, qsizetype width, const char* data, qsizetype size) {
    const size_t n = size_t(std::clamp<qsizetype>(size, 0, width));
    std::memmove(field, data, n);
    std::replace(field, field + n, '\0', ' ');
    std::memset(field + n, ' ', size_t(width) - n);
}

QString DbfTable::fieldGet(int pos) const {
    const char* data = fieldData(pos);
    if (!data) return {};
    const DbfField& f = m_fields[pos - 1];
    if (f.type == 'M') return cp1254::decode(memoText(m_recno, pos));
    if (f.type == 'C') return cp1254::decodeField(data, f.length);
    return cp1254::decode(data, f.length);
}

QString DbfTable::fieldGet(const QString& name) const {
    return fieldGet(fieldPos(name));
}

QVariant DbfTable::value(int pos) const {
    if (!m_open || eof() || pos < 1 || pos > m_fields.size()) return {};
    const QString text = fieldGet(pos);
    switch (m_fields[pos - 1].type) {
    case 'N': {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    case 'D': {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? d : QDate();
    }
    case 'L': {
        const QChar c = text.isEmpty() ? QChar(' ') : text.at(0).toUpper();
        return c == QLatin1Char('T') || c == QLatin1Char('Y');
    }
    default:
        return text;
    }
}

bool DbfTable::fieldPut(int pos, const QString& text) {
    if (!m_open) return fail(QStringLiteral("tablo açık değil"));
    if (eof()) return fail(QStringLiteral("geçerli kayıt yok (dosya sonu)"));
    if (pos < 1 || pos > m_fields.size()) return fail(QStringLiteral("böyle bir alan yok"));
    const DbfField& f = m_fields[pos - 1];
    if (f.type == 'M') return putMemo(pos, text);
    // Compared before written, so that records shared with loaded rows are
    // copied only when something changes.
    const char* now = record(m_recno) + m_offsets[pos - 1];
    if (f.type != 'N') {
        // Text padded with spaces to the width, cut at it; encoded straight
        // into a buffer of the widest field.
        char field[256];
        const qsizetype n = cp1254::encodeInto(text, field, f.length);
        std::memset(field + n, ' ', size_t(f.length - n));
        const bool same = f.type == 'C' ? readsAs(now, f.length, field, f.length)
                                        : std::memcmp(now, field, size_t(f.length)) == 0;
        if (!same) {
            std::memcpy(writableRecord(m_recno) + m_offsets[pos - 1], field, size_t(f.length));
            m_modified = true;
            markWritten(pos);
        }
        return true;
    }
    QByteArray bytes = cp1254::encode(text).trimmed();
    // Cut, the number would read as another figure: refused, nothing written.
    if (bytes.size() > f.length)
        return fail(QStringLiteral("sayı alanın genişliğine sığmıyor (%1: %2)").arg(f.name, text.trimmed()));
    bytes = QByteArray(f.length - bytes.size(), ' ') + bytes;
    if (std::memcmp(now, bytes.constData(), size_t(f.length)) != 0) {
        std::memcpy(writableRecord(m_recno) + m_offsets[pos - 1], bytes.constData(), size_t(f.length));
        m_modified = true;
        markWritten(pos);
    }
    return true;
}

bool DbfTable::fieldPut(const QString& name, const QString& text) {
    const int pos = fieldPos(name);
    if (pos == 0) return fail(QStringLiteral("böyle bir alan yok (%1)").arg(name));
    return fieldPut(pos, text);
}

bool DbfTable::fieldPutBytes(int pos, const char* data, qsizetype size) {
    if (pos < 1 || pos > m_fields.size() || m_fields[pos - 1].type != 'C')
        return fieldPut(pos, cp1254::decode(data, size));
    if (!m_open) return fail(QStringLiteral("tablo açık değil"));
    if (eof()) return fail(QStringLiteral("geçerli kayıt yok (dosya sonu)"));
    const qsizetype width = m_fields[pos - 1].length;
    // Compared before written, so that an unchanged record is not copied
    // away from the loaded rows that share it; the field's own bytes need
    // no comparison.
    const char* now = record(m_recno) + m_offsets[pos - 1];
    if ((data == now && size == width) || holdsAsCopied(pos, data, size)) return true;
    if (readsAs(now, width, data, size)) return true;
    putChars(writableRecord(m_recno) + m_offsets[pos - 1], width, data, size);
    m_modified = true;
    markWritten(pos);
    return true;
}

bool DbfTable::putValue(int pos, const QVariant& value) {
    if (pos < 1 || pos > m_fields.size()) return fail(QStringLiteral("böyle bir alan yok"));
    const DbfField& f = m_fields[pos - 1];
    switch (f.type) {
    case 'N': {
        if (value.isNull()) return fieldPut(pos, QString());
        const double v = value.toDouble();
        if (!std::isfinite(v))
            return fail(QStringLiteral("sayı alanın genişliğine sığmıyor (%1)").arg(f.name));
        return fieldPut(pos, QString::number(v, 'f', f.decimals));
    }
    case 'D': {
        if (value.typeId() == QMetaType::QDate) {
            const QDate d = value.toDate();
            return fieldPut(pos, d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString());
        }
        return fieldPut(pos, value.toString());
    }
    case 'L':
        if (value.isNull()) return fieldPut(pos, QStringLiteral("?"));
        return fieldPut(pos, value.toBool() ? QStringLiteral("T") : QStringLiteral("F"));
    default:
        return fieldPut(pos, value.toString());
    }
}

bool DbfTable::append() {
    if (!m_open) return fail(QStringLiteral("tablo açık değil"));
    if (m_count >= std::numeric_limits<int>::max() / m_recordLength - 1)
        return fail(QStringLiteral("tablo çok büyük"));
    m_records.append(blankRecord(m_recordLength));
    ++m_count;
    m_recno = m_count;
    m_modified = true;
    return true;
}

bool DbfTable::isDeleted() const {
    return m_open && !eof() && record(m_recno)[0] == '*';
}

bool DbfTable::deleteRecord() {
    if (!m_open || eof()) return fail(QStringLiteral("geçerli kayıt yok (dosya sonu)"));
    if (record(m_recno)[0] != '*') {
        writableRecord(m_recno)[0] = '*';
        m_modified = true;
    }
    return true;
}

bool DbfTable::recall() {
    if (!m_open || eof()) return fail(QStringLiteral("geçerli kayıt yok (dosya sonu)"));
    if (record(m_recno)[0] != ' ') {
        writableRecord(m_recno)[0] = ' ';
        m_modified = true;
    }
    return true;
}
