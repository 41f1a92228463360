#pragma once
// A dynaset: the rows of a query held in memory, walked with a cursor, with
// single-row changes (Edit/AddNew, field assignments, Update) written back to
// the table by rowid. Opened with table() it is updatable; opened on any other
// statement it is read-only.
#include "platform/db/Database.h"

#include <QHash>
#include <functional>

namespace vk {

class Recordset {
public:
    Recordset() = default;
    // A read-only recordset over any select statement.
    Recordset(Database& db, const QString& sql, const QVariantList& params = {});
    // An updatable recordset over one table: "select rowid, * from <table> <tail>".
    // tail holds the where and order-by clauses with ? placeholders. A table
    // without a key is read in insertion order unless tail orders it.
    static Recordset table(Database& db, const QString& table, const QString& tail = {},
                           const QVariantList& params = {});

    bool ok() const { return ok_; }
    QString error() const { return error_; }

    bool bof() const { return rows_.isEmpty() || pos_ < 0; }
    bool eof() const { return rows_.isEmpty() || pos_ >= rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int recordCount() const { return rows_.size(); }
    int absolutePosition() const { return pos_; }

    void moveFirst() { pos_ = rows_.isEmpty() ? 0 : 0; }
    void moveLast() { pos_ = rows_.isEmpty() ? 0 : rows_.size() - 1; }
    void moveNext() { if (pos_ < rows_.size()) ++pos_; }
    void movePrevious() { if (pos_ >= 0) --pos_; }
    void move(int absolute) { pos_ = absolute; }

    // The value of a field of the current row (field names match without case).
    // An unknown field or no current row gives an invalid QVariant.
    QVariant value(const QString& field) const;
    QVariant operator[](const QString& field) const { return value(field); }
    bool isNull(const QString& field) const;
    bool hasField(const QString& field) const { return col(field) >= 0; }
    QStringList fields() const { return columns_; }

    // Single-row changes. Update() writes and reports success; on failure
    // error() says why and the row is left as it was.
    void edit();
    void addNew();
    // The single-row tables' write: edit the first row, or add one to an empty set.
    void editFirstOrAddNew();
    void setValue(const QString& field, const QVariant& v);
    bool update();
    void cancelUpdate();
    bool deleteCurrent();

    // Moves to the first row for which the predicate holds; false (and the
    // position unchanged) when none does.
    bool findFirst(const std::function<bool(const Recordset&)>& pred);
    bool findFirst(const QString& field, const QVariant& v);

    // Re-runs the query (after the table changed).
    bool requery();

private:
    int col(const QString& field) const;
    bool load();

    Database* db_ = nullptr;
    QString sql_;
    QVariantList params_;
    QString table_;  // set when updatable
    QStringList columns_;
    QHash<QString, int> index_;
    QVector<Row> rows_;
    int pos_ = 0;
    bool ok_ = false;
    QString error_;
    enum class Mode { None, Edit, AddNew } mode_ = Mode::None;
    QHash<QString, QVariant> pending_;
};

// Null-to-default helpers: a Null (or missing) value becomes the default.
QString nzText(const QVariant& v, const QString& def = {});
qint64 nzLong(const QVariant& v, qint64 def = 0);
double nzDouble(const QVariant& v, double def = 0.0);
bool nzBool(const QVariant& v, bool def = false);
// A Yes/No field: true exactly when the stored value is a true value (1 or -1).
bool isTrue(const QVariant& v);
// The same rule as an SQL condition on a field: "<field> in (1, -1)" (the
// field's name quoted), true where isTrue() of its value is.
QString trueCondition(const QString& field);
bool isNullValue(const QVariant& v);
// A stored date text (or date value) as a QDateTime; invalid when Null or unreadable.
QDateTime toDateTime(const QVariant& v);

}  // namespace vk
