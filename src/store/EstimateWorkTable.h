#pragma once
// The work table w見積明細 of the work file: the lines of the estimate on the
// estimate screen, one row per line slot, its fields in the order of the
// line grid's columns. This class is the one place that reads and writes it
// with SQL; the grid binds to table() with fields(), so that its column i is
// Column i.
//
// The lines' order is 行番号, then the order in which the rows were written
// (there is no unique index on 行番号: a rebuild may hold two rows with one
// number). A line read from the table carries its row's rowid in sourceRow.
// Every write that belongs together runs in one transaction: a failure
// leaves the table as it was (the reason in the connection's lastError()).
#include "platform/db/Database.h"
#include "store/Estimate.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace store {

class EstimateWorkTable {
public:
    // The fields, in the order of the grid's columns.
    enum Column {
        c行番号, c商品コード, c商品名, c数量, c単位, c単価, c金額, c粗利, c備考, c仕入単価, c非課税, c商品区分,
        cふりがな, c行挿入, c小計, kColCount
    };
    // The line slots of a reset, and the most lines a rebuild keeps.
    static constexpr int kLines = 100;

    explicit EstimateWorkTable(vk::Database& work) : db_(work) {}

    static QString table();
    // The lines' order, as the tail of a select ("order by ...").
    static QString order();
    // The field names in Column order.
    static const QStringList& fields();
    // A line's values in Column order (Null for what it does not give), as a
    // row of this table, or of the print table w見積明細印刷, which has the
    // same fields, takes them.
    static QVariantList valuesOf(const EstimateLine& line);

    // An empty line slot, as a reset or a new row gives it: the three flags
    // False, every other field Null.
    static EstimateLine emptyLine();

    // Every line, in order; false when the read failed.
    bool read(QVector<EstimateLine>* lines);

    // Empties the table and adds kLines empty lines numbered 1 to kLines.
    bool reset();

    // Rebuilds the lines: they are read in order and handed to `edit`, which
    // may insert, remove and reorder them; then they are written back in
    // their new order, numbered 1, 2, 3 ..., the lines past kLines dropped.
    // The table as it stood is first copied to its snapshot w見積明細ソート.
    bool rebuild(const std::function<void(QVector<EstimateLine>&)>& edit);

    // Puts the lines into the rows from the first one on, field by field;
    // 行番号 and 行挿入 of the rows stay. Lines beyond the last row take none;
    // no row is added or deleted.
    bool fill(const QVector<EstimateLine>& lines);

    // Writes each line's 商品コード into its row (its sourceRow).
    bool writeCodes(const QVector<const EstimateLine*>& lines);

    // The number of lines that have a name (an empty text counts);
    // nullopt when the count failed.
    std::optional<int> namedCount();

private:
    vk::Database& db_;
};

}  // namespace store
