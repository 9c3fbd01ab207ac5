/*
 * Keeps a table of text rows in memory with a single cursor, recNo_, that runs from 1 to
 * recCount() + 1, where the last value means end of data. Moves, append, delete and pack first ask
 * the listener through intentToMove and leave everything untouched when refused. They notify again
 * only after the state has changed, so the listener sees the new position. rows_ and deleted_ run
 * in parallel and must grow and shrink together.
 */
#include "arrayserver.h"

#include <algorithm>

ArrayServer::ArrayServer(const QList<FieldSpec>& structure, const QList<QStringList>& rows)
    : structure_(structure), rows_(rows) {
    used_ = !structure_.isEmpty();
    // Gives each row at least fieldCount() entries, which fieldPut relies on when it indexes a row
    // directly. With three fields, a row of one value gets blanks at positions 2 and 3.
    for (QStringList& row : rows_)
        for (int pos = static_cast<int>(row.size()) + 1; pos <= fieldCount(); ++pos)
            row.append(blankValue(pos));
    deleted_ = QList<bool>(rows_.size(), false);
    recNo_ = 1;
    bof_ = rows_.isEmpty();
}

int ArrayServer::fieldPos(const QString& name) const {
    for (int i = 0; i < structure_.size(); ++i)
        if (structure_[i].name == name) return i + 1;
    return 0;
}

QString ArrayServer::fieldName(int pos) const {
    return pos >= 1 && pos <= fieldCount() ? structure_[pos - 1].name : QString();
}

int ArrayServer::fieldLength(int pos) const {
    return pos >= 1 && pos <= fieldCount() ? structure_[pos - 1].length : 0;
}

QString ArrayServer::blankValue(int pos) const {
    if (pos < 1 || pos > fieldCount()) return QString();
    const FieldSpec& f = structure_[pos - 1];
    return f.type == QLatin1String("C") ? QString(qMax(0, f.length), QLatin1Char(' ')) : QString();
}

QString ArrayServer::fitToField(int pos, const QString& value) const {
    if (pos < 1 || pos > fieldCount()) return value;
    const FieldSpec& f = structure_[pos - 1];
    if (f.type != QLatin1String("C") || f.length <= 0) return value;
    // Cuts first, then pads: at length 5, "ab" gains three spaces and "abcdefg" becomes "abcde".
    return value.left(f.length).leftJustified(f.length, QLatin1Char(' '));
}

QString ArrayServer::fieldGet(int pos) const {
    if (eof() || pos < 1 || pos > fieldCount()) return blankValue(pos);
    return rows_[recNo_ - 1].value(pos - 1);
}

bool ArrayServer::fieldPut(int pos, const QString& value) {
    if (eof() || pos < 1 || pos > fieldCount()) return false;
    rows_[recNo_ - 1][pos - 1] = fitToField(pos, value);
    notify(dataserver::FieldChange, fieldName(pos));
    return true;
}

QString ArrayServer::valueAt(int row, int pos) const {
    if (row < 1 || row > recCount() || pos < 1 || pos > fieldCount()) return blankValue(pos);
    return rows_[row - 1].value(pos - 1);
}

bool ArrayServer::intentToMove() {
    return notify(dataserver::IntentToMove).toBool();
}

bool ArrayServer::append() {
    if (!intentToMove()) return false;
    QStringList row;
    for (int pos = 1; pos <= fieldCount(); ++pos)
        row.append(blankValue(pos));
    rows_.append(row);
    deleted_.append(false);
    recNo_ = recCount();
    bof_ = false;
    notify(dataserver::Append);
    return true;
}

bool ArrayServer::deleteRecord() {
    // The end of data is tested first, so the listener is not asked when there is no row to mark.
    if (eof() || !intentToMove()) return false;
    deleted_[recNo_ - 1] = true;
    notify(dataserver::Delete);
    return true;
}

bool ArrayServer::deleted() const {
    return !eof() && deleted_[recNo_ - 1];
}

bool ArrayServer::pack() {
    if (!intentToMove()) return false;
    int current = recNo_;
    // Runs backwards so that a removal does not shift rows still to be checked. Each removed row
    // above the cursor pulls it up by one: with rows 2 and 4 of 5 marked and the cursor on 4, it
    // ends on 3, the former row 5.
    for (int i = recCount() - 1; i >= 0; --i) {
        if (!deleted_[i]) continue;
        rows_.removeAt(i);
        deleted_.removeAt(i);
        if (i + 1 < current) --current;
    }
    recNo_ = qBound(1, current, recCount() + 1);
    bof_ = rows_.isEmpty();
    notify(dataserver::FileChange);
    return true;
}

bool ArrayServer::goTop() {
    if (!intentToMove()) return false;
    recNo_ = 1;
    bof_ = rows_.isEmpty();
    notify(dataserver::GoTop);
    return true;
}

bool ArrayServer::goBottom() {
    if (!intentToMove()) return false;
    recNo_ = qMax(1, recCount());
    bof_ = rows_.isEmpty();
    notify(dataserver::GoBottom);
    return true;
}

bool ArrayServer::goTo(int n) {
    if (!intentToMove()) return false;
    if (n >= 1 && n <= recCount()) {
        recNo_ = n;
        bof_ = false;
    } else {
        recNo_ = recCount() + 1;
        bof_ = rows_.isEmpty();
    }
    notify(dataserver::RecordChange);
    return true;
}

bool ArrayServer::skip(int n) {
    if (!intentToMove()) return false;
    if (rows_.isEmpty()) {
        recNo_ = 1;
        bof_ = true;
    } else if (n != 0) {
        // Added in 64 bits because a large n could overflow an int. From row 2 of 3, skip(-5)
        // gives -3, so bof_ is set and the cursor stops at 1; skip(10) gives 12 and stops at 4,
        // the end of data.
        const qint64 target = static_cast<qint64>(qMin(recNo_, recCount() + 1)) + n;
        bof_ = target < 1;
        recNo_ = static_cast<int>(std::clamp<qint64>(target, 1, recCount() + 1));
    }
    notify(dataserver::RecordChange);
    return true;
}

void ArrayServer::close() {
    // A second close sends nothing. used_ is still true while the Close notification runs.
    if (!used_) return;
    notify(dataserver::Close);
    used_ = false;
}
