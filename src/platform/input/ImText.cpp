#include "platform/input/ImText.h"

#include "platform/sys/Sys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace vk::input {

namespace {
vk::sys::TextMeasure measureOf(LengthUnit unit)
{
    return unit == LengthUnit::Bytes ? vk::sys::TextMeasure::Cp932Bytes : vk::sys::TextMeasure::Chars;
}

// The half-width form of a full-width letter, digit or sign (U+FF01 to
// U+FF5E); any other character as it is.
QChar halfWidthForm(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0xFF01 && u <= 0xFF5E ? QChar(char16_t(u - 0xFF01 + 0x21)) : c;
}

QString keepSet(const QString& s, CharSet set)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = set == CharSet::Any ? s.at(i) : halfWidthForm(s.at(i));
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            if (set == CharSet::Any)
                out += s.mid(i, 2);
            ++i;
            continue;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;  // control characters never enter a one-line box
        if (set == CharSet::HalfWidth && !vk::sys::IsHalfWidth(c))
            continue;
        if (set == CharSet::Digits && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            continue;
        out += c;
    }
    return out;
}
}  // namespace

int measureText(const QString& s, LengthUnit unit)
{
    return vk::sys::MeasureText(s, measureOf(unit));
}

QString filterEdit(const QString& before, const QString& after, CharSet set, int limit, LengthUnit unit,
                   int* insertEnd)
{
    int p = 0;
    const int n = int(std::min(before.size(), after.size()));
    while (p < n && before.at(p) == after.at(p))
        ++p;
    int s = 0;
    while (s < n - p && before.at(before.size() - 1 - s) == after.at(after.size() - 1 - s))
        ++s;
    // Never split a surrogate pair at the edges of the inserted part.
    if (p > 0 && after.at(p - 1).isHighSurrogate())
        --p;
    if (s > 0 && after.at(after.size() - s).isLowSurrogate())
        --s;
    const QString head = after.left(p);
    const QString tail = after.right(s);
    QString inserted = after.mid(p, after.size() - p - s);
    inserted = keepSet(inserted, set);
    if (limit > 0) {
        const int room = limit - measureText(head + tail, unit);
        // Cut between whole characters of the text as it reads with the
        // head before the inserted part: a mark typed after a letter
        // belongs to that letter.
        if (measureText(inserted, unit) > room)
            inserted.truncate(vk::sys::CutWithin(head + inserted, head.size(), std::max(room, 0), measureOf(unit)) -
                              head.size());
    }
    if (insertEnd)
        *insertEnd = int(head.size() + inserted.size());
    return head + inserted + tail;
}

TextFilter::TextFilter(QLineEdit* edit) : QValidator(edit), last_(edit->text())
{
    QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
}

QValidator::State TextFilter::validate(QString& input, int& pos) const
{
    if (bypass || input == last_)
        return Acceptable;
    int end = 0;
    const QString kept = filterEdit(last_, input, set, limit, unit, &end);
    if (kept != input) {
        // A character taken in its half-width form is no refusal; one left
        // out or cut is.
        if (kept.size() != input.size())
            vk::sys::Beep();
        if (kept == last_)
            return Invalid;  // nothing of the edit is kept
        input = kept;
        pos = end;
    }
    return Acceptable;
}

ImText::ImText(QWidget* parent) : FieldBox(parent)
{
    filter_ = new TextFilter(this);
    setValidator(filter_);
}

void ImText::setLengthLimit(int limit, LengthUnit unit)
{
    filter_->limit = limit;
    filter_->unit = unit;
}

void ImText::setImeMode(ImeMode m)
{
    ime_ = m;
    applyImeMode(this, m);
}

void ImText::setBackColor(quint32 winRgb)
{
    back_ = winRgb;
    setBoxBackColor(this, winRgb);
}

void ImText::setText(const QString& t)
{
    filter_->bypass = true;
    QLineEdit::setText(t);
    filter_->bypass = false;
}

void ImText::focusInEvent(QFocusEvent* e)
{
    applyImeMode(this, ime_);
    QLineEdit::focusInEvent(e);
    emit focusEntered();
}

ImTextArea::ImTextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void ImTextArea::setImeMode(ImeMode m)
{
    ime_ = m;
    applyImeMode(this, m);
}

void ImTextArea::setBackColor(quint32 winRgb)
{
    back_ = winRgb;
    setBoxBackColor(this, winRgb);
}

void ImTextArea::focusInEvent(QFocusEvent* e)
{
    applyImeMode(this, ime_);
    QPlainTextEdit::focusInEvent(e);
}

}  // namespace vk::input
