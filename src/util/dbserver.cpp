/*
 * Presents a table file as a data server whose rows are visited through a list of record numbers,
 * in record order or sorted by one key field. The list and an index into it define the current
 * row, and an index equal to the list's size is end of file. Moves change the index and then bring
 * the table's own record pointer into line, so that field reads and writes hit the right record.
 * The public moves first ask the clients for permission and report afterwards. Appending, choosing
 * an order or writing to the key field rebuilds the list.
 */
#include "dbserver.h"

#include "filterexpr.h"
#include "platform/core/rt.h"
#include "suspendnotifications.h"
#include "wildseek.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// The numbers also serve as ranks: findKey subtracts them when a stored key and the sought one
// differ in kind, so a text (1) counts as below a number (2). NIL and unknown types give 0.
int keyKind(const QVariant& v) {
    if (usual::isText(v)) return 1;
    if (usual::isNumber(v)) return 2;
    if (usual::isDate(v)) return 3;
    if (usual::isLogical(v)) return 4;
    return 0;
}

// Order of two keys of one field (so of one kind).
int compareKeys(const QVariant& a, const QVariant& b) {
    switch (keyKind(a)) {
    case 1:
        // This plain ordering by character code keeps keys with a common beginning next to each
        // other, which the prefix searches in findKey and WILDSEEK depend on.
        return a.toString().compare(b.toString());
    case 2: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case 3: {
        const QDate x = a.toDate(), y = b.toDate();
        // An empty date sorts before a real one (0 - 1 = -1), and two empty dates are equal (0 - 0
        // = 0).
        if (!x.isValid() || !y.isValid()) return int(x.isValid()) - int(y.isValid());
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case 4:
        return int(a.toBool()) - int(b.toBool());
    default:
        return 0;
    }
}

} // namespace

bool DBSERVER::DBCREATE(const QString& file, const QList<FieldSpec>& structure, QString* error) {
    QList<DbfField> fields;
    for (const FieldSpec& f : structure) {
        DbfField d;
        d.name = f.name.trimmed();
        // The length is tested first, so an empty type is refused here and at(0) below has a
        // character to read.
        if (f.type.size() != 1 || !QStringLiteral("CNDLM").contains(f.type)) {
            if (error)
                *error = QStringLiteral("alan türü tabloda desteklenmiyor (%1: %2)").arg(f.name, f.type);
            return false;
        }
        d.type = f.type.at(0).toLatin1();
        // Dates, logicals and memos have the one width the table takes.
        d.length = d.type == 'D' ? 8 : d.type == 'L' ? 1 : d.type == 'M' ? 10 : f.length;
        d.decimals = d.type == 'N' ? f.decimals : 0;
        fields.append(d);
    }
    return DbfTable::create(file, fields, error);
}

DBSERVER::DBSERVER(const QString& file, bool shared, bool readOnly) : readOnly_(readOnly) {
    if (!table_.open(file, shared ? DbfTable::OpenMode::Shared : DbfTable::OpenMode::Exclusive)) {
        error_ = table_.errorString();
        return;
    }
    buildOrder(0);
}

DBSERVER::~DBSERVER() {
    // Nothing reaches the disk unless committed.
    table_.close();
}

QVariant DBSERVER::keyOf(int record) const {
    if (keyField_ == 0) return {};
    // Reading a key moves the table's record pointer, so the method puts it back and the current
    // row is unchanged for the caller.
    auto* t = const_cast<DbfTable*>(&table_);
    const int at = t->recNo();
    t->goTo(record);
    const QVariant v = t->value(keyField_);
    t->goTo(at);
    return v;
}

// With keepRecord 0 the server lands on the first row. Otherwise it stays on that record wherever
// the new order puts it, or goes to end of file when the record is not in the list, as when it is
// marked deleted.
void DBSERVER::buildOrder(int keepRecord) {
    order_.clear();
    const int at = table_.recNo();
    QList<QVariant> keys;
    for (int r = 1; r <= table_.recCount(); ++r) {
        table_.goTo(r);
        if (table_.isDeleted()) continue;
        order_.append(r);
        keys.append(keyField_ ? table_.value(keyField_) : QVariant());
    }
    table_.goTo(at);
    if (keyField_ != 0) {
        QList<qsizetype> idx(order_.size());
        for (qsizetype i = 0; i < idx.size(); ++i)
            idx[i] = i;
        // Indices are sorted instead of records, so keys and order_ still match during the sort.
        // Equal keys keep their record order: records 1, 2, 3 with keys B, A, B give indices 1, 0,
        // 2 and so the order 2, 1, 3.
        std::stable_sort(idx.begin(), idx.end(),
                         [&](qsizetype a, qsizetype b) { return compareKeys(keys.at(a), keys.at(b)) < 0; });
        QList<int> sorted;
        sorted.reserve(order_.size());
        for (qsizetype i : idx)
            sorted.append(order_.at(i));
        order_ = sorted;
    }
    const qsizetype found = keepRecord > 0 ? order_.indexOf(keepRecord) : -1;
    pos_ = found >= 0 ? found : (keepRecord > 0 ? order_.size() : 0);
    sync();
}

void DBSERVER::sync() {
    // End of file is put one past the last physical record, not past the number of rows in the
    // list, which leaves out deleted records.
    table_.goTo(pos_ < order_.size() ? order_.at(pos_) : table_.recCount() + 1);
}

bool DBSERVER::SETORDER(const FieldRef& keyField) {
    if (!USED()) return false;
    // FIELDPOS also answers 0 for an unknown field, so an explicit position 0, meaning record
    // order, has to be told apart beforehand.
    const bool recordOrder = keyField.kind() == FieldRef::Kind::Position && keyField.position() == 0;
    const int p = recordOrder ? 0 : FIELDPOS(keyField);
    if (p == 0 && !recordOrder) return false;
    keyField_ = p;
    // The current record stays current under the new order; from end of file the server goes to
    // the first row.
    buildOrder(EOF_() ? 0 : order_.at(pos_));
    return true;
}

QVariant DBSERVER::ORDERKEYVAL() const {
    if (EOF_() || keyField_ == 0) return {};
    return table_.value(keyField_);
}

quint32 DBSERVER::RECNO() const {
    if (!USED()) return 0;
    // This is the physical record number, not the place in the order, so it can jump up and down
    // while skipping through a sorted table.
    return EOF_() ? RECCOUNT() + 1 : static_cast<quint32>(order_.at(pos_));
}

int DBSERVER::FIELDPOS(const FieldRef& field) const {
    if (!USED()) return 0;
    if (field.kind() == FieldRef::Kind::Position)
        return field.position() >= 1 && field.position() <= FCOUNT() ? field.position() : 0;
    return table_.fieldPos(field.name());
}

QString DBSERVER::FIELDNAME(int position) const {
    if (position < 1 || position > FCOUNT()) return {};
    return table_.fields().at(position - 1).name;
}

QVariant DBSERVER::FIELDGET(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    if (p == 0 || EOF_()) return {};
    return table_.value(p);
}

bool DBSERVER::FIELDPUT(const FieldRef& field, const QVariant& value) {
    const int p = FIELDPOS(field);
    if (p == 0 || EOF_() || readOnly_) return false;
    const DbfField& f = table_.fields().at(p - 1);
    // NIL is accepted whatever the field type and is stored below as an empty text.
    bool ok = usual::isNil(value);
    switch (f.type) {
    case 'C':
    case 'M':
        ok = ok || usual::isText(value);
        break;
    case 'N':
        ok = ok || usual::isNumber(value);
        break;
    case 'D':
        ok = ok || usual::isDate(value);
        break;
    case 'L':
        ok = ok || usual::isLogical(value);
        break;
    default:
        break;
    }
    if (!ok) return false;
    bool stored;
    if (usual::isNil(value))
        stored = table_.fieldPut(p, QString());
    else if (f.type == 'N')
        stored = putNumber(p, value.toDouble());
    else
        stored = table_.putValue(p, value);
    if (!stored) {
        error_ = table_.errorString();
        return false;
    }
    // A new key value can change the record's place, so the order is rebuilt around the same
    // record before the clients hear of the change.
    if (p == keyField_) buildOrder(order_.at(pos_));
    NOTIFY(dataserver::FieldChange, FIELDNAME(p).toUpper());
    return true;
}

bool DBSERVER::putNumber(int position, double value) {
    // The table layer refuses a figure wider than the field; infinity and
    // not-a-number have no figure, so they fit no field either.
    if (std::isfinite(value))
        return table_.fieldPut(position, rt::numberText(value, table_.fields().at(position - 1).decimals));
    return table_.putValue(position, value);
}

QVariant DBSERVER::NOTIFY(int code, const QVariant& description) {
    QVariant answer;
    if (suspendCount() == 0) answer = DataServer::notify(code, description);
    // Without a logical answer the move is allowed. This also covers suspended notifications,
    // where no client is asked and the answer is still invalid.
    if (code == dataserver::IntentToMove && !usual::isLogical(answer)) answer = true;
    return answer;
}

bool DBSERVER::refused() {
    return !NOTIFY(dataserver::IntentToMove).toBool();
}

bool DBSERVER::GOTOP() {
    if (!USED() || refused()) return false;
    // In an empty list index 0 equals the size, so the server is then at end of file and at the
    // beginning at once.
    pos_ = 0;
    bof_ = order_.isEmpty();
    sync();
    NOTIFY(dataserver::GoTop);
    return true;
}

bool DBSERVER::GOBOTTOM() {
    if (!USED() || refused()) return false;
    pos_ = order_.isEmpty() ? 0 : order_.size() - 1;
    bof_ = order_.isEmpty();
    sync();
    NOTIFY(dataserver::GoBottom);
    return true;
}

// The result tells whether the row changed. With three rows and index 2, SKIP(5) stops at 3, end
// of file, and gives true; a second call gives false. SKIP(-5) from index 2 stops at 0 with bof_
// set and also gives true.
bool DBSERVER::SKIP(qint64 count) {
    if (!USED() || refused()) return false;
    const qsizetype before = pos_;
    bof_ = false;
    if (count > 0) {
        pos_ = qMin<qint64>(qint64(pos_) + count, qint64(order_.size()));
    } else if (count < 0) {
        qint64 p = qint64(pos_) + count;
        if (p < 0) {
            p = 0;
            bof_ = true;
        }
        pos_ = order_.isEmpty() ? 0 : p;
    }
    sync();
    NOTIFY(dataserver::RecordChange);
    return pos_ != before;
}

bool DBSERVER::findKey(const QVariant& key) {
    // Record order has no keys to search, so the seek fails and ends at end of file like any other
    // miss.
    if (keyField_ == 0) {
        pos_ = order_.size();
        sync();
        return false;
    }
    // The order is sorted: the first key not below the sought one, then
    // whether it matches.
    qsizetype lo = 0, hi = order_.size();
    const bool text = usual::isText(key);
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        const QVariant k = keyOf(order_.at(mid));
        // For keys AB, AD, B and the sought text A, the middle key AD is not below it, then AB is
        // not either, so lo ends at 0. For C every key tested is below, and lo ends at 3, past the
        // last row.
        const int c = keyKind(k) == keyKind(key) ? compareKeys(k, key) : keyKind(k) - keyKind(key);
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    bool found = false;
    if (lo < order_.size()) {
        const QVariant k = keyOf(order_.at(lo));
        // A text key matches when it merely begins with the sought text, so A finds AB; other
        // kinds must be equal.
        if (text && usual::isText(k))
            found = k.toString().startsWith(key.toString());
        else if (keyKind(k) == keyKind(key))
            found = compareKeys(k, key) == 0;
    }
    pos_ = found ? lo : order_.size();
    sync();
    return found;
}

bool DBSERVER::SEEK(const QVariant& key) {
    if (!USED() || refused()) return false;
    const bool found = findKey(key);
    bof_ = false;
    NOTIFY(dataserver::RecordChange);
    return found;
}

// Moves without asking or telling the clients; WILDSEEK uses it because it sends those
// notifications itself.
bool DBSERVER::DATASERVERSEEK(const QVariant& key) {
    if (!USED()) return false;
    bof_ = false;
    return findKey(key);
}

bool DBSERVER::APPEND() {
    if (!USED() || readOnly_ || refused()) return false;
    if (!table_.append()) {
        error_ = table_.errorString();
        return false;
    }
    // The new record becomes current where its key sorts, which need not be the last row.
    buildOrder(table_.recNo());
    bof_ = false;
    NOTIFY(dataserver::Append);
    return true;
}

// The order is not rebuilt, so the record stays current and DELETED can report it; the next
// rebuild drops it from the list.
bool DBSERVER::DELETE() {
    if (EOF_() || readOnly_) return false;
    if (!table_.deleteRecord()) return false;
    NOTIFY(dataserver::Delete);
    return true;
}

bool DBSERVER::DELETED() const {
    return !EOF_() && table_.isDeleted();
}

bool DBSERVER::COMMIT() {
    if (!USED()) return false;
    if (readOnly_) return true;
    if (!table_.commit()) {
        error_ = table_.errorString();
        return false;
    }
    return true;
}

bool DBSERVER::REFRESH() {
    if (!USED()) return false;
    NOTIFY(dataserver::RecordChange);
    return true;
}

bool DBSERVER::CLOSE() {
    if (!USED()) return true;
    // The commit comes first and the clients are told while the table is still open. A failed
    // commit does not stop the closing; it only makes the result false.
    const bool saved = COMMIT();
    NOTIFY(ARRAYSERVER::NOTIFYCLOSE);
    table_.close();
    order_.clear();
    pos_ = 0;
    return saved;
}

bool DBSERVER::WILDSEEK(const QVariant& key) {
    NOTIFY(dataserver::IntentToMove);
    bool found = false;
    {
        // During the suspension NOTIFY answers true to the intent to move, so GOTOP, SEEK and SKIP
        // below run without asking the clients at each step.
        SuspendNotifications s(this);
        const int p = usual::isText(key) ? WILDPOS(key.toString()) : 0;
        if (p != 0) {
            const QString pattern = key.toString();
            // The text before the wildcard narrows the search: a wildcard at position 3 leaves a
            // two-character prefix to seek. At position 1 there is none, so the scan starts from
            // the top.
            const QString prefix = pattern.left(p - 1);
            found = p == 1 ? GOTOP() : SEEK(prefix);
            if (found) {
                QString k = ORDERKEYVAL().toString();
                found = false;
                for (;;) {
                    if (EOF_()) break;
                    if (WILDMATCH(k, pattern)) {
                        found = true;
                        break;
                    }
                    // Keys are sorted, so after the first one without the prefix no later key can
                    // match.
                    if (!k.startsWith(prefix)) break;
                    // A skip that does not move would test the same key again.
                    if (!SKIP()) break;
                    k = ORDERKEYVAL().toString();
                }
            }
        } else {
            found = DATASERVERSEEK(key);
        }
        NOTIFY(dataserver::RecordChange);
    }
    // Placed after the block, where the suspension object is gone, so the clients learn of the
    // final row.
    REFRESH();
    return found;
}
