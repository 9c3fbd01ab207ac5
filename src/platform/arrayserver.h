#pragma once
#include "dataserver.h"

#include <QList>
#include <QString>
#include <QStringList>

// One field of a server's structure: name, type letter, length, decimals.
struct FieldSpec {
    QString name;
    QString type = QStringLiteral("C");
    int length = 0;
    int decimals = 0;
};

// A data server over rows of text held in memory: the grid's server over a
// copy of an item table. Rows are numbered from 1; the position after the last
// row is the end of data. A text field ("C") always holds exactly its length:
// shorter values are filled with spaces on the right, longer ones are cut.
// Notifications: IntentToMove before every move, append, delete and pack (a
// false answer refuses it), then RecordChange, GoTop, GoBottom, Append,
// Delete, FieldChange, FileChange after a pack and Close.
class ArrayServer : public DataServer {
  public:
    // The rows are taken by value: the server works on its own copy. A row
    // shorter than the structure gets blank fields; fields beyond the
    // structure are kept as they are.
    ArrayServer(const QList<FieldSpec>& structure, const QList<QStringList>& rows);

    // In use: built on a structure with at least one field and not closed.
    bool used() const { return used_; }
    const QList<FieldSpec>& structure() const { return structure_; }
    int fieldCount() const { return static_cast<int>(structure_.size()); }
    // The position (from 1) of a field name, exact comparison; 0 when absent.
    int fieldPos(const QString& name) const;
    QString fieldName(int pos) const;
    int fieldLength(int pos) const;
    // A blank value of the field: spaces of its length for a text field.
    QString blankValue(int pos) const;
    // The value as the field will hold it.
    QString fitToField(int pos, const QString& value) const;

    int recNo() const { return recNo_; }
    int recCount() const { return static_cast<int>(rows_.size()); }
    int lastRec() const { return recCount(); }
    bool eof() const { return recNo_ > recCount() || rows_.isEmpty(); }
    bool bof() const { return bof_; }

    // The current row's field; the blank value at the end of data.
    QString fieldGet(int pos) const;
    QString fieldGet(const QString& name) const { return fieldGet(fieldPos(name)); }
    // Writes the current row's field and sends FieldChange; false when there
    // is no current row or no such field.
    bool fieldPut(int pos, const QString& value);
    bool fieldPut(const QString& name, const QString& value) { return fieldPut(fieldPos(name), value); }
    // Any row's field (row from 1) without moving.
    QString valueAt(int row, int pos) const;

    // Appends a blank row and makes it current.
    bool append();
    // Marks the current row deleted.
    bool deleteRecord();
    bool deleted() const;
    // Removes the rows marked deleted; the current row number stays (so it
    // names the row that followed) or becomes the end of data.
    bool pack();
    bool goTop();
    bool goBottom();
    // Row n, or the end of data when n is not a row.
    bool goTo(int n);
    // Moves n rows; skip(0) settles the current row and reports it.
    bool skip(int n = 1);
    // Values are written into the rows at once; commit is kept for callers
    // that settle a row before reading the data.
    bool commit() { return true; }
    // Sends Close; the server is no longer in use but keeps its rows.
    void close();

    // The rows, marked ones included until a pack.
    const QList<QStringList>& data() const { return rows_; }

  private:
    bool intentToMove();

    QList<FieldSpec> structure_;
    QList<QStringList> rows_;
    QList<bool> deleted_;
    int recNo_ = 1;
    bool bof_ = true;
    bool used_ = false;
};
