// The print dispatch of the estimate screen and the stationery's print table.
#include "print/PrintRecord.h"

#include "core/ModVok.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/input/ImDate.h"
#include "platform/input/ImNumber.h"
#include "platform/sys/Format.h"
#include "platform/sys/Sys.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

namespace {

// The fifteen line fields shared by w見積明細 and w見積明細印刷.
const QString kLineFields = QStringLiteral(
    "行番号, 商品コード, 商品名, 数量, 単位, 単価, 金額, 粗利, 備考, 仕入単価, 非課税, 商品区分, "
    "ふりがな, 行挿入, 小計");

QWidget* controlOf(vk::Form* form, const char* name)
{
    return form ? form->findChild<QWidget*>(QString::fromUtf8(name)) : nullptr;
}

// The text a control shows.
QString textOf(vk::Form* form, const char* name)
{
    QWidget* w = controlOf(form, name);
    if (!w)
        return {};
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    const QVariant t = w->property("text");
    if (t.isValid())
        return t.toString();
    return vk::nzText(w->property("value"));
}

QDate dateOf(vk::Form* form, const char* name)
{
    QWidget* w = controlOf(form, name);
    if (!w)
        return {};
    if (auto* d = qobject_cast<vk::input::ImDate*>(w))
        return d->date();
    const QVariant v = w->property("value");
    if (v.isValid() && !v.isNull())
        return v.toDate();
    return ParseDateText(textOf(form, name).trimmed());
}

// The amount a number box stands for; 0 when it is empty or no number.
vk::Currency amountOf(vk::Form* form, const char* name)
{
    QWidget* w = controlOf(form, name);
    vk::Currency c;
    if (auto* n = qobject_cast<vk::input::ImNumber*>(w))
        vk::sys::ToNumber(n->value(), &c);
    else if (w)
        vk::sys::ParseNumber(textOf(form, name), &c);
    return c;
}

// An amount of the print record as the screen shows it: "###,###,###,###",
// nothing for 0.
const QString kAmountPattern = QStringLiteral("###,###,###,###");

// The number of an amount text of the print record ("1,234", "-5,000"); 0 for
// an empty text.
double amountValue(const QString& text)
{
    vk::Currency c;
    vk::sys::ParseNumber(text, &c);
    return c.toDouble();
}

}  // namespace

QString FormatPrintDate(const QDate& d)
{
    if (!d.isValid())
        return {};
    if (JisyaRec.年号 == QStringLiteral("西暦"))
        return vk::sys::FormatDate(d, QStringLiteral("yyyy年mm月dd日"));
    return vk::sys::FormatDate(d, QStringLiteral("ggg ee年mm月dd日"));
}

// Ends the rebuild of a print table: commits what was written, or rolls it
// all back and tells why (the rollback keeps the failing statement's error).
static bool finishPrintTable(vk::Transaction& tx, bool ok)
{
    if (ok && tx.commit())
        return true;
    tx.rollback();
    ReportDbError(QStringLiteral("印刷する明細を作成"), WorkDB);
    return false;
}

bool Rebuild見積明細印刷()
{
    vk::Transaction tx(WorkDB);
    const bool ok = tx.ok()
        && WorkDB.exec(QStringLiteral("delete from w見積明細印刷"))
        && WorkDB.exec(QStringLiteral("insert into w見積明細印刷 (%1) select %1 from w見積明細 "
                                      "where 商品名 is not null order by 行番号, rowid")
                           .arg(kLineFields));
    return finishPrintTable(tx, ok);
}

void Exec見積印刷(vk::Form* mitumori, bool preview)
{
    PrnMitumoriRec& p = PrnMitumori;
    p.伝票番号 = textOf(mitumori, "txt伝票番号");
    p.郵便番号 = textOf(mitumori, "txt郵便番号");
    p.住所1 = textOf(mitumori, "txt住所1");
    p.住所2 = textOf(mitumori, "txt住所2");
    p.電話番号 = textOf(mitumori, "txt電話番号");
    p.FAX = textOf(mitumori, "txtFAX");
    p.顧客名 = textOf(mitumori, "cmb顧客名");
    p.有効期限 = textOf(mitumori, "cmb有効期限");
    p.支払条件 = textOf(mitumori, "cmb支払条件");
    p.受渡場所 = textOf(mitumori, "cmb受渡場所");
    p.敬称 = textOf(mitumori, "cmb敬称");
    p.担当者 = textOf(mitumori, "cmb担当");
    p.件名 = textOf(mitumori, "txt件名");
    p.日付 = FormatPrintDate(dateOf(mitumori, "txt日付"));
    p.納期 = textOf(mitumori, "txt納期");
    p.合計 = vk::sys::FormatNumber(amountOf(mitumori, "txt合計"), kAmountPattern);
    p.税抜計 = vk::sys::FormatNumber(amountOf(mitumori, "txt税抜計"), kAmountPattern);
    p.消費税 = vk::sys::FormatNumber(amountOf(mitumori, "txt税計"), kAmountPattern);
    p.税区分 = textOf(mitumori, "cmb税区分");

    // The lines: the print table first, so that the count is what it holds.
    if (!Rebuild見積明細印刷())
        return;
    p.明細数 = qint16(qBound(0, PrintTableRowCount(), 32767));

    const QString paper = textOf(mitumori, "cmb見積書用紙");
    using Launcher = void (*)(bool);
    static const QList<QPair<QString, Launcher>> launchers = {
        {QStringLiteral("A4 Type B"), &ExePrnA4B},
        {QStringLiteral("A4 Type C"), &ExePrnA4C},
        {QStringLiteral("A4 Type D"), &ExePrnA4D},
        {QStringLiteral("A4 Type E"), &ExePrnA4E},
        {QStringLiteral("A4 Type F"), &ExePrnA4F},
        {QStringLiteral("A4 Type G"), &ExePrnA4G},
        {QStringLiteral("A5 Type A"), &ExePrnA5},
        {QStringLiteral("A5 Type B"), &ExePrnA5B},
        {QStringLiteral("Q-707"), &Exe見積印刷専用707},
    };
    for (const auto& [text, launcher] : launchers) {
        if (paper == text) {
            launcher(preview);
            return;
        }
    }
    Exe見積印刷A4(preview);
}

// ---- the stationery ---------------------------------------------------------------------------

namespace {

// A quantity or unit price as its whole part (cut toward zero) and its
// hundredths, from the decimal value (four places, as amounts are kept).
struct SplitValue {
    qint64 whole = 0;
    int hundredths = 0;
};
SplitValue splitValue(const QVariant& v)
{
    vk::Currency c;
    vk::sys::ToNumber(v, &c);
    const qint64 units = c.raw();
    SplitValue s;
    s.whole = c.truncated();
    s.hundredths = int((units < 0 ? -units : units) % vk::Currency::kScale / 100);
    return s;
}

}  // namespace

QString FractionText(const QVariant& value)
{
    if (vk::isNullValue(value))
        return {};
    const SplitValue s = splitValue(value);
    if (s.hundredths == 0)
        return {};
    return vk::sys::FormatNumber(s.hundredths, QStringLiteral("00"));
}

bool Build見積書明細印刷()
{
    const QString insert = QStringLiteral(
        "insert into w見積書明細印刷 (商品名, 数量, 数量小数部, 単価, 単価小数部, 単位, 金額) "
        "values (?, ?, ?, ?, ?, ?, ?)");
    const QString setting = JisyaRec.小数使用;
    const bool qty00 = setting == QStringLiteral("数量＋単価") || setting == QStringLiteral("数量");
    const bool price00 = setting == QStringLiteral("数量＋単価") || setting == QStringLiteral("単価");

    vk::Transaction tx(WorkDB);
    bool ok = tx.ok() && WorkDB.exec(QStringLiteral("delete from w見積書明細印刷"));
    QStringList columns;
    QVector<vk::Row> lines;
    if (ok)
        lines = WorkDB.rows(QStringLiteral("select 商品名, 数量, 単価, 単位, 金額 from w見積明細 "
                                           "order by 行番号, rowid"),
                            {}, &ok, &columns);

    auto wholeAndText = [](const QVariant& v, bool zeros, QVariant& whole, QVariant& text) {
        if (vk::isNullValue(v)) {
            whole = QVariant();
            text = QVariant();
            return;
        }
        whole = double(splitValue(v).whole);
        const QString f = FractionText(v);
        text = f.isEmpty() ? (zeros ? QStringLiteral("00") : QStringLiteral("  ")) : f;
    };

    if (ok && !lines.isEmpty()) {
        for (const vk::Row& r : lines) {
            if (!ok)
                break;
            if (vk::isNullValue(r.value(0)))
                continue;
            QVariant qty, qtyText, price, priceText;
            wholeAndText(r.value(1), qty00, qty, qtyText);
            wholeAndText(r.value(2), price00, price, priceText);
            ok = WorkDB.exec(insert, {r.value(0), qty, qtyText, price, priceText, r.value(3),
                                      r.value(4)});
        }
        if (ok) {
            if (JisyaRec.税計算) {
                ok = WorkDB.exec(insert, {QStringLiteral("　　　　　**** 税抜計 ****"), QVariant(),
                                          QVariant(), QVariant(), QVariant(), QVariant(),
                                          amountValue(PrnMitumori.税抜計)})
                    && WorkDB.exec(insert, {QStringLiteral("　　　　　**** 税額計 ****"), QVariant(),
                                            QVariant(), QVariant(), QVariant(), QVariant(),
                                            amountValue(PrnMitumori.消費税)});
            } else {
                ok = WorkDB.exec(insert, {QStringLiteral("[合計金額には税額は含まれていません]"),
                                          QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                          QVariant()});
            }
        }
    }
    return finishPrintTable(tx, ok);
}
