#include "platform/grid/GridModel.h"

namespace vk::grid {

int GridModel::fieldIndex(const QString& field) const
{
    const QStringList f = fields();
    for (int i = 0; i < f.size(); ++i)
        if (f.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant GridModel::value(int row, const QString& field) const
{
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
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---------------------------------------------------------------------------

WorkTableModel::WorkTableModel(Database& db, const QString& table, const QString& tail,
                               const QVariantList& params, QObject* parent)
    : GridModel(parent), db_(&db), table_(table), tail_(tail), params_(params)
{
    refresh();
}

bool WorkTableModel::refresh()
{
    beginResetModel();
    const QString sql = QStringLiteral("select rowid, * from %1 %2")
                            .arg(quoteId(table_),
                                 tail_.trimmed().isEmpty() ? QStringLiteral("order by rowid") : tail_);
    bool good = false;
    QStringList cols;
    QVector<Row> raw = db_->rows(sql, params_, &good, &cols);
    rows_.clear();
    rowids_.clear();
    if (good) {
        // Column 0 is the rowid (under the name of an integer key, when the
        // table has one); the fields follow.
        fields_ = cols.mid(1);
        rows_.reserve(raw.size());
        rowids_.reserve(raw.size());
        for (Row& r : raw) {
            rowids_.push_back(r.at(0).toLongLong());
            r.removeFirst();
            rows_.push_back(std::move(r));
        }
        lastError_.clear();
    } else {
        lastError_ = db_->lastError();
        if (fields_.isEmpty())
            fields_ = db_->columnsOf(table_);
    }
    ok_ = good;
    endResetModel();
    return good;
}

void WorkTableModel::setAddNewRow(bool on)
{
    if (on == addNew_)
        return;
    beginResetModel();
    addNew_ = on;
    endResetModel();
}

QVariant WorkTableModel::value(int row, int col) const
{
    if (row < 0 || row >= rows_.size() || col < 0 || col >= fields_.size())
        return {};
    return rows_.at(row).at(col);
}

bool WorkTableModel::setValue(int row, int col, const QVariant& v)
{
    if (col < 0 || col >= fields_.size()) {
        lastError_ = QStringLiteral("no column %1").arg(col);
        return false;
    }
    const QVariant bound = Database::bindable(v);
    if (row == rows_.size() && addNew_) {
        const QString sql = QStringLiteral("insert into %1 (%2) values (?)")
                                .arg(quoteId(table_), quoteId(fields_.at(col)));
        if (!db_->exec(sql, {bound})) {
            lastError_ = db_->lastError();
            return false;
        }
        const qint64 id = db_->lastInsertRowid().toLongLong();
        bool good = false;
        const QVector<Row> fresh =
            db_->rows(QStringLiteral("select * from %1 where rowid = ?").arg(quoteId(table_)), {id}, &good);
        // The old add-new row becomes the new data row; a fresh add-new row follows.
        Row r = (good && !fresh.isEmpty()) ? fresh.first() : Row(fields_.size());
        if (r.size() != fields_.size())
            r.resize(fields_.size());
        if (!good || fresh.isEmpty())
            r[col] = bound;
        rows_.push_back(r);
        rowids_.push_back(id);
        emit dataChanged(index(row, 0), index(row, int(fields_.size()) - 1));
        beginInsertRows({}, row + 1, row + 1);
        endInsertRows();
        lastError_.clear();
        return true;
    }
    if (row < 0 || row >= rows_.size()) {
        lastError_ = QStringLiteral("no row %1").arg(row);
        return false;
    }
    const QString sql = QStringLiteral("update %1 set %2 = ? where rowid = ?")
                            .arg(quoteId(table_), quoteId(fields_.at(col)));
    if (!db_->exec(sql, {bound, rowids_.at(row)})) {
        lastError_ = db_->lastError();
        return false;
    }
    // Keep what the table holds now (type affinity may have changed the value).
    bool good = false;
    const QVariant stored = db_->scalar(QStringLiteral("select %1 from %2 where rowid = ?")
                                            .arg(quoteId(fields_.at(col)), quoteId(table_)),
                                        {rowids_.at(row)}, &good);
    rows_[row][col] = good ? stored : bound;
    lastError_.clear();
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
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
    return int(rowids_.indexOf(rowid.toLongLong()));
}

bool WorkTableModel::deleteRow(int row)
{
    if (row < 0 || row >= rows_.size()) {
        lastError_ = QStringLiteral("no row %1").arg(row);
        return false;
    }
    if (!db_->exec(QStringLiteral("delete from %1 where rowid = ?").arg(quoteId(table_)), {rowids_.at(row)})) {
        lastError_ = db_->lastError();
        return false;
    }
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    rowids_.removeAt(row);
    endRemoveRows();
    lastError_.clear();
    return true;
}

// ---------------------------------------------------------------------------

ArrayModel::ArrayModel(const QStringList& fields, QObject* parent) : GridModel(parent), fields_(fields) {}

QVariant ArrayModel::value(int row, int col) const
{
    if (row < 0 || row >= cells_.size() || col < 0 || col >= fields_.size())
        return {};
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
    cells_.fill(Row(fields_.size()), qMax(0, n));
    endResetModel();
}

void ArrayModel::setCell(int row, int col, const QVariant& v)
{
    if (row >= 0 && row < cells_.size() && col >= 0 && col < fields_.size())
        cells_[row][col] = v;
}

void ArrayModel::reset()
{
    beginResetModel();
    endResetModel();
}

}  // namespace vk::grid
