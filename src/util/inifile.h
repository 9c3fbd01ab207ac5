#pragma once
// Sections and entries of one INI file. Our own engine: reads find sections
// and entries without regard to case and blanks; writes change only the
// lines they concern and keep every other line, comment and line end byte
// for byte. Each write goes to the file at once, whole, through a temporary
// file and rename under a lock. A file name without a folder is taken in the
// configuration folder (utilConfigFolder()).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class IniFile {
  public:
    explicit IniFile(const QString& fileName = QString());
    virtual ~IniFile() = default;

    // Creates the file empty, or empties it; refuses the name "WIN".
    virtual bool CREATE();
    virtual bool DELETEENTRY(const QString& section, const QString& entry);
    virtual bool DELETESECTION(const QString& section);
    virtual QString FILENAME() const { return m_fileName; }
    virtual QString FILENAME(const QString& name) { return m_fileName = name; }
    virtual qint32 GETINT(const QString& section, const QString& entry);
    // True for "TRUE", "ON" or "YES" in any case.
    virtual bool GETLOGIC(const QString& section, const QString& entry);
    // {entry name, value} in the file's order.
    virtual QList<QStringList> GETSECTION(const QString& section);
    virtual QString GETSTRING(const QString& section, const QString& entry);
    virtual QString GETSTRINGUPPER(const QString& section, const QString& entry);
    virtual bool SETINT(const QString& section, const QString& entry, qint32 value);
    virtual bool SETLOGIC(const QString& section, const QString& entry, bool value);
    // An absent value deletes the entry; an absent entry the whole section.
    // What would not read back as itself is refused and nothing is written:
    // a value holding CR or LF or a character the file's code page lacks
    // (half of a surrogate pair included), and a section or entry name with
    // a line break, "]" in a section, "=" in an entry, an entry that would
    // read as a comment or a header, or a character the code page lacks.
    virtual bool SETSTRING(const QString& section, const std::optional<QString>& entry,
                           const std::optional<QString>& value);

    // The path the file name stands for.
    QString path() const;

  private:
    QString m_fileName;
};
