/*
 * Keeps a table in memory as a shared list of rows and serves it one current row at a time, with
 * filters, delete marks, searching and sorting. Field reads and writes go to buffer_, and
 * writeBack puts that buffer into the list before the position changes. A move asks the listeners
 * for consent, writes back, finds the new row with notifications suspended, loads the buffer and
 * then announces the result. Record numbers start at 1, and count_ + 1 with eof_ set means past
 * the end. marks_ runs parallel to rows_, so removing or reordering rows must change both alike.
 */
#include "arrayserver.h"

#include "filterexpr.h"
#include "platform/core/rt.h"
#include "suspendnotifications.h"

#include <QMetaType>
#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

namespace usual {

bool isNumber(const QVariant& v) {
    return rt::isNumber(v);
}
bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}
bool isDate(const QVariant& v) {
    return v.typeId() == QMetaType::QDate;
}
bool isLogical(const QVariant& v) {
    return v.typeId() == QMetaType::Bool;
}
QVariant emptyDate() {
    return QVariant(QDate());
}

} // namespace usual

namespace {

// Keeps notifications suspended for the life of the guard, also when an
// exception leaves the operation.
// The runtime's non-exact "=" as SEEK uses it.
bool seekEquals(const QVariant& first, const QVariant& sought) {
    if (usual::isText(first) && usual::isText(sought)) {
        const QString a = first.toString();
        const QString b = sought.toString();
        if (rt::settings().exact) {
            // Trailing blanks do not count under the exact setting.
            auto rtrim = [](const QString& s) {
                qsizetype n = s.size();
                while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
                    --n;
                return s.left(n);
            };
            return rtrim(a) == rtrim(b);
        }
        // The sought text need only be the start of the stored one: "ANK" finds "ANKARA" but not
        // the other way round, and an empty sought text matches any text.
        return a.startsWith(b);
    }
    if (usual::isNumber(first) && usual::isNumber(sought)) return first.toDouble() == sought.toDouble();
    if (usual::isDate(first) && usual::isDate(sought)) return first.toDate() == sought.toDate();
    if (usual::isLogical(first) && usual::isLogical(sought)) return first.toBool() == sought.toBool();
    if (usual::isNil(first) && usual::isNil(sought)) return true;
    // Values of different kinds do not match: seeking the number 5 passes over the text "5".
    return false;
}

// The kind of a value for sorting; values of different kinds do not compare.
int sortKind(const QVariant& v) {
    if (usual::isNil(v)) return 0;
    if (usual::isText(v)) return 1;
    if (usual::isNumber(v)) return 2;
    if (usual::isDate(v)) return 3;
    if (usual::isLogical(v)) return 4;
    return -1;
}

// Only the kind of a is looked at, so both values must be of one kind; SORT checks that
// beforehand. Nil values reach the default and count as equal, which leaves them in their old
// order. Text is compared with regard to case.
bool sortLess(const QVariant& a, const QVariant& b) {
    switch (sortKind(a)) {
    case 1:
        return a.toString().compare(b.toString()) < 0;
    case 2:
        return a.toDouble() < b.toDouble();
    case 3: {
        // The empty date comes first.
        const QDate x = a.toDate(), y = b.toDate();
        if (!x.isValid()) return y.isValid();
        if (!y.isValid()) return false;
        return x < y;
    }
    case 4:
        return !a.toBool() && b.toBool();
    default:
        return false;
    }
}

} // namespace

// The row list is shared with the caller, not copied; a null pointer gives a new empty list.
// defaults_ must be filled before loadBuffer, which uses it for a missing row. No row is marked
// yet and no filter is set here, so row 1 becomes current without a visibility scan.
ARRAYSERVER::ARRAYSERVER(const QList<FieldSpec>& structure, RowsPtr rows)
    : structure_(structure), rows_(rows ? std::move(rows) : std::make_shared<RowList>()) {
    for (int i = 1; i <= FCOUNT(); ++i)
        defaults_.append(DEFAULTVALUE(i));
    count_ = static_cast<quint32>(rows_->size());
    recNo_ = 1;
    if (count_ != 0) {
        eof_ = bof_ = false;
        loadBuffer();
    } else {
        eof_ = bof_ = true;
    }
    marks_ = QList<bool>(count_, false);
    hideDeleted_ = rt::settings().deleted;
}

ARRAYSERVER::~ARRAYSERVER() = default;

RowPtr ARRAYSERVER::rowAt(quint32 r) const {
    // The bound is the list's real length and not count_, because the list is shared and its
    // length can change outside this class. Callers have to expect null.
    if (r < 1 || r > static_cast<quint32>(rows_->size())) return nullptr;
    return rows_->at(r - 1);
}

bool ARRAYSERVER::marked(quint32 r) const {
    return r >= 1 && r <= static_cast<quint32>(marks_.size()) && marks_.at(r - 1);
}

bool ARRAYSERVER::DELETED() const {
    return !eof_ && marked(recNo_);
}

// ---------------------------------------------------------------- fields

int ARRAYSERVER::FIELDPOS(const FieldRef& field) const {
    // Returns the position from 1, or 0 for no such field. A Sym is compared with the upper-cased
    // structure name, while a Text must match the name in its exact case. When two fields share a
    // name, the first one wins.
    switch (field.kind()) {
    case FieldRef::Kind::Position:
        return field.position() >= 1 && field.position() <= FCOUNT() ? field.position() : 0;
    case FieldRef::Kind::Sym:
        for (int i = 0; i < FCOUNT(); ++i)
            if (structure_.at(i).name.toUpper() == field.name()) return i + 1;
        return 0;
    case FieldRef::Kind::Text:
        for (int i = 0; i < FCOUNT(); ++i)
            if (structure_.at(i).name == field.name()) return i + 1;
        return 0;
    }
    return 0;
}

// A character field gives an empty text here, whereas EMPTYROW fills it with blanks to its length.
// Position 0 gives nil, so callers can pass on a failed lookup without a check of their own.
QVariant ARRAYSERVER::DEFAULTVALUE(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    if (p == 0) return {};
    const QString& t = structure_.at(p - 1).type;
    if (t == QLatin1String("C") || t == QLatin1String("M")) return QString();
    if (t == QLatin1String("N")) return 0.0;
    if (t == QLatin1String("D")) return usual::emptyDate();
    if (t == QLatin1String("L")) return false;
    return {};
}

RowPtr ARRAYSERVER::EMPTYROW() const {
    auto row = std::make_shared<RowData>();
    for (const FieldSpec& f : structure_) {
        const QString& t = f.type;
        if (t == QLatin1String("C"))
            row->append(QString(qMax(0, f.length), QLatin1Char(' ')));
        else if (t == QLatin1String("N"))
            row->append(0.0);
        else if (t == QLatin1String("D"))
            row->append(usual::emptyDate());
        else if (t == QLatin1String("L"))
            row->append(false);
        else if (t == QLatin1String("M"))
            row->append(QString());
        else
            row->append(QVariant());
    }
    return row;
}

QVariant ARRAYSERVER::FIELDGET(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    if (p != 0 && !eof_ && buffer_ && p <= buffer_->size()) return buffer_->at(p - 1);
    return DEFAULTVALUE(p);
}

QVariant ARRAYSERVER::FIELDGETFORMATTED(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    if (p != 0 && !eof_ && buffer_ && p <= buffer_->size()) return TRANSFORM(p, buffer_->at(p - 1));
    // Without a current value the default goes back unformatted: a numeric field gives the number
    // 0.0 here, not a padded text.
    return DEFAULTVALUE(p);
}

QString ARRAYSERVER::TRANSFORM(int position, const QVariant& value) const {
    if (position < 1 || position > FCOUNT()) return {};
    const FieldSpec& f = structure_.at(position - 1);
    // The value's own type picks the form; the field supplies only the length and the decimals.
    if (usual::isNumber(value)) {
        const double v = value.toDouble();
        // No digits for what is no number: asterisks across the field.
        if (!std::isfinite(v)) return QString(qMax(0, f.length), QLatin1Char('*'));
        // The padding does not cut, so a number wider than the field keeps all its digits.
        return rt::numberText(v, f.decimals).rightJustified(qMax(0, f.length));
    }
    if (usual::isDate(value)) return rt::dateText(value.toDate());
    if (usual::isLogical(value)) return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    if (usual::isText(value)) return value.toString();
    return {};
}

bool ARRAYSERVER::FIELDVALIDATE(int position, const QVariant& value) const {
    if (position < 1 || position > FCOUNT()) return false;
    // Nil fits every field, and a field type not listed below takes any value.
    if (usual::isNil(value)) return true;
    const QString& t = structure_.at(position - 1).type;
    if (t == QLatin1String("C") || t == QLatin1String("M")) return usual::isText(value);
    if (t == QLatin1String("N")) return usual::isNumber(value);
    if (t == QLatin1String("D")) return usual::isDate(value);
    if (t == QLatin1String("L")) return usual::isLogical(value);
    return true;
}

// Returns the value when it was stored and the field's default when it was refused. Only buffer_
// is changed: after loadBuffer that is a copy, which the list receives at the next writeBack, but
// after APPEND or REFRESH it is the list's own row and the change shows there at once.
QVariant ARRAYSERVER::FIELDPUT(const FieldRef& field, const QVariant& value) {
    const int p = FIELDPOS(field);
    if (p != 0 && !eof_ && buffer_ && FIELDVALIDATE(p, value)) {
        // A row shorter than the structure grows to hold the field.
        while (buffer_->size() < p)
            buffer_->append(QVariant());
        (*buffer_)[p - 1] = value;
        NOTIFY(dataserver::FieldChange, FIELDSYM(p));
        return value;
    }
    return DEFAULTVALUE(p);
}

QString ARRAYSERVER::FIELDNAME(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    return p == 0 ? QString() : structure_.at(p - 1).name;
}

QString ARRAYSERVER::FIELDSYM(const FieldRef& field) const {
    return FIELDNAME(field).toUpper();
}

int ARRAYSERVER::FIELDLEN(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    return p == 0 ? 0 : structure_.at(p - 1).length;
}

// ---------------------------------------------------------------- buffer

void ARRAYSERVER::writeBack() {
    if (eof_ || !buffer_) return;
    // The list takes the buffer itself, not a copy, so both are the same row until the next load.
    if (recNo_ >= 1 && recNo_ <= static_cast<quint32>(rows_->size())) (*rows_)[recNo_ - 1] = buffer_;
}

void ARRAYSERVER::loadBuffer() {
    if (eof_) {
        buffer_.reset();
        return;
    }
    const RowPtr row = rowAt(recNo_);
    // Copying keeps later edits out of the shared list until writeBack.
    buffer_ = std::make_shared<RowData>(row ? *row : defaults_);
}

// ---------------------------------------------------------------- rows

bool ARRAYSERVER::APPEND() {
    if (intentRefused()) return false;
    if (count_ >= MAXROWS) return false;
    // The edits of the old row must reach the list before buffer_ is replaced.
    writeBack();
    buffer_ = std::make_shared<RowData>(defaults_);
    rows_->append(buffer_);
    count_ = static_cast<quint32>(rows_->size());
    marks_.resize(count_);
    marks_.last() = false;
    // The new row becomes current without asking the filter, so it can be one that a later move
    // would skip.
    recNo_ = count_;
    eof_ = bof_ = false;
    NOTIFY(dataserver::Append);
    return true;
}

// Only sets the mark. The row stays in the list and stays current even when marked rows are
// hidden; the next scan is what passes over it.
bool ARRAYSERVER::DELETE() {
    if (!eof_) {
        if (recNo_ > static_cast<quint32>(marks_.size())) marks_.resize(recNo_);
        marks_[recNo_ - 1] = true;
        NOTIFY(dataserver::Delete);
    }
    return true;
}

bool ARRAYSERVER::RECALL() {
    if (!eof_ && recNo_ <= static_cast<quint32>(marks_.size())) marks_[recNo_ - 1] = false;
    return true;
}

bool ARRAYSERVER::RECALLALL() {
    marks_.fill(false);
    return true;
}

// Removes the current row, marked or not, and leaves other marked rows alone. With 5 rows, packing
// on row 2 keeps number 2, which is now the old row 3; packing on row 5 moves to row 4. Removing
// the last remaining row leaves record 0 with eof_ and bof_ set.
bool ARRAYSERVER::PACK() {
    if (eof_) return true;
    const bool wasLast = recNo_ >= count_;
    if (recNo_ <= static_cast<quint32>(rows_->size())) rows_->removeAt(recNo_ - 1);
    if (recNo_ <= static_cast<quint32>(marks_.size())) marks_.removeAt(recNo_ - 1);
    // The removed row's buffer is dropped so that no later writeBack can store it over the row
    // that took its number.
    buffer_.reset();
    if (wasLast) {
        count_ = static_cast<quint32>(rows_->size());
        recNo_ = count_;
        eof_ = bof_ = count_ == 0;
    } else {
        --count_;
        eof_ = bof_ = false;
    }
    REFRESH();
    NOTIFY(dataserver::FileChange);
    return true;
}

bool ARRAYSERVER::COMMIT() {
    writeBack();
    return true;
}

bool ARRAYSERVER::CLOSE() {
    COMMIT();
    NOTIFY(NOTIFYCLOSE);
    return true;
}

bool ARRAYSERVER::REFRESH() {
    if (!eof_) {
        const RowPtr row = rowAt(recNo_);
        // The buffer becomes the list's own row, so edits in a copy that were not written back are
        // lost. SKIP(0) writes back first for that reason.
        buffer_ = row ? row : std::make_shared<RowData>(defaults_);
        NOTIFY(dataserver::RecordChange);
    }
    return true;
}

// ---------------------------------------------------------------- notifications

QVariant ARRAYSERVER::NOTIFY(int code, const QVariant& description) {
    QVariant answer;
    if (suspendCount() == 0) answer = DataServer::notify(code, description);
    // No logical answer counts as consent. While notifications are suspended the answer stays nil,
    // so moves made then are not refused.
    if (code == dataserver::IntentToMove && !usual::isLogical(answer)) answer = true;
    return answer;
}

void ARRAYSERVER::SUSPENDNOTIFICATION() {
    suspendNotification();
}

void ARRAYSERVER::RESETNOTIFICATION() {
    // A reset without a matching suspend is ignored, which keeps the count from going below zero.
    if (suspendCount() > 0) resetNotification();
}

bool ARRAYSERVER::intentRefused() {
    return !NOTIFY(dataserver::IntentToMove).toBool();
}

// ---------------------------------------------------------------- visibility

bool ARRAYSERVER::filterAccepts(quint32 r) {
    // The block receives the server and the row list, so recNo_ must name the row under test.
    // buffer_ is not reloaded for it. A result that is not logical, or an exception, hides the row
    // and leaves a message in filterError_; a later failure replaces an earlier one.
    recNo_ = r;
    try {
        QVariant result;
        if (filterExpr_) {
            const RowPtr row = rowAt(r);
            result = filterExpr_->eval(row ? *row : defaults_);
        } else if (filter_) {
            result = filter_(*this, rows_);
        } else {
            return true;
        }
        if (!usual::isLogical(result)) {
            filterError_ = QStringLiteral("Filter did not give a logical value on row %1").arg(r);
            recNo_ = r;
            return false;
        }
        recNo_ = r;
        return result.toBool();
    } catch (const std::exception& e) {
        filterError_ = QStringLiteral("Filter failed on row %1: %2").arg(r).arg(QString::fromUtf8(e.what()));
    } catch (...) {
        filterError_ = QStringLiteral("Filter failed on row %1").arg(r);
    }
    // The block may have moved the server; the scan goes on from row r.
    recNo_ = r;
    return false;
}

bool ARRAYSERVER::hidden(quint32 r) {
    // The mark is tested first, which spares a marked row the filter call. Running the filter sets
    // recNo_ to r, so callers put recNo_ there beforehand.
    if (hideDeleted_ && marked(r)) return true;
    return filterOn_ && !filterAccepts(r);
}

void ARRAYSERVER::forwardScan() {
    // The search starts after the current row, so callers test that row themselves. The 64-bit
    // counter cannot wrap around at the top of the 32-bit range.
    for (quint64 r = quint64(recNo_) + 1; r <= count_; ++r) {
        recNo_ = static_cast<quint32>(r);
        if (!hidden(recNo_)) return;
    }
    recNo_ = count_ + 1;
    eof_ = true;
}

// ---------------------------------------------------------------- moves

bool ARRAYSERVER::GOTOP() {
    if (count_ == 0) return true;
    // A refused move also returns true; the position and the buffer stay as they were.
    if (intentRefused()) return true;
    writeBack();
    {
        SuspendNotifications s(this);
        recNo_ = 1;
        eof_ = bof_ = false;
        if (hidden(1)) forwardScan();
    }
    loadBuffer();
    // Sent after the guard's block has ended, as it would otherwise be swallowed. The buffer is
    // loaded first so that listeners read the new row.
    NOTIFY(dataserver::GoTop);
    return true;
}

bool ARRAYSERVER::GOBOTTOM() {
    if (count_ == 0) return true;
    if (intentRefused()) return true;
    writeBack();
    {
        SuspendNotifications s(this);
        recNo_ = count_;
        eof_ = bof_ = false;
        // A hidden last row means that marks or a filter are active, so this takes the scanning
        // path of GOBACKWARD. If no row is visible, the server ends with both eof_ and bof_ set.
        if (hidden(count_)) GOBACKWARD(-1);
    }
    loadBuffer();
    NOTIFY(dataserver::GoBottom);
    return true;
}

// Goes to row n even when it is hidden. With 5 rows, both -1 and 9 end at record 6 with eof_ set.
bool ARRAYSERVER::GOTO(qint64 n) {
    if (count_ == 0) return true;
    if (intentRefused()) return true;
    writeBack();
    if (n == 0) {
        recNo_ = 1;
        bof_ = true;
    } else if (n < 0 || n > qint64(count_)) {
        recNo_ = count_ + 1;
        eof_ = true;
    } else {
        recNo_ = static_cast<quint32>(n);
        eof_ = bof_ = false;
    }
    loadBuffer();
    NOTIFY(dataserver::RecordChange);
    return true;
}

quint32 ARRAYSERVER::SETRECNO(qint64 n) {
    GOTO(n);
    // The number really reached: the old one if the move was refused, count_ + 1 if n was out of
    // range.
    return recNo_;
}

bool ARRAYSERVER::SKIP(qint64 count) {
    if (count_ == 0) return true;
    if (intentRefused()) return true;
    writeBack();
    bof_ = false;
    // Leaving the end needs eof_ cleared: from record 6 of 5 rows, SKIP(-1) lands on row 5. A
    // forward skip from there sets it again.
    if (count != 0) eof_ = false;
    if (count == 0) {
        REFRESH();
    } else {
        SuspendNotifications s(this);
        if (count > 0)
            GOFORWARD(count);
        else
            GOBACKWARD(count);
    }
    loadBuffer();
    NOTIFY(dataserver::RecordChange);
    return true;
}

void ARRAYSERVER::GOFORWARD(qint64 count) {
    // With nothing to hide, the target is plain arithmetic: from row 8 of 10, a count of 5 gives
    // 13, which becomes record 11 with eof_ set.
    if (!hideDeleted_ && !filterOn_) {
        const qint64 pos = qint64(recNo_) + count;
        if (pos > qint64(count_)) {
            recNo_ = count_ + 1;
            eof_ = true;
        } else {
            recNo_ = static_cast<quint32>(pos);
        }
        return;
    }
    for (qint64 i = 0; i < count; ++i) {
        forwardScan();
        if (eof_) return;
    }
}

// The count must be negative, because the direct path adds it as it stands: from row 3, -5 gives
// -2, which becomes row 1 with bof_ set. The scanning path uses its size as the number of visible
// rows to step over.
void ARRAYSERVER::GOBACKWARD(qint64 count) {
    if (!hideDeleted_ && !filterOn_) {
        const qint64 pos = qint64(recNo_) + count;
        if (pos < 1) {
            recNo_ = 1;
            bof_ = true;
        } else {
            recNo_ = static_cast<quint32>(pos);
        }
        return;
    }
    // Kept because a scan that runs out of visible rows gives up its partial steps too. With rows
    // 1 and 2 hidden, three steps back from row 4 reach row 3, find nothing more and return to row
    // 4 with bof_ set.
    const quint32 saved = recNo_;
    const qint64 steps = count < 0 ? -count : count;
    for (qint64 i = 0; i < steps; ++i) {
        qint64 r = qint64(recNo_) - 1;
        while (r >= 1) {
            recNo_ = static_cast<quint32>(r);
            if (!hidden(recNo_)) break;
            --r;
        }
        if (r >= 1) continue;
        // Ran past the first row: back to where the move started.
        recNo_ = saved;
        // The starting place may itself be unusable: past the end it stays past the end, and a
        // hidden row gives way to the next visible one.
        if (saved > count_) {
            eof_ = true;
        } else if (hidden(saved)) {
            if (saved < count_)
                forwardScan();
            else {
                recNo_ = count_ + 1;
                eof_ = true;
            }
        }
        bof_ = true;
        return;
    }
}

// Shared by both SEEK forms. On an empty server or a refused move nothing is searched, and the
// result only tells whether the server stands on a row.
bool ARRAYSERVER::seekWith(const std::function<bool(const RowData&)>& condition) {
    if (count_ == 0) return !eof_;
    if (intentRefused()) return !eof_;
    // The search reads the list, so pending edits must be there first.
    writeBack();
    {
        SuspendNotifications s(this);
        quint32 found = 0;
        const quint32 n = qMin<quint32>(count_, static_cast<quint32>(rows_->size()));
        for (quint32 r = 1; r <= n && found == 0; ++r) {
            const RowPtr row = rowAt(r);
            if (row && condition(*row)) found = r;
        }
        if (found == 0) {
            recNo_ = count_ + 1;
            eof_ = true;
        } else {
            recNo_ = found;
            // The search also looks at hidden rows. If the found one is hidden, the next visible
            // row after it is taken, without testing the condition again.
            while (recNo_ <= count_ && hidden(recNo_))
                ++recNo_;
            if (recNo_ > count_) {
                recNo_ = count_ + 1;
                eof_ = true;
            } else {
                eof_ = bof_ = false;
            }
        }
    }
    loadBuffer();
    NOTIFY(dataserver::RecordChange);
    return !eof_;
}

bool ARRAYSERVER::SEEK(const QVariant& value) {
    // Only the first column is compared; a row with no values counts as nil.
    return seekWith(
        [&value](const RowData& row) { return seekEquals(row.isEmpty() ? QVariant() : row.first(), value); });
}

bool ARRAYSERVER::SEEK(const SeekBlock& condition) {
    return seekWith([&condition](const RowData& row) {
        try {
            const QVariant v = condition(row);
            return usual::isLogical(v) && v.toBool();
        } catch (...) {
            // A condition that throws counts as no match and the search goes on.
            return false;
        }
    });
}

// ---------------------------------------------------------------- filters

bool ARRAYSERVER::setFilterNow(const FilterBlock& block, const QString& text,
                               std::shared_ptr<FilterExpr> expr) {
    // On an empty server or after a refusal the new filter is not kept. The return value tells
    // whether some filter is on, which may be the earlier one.
    if (count_ == 0) return filterOn_;
    if (intentRefused()) return filterOn_;
    writeBack();
    {
        SuspendNotifications s(this);
        filter_ = block;
        filterExpr_ = std::move(expr);
        filterText_ = text;
        filterOn_ = true;
        // Cleared before the scan, so that a message found afterwards comes from this filter.
        filterError_.clear();
        recNo_ = 1;
        eof_ = bof_ = false;
        if (hidden(1)) forwardScan();
        loadBuffer();
    }
    NOTIFY(dataserver::GoTop);
    return filterOn_;
}

bool ARRAYSERVER::SETFILTER(const FilterBlock& block, const QString& text) {
    if (!block) return filterOn_;
    return setFilterNow(block, text, nullptr);
}

bool ARRAYSERVER::SETFILTER(const QString& text) {
    QString error;
    // Field names are resolved through FIELDPOS during compilation. A text that does not compile
    // leaves the filter in force untouched and only sets filterError_.
    std::shared_ptr<FilterExpr> expr = FilterExpr::compile(
        text, [this](const QString& name) { return FIELDPOS(Symbol(name)); }, &error);
    if (!expr) {
        filterError_ = error;
        return false;
    }
    return setFilterNow(nullptr, text, std::move(expr));
}

QString ARRAYSERVER::SETFILTERTEXT(const QString& text) {
    SETFILTER(text);
    // This is the text in force, so after a failed compilation it is still the earlier filter's.
    return filterText_;
}

QString ARRAYSERVER::SETFILTERBLOCK(const FilterBlock& block) {
    SETFILTER(block, QString());
    return filterText_;
}

bool ARRAYSERVER::CLEARFILTER() {
    if (count_ == 0) return !filterOn_;
    if (intentRefused()) return !filterOn_;
    writeBack();
    {
        SuspendNotifications s(this);
        filter_ = nullptr;
        filterExpr_.reset();
        filterText_.clear();
        filterOn_ = false;
        recNo_ = 1;
        eof_ = bof_ = false;
        // Row 1 can still be hidden by its delete mark once the filter is gone.
        if (hidden(1)) forwardScan();
        loadBuffer();
    }
    NOTIFY(dataserver::GoTop);
    return !filterOn_;
}

bool ARRAYSERVER::SETDELETED(const QVariant& hide) {
    // Any value that is not logical just asks for the present setting.
    if (!usual::isLogical(hide)) return hideDeleted_;
    hideDeleted_ = hide.toBool();
    // The current row may have become hidden, so the position starts again from the first visible
    // row. If the listeners refuse the move, the new setting stays all the same.
    GOTOP();
    NOTIFY(dataserver::FileChange);
    return hideDeleted_;
}

// ---------------------------------------------------------------- sort

bool ARRAYSERVER::SORT(const FieldRef& field) {
    if (count_ == 0) return true;
    if (intentRefused()) return true;
    const int p = FIELDPOS(field);
    if (p == 0) return true;
    {
        SuspendNotifications s(this);
        // Must come before the rows change places, or the edits would go into whichever row then
        // holds this number.
        writeBack();
        const qsizetype n = qMin<qsizetype>(count_, rows_->size());
        auto valueOf = [&](qsizetype i) {
            const RowPtr& row = rows_->at(i);
            // A row too short for the column counts as nil, which makes a column of other values
            // mixed.
            return row && p <= row->size() ? row->at(p - 1) : QVariant();
        };
        // A column of mixed types cannot be ordered: nothing moves.
        int kind = n > 0 ? sortKind(valueOf(0)) : 0;
        for (qsizetype i = 0; i < n; ++i) {
            const int k = sortKind(valueOf(i));
            // One nil among numbers is enough to refuse the sort, as is a value of unknown kind.
            if (k != kind || k < 0) {
                loadBuffer();
                return false;
            }
        }
        QList<qsizetype> order(n);
        std::iota(order.begin(), order.end(), 0);
        // Row indexes are sorted instead of rows, so that the marks can follow. Values 3, 1, 2
        // give the order 1, 2, 0, and a mark on row 1 ends up on row 3. Equal values keep their
        // order.
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return sortLess(valueOf(a), valueOf(b)); });
        RowList sorted;
        QList<bool> marks;
        sorted.reserve(rows_->size());
        marks.reserve(marks_.size());
        for (qsizetype i : order) {
            sorted.append(rows_->at(i));
            marks.append(i < marks_.size() && marks_.at(i));
        }
        // Rows and marks beyond the sorted range are carried over unchanged.
        for (qsizetype i = n; i < rows_->size(); ++i)
            sorted.append(rows_->at(i));
        for (qsizetype i = n; i < marks_.size(); ++i)
            marks.append(marks_.at(i));
        *rows_ = sorted;
        marks_ = marks;
        recNo_ = 1;
        eof_ = bof_ = false;
        if (hidden(1)) forwardScan();
        // The buffer still holds the row that was current before the sort, so it is loaded anew
        // for the first visible row.
        loadBuffer();
    }
    NOTIFY(dataserver::GoTop);
    return true;
}
