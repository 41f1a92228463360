/*
 * Holds the lines of an estimate in a work table, one row per line slot, and converts between its
 * rows and EstimateLine values. Selects, inserts and updates all rest on one field order, so a
 * value is found by its position. Resetting and rebuilding replace the rows, while filling and
 * writing codes update them in place by rowid. That rowid leaves a read as sourceRow and comes
 * back when codes are written, so the rows must not be replaced between those two steps.
 */
#include "store/EstimateWorkTable.h"

#include "platform/db/Recordset.h"
#include "store/StoreSql.h"

namespace store {

namespace {

const QString kTable = QStringLiteral("w見積明細");
const QString kSnapshot = QStringLiteral("w見積明細ソート");
// The rowid settles the order of rows that share a 行番号, so that reading and filling walk the slots
// in the same sequence.
const QString kOrder = QStringLiteral("order by 行番号, rowid");

// The field list for SQL text, in Column order.
const QString& fieldList()
{
    static const QString list = EstimateWorkTable::fields().join(QStringLiteral(", "));
    return list;
}

// A line from a row of "select rowid, <fields>".
EstimateLine lineOf(const vk::RowValues& r)
{
    using W = EstimateWorkTable;
    // The select puts rowid before the fields, so each column sits one place further on: 行番号,
    // first in the field list, is value 1 of the row.
    const auto at = [&](int column) { return r.value(column + 1); };
    EstimateLine l;
    l.sourceRow = vk::nzLong(r.value(0));
    l.行番号 = int(vk::nzLong(at(W::c行番号)));
    // A Null code stays nullopt here, which keeps an empty slot distinct from a line with code 0.
    l.商品コード = wholeOf(at(W::c商品コード));
    l.商品名 = textOf(at(W::c商品名));
    l.数量 = moneyOf(at(W::c数量));
    l.単位 = textOf(at(W::c単位));
    l.単価 = moneyOf(at(W::c単価));
    l.金額 = moneyOf(at(W::c金額));
    l.粗利 = moneyOf(at(W::c粗利));
    l.備考 = textOf(at(W::c備考));
    l.仕入単価 = moneyOf(at(W::c仕入単価));
    l.非課税 = vk::isTrue(at(W::c非課税));
    l.商品区分 = textOf(at(W::c商品区分));
    l.ふりがな = textOf(at(W::cふりがな));
    l.行挿入 = vk::isTrue(at(W::c行挿入));
    l.小計 = vk::isTrue(at(W::c小計));
    return l;
}

}  // namespace

QString EstimateWorkTable::table()
{
    return kTable;
}

QString EstimateWorkTable::order()
{
    return kOrder;
}

const QStringList& EstimateWorkTable::fields()
{
    static const QStringList names = {
        QStringLiteral("行番号"), QStringLiteral("商品コード"), QStringLiteral("商品名"),   QStringLiteral("数量"),
        QStringLiteral("単位"),   QStringLiteral("単価"),       QStringLiteral("金額"),     QStringLiteral("粗利"),
        QStringLiteral("備考"),   QStringLiteral("仕入単価"),   QStringLiteral("非課税"),   QStringLiteral("商品区分"),
        QStringLiteral("ふりがな"), QStringLiteral("行挿入"),   QStringLiteral("小計")};
    return names;
}

// The values must stand in exactly the order of fields(), since inserts and fill() match them by
// position alone. A missing product code is bound as Null, not as the 0 that a saved estimate
// gets.
QVariantList EstimateWorkTable::valuesOf(const EstimateLine& l)
{
    return {l.行番号,
            l.商品コード ? QVariant(*l.商品コード) : QVariant(),
            bindText(l.商品名),
            bindMoney(l.数量),
            bindText(l.単位),
            bindMoney(l.単価),
            bindMoney(l.金額),
            bindMoney(l.粗利),
            bindText(l.備考),
            bindMoney(l.仕入単価),
            l.非課税 ? 1 : 0,
            bindText(l.商品区分),
            bindText(l.ふりがな),
            l.行挿入 ? 1 : 0,
            l.小計 ? 1 : 0};
}

EstimateLine EstimateWorkTable::emptyLine()
{
    EstimateLine l;
    // A default EstimateLine carries code 0, which means a line outside the product master, so the
    // code has to be cleared explicitly.
    l.商品コード = std::nullopt;
    return l;
}

// The vector is emptied before the statement runs, so its former content is gone even when the
// read fails; use the lines only after true.
bool EstimateWorkTable::read(QVector<EstimateLine>* lines)
{
    lines->clear();
    lines->reserve(kLines);
    return vk::Statement(db_, QStringLiteral("select rowid, %1 from %2 %3").arg(fieldList(), kTable, kOrder))
        .each({}, [&](const vk::RowValues& r) { lines->push_back(lineOf(r)); });
}

bool EstimateWorkTable::reset()
{
    QVector<vk::Row> rows;
    rows.reserve(kLines);
    EstimateLine l = emptyLine();
    for (int i = 1; i <= kLines; ++i) {
        l.行番号 = i;
        rows.push_back(valuesOf(l));
    }
    // Delete and insert share one transaction, so a failed insert does not leave the screen
    // without its slots.
    return detail::inTransaction(db_, [&] {
        return vk::Statement(db_, QStringLiteral("delete from %1").arg(kTable)).exec() &&
               vk::insertRows(db_, kTable, fields(), rows);
    });
}

bool EstimateWorkTable::rebuild(const std::function<void(QVector<EstimateLine>&)>& edit)
{
    return detail::inTransaction(db_, [&] {
        // The snapshot of the lines as they stand, in their order.
        if (!vk::Statement(db_, QStringLiteral("delete from %1").arg(kSnapshot)).exec() ||
            !vk::Statement(db_, QStringLiteral("insert into %1 (%2) select %2 from %3 %4")
                                    .arg(kSnapshot, fieldList(), kTable, kOrder))
                 .exec())
            return false;
        QVector<EstimateLine> lines;
        if (!read(&lines))
            return false;
        // The edit may add, drop or reorder lines freely, because the table is rewritten from the
        // vector afterwards. A shorter vector is not padded and leaves fewer rows.
        edit(lines);
        // Dropped by count: the lines past the last slot.
        if (lines.size() > kLines)
            lines.resize(kLines);
        if (!vk::Statement(db_, QStringLiteral("delete from %1").arg(kTable)).exec())
            return false;
        QVector<vk::Row> rows;
        rows.reserve(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            lines[i].行番号 = i + 1;
            rows.push_back(valuesOf(lines.at(i)));
        }
        return vk::insertRows(db_, kTable, fields(), rows);
    });
}

// Pairs lines with rows by position, not by sourceRow. Lines beyond the last row are ignored, and
// rows beyond the last line keep what they hold.
bool EstimateWorkTable::fill(const QVector<EstimateLine>& lines)
{
    // Every field but 行番号 and 行挿入, which stay the row's.
    QStringList set;
    // Filled in step with the set clause, so that the values picked through it meet their
    // placeholders in the same order.
    QVector<int> columns;
    for (int c = 0; c < kColCount; ++c) {
        if (c == c行番号 || c == c行挿入)
            continue;
        set << fields().at(c) + QStringLiteral(" = ?");
        columns << c;
    }
    return detail::inTransaction(db_, [&] {
        bool ok = false;
        const auto rows = vk::Statement(db_, QStringLiteral("select rowid from %1 %2").arg(kTable, kOrder)).rows({}, &ok);
        if (!ok)
            return false;
        vk::Statement update(db_, QStringLiteral("update %1 set %2 where rowid = ?")
                                      .arg(kTable, set.join(QStringLiteral(", "))));
        for (int i = 0; i < lines.size() && i < rows.size(); ++i) {
            const QVariantList all = valuesOf(lines.at(i));
            QVariantList values;
            for (int c : columns)
                values << all.at(c);
            // The rowid goes last because its placeholder is in the where clause, after those of
            // the fields.
            values << rows.at(i).value(0);
            if (!update.exec(values))
                return false;
        }
        return true;
    });
}

// Each line must come from a read of the present rows, as its sourceRow is taken as the rowid. One
// failed update undoes the codes already written.
bool EstimateWorkTable::writeCodes(const QVector<const EstimateLine*>& lines)
{
    return detail::inTransaction(db_, [&] {
        vk::Statement update(db_, QStringLiteral("update %1 set 商品コード = ? where rowid = ?").arg(kTable));
        for (const EstimateLine* l : lines)
            if (!update.exec({l->商品コード ? QVariant(*l->商品コード) : QVariant(), l->sourceRow}))
                return false;
        return true;
    });
}

// Counts by the isPrinted() rule, not isStored(): a name of blanks only is counted although a save
// would skip it. A failed count gives nullopt, distinct from 0.
std::optional<int> EstimateWorkTable::namedCount()
{
    bool ok = false;
    const QVariant n =
        vk::Statement(db_, QStringLiteral("select count(*) from %1 where 商品名 is not null").arg(kTable)).scalar({}, &ok);
    if (!ok)
        return std::nullopt;
    return int(n.toLongLong());
}

}  // namespace store
