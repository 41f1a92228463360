/*
 * Loads the result of a query into memory and lets callers walk, search and change it one row at a
 * time. Both ways of opening end in load(), which fills the rows and a lower-case name index. A
 * change goes through edit() or addNew(), then setValue(), then update(): new values wait in
 * pending_ and reach the database only in update(), which finds an existing row by its __rowid
 * column. The free functions at the end turn stored values, Null included, into plain types.
 */
#include "platform/db/Recordset.h"

#include <QDateTime>

namespace vk {

Recordset::Recordset(Database& db, const QString& sql, const QVariantList& params)
    : db_(&db), sql_(sql), params_(params)
{
    load();
}

Recordset Recordset::table(Database& db, const QString& table, const QString& tail,
                           const QVariantList& params)
{
    Recordset rs;
    rs.db_ = &db;
    rs.table_ = table;
    // The alias gives the rowid a fixed column name, which update() and deleteCurrent() look up to
    // address the row.
    rs.sql_ = "select rowid as \"__rowid\", * from " + quoteId(table) +
              (tail.isEmpty() ? QString() : " " + tail);
    rs.params_ = params;
    rs.load();
    return rs;
}

// Also serves requery(), so it resets everything tied to the old rows: the cursor returns to 0 and
// an edit not yet written is dropped. If two column names differ only in case, the index keeps the
// later one.
bool Recordset::load()
{
    QStringList cols;
    bool good = false;
    rows_ = db_->rows(sql_, params_, &good, &cols);
    ok_ = good;
    error_ = good ? QString() : db_->lastError();
    columns_ = cols;
    index_.clear();
    for (int i = 0; i < cols.size(); ++i)
        index_.insert(cols.at(i).toLower(), i);
    pos_ = 0;
    mode_ = Mode::None;
    pending_.clear();
    return ok_;
}

bool Recordset::requery()
{
    return db_ && load();
}

int Recordset::col(const QString& field) const
{
    return index_.value(field.toLower(), -1);
}

QVariant Recordset::value(const QString& field) const
{
    // While a change is open, an assigned value hides the stored one, so a caller reads back what
    // it set before update() has written it.
    if (mode_ != Mode::None) {
        auto it = pending_.constFind(field.toLower());
        if (it != pending_.constEnd())
            return it.value();
    }
    const int c = col(field);
    if (c < 0)
        return {};
    if (mode_ == Mode::AddNew)
        return QVariant(QMetaType::fromType<QString>());  // a new row is all Null
    if (pos_ < 0 || pos_ >= rows_.size())
        return {};
    return rows_.at(pos_).at(c);
}

bool Recordset::isNull(const QString& field) const
{
    return isNullValue(value(field));
}

void Recordset::edit()
{
    mode_ = Mode::Edit;
    pending_.clear();
}

void Recordset::addNew()
{
    mode_ = Mode::AddNew;
    pending_.clear();
}

void Recordset::editFirstOrAddNew()
{
    if (rows_.isEmpty()) {
        addNew();
    } else {
        moveFirst();
        edit();
    }
}

// An unknown field name is accepted here and makes update() fail later.
void Recordset::setValue(const QString& field, const QVariant& v)
{
    pending_.insert(field.toLower(), v);
}

void Recordset::cancelUpdate()
{
    mode_ = Mode::None;
    pending_.clear();
}

bool Recordset::update()
{
    if (table_.isEmpty() || mode_ == Mode::None) {
        error_ = QStringLiteral("recordset is not being edited");
        return false;
    }
    // Field names as the table spells them.
    QStringList names;
    QVariantList vals;
    // Names and values are collected in the same pass because the hash has no set order and the
    // placeholders match by position.
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it) {
        const int c = col(it.key());
        if (c < 0) {
            error_ = QStringLiteral("no such field: %1").arg(it.key());
            return false;
        }
        names << columns_.at(c);
        vals << it.value();
    }
    bool good = true;
    if (mode_ == Mode::Edit) {
        if (pos_ < 0 || pos_ >= rows_.size()) {
            error_ = QStringLiteral("no current record");
            return false;
        }
        if (!names.isEmpty()) {
            QStringList sets;
            for (const auto& n : names)
                sets << quoteId(n) + " = ?";
            // The rowid goes last, for the final placeholder. Two changed fields thus give three
            // values, and the copy loop below stops at names.size() to leave the rowid out.
            vals << rows_.at(pos_).at(col("__rowid"));
            good = db_->exec("update " + quoteId(table_) + " set " + sets.join(", ") + " where rowid = ?", vals);
        }
        if (good) {
            Row& r = rows_[pos_];
            for (int i = 0; i < names.size(); ++i)
                r[col(names.at(i))] = Database::bindable(vals.at(i));
        }
    } else {
        QStringList marks;
        QStringList quoted;
        for (const auto& n : names) {
            quoted << quoteId(n);
            marks << "?";
        }
        const QString sql = names.isEmpty()
                                ? "insert into " + quoteId(table_) + " default values"
                                : "insert into " + quoteId(table_) + " (" + quoted.join(", ") +
                                      ") values (" + marks.join(", ") + ")";
        good = db_->exec(sql, vals);
        if (good) {
            // Keep the new row in the set, as a dynaset does, and make it current.
            const QVariant rowid = db_->lastInsertRowid();
            bool ok = false;
            const auto fresh = db_->rows("select rowid as \"__rowid\", * from " + quoteId(table_) +
                                             " where rowid = ?",
                                         {rowid}, &ok);
            if (ok && !fresh.isEmpty()) {
                rows_.push_back(fresh.first());
                pos_ = rows_.size() - 1;
            }
        }
    }
    // Mode and pending values survive a failure, so the caller can correct a field and call
    // update() again, or give up with cancelUpdate().
    if (!good) {
        error_ = db_->lastError();
        return false;
    }
    mode_ = Mode::None;
    pending_.clear();
    return true;
}

bool Recordset::deleteCurrent()
{
    if (table_.isEmpty() || pos_ < 0 || pos_ >= rows_.size())
        return false;
    if (!db_->exec("delete from " + quoteId(table_) + " where rowid = ?", {rows_.at(pos_).at(col("__rowid"))})) {
        error_ = db_->lastError();
        return false;
    }
    // The cursor stays put and so lands on the following row: deleting at position 1 of 0 to 2
    // makes the old row 2 current, and deleting the last row gives eof(). A delete loop must not
    // call moveNext() after a success.
    rows_.removeAt(pos_);
    return true;
}

bool Recordset::findFirst(const std::function<bool(const Recordset&)>& pred)
{
    const int saved = pos_;
    // The cursor itself has to move, because the predicate reads fields through value(), which
    // looks at pos_.
    for (pos_ = 0; pos_ < rows_.size(); ++pos_)
        if (pred(*this))
            return true;
    pos_ = saved;
    return false;
}

bool Recordset::findFirst(const QString& field, const QVariant& v)
{
    // Null matches only Null. A Bool is compared through isTrue(), so true finds both 1 and -1;
    // the text comparison lets a stored 5 match "5".
    return findFirst([&](const Recordset& rs) {
        const QVariant cur = rs.value(field);
        if (isNullValue(cur) || isNullValue(v))
            return isNullValue(cur) && isNullValue(v);
        if (v.typeId() == QMetaType::Bool)
            return isTrue(cur) == v.toBool();
        return cur == Database::bindable(v) || cur.toString() == v.toString();
    });
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QString nzText(const QVariant& v, const QString& def)
{
    return isNullValue(v) ? def : v.toString();
}

qint64 nzLong(const QVariant& v, qint64 def)
{
    if (isNullValue(v))
        return def;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // Text such as "12.7" is no integer, so it is read as a double and cut to 12; text that is no
    // number gives def.
    const double d = v.toDouble(&ok);
    return ok ? static_cast<qint64>(d) : def;
}

double nzDouble(const QVariant& v, double def)
{
    if (isNullValue(v))
        return def;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : def;
}

QString trueCondition(const QString& field)
{
    return quoteId(field) + QStringLiteral(" in (1, -1)");
}

bool isTrue(const QVariant& v)
{
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok && (n == 1 || n == -1);
}

// The default covers Null only: a stored 2 gives false even when def is true.
bool nzBool(const QVariant& v, bool def)
{
    return isNullValue(v) ? def : isTrue(v);
}

QDateTime toDateTime(const QVariant& v)
{
    if (isNullValue(v))
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    // A format must fit the whole text: "2024-03-05" gives midnight of that day, while "2024-03-05
    // 14:30", without seconds, fits none and gives an invalid result.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd",
                          "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

}  // namespace vk
