#include "numengine.h"

#include "platform/core/rt.h"

#include <algorithm>

namespace edit {

namespace {

// 1-based position of the separator, 0 when the text has none.
int separatorPosition(const QString& text, QChar separator) {
    return int(text.indexOf(separator)) + 1;
}

// The caret just before the separator, or the end when there is none.
int beforeSeparator(const QString& text, QChar separator) {
    const int position = separatorPosition(text, separator);
    return position >= 1 ? position - 1 : int(text.size());
}

int firstFigure(const QString& integerPart) {
    for (int i = 0; i < integerPart.size(); ++i)
        if (integerPart.at(i).isDigit()) return i;
    return int(integerPart.size());
}

QString withoutLeadingBlanks(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

QString setField(const QString& text, int sign, const FieldSpec& spec) {
    QString plain = text;
    plain.remove(rt::settings().thousandsSeparator);
    return spec.transform(numberOfText(plain) * sign);
}

NumOutcome processNum(NumState& state, int code, bool keyDown, const FieldSpec& spec) {
    NumOutcome out;
    const QChar separator = rt::settings().decimalSeparator;
    const QChar c(code);
    const int n = std::max(0, spec.decimals);
    const QString original = state.text;
    const int length = int(original.size());

    // 1. Selection and caret, kept within the text.
    int s = std::clamp(state.start, 0, length);
    int f = state.finish < 0 ? length : std::clamp(state.finish, 0, length);
    if (f < s) std::swap(s, f);
    const int originalCaret = s;
    QString t = original;
    if (n >= 1 && separatorPosition(t, separator) == 0) {
        // A text the picture did not write (empty, or set from outside) is
        // brought into the picture first, the caret before the separator.
        t = setField(t, 1, spec);
        if (!FieldSpec::isOverflow(t)) s = f = beforeSeparator(t, separator);
    }
    const QString current = t;
    const bool hadSelection = s != f;
    int p = s;
    bool proceed = true;
    bool selectionTaken = false;
    bool inFraction = false;

    // 2. Is the caret in the fraction?
    if (n >= 1) inFraction = separatorPosition(t, separator) < s + 1;

    const bool navigation =
        code == VkEnd || code == VkHome || code == VkLeft || code == VkRight || code == VkTab;

    // 3. A selection.
    if (s != f && !state.replaceAll) {
        if (s == 0 && f == current.size()) {
            state.replaceAll = true;
        } else {
            t.remove(s, f - s);
            p = f;
            if (n >= 1 && !navigation && separatorPosition(t, separator) == 0) {
                // The separator went with the selection: what is left is
                // brought into the picture with all its digits, the caret
                // before the separator, or refused when the picture cannot
                // show it.
                t = setField(t, 1, spec);
                if (FieldSpec::isOverflow(t)) {
                    out.beep = true;
                    state.text = original;
                    state.start = state.finish = originalCaret;
                    return out;
                }
                s = p = beforeSeparator(t, separator);
                inFraction = false;
            }
        }
        if (code == VkDelete || code == VkBack) {
            s += 1;
            selectionTaken = true;
        } else {
            selectionTaken = !keyDown;
        }
    }

    // 4. Navigation drops the replacing state and the removal.
    if (navigation && (state.replaceAll || hadSelection)) {
        t = current;
        state.replaceAll = false;
        p = s = n >= 1 ? beforeSeparator(t, separator) : f;
    }

    // 5. Integer part and fraction.
    QString integerPart;
    QString fraction;
    int offset = 0;
    if (n >= 1) {
        const int position = separatorPosition(t, separator);
        if (position == 0 || t.isEmpty()) {
            integerPart = QStringLiteral("0");
            fraction = QStringLiteral("0");
        } else {
            integerPart = t.left(position - 1);
            fraction = t.mid(position);
        }
        if (inFraction) offset = s - int(integerPart.size());
    } else {
        integerPart = t;
    }
    const QString zeros(n, QLatin1Char('0'));
    auto join = [&](const QString& i, const QString& r) { return n >= 1 ? i + separator + r.left(n) : i; };

    bool produced = false; // t is a new rendering of the picture
    if (state.replaceAll) {
        // 6. The next character replaces the whole value.
        if (c == separator && n >= 1) {
            if (inFraction) {
                proceed = false;
            } else {
                inFraction = true;
                integerPart = QStringLiteral("0");
                fraction = zeros;
                p += 1;
            }
        } else if (c == QLatin1Char('-')) {
            state.pendingMinus = true;
            integerPart = QStringLiteral("0");
            fraction = zeros;
        } else {
            integerPart = QString(c);
            fraction = zeros;
        }
        if (proceed) {
            t = setField(join(integerPart, fraction), 1, spec);
            produced = true;
            state.replaceAll = false;
            if (n >= 1) {
                const int position = separatorPosition(t, separator);
                p = position == 0 ? int(t.size()) : (inFraction ? position : position - 1);
            } else {
                p = int(t.size());
            }
        }
    } else if ((code == VkBack || code == VkDelete) && keyDown) {
        // 7.1 Delete and Backspace remove the character before the caret.
        if (!selectionTaken) {
            if (inFraction) {
                offset -= 1;
                const int index = offset <= 0 ? 0 : offset - 1;
                if (index < fraction.size()) fraction.remove(index, 1);
                p -= 1;
            } else if (s > 0 && s <= integerPart.size()) {
                integerPart.remove(s - 1, 1);
            }
            t = setField(join(integerPart, fraction), 1, spec);
            produced = true;
            if (numberOfText(t) == 0.0) p = n >= 1 ? beforeSeparator(t, separator) : int(t.size());
        }
    } else if (code == VkEnd || code == VkHome || code == VkLeft || code == VkRight) {
        // 7.2 The standard edit moves the caret.
    } else if (c == QLatin1Char('-') && !t.contains(QLatin1Char('-'))) {
        t = setField(QLatin1Char('-') + join(integerPart, fraction), 1, spec);
        produced = true;
    } else if (c == QLatin1Char('+') && t.contains(QLatin1Char('-'))) {
        t = setField(join(integerPart, fraction), -1, spec);
        produced = true;
    } else if (c == separator && n >= 1) {
        if (!inFraction) p += 1;
    } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        const QString sign = state.pendingMinus ? QStringLiteral("-") : QString();
        if (inFraction) {
            // A digit in the fraction replaces the digit at the caret; the
            // digits after it drop out.
            if (offset > n) {
                out.beep = true; // past the last decimal the picture shows
            } else {
                fraction = offset <= 1 ? c + fraction : fraction.left(offset - 1) + c;
                t = setField(sign + join(integerPart, fraction), 1, spec);
                produced = true;
                state.pendingMinus = false;
                if (!selectionTaken) p += 1;
            }
        } else {
            // A digit in the integer part goes in just before the caret; a
            // caret in the leading blanks or before the sign stands before
            // the first figure.
            const int figure = firstFigure(integerPart);
            if (s <= figure) {
                s = figure;
                p = s;
            }
            const int width = spec.length;
            const QString figures = withoutLeadingBlanks(integerPart);
            const bool fits =
                n >= 1 ? figures.size() + 1 + fraction.left(n).size() < width : figures.size() < width;
            if (fits) {
                integerPart.insert(std::min(s, int(integerPart.size())), c);
                t = setField(sign + join(integerPart, fraction).right(width), 1, spec);
                produced = true;
                state.pendingMinus = false;
                out.modified = true;
            } else {
                out.beep = true;
            }
        }
    }

    // A text the picture cannot show is refused; the old text stays.
    if (out.beep || (produced && FieldSpec::isOverflow(t))) {
        out.beep = true;
        out.modified = false;
        t = original;
        p = originalCaret;
    }

    // 8. Write back with a bare caret inside the text.
    state.text = t;
    p = std::clamp(p, 0, int(t.size()));
    state.start = state.finish = p;
    return out;
}

int standardCaretMove(int caret, int length, NumKey key) {
    switch (key) {
    case NumKey::Home:
        return 0;
    case NumKey::End:
        return length;
    case NumKey::Left:
        return std::max(0, caret - 1);
    case NumKey::Right:
        return std::min(length, caret + 1);
    default:
        return caret;
    }
}

NumOutcome numericKeystroke(NumState& state, NumKey key, QChar character, const FieldSpec& spec) {
    switch (key) {
    case NumKey::Backspace: {
        // The key-down deletes; the Backspace character that follows it finds
        // nothing left to do.
        NumOutcome out = processNum(state, VkBack, true, spec);
        const NumOutcome second = processNum(state, VkBack, false, spec);
        out.beep = out.beep || second.beep;
        return out;
    }
    case NumKey::Delete:
        return processNum(state, VkDelete, true, spec);
    case NumKey::Home:
    case NumKey::End:
    case NumKey::Left:
    case NumKey::Right: {
        const int code = key == NumKey::Home   ? VkHome
                         : key == NumKey::End  ? VkEnd
                         : key == NumKey::Left ? VkLeft
                                               : VkRight;
        const NumOutcome out = processNum(state, code, true, spec);
        state.start = state.finish = standardCaretMove(state.start, int(state.text.size()), key);
        return out;
    }
    case NumKey::Character:
        return processNum(state, character.unicode(), false, spec);
    }
    return {};
}

} // namespace edit
