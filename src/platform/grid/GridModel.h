#pragma once
// Row sources of the grid kit.
//
// A GridModel is a table of rows and named fields that a vk::grid::Grid or a
// vk::grid::DropDown shows. Column i of the grid is field i of the model.
// Values are the raw stored values (Null is an invalid QVariant); the grid
// does the formatting.
//
//  - WorkTableModel: bound to one table of a vk::Database (the work file),
//    in insertion order (or an order the caller gives). It reads the row
//    keys at once (for a table in insertion order whose rowids have no gap,
//    their first, last and count alone) and the rows themselves in chunks,
//    as the views scroll to them or a caller asks for a value
//    (canFetchMore/fetchMore), so a list of 10,000 rows opens without
//    reading every row. A refresh that finds the same rows tells the views
//    only about the rows that changed. An edited cell is written to its row
//    by rowid at once.
//  - ArrayModel: an in-memory array of rows and columns (the array store of
//    the lookup dialogs), filled by the program and read by the grid, which
//    is told to read it again after a fill (Grid::rebind).
#include "platform/db/Database.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vk::grid {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual QStringList fields() const = 0;
    // Number of data rows (the add-new row of a WorkTableModel is not
    // counted), whether or not the views have been given them yet.
    virtual int rows() const = 0;
    // Gives the views every row up to `row` (and the add-new row when
    // row reaches it), for a model that hands them out in chunks.
    virtual void fetchTo(int row) {}
    virtual QVariant value(int row, int col) const = 0;
    // Writes one cell; false (and lastError()) when the write failed, in which
    // case the shown value is unchanged.
    virtual bool setValue(int row, int col, const QVariant& v) = 0;
    // Re-reads the rows.
    virtual bool refresh() { return true; }
    // An extra blank row after the last one, where typing adds a new row.
    virtual bool hasAddNewRow() const { return false; }
    // Deletes a row; false when the model cannot (lastError()).
    virtual bool deleteRow(int row)
    {
        lastError_ = QStringLiteral("rows cannot be deleted here");
        return false;
    }

    // Field position by name, without letter case; -1 when unknown.
    int fieldIndex(const QString& field) const;
    QVariant value(int row, const QString& field) const;
    bool setValue(int row, const QString& field, const QVariant& v);
    QString lastError() const { return lastError_; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    QString lastError_;
};

class WorkTableModel : public GridModel {
    Q_OBJECT
public:
    // tail: the where and order-by clauses with ? placeholders; empty means
    // "order by rowid" (insertion order). The table name and the tail come
    // from the program, never from input; values go in as params.
    WorkTableModel(Database& db, const QString& table, const QString& tail = {},
                   const QVariantList& params = {}, QObject* parent = nullptr);

    QString table() const { return table_; }
    Database& database() const { return *db_; }
    // Shows these fields of the table, in this order (a bound grid's columns
    // in an order of their own); empty: every field in table order. Re-reads.
    void setFields(const QStringList& fields);
    bool ok() const { return ok_; }

    QStringList fields() const override { return fields_; }
    int rows() const override { return int(rows_.size()); }
    QVariant value(int row, int col) const override;
    using GridModel::setValue;
    using GridModel::value;
    bool setValue(int row, int col, const QVariant& v) override;
    bool refresh() override;
    bool hasAddNewRow() const override { return addNew_; }
    void fetchTo(int row) override;

    // The rows handed out so far (the views' row count, without the add-new row).
    int fetchedRows() const { return exposed_; }
    // Rows handed out to the views at a time.
    static constexpr int kChunk = 256;
    // Rows read at a time: more than a screenful, so that the first paint
    // reads once.
    static constexpr int kReadChunk = 64;

    // QAbstractItemModel: the views see the rows fetched so far.
    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // With the add-new row on, a value written into the row after the last
    // one inserts a new table row (its other fields take the table's defaults).
    void setAddNewRow(bool on);

    // The rowid of a row (its bookmark); invalid for the add-new row.
    QVariant rowid(int row) const;
    // The row that holds a rowid; -1 when none.
    int rowOfRowid(const QVariant& rowid) const;
    // Deletes a row of the table; false when the delete failed.
    bool deleteRow(int row) override;

private:
    // Reads the rows of the chunk around `row` that are not read yet; false
    // (and lastError()) when the read failed.
    bool load(int row) const;
    // The rowids of the rows in the model's order; false (and the reason on
    // the connection) when they cannot be read.
    bool readKeys(QVector<qint64>& ids) const;
    // Hands the next rows out to the views, up to `count` of them.
    void expose(int upTo);
    // The select list of the shown fields.
    QString selectList() const;

    Database* db_;
    QString table_;
    QString tail_;
    QVariantList params_;
    QStringList fields_;
    QStringList wanted_;           // setFields(); empty: every field
    QVector<qint64> rowids_;       // every row, in order
    mutable QVector<Row> rows_;    // same size; an empty Row is not read yet
    int exposed_ = 0;              // rows the views know
    bool ok_ = false;
    bool addNew_ = false;
};

class ArrayModel : public GridModel {
    Q_OBJECT
public:
    explicit ArrayModel(const QStringList& fields, QObject* parent = nullptr);

    QStringList fields() const override { return fields_; }
    int rows() const override { return int(cells_.size()); }
    QVariant value(int row, int col) const override;
    using GridModel::setValue;
    using GridModel::value;
    bool setValue(int row, int col, const QVariant& v) override;

    // Sizes the array to n rows; every cell becomes Null.
    void resize(int n);
    // Fills the array in one step: the rows (each cut or padded with Null to
    // the fields), then `blankRows` rows of Nulls, replacing what it held.
    // The lookup dialogs show what a search found with one blank row after it.
    void setRows(QVector<Row> rows, int blankRows = 0);
    // Sets a cell without telling the views (use reset() after a fill).
    void setCell(int row, int col, const QVariant& v);
    QVariant cell(int row, int col) const { return value(row, col); }
    // Tells the views to read the array again from its first row.
    void reset();

private:
    QStringList fields_;
    QVector<Row> cells_;
};

}  // namespace vk::grid
