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

}  // namespace

// Keeps typing to what can still become a number of the range.
class ImNumber::Check : public QValidator {
public:
    explicit Check(ImNumber* box) : QValidator(box), box_(box) {}
    bool bypass = false;
    State validate(QString& input, int& pos) const override
    {
        if (bypass)
            return Acceptable;
        // Full-width digits and signs typed through the input method.
        QString t = input.normalized(QString::NormalizationForm_KC);
        t.remove(',');
        if (t != input) {
            pos = std::min<int>(pos, int(t.size()));
            input = t;
        }
        if (t.isEmpty())
            return Acceptable;
        const int dec = vk::sys::PatternDecimals(box_->format_);
        const QString re = dec > 0 ? QString("^-?\\d*(\\.\\d{0,%1})?$").arg(dec) : QString("^-?\\d*$");
        if (!QRegularExpression(re).match(t).hasMatch()) {
            vk::sys::Beep();
            return Invalid;
        }
        if (t.startsWith('-') && box_->min_ >= 0) {
            vk::sys::Beep();
            return Invalid;
        }
        double v = 0;
        if (!vk::sys::ParseNumber(t, &v))
            return Intermediate;  // "-", "." alone
        if ((v > box_->max_ && v > 0) || (v < box_->min_ && v < 0)) {
            vk::sys::Beep();
            return Invalid;  // more digits only go further out
        }
        if (v < box_->min_ || v > box_->max_)
            return Intermediate;
        return Acceptable;
    }

private:
    ImNumber* box_;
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
    *ok = vk::sys::ParseNumber(t, &d) && d >= min_ && d <= max_;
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
    // A partial entry ("-", ".") leaves the box empty; a number outside the
    // range keeps the value the box had.
    double d = 0;
    return vk::sys::ParseNumber(text(), &d) ? value_ : QVariant();
}

QVariant ImNumber::value() const
{
    // While the box is being typed in, its text counts.
    return typing() ? pendingValue() : value_;
}

void ImNumber::commit()
{
    bool ok = false;
    parse(text(), &ok);
    if (!ok && !text().trimmed().isEmpty() && pendingValue() == value_ && !value_.isNull())
        vk::sys::Beep();
    setValue(pendingValue());
}

void ImNumber::focusInEvent(QFocusEvent* e)
{
    applyImeMode(this, ImeMode::Disabled);
    QLineEdit::focusInEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) {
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
