#pragma once
// The number box: a range, a display format and an empty state distinct
// from 0.
//
//   auto* n = new vk::input::ImNumber(panel);
//   n->setRange(0, 99);
//   n->setDisplayFormat("##");     // "####0", "#,##0", "#,##0.00", ...
//   n->setValue(5);                // value() == 5; setValue(QVariant()) empties
//   n->value().isNull()            // true while the box is empty
//
// While the box has the focus it shows the bare number and takes what is
// typed as it stands (full-width digits as digits). Leaving the box (or
// Enter) takes the text as the box's number and formats it: a number of the
// range with no more decimals than the format shows ("8.0" is 8 in a box of
// whole numbers); a sign or point alone leaves the box empty; any other text
// ("8.5" or "-5" in a box of whole numbers 0 to 99, "5OO") is refused with a
// message that gives the range: the box keeps the number it had, and the
// text stays as typed with the focus in the box (FieldBox), so that a
// command pressed meanwhile does not run.
// The box shows its value through the program's one formatter
// (platform/sys/Format.h), a zero with at least one digit; a number wider
// than the box is drawn whole, condensed to the box's width.
#include "platform/input/InputCommon.h"

#include <QLineEdit>
#include <QVariant>

namespace vk::input {

class ImNumber : public FieldBox {
    Q_OBJECT
public:
    explicit ImNumber(QWidget* parent = nullptr);

    void setRange(double min, double max);
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setDisplayFormat(const QString& f);
    QString displayFormat() const { return format_; }

    // Null when empty; a whole number (qlonglong) for a format without
    // decimals, otherwise a double. A number still being typed counts, also
    // when the focus went to another window before it left the box.
    QVariant value() const;
    // Null empties the box; a number is shown as given (a value set by the
    // program is not forced into the range).
    void setValue(const QVariant& v);
    bool isEmpty() const { return value().isNull(); }

    void setBackColor(quint32 winRgb);
    quint32 backColor() const { return back_; }

signals:
    void valueChanged();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    class Check;
    bool commit();
    bool commitField() override { return commit(); }
    void showValue() override;
    QString editText() const;
    QVariant parse(const QString& t, bool* ok) const;
    // The value the text in the box stands for (what leaving it would keep).
    QVariant pendingValue() const;
    // Says what the box takes ("0 から 99 までの整数を…").
    QString refusalText(const QString& typed) const override;

    Check* check_ = nullptr;
    double min_ = -999999999.0, max_ = 999999999.0;
    QString format_ = QStringLiteral("#,##0");
    QVariant value_;
    quint32 back_ = 0xFFFFFF;
    friend class Check;
};

}  // namespace vk::input
