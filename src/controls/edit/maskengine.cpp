/*
 * Turns one key event into the next text and caret of a masked field, keeping nothing between
 * calls: the caller's MaskState goes in and comes back changed. The number path cuts the
 * selection, applies the character, then strips and rebuilds the grouping, holding the caret as a
 * count of characters other than commas so that regrouping cannot displace it. The date path
 * overwrites places in a ten-character text; its stepping keys parse that text, move the date and
 * format it again, so parser and formatter must agree on the layout. Refusals return before any
 * new text is stored.
 */
#include "maskengine.h"

#include <algorithm>

namespace edit {

namespace {

const QChar kComma = QLatin1Char(',');
const QChar kPoint = QLatin1Char('.');
const QChar kMinus = QLatin1Char('-');
const QChar kBlank = QLatin1Char(' ');
const int kMaskLength = 10;

int commasIn(const QString& text, int count) {
    // QString::left() returns the whole string for a negative count, so the count is raised to 0
    // first.
    return int(text.left(std::max(0, count)).count(kComma));
}

QString grouped(const QString& digits) {
    QString out;
    const int size = int(digits.size());
    for (int i = 0; i < size; ++i) {
        // Groups are counted from the right: with 7 digits a comma goes in before indexes 1 and 4,
        // giving 1,234,567. The test on i keeps a 6-digit number from starting with a comma.
        if (i > 0 && (size - i) % 3 == 0) out += kComma;
        out += digits.at(i);
    }
    return out;
}

bool isMaskDot(int position) {
    return position == 2 || position == 5;
}

// The years the mask's four digits can show.
bool inMaskYears(const QDate& date) {
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

} // namespace

// In "1,234" text position 3 has one comma before it and becomes value position 2. Going back from
// 2 with reference 2 looks at the first three characters, finds that comma and gives 3 again.
int maskSetPos(const QString& text, int position, int reference, bool toValue) {
    if (toValue) return position - commasIn(text, position);
    return position + commasIn(text, reference + 1);
}

// Works on a copy and stores it in step 6. Example: "1,234" with the caret at 5 and a typed 5 has
// v = 4, then 5; the text is rebuilt as "12,345" and the caret lands at 6, behind five digits.
bool maskNumberKey(MaskState& state, const MaskEvent& event, int intDigits, int decimals, QString* buffer) {
    const QString control = state.text;
    QString t = control;
    const int length = int(t.size());
    int s = std::clamp(state.start, 0, length);
    int f = state.finish < 0 ? length : std::clamp(state.finish, 0, length);
    if (f < s) std::swap(s, f);
    const QChar c = event.character;
    const bool backspace = !event.deleteKey && c.unicode() == 8;
    const bool deletion = s != f || event.deleteKey || backspace;
    const int maxIntDigits = std::max(0, intDigits);
    const int maxDecimals = std::max(0, decimals);
    const int keptStart = s;
    const int keptFinish = f;

    // 2. Selection or deletion.
    if (s != f) {
        t.remove(s, f - s);
    } else if (event.deleteKey || backspace) {
        // Moving one place right lets Delete share the Backspace removal below. At the end of the
        // text this overshoots, and the last branch brings s back.
        if (event.deleteKey) s += 1;
        if (s > 0 && s <= t.size()) {
            t.remove(s - 1, 1);
            s -= 1;
        } else if (s > t.size()) {
            s = int(t.size());
        }
    }

    // 3. The caret among the value's characters.
    int v = maskSetPos(t, s, s, true);

    // 4. The character.
    const bool isDigit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool pointTyped = false;
    // A Delete event carries "." as its character, so each branch tests deleteKey; otherwise
    // Delete would also type a point.
    if (!event.deleteKey && c == kMinus && !t.startsWith(kMinus)) {
        t.prepend(kMinus);
        v += 1;
    } else if (!event.deleteKey && c == QLatin1Char('+') && t.startsWith(kMinus)) {
        t.remove(0, 1);
        if (v > 0) v -= 1;
    } else if (!event.deleteKey && c == kBlank) {
        t.clear();
        v = 0;
    } else if (!event.deleteKey && (isDigit || ((c == kPoint || c == kComma) && decimals != 0))) {
        const QChar typed = c == kComma ? kPoint : c;
        pointTyped = typed == kPoint;
        if (s == 0 && t.startsWith(kMinus)) {
            // A figure or point typed before the sign goes after it.
            s = 1;
            v = 1;
        }
        // A second point is not inserted; typing it moves the caret behind the existing one.
        if (!(pointTyped && t.contains(kPoint))) {
            t.insert(std::min(s, int(t.size())), typed);
            v += 1;
        }
        if (pointTyped) {
            s = int(t.indexOf(kPoint)) + 1;
            v = maskSetPos(t, s, s, true);
        }
    }

    // 5. Rebuild: sign, grouped integer digits, decimals. The "," only group
    // the display, wherever they stood.
    QString sign;
    if (t.startsWith(kMinus)) {
        sign = kMinus;
        t.remove(0, 1);
    }
    t.remove(kComma);
    const int point = int(t.indexOf(kPoint));
    QString integerPart = point >= 0 ? t.left(point) : t;
    QString fraction = point >= 0 ? t.mid(point + 1) : QString();
    // A deletion or a point must not push figures out of the mask: what
    // the mask cannot hold is refused. Typed digits push the last one out.
    if ((deletion || pointTyped) && (integerPart.size() > maxIntDigits || fraction.size() > maxDecimals)) {
        if (buffer) *buffer = QString(control).remove(kComma);
        state.start = keptStart;
        state.finish = keptFinish;
        return true;
    }
    integerPart = integerPart.left(maxIntDigits);
    fraction = fraction.left(maxDecimals);
    const QString rebuilt = sign + grouped(integerPart) + (point >= 0 ? kPoint + fraction : QString());

    // 6. Write back; the caret goes behind the same count of the value's
    // characters.
    if (buffer) *buffer = QString(rebuilt).remove(kComma);
    state.text = rebuilt;
    int caret = 0;
    for (int seen = 0; caret < rebuilt.size() && seen < v; ++caret)
        if (rebuilt.at(caret) != kComma) ++seen;
    // A caret that would stop in front of a comma goes behind it: in "1,234" one counted character
    // gives caret 2, not 1.
    if (v > 0)
        while (caret < rebuilt.size() && rebuilt.at(caret) == kComma)
            ++caret;
    state.start = state.finish = caret;
    return false;
}

QString emptyDateMask() {
    return QStringLiteral("  .  .    ");
}

QString maskDateText(const QDate& date) {
    if (!date.isValid()) return emptyDateMask();
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate maskDateFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != kMaskLength || t.at(2) != kPoint || t.at(5) != kPoint) return {};
    bool okDay = false;
    bool okMonth = false;
    bool okYear = false;
    const int day = t.mid(0, 2).toInt(&okDay);
    const int month = t.mid(3, 2).toInt(&okMonth);
    const int year = t.mid(6, 4).toInt(&okYear);
    if (!okDay || !okMonth || !okYear) return {};
    // toInt() also accepts a sign, so "05.+3.2024" gets this far and is rejected here.
    for (const QChar ch : t)
        if (ch != kPoint && !ch.isDigit()) return {};
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QDate DATE_ADDMONTH(const QDate& date, int months) {
    if (!date.isValid()) return {};
    int year = date.year();
    int month = date.month();
    const int step = months >= 0 ? 1 : -1;
    for (int i = 0; i < std::abs(months); ++i) {
        month += step;
        if (month < 1) {
            month = 12;
            year -= 1;
        } else if (month > 12) {
            month = 1;
            year += 1;
        }
    }
    // Counting across the first year would reach the year 0, which the
    // calendar does not have; like years past 9999 it gives no date.
    if (year < 1 || year > 9999) return {};
    // The day is clamped once, after all steps, from the original date: 31 January 2024 plus one
    // month gives 29 February, plus two gives 31 March.
    const int day = std::min(date.day(), QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

bool maskDateKey(MaskState& state, const MaskEvent& event, const QDate& today) {
    QString t = state.text;
    // A short text gets the tail of the mask, so the fixed positions used below exist even when
    // the field was empty.
    if (t.size() < kMaskLength) t += emptyDateMask().mid(t.size());
    const int length = int(t.size());
    int s = std::clamp(state.start, 0, length);
    int f = state.finish < 0 ? length : std::clamp(state.finish, 0, length);
    if (f < s) std::swap(s, f);
    const QChar c = event.character;
    const bool isDigit = !event.deleteKey && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool backspace = !event.deleteKey && c.unicode() == 8;
    static const QString commands = QStringLiteral("+-dDmMyY* ");
    const bool command = !event.deleteKey && commands.contains(c);

    // 1. Anything else is swallowed.
    if (!((isDigit && s < kMaskLength) || backspace || event.deleteKey || command)) return false;

    // 2. A digit over a selection puts the mask back under it.
    if (isDigit && s != f) {
        const QString mask = emptyDateMask();
        for (int i = s; i < f && i < kMaskLength; ++i)
            t[i] = mask.at(i);
    }

    // 3. Backspace and Delete.
    if (backspace || event.deleteKey) {
        if (s == f) {
            if (backspace) {
                // Behind a dot, Backspace skips it and blanks the digit before: "12.05.2024" with
                // the caret at 3 becomes "1 .05.2024" with the caret at 1.
                if (s > 0 && t.at(s - 1) == kPoint) s -= 1;
                if (s > 0) {
                    t[s - 1] = kBlank;
                    s -= 1;
                }
            } else {
                // Delete pulls the later digits left across the dots, which are taken out and set
                // again at their places: "12.05.2024" with the caret at 0 becomes "20.52.024 ". On
                // a dot the text stays the same.
                if (s < t.size()) t.remove(s, 1);
                t += kBlank;
                t.remove(kPoint);
                t = t.left(8);
                t = t.left(2) + kPoint + t.mid(2, 2) + kPoint + t.mid(4);
            }
        }
        state.text = t;
        state.start = state.finish = std::clamp(s, 0, int(t.size()));
        return false;
    }

    // 4. Commands on the date the text holds. A step that leaves the
    // four-digit years is refused.
    if (command) {
        // If the text is no date, the month and year keys get an empty date back and so leave the
        // empty mask.
        const QDate date = maskDateFromText(t);
        QDate moved;
        switch (c.unicode()) {
        case '+':
        case 'D':
            moved = date.isValid() ? date.addDays(1) : QDate();
            break;
        case '-':
        case 'd':
            moved = date.isValid() ? date.addDays(-1) : QDate();
            break;
        case 'M':
            moved = DATE_ADDMONTH(date, 1);
            break;
        case 'm':
            moved = DATE_ADDMONTH(date, -1);
            break;
        case 'Y':
            moved = DATE_ADDMONTH(date, 12);
            break;
        case 'y':
            moved = DATE_ADDMONTH(date, -12);
            break;
        case '*':
            moved = today;
            break;
        default:
            break;
        }
        QString result = emptyDateMask();
        if (c == QLatin1Char('+') || c == QLatin1Char('D') || c == QLatin1Char('-') ||
            c == QLatin1Char('d')) {
            // The day keys leave a text that is no date as it is.
            result = date.isValid() ? maskDateText(moved) : t;
        } else if (c != kBlank) {
            result = maskDateText(moved);
        }
        // The check needs a valid starting date; without that condition, a month key on an empty
        // mask would count as refused.
        const bool stepped = date.isValid() && c != kBlank && c != QLatin1Char('*');
        if (stepped && !inMaskYears(moved)) {
            state.start = s;
            state.finish = f;
            return true;
        }
        state.text = result;
        state.start = state.finish = std::clamp(s, 0, int(result.size()));
        return false;
    }

    // 5. A digit replaces the digit or blank after the caret; a caret before
    // a mask dot steps over it first.
    if (isMaskDot(s)) s += 1;
    t = t.left(s) + c + t.mid(s + 1);
    int caret = s + 1;
    // Stepping over the dot here lets eight digits typed in a row fill the mask. Whether they form
    // a date is not checked at this point.
    while (caret < kMaskLength && isMaskDot(caret))
        caret += 1;
    state.text = t;
    state.start = state.finish = std::clamp(caret, 0, int(t.size()));
    return false;
}

} // namespace edit
