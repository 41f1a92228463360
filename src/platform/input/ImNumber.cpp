#include "platform/input/ImNumber.h"

#include "platform/sys/Format.h"
#include "platform/sys/Sys.h"
#include "platform/sys/TextFit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QRegularExpression>
#include <QValidator>
#include <cmath>

namespace vk::input {

namespace {

// A value as the box keeps it: a whole number for a format without decimals
// (rounded by the formatter's rule), otherwise the number itself.
QVariant boxValue(double d, const QString& format)
{
    if (vk::sys::PatternDecimals(format) != 0)
        return d;
    if (std::fabs(d) < 9.0e14)
        return qlonglong(vk::sys::RoundHalfAway(vk::Currency::fromDouble(d), 0).truncated());
    return qlonglong(std::llround(d));
}

// A sign or a point alone: a number begun and given up, which leaves the box
// empty.
bool partialEntry(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[-+]?\\.?$"));
    return re.match(t.normalized(QString::NormalizationForm_KC).trimmed()).hasMatch();
}

// Whether a number has no more decimals than the box shows.
bool fitsDecimals(double d, int decimals)
{
    const double scaled = d * std::pow(10.0, decimals);
    return std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled));
}

}  // namespace

// Takes what is typed as it stands, so that a refused character never joins
// the digits around it into another number ("8.0" is never 80): full-width
// digits, signs and points count as their half-width forms; grouping commas
// and control characters (a pasted line end) are left out. Whether the text
// is a number the box takes is decided when the box is left.
class ImNumber::Check : public QValidator {
public:
    explicit Check(ImNumber* box) : QValidator(box) {}
    bool bypass = false;
    State validate(QString& input, int& pos) const override
    {
        if (bypass)
            return Acceptable;
        QString t = input.normalized(QString::NormalizationForm_KC);
        t.removeIf([](QChar c) { return c == QLatin1Char(',') || c.unicode() < 0x20 || c.unicode() == 0x7F; });
        if (t != input) {
            pos = std::min<int>(pos, int(t.size()));
            input = t;
        }
        return Acceptable;
    }
};

ImNumber::ImNumber(QWidget* parent) : FieldBox(parent)
{
    check_ = new Check(this);
    setValidator(check_);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyImeMode(this, ImeMode::Disabled);
}

void ImNumber::setRange(double min, double max)
{
    min_ = min;
    max_ = max;
}

void ImNumber::setDisplayFormat(const QString& f)
{
    format_ = f;
    showValue();
}

void ImNumber::setValue(const QVariant& v)
{
    QVariant nv;
    double d = 0;
    if (vk::sys::ToNumber(v, &d))
        nv = boxValue(d, format_);
    const bool changed = nv != value_ || nv.isNull() != value_.isNull();
    value_ = nv;
    showValue();
    if (changed)
        emit valueChanged();
}

void ImNumber::setBackColor(quint32 winRgb)
{
    back_ = winRgb;
    setBoxBackColor(this, winRgb);
}

QString ImNumber::editText() const
{
    // The bare number: no separators, the decimals it has.
    const int dec = vk::sys::PatternDecimals(format_);
    return vk::sys::FormatNumber(value_, dec > 0 ? "0." + QString(dec, '#') : QStringLiteral("0"));
}

void ImNumber::showValue()
{
    check_->bypass = true;
    if (hasFocus())
        QLineEdit::setText(editText());
    else
        QLineEdit::setText(vk::sys::FormatNumber(value_, format_, {.leadingDigit = true}));
    check_->bypass = false;
}

QVariant ImNumber::parse(const QString& t, bool* ok) const
{
    *ok = true;
    if (t.trimmed().isEmpty())
        return {};
    double d = 0;
    *ok = vk::sys::ParseNumber(t, &d) && d >= min_ && d <= max_ &&
          fitsDecimals(d, vk::sys::PatternDecimals(format_));
    if (!*ok)
        return {};
    return boxValue(d, format_);
}

QVariant ImNumber::pendingValue() const
{
    bool ok = false;
    const QVariant v = parse(text(), &ok);
    if (ok)
        return v;
    // A sign or point alone leaves the box empty; any other text that is not
    // a number the box takes keeps the value the box had.
    return partialEntry(text()) ? QVariant() : value_;
}

QVariant ImNumber::value() const
{
    // While the box is being typed in, its text counts.
    return typing() ? pendingValue() : value_;
}

QString ImNumber::refusalText(const QString& typed) const
{
    const int dec = vk::sys::PatternDecimals(format_);
    const QString range = vk::sys::PlainNumber(min_) + QStringLiteral(" から ") + vk::sys::PlainNumber(max_);
    const QString what = dec == 0 ? QStringLiteral(" までの整数を入力してください。")
                                  : QStringLiteral(" までの数値を入力してください（小数は%1桁まで）。").arg(dec);
    return QStringLiteral("「") + typed.trimmed() + QStringLiteral("」は入力できません。\n") + range + what;
}

bool ImNumber::commit()
{
    bool ok = false;
    const QString typed = text();
    parse(typed, &ok);
    if (!ok && !partialEntry(typed)) {
        // The number the box was given, left as it shows it, is kept even
        // where it could not be typed (a stored counter raised past the
        // range by a longer number saved elsewhere): only a typed text is
        // refused.
        if (!value_.isNull() &&
            (typed == editText() || typed == vk::sys::FormatNumber(value_, format_, {.leadingDigit = true}))) {
            showValue();
            return true;
        }
        return false;  // not a number the box takes: the box keeps the value it had
    }
    setValue(pendingValue());
    return true;
}

void ImNumber::focusInEvent(QFocusEvent* e)
{
    applyImeMode(this, ImeMode::Disabled);
    QLineEdit::focusInEvent(e);
    if (enteredAnew(e)) {
        showValue();
        selectAll();
    }
}

void ImNumber::paintEvent(QPaintEvent* e)
{
    // While typed in, the box scrolls its text as any line does.
    const QString t = text();
    if (hasFocus() || t.isEmpty()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    // The text area of a line edit: its contents less the text margins and
    // the line's own margins of 2 by 1 pixels.
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, this)
                           .marginsRemoved(textMargins())
                           .adjusted(2, 1, -2, -1);
    if (fontMetrics().horizontalAdvance(t) <= area.width()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::Text));
    vk::sys::DrawCondensedText(p, area, QStyle::visualAlignment(layoutDirection(), alignment()), t);
}

}  // namespace vk::input
