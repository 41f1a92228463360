/*
 * Reads typed or picked dates and typed times, keeps them as QDate or QTime, and writes them back
 * as formatted text. Typed text passes a character check, then parseDateInput or parseTimeInput
 * when commit runs; a calendar pick and a changed text both end in setValue, which stores, redraws
 * and then signals. Until commit, value() reads the text still being typed without storing it, and
 * falls back to the stored value when the text cannot be read. The time box follows the same path
 * with a simpler parser, no settable range and no calendar.
 */
#include "platform/input/ImDate.h"

#include "platform/forms/Form.h"
#include "platform/sys/Sys.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <span>

namespace vk::input {

namespace {
using vk::sys::Era;

// The eras a date box reads by name or letter: those of the days it can
// take, from 明治 (whose first day is the first day a box takes) on.
std::span<const Era> boxEras()
{
    // Built once and pointing into the vector behind Eras(), so that vector must not move or
    // change afterwards, and EraOf must return an element of it. Without a matching era the span
    // is empty and no era name or letter is read.
    static const std::span<const Era> eras = [] {
        const std::vector<Era>& all = vk::sys::Eras();
        const Era* first = vk::sys::EraOf(QDate(1868, 9, 8));
        return first ? std::span<const Era>(first, all.data() + all.size()) : std::span<const Era>();
    }();
    return eras;
}

// Characters a date box lets through while typing.
bool dateChar(QChar c)
{
    // Characters are tested one by one, so 令 and 和 pass separately and in any order; whether they
    // form an era name is left to parseDateInput.
    static const QString extra = [] {
        QString s = QString::fromUtf8(" /.-年月日元");
        for (const Era& e : boxEras())
            s += e.name + e.letter + e.letter.toLower();
        return s;
    }();
    return c.isDigit() || extra.contains(c);
}
}  // namespace

QDate parseDateInput(const QString& text, bool eraBox, const QDate& today)
{
    QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    if (t.isEmpty())
        return {};
    const Era* era = nullptr;
    for (const Era& e : boxEras()) {
        if (t.startsWith(e.name)) {
            era = &e;
            t = t.mid(e.name.size());
            break;
        }
    }
    // Limited to ASCII letters because a kanji such as 年 is a letter too; that one falls through
    // to the pattern check below. A Latin letter that belongs to no era makes the whole text
    // invalid.
    if (!era && t.at(0).isLetter() && t.at(0).unicode() < 0x80) {
        for (const Era& e : boxEras())
            if (e.letter.compare(t.at(0), Qt::CaseInsensitive) == 0)
                era = &e;
        if (!era)
            return {};
        t = t.mid(1);
    }
    // "令和元年5月1日" is "1年5月1日" by now and gives the groups 1, 5 and 1.
    t.replace(QString::fromUtf8("元"), "1");
    // Whatever else is left must be digits and separators.
    static const QRegularExpression rest(QString::fromUtf8("^[0-9 /.\\-年月日]*$"));
    if (!rest.match(t).hasMatch())
        return {};

    // Just the runs of digits count, not which separators stand between them: "2026-12/16" and
    // "2026年12月16日" give the same three groups.
    QStringList groups;
    static const QRegularExpression digits("[0-9]+");
    for (auto it = digits.globalMatch(t); it.hasNext();)
        groups << it.next().captured();

    QString y, m, d;
    if (groups.size() == 3) {
        y = groups[0], m = groups[1], d = groups[2];
    } else if (groups.size() == 1 && groups[0].size() == 8 && !era) {
        // "20261216" splits into 2026, 12 and 16. After an era this form is refused, as an era
        // year has at most two digits.
        y = groups[0].left(4), m = groups[0].mid(4, 2), d = groups[0].mid(6, 2);
    } else if (groups.size() == 1 && groups[0].size() == 6) {
        y = groups[0].left(2), m = groups[0].mid(2, 2), d = groups[0].mid(4, 2);
    } else {
        return {};
    }

    int year = y.toInt();
    if (era) {
        if (y.size() > 2 || year < 1)
            return {};
        // Year 1 is the year the era starts in, hence the minus one: "R081216" gives 2019 + 8 - 1
        // = 2026.
        year = era->start.year() + year - 1;
    } else if (y.size() <= 2) {
        if (eraBox) {
            const Era* cur = vk::sys::EraOf(today);
            if (!cur || year < 1)
                return {};
            year = cur->start.year() + year - 1;
        } else {
            // 29 becomes 2029 and 30 becomes 1930. Years of three or four digits skip this branch
            // and stand as typed.
            year = year < 30 ? 2000 + year : 1900 + year;
        }
    }
    // QDate turns an impossible day such as 2026/2/30 into an invalid date. A run of digits too
    // long for an int reads as 0, which QDate refuses as well.
    return QDate(year, m.toInt(), d.toInt());
}

// ---- the date box --------------------------------------------------------------

class ImDate::Check : public QValidator {
public:
    using QValidator::QValidator;
    // Set while showValue writes the box's own text, so that a pattern holding a character outside
    // dateChar neither beeps nor counts as invalid input.
    bool bypass = false;
    State validate(QString& input, int& pos) const override
    {
        if (bypass)
            return Acceptable;
        for (QChar c : input.normalized(QString::NormalizationForm_KC))
            if (!dateChar(c)) {
                vk::sys::Beep();
                // Invalid makes QLineEdit drop the whole edit, so a paste with one refused
                // character changes nothing.
                return Invalid;
            }
        return Intermediate;
    }
};

// The calendar window, owned by the box as its Qt parent. As a Qt::Popup it closes on a press
// outside it, and the box then keeps its date.
class ImDate::Popup : public QFrame {
public:
    explicit Popup(ImDate* box) : QFrame(box, Qt::Popup), box_(box)
    {
        setObjectName("CalendarPopup");
        setFrameShape(QFrame::Box);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(2, 2, 2, 2);
        auto* head = new QHBoxLayout;
        auto* prev = new QToolButton(this);
        prev->setObjectName("cmdPrevMonth");
        prev->setArrowType(Qt::LeftArrow);
        auto* next = new QToolButton(this);
        next->setObjectName("cmdNextMonth");
        next->setArrowType(Qt::RightArrow);
        caption = new QLabel(this);
        caption->setObjectName("lblCaption");
        caption->setAlignment(Qt::AlignCenter);
        head->addWidget(prev);
        head->addWidget(caption, 1);
        head->addWidget(next);
        v->addLayout(head);
        cal = new QCalendarWidget(this);
        cal->setObjectName("Calendar");
        cal->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
        // The row built above replaces the calendar's own bar, so that the month can be shown in
        // the box's caption format.
        cal->setNavigationBarVisible(false);
        cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        v->addWidget(cal);
        connect(prev, &QToolButton::clicked, cal, &QCalendarWidget::showPreviousMonth);
        connect(next, &QToolButton::clicked, cal, &QCalendarWidget::showNextMonth);
        connect(cal, &QCalendarWidget::currentPageChanged, this, [this](int, int) { updateCaption(); });
        // A click and Enter both choose. Should both signals arrive for one pick, the second
        // setValue finds the same date and emits no further valueChanged.
        connect(cal, &QCalendarWidget::clicked, this, [this](const QDate& d) { choose(d); });
        connect(cal, &QCalendarWidget::activated, this, [this](const QDate& d) { choose(d); });
    }
    void updateCaption()
    {
        // The first of the month stands for the whole month, so a month in which the era changes
        // is named after the era of its first day.
        caption->setText(vk::sys::FormatDate(QDate(cal->yearShown(), cal->monthShown(), 1), box_->caption_));
    }
    void choose(const QDate& d)
    {
        // Hidden first, so that the popup no longer holds mouse and keyboard when valueChanged
        // handlers run and the box takes the focus.
        hide();
        box_->setValue(d);
        box_->setFocus(Qt::PopupFocusReason);
    }
    QCalendarWidget* cal = nullptr;
    QLabel* caption = nullptr;

private:
    ImDate* box_;
};

ImDate::ImDate(QWidget* parent) : FieldBox(parent)
{
    // Must exist before the first showValue, which uses it unchecked.
    check_ = new Check(this);
    setValidator(check_);
    auto* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName("actCalendar");
    connect(drop, &QAction::triggered, this, [this] { showCalendar(); });
    applyImeMode(this, ImeMode::Disabled);
}

bool ImDate::eraBox() const
{
    // The input format alone decides: "ggg ee年mm月dd日" makes an era box, "yyyy/mm/dd" a western
    // one, whatever the display format is.
    return input_.contains('g', Qt::CaseInsensitive) || input_.contains('e', Qt::CaseInsensitive);
}

void ImDate::setFormats(const QString& input, const QString& display, const QString& caption)
{
    input_ = input;
    display_ = display;
    caption_ = caption;
    // Rewrites the text from the stored date, so typing not yet committed is lost when the formats
    // change.
    showValue();
}

void ImDate::setInputFormat(const QString& f)
{
    input_ = f;
    showValue();
}

void ImDate::setDisplayFormat(const QString& f)
{
    display_ = f;
    showValue();
}

// Both ends belong to the range. A date already held is not checked again here; the new limits
// count from the next setValue or newly typed text.
void ImDate::setRange(const QDate& min, const QDate& max)
{
    min_ = min;
    max_ = max;
}

QVariant ImDate::value() const
{
    QDate d = value_;
    if (typing() && !isReadOnly()) {
        const QString t = text().trimmed();
        // Text equal to the stored date's own form is not parsed again, as a short format can lose
        // information: 1925/03/01 shown as "25/03/01" would read back as 2025.
        if (t.isEmpty())
            d = QDate();
        else if (t != vk::sys::FormatDate(value_, input_)) {
            const QDate p = parseDateInput(t, eraBox());
            if (p.isValid() && p >= min_ && p <= max_)
                d = p;
        }
    }
    return d.isValid() ? QVariant(d) : QVariant();
}

void ImDate::setValue(const QVariant& v)
{
    QDate d;
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    if (d.isValid() && (d < min_ || d > max_))
        d = QDate();
    const bool changed = d != value_;
    value_ = d;
    // Redrawn even when the date is the same, so that a typed variant such as "R8/12/16" gets the
    // box's format. The signal comes last, when value and text already agree.
    showValue();
    if (changed)
        emit valueChanged();
}

void ImDate::showValue()
{
    check_->bypass = true;
    // The focus picks the pattern: input while the box has it, display otherwise.
    QLineEdit::setText(vk::sys::FormatDate(value_, hasFocus() ? input_ : display_));
    check_->bypass = false;
}

bool ImDate::commit()
{
    const QString t = text().trimmed();
    if (t.isEmpty()) {
        setValue(QVariant());
        return true;
    }
    // Unchanged text is accepted without parsing, which also keeps a date that a later setRange
    // has put outside the limits. Both patterns are compared because either may have written the
    // text.
    if (t == vk::sys::FormatDate(value_, input_) || t == vk::sys::FormatDate(value_, display_)) {
        showValue();
        return true;
    }
    const QDate d = parseDateInput(t, eraBox());
    // Checked before setValue, which would empty the box for a date outside the range instead of
    // refusing it.
    if (!d.isValid() || d < min_ || d > max_)
        return false;  // the box keeps its date
    setValue(d);
    return true;
}

QString ImDate::refusalText(const QString& typed) const
{
    // The limits are written in the input pattern, so the message also shows a form that can be
    // typed.
    return QStringLiteral("「") + typed.trimmed() + QStringLiteral("」は入力できません。\n") +
           vk::sys::FormatDate(min_, input_) + QStringLiteral(" から ") + vk::sys::FormatDate(max_, input_) +
           QStringLiteral(" までの日付を入力してください。");
}

void ImDate::setBackColor(quint32 winRgb)
{
    back_ = winRgb;
    setBoxBackColor(this, winRgb);
}

void ImDate::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // The drop-down button takes no focus: the control that has it is left
    // first, as a click on the box would leave it (a box that refuses its
    // text keeps the focus, and no calendar opens).
    if (!hasFocus() && !vk::LeaveFocusedControl(this, Qt::MouseFocusReason))
        return;
    if (!popup_)
        popup_ = new Popup(this);
    // The range goes first, since the calendar holds its selected date within the range it has at
    // that moment. All this is set on each opening because range and date may have changed since
    // the last.
    popup_->cal->setDateRange(min_, max_);
    // An empty box opens on today's month, but nothing is stored until a day is chosen.
    const QDate shown = value_.isValid() ? value_ : QDate::currentDate();
    popup_->cal->setSelectedDate(shown);
    popup_->cal->setCurrentPage(shown.year(), shown.month());
    // Needed although page changes update the caption: reopening on the same month sends no page
    // change, and the caption format may be new.
    popup_->updateCaption();
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    popup_->cal->setFocus();
}

// Null until the calendar has been opened once; afterwards the popup is kept, even while hidden.
QWidget* ImDate::calendarPopup() const
{
    return popup_;
}

QCalendarWidget* ImDate::calendar() const
{
    return popup_ ? popup_->cal : nullptr;
}

QString ImDate::calendarCaption() const
{
    return popup_ ? popup_->caption->text() : QString();
}

void ImDate::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) {
        showCalendar();
        e->accept();
        return;
    }
    FieldBox::keyPressEvent(e);
}

void ImDate::focusInEvent(QFocusEvent* e)
{
    applyImeMode(this, ImeMode::Disabled);
    QLineEdit::focusInEvent(e);
    // Entering the box swaps the display pattern for the input pattern. Otherwise the text is left
    // alone, so that half-typed input survives.
    if (enteredAnew(e))
        showValue();
}

// ---- the time box ----------------------------------------------------------------

QTime parseTimeInput(const QString& text)
{
    const QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    static const QRegularExpression withColon("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$");
    // The last two digits are the minutes: "930" is 9:30 and "1230" is 12:30. One or two digits
    // alone match neither pattern.
    static const QRegularExpression bare("^(\\d{1,2})(\\d{2})$");
    QRegularExpressionMatch m = withColon.match(t);
    if (!m.hasMatch())
        m = bare.match(t);
    if (!m.hasMatch())
        return {};
    // Without a seconds part the last captured group is 2, and the seconds are 0. QTime makes
    // values such as 25:00 or 12:60 invalid.
    const int s = m.lastCapturedIndex() >= 3 ? m.captured(3).toInt() : 0;
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), s);
}

ImTime::ImTime(QWidget* parent) : FieldBox(parent)
{
    // Eight characters hold "hh:mm:ss". Full-width digits and colons are listed because they are
    // converted later, in parseTimeInput.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString::fromUtf8("^[0-9０-９:：]{0,8}$")), this));
    applyImeMode(this, ImeMode::Disabled);
}

void ImTime::setFormat(const QString& f)
{
    format_ = f;
    showValue();
}

QVariant ImTime::value() const
{
    QTime t = value_;
    if (typing()) {
        const QString s = text().trimmed();
        if (s.isEmpty())
            t = QTime();
        else if (QTime p = parseTimeInput(s); p.isValid())
            t = p;
    }
    return t.isValid() ? QVariant(t) : QVariant();
}

void ImTime::setValue(const QVariant& v)
{
    QTime t;
    if (v.typeId() == QMetaType::QTime)
        t = v.toTime();
    else if (v.typeId() == QMetaType::QDateTime)
        t = v.toDateTime().time();
    const bool changed = t != value_;
    value_ = t;
    showValue();
    if (changed)
        emit valueChanged();
}

void ImTime::showValue()
{
    if (!value_.isValid()) {
        QLineEdit::setText(QString());
        return;
    }
    QString f = format_;
    f.replace("nn", "mm");  // nn: the patterns' minutes
    QLineEdit::setText(value_.toString(f));
}

bool ImTime::commit()
{
    const QString s = text().trimmed();
    if (s.isEmpty()) {
        setValue(QVariant());
        return true;
    }
    const QTime t = parseTimeInput(s);
    if (!t.isValid())
        return false;  // the box keeps its time
    // Also brings the text into the box's format: "930" is stored as 9:30 and shown as "09:30"
    // under "hh:nn".
    setValue(t);
    return true;
}

QString ImTime::refusalText(const QString& typed) const
{
    // Two colons, as in "hh:nn:ss", mean that the format shows seconds; the message then gives its
    // limits with seconds too.
    const bool seconds = format_.count(':') > 1;
    return QStringLiteral("「") + typed.trimmed() + QStringLiteral("」は入力できません。\n") +
           (seconds ? QStringLiteral("00:00:00 から 23:59:59") : QStringLiteral("00:00 から 23:59")) +
           QStringLiteral(" までの時刻を入力してください。");
}

}  // namespace vk::input
