#include "platform/input/ImNumber.h"

#include "platform/sys/Sys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QValidator>
#include <cmath>

namespace vk::input {

int decimalsOf(const QString& format)
{
    const int dot = int(format.indexOf('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < format.size(); ++i)
        if (format.at(i) == '#' || format.at(i) == '0')
            ++n;
    return n;
}

QString formatNumber(double v, const QString& format)
{
    const int dec = decimalsOf(format);
    const int dot = int(format.indexOf('.'));
    const QString intPart = dot < 0 ? format : format.left(dot);
    const bool groups = intPart.contains(',');
    const int minInt = std::max(1, int(intPart.count('0')));
    int minDec = 0;
    if (dot >= 0)
        for (int i = dot + 1; i < format.size() && format.at(i) == '0'; ++i)
            ++minDec;

    // Round half away from zero at the format's decimals.
    const double scale = std::pow(10.0, dec);
    const double r = std::round(std::fabs(v) * scale + 1e-9) / scale;
    const bool neg = v < 0 && r != 0;
    QString digits = QString::number(r, 'f', dec);
    QString ip = digits, fp;
    if (dec > 0) {
        ip = digits.section('.', 0, 0);
        fp = digits.section('.', 1, 1);
        while (fp.size() > minDec && fp.endsWith('0'))
            fp.chop(1);
    }
    ip = ip.rightJustified(minInt, '0');
    if (groups) {
        QString g;
        for (int i = 0; i < ip.size(); ++i) {
            if (i > 0 && (ip.size() - i) % 3 == 0)
                g += ',';
            g += ip.at(i);
        }
        ip = g;
    }
    QString out = neg ? "-" + ip : ip;
    if (!fp.isEmpty())
        out += "." + fp;
    return out;
}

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
        const int dec = decimalsOf(box_->format_);
        const QString re = dec > 0 ? QString("^-?\\d*(\\.\\d{0,%1})?$").arg(dec) : QString("^-?\\d*$");
        if (!QRegularExpression(re).match(t).hasMatch()) {
            vk::sys::Beep();
            return Invalid;
        }
        if (t.startsWith('-') && box_->min_ >= 0) {
            vk::sys::Beep();
            return Invalid;
        }
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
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
    if (!v.isNull() && v.isValid()) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            nv = decimalsOf(format_) == 0 ? QVariant(qlonglong(std::llround(d))) : QVariant(d);
    }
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
    if (value_.isNull())
        return {};
    if (decimalsOf(format_) == 0)
        return QString::number(value_.toLongLong());
    QString s = QString::number(value_.toDouble(), 'f', decimalsOf(format_));
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s;
}

void ImNumber::showValue()
{
    check_->bypass = true;
    if (hasFocus())
        QLineEdit::setText(editText());
    else
        QLineEdit::setText(value_.isNull() ? QString() : formatNumber(value_.toDouble(), format_));
    check_->bypass = false;
}

QVariant ImNumber::parse(const QString& t, bool* ok) const
{
    *ok = true;
    const QString s = QString(t).remove(',').trimmed();
    if (s.isEmpty())
        return {};
    const double d = s.toDouble(ok);
    if (!*ok || d < min_ || d > max_) {
        *ok = false;
        return {};
    }
    return decimalsOf(format_) == 0 ? QVariant(qlonglong(std::llround(d))) : QVariant(d);
}

QVariant ImNumber::pendingValue() const
{
    bool ok = false;
    const QVariant v = parse(text(), &ok);
    if (ok)
        return v;
    // A partial entry ("-", ".") leaves the box empty; a number outside the
    // range keeps the value the box had.
    bool isNum = false;
    QString(text()).remove(',').trimmed().toDouble(&isNum);
    return isNum ? value_ : QVariant();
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

}  // namespace vk::input
