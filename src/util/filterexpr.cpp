/*
 * Turns the text of a filter condition into a tree and evaluates that tree against a row of field
 * values. compile runs a Parser, which pulls tokens from its Lexer one at a time and resolves
 * field names to 1-based column numbers, so eval needs nothing but the tree and a row. A syntax
 * error travels as ParseError and ends in compile as an empty pointer with a message, while a
 * wrong type or value shows up during eval as FilterExpr::EvalError. The parser bounds the tree's
 * depth because evalNode recurses once per level.
 */
#include "filterexpr.h"

#include "arrayserver.h"
#include "platform/core/rt.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace usual {

// The result has exactly `length` characters, and a negative length counts as 0. A four-character
// number text such as 12.5 gets two leading blanks at length 6 and becomes three asterisks at
// length 3; digits are not cut off to make it fit.
QString str(double value, int length, int decimals) {
    const int len = qMax(0, length);
    // What is no number gives no digits: the overflow form, as a number too wide.
    if (!std::isfinite(value)) return QString(len, QLatin1Char('*'));
    const QString text = rt::numberText(value, qMax(0, decimals));
    if (text.size() > len) return QString(len, QLatin1Char('*'));
    return text.rightJustified(len);
}

// An invalid date gives eight blanks, so the width stays 8. Because year, month and day are
// zero-padded in that order, comparing two results as texts orders the dates, with the blank form
// first.
QString dtos(const QDate& date) {
    if (!date.isValid()) return QString(8, QLatin1Char(' '));
    return QStringLiteral("%1%2%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Accepts exactly eight ASCII digits. The digit check comes before toInt, which would also take
// signs and surrounding blanks. 20240230 passes that check but is no calendar day, so it gives an
// invalid date like any other unusable text.
QDate stod(const QString& text) {
    if (text.size() != 8) return {};
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    const QDate d(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    return d.isValid() ? d : QDate();
}

// Strips blanks only; tabs and other white space at the end stay significant.
static QString rtrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// NIL equals NIL and differs from everything else without an error; other mixed types throw. With
// the exact setting off, the left text need only begin with the right one, so the operands are not
// interchangeable: "Smith" = "Sm" holds, "Sm" = "Smith" does not. With it on, whole texts are
// compared apart from trailing blanks. The setting is read at each comparison, so a compiled tree
// follows later changes.
bool softEquals(const QVariant& left, const QVariant& right) {
    if (isNil(left) || isNil(right)) return isNil(left) && isNil(right);
    if (isText(left) && isText(right)) {
        if (rt::settings().exact) return rtrimmed(left.toString()) == rtrimmed(right.toString());
        return left.toString().startsWith(right.toString());
    }
    if (isNumber(left) && isNumber(right)) return left.toDouble() == right.toDouble();
    if (isDate(left) && isDate(right)) return left.toDate() == right.toDate();
    if (isLogical(left) && isLogical(right)) return left.toBool() == right.toBool();
    throw FilterExpr::EvalError("values of different types compared");
}

} // namespace usual

// ---------------------------------------------------------------- tree

enum class Op {
    Literal,
    Field,
    Or,
    And,
    Not,
    Neg,
    Eq,
    ExactEq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Contains,
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Pow,
    Call
};

enum class Fn {
    Upper,
    Lower,
    Trim,
    LTrim,
    AllTrim,
    Left,
    Right,
    Substr,
    At,
    Len,
    Val,
    Str,
    Dtos,
    Stod,
    Ctod,
    Year,
    Month,
    Day,
    Empty,
    Abs,
    Int,
    Round,
    Iif
};

// One step of the tree. Literal uses `value`, Field uses `field` and Call uses `fn`; operands and
// arguments sit in `kids` in source order. A node left at its defaults is a Literal with a null
// value, which is how the parser builds NIL.
struct FilterExpr::Node {
    Op op = Op::Literal;
    QVariant value;
    int field = 0;
    Fn fn = Fn::Upper;
    std::vector<std::unique_ptr<Node>> kids;
    // Levels from here down, as the parser counts them (parentheses and a
    // plus sign count as levels too); at least the tree's own height.
    int levels = 1;
};

// A std::unique_ptr can delete a Node only where the type is complete, so this stays below the
// struct.
FilterExpr::~FilterExpr() = default;

namespace {

using Node = FilterExpr::Node;
using NodePtr = std::unique_ptr<Node>;

struct FnInfo {
    const char* name;
    Fn fn;
    int minArgs;
    int maxArgs;
};

// Names must be upper case, because the lexer upper-cases identifiers before the lookup. The
// argument limits are enforced while parsing, and callFn indexes its arguments relying on them;
// lowering a minimum here needs a matching check there.
const FnInfo kFunctions[] = {
    {"UPPER", Fn::Upper, 1, 1}, {"LOWER", Fn::Lower, 1, 1}, {"TRIM", Fn::Trim, 1, 1},
    {"RTRIM", Fn::Trim, 1, 1},  {"LTRIM", Fn::LTrim, 1, 1}, {"ALLTRIM", Fn::AllTrim, 1, 1},
    {"LEFT", Fn::Left, 2, 2},   {"RIGHT", Fn::Right, 2, 2}, {"SUBSTR", Fn::Substr, 2, 3},
    {"AT", Fn::At, 2, 2},       {"LEN", Fn::Len, 1, 1},     {"VAL", Fn::Val, 1, 1},
    {"STR", Fn::Str, 1, 3},     {"DTOS", Fn::Dtos, 1, 1},   {"STOD", Fn::Stod, 1, 1},
    {"CTOD", Fn::Ctod, 1, 1},   {"YEAR", Fn::Year, 1, 1},   {"MONTH", Fn::Month, 1, 1},
    {"DAY", Fn::Day, 1, 1},     {"EMPTY", Fn::Empty, 1, 1}, {"ABS", Fn::Abs, 1, 1},
    {"INT", Fn::Int, 1, 1},     {"ROUND", Fn::Round, 2, 2}, {"IIF", Fn::Iif, 3, 3},
};

enum class Tok { End, Number, Text, Date, Logical, Nil, Ident, Dotted, Sym };

// `value` is filled for number, text, date and logical tokens. `pos` is the 1-based position used
// in error messages.
struct Token {
    Tok kind = Tok::End;
    QString text; // identifier (upper case), operator or dotted word
    QVariant value;
    qsizetype pos = 0;
};

// Carries a finished message from the lexer or parser up to compile, which catches it.
class ParseError {
  public:
    explicit ParseError(QString m) : message(std::move(m)) {}
    QString message;
};

// Limited to ASCII letters and the underscore, so an accented letter outside quotes ends in the
// lexer's unexpected-character error.
bool isIdentStart(QChar c) {
    return (c.unicode() < 128 && c.isLetter()) || c == QLatin1Char('_');
}
bool isIdentChar(QChar c) {
    return isIdentStart(c) || (c.unicode() < 128 && c.isDigit());
}
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Keeps a reference to the text, which must outlive the lexer. Once the text is used up, next()
// goes on returning End tokens.
class Lexer {
  public:
    explicit Lexer(const QString& t) : s_(t) {}

    Token next() {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
        Token t;
        t.pos = i_ + 1;
        if (i_ >= s_.size()) return t;
        const QChar c = s_.at(i_);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // There is no escape sign: the text runs to the next quote of the same kind, so the
            // other kind may stand inside, as in "it's".
            const qsizetype end = s_.indexOf(c, i_ + 1);
            if (end < 0) throw ParseError(QStringLiteral("Unterminated text at %1").arg(t.pos));
            t.kind = Tok::Text;
            t.value = s_.mid(i_ + 1, end - i_ - 1);
            i_ = end + 1;
            return t;
        }
        if (isDigit(c)) return number(t);
        // Must come before the dotted words, or .5 would be refused as a bad word instead of read
        // as a number.
        if (c == QLatin1Char('.') && i_ + 1 < s_.size() && isDigit(s_.at(i_ + 1))) return number(t);
        if (c == QLatin1Char('.')) {
            // The word is whatever lies before the next dot, compared without trimming: .and. is
            // accepted, . AND . is not. With no second dot the word stays empty and the error
            // below is thrown.
            const qsizetype end = s_.indexOf(QLatin1Char('.'), i_ + 1);
            const QString word = end < 0 ? QString() : s_.mid(i_ + 1, end - i_ - 1).toUpper();
            if (word == QLatin1String("T") || word == QLatin1String("Y") || word == QLatin1String("F") ||
                word == QLatin1String("N")) {
                t.kind = Tok::Logical;
                t.value = word == QLatin1String("T") || word == QLatin1String("Y");
                i_ = end + 1;
                return t;
            }
            if (word == QLatin1String("AND") || word == QLatin1String("OR") || word == QLatin1String("NOT")) {
                t.kind = Tok::Dotted;
                t.text = word;
                i_ = end + 1;
                return t;
            }
            throw ParseError(QStringLiteral("Unexpected \".\" at %1").arg(t.pos));
        }
        if (isIdentStart(c)) {
            qsizetype j = i_;
            while (j < s_.size() && isIdentChar(s_.at(j)))
                ++j;
            t.text = s_.mid(i_, j - i_).toUpper();
            i_ = j;
            if (t.text == QLatin1String("NIL")) {
                t.kind = Tok::Nil;
                return t;
            }
            t.kind = Tok::Ident;
            return t;
        }
        // The first match wins, so the two-character operators must precede their one-character
        // beginnings; otherwise <= would be read as < followed by =. It also means that a--b is
        // refused as an increment, while a - -b is a subtraction of a negated value.
        static const char* const ops[] = {
            ":=", "==", "!=", "<>", "<=", ">=", "**", "+=", "-=", "*=", "/=", "++", "--", "->", "=",
            "#",  "<",  ">",  "+",  "-",  "*",  "/",  "%",  "^",  "$",  "!",  "(",  ")",  ","};
        for (const char* op : ops) {
            const QString o = QString::fromLatin1(op);
            if (s_.mid(i_, o.size()) == o) {
                // The comparisons ==, !=, <= and >= also end in an equals sign; looking at the
                // first character lets them through and stops +=, -=, *= and /=.
                if (o == QLatin1String(":=") || (o.size() == 2 && o.endsWith(QLatin1Char('=')) &&
                                                 QStringLiteral("+-*/").contains(o.at(0))))
                    throw ParseError(QStringLiteral("Assignment is not allowed (at %1)").arg(t.pos));
                if (o == QLatin1String("++") || o == QLatin1String("--"))
                    throw ParseError(QStringLiteral("Increment is not allowed (at %1)").arg(t.pos));
                if (o == QLatin1String("->"))
                    throw ParseError(QStringLiteral("Aliases are not allowed (at %1)").arg(t.pos));
                t.kind = Tok::Sym;
                t.text = o;
                i_ += o.size();
                return t;
            }
        }
        throw ParseError(QStringLiteral("Unexpected character \"%1\" at %2").arg(c).arg(t.pos));
    }

  private:
    // Starts on a digit, or on a dot with a digit after it, and tries the two date forms before
    // the plain number. Exponents are not part of the syntax: 1e5 stops at the letter and is
    // reported as a bad number.
    Token number(Token& t) {
        // 0dYYYYMMDD is a date.
        if (s_.at(i_) == QLatin1Char('0') && i_ + 1 < s_.size() &&
            (s_.at(i_ + 1) == QLatin1Char('d') || s_.at(i_ + 1) == QLatin1Char('D'))) {
            // Near the end of the text mid() returns fewer than eight characters, and stod refuses
            // those by their length.
            const QString digits = s_.mid(i_ + 2, 8);
            const QDate d = usual::stod(digits);
            // The character after the eight digits must not continue a word, so a ninth digit
            // makes the date bad instead of starting a new number.
            if (!d.isValid() || (i_ + 10 < s_.size() && isIdentChar(s_.at(i_ + 10))))
                throw ParseError(QStringLiteral("Bad date at %1").arg(t.pos));
            t.kind = Tok::Date;
            t.value = d;
            i_ += 10;
            return t;
        }
        qsizetype j = i_;
        while (j < s_.size() && isDigit(s_.at(j)))
            ++j;
        const qsizetype intDigits = j - i_;
        // YYYY.MM.DD is a date.
        if (intDigits == 4 && j + 5 < s_.size() && s_.at(j) == QLatin1Char('.') && isDigit(s_.at(j + 1)) &&
            isDigit(s_.at(j + 2)) && s_.at(j + 3) == QLatin1Char('.') && isDigit(s_.at(j + 4)) &&
            isDigit(s_.at(j + 5))) {
            // For 2024.01.31 starting at 0, j is 4, the month is at 5 and the day at 8, and
            // reading resumes at j + 6 = 10. Once the pattern fits, an impossible day such as
            // 2024.13.01 is an error, whereas 2024.01 lacks the second dot and stays a number.
            const QDate d(s_.mid(i_, 4).toInt(), s_.mid(j + 1, 2).toInt(), s_.mid(j + 4, 2).toInt());
            if (!d.isValid()) throw ParseError(QStringLiteral("Bad date at %1").arg(t.pos));
            t.kind = Tok::Date;
            t.value = d;
            i_ = j + 6;
            return t;
        }
        // The dot is taken only with a digit behind it. In 5.AND. the number therefore ends at 5
        // and the dot is left to open the word.
        if (j < s_.size() && s_.at(j) == QLatin1Char('.') && j + 1 < s_.size() && isDigit(s_.at(j + 1))) {
            ++j;
            while (j < s_.size() && isDigit(s_.at(j)))
                ++j;
        }
        if (j < s_.size() && isIdentChar(s_.at(j)))
            throw ParseError(QStringLiteral("Bad number at %1").arg(t.pos));
        bool ok = false;
        const double v = s_.mid(i_, j - i_).toDouble(&ok);
        // The conversion also fails for a literal too large for a double, so no infinite value
        // enters the tree.
        if (!ok) throw ParseError(QStringLiteral("Bad number at %1").arg(t.pos));
        t.kind = Tok::Number;
        t.value = v;
        i_ = j;
        return t;
    }

    const QString& s_;
    qsizetype i_ = 0;
};

// A recursive descent parser with one token of lookahead in cur_. The rules run from loosest
// binding, orExpr, to tightest, primary; each starts with cur_ on its first token and returns with
// cur_ on the first token it did not use.
class Parser {
  public:
    // Reading the first token can already throw ParseError, so the parser has to be constructed
    // inside compile's try block.
    Parser(const QString& text, const FilterExpr::FieldResolver& fields) : lex_(text), fields_(fields) {
        advance();
    }

    // orExpr stops at the first token it cannot use. Without the End check, a condition such as A
    // = 1 B would be accepted with its tail ignored.
    NodePtr parseAll() {
        NodePtr n = orExpr();
        if (cur_.kind != Tok::End) throw ParseError(QStringLiteral("Unexpected text at %1").arg(cur_.pos));
        return n;
    }

  private:
    void advance() { cur_ = lex_.next(); }
    bool isSym(const char* s) const { return cur_.kind == Tok::Sym && cur_.text == QLatin1String(s); }
    bool isDotted(const char* s) const { return cur_.kind == Tok::Dotted && cur_.text == QLatin1String(s); }

    // One bound on the depth of the tree, whatever builds it: operators,
    // chains of them, signs, function calls and parentheses each add a level
    // (counted bottom-up in Node::levels), and no tree of more than MAXDEPTH
    // levels is made, so evaluation never recurses deeper.
    [[noreturn]] static void tooDeep() { throw ParseError(QStringLiteral("Expression nested too deeply")); }

    static void addLevel(Node& n) {
        if (++n.levels > FilterExpr::MAXDEPTH) tooDeep();
    }

    // The parser's own recursion: each rule that parses an operand inside
    // something that will be a level above it goes through this guard. A
    // text inside k of them makes a tree of more than k levels, so the guard
    // refuses only what the bound refuses anyway, before the recursion gets
    // deeper than the bound.
    struct Inside {
        // If this constructor throws, the destructor does not run and depth_ stays raised. The
        // error ends the whole parse, so the count is not used again.
        explicit Inside(Parser* p) : p_(p) {
            if (++p_->depth_ >= FilterExpr::MAXDEPTH) tooDeep();
        }
        ~Inside() { --p_->depth_; }
        Parser* p_;
    };

    static NodePtr make(Op op, NodePtr a, NodePtr b = nullptr) {
        auto n = std::make_unique<Node>();
        n->op = op;
        // The levels are read before the children are moved away. Children of 2 and 1 levels give
        // 2 here, and addLevel then makes it 3.
        n->levels = b ? std::max(a->levels, b->levels) : a->levels;
        n->kids.push_back(std::move(a));
        if (b) n->kids.push_back(std::move(b));
        addLevel(*n);
        return n;
    }

    // The loop leans the tree to the left: A .OR. B .OR. C becomes (A .OR. B) .OR. C. Each further
    // operator adds a level through make, so a long chain reaches the depth bound even without
    // parentheses. The Inside guard ends with each pass and does not pile up along the chain.
    NodePtr orExpr() {
        NodePtr n = andExpr();
        while (isDotted("OR")) {
            advance();
            Inside in(this);
            NodePtr right = andExpr();
            n = make(Op::Or, std::move(n), std::move(right));
        }
        return n;
    }
    // Binds tighter than OR, so A .OR. B .AND. C means A .OR. (B .AND. C).
    NodePtr andExpr() {
        NodePtr n = notExpr();
        while (isDotted("AND")) {
            advance();
            Inside in(this);
            NodePtr right = notExpr();
            n = make(Op::And, std::move(n), std::move(right));
        }
        return n;
    }
    // Sits above the comparisons, so .NOT. A = B negates the result of A = B. For the same reason
    // the right side of a comparison cannot begin with .NOT. unless it is in parentheses.
    NodePtr notExpr() {
        if (isDotted("NOT") || isSym("!")) {
            Inside in(this);
            advance();
            return make(Op::Not, notExpr());
        }
        return relExpr();
    }
    // Takes at most one comparison, with sums on both sides. The table only pairs symbols with
    // operations; its order does not matter, since the lexer has already separated = from ==.
    NodePtr relExpr() {
        NodePtr n = addExpr();
        static const struct {
            const char* sym;
            Op op;
        } rels[] = {{"==", Op::ExactEq}, {"=", Op::Eq},  {"!=", Op::Ne}, {"<>", Op::Ne}, {"#", Op::Ne},
                    {"<=", Op::Le},      {">=", Op::Ge}, {"<", Op::Lt},  {">", Op::Gt},  {"$", Op::Contains}};
        for (const auto& r : rels) {
            if (isSym(r.sym)) {
                Inside in(this);
                advance();
                NodePtr right = addExpr();
                n = make(r.op, std::move(n), std::move(right));
                break;
            }
        }
        // A second comparison gets its own message here instead of a general one about unexpected
        // text. Parentheses make it legal: (A < B) = .T. compares two logical values.
        for (const auto& r : rels)
            if (isSym(r.sym))
                throw ParseError(QStringLiteral("Comparisons cannot be chained (at %1)").arg(cur_.pos));
        return n;
    }
    // Groups from the left, which matters for subtraction: 10 - 3 - 2 is (10 - 3) - 2 = 5.
    NodePtr addExpr() {
        NodePtr n = mulExpr();
        while (isSym("+") || isSym("-")) {
            const Op op = isSym("+") ? Op::Add : Op::Sub;
            advance();
            Inside in(this);
            NodePtr right = mulExpr();
            n = make(op, std::move(n), std::move(right));
        }
        return n;
    }
    NodePtr mulExpr() {
        NodePtr n = powExpr();
        while (isSym("*") || isSym("/") || isSym("%")) {
            const Op op = isSym("*") ? Op::Mul : isSym("/") ? Op::Div : Op::Mod;
            advance();
            Inside in(this);
            NodePtr right = powExpr();
            n = make(op, std::move(n), std::move(right));
        }
        return n;
    }
    // Calls itself for the exponent and so groups from the right: 2 ^ 3 ^ 2 is 2 ^ 9 = 512. The
    // base comes from unary, so a sign binds tighter than the power: -2 ^ 2 is 4.
    NodePtr powExpr() {
        NodePtr n = unary();
        if (isSym("**") || isSym("^")) {
            Inside in(this);
            advance();
            NodePtr right = powExpr();
            n = make(Op::Pow, std::move(n), std::move(right));
        }
        return n;
    }
    // A minus makes a Neg node. A plus makes none and checks no type, but still counts as a level,
    // because the parser recursed for it just as for a minus.
    NodePtr unary() {
        if (isSym("-") || isSym("+")) {
            Inside in(this);
            const bool neg = isSym("-");
            advance();
            NodePtr n = unary();
            if (neg) return make(Op::Neg, std::move(n));
            addLevel(*n);
            return n;
        }
        return primary();
    }
    // Handles literals, names and parentheses. A name is a function only when an opening
    // parenthesis follows, so a field may share its name with a function.
    NodePtr primary() {
        auto n = std::make_unique<Node>();
        switch (cur_.kind) {
        case Tok::Number:
        case Tok::Text:
        case Tok::Date:
        case Tok::Logical:
            n->value = cur_.value;
            advance();
            return n;
        case Tok::Nil:
            advance();
            return n;
        case Tok::Ident: {
            const QString name = cur_.text;
            const qsizetype pos = cur_.pos;
            advance();
            if (isSym("(")) return call(name, pos);
            // The resolver receives the name in upper case. A missing resolver or a result of 0 or
            // less means an unknown field, which keeps the column numbers in the tree at 1 or
            // above.
            const int field = fields_ ? fields_(name) : 0;
            if (field <= 0) throw ParseError(QStringLiteral("Unknown field \"%1\" at %2").arg(name).arg(pos));
            n->op = Op::Field;
            n->field = field;
            return n;
        }
        case Tok::Sym:
            if (isSym("(")) {
                Inside in(this);
                advance();
                NodePtr inner = orExpr();
                if (!isSym(")")) throw ParseError(QStringLiteral("Missing \")\" at %1").arg(cur_.pos));
                advance();
                // Parentheses leave no node behind; only the level count of the inner expression
                // grows.
                addLevel(*inner);
                return inner;
            }
            break;
        case Tok::End:
            throw ParseError(QStringLiteral("Unexpected end of the expression"));
        default:
            break;
        }
        throw ParseError(QStringLiteral("Unexpected \"%1\" at %2").arg(cur_.text).arg(cur_.pos));
    }
    // Entered with cur_ on the opening parenthesis. The name is looked up first, so an unknown
    // function is reported before its arguments are parsed.
    NodePtr call(const QString& name, qsizetype pos) {
        const FnInfo* info = nullptr;
        for (const FnInfo& f : kFunctions)
            if (name == QLatin1String(f.name)) info = &f;
        if (!info) throw ParseError(QStringLiteral("Unknown function \"%1\" at %2").arg(name).arg(pos));
        advance(); // (
        Inside in(this);
        auto n = std::make_unique<Node>();
        n->op = Op::Call;
        n->fn = info->fn;
        if (!isSym(")")) {
            for (;;) {
                n->kids.push_back(orExpr());
                // The call stands one level above its deepest argument: arguments of 1 and 3
                // levels give 4. The bound is checked after each argument, before the next is
                // parsed.
                n->levels = std::max(n->levels, n->kids.back()->levels + 1);
                if (n->levels > FilterExpr::MAXDEPTH) tooDeep();
                if (isSym(",")) {
                    advance();
                    continue;
                }
                break;
            }
        }
        if (!isSym(")")) throw ParseError(QStringLiteral("Missing \")\" at %1").arg(cur_.pos));
        advance();
        // A trailing comma does not get this far, because orExpr has already failed on the closing
        // parenthesis. An empty list counts as 0 arguments.
        const int argc = static_cast<int>(n->kids.size());
        if (argc < info->minArgs || argc > info->maxArgs)
            throw ParseError(QStringLiteral("Wrong number of arguments to %1").arg(name));
        return n;
    }

    Lexer lex_;
    const FilterExpr::FieldResolver& fields_;
    Token cur_;
    int depth_ = 0;
};

[[noreturn]] void fail(const char* what) {
    throw FilterExpr::EvalError(what);
}

// This and the next three helpers check the type and convert nothing: UPPER(5) is an error, not
// the text of 5.
QString needText(const QVariant& v) {
    if (!usual::isText(v)) fail("a text was expected");
    return v.toString();
}
double needNumber(const QVariant& v) {
    if (!usual::isNumber(v)) fail("a number was expected");
    const double d = v.toDouble();
    return d;
}
QDate needDate(const QVariant& v) {
    if (!usual::isDate(v)) fail("a date was expected");
    return v.toDate();
}
bool needLogical(const QVariant& v) {
    if (!usual::isLogical(v)) fail("a logical value was expected");
    return v.toBool();
}
// A count of characters from a number; NaN and negatives give 0.
qsizetype needCount(const QVariant& v) {
    // Written as a negated test so that NaN lands in the zero case too. The cap precedes the cast
    // because casting a double outside the integer's range is undefined. Fractions are cut: 2.9
    // gives 2.
    const double d = needNumber(v);
    if (!(d > 0)) return 0;
    if (d > 1e9) return qsizetype(1e9);
    return static_cast<qsizetype>(d);
}
// Keeps infinity and NaN out of arithmetic results. A power with no real value, such as a negative
// base with exponent 0.5, therefore ends in the same error as an overflow.
QVariant number(double d) {
    if (!std::isfinite(d)) fail("numeric overflow");
    return d;
}
// A date the expression computes: only 01.01.0001 to 31.12.9999 are dates
// (eight digits of DTOS); anything beyond is an error, never a date.
QVariant date(const QDate& d) {
    // An invalid date passes through, so CTOD may yield an empty date without an error.
    if (d.isValid() && (d < QDate(1, 1, 1) || d > QDate(9999, 12, 31))) fail("date out of range");
    return d;
}

// Negative, zero or positive for less, equal or greater. Texts are ordered by character code, so
// "B" comes before "a", and in full length whatever the exact setting: with it off, "Smith" = "Sm"
// and "Smith" > "Sm" both hold. A false value precedes a true one. Other pairings, NIL included,
// fail.
int compareValues(const QVariant& a, const QVariant& b) {
    if (usual::isText(a) && usual::isText(b)) return a.toString().compare(b.toString());
    if (usual::isNumber(a) && usual::isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (usual::isDate(a) && usual::isDate(b)) {
        const QDate x = a.toDate(), y = b.toDate();
        // Invalid dates sort before valid ones and equal each other: invalid against valid gives 0
        // - 1 = -1.
        if (!x.isValid() || !y.isValid()) return int(x.isValid()) - int(y.isValid());
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (usual::isLogical(a) && usual::isLogical(b)) return int(a.toBool()) - int(b.toBool());
    fail("values of different types compared");
}

// Trailing blanks count here, and the exact setting plays no part. NIL may be compared with any
// value; other mixed types fail in compareValues.
bool exactEquals(const QVariant& a, const QVariant& b) {
    if (usual::isNil(a) || usual::isNil(b)) return usual::isNil(a) && usual::isNil(b);
    if (usual::isText(a) && usual::isText(b)) return a.toString() == b.toString();
    return compareValues(a, b) == 0;
}

// Text made up of any white space, tabs included, counts as empty, as do 0, a false value, an
// invalid date and NIL.
bool isEmptyValue(const QVariant& v) {
    if (usual::isNil(v)) return true;
    if (usual::isText(v)) return v.toString().trimmed().isEmpty();
    if (usual::isNumber(v)) return v.toDouble() == 0;
    if (usual::isDate(v)) return !v.toDate().isValid();
    if (usual::isLogical(v)) return !v.toBool();
    return false;
}

QVariant evalNode(const Node& n, const QList<QVariant>& row);

// arg(i) evaluates the argument anew at each use, so an argument not asked for is not evaluated
// and cannot raise an error. The fixed indexes rely on the parser's argument count check.
QVariant callFn(const Node& n, const QList<QVariant>& row) {
    auto arg = [&](int i) { return evalNode(*n.kids[static_cast<size_t>(i)], row); };
    const int argc = static_cast<int>(n.kids.size());
    switch (n.fn) {
    case Fn::Upper:
        return needText(arg(0)).toUpper();
    case Fn::Lower:
        return needText(arg(0)).toLower();
    case Fn::Trim: {
        const QString s = needText(arg(0));
        qsizetype e = s.size();
        while (e > 0 && s.at(e - 1) == QLatin1Char(' '))
            --e;
        return s.left(e);
    }
    case Fn::LTrim: {
        const QString s = needText(arg(0));
        qsizetype b = 0;
        while (b < s.size() && s.at(b) == QLatin1Char(' '))
            ++b;
        return s.mid(b);
    }
    case Fn::AllTrim:
        // Removes all kinds of white space at both ends, whereas TRIM and LTRIM take blanks only.
        return needText(arg(0)).trimmed();
    case Fn::Left:
        return needText(arg(0)).left(needCount(arg(1)));
    case Fn::Right:
        return needText(arg(0)).right(needCount(arg(1)));
    case Fn::Substr: {
        const QString s = needText(arg(0));
        double start = needNumber(arg(1));
        if (std::isnan(start)) start = 0;
        qsizetype from;
        // Positions are 1-based, and a negative start counts from the end. For "ABCDE", start 2
        // gives index 1 and "BCDE", start -2 gives 5 - 2 = 3 and "DE", and -9 is held at index 0.
        // Start 0 means the first character. The limits of 1e9 keep the casts in range.
        if (start < 0)
            from = qMax<qsizetype>(0, s.size() + static_cast<qsizetype>(qMax(start, -1e9)));
        else
            from = start < 1 ? 0 : static_cast<qsizetype>(qMin(start, 1e9)) - 1;
        if (from >= s.size()) return QString();
        return argc > 2 ? s.mid(from, needCount(arg(2))) : s.mid(from);
    }
    case Fn::At: {
        const QString needle = needText(arg(0));
        const QString hay = needText(arg(1));
        // indexOf would find an empty text at index 0 and make this 1; here it counts as not
        // found. Otherwise a missing text gives -1 + 1 = 0, and "C" in "ABCDE" gives 3.
        if (needle.isEmpty()) return 0.0;
        return double(hay.indexOf(needle) + 1);
    }
    case Fn::Len:
        return double(needText(arg(0)).size());
    case Fn::Val:
        return rt::numberFromText(needText(arg(0)));
    case Fn::Str: {
        const double v = needNumber(arg(0));
        // Width defaults to 10 and decimals to 0. The caps of 1000 and 15 stop a row value from
        // asking for an enormous text.
        const int len = argc > 1 ? static_cast<int>(qMin<qsizetype>(needCount(arg(1)), 1000)) : 10;
        const int dec = argc > 2 ? static_cast<int>(qMin<qsizetype>(needCount(arg(2)), 15)) : 0;
        return usual::str(v, len, dec);
    }
    case Fn::Dtos:
        return usual::dtos(needDate(arg(0)));
    case Fn::Stod:
        return usual::stod(needText(arg(0)));
    case Fn::Ctod:
        return date(rt::dateFromText(needText(arg(0))));
    case Fn::Year:
        return double(needDate(arg(0)).isValid() ? needDate(arg(0)).year() : 0);
    case Fn::Month:
        return double(needDate(arg(0)).isValid() ? needDate(arg(0)).month() : 0);
    case Fn::Day:
        return double(needDate(arg(0)).isValid() ? needDate(arg(0)).day() : 0);
    case Fn::Empty:
        return isEmptyValue(arg(0));
    case Fn::Abs:
        return std::abs(needNumber(arg(0)));
    case Fn::Int:
        return number(std::trunc(needNumber(arg(0))));
    case Fn::Round: {
        const double v = needNumber(arg(0));
        const double d = qBound(-15.0, needNumber(arg(1)), 15.0);
        // A negative digit count rounds left of the decimal point: ROUND(1234, -2) scales by 0.01
        // to 12.34, rounds to 12 and gives 1200. Halves go away from zero, so -2.5 becomes -3.
        const double scale = std::pow(10.0, std::trunc(d));
        return number(std::round(v * scale) / scale);
    }
    case Fn::Iif:
        // Only the chosen branch is evaluated, so IIF(B = 0, 0, A / B) does not divide by zero.
        return needLogical(arg(0)) ? arg(1) : arg(2);
    }
    fail("unknown function");
}

QVariant evalNode(const Node& n, const QList<QVariant>& row) {
    auto kid = [&](int i) { return evalNode(*n.kids[static_cast<size_t>(i)], row); };
    switch (n.op) {
    case Op::Literal:
        return n.value;
    case Op::Field:
        // A row shorter than the column number yields a null value instead of an error.
        return n.field <= row.size() ? row.at(n.field - 1) : QVariant();
    case Op::Or:
        // The right side is evaluated, and its type checked, only when the left does not decide:
        // .T. .OR. 5 is true, while .F. .OR. 5 fails. AND works the same way.
        return needLogical(kid(0)) || needLogical(kid(1));
    case Op::And:
        return needLogical(kid(0)) && needLogical(kid(1));
    case Op::Not:
        return !needLogical(kid(0));
    case Op::Neg:
        return -needNumber(kid(0));
    case Op::Eq:
        return usual::softEquals(kid(0), kid(1));
    case Op::ExactEq:
        return exactEquals(kid(0), kid(1));
    case Op::Ne:
        return !usual::softEquals(kid(0), kid(1));
    case Op::Lt:
        return compareValues(kid(0), kid(1)) < 0;
    case Op::Le:
        return compareValues(kid(0), kid(1)) <= 0;
    case Op::Gt:
        return compareValues(kid(0), kid(1)) > 0;
    case Op::Ge:
        return compareValues(kid(0), kid(1)) >= 0;
    case Op::Contains:
        // The left text is looked for in the right one: "B" $ "ABC" is true.
        return needText(kid(1)).contains(needText(kid(0)));
    case Op::Add: {
        const QVariant a = kid(0), b = kid(1);
        if (usual::isText(a) && usual::isText(b)) return a.toString() + b.toString();
        if (usual::isNumber(a) && usual::isNumber(b)) return number(a.toDouble() + b.toDouble());
        // Only whole days are added; a fraction is cut. The bound of 1e7 days keeps the cast in
        // range and still exceeds the whole span of years 1 to 9999, so bounding cannot turn an
        // excessive offset on a date in that span into an acceptable one.
        if (usual::isDate(a) && usual::isNumber(b) && a.toDate().isValid())
            return date(a.toDate().addDays(static_cast<qint64>(qBound(-1e7, b.toDouble(), 1e7))));
        if (usual::isNumber(a) && usual::isDate(b) && b.toDate().isValid())
            return date(b.toDate().addDays(static_cast<qint64>(qBound(-1e7, a.toDouble(), 1e7))));
        fail("these values cannot be added");
    }
    case Op::Sub: {
        const QVariant a = kid(0), b = kid(1);
        if (usual::isText(a) && usual::isText(b)) {
            // The left text's trailing blanks move to the end.
            const QString s = a.toString();
            // "ab  " - "cd" gives "abcd  ": e stops at 2, and the two blanks cut off are put back
            // at the end, so the length remains the sum of both.
            qsizetype e = s.size();
            while (e > 0 && s.at(e - 1) == QLatin1Char(' '))
                --e;
            return s.left(e) + b.toString() + QString(s.size() - e, QLatin1Char(' '));
        }
        if (usual::isNumber(a) && usual::isNumber(b)) return number(a.toDouble() - b.toDouble());
        if (usual::isDate(a) && usual::isDate(b) && a.toDate().isValid() && b.toDate().isValid())
            return double(b.toDate().daysTo(a.toDate()));
        if (usual::isDate(a) && usual::isNumber(b) && a.toDate().isValid())
            return date(a.toDate().addDays(-static_cast<qint64>(qBound(-1e7, b.toDouble(), 1e7))));
        fail("these values cannot be subtracted");
    }
    case Op::Mul:
        return number(needNumber(kid(0)) * needNumber(kid(1)));
    case Op::Div: {
        const double a = needNumber(kid(0)), b = needNumber(kid(1));
        // Tested first so that the message names the cause; the quotient would otherwise be
        // reported as an overflow.
        if (b == 0) fail("division by zero");
        return number(a / b);
    }
    case Op::Mod: {
        const double a = needNumber(kid(0)), b = needNumber(kid(1));
        if (b == 0) fail("division by zero");
        // The result takes the sign of the left operand: -7 % 3 gives -1.
        return number(std::fmod(a, b));
    }
    case Op::Pow:
        return number(std::pow(needNumber(kid(0)), needNumber(kid(1))));
    case Op::Call:
        return callFn(n, row);
    }
    fail("unknown operation");
}

} // namespace

// Returns an empty pointer on failure, with the reason in `error` when one is given; success
// clears `error`. The finished tree keeps no reference to the text or the resolver, so both may go
// away afterwards. Exceptions other than ParseError, such as one from the resolver, pass to the
// caller.
std::shared_ptr<FilterExpr> FilterExpr::compile(const QString& text, const FieldResolver& fields,
                                                QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return std::shared_ptr<FilterExpr>();
    };
    if (text.size() > MAXLENGTH) return fail(QStringLiteral("Expression too long"));
    if (text.trimmed().isEmpty()) return fail(QStringLiteral("Empty expression"));
    try {
        Parser p(text, fields);
        NodePtr root = p.parseAll();
        std::shared_ptr<FilterExpr> e(new FilterExpr);
        e->root_ = std::move(root);
        if (error) error->clear();
        return e;
    } catch (const ParseError& pe) {
        return fail(pe.message);
    }
}

// Leaves the tree unchanged, so one compiled expression serves many rows. An EvalError from any
// node reaches the caller.
QVariant FilterExpr::eval(const QList<QVariant>& row) const {
    return evalNode(*root_, row);
}

// Measures the nodes really present, which can be fewer than the root's `levels`: ((A)) has height
// 1 but counts 3 levels.
int FilterExpr::depth() const {
    std::function<int(const Node&)> height = [&](const Node& n) {
        int below = 0;
        for (const NodePtr& kid : n.kids)
            below = std::max(below, height(*kid));
        return below + 1;
    };
    return height(*root_);
}
