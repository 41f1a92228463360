// The print dispatch of an estimate document and the stationery's print table.
#include "print/PrintRecord.h"

#include "core/ModVok.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Sys.h"
#include "store/EstimateWorkTable.h"

#include <cmath>

namespace {

// An amount of the document; 0 when it has none.
vk::Currency amountOf(const store::Money& m)
{
    return m.value_or(vk::Currency());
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

bool Rebuild見積明細印刷(const QVector<store::EstimateLine>& lines)
{
    // The print table has the fields of the line work table.
    using Lines = store::EstimateWorkTable;
    QVector<vk::Row> rows;
    rows.reserve(lines.size());
    for (const store::EstimateLine& l : lines)
        if (l.isPrinted())
            rows.push_back(Lines::valuesOf(l));
    vk::Transaction tx(WorkDB);
    const bool ok = tx.ok()
        && WorkDB.exec(QStringLiteral("delete from w見積明細印刷"))
        && vk::insertRows(WorkDB, QStringLiteral("w見積明細印刷"), Lines::fields(), rows);
    return finishPrintTable(tx, ok);
}

void Exec見積印刷(const store::EstimateDocument& doc, const QString& paper, bool preview)
{
    using store::shown;
    const store::EstimateHeader& h = doc.header;
    PrnMitumoriRec& p = PrnMitumori;
    p.伝票番号 = h.伝票番号;
    p.郵便番号 = shown(h.郵便番号);
    p.住所1 = shown(h.住所1);
    p.住所2 = shown(h.住所2);
    p.電話番号 = shown(h.電話番号);
    p.FAX = shown(h.FAX);
    p.顧客名 = shown(h.顧客名);
    p.有効期限 = shown(h.有効期限);
    p.支払条件 = shown(h.支払条件);
    p.受渡場所 = shown(h.受渡場所);
    p.敬称 = shown(h.敬称);
    p.担当者 = shown(h.担当者);
    p.件名 = shown(h.件名);
    p.日付 = FormatPrintDate(h.日付.date());
    p.納期 = shown(h.納期);
    p.合計 = vk::sys::FormatNumber(amountOf(h.金額), kAmountPattern);
    p.税抜計 = vk::sys::FormatNumber(amountOf(h.税抜計), kAmountPattern);
    p.消費税 = vk::sys::FormatNumber(amountOf(h.消費税), kAmountPattern);
    p.税区分 = shown(h.税区分);

    // The lines: the print table first, so that the count is what it holds.
    if (!Rebuild見積明細印刷(doc.lines))
        return;
    p.明細数 = qint16(qBound(0, PrintTableRowCount(), 32767));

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
    };
    if (paper == QStringLiteral("Q-707")) {
        // The stationery prints from a table of its own, built first.
        if (Build見積書明細印刷(doc.lines))
            Exe見積印刷専用707(preview);
        return;
    }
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
    bool negative = false;  // also where the whole part is 0 (-0.5)
};
SplitValue splitValue(const QVariant& v)
{
    vk::Currency c;
    vk::sys::ToNumber(v, &c);
    const qint64 units = c.raw();
    SplitValue s;
    s.whole = c.truncated();
    s.negative = units < 0;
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

bool Build見積書明細印刷(const QVector<store::EstimateLine>& lines)
{
    const QString setting = JisyaRec.小数使用;
    const bool qty00 = setting == QStringLiteral("数量＋単価") || setting == QStringLiteral("数量");
    const bool price00 = setting == QStringLiteral("数量＋単価") || setting == QStringLiteral("単価");

    // The whole part, the fraction digits and whether the value is below
    // zero (the whole part of -0.5 is 0 and keeps no sign of its own).
    auto wholeAndText = [](const store::Money& m, bool zeros, QVariant& whole, QVariant& text, int& negative) {
        negative = 0;
        if (!m) {
            whole = QVariant();
            text = QVariant();
            return;
        }
        const QVariant v = store::bindMoney(m);
        const SplitValue s = splitValue(v);
        whole = double(s.whole);
        negative = s.negative ? 1 : 0;
        const QString f = FractionText(v);
        text = f.isEmpty() ? (zeros ? QStringLiteral("00") : QStringLiteral("  ")) : f;
    };

    // Every line with a name, wherever it stands; then the summary rows,
    // unless the estimate has no lines at all.
    QVector<vk::Row> rows;
    for (const store::EstimateLine& l : lines) {
        if (!l.isPrinted())
            continue;
        QVariant qty, qtyText, price, priceText;
        int qtyNegative = 0, priceNegative = 0;
        wholeAndText(l.数量, qty00, qty, qtyText, qtyNegative);
        wholeAndText(l.単価, price00, price, priceText, priceNegative);
        rows.push_back({store::bindText(l.商品名), qty, qtyText, price, priceText, store::bindText(l.単位),
                        store::bindMoney(l.金額), qtyNegative, priceNegative});
    }
    if (!lines.isEmpty()) {
        if (JisyaRec.税計算) {
            rows.push_back({QStringLiteral("　　　　　**** 税抜計 ****"), QVariant(), QVariant(), QVariant(), QVariant(),
                            QVariant(), amountValue(PrnMitumori.税抜計), 0, 0});
            rows.push_back({QStringLiteral("　　　　　**** 税額計 ****"), QVariant(), QVariant(), QVariant(), QVariant(),
                            QVariant(), amountValue(PrnMitumori.消費税), 0, 0});
        } else {
            rows.push_back({QStringLiteral("[合計金額には税額は含まれていません]"), QVariant(), QVariant(), QVariant(),
                            QVariant(), QVariant(), QVariant(), 0, 0});
        }
    }
    vk::Transaction tx(WorkDB);
    const bool ok = tx.ok() && WorkDB.exec(QStringLiteral("delete from w見積書明細印刷")) &&
                    vk::insertRows(WorkDB, QStringLiteral("w見積書明細印刷"),
                                   {QStringLiteral("商品名"), QStringLiteral("数量"), QStringLiteral("数量小数部"),
                                    QStringLiteral("単価"), QStringLiteral("単価小数部"), QStringLiteral("単位"),
                                    QStringLiteral("金額"), QStringLiteral("数量負"), QStringLiteral("単価負")},
                                   rows);
    return finishPrintTable(tx, ok);
}
