#pragma once
// Typed access to a registry of keys and values below a root key and a base
// path. The registry is a store of our own: one file per root key under the
// configuration folder ($TALVOR_REGISTRY_DIR, else utilConfigFolder() +
// "/registry"), written whole through a temporary file and rename under a
// lock, so that two processes writing it keep a valid file. Key and value
// names compare without regard to case. Result codes are the Windows ones.
// A write that would not read back as itself is refused with
// ERROR_INVALID_PARAMETER and writes nothing: a key or value name holding a
// line break or half of a surrogate pair, a string value holding a line
// break or a character the code page lacks.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Predefined root keys.
constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr quint32 HKEY_USERS = 0x80000003u;
constexpr quint32 HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr quint32 HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr quint32 HKEY_DYN_DATA = 0x80000006u;

// Value types.
constexpr quint32 REG_SZ = 1;
constexpr quint32 REG_EXPAND_SZ = 2;
constexpr quint32 REG_BINARY = 3;
constexpr quint32 REG_DWORD = 4;
constexpr quint32 REG_MULTI_SZ = 7;

// Result codes.
constexpr qint32 ERROR_SUCCESS = 0;
constexpr qint32 ERROR_FILE_NOT_FOUND = 2;
constexpr qint32 ERROR_ACCESS_DENIED = 5;
constexpr qint32 ERROR_LOCK_VIOLATION = 33;
constexpr qint32 ERROR_INVALID_PARAMETER = 87;
constexpr qint32 ERROR_MORE_DATA = 234;
constexpr qint32 ERROR_NO_MORE_ITEMS = 259;
constexpr qint32 ERROR_BADDB = 1009;
constexpr qint32 ERROR_CANTWRITE = 1013;

// The store itself: raw values by root, key path and name.
namespace registrystore {
QString folder();
void setFolder(const QString& folder); // empty: back to the default
// The file holding a root key ("" for a handle that is no root key).
QString fileOf(quint32 root);
// Reads a value: its type and bytes. Returns a result code.
qint32 readValue(quint32 root, const QString& path, const QString& name, quint32* type, QByteArray* data);
// Creates the key (and its parents) and sets the value; with `type` 0 only
// creates the key.
qint32 writeValue(quint32 root, const QString& path, const QString& name, quint32 type,
                  const QByteArray& data);
qint32 subkeyNames(quint32 root, const QString& path, QStringList* names);
qint32 deleteValue(quint32 root, const QString& path, const QString& name);
qint32 deleteKey(quint32 root, const QString& path);
} // namespace registrystore

class CLASS_REGISTRY {
  public:
    CLASS_REGISTRY();
    virtual ~CLASS_REGISTRY() = default;

    virtual QString WORKING_SUBKEY() const { return m_workingSubkey; }
    virtual QString WORKING_SUBKEY(const QString& subkey);
    virtual quint32 HKEY() const { return m_root; }
    // Takes the predefined root keys; anything else stores HKEY_LOCAL_MACHINE.
    virtual quint32 HKEY(quint32 root);
    virtual qint32 LASTERROR() const { return m_lastError; }
    virtual qint32 LASTERROR(qint32 code) { return m_lastError = code; }
    virtual QString BUILD_FULL_SUBKEY(const QString& subkey) const;
    virtual QString GETSTRING(const QString& subkey, const QString& valueName);
    virtual qint32 GETINT(const QString& subkey, const QString& valueName);
    virtual qint32 CREATEKEY(const QString& subkey);
    virtual qint32 CREATESUBKEY(const QString& subkey) { return CREATEKEY(subkey); }
    virtual qint32 WRITESTRING(const QString& subkey, const QString& valueName, const QString& text);
    virtual qint32 WRITEINT(const QString& subkey, const QString& valueName, qint32 value);
    // The names of the key's subkeys (not of its values).
    virtual QStringList GET_SUBKEY_VALUENAMES(const QString& subkey);
    virtual qint32 DELETEVALUE(const QString& subkey, const QString& valueName);
    virtual qint32 DELETEVALUENAME(const QString& subkey, const QString& valueName) {
        return DELETEVALUE(subkey, valueName);
    }
    virtual qint32 DELETESUBKEY(const QString& subkey);
    virtual qint32 FLUSH();

  private:
    qint32 done(qint32 code) { return LASTERROR(code); }

    QString m_workingSubkey;
    QString m_keyClass;
    qint32 m_lastError = 0;
    quint32 m_root = HKEY_LOCAL_MACHINE;
};

// Registry classes whose root key stays the one their constructor set.
class CLASS_HKLM : public CLASS_REGISTRY {
  public:
    CLASS_HKLM() { CLASS_REGISTRY::HKEY(HKEY_LOCAL_MACHINE); }
    using CLASS_REGISTRY::HKEY;
    quint32 HKEY(quint32) override { return HKEY(); }
};

class CLASS_HKCU : public CLASS_REGISTRY {
  public:
    CLASS_HKCU() { CLASS_REGISTRY::HKEY(HKEY_CURRENT_USER); }
    using CLASS_REGISTRY::HKEY;
    quint32 HKEY(quint32) override { return HKEY(); }
};

class CLASS_HKCR : public CLASS_REGISTRY {
  public:
    CLASS_HKCR() { CLASS_REGISTRY::HKEY(HKEY_CLASSES_ROOT); }
    using CLASS_REGISTRY::HKEY;
    quint32 HKEY(quint32) override { return HKEY(); }
};
