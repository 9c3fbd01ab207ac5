#include "inifile.h"

#include "folderpath.h"
#include "platform/core/codepage.h"
#include "platform/core/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>

namespace {

// The file as lines, each with its own line end ("\r\n", "\n", "\r" or none).
struct Document {
    QList<QByteArray> lines;
    QList<QByteArray> ends;

    static Document parse(const QByteArray& bytes) {
        Document d;
        qsizetype at = 0;
        while (at < bytes.size()) {
            qsizetype i = at;
            while (i < bytes.size() && bytes.at(i) != '\n' && bytes.at(i) != '\r')
                ++i;
            d.lines.append(bytes.mid(at, i - at));
            if (i >= bytes.size()) {
                d.ends.append(QByteArray());
                break;
            }
            const qsizetype len =
                (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ? 2 : 1;
            d.ends.append(bytes.mid(i, len));
            at = i + len;
        }
        return d;
    }

    QByteArray bytes() const {
        QByteArray out;
        for (int i = 0; i < lines.size(); ++i)
            out += lines.at(i) + ends.at(i);
        return out;
    }

    // The line end new lines get: the file's first, else CR LF.
    QByteArray newline() const {
        for (const QByteArray& e : ends)
            if (!e.isEmpty()) return e;
        return "\r\n";
    }

    // The section's name when the line is a section header.
    static std::optional<QString> header(const QByteArray& line) {
        const QByteArray t = line.trimmed();
        if (!t.startsWith('[')) return std::nullopt;
        const qsizetype close = t.indexOf(']');
        return cp1254::decode(t.mid(1, close < 0 ? -1 : close - 1)).trimmed();
    }

    // The entry's name when the line is an entry (not a comment).
    static std::optional<QString> entry(const QByteArray& line, QString* value = nullptr) {
        const QByteArray t = line.trimmed();
        const qsizetype eq = t.indexOf('=');
        if (t.startsWith(';') || eq < 0) return std::nullopt;
        if (value) *value = cp1254::decode(t.mid(eq + 1)).trimmed();
        return cp1254::decode(t.left(eq)).trimmed();
    }

    // Lines [first, end) of the first section of that name: first is the
    // header; -1 when there is no such section.
    int findSection(const QString& name, int* end) const {
        for (int i = 0; i < lines.size(); ++i) {
            const auto h = header(lines.at(i));
            if (h && h->compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                int j = i + 1;
                while (j < lines.size() && !header(lines.at(j)))
                    ++j;
                *end = j;
                return i;
            }
        }
        return -1;
    }

    int findEntry(int first, int end, const QString& name, QString* value = nullptr) const {
        for (int i = first + 1; i < end; ++i) {
            const auto e = entry(lines.at(i), value);
            if (e && e->compare(name.trimmed(), Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }

    void insert(int at, const QByteArray& line) {
        // The line before must end, or the new one would join it.
        if (at > 0 && ends.at(at - 1).isEmpty()) ends[at - 1] = newline();
        lines.insert(at, line);
        ends.insert(at, newline());
    }
};

bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Whether a section name written as a header line reads back as itself.
bool writableSection(const QString& name) {
    const QString trimmed = name.trimmed();
    const QByteArray line = '[' + cp1254::encode(trimmed) + ']';
    return !holdsLineBreak(name) && Document::header(line) == trimmed;
}

// Whether an entry name written as an entry line reads back as itself, and
// the line is neither a comment nor a section header.
bool writableEntry(const QString& name) {
    const QString trimmed = name.trimmed();
    const QByteArray line = cp1254::encode(trimmed) + '=';
    return !holdsLineBreak(name) && !Document::header(line) && Document::entry(line) == trimmed;
}

// Whether a value written into an entry line reads back as the same text:
// no line break, and every character in the code page (half of a surrogate
// pair, or a character the code page lacks, would read back as "?").
bool writableValue(const QString& value) {
    QByteArray bytes(value.size(), Qt::Uninitialized);
    return !holdsLineBreak(value) && cp1254::encodeExactly(value, bytes.data());
}

Document readDocument(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Document::parse(f.readAll());
}

} // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {}

QString IniFile::path() const {
    const QString name = FILENAME();
    if (name.contains(QLatin1Char('/'))) return name;
    return utilConfigFolder() + QLatin1Char('/') + name;
}

bool IniFile::CREATE() {
    if (FILENAME().trimmed().toUpper() == QLatin1String("WIN")) return false;
    const QString file = path();
    if (FILENAME().trimmed().isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(10000)) return false;
    return saveWholeFile(file, QByteArray());
}

namespace {

// An entry's value as GETSTRING gives it: one pair of quotes around it is not
// part of it, and blanks around go.
QString readValue(QString value) {
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.trimmed();
}

} // namespace

QString IniFile::GETSTRING(const QString& section, const QString& entry) {
    const Document d = readDocument(path());
    int end = 0;
    const int first = d.findSection(section, &end);
    QString value;
    if (first < 0 || d.findEntry(first, end, entry, &value) < 0) return QString();
    return readValue(value);
}

QString IniFile::GETSTRINGUPPER(const QString& section, const QString& entry) {
    return GETSTRING(section, entry).toUpper();
}

qint32 IniFile::GETINT(const QString& section, const QString& entry) {
    // A sign, a base prefix (0x, 0o, 0b) and the digits up to the first other
    // character; nothing readable gives 0. Numbers wrap at 32 bits.
    const QString text = GETSTRING(section, entry);
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    int base = 10;
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('0')) {
        const QChar p = text.at(i + 1).toLower();
        base = p == QLatin1Char('x') ? 16 : p == QLatin1Char('o') ? 8 : p == QLatin1Char('b') ? 2 : 10;
        if (base != 10) i += 2;
    }
    quint32 value = 0;
    for (; i < text.size(); ++i) {
        const int digit =
            text.at(i).isDigit() ? text.at(i).digitValue()
            : text.at(i).toLower() >= QLatin1Char('a') && text.at(i).toLower() <= QLatin1Char('f')
                ? text.at(i).toLower().unicode() - 'a' + 10
                : 99;
        if (digit >= base) break;
        value = value * quint32(base) + quint32(digit);
    }
    return qint32(negative ? 0u - value : value);
}

bool IniFile::GETLOGIC(const QString& section, const QString& entry) {
    const QString v = GETSTRINGUPPER(section, entry);
    return v == QLatin1String("TRUE") || v == QLatin1String("ON") || v == QLatin1String("YES");
}

QList<QStringList> IniFile::GETSECTION(const QString& section) {
    const Document d = readDocument(path());
    int end = 0;
    const int first = d.findSection(section, &end);
    QList<QStringList> result;
    if (first < 0) return result;
    // One reading of the file: each name gets the value GETSTRING finds for
    // it, that of the first entry of the name (in any letter case).
    QHash<QString, QString> firstValues;
    for (int i = first + 1; i < end; ++i) {
        QString value;
        if (const auto name = Document::entry(d.lines.at(i), &value)) {
            const QString key = name->toCaseFolded();
            const auto known = firstValues.constFind(key);
            if (known == firstValues.cend())
                value = *firstValues.insert(key, readValue(value));
            else
                value = *known;
            result.append({*name, value});
        }
    }
    return result;
}

bool IniFile::SETSTRING(const QString& section, const std::optional<QString>& entry,
                        const std::optional<QString>& value) {
    // A name that would read back as another one, or as a comment or a
    // header, is refused like a line break in a value.
    if (!writableSection(section) || (entry && !writableEntry(*entry)) || (value && !writableValue(*value)))
        return false;
    const QString file = path();
    if (FILENAME().trimmed().isEmpty()) return false;
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(10000)) return false;
    QFile existing(file);
    Document d;
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) return false;
        d = Document::parse(existing.readAll());
        existing.close();
    }
    int end = 0;
    const int first = d.findSection(section, &end);
    if (!entry) {
        if (first < 0) return true;
        d.lines.remove(first, end - first);
        d.ends.remove(first, end - first);
    } else if (!value) {
        const int at = first < 0 ? -1 : d.findEntry(first, end, *entry);
        if (at < 0) return true;
        d.lines.removeAt(at);
        d.ends.removeAt(at);
    } else {
        const QByteArray bytes = cp1254::encode(*value);
        const int at = first < 0 ? -1 : d.findEntry(first, end, *entry);
        if (at >= 0) {
            // The entry keeps its own spelling and the line its line end.
            const QByteArray line = d.lines.at(at);
            const qsizetype eq = line.indexOf('=');
            d.lines[at] = line.left(eq).trimmed() + '=' + bytes;
        } else if (first >= 0) {
            // After the section's last line that is not blank.
            int last = end - 1;
            while (last > first && d.lines.at(last).trimmed().isEmpty())
                --last;
            d.insert(last + 1, cp1254::encode(entry->trimmed()) + '=' + bytes);
        } else {
            if (!d.lines.isEmpty() && !d.lines.last().trimmed().isEmpty())
                d.insert(int(d.lines.size()), QByteArray());
            d.insert(int(d.lines.size()), '[' + cp1254::encode(section.trimmed()) + ']');
            d.insert(int(d.lines.size()), cp1254::encode(entry->trimmed()) + '=' + bytes);
        }
    }
    return saveWholeFile(file, d.bytes());
}

bool IniFile::SETINT(const QString& section, const QString& entry, qint32 value) {
    return SETSTRING(section, entry, QString::number(value));
}

bool IniFile::SETLOGIC(const QString& section, const QString& entry, bool value) {
    return SETSTRING(section, entry, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

bool IniFile::DELETEENTRY(const QString& section, const QString& entry) {
    return SETSTRING(section, entry, std::nullopt);
}

bool IniFile::DELETESECTION(const QString& section) {
    return SETSTRING(section, std::nullopt, std::nullopt);
}
