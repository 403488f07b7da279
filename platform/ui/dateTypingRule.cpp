#include "platform/ui/dateTypingRule.h"

#include "platform/text/formats.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace ui {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A shown date taken apart: day, month and year as digits (a part may be empty while it is typed), and whether a
// "." closes it.
struct Shape {
    QStringList parts;
    bool dot = false;

    static bool of(const QString &text, Shape &shape)
    {
        QStringList parts = text.split(u'.');
        shape.dot = parts.size() == 4 && parts[3].isEmpty();
        if (shape.dot)
            parts.removeLast();
        if (parts.size() != 3)
            return false;
        for (const QString &part : parts)
            for (const QChar c : part)
                if (!isDigit(c))
                    return false;
        shape.parts = parts;
        return true;
    }
    QString text() const { return parts.join(u'.') + (dot ? QStringLiteral(".") : QString()); }
    int start(int part) const
    {
        int start = 0;
        for (int i = 0; i < part; ++i)
            start += int(parts[i].size()) + 1;
        return start;
    }
    int end(int part) const { return start(part) + int(parts[part].size()); }
    // The part a place in the text belongs to: the part before a "." owns the place just before it.
    static int at(const QString &text, int place) { return std::min<int>(2, int(text.left(place).count(u'.'))); }
    bool full(int part) const { return parts[part].size() >= (part == 2 ? 4 : 2); }
};

// A date with its four-digit year, as typed whole or shown.
bool complete(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}\\.?$"));
    return whole.match(text).hasMatch();
}

QString dateText(const DateField &field, QDate date)
{
    const QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
    return field.finalDot ? text + u'.' : text;
}

int selectionStart(const DateTypingState &s) { return std::min(s.cursor, s.anchor); }
int selectionEnd(const DateTypingState &s) { return std::max(s.cursor, s.anchor); }

// Builds what the field shows from the typing's beginning and what was typed since; true when the typing reads as
// a date typed whole.
bool compose(DateTypingState &s)
{
    bool letters = false;
    for (const QChar c : s.run)
        letters = letters || (!isDigit(c) && c != u'.');
    const QStringList typed = s.run.split(u'.');
    Shape shape;
    const bool shown = Shape::of(s.base, shape);
    int part = shown ? Shape::at(s.base, s.from) : -1;
    if (shown && (s.from < shape.start(part) || s.to > shape.end(part)))
        part = -1; // a selection over more than one part
    // Two dots, letters, or more parts than follow the one typed into: a date typed whole.
    if (part < 0 || letters || typed.size() > 2 || part + int(typed.size()) > 3) {
        if (shown) { // typed over a shown date: the whole of it
            s.text = s.run;
            s.cursor = s.anchor = int(s.text.size());
        } else { // editing a text that is no shown date
            s.text = s.base.left(s.from) + s.run + s.base.mid(s.to);
            s.cursor = s.anchor = s.from + int(s.run.size());
        }
        return true;
    }
    const int begin = shape.start(part);
    QString head = shape.parts[part].left(s.from - begin);
    QString tail = shape.parts[part].mid(s.to - begin);
    if (s.partAnew && !typed[0].isEmpty())
        head.clear(), tail.clear();
    shape.parts[part] = head + typed[0] + (typed.size() == 1 ? tail : QString());
    // An empty part just after the "." keeps what the date had there until digits come.
    if (typed.size() == 2 && !typed[1].isEmpty())
        shape.parts[part + 1] = typed[1];
    const int last = part + int(typed.size()) - 1;
    s.cursor = s.anchor = shape.start(last) + (last == part ? int(head.size()) : 0) + int(typed.last().size());
    s.text = shape.text();
    return false;
}

// A new typing begins where the cursor and selection now stand, on what the field shows.
void beginRun(const DateField &field, DateTypingState &s)
{
    if (!s.typing && field.blank)
        s.text.clear(), s.cursor = s.anchor = 0;
    s.base = s.text;
    s.from = selectionStart(s);
    s.to = selectionEnd(s);
    s.run.clear();
    s.partAnew = false;
    Shape shape;
    if (Shape::of(s.base, shape)) {
        // After the closing "." is the year's end.
        if (shape.dot && s.from == s.to && s.from == int(s.base.size()))
            s.from = s.to = s.cursor = s.anchor = s.from - 1;
        // A digit typed at a click into a filled part types the part anew, as a date editor's section takes it.
        const int part = Shape::at(s.base, s.from);
        s.partAnew = s.from == s.to && shape.full(part);
    }
    s.typing = true;
}

// The shown text with the selection, or one character before (Backspace) or after (Delete) the cursor, taken
// away; the "." between the parts stays.
bool erase(DateTypingState &s, bool before)
{
    QString text = s.text;
    int from = selectionStart(s), to = selectionEnd(s);
    Shape shape;
    const bool shown = Shape::of(text, shape);
    if (from == to) {
        if (shown) {
            if (before) {
                if (shape.dot && from == int(text.size()))
                    --from; // the closing "."
                if (from > 0 && text[from - 1] == u'.')
                    --from;
            } else if (from < int(text.size()) && text[from] == u'.' && from + 1 < int(text.size())) {
                ++from;
            }
            to = from;
        }
        if (before ? from == 0 : from >= int(text.size()) || (shown && text[from] == u'.'))
            return false;
        before ? --from : ++to;
    } else if (shown && Shape::at(text, from) != Shape::at(text, to) && to - from > 0) {
        from = 0, to = int(text.size()); // over more than one part: the whole field
    }
    s.text = text.left(from) + text.mid(to);
    s.cursor = s.anchor = from;
    s.base = s.text;
    s.from = s.to = from;
    s.run.clear();
    s.partAnew = false;
    return true;
}

DateStep step(DateStep::Outcome outcome, const DateTypingState &state, QDate date = {}, QString why = {})
{
    return {outcome, state, date, std::move(why)};
}

// The field showing its own text for date, all of it selected.
DateTypingState shownAnew(const DateField &field, QDate date)
{
    DateField now = field;
    now.date = date;
    now.blank = false;
    now.ownText = dateText(field, date);
    return DateTypingState::of(now);
}

DateStep settle(const DateField &field, const DateTypingState &s, bool keepOnRefusal, bool closing)
{
    QDate date;
    const QString why = readTypedDate(field, s.text, date, closing);
    if (why.isEmpty())
        return step(DateStep::Taken, shownAnew(field, date), date);
    if (keepOnRefusal)
        return step(DateStep::Kept, s, {}, why);
    return step(DateStep::Dropped, DateTypingState::of(field), {}, closing ? QString() : why);
}

QChar typedChar(QChar c)
{
    if (isDigit(c))
        return c;
    if (c == u'.' || c == u',' || c == u'/' || c == u'-')
        return u'.';
    // Letters make no date: they are shown as typed, so the field can refuse them rather than drop them unseen.
    if (c.isLetter())
        return c;
    return {};
}

DateStep typeCharacter(const DateField &field, DateTypingState s, QChar c)
{
    c = typedChar(c);
    if (c.isNull())
        return step(DateStep::Own, s);
    if (!s.typing) {
        if (s.justTaken && c == u'.') {
            s.justTaken = false;
            return step(DateStep::Shown, s);
        }
        // A "." before anything is typed is the field's own step to its next part.
        if (c == u'.' && !field.blank)
            return step(DateStep::Own, s);
        beginRun(field, s);
    }
    s.justTaken = false;
    if (s.run.size() < 16)
        s.run += c;
    const bool whole = compose(s);
    if (!complete(s.text))
        return step(DateStep::Shown, s);
    if (whole) {
        DateStep settled = settle(field, s, true, false);
        settled.state.justTaken = settled.outcome == DateStep::Taken && !s.text.endsWith(u'.');
        return settled;
    }
    Shape shape;
    Shape::of(s.text, shape);
    // The year complete as the last thing typed into it: the date is taken at once, as one typed whole is.
    if (isDigit(c) && s.cursor == shape.end(2) && shape.parts[2].size() == 4) {
        QDate date;
        if (readTypedDate(field, s.text, date).isEmpty()) {
            DateTypingState taken = shownAnew(field, date);
            taken.justTaken = true;
            return step(DateStep::Taken, taken, date);
        }
    }
    return step(DateStep::Shown, s);
}

} // namespace

DateTypingState DateTypingState::of(const DateField &field)
{
    DateTypingState s;
    s.text = field.ownText;
    s.cursor = int(s.text.size());
    s.anchor = 0;
    return s;
}

QString readTypedDate(const DateField &field, const QString &text, QDate &date, bool closing)
{
    static const QRegularExpression dayAndMonth(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.?$"));
    const QString typed = text.trimmed();
    QDate read;
    if (complete(typed)) {
        const QStringList parts = typed.split(u'.');
        read = QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
    } else if (const QRegularExpressionMatch m = dayAndMonth.match(typed); m.hasMatch() && !closing) {
        read = QDate(field.thisYear, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (!read.isValid())
        return QStringLiteral("„%1“ nije datum (dd.mm.gggg.).").arg(text);
    if (read < field.minimum || read > field.maximum)
        return QStringLiteral("%1 nije između %2 i %3.")
            .arg(text::formatShortDate(read), text::formatShortDate(field.minimum),
                 text::formatShortDate(field.maximum));
    date = read;
    return {};
}

DateStep applyDateGesture(const DateField &field, const DateTypingState &state, const DateGesture &gesture)
{
    DateTypingState s = state;
    switch (gesture.kind) {
    case DateGesture::Character:
        return typeCharacter(field, s, gesture.character);
    case DateGesture::Paste: {
        DateStep last = step(DateStep::Own, s);
        for (const QChar c : gesture.text.trimmed()) {
            const DateStep next = typeCharacter(field, last.state, c);
            if (next.outcome == DateStep::Own)
                continue;
            last = next;
            if (last.outcome == DateStep::Taken || last.outcome == DateStep::Kept)
                break;
        }
        return last;
    }
    case DateGesture::Backspace:
    case DateGesture::Delete: {
        s.justTaken = false;
        if (gesture.kind == DateGesture::Backspace && s.typing && !s.run.isEmpty()) {
            s.run.chop(1);
            compose(s);
            return step(DateStep::Shown, s);
        }
        if (!s.typing && field.blank)
            return step(DateStep::Own, s);
        const bool wasTyping = s.typing;
        if (!erase(s, gesture.kind == DateGesture::Backspace))
            return step(wasTyping ? DateStep::Shown : DateStep::Own, s);
        s.typing = true;
        return step(DateStep::Shown, s);
    }
    case DateGesture::Click:
        s.justTaken = false;
        s.cursor = gesture.at;
        s.anchor = gesture.anchor;
        if (s.typing)
            beginRun(field, s);
        return step(DateStep::Shown, s);
    case DateGesture::DoubleClick: {
        if (!s.typing && field.blank)
            return step(DateStep::Own, s);
        s.justTaken = false;
        const QString &text = s.text;
        const int at = std::clamp(gesture.at, 0, int(text.size()));
        Shape shape;
        int begin = 0, end = int(text.size());
        if (Shape::of(text, shape)) {
            const int part = Shape::at(text, at);
            begin = shape.start(part);
            end = shape.end(part);
        } else {
            begin = int(text.left(at).lastIndexOf(u'.')) + 1;
            const int dot = int(text.indexOf(u'.', at));
            end = dot < 0 ? int(text.size()) : dot;
        }
        s.anchor = begin;
        s.cursor = end;
        if (s.typing)
            beginRun(field, s);
        return step(DateStep::Shown, s);
    }
    case DateGesture::Enter:
        if (!s.typing)
            return step(DateStep::Own, s);
        return settle(field, s, true, false);
    case DateGesture::Leave:
    case DateGesture::Close:
        if (!s.typing)
            return step(DateStep::Own, DateTypingState::of(field));
        return settle(field, s, false, gesture.kind == DateGesture::Close);
    case DateGesture::Escape:
        if (!s.typing)
            return step(DateStep::Own, s);
        return step(DateStep::Dropped, DateTypingState::of(field));
    }
    return step(DateStep::Own, s);
}

} // namespace ui
