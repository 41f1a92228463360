/*
 * Turns Qt's model calls into reads and writes of cells held in a database table or in a memory
 * array. For a table, refresh() reads the row keys, load() fills the row cache around a requested
 * row, and expose() announces rows to the views, so a row can be known, read and shown at
 * different times. The key list and the row cache share one index and must change together, while
 * the count of exposed rows limits what the views may be told. Edits and deletions go to the table
 * first and reach the cache only after the database has accepted them.
 */
#include "platform/grid/GridModel.h"

#include <QHash>
#include <numeric>

namespace vk::grid {

int GridModel::fieldIndex(const QString& field) const
{
    // The list is taken once, ahead of the loop, because fields() is virtual and returns by value.
    // Of two names that differ only in case, the first wins.
    const QStringList f = fields();
    for (int i = 0; i < f.size(); ++i)
        if (f.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant GridModel::value(int row, const QString& field) const
{
    // An unknown name gives an invalid QVariant, which looks the same as a stored Null, and leaves
    // lastError() untouched.
    const int c = fieldIndex(field);
    return c < 0 ? QVariant() : value(row, c);
}

bool GridModel::setValue(int row, const QString& field, const QVariant& v)
{
    const int c = fieldIndex(field);
    if (c < 0) {
        lastError_ = QStringLiteral("unknown field: %1").arg(field);
        return false;
    }
    return setValue(row, c, v);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return rows() + (hasAddNewRow() ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields().size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The add-new row sits at index rows(), just past the data, so it shows blank.
    if (index.row() >= rows())
        return {};
    return value(index.row(), index.column());
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return fields().value(section);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable, Qt's views open no editor of their own; cells change through
    // setValue().
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---------------------------------------------------------------------------

WorkTableModel::WorkTableModel(Database& db, const QString& table, const QString& tail,
                               const QVariantList& params, QObject* parent)
    : GridModel(parent), db_(&db), table_(table), tail_(tail), params_(params)
{
    // The keys and the first rows are read here, so the model can be shown on return; ok() tells
    // whether the read worked.
    refresh();
}

int WorkTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The add-new row counts only when every data row is out, or it would appear in the middle of
    // the list. With 300 rows and 256 exposed the count is 256; with all of them out it is 301.
    return exposed_ + (addNew_ && exposed_ == rowids_.size() ? 1 : 0);
}

bool WorkTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && exposed_ < rowids_.size();
}

void WorkTableModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        expose(exposed_ + kChunk);
}

void WorkTableModel::fetchTo(int row)
{
    if (row >= exposed_)
        expose(row + 1);
}

void WorkTableModel::expose(int upTo)
{
    const int total = int(rowids_.size());
    const int to = qMin(upTo, total);
    // Qt does not accept an empty insert range, so a request that brings nothing new ends here.
    if (to <= exposed_)
        return;
    // Only the chunk with the first new row is read now. After a failed read its rows stay empty,
    // and value() tries them again.
    load(exposed_);
    // The add-new row comes after the last data row.
    const int last = to - 1 + (addNew_ && to == total ? 1 : 0);
    // With 300 rows, 256 exposed and the add-new row on, a request for 512 is cut to 300 and
    // announces rows 256 to 300: 44 data rows and the blank one.
    beginInsertRows({}, exposed_, last);
    exposed_ = to;
    endInsertRows();
}

bool WorkTableModel::load(int row) const
{
    // Nothing to read counts as success, so load(0) on an empty table does not make refresh()
    // fail.
    if (row < 0 || row >= rowids_.size())
        return true;
    // Integer division aligns the chunk: row 130 gives start 128 and end 192, cut to the number of
    // rows. Neighbouring requests thus share one read.
    const int start = row / kReadChunk * kReadChunk;
    const int end = qMin(int(rowids_.size()), start + kReadChunk);
    QVariantList ids;
    QHash<qint64, int> at;
    for (int i = start; i < end; ++i)
        if (rows_.at(i).isEmpty()) {
            ids << rowids_.at(i);
            // The query promises no order for its results, so each rowid is mapped to its place in
            // the model.
            at.insert(rowids_.at(i), i);
        }
    if (ids.isEmpty())
        return true;
    QStringList marks;
    marks.reserve(ids.size());
    for (int i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    bool good = false;
    const QVector<Row> raw =
        Statement(*db_, QStringLiteral("select rowid, %1 from %2 where rowid in (%3)")
                            .arg(selectList(), quoteId(table_), marks.join(QLatin1Char(','))))
            .rows(ids, &good);
    // value() needs load() to be const, and lastError_, unlike rows_, is not mutable.
    auto* self = const_cast<WorkTableModel*>(this);
    if (!good) {
        self->lastError_ = db_->userError();
        return false;
    }
    for (const Row& r : raw) {
        // Cell 0 is the rowid that the query puts in front; it finds the place and is then cut
        // off, so that cell i is field i again.
        const int i = at.value(r.at(0).toLongLong(), -1);
        if (i >= 0)
            rows_[i] = r.mid(1);
    }
    // A row deleted behind the model's back shows empty.
    for (int i = start; i < end; ++i)
        if (rows_.at(i).isEmpty())
            rows_[i] = Row(fields_.size());
    // The rows of Nulls count as read, so a missing row is not queried again until the next
    // refresh().
    return true;
}

bool WorkTableModel::readKeys(QVector<qint64>& ids) const
{
    const QString table = quoteId(table_);
    const bool insertionOrder = tail_.trimmed().isEmpty();
    if (insertionOrder) {
        // In insertion order. A table emptied and filled again, as the
        // screens fill theirs, holds its rows under the rowids from its
        // first on without a gap: then the count and the first and the last
        // rowid give every key without reading them one by one.
        bool good = false;
        const QVector<Row> span =
            Statement(*db_, QStringLiteral("select (select count(*) from %1), (select min(rowid) from %1), "
                                           "(select max(rowid) from %1)")
                                .arg(table))
                .rows({}, &good);
        if (!good || span.isEmpty())
            return false;
        const qint64 n = span[0].value(0).toLongLong();
        const qint64 first = span[0].value(1).toLongLong(), last = span[0].value(2).toLongLong();
        // Rowids 5 to 9 have a count of 5 and 9 - 5 + 1 = 5, so the keys are 5, 6, 7, 8, 9. Rowids
        // 5, 6, 9 have a count of 3 against a span of 5 and are read one by one below. An empty
        // table has no first or last rowid, hence the separate test for 0.
        if (n == 0 || last - first + 1 == n) {
            ids.resize(n);
            std::iota(ids.begin(), ids.end(), first);
            return true;
        }
    }
    ids.clear();
    ids.reserve(rowids_.size());
    // Without a tail the order is spelled out, since SQL promises none by itself.
    return Statement(*db_, QStringLiteral("select rowid from %1 %2")
                               .arg(table, insertionOrder ? QStringLiteral("order by rowid") : tail_))
        .each(params_, [&ids](const RowValues& r) { ids.push_back(r.value(0).toLongLong()); });
}

bool WorkTableModel::refresh()
{
    QVector<qint64> ids;
    const bool good = readKeys(ids);
    if (!good) {
        lastError_ = db_->userError();
        // When the keys cannot be read the model is emptied under a reset, so the views keep no
        // stale rows. Field names already known stay, which keeps the column headings.
        beginResetModel();
        rowids_.clear();
        rows_.clear();
        exposed_ = 0;
        if (fields_.isEmpty())
            fields_ = wanted_.isEmpty() ? db_->columnsOf(table_) : wanted_;
        ok_ = false;
        endResetModel();
        return false;
    }
    // The columns are looked up anew each time, so a change in the table's structure leads to the
    // full reset below.
    const QStringList fields = wanted_.isEmpty() ? db_->columnsOf(table_) : wanted_;
    lastError_.clear();
    ok_ = true;

    if (ids == rowids_ && fields == fields_) {
        // The same rows: read again what was read, and tell the views about
        // the rows that changed.
        QVector<Row> old;
        old.swap(rows_);
        rows_ = QVector<Row>(old.size());
        QVector<int> changed;
        for (int i = 0; i < old.size(); ++i) {
            if (old.at(i).isEmpty())
                continue;
            // One load() fills the whole chunk, so the test for an empty row keeps later rows of
            // that chunk from reading it again.
            if (rows_.at(i).isEmpty() && !load(i)) {
                ok_ = false;
                return false;
            }
            if (rows_.at(i) != old.at(i))
                changed.push_back(i);
        }
        // One notice per run of changed rows the views know.
        for (int k = 0; k < changed.size();) {
            // Changed rows 3, 4, 5 and 9 give two notices, one for 3 to 5 and one for 9.
            int j = k;
            while (j + 1 < changed.size() && changed.at(j + 1) == changed.at(j) + 1)
                ++j;
            // With 256 rows exposed, a run from 254 to 258 is cut to 254 and 255, and a run that
            // starts at 256 is passed over.
            if (changed.at(k) < exposed_)
                emit dataChanged(index(changed.at(k), 0),
                                 index(qMin(changed.at(j), exposed_ - 1), int(fields_.size()) - 1));
            k = j + 1;
        }
        return true;
    }

    beginResetModel();
    // The fields, keys and empty rows must be in place before load(), which takes its range from
    // the keys and the width of missing rows from the fields.
    fields_ = fields;
    rowids_ = ids;
    rows_ = QVector<Row>(ids.size());
    exposed_ = qMin(int(ids.size()), kChunk);
    if (!load(0))
        ok_ = false;
    endResetModel();
    return ok_;
}

void WorkTableModel::setFields(const QStringList& fields)
{
    // This must be set before refresh(), which compares it with the shown fields and builds its
    // select list from it. A different list ends in a full reset.
    wanted_ = fields;
    refresh();
}

QString WorkTableModel::selectList() const
{
    if (wanted_.isEmpty())
        return QStringLiteral("*");
    QStringList quoted;
    for (const QString& f : wanted_)
        quoted << quoteId(f);
    return quoted.join(QStringLiteral(", "));
}

void WorkTableModel::setAddNewRow(bool on)
{
    if (on == addNew_)
        return;
    // The row count changes without any data row changing, so the views are reset.
    beginResetModel();
    addNew_ = on;
    endResetModel();
}

QVariant WorkTableModel::value(int row, int col) const
{
    if (row < 0 || row >= rowids_.size() || col < 0 || col >= fields_.size())
        return {};
    // The first request for an unread row reads its chunk; if that fails the cell shows blank and
    // the reason is in lastError().
    if (rows_.at(row).isEmpty() && !load(row))
        return {};
    return rows_.at(row).value(col);
}

bool WorkTableModel::setValue(int row, int col, const QVariant& v)
{
    if (col < 0 || col >= fields_.size()) {
        lastError_ = QStringLiteral("no column %1").arg(col);
        return false;
    }
    const QVariant bound = Database::bindable(v);
    const int total = int(rowids_.size());
    // Only the index just past the data inserts, and only with the add-new row on; otherwise it
    // falls through to the "no row" error.
    if (row == total && addNew_) {
        const QString sql = QStringLiteral("insert into %1 (%2) values (?)")
                                .arg(quoteId(table_), quoteId(fields_.at(col)));
        if (!db_->exec(sql, {bound})) {
            lastError_ = db_->userError();
            return false;
        }
        const qint64 id = db_->lastInsertRowid().toLongLong();
        bool good = false;
        // The row is read back so that the table's defaults for the other fields show at once.
        const QVector<Row> fresh =
            db_->rows(QStringLiteral("select %1 from %2 where rowid = ?").arg(selectList(), quoteId(table_)), {id},
                      &good);
        // The old add-new row becomes the new data row; a fresh add-new row follows.
        Row r = (good && !fresh.isEmpty()) ? fresh.first() : Row(fields_.size());
        if (r.size() != fields_.size())
            r.resize(fields_.size());
        // If the read back failed, the row still shows the one value that was written.
        if (!good || fresh.isEmpty())
            r[col] = bound;
        // The new row goes to the end even when the tail would sort it elsewhere; the next
        // refresh() puts it in order.
        rows_.push_back(r);
        rowids_.push_back(id);
        // While some rows are still held back, the views have no add-new row to convert, and
        // expose() hands the new row out later.
        if (exposed_ == total) {
            exposed_ = total + 1;
            emit dataChanged(index(row, 0), index(row, int(fields_.size()) - 1));
            beginInsertRows({}, row + 1, row + 1);
            endInsertRows();
        }
        lastError_.clear();
        return true;
    }
    if (row < 0 || row >= total) {
        lastError_ = QStringLiteral("no row %1").arg(row);
        return false;
    }
    // The whole row must be cached before one of its cells is replaced, as an unread Row has no
    // cells. Doing it first means a failed read stops the edit before the table is touched.
    if (rows_.at(row).isEmpty() && !load(row))
        return false;
    const QString sql = QStringLiteral("update %1 set %2 = ? where rowid = ?")
                            .arg(quoteId(table_), quoteId(fields_.at(col)));
    if (!db_->exec(sql, {bound, rowids_.at(row)})) {
        lastError_ = db_->userError();
        return false;
    }
    // Keep what the table holds now (type affinity may have changed the value).
    bool good = false;
    const QVariant stored = db_->scalar(QStringLiteral("select %1 from %2 where rowid = ?")
                                            .arg(quoteId(fields_.at(col)), quoteId(table_)),
                                        {rowids_.at(row)}, &good);
    rows_[row][col] = good ? stored : bound;
    lastError_.clear();
    // The views have no index for a row that was not handed out, so such a row changes silently.
    if (row < exposed_) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
    }
    return true;
}

QVariant WorkTableModel::rowid(int row) const
{
    if (row < 0 || row >= rowids_.size())
        return {};
    return rowids_.at(row);
}

int WorkTableModel::rowOfRowid(const QVariant& rowid) const
{
    if (!rowid.isValid())
        return -1;
    // This is a linear search, so its cost grows with the number of rows.
    return int(rowids_.indexOf(rowid.toLongLong()));
}

bool WorkTableModel::deleteRow(int row)
{
    if (row < 0 || row >= rowids_.size()) {
        lastError_ = QStringLiteral("no row %1").arg(row);
        return false;
    }
    // The table goes first: if it refuses, neither the cache nor the views have changed.
    if (!db_->exec(QStringLiteral("delete from %1 where rowid = ?").arg(quoteId(table_)), {rowids_.at(row)})) {
        lastError_ = db_->userError();
        return false;
    }
    const bool shown = row < exposed_;
    // Rows beyond the exposed ones are unknown to the views, so removing one needs no notice and
    // leaves exposed_ as it is.
    if (shown)
        beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    rowids_.removeAt(row);
    if (shown) {
        --exposed_;
        endRemoveRows();
    }
    lastError_.clear();
    return true;
}

// ---------------------------------------------------------------------------

ArrayModel::ArrayModel(const QStringList& fields, QObject* parent) : GridModel(parent), fields_(fields) {}

QVariant ArrayModel::value(int row, int col) const
{
    if (row < 0 || row >= cells_.size() || col < 0 || col >= fields_.size())
        return {};
    // resize() and setRows() give each row exactly one cell per field, so a column within the
    // fields is within the row.
    return cells_.at(row).at(col);
}

bool ArrayModel::setValue(int row, int col, const QVariant& v)
{
    if (row < 0 || row >= cells_.size() || col < 0 || col >= fields_.size()) {
        lastError_ = QStringLiteral("no cell %1,%2").arg(row).arg(col);
        return false;
    }
    cells_[row][col] = v;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
    return true;
}

void ArrayModel::resize(int n)
{
    beginResetModel();
    // QVector::fill() takes a size of -1 as "keep the present size", so negative counts are raised
    // to 0. The old contents are lost even when the size stays the same.
    cells_.fill(Row(fields_.size()), qMax(0, n));
    endResetModel();
}

void ArrayModel::setRows(QVector<Row> rows, int blankRows)
{
    const int width = int(fields_.size());
    // With three fields, a row of two values gains a Null and a row of five loses its last two;
    // value() relies on this width.
    for (Row& r : rows)
        r.resize(width);
    for (int i = 0; i < blankRows; ++i)
        rows.push_back(Row(width));
    // The rows are prepared beforehand, so the reset covers only the swap.
    beginResetModel();
    cells_ = std::move(rows);
    endResetModel();
}

void ArrayModel::setCell(int row, int col, const QVariant& v)
{
    // A cell outside the array is ignored without an error, unlike in setValue().
    if (row >= 0 && row < cells_.size() && col >= 0 && col < fields_.size())
        cells_[row][col] = v;
}

void ArrayModel::reset()
{
    // The empty reset is enough, because the cells were already changed by setCell() and the views
    // drop what they knew and ask again.
    beginResetModel();
    endResetModel();
}

}  // namespace vk::grid
