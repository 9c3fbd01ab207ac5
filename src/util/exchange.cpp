// The array server's exchange with SDF text, delimited text and tables.
#include "arrayserver.h"
#include "dbserver.h"
#include "filterexpr.h"
#include "platform/core/codepage.h"
#include "platform/core/rt.h"
#include "platform/core/savefile.h"
#include "suspendnotifications.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString fitText(const QString& text, int length) {
    const int len = qMax(0, length);
    return text.size() >= len ? text.left(len) : text.leftJustified(len);
}

// The lines of a text file: ended by CR LF (a bare LF is taken as well); a
// last line without an end counts. Lines of any length are whole.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lines;
}

// The records of a delimited text: a record ends at LF (a CR before it goes
// too) outside double quotes, so a quoted value may hold line ends. A quote
// opens a value only where a value starts (after blanks); "" in quotes is a
// quote. A quote never closed ends with its line.
QStringList delimitedRecords(const QString& text, const QString& delimiter) {
    QStringList records;
    const qsizetype n = text.size();
    auto take = [&](qsizetype from, qsizetype to) {
        QString record = text.mid(from, to - from);
        if (record.endsWith(QLatin1Char('\r'))) record.chop(1);
        records.append(record);
    };
    qsizetype start = 0;
    qsizetype i = 0;
    bool valueStart = true;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            take(start, i);
            start = ++i;
            valueStart = true;
        } else if (valueStart && c == QLatin1Char(' ')) {
            ++i;
        } else if (valueStart && c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (text.at(j) == QLatin1Char('"')) {
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (j < n) {
                i = j + 1;
            } else {
                const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
                i = end < 0 ? n : end;
            }
            valueStart = false;
        } else if (QStringView(text).mid(i).startsWith(delimiter)) {
            i += delimiter.size();
            valueStart = true;
        } else {
            ++i;
            valueStart = false;
        }
    }
    if (start < n) take(start, n);
    return records;
}

// Splits a delimited record: a delimiter inside double quotes is data, "" in
// quotes is one quote, the outer quotes go. Pieces outside quotes are trimmed.
QStringList splitDelimited(const QString& line, const QString& delimiter) {
    QStringList pieces;
    qsizetype i = 0;
    const qsizetype n = line.size();
    for (;;) {
        while (i < n && line.at(i) == QLatin1Char(' '))
            ++i;
        QString piece;
        if (i < n && line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        piece += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                piece += line.at(i++);
            }
            // Anything between the closing quote and the delimiter is kept.
            const qsizetype next = line.indexOf(delimiter, i);
            const qsizetype end = next < 0 ? n : next;
            piece += line.mid(i, end - i).trimmed();
            i = end;
        } else {
            const qsizetype next = line.indexOf(delimiter, i);
            const qsizetype end = next < 0 ? n : next;
            piece = line.mid(i, end - i).trimmed();
            i = end;
        }
        pieces.append(piece);
        if (i >= n) break;
        i += delimiter.size();
        if (i >= n) {
            pieces.append(QString()); // a delimiter at the end leaves an empty last piece
            break;
        }
    }
    return pieces;
}

// Whether a field text must go in quotes to be read back as it is: it holds
// a quote, a line end or any character of the delimiter (so that no part of
// it joins the delimiter after it), or it is empty before a delimiter that
// starts with a blank (the blanks before a value are skipped).
bool needsQuotes(const QString& text, const QString& delimiter) {
    if (text.isEmpty()) return delimiter.startsWith(QLatin1Char(' '));
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
            delimiter.contains(c))
            return true;
    return false;
}

} // namespace

QString ARRAYSERVER::USUAL2STRING(const QVariant& value, int position, bool* ok) const {
    if (ok) *ok = true;
    if (position < 1 || position > FCOUNT()) return {};
    const FieldSpec& f = structure_.at(position - 1);
    const QString& t = f.type;
    const bool nil = usual::isNil(value);
    auto wrong = [&](const QString& blank) {
        if (ok) *ok = nil;
        return blank;
    };
    if (t == QLatin1String("C")) {
        if (!usual::isText(value)) return wrong(fitText(QString(), f.length));
        return fitText(value.toString(), f.length);
    }
    if (t == QLatin1String("N")) {
        if (!usual::isNumber(value)) return wrong(fitText(QString(), f.length));
        return usual::str(value.toDouble(), f.length, f.decimals);
    }
    if (t == QLatin1String("D")) {
        if (!usual::isDate(value)) return wrong(QString(8, QLatin1Char(' ')));
        return usual::dtos(value.toDate());
    }
    if (t == QLatin1String("L")) {
        if (!usual::isLogical(value)) return wrong(QStringLiteral(" "));
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    }
    if (t == QLatin1String("M")) {
        if (!usual::isText(value)) return wrong(QString());
        return value.toString();
    }
    return {};
}

QVariant ARRAYSERVER::STRING2USUAL(const QString& text, int position) const {
    if (position < 1 || position > FCOUNT()) return {};
    const FieldSpec& f = structure_.at(position - 1);
    const QString& t = f.type;
    if (t == QLatin1String("C")) return fitText(text, f.length);
    if (t == QLatin1String("N")) return rt::numberFromText(text);
    if (t == QLatin1String("D")) {
        // Eight digits are year, month and day, as the exports write them.
        const QDate d = usual::stod(text);
        if (d.isValid()) return d;
        return rt::dateFromText(text);
    }
    if (t == QLatin1String("L")) return !text.isEmpty() && QStringLiteral("Y:y:T:t").contains(text);
    if (t == QLatin1String("M")) return text;
    return {};
}

// ---------------------------------------------------------------- exports

bool ARRAYSERVER::exportText(const QString& file, const QString& delimiter, bool delimited) {
    // The whole text first: a value that cannot be written leaves the file
    // as it was.
    QString text;
    const qsizetype n = qMin<qsizetype>(count_, rows_->size());
    for (qsizetype r = 0; r < n; ++r) {
        const RowPtr& row = rows_->at(r);
        for (int p = 1; p <= FCOUNT(); ++p) {
            bool ok = true;
            const QVariant v = row && p <= row->size() ? row->at(p - 1) : QVariant();
            QString field = USUAL2STRING(v, p, &ok);
            if (!ok) return false;
            if (delimited) {
                // Blanks around a value outside quotes are not read back: a
                // text whose blanks are more than its padding goes in quotes.
                const FieldSpec& f = structure_.at(p - 1);
                const bool blanksMatter =
                    (f.type == QLatin1String("C") && fitText(field.trimmed(), f.length) != field) ||
                    (f.type == QLatin1String("M") && field.trimmed() != field);
                if (blanksMatter || needsQuotes(field, delimiter))
                    field = QLatin1Char('"') +
                            QString(field).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                            QLatin1Char('"');
                if (p > 1) text += delimiter;
            }
            text += field;
        }
        text += QLatin1String("\r\n");
    }
    NOTIFY(dataserver::IntentToMove);
    bool saved;
    {
        SuspendNotifications s(this);
        saved = saveWholeFile(file, cp1254::encode(text));
    }
    NOTIFY(dataserver::FileChange);
    return saved;
}

bool ARRAYSERVER::COPYSDF(const QString& file) {
    return exportText(file, QString(), false);
}

bool ARRAYSERVER::COPYDELIMITED(const QString& file, const QString& delimiter) {
    return exportText(file, delimiter.isEmpty() ? QStringLiteral(",") : delimiter, true);
}

bool ARRAYSERVER::COPYDB(DBSERVER& table) {
    if (!table.USED()) return false;
    NOTIFY(dataserver::IntentToMove);
    bool ok = true;
    {
        SuspendNotifications s(this);
        QList<int> target;
        for (const FieldSpec& f : structure_)
            target.append(table.FIELDPOS(f.name));
        const qsizetype n = qMin<qsizetype>(count_, rows_->size());
        for (qsizetype r = 0; r < n && ok; ++r) {
            if (!table.APPEND()) {
                ok = false;
                break;
            }
            const RowPtr& row = rows_->at(r);
            for (int p = 1; p <= FCOUNT(); ++p) {
                if (target.at(p - 1) == 0) continue;
                const QVariant v = row && p <= row->size() ? row->at(p - 1) : QVariant();
                if (!table.FIELDPUT(target.at(p - 1), v)) {
                    ok = false;
                    break;
                }
            }
        }
        // One commit for all rows: the table layer writes the whole file.
        if (!table.COMMIT()) ok = false;
    }
    NOTIFY(dataserver::FileChange);
    return ok;
}

bool ARRAYSERVER::COPYDB(const QString& file) {
    if (!QFileInfo::exists(file) && !DBSERVER::DBCREATE(file, structure_)) return false;
    DBSERVER table(file, false, false);
    if (!table.USED()) return false;
    const bool ok = COPYDB(table);
    return table.CLOSE() && ok;
}

// ---------------------------------------------------------------- imports

bool ARRAYSERVER::importRows(const std::function<bool(RowList&)>& produce) {
    // A value typed into the buffer is kept, not dropped.
    writeBack();
    NOTIFY(dataserver::IntentToMove);
    bool ok;
    {
        SuspendNotifications s(this);
        RowList added;
        ok = produce(added);
        // Rows read before a failure stay added.
        for (const RowPtr& row : added) {
            rows_->append(row);
            marks_.resize(rows_->size());
            marks_.last() = false;
        }
        count_ = static_cast<quint32>(rows_->size());
        if (marks_.size() < rows_->size()) marks_.resize(rows_->size());
        if (!added.isEmpty()) {
            recNo_ = count_;
            eof_ = bof_ = false;
            buffer_ = rows_->last();
        }
    }
    NOTIFY(dataserver::FileChange);
    return ok;
}

bool ARRAYSERVER::importLines(const QString& file, const std::function<QStringList(const QString&)>& records,
                              const std::function<bool(const QString&, RowData&)>& parse) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.size() == 0) return true;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    f.close();
    const QStringList lines = records(cp1254::decode(bytes));
    return importRows([&](RowList& added) {
        for (const QString& line : lines) {
            if (line.isEmpty()) continue;
            RowPtr row = EMPTYROW();
            if (!parse(line, *row)) return false;
            added.append(row);
        }
        return true;
    });
}

bool ARRAYSERVER::APPENDSDF(const QString& file) {
    return importLines(file, linesOf, [this](const QString& line, RowData& row) {
        QString rest = line;
        rest.remove(QLatin1Char('"'));
        for (int p = 1; p <= FCOUNT(); ++p) {
            if (rest.trimmed().isEmpty()) break;
            const int len = qMax(0, structure_.at(p - 1).length);
            row[p - 1] = STRING2USUAL(rest.left(len).trimmed(), p);
            rest = rest.mid(len);
        }
        return true;
    });
}

bool ARRAYSERVER::APPENDDELIMITED(const QString& file, const QString& delimiter) {
    const QString delim = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
    return importLines(
        file, [&delim](const QString& text) { return delimitedRecords(text, delim); },
        [this, &delim](const QString& line, RowData& row) {
            const QStringList pieces = splitDelimited(line, delim);
            // Pieces beyond the structure are ignored.
            for (int p = 1; p <= FCOUNT() && p <= pieces.size(); ++p)
                row[p - 1] = STRING2USUAL(pieces.at(p - 1), p);
            return true;
        });
}

bool ARRAYSERVER::APPENDDB(DBSERVER& table) {
    if (!table.USED()) return false;
    return importRows([&](RowList& added) {
        QList<int> source;
        for (const FieldSpec& f : structure_)
            source.append(table.FIELDPOS(f.name));
        table.GOTOP();
        while (!table.EOF_()) {
            auto row = std::make_shared<RowData>(FCOUNT());
            for (int p = 1; p <= FCOUNT(); ++p)
                if (source.at(p - 1) != 0) (*row)[p - 1] = table.FIELDGET(source.at(p - 1));
            added.append(row);
            if (!table.SKIP(1)) break;
        }
        return true;
    });
}

bool ARRAYSERVER::APPENDDB(const QString& file) {
    DBSERVER table(file, true, true);
    if (!table.USED()) return false;
    const bool ok = APPENDDB(table);
    table.CLOSE();
    return ok;
}
