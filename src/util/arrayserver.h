#pragma once
#include "platform/arrayserver.h" // FieldSpec
#include "platform/dataserver.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class DBSERVER;
class FilterExpr;

// A row: one value per field, in structure order. Values are QVariants: a
// text is a QString, a number a double (other arithmetic types are taken as
// numbers), a date a QDate (the null QDate is the empty date), a logical a
// bool and an invalid QVariant is NIL.
using RowData = QList<QVariant>;
// Rows are shared: the server and its caller hold the same row objects, and
// the row buffer may be the row itself (after APPEND, REFRESH and imports).
using RowPtr = std::shared_ptr<RowData>;
using RowList = QList<RowPtr>;
// The row list itself is shared with the caller, not copied.
using RowsPtr = std::shared_ptr<RowList>;

// A field named by upper-case symbol, as opposed to a text name.
struct Symbol {
    explicit Symbol(const QString& n) : name(n.toUpper()) {}
    QString name;
};

// A field named by position, by symbol or by text.
class FieldRef {
  public:
    enum class Kind { Position, Sym, Text };
    FieldRef(int position) : kind_(Kind::Position), pos_(position) {}
    FieldRef(const Symbol& s) : kind_(Kind::Sym), name_(s.name) {}
    FieldRef(const QString& text) : kind_(Kind::Text), name_(text) {}
    FieldRef(const char* text) : kind_(Kind::Text), name_(QString::fromUtf8(text)) {}
    Kind kind() const { return kind_; }
    int position() const { return pos_; }
    const QString& name() const { return name_; }

  private:
    Kind kind_;
    int pos_ = 0;
    QString name_;
};

// Value helpers shared by the utility classes.
namespace usual {
bool isNumber(const QVariant& v);
bool isText(const QVariant& v);
bool isDate(const QVariant& v);
bool isLogical(const QVariant& v);
inline bool isNil(const QVariant& v) {
    return !v.isValid();
}
QVariant emptyDate();
} // namespace usual

// A data server over rows held in memory, with the structure of a table
// server: every client that works with a table server can work with it.
//
// The row buffer: FIELDGET reads and FIELDPUT writes the buffer, never the row
// itself. The buffer goes back into the row list (the row's entry is replaced
// by the buffer) when the server leaves the row, on COMMIT and on CLOSE, and
// only while a row is current. Arriving on a row loads the buffer as a copy of
// the row. After APPEND, REFRESH and the imports the buffer is the row
// itself, so field writes show in the row at once.
//
// Notification codes sent to the clients: -1 field changed (description: the
// field's name symbol), 0 close, 2 intent to move (a false answer refuses the
// move), 3 row changed, 4 last row, 5 first row, 6 deleted, 7 appended, 10
// whole content changed.
class ARRAYSERVER : public DataServer {
  public:
    static constexpr int NOTIFYCLOSE = 0;
    static constexpr quint32 MAXROWS = 65535;

    // The filter as a block: called with the server and the row list while
    // RECNO names the row being tested. A result other than a logical, or an
    // exception, hides the row and is recorded in FILTERERROR().
    using FilterBlock = std::function<QVariant(ARRAYSERVER&, const RowsPtr&)>;
    // A seek condition: called with one row.
    using SeekBlock = std::function<QVariant(const RowData&)>;

    // Both the structure and the rows are the caller's: the server works on
    // the caller's row list itself. A null row list is taken as empty.
    ARRAYSERVER(const QList<FieldSpec>& structure, RowsPtr rows);
    ~ARRAYSERVER() override;

    // Properties.
    const RowsPtr& DATA() const { return rows_; }
    const QList<FieldSpec>& DBSTRUCT() const { return structure_; }
    quint32 RECCOUNT() const { return count_; }
    quint32 LASTREC() const { return count_; }
    quint32 RECNO() const { return recNo_; }
    // EOF is the C library's macro; the end-of-file property is EOF_.
    bool EOF_() const { return eof_; }
    bool BOF() const { return bof_; }
    bool DELETED() const;
    int FCOUNT() const { return static_cast<int>(structure_.size()); }
    // The row buffer (null when there is no current row).
    const RowPtr& ABUFFER() const { return buffer_; }
    const QList<bool>& ADELETED() const { return marks_; }
    const RowData& ADEFAULTS() const { return defaults_; }
    int NSUSPEND() const { return suspendCount(); }

    // Fields.
    int FIELDPOS(const FieldRef& field) const;
    QVariant FIELDGET(const FieldRef& field) const;
    QVariant FIELDGETFORMATTED(const FieldRef& field) const;
    QVariant FIELDPUT(const FieldRef& field, const QVariant& value);
    QString FIELDNAME(const FieldRef& field) const;
    int FIELDLEN(const FieldRef& field) const;
    // The field's name symbol (its name in upper case); "" when absent.
    QString FIELDSYM(const FieldRef& field) const;
    QVariant DEFAULTVALUE(const FieldRef& field) const;
    RowPtr EMPTYROW() const;
    // Whether a value is acceptable for the field: a text for "C" and "M", a
    // number for "N", a date for "D", a logical for "L"; NIL for any of them;
    // anything for other type letters.
    virtual bool FIELDVALIDATE(int position, const QVariant& value) const;
    // The value formatted by the field's specification.
    QString TRANSFORM(int position, const QVariant& value) const;

    // Rows.
    bool APPEND();
    bool DELETE();
    bool RECALL();
    bool RECALLALL();
    bool PACK();
    bool COMMIT();
    bool CLOSE();
    bool REFRESH();

    // Notifications: nothing goes out while the suspension count is not 0;
    // for code 2 an answer that is not a logical counts as TRUE.
    QVariant NOTIFY(int code, const QVariant& description = QVariant());
    void SUSPENDNOTIFICATION();
    // Never takes the count below 0.
    void RESETNOTIFICATION();

    // Moving between rows.
    bool GOTOP();
    bool GOBOTTOM();
    // Row n; 0 is row 1 with BOF set; beyond the last row is end of file.
    // A negative number counts as beyond the last row.
    bool GOTO(qint64 n);
    quint32 SETRECNO(qint64 n);
    bool SKIP(qint64 count = 1);
    // Finds the first row whose first value equals `value` under the non-exact
    // "=" (a text matches a longer text that begins with it unless
    // rt::settings().exact is on).
    bool SEEK(const QVariant& value);
    bool SEEK(const SeekBlock& condition);

    // Filters.
    bool SETFILTER(const FilterBlock& block, const QString& text = QString());
    // Compiles the text with our expression language (never runs it as
    // code). A text that does not compile leaves the filter as it was and
    // gives false; FILTERERROR() then says why.
    bool SETFILTER(const QString& text);
    bool CLEARFILTER();
    const QString& FILTER() const { return filterText_; }
    // The assignment: the filter text afterwards.
    QString SETFILTERTEXT(const QString& text);
    QString SETFILTERBLOCK(const FilterBlock& block);
    bool LFILTER() const { return filterOn_; }
    // Why the last filter text did not compile, or why the filter last failed
    // on a row ("" when neither happened).
    const QString& FILTERERROR() const { return filterError_; }

    bool SETDELETED() const { return hideDeleted_; }
    // The assignment of a logical; any other value changes nothing.
    bool SETDELETED(const QVariant& hide);

    // Sorts by one field (stable). False, before anything moves, when the
    // field does not exist or its column holds values of different types.
    bool SORT(const FieldRef& field);

    // Exchange formats. The exports write every stored row (marked or not,
    // the filter plays no part, values not yet committed are not written)
    // through a temporary file renamed over the target; the imports commit a
    // pending buffer value first, then add rows at the end and leave the
    // server on the last row, whose row is then the buffer. Each sends 2 and
    // then 10. False when the file or table cannot be opened or created, or
    // when a value cannot be written; an import that fails half-way keeps the
    // rows it added. A delimited export puts a value in double quotes (a
    // quote in it doubled) when it holds a quote, a line end, any character
    // of the delimiter or blanks that are more than a text's padding; the
    // import reads a quoted value across line ends, so that export then
    // import gives the same rows.
    bool COPYSDF(const QString& file);
    bool COPYDELIMITED(const QString& file, const QString& delimiter = QStringLiteral(","));
    bool COPYDB(DBSERVER& table);
    bool COPYDB(const QString& file);
    bool APPENDSDF(const QString& file);
    bool APPENDDELIMITED(const QString& file, const QString& delimiter = QStringLiteral(","));
    bool APPENDDB(DBSERVER& table);
    bool APPENDDB(const QString& file);
    // The field text of a value by the field's type letter; false in `ok`
    // for a value of another type (NIL gives the blank text).
    QString USUAL2STRING(const QVariant& value, int position, bool* ok = nullptr) const;
    QVariant STRING2USUAL(const QString& text, int position) const;

  protected:
    // The inner moves of SKIP; they send nothing.
    void GOFORWARD(qint64 count);
    void GOBACKWARD(qint64 count);

  private:
    friend class ArrayServerTestAccess;
    RowPtr rowAt(quint32 r) const;
    bool marked(quint32 r) const;
    bool hidden(quint32 r);
    bool filterAccepts(quint32 r);
    void writeBack();
    void loadBuffer();
    void forwardScan();
    bool intentRefused();
    bool setFilterNow(const FilterBlock& block, const QString& text, std::shared_ptr<FilterExpr> expr);
    bool seekWith(const std::function<bool(const RowData&)>& condition);
    bool exportText(const QString& file, const QString& delimiter, bool delimited);
    // Reads the file's records (text split by `records`) into rows by `parse`.
    bool importLines(const QString& file, const std::function<QStringList(const QString&)>& records,
                     const std::function<bool(const QString&, RowData&)>& parse);
    bool importRows(const std::function<bool(RowList&)>& produce);

    QList<FieldSpec> structure_;
    RowsPtr rows_;
    quint32 recNo_ = 1;
    quint32 count_ = 0;
    QList<bool> marks_;
    bool eof_ = true;
    bool bof_ = true;
    RowPtr buffer_;
    bool hideDeleted_ = false;
    RowData defaults_;
    FilterBlock filter_;
    std::shared_ptr<FilterExpr> filterExpr_;
    QString filterText_;
    bool filterOn_ = false;
    QString filterError_;
};
