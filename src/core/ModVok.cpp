// The shared module: number counters, the current customer, code-list
// registration, postal addresses, new codes, tax rate and rounding, dates,
// input lengths and the progress counter.
#include "core/ModVok.h"

#include "platform/sys/Sys.h"
#include "store/CodeListStore.h"
#include "store/Counters.h"
#include "store/CustomerStore.h"
#include "store/PostalStore.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>
#include <cmath>
#include <optional>

// ---- counters -----------------------------------------------------------------

namespace {

// The value of a "Set" as a whole number: a number, or the text of one
// ("009" is 9). Empty text and anything that is not a number give nothing.
std::optional<qint64> wholeNumber(const QVariant& v)
{
    if (vk::isNullValue(v))
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // The bound lies just below the largest qint64, about 9.22e18, so the cast below cannot
        // overflow; infinities and NaN are turned away as well.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            return std::nullopt;
        return static_cast<qint64>(std::nearbyint(d));  // halves to even
    }
    default:
        break;
    }
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The integer reading comes first because a double is exact only up to 2^53 and would alter
    // longer numbers. Text such as "12.5" falls through to the double and gives 12, while "13.5"
    // gives 14.
    const qint64 n = text.toLongLong(&ok);
    if (ok)
        return n;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e18)
        return std::nullopt;
    return static_cast<qint64>(std::nearbyint(d));
}

}  // namespace

QVariant GetSetMax番号(const QVariant& kind, const QVariant& op, const QVariant& value)
{
    // The answer in every case except a Get that works: an empty text rather than a Null, so a
    // caller can tell a proposal by its not being empty.
    const QVariant empty = QString();
    const QString k = kind.toString();
    const QString o = op.toString();
    store::Counter counter;
    if (k == QString::fromUtf8("見積書番号"))
        counter = store::Counter::EstimateNumber;  // 見積書番号max
    else if (k == QString::fromUtf8("顧客コード"))
        counter = store::Counter::CustomerCode;    // 顧客番号MAX
    else
        return empty;
    // Both words are compared exactly, and any other operation ends before the database is
    // touched.
    const bool get = o == QLatin1String("Get");
    const bool set = o == QLatin1String("Set");
    if (!get && !set)
        return empty;

    const auto stored = store::readCounter(DataDB, counter);
    if (!stored) {
        // The settings table cannot be read: no proposal; a number that was
        // used cannot be recorded, and the user is told.
        if (set && wholeNumber(value))
            ReportDbError(QString::fromUtf8("番号を記録"), DataDB);
        return empty;
    }
    // Without a settings row a customer code is neither proposed nor recorded. An estimate number
    // carries on, and a Get with no stored value then proposes 0 + 1 = 1.
    if (!stored->hasRow && counter != store::Counter::EstimateNumber)
        return empty;
    // Get only proposes and stores nothing: with 41 stored it answers 42 each time, until a Set
    // records that 42 was used.
    if (get)
        return stored->value.value_or(0) + 1;
    const auto n = wholeNumber(value);
    if (!n)
        return empty;
    if (!store::raiseCounter(DataDB, counter, *n))
        ReportDbError(QString::fromUtf8("番号を記録"), DataDB);
    return empty;
}

// ---- current customer ---------------------------------------------------------

void Read顧客マスタ(const QString& mode)
{
    // The search key is taken from CurKokyaku itself, so the caller must fill in its code or 顧客名
    // before the call; an unknown mode leaves the record untouched.
    store::CustomerStore customers(DataDB);
    std::optional<store::Customer> found;
    if (mode == QLatin1String("code"))
        found = customers.find(CurKokyaku.code);
    else if (mode == QString::fromUtf8("名称"))
        found = customers.findByName(CurKokyaku.顧客名);  // the first of that name in table order
    else
        return;
    if (!found) {
        // Only the code is reset. The other fields keep the previous customer's values, so a
        // caller has to test for code 0 before using them.
        CurKokyaku.code = 0;
        return;
    }
    const store::Customer& c = *found;
    // A customer without a tax setting of its own takes the company's from JisyaRec, which
    // therefore has to be loaded first.
    auto orSetting = [](const store::Text& t, const QString& setting) {
        const QString v = store::shown(t);
        return v.isEmpty() ? setting : v;
    };
    CurKokyaku.code = c.code;
    CurKokyaku.顧客名 = store::shown(c.顧客名);
    CurKokyaku.住所1 = store::shown(c.住所1);
    CurKokyaku.ふりがな = store::shown(c.ふりがな);
    CurKokyaku.郵便番号 = store::shown(c.郵便番号);
    CurKokyaku.電話番号 = store::shown(c.電話番号);
    CurKokyaku.FAX = store::shown(c.FAX);
    CurKokyaku.住所2 = store::shown(c.住所2);
    CurKokyaku.税区分 = orSetting(c.税区分, JisyaRec.税区分);
    CurKokyaku.税端数 = orSetting(c.税端数, JisyaRec.税端数);
    CurKokyaku.敬称 = store::shown(c.敬称);
    CurKokyaku.クイック読込 = c.クイック読込.value_or(false);
}

// ---- code lists ---------------------------------------------------------------

bool AutoEntryコードマスタ(const QString& kind, const QString& name)
{
    struct Switch {
        const char* kind;
        bool JisyaInfoRec::*flag;
    };
    // Pairs each kind with a pointer to its flag, so the flag is read from JisyaRec at the time of
    // the call although the table is built only once.
    static const Switch kSwitches[] = {
        {"担当", &JisyaInfoRec::担当登録},     {"単位", &JisyaInfoRec::単位登録},
        {"摘要", &JisyaInfoRec::摘要登録},     {"敬称", &JisyaInfoRec::敬称登録},
        {"商品区分", &JisyaInfoRec::商品区分}, {"ランク", &JisyaInfoRec::ランク},
        {"顧客区分", &JisyaInfoRec::顧客区分}, {"有効期限", &JisyaInfoRec::有効期限},
        {"受渡場所", &JisyaInfoRec::受渡場所}, {"支払条件", &JisyaInfoRec::支払条件},
    };
    // Only a listed kind whose flag is off is refused; a kind that is not in the table passes the
    // loop and goes on to registration.
    for (const Switch& s : kSwitches)
        if (kind == QString::fromUtf8(s.kind) && !(JisyaRec.*(s.flag)))
            return false;
    const auto result = store::CodeListStore(DataDB).autoEntry(kind, name);
    if (!result) {
        ReportDbError(QString::fromUtf8("コード表への登録"), DataDB);
        return false;
    }
    // True means that a new entry was added. Any other outcome without an error returns false and
    // shows no message.
    return *result == store::CodeListStore::AutoEntry::Added;
}

// ---- postal addresses, new codes ---------------------------------------------------

QString Seek住所with郵便番号(const QString& postalCode)
{
    // No configured path or no such file counts as having no dictionary: the answer is empty and
    // nothing is reported.
    if (YubinFile.isEmpty() || !QFileInfo(YubinFile).isFile())
        return {};
    // A connection of its own, opened and closed on every call; a missing
    // file is never created by the open. A dictionary that is there but
    // cannot be read is told, with the file and the cause.
    const QString what = QString::fromUtf8("郵便番号から住所を検索");
    vk::Database yubin;
    QString cause;
    if (!store::OpenPostalDictionary(yubin, YubinFile, &cause)) {
        ReportFileError(what, YubinFile, cause, yubin.lastError());
        return {};
    }
    // Separates a failed query from a code that is not in the dictionary; both return an empty
    // text, but only the failure is shown to the user.
    bool ok = false;
    const auto address = store::PostalDictionary(yubin).addressOf(postalCode, &ok);
    if (!ok)
        ReportFileError(what, YubinFile, yubin);
    // Closed only after the report, which reads the error and the kind of failure from this
    // connection.
    yubin.close();
    return address.value_or(QString());
}

qint64 GetNew顧客コード()
{
    bool ok = false;
    const qint64 code = store::CustomerStore(DataDB).nextCode(&ok);
    // When the next code cannot be determined, 1 is proposed without a message.
    return ok ? code : 1;
}

qint64 GetNew商品コード()
{
    // The product screen's own list: the highest code of w商品マスタ plus 1.
    if (!WorkDB.isOpen() || !WorkDB.hasTable(QStringLiteral("w商品マスタ")))
        return 1;
    bool ok = false;
    // On an empty table max gives Null, which nzLong turns into 0, so the first code is 1; with
    // 120 as the highest code the result is 121.
    const QVariant top = WorkDB.scalar(QStringLiteral("select max(code) from w商品マスタ"), {}, &ok);
    return ok ? vk::nzLong(top) + 1 : 1;
}

int Findチェック行(vk::Database& db, const QString& table, const QString& checkField)
{
    if (!db.isOpen() || !db.hasTable(table))
        return 0;
    // The column name becomes part of the SQL text, so a missing column is caught here instead of
    // failing the query. SQL column names ignore case, and so does this test.
    if (!db.columnsOf(table).contains(checkField, Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    // Names cannot be bound as parameters, hence the quoting. One hit is enough, so the result is
    // a flag, 1 or 0, and not a row number.
    const QVariant hit = db.scalar(QStringLiteral("select 1 from ") + vk::quoteId(table) +
                                       QStringLiteral(" where ") + vk::trueCondition(checkField) +
                                       QStringLiteral(" limit 1"),
                                   {}, &ok);
    return ok && !vk::isNullValue(hit) ? 1 : 0;
}

// ---- tax ------------------------------------------------------------------------------

QDate DateOf(const QVariant& v)
{
    if (vk::isNullValue(v))
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) {
        // The project's own date pattern is tried first, so that two-digit years get the century
        // rule of ParseDateText; only text it rejects goes to the general conversion.
        const QDate d = ParseDateText(v.toString());
        if (d.isValid())
            return d;
        return vk::toDateTime(v).date();
    }
    // Values of other types, plain numbers included, give an invalid date.
    return {};
}

TaxSettings TaxSettingsOf(const JisyaInfoRec& rec)
{
    // The values are matched by position, so this list must follow the member order of
    // TaxSettings; swapping the two rates would still compile.
    return {rec.税計算, rec.税率, DateOf(rec.税実施), rec.税率2};
}

double Get消費税率(const QVariant& date)
{
    return Get消費税率(TaxSettingsOf(JisyaRec), DateOf(date));
}

// ---- dates ----------------------------------------------------------------------------

QDate ParseDateText(const QString& text)
{
    // Accepts a year of two or four digits with slashes or hyphens, and nothing after the day but
    // blanks; a text with a time does not match.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{2}|\\d{4})\\s*[/-]\\s*(\\d{1,2})\\s*[/-]\\s*(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    int y = m.captured(1).toInt();
    // Two-digit years turn at 30: "29" becomes 2029 and "30" becomes 1930. Four-digit years are
    // taken as written.
    if (m.captured(1).size() == 2)
        y += y < 30 ? 2000 : 1900;
    // The pattern does not check ranges; a day such as 2/30 yields an invalid QDate, which the
    // caller has to test for.
    return QDate(y, m.captured(2).toInt(), m.captured(3).toInt());
}

QString FormatYYMMDD(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yy/MM/dd")) : QString();
}

void Get期間(const QDate& date, QDate& first, QDate& last, int closingDay)
{
    // An invalid date leaves first and last exactly as the caller passed them.
    if (!date.isValid())
        return;
    const int y = date.year(), m = date.month(), d = date.day();
    // The limit of 27 guarantees that the day after closing, at most the 28th, exists in every
    // month. With closing day 20, March 25 gives March 21 to April 20, and March 15 gives February
    // 21 to March 20.
    if (closingDay >= 1 && closingDay <= 27) {
        if (d > closingDay) {
            first = QDate(y, m, closingDay + 1);
            last = first.addMonths(1).addDays(-1);
        } else {
            last = QDate(y, m, closingDay);
            first = last.addMonths(-1).addDays(1);
        }
        return;
    }
    // 0, 31 and the days 28 to 30 close at the month's end.
    first = QDate(y, m, 1);
    last = QDate(y, m, date.daysInMonth());
}

QDate Add日付(const QDate& date, const QString& interval, int number)
{
    if (!date.isValid())
        return date;
    if (interval == QLatin1String("m"))
        return date.addMonths(number);  // the day is kept, clamped to the month's end
    // Note that "y" counts days; years are "yyyy". The test is case-sensitive.
    if (interval == QLatin1String("d") || interval == QLatin1String("y") || interval == QLatin1String("w"))
        return date.addDays(number);
    if (interval == QLatin1String("yyyy"))
        return date.addYears(number);
    if (interval == QLatin1String("q"))
        return date.addMonths(3 * number);
    // Widened before the multiplication, so a large number of weeks does not overflow an int.
    if (interval == QLatin1String("ww"))
        return date.addDays(7 * qint64(number));
    // An unknown interval returns the date unchanged.
    return date;
}

QDate Get月初日(const QDate& today)
{
    return QDate(today.year(), today.month(), 1);
}

QDate Get月末日(const QDate& today)
{
    // For an invalid date the day count is 0, which makes this result invalid as well.
    return QDate(today.year(), today.month(), Get月日数(today));
}

int Get月日数(const QDate& date)
{
    return date.isValid() ? date.daysInMonth() : 0;
}

// ---- input, progress ---------------------------------------------------------------------

bool Chk入力桁数(QWidget* control, int limit)
{
    // Without a control there is nothing to check, which counts as within the limit.
    if (!control)
        return true;
    auto* edit = qobject_cast<QLineEdit*>(control);
    auto* combo = qobject_cast<QComboBox*>(control);
    QString text;
    if (edit)
        text = edit->text();
    else if (combo)
        text = combo->currentText();
    else
        text = control->property("text").toString();

    // Two bytes for every UTF-16 code unit, whatever the character's width.
    if (qint64(text.size()) * 2 <= limit)
        return true;

    vk::sys::Beep();
    // A negative limit is treated as 0, which empties the control. With limit 20, eleven units
    // take 22 bytes and are cut to ten.
    const QString cut = vk::sys::LeftWithin(text, std::max(0, limit), vk::sys::TextMeasure::Utf16Bytes);
    if (edit)
        edit->setText(cut);
    else if (combo) {
        if (combo->isEditable())
            combo->setEditText(cut);
        else
            combo->setCurrentText(cut);
    } else
        control->setProperty("text", cut);
    // The shortened text is already in place; the focus and the false result let the user look at
    // it before the caller goes on.
    control->setFocus();
    return false;
}

void SetIME(QWidget* w, int open)
{
    vk::sys::SetIME(w, open != 0);
}

void Calc進捗率(int row)
{
    if (ProgressTotal == 0)
        return;
    // One ninth of the rows makes a step: with 90 rows the step is 10, and rows 10 to 90 raise the
    // rate to 90. The rate is not reset here, so the caller must start it at 0.
    ProgressStep = static_cast<int>(std::lround(ProgressTotal / 9.0));
    // Totals of 1 to 4 round to 0, which would make the remainder below a division by zero.
    if (ProgressStep == 0)
        ProgressStep = 1;
    if (ProgressRate < 100 && row % ProgressStep == 0) {
        ProgressRate += 10;
        // Rounding down can yield more than ten steps: 13 rows give a step of 1, and the rate
        // stops at 100 after the tenth.
        if (ProgressRate > 100)
            ProgressRate = 100;
    }
}
