#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

// A small expression language for filter texts, compiled once into a tree and
// evaluated against one row at a time. It has no side effects and cannot
// reach anything but the row's fields and a few pure functions:
//
//   literals     "text" 'text' 12 12.5 .T. .F. .Y. .N. NIL 0d20240305 2024.03.05
//   fields       names of the row's fields (any letter case)
//   logic        .AND. .OR. .NOT. !
//   comparison   = (texts: a prefix matches unless rt::settings().exact)
//                == (exact) != <> # < <= > >= $ (contained in)
//   arithmetic   + - * / % ** ^ and unary minus; + joins texts, date + days
//   functions    UPPER LOWER TRIM RTRIM LTRIM ALLTRIM LEFT RIGHT SUBSTR AT LEN
//                VAL STR DTOS STOD CTOD YEAR MONTH DAY EMPTY ABS INT ROUND IIF
//
// A text longer than MAXLENGTH characters or whose tree would be deeper than
// MAXDEPTH levels (each operator, link of a chain, sign, function call and
// pair of parentheses is a level) is refused, and so is anything else:
// assignments, unknown names, unknown functions, a wrong number of
// arguments, code blocks, macros, aliases. A date computed outside 01.01.0001
// to 31.12.9999 is an evaluation error.
class FilterExpr {
  public:
    static constexpr int MAXLENGTH = 4096;
    static constexpr int MAXDEPTH = 64;

    // Thrown by eval() for a value the operators cannot take (a text added
    // to a number, a division by zero, ...).
    class EvalError : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // Returns the field's position (from 1) for a name in upper case, 0 when
    // there is no such field.
    using FieldResolver = std::function<int(const QString& upperName)>;

    // The compiled expression, or null with `error` saying why not.
    static std::shared_ptr<FilterExpr> compile(const QString& text, const FieldResolver& fields,
                                               QString* error = nullptr);

    // The value of the expression for one row (position p reads row[p - 1];
    // a row too short gives NIL).
    QVariant eval(const QList<QVariant>& row) const;

    // The height of the compiled tree (a single value is 1).
    int depth() const;

    struct Node;
    ~FilterExpr();

  private:
    FilterExpr() = default;
    std::unique_ptr<Node> root_;
};

namespace usual {
// The runtime's number-to-text with width and decimals: right-aligned in
// `length`; asterisks of that length when it does not fit.
QString str(double value, int length, int decimals);
// The date as eight digits YYYYMMDD; eight blanks for the empty date.
QString dtos(const QDate& date);
// The date of eight digits YYYYMMDD; the empty date when they are no date.
QDate stod(const QString& text);
// The non-exact "=" of the runtime. Throws FilterExpr::EvalError for values
// of different types (NIL compares with anything and equals only NIL).
bool softEquals(const QVariant& left, const QVariant& right);
} // namespace usual
