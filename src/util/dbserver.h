#pragma once
#include "arrayserver.h"
#include "platform/core/dbftable.h"
#include "platform/dataserver.h"

#include <QList>
#include <QString>
#include <QVariant>

// A table server on a dBASE III table of our table layer, with one order held
// in memory: the records in the order of one field's value (ties in record
// order), or in record order when no key is set. Records marked deleted are
// left out of the order. Moves send the notifications of the data-server
// protocol to the clients: 2 before a move (a false answer refuses it), then
// 5 (top), 4 (bottom), 3 (skip, seek, refresh), 7 (append), 6 (delete), -1
// (field change) and 0 (close).
class DBSERVER : public DataServer {
  public:
    // Creates (or replaces) a table of "C", "N", "D", "L" and "M" fields
    // (memo texts in a memo file beside it). False with `error` for another
    // type letter or a structure the table layer refuses.
    static bool DBCREATE(const QString& file, const QList<FieldSpec>& structure, QString* error = nullptr);

    DBSERVER() = default;
    // Opens the table; USED() tells whether that worked (ERRORSTRING() why not).
    DBSERVER(const QString& file, bool shared, bool readOnly);
    ~DBSERVER() override;

    bool USED() const { return table_.isOpen(); }
    QString ERRORSTRING() const { return error_; }
    bool READONLY() const { return readOnly_; }

    // The key of the order: a field of the table, or 0 for record order.
    bool SETORDER(const FieldRef& keyField);
    int ORDERFIELD() const { return keyField_; }
    // The current record's key value; NIL at end of file or in record order.
    QVariant ORDERKEYVAL() const;

    quint32 RECNO() const;
    quint32 RECCOUNT() const { return USED() ? static_cast<quint32>(table_.recCount()) : 0u; }
    quint32 LASTREC() const { return RECCOUNT(); }
    bool EOF_() const { return !USED() || pos_ >= order_.size(); }
    bool BOF() const { return bof_; }

    int FCOUNT() const { return USED() ? table_.fieldCount() : 0; }
    // Field names compare without regard to letter case.
    int FIELDPOS(const FieldRef& field) const;
    QString FIELDNAME(int position) const;
    // C text as stored (padded), N number, D date, L logical, M the whole
    // memo text; NIL at end of file or for no such field.
    QVariant FIELDGET(const FieldRef& field) const;
    // False (and nothing stored) at end of file, for no such field, on a
    // read-only server, for a value of the wrong type, for a number too wide
    // for its field (infinity and not-a-number included) and for a memo text
    // the table refuses (ERRORSTRING() says why).
    bool FIELDPUT(const FieldRef& field, const QVariant& value);

    // The moves answer TRUE when they went ahead (not refused).
    bool GOTOP();
    bool GOBOTTOM();
    // TRUE when the position changed.
    bool SKIP(qint64 count = 1);
    // Finds the first record in the order whose key begins with the sought
    // text (or equals the sought number, date or logical); end of file and
    // FALSE when there is none.
    bool SEEK(const QVariant& key);
    // Finds `key` with the seek of the base data server: the same search,
    // without the table server's own notifications.
    bool DATASERVERSEEK(const QVariant& key);
    // Positions on the first record, in the order, whose key matches a
    // pattern with "*" and "?"; a key without wildcards, or not a text, goes
    // to DATASERVERSEEK.
    bool WILDSEEK(const QVariant& key);

    bool APPEND();
    bool DELETE();
    bool DELETED() const;
    // Writes the changes to disk (through a temporary file and a rename).
    bool COMMIT();
    // Sends code 3 for the current record.
    bool REFRESH();
    // Commits, sends code 0 and closes the table.
    bool CLOSE();

    QVariant NOTIFY(int code, const QVariant& description = QVariant());
    void SUSPENDNOTIFICATION() { suspendNotification(); }
    void RESETNOTIFICATION() {
        if (suspendCount() > 0) resetNotification();
    }

  private:
    bool refused();
    void buildOrder(int keepRecord);
    void sync();
    bool putNumber(int position, double value);
    QVariant keyOf(int record) const;
    bool findKey(const QVariant& key);

    DbfTable table_;
    QString error_;
    bool readOnly_ = false;
    int keyField_ = 0;
    QList<int> order_; // record numbers in key order
    qsizetype pos_ = 0;
    bool bof_ = false;
};
