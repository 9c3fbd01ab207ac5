/*
 * Keeps a tree of keys and typed values as one text file per root key, and gives callers string
 * and integer access to it through CLASS_REGISTRY. Nothing is cached: a read loads and parses the
 * root's whole file, and a change goes through update(), which locks, loads, changes and rewrites
 * it. The class holds the chosen root and a working subkey, so both must be set before the calls
 * they are meant to affect. Its methods join the working subkey with their argument, call the
 * registrystore functions and hand the resulting code to done().
 */
#include "registry.h"

#include "folderpath.h"
#include "platform/core/codepage.h"
#include "platform/core/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QMap>
#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// parse() compares the whole first line with this text, so changing it makes existing stores fail
// with ERROR_BADDB.
const QByteArray kHeader = "TALVOR-REGISTRY 1";

QString& folderSetting() {
    static QString folder;
    return folder;
}

// Data is held as raw bytes. Strings from WRITESTRING are stored without a closing NUL, which is
// why the getters add one when they check sizes.
struct Value {
    QString name;
    quint32 type = 0;
    QByteArray data;
};

struct Key {
    QString path; // as first written, without the root
    QList<Value> values;
};

// One root key: keys by their path in lower case ("" is the root itself).
struct Hive {
    // createKey() adds each missing ancestor and deleteKey() refuses a key with subkeys, so a key
    // made here has its parents in the map too.
    QMap<QString, Key> keys;
};

bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The path's parts, without empty ones.
QString normalPath(const QString& path) {
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

// Escapes blanks, line breaks and the percent sign itself, so parse() can split on newline and
// blank without cutting a name or its data. "My Key" becomes "My%20Key".
QByteArray encode(const QByteArray& raw) {
    return raw.toPercentEncoding();
}

// A K line opens a key and the V lines after it belong to that key. Any other non-empty line, or a
// V line before the first K line, fails the whole parse; the hive may then be partly filled and
// must not be used.
bool parse(const QByteArray& bytes, Hive* hive) {
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != kHeader) return false;
    // The root key exists even when the file does not list it, so an empty path can be looked up.
    hive->keys.insert(QString(), Key{});
    Key* current = nullptr;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty()) continue;
        if (line.startsWith("K ")) {
            const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(2)));
            current = &hive->keys[path.toLower()];
            current->path = path;
        } else if (line.startsWith("V ") && current) {
            // Splitting keeps empty parts, so a value with an empty name and no data, "V 1" and
            // two blanks, still gives four parts.
            const QList<QByteArray> parts = line.split(' ');
            bool ok = false;
            if (parts.size() != 4) return false;
            Value v{QString::fromUtf8(QByteArray::fromPercentEncoding(parts.at(2))), parts.at(1).toUInt(&ok),
                    QByteArray::fromPercentEncoding(parts.at(3))};
            if (!ok) return false;
            current->values.append(v);
        } else {
            return false;
        }
    }
    return true;
}

// The closing newline leaves one empty line when the text is split again, which parse() skips.
QByteArray serialize(const Hive& hive) {
    QByteArray out = kHeader + '\n';
    for (const Key& key : hive.keys) {
        out += "K " + encode(key.path.toUtf8()) + '\n';
        for (const Value& v : key.values)
            out += "V " + QByteArray::number(v.type) + ' ' + encode(v.name.toUtf8()) + ' ' + encode(v.data) +
                   '\n';
    }
    return out;
}

qint32 load(quint32 root, Hive* hive) {
    const QString path = registrystore::fileOf(root);
    if (path.isEmpty()) return ERROR_INVALID_PARAMETER;
    QFile f(path);
    // A root never written to reads as a registry holding just its root key, not as an error.
    if (!f.exists()) {
        hive->keys.insert(QString(), Key{});
        return ERROR_SUCCESS;
    }
    if (!f.open(QIODevice::ReadOnly)) return ERROR_ACCESS_DENIED;
    // A store we cannot read is never written over.
    return parse(f.readAll(), hive) ? ERROR_SUCCESS : ERROR_BADDB;
}

// Whether a file of one disk block can be written in the folder.
bool folderTakesWrites(const QString& folder) {
    ignoreFileSizeSignal();
    QTemporaryFile probe(folder + QStringLiteral("/.probe-XXXXXX"));
    if (!probe.open()) return false;
    const QByteArray block(4096, '\0');
    // The flush matters: write() may only fill the buffer, and a full disk shows when the bytes go
    // out. The probe file is removed when it goes out of scope.
    return probe.write(block) == block.size() && probe.flush();
}

// Reads, changes and writes the store under its lock. `change` returns a
// code; the store is written only when it returns ERROR_SUCCESS.
qint32 update(quint32 root, const std::function<qint32(Hive&)>& change) {
    const QString path = registrystore::fileOf(root);
    if (path.isEmpty()) return ERROR_INVALID_PARAMETER;
    // The folder must exist before the lock file can be made in it.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return ERROR_CANTWRITE;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) {
        // The lock file could not be made: held by another writer, or a disk
        // that takes nothing (the lock says the same for both). A full disk
        // is no reason to wait, and no lock violation.
        if (!folderTakesWrites(QFileInfo(path).absolutePath())) return ERROR_CANTWRITE;
        if (!lock.tryLock(10000)) return ERROR_LOCK_VIOLATION;
    }
    Hive hive;
    // Loading happens under the lock, so the change is applied to what the previous writer left
    // and does not undo it.
    qint32 code = load(root, &hive);
    if (code == ERROR_SUCCESS) code = change(hive);
    if (code == ERROR_SUCCESS && !saveWholeFile(path, serialize(hive))) code = ERROR_CANTWRITE;
    return code;
}

// Looks up the normalised lower-case path: "\Soft\\App\" finds "soft\app", and an empty path finds
// the root key. The pointer leads into the hive and lasts only as long as that entry.
Key* findKey(Hive& hive, const QString& path) {
    auto it = hive.keys.find(normalPath(path).toLower());
    return it == hive.keys.end() ? nullptr : &it.value();
}

// The pointer leads into the key's list; do not keep it across an append or a removal.
Value* findValue(Key& key, const QString& name) {
    for (Value& v : key.values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

// Walks down from the root and adds each missing level. With "Soft" stored, the path "soft\App"
// creates a key indexed as "soft\app" and spelled "Soft\App".
Key& createKey(Hive& hive, const QString& path) {
    const QStringList parts = normalPath(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString sofar;
    Key* key = &hive.keys[QString()];
    for (const QString& part : parts) {
        sofar = sofar.isEmpty() ? part : sofar + QLatin1Char('\\') + part;
        auto it = hive.keys.find(sofar.toLower());
        if (it == hive.keys.end()) {
            // A new key takes its parent's spelling of the path so far.
            const Key* parent = key;
            Key k;
            k.path = parent->path.isEmpty() ? part : parent->path + QLatin1Char('\\') + part;
            it = hive.keys.insert(sofar.toLower(), k);
        }
        key = &it.value();
    }
    return *key;
}

} // namespace

namespace registrystore {

QString folder() {
    // The environment variable is read at each call and wins over setFolder().
    const QString env = qEnvironmentVariable("TALVOR_REGISTRY_DIR");
    if (!env.isEmpty()) return env;
    if (!folderSetting().isEmpty()) return folderSetting();
    return utilConfigFolder() + QStringLiteral("/registry");
}

void setFolder(const QString& folder) {
    folderSetting() = folder;
}

QString fileOf(quint32 root) {
    static const QMap<quint32, QString> names = {
        {HKEY_CLASSES_ROOT, QStringLiteral("HKEY_CLASSES_ROOT")},
        {HKEY_CURRENT_USER, QStringLiteral("HKEY_CURRENT_USER")},
        {HKEY_LOCAL_MACHINE, QStringLiteral("HKEY_LOCAL_MACHINE")},
        {HKEY_USERS, QStringLiteral("HKEY_USERS")},
        {HKEY_CURRENT_CONFIG, QStringLiteral("HKEY_CURRENT_CONFIG")},
        {HKEY_DYN_DATA, QStringLiteral("HKEY_DYN_DATA")},
    };
    // An unknown root gives an empty path, which load() and update() turn into
    // ERROR_INVALID_PARAMETER.
    const QString name = names.value(root);
    return name.isEmpty() ? QString() : folder() + QLatin1Char('/') + name + QStringLiteral(".reg");
}

// A missing key and a missing value give the same code. The type and data are set only on success.
qint32 readValue(quint32 root, const QString& path, const QString& name, quint32* type, QByteArray* data) {
    Hive hive;
    if (const qint32 code = load(root, &hive)) return code;
    Key* key = findKey(hive, path);
    if (!key) return ERROR_FILE_NOT_FOUND;
    const Value* v = findValue(*key, name);
    if (!v) return ERROR_FILE_NOT_FOUND;
    *type = v->type;
    *data = v->data;
    return ERROR_SUCCESS;
}

qint32 writeValue(quint32 root, const QString& path, const QString& name, quint32 type,
                  const QByteArray& data) {
    // A name with a line break, or with half of a surrogate pair (which the
    // store's UTF-8 cannot hold), would never be found again.
    if (holdsLineBreak(path) || holdsLineBreak(name) || !path.isValidUtf16() || !name.isValidUtf16())
        return ERROR_INVALID_PARAMETER;
    return update(root, [&](Hive& hive) {
        Key& key = createKey(hive, path);
        // Type 0 asks for the key alone: no value is added, but success makes update() save the
        // store.
        if (type == 0) return ERROR_SUCCESS;
        if (Value* v = findValue(key, name)) {
            // An existing value keeps its first spelling and its place in the list; just type and
            // data change.
            v->type = type;
            v->data = data;
        } else {
            key.values.append(Value{name, type, data});
        }
        return ERROR_SUCCESS;
    });
}

qint32 subkeyNames(quint32 root, const QString& path, QStringList* names) {
    names->clear();
    Hive hive;
    if (const qint32 code = load(root, &hive)) return code;
    const Key* key = findKey(hive, path);
    if (!key) return ERROR_FILE_NOT_FOUND;
    const QString prefix = normalPath(path).toLower();
    // Only direct children count. Under "soft", "soft\app" leaves "app" and is listed, while
    // "soft\app\run" leaves "app\run" and is passed over. The name comes from the stored path, so
    // its original case is kept.
    for (auto it = hive.keys.cbegin(); it != hive.keys.cend(); ++it) {
        const QString& k = it.key();
        if (k.isEmpty() || k == prefix) continue;
        const QString rest =
            prefix.isEmpty()
                ? k
                : (k.startsWith(prefix + QLatin1Char('\\')) ? k.mid(prefix.size() + 1) : QString());
        if (!rest.isEmpty() && !rest.contains(QLatin1Char('\\')))
            names->append(it.value().path.section(QLatin1Char('\\'), -1));
    }
    std::sort(names->begin(), names->end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return ERROR_SUCCESS;
}

// When nothing matches, the error code keeps update() from rewriting the file.
qint32 deleteValue(quint32 root, const QString& path, const QString& name) {
    return update(root, [&](Hive& hive) {
        Key* key = findKey(hive, path);
        if (!key) return ERROR_FILE_NOT_FOUND;
        for (int i = 0; i < key->values.size(); ++i)
            if (key->values.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
                key->values.removeAt(i);
                return ERROR_SUCCESS;
            }
        return ERROR_FILE_NOT_FOUND;
    });
}

// The subkey test includes the backslash, so "software" does not keep "soft" from being deleted.
// The key's values go with it.
qint32 deleteKey(quint32 root, const QString& path) {
    return update(root, [&](Hive& hive) {
        const QString k = normalPath(path).toLower();
        if (k.isEmpty()) return ERROR_ACCESS_DENIED; // the root key itself
        if (!hive.keys.contains(k)) return ERROR_FILE_NOT_FOUND;
        // A key that still has subkeys is not deleted.
        for (auto it = hive.keys.cbegin(); it != hive.keys.cend(); ++it)
            if (it.key().startsWith(k + QLatin1Char('\\'))) return ERROR_ACCESS_DENIED;
        hive.keys.remove(k);
        return ERROR_SUCCESS;
    });
}

} // namespace registrystore

namespace {

// Blanks around, then the outer backslashes while more than one character is left.
QString stripped(const QString& text) {
    QString s = text.trimmed();
    // A lone backslash survives both loops; BUILD_FULL_SUBKEY() turns it into an empty subkey.
    while (s.size() > 1 && s.endsWith(QLatin1Char('\\')))
        s.chop(1);
    while (s.size() > 1 && s.startsWith(QLatin1Char('\\')))
        s.remove(0, 1);
    return s;
}

QString rtrimmed(const QString& text) {
    int n = int(text.size());
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

} // namespace

CLASS_REGISTRY::CLASS_REGISTRY() {
    WORKING_SUBKEY(QString());
    m_keyClass.clear();
    LASTERROR(0);
    CLASS_REGISTRY::HKEY(HKEY_LOCAL_MACHINE);
}

QString CLASS_REGISTRY::WORKING_SUBKEY(const QString& subkey) {
    m_workingSubkey = stripped(subkey);
    return m_workingSubkey;
}

// An unknown root selects HKEY_LOCAL_MACHINE instead of keeping the earlier choice; the return
// value tells which root is in force.
quint32 CLASS_REGISTRY::HKEY(quint32 root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
    case HKEY_CURRENT_USER:
    case HKEY_LOCAL_MACHINE:
    case HKEY_USERS:
    case HKEY_CURRENT_CONFIG:
    case HKEY_DYN_DATA:
        m_root = root;
        break;
    default:
        m_root = HKEY_LOCAL_MACHINE;
        break;
    }
    return m_root;
}

// With the working subkey "Soft\App", "\Run\" gives "Soft\App\Run", and an empty subkey or "\"
// gives the working subkey itself.
QString CLASS_REGISTRY::BUILD_FULL_SUBKEY(const QString& subkey) const {
    QString s = stripped(subkey);
    if (s == QLatin1String("\\")) s.clear();
    const QString working = WORKING_SUBKEY();
    if (s.isEmpty()) return working;
    if (working.isEmpty()) return s;
    return working + QLatin1Char('\\') + s;
}

// Text ends at the first NUL and loses its trailing blanks. A REG_SZ of 2047 bytes still fits; one
// of 2048 gives ERROR_MORE_DATA and empty text. Data of another type that fits gives empty text
// with a success code.
QString CLASS_REGISTRY::GETSTRING(const QString& subkey, const QString& valueName) {
    quint32 type = 0;
    QByteArray data;
    qint32 code = registrystore::readValue(HKEY(), BUILD_FULL_SUBKEY(subkey), valueName, &type, &data);
    QString text;
    if (code == ERROR_SUCCESS) {
        // The value with its closing NUL must fit the 2048-byte buffer.
        if (data.size() + (type == REG_SZ ? 1 : 0) > 2048)
            code = ERROR_MORE_DATA;
        else if (type == REG_SZ)
            text = cp1254::decode(data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0')));
    }
    done(code);
    return rtrimmed(text);
}

qint32 CLASS_REGISTRY::GETINT(const QString& subkey, const QString& valueName) {
    quint32 type = 0;
    QByteArray data;
    qint32 code = registrystore::readValue(HKEY(), BUILD_FULL_SUBKEY(subkey), valueName, &type, &data);
    qint32 value = 0;
    if (code == ERROR_SUCCESS) {
        // The limit is four bytes, counting a string's closing NUL: a string of three bytes passes
        // and yields 0, one of four gives ERROR_MORE_DATA. Only a four-byte REG_DWORD sets the
        // value.
        const qsizetype size = data.size() + (type == REG_SZ || type == REG_EXPAND_SZ ? 1 : 0);
        if (size > 4)
            code = ERROR_MORE_DATA;
        else if (type == REG_DWORD && data.size() == 4)
            std::memcpy(&value, data.constData(), 4);
    }
    done(code);
    return value;
}

qint32 CLASS_REGISTRY::CREATEKEY(const QString& subkey) {
    return done(registrystore::writeValue(HKEY(), BUILD_FULL_SUBKEY(subkey), QString(), 0, {}));
}

// Text is cut to 2046 characters before the code page check, so characters past the cut cannot
// cause a refusal. At one byte each, plus the NUL, the result stays within the limit GETSTRING()
// applies.
qint32 CLASS_REGISTRY::WRITESTRING(const QString& subkey, const QString& valueName, const QString& text) {
    if (holdsLineBreak(text)) return done(ERROR_INVALID_PARAMETER);
    // The text is stored in the code page: one with a character the code
    // page lacks would read back as another text.
    const QString cut = text.left(2046);
    QByteArray bytes(cut.size(), Qt::Uninitialized);
    if (!cp1254::encodeExactly(cut, bytes.data())) return done(ERROR_INVALID_PARAMETER);
    return done(registrystore::writeValue(HKEY(), BUILD_FULL_SUBKEY(subkey), valueName, REG_SZ, bytes));
}

qint32 CLASS_REGISTRY::WRITEINT(const QString& subkey, const QString& valueName, qint32 value) {
    QByteArray bytes(4, '\0');
    // The bytes keep the machine's own order, and GETINT() copies them back the same way; change
    // both together.
    std::memcpy(bytes.data(), &value, 4);
    return done(registrystore::writeValue(HKEY(), BUILD_FULL_SUBKEY(subkey), valueName, REG_DWORD, bytes));
}

// Returns the names of the direct subkeys, sorted without regard to case. The list is empty on
// failure as well as when there are none, so only the code given to done() tells the two apart.
QStringList CLASS_REGISTRY::GET_SUBKEY_VALUENAMES(const QString& subkey) {
    QStringList names;
    done(registrystore::subkeyNames(HKEY(), BUILD_FULL_SUBKEY(subkey), &names));
    return names;
}

qint32 CLASS_REGISTRY::DELETEVALUE(const QString& subkey, const QString& valueName) {
    return done(registrystore::deleteValue(HKEY(), BUILD_FULL_SUBKEY(subkey), valueName));
}

qint32 CLASS_REGISTRY::DELETESUBKEY(const QString& subkey) {
    return done(registrystore::deleteKey(HKEY(), BUILD_FULL_SUBKEY(subkey)));
}

qint32 CLASS_REGISTRY::FLUSH() {
    // Every change is on disk when its call returns; flushing checks that
    // the root key's store can be read.
    Hive hive;
    // The loaded hive is dropped; only the code counts, and a store file that does not exist yet
    // counts as success.
    return done(load(HKEY(), &hive));
}
