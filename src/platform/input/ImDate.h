#pragma once
// The date box and the time box.
//
//   auto* d = new vk::input::ImDate(panel);
//   d->setFormats("ggg ee年mm月dd日", "ggg ee年mm月dd日", "ggg ee年 mm月");  // input, display, caption
//   d->setDate(QDate(2026, 12, 16));   // shows "令和 08年12月16日"
//   d->setNull();                      // no date: value() is a Null QVariant
//
// Formats are the system's date patterns (vk::sys::FormatDate). The box takes
// dates from 1868/09/08 to 2099/12/31 unless setRange says otherwise. A typed
// text is read when the box is left or Enter is pressed (parseDateInput);
// a text that is no date of the range is refused with a message, and the box
// keeps its date (the text stays as typed with the focus in the box, as
// FieldBox says); an emptied box has no date. Alt+Down or the drop-down button opens a
// calendar whose caption follows the caption format.
#include "platform/input/InputCommon.h"

#include <QDate>
#include <QFrame>
#include <QLineEdit>
#include <QTime>
#include <QVariant>

class QCalendarWidget;
class QLabel;

namespace vk::input {

// Reading a typed date:
//  - full-width characters count as their half-width forms; "元" is year 1;
//  - an era may lead the text, by name (明治 大正 昭和 平成 令和) or letter
//    (M T S H R, either case); the year then counts in that era
//    ("R08/12/16", "令和 08年12月16日", "h31.4.30", "R081216"); eras and
//    their first days are those of vk::sys::Eras(), as dates are shown;
//  - otherwise three groups of digits y m d, or 8 digits yyyymmdd, or 6
//    digits (yymmdd, or eemmdd in an era box): a year of three or four digits
//    is a western year; a year of one or two digits is an era year of the era
//    of 'today' in an era box (eraBox), and in a western box a two-digit year
//    below 30 is 20yy, otherwise 19yy.
// Returns an invalid date when the text is no valid date.
QDate parseDateInput(const QString& text, bool eraBox, const QDate& today = QDate::currentDate());

class ImDate : public FieldBox {
    Q_OBJECT
public:
    explicit ImDate(QWidget* parent = nullptr);

    void setFormats(const QString& input, const QString& display, const QString& caption);
    void setInputFormat(const QString& f);
    void setDisplayFormat(const QString& f);
    void setCalendarCaptionFormat(const QString& f) { caption_ = f; }
    QString inputFormat() const { return input_; }
    QString displayFormat() const { return display_; }
    QString calendarCaptionFormat() const { return caption_; }

    void setRange(const QDate& min, const QDate& max);
    QDate minDate() const { return min_; }
    QDate maxDate() const { return max_; }

    // A QDate, or a Null QVariant when the box holds no date.
    QVariant value() const;
    QDate date() const { return value().toDate(); }
    // A QDate or QDateTime sets the date; Null or anything else empties the box.
    // A date outside the range empties it too.
    void setValue(const QVariant& v);
    void setDate(const QDate& d) { setValue(d); }
    void setNull() { setValue(QVariant()); }
    bool isNull() const { return value().isNull(); }

    void setBackColor(quint32 winRgb);
    quint32 backColor() const { return back_; }

    // The drop-down calendar (created on first use).
    void showCalendar();
    QWidget* calendarPopup() const;
    QCalendarWidget* calendar() const;
    QString calendarCaption() const;

signals:
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    class Check;
    class Popup;
    bool commit();
    bool commitField() override { return commit(); }
    QString refusalText(const QString& typed) const override;
    void showValue() override;
    bool eraBox() const;

    Check* check_ = nullptr;
    Popup* popup_ = nullptr;
    QString input_ = QStringLiteral("yyyy/mm/dd");
    QString display_ = QStringLiteral("yyyy/mm/dd");
    QString caption_ = QStringLiteral("yyyy年 mm月");
    QDate min_{1868, 9, 8};
    QDate max_{2099, 12, 31};
    QDate value_;
    quint32 back_ = 0xFFFFFF;
};

// The time box: "hh:nn" (hours and minutes); value() a QTime or Null.
// Typed forms: "h:m", "hh:mm", "hmm", "hhmm"; another text is refused as the
// date box refuses one.
QTime parseTimeInput(const QString& text);

class ImTime : public FieldBox {
    Q_OBJECT
public:
    explicit ImTime(QWidget* parent = nullptr);
    // "hh:nn" or "hh:nn:ss".
    void setFormat(const QString& f);
    QVariant value() const;
    QTime time() const { return value().toTime(); }
    void setValue(const QVariant& v);
    void setTime(const QTime& t) { setValue(t); }
    void setNull() { setValue(QVariant()); }

signals:
    void valueChanged();

private:
    bool commit();
    bool commitField() override { return commit(); }
    QString refusalText(const QString& typed) const override;
    void showValue() override;
    QString format_ = QStringLiteral("hh:nn");
    QTime value_;
};

}  // namespace vk::input
