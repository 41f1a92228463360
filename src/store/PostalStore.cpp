/*
 * Searches the postal dictionary for the lookup screen and keeps two small tables that its
 * type-ahead reads. The searches differ in their where and order tail and share postalRows, which
 * adds the columns and the limit. prepareScratchTables has to run before the scratch tables are
 * used, since it provides temporary ones where the file's cannot be emptied. A listing is then
 * stored by replaceCities or replaceTowns and searched by firstCity or firstTown. The prefecture
 * list and the local area come from the data file instead.
 */
#include "store/PostalStore.h"

#include "platform/db/Recordset.h"
#include "store/StoreSql.h"

namespace store {

using detail::setOk;

namespace {

// The order must stay that of PostalField, whose values index the rows: f県漢字 is 4, and 県漢字 is the
// fifth name here.
const QString kRowFields = QStringLiteral("番号, 県かな, 市町村かな, 町名かな, 県漢字, 市町村漢字, 町名漢字");

// The tail becomes part of the SQL text, so it must be fixed text with a ? for each outside value,
// and params must follow the order of those marks.
QVector<PostalRow> postalRows(vk::Database& db, const QString& tail, QVariantList params, int limit, bool* ok)
{
    // The limit's mark stands last in the statement, so its value is appended last. SQLite takes a
    // negative limit as no limit at all; raising -1 to 0 gives no rows instead.
    params << qMax(0, limit);
    return vk::Statement(db, QStringLiteral("select %1 from 郵便番号 %2 limit ?").arg(kRowFields, tail)).rows(params, ok);
}

// Whether the connection's table of that name is a temporary one.
bool isTemporary(vk::Database& db, const QString& table)
{
    // The name is compared as a value, so it has to come in bare; a quoted identifier would match
    // nothing.
    return db.scalar(QStringLiteral("select count(*) from temp.sqlite_master where type = 'table' and name = ?"),
                     {table})
               .toInt() > 0;
}

// Replaces the rows of a scratch table: the file's in one transaction; a
// temporary one without taking the write lock of a file that may be
// read-only or held by another program.
bool replaceRows(vk::Database& db, const QString& table, const QStringList& fields, const QVector<vk::Row>& rows)
{
    const bool temporary = isTemporary(db, table);
    // Stays empty for a temporary table. For the file's table, each early return below leaves
    // before the commit, so a partly filled table is not kept.
    std::optional<vk::Transaction> tx;
    if (!temporary) {
        tx.emplace(db);
        if (!tx->ok())
            return false;
    }
    if (!db.exec(QStringLiteral("delete from ") + vk::quoteId(table)))
        return false;
    // The marks follow the field count, three fields giving "?, ?, ?", so each row must hold as
    // many values, in the order of the fields. Rows are inserted in list order, and their rising
    // rowids later decide between equal readings.
    vk::Statement insert(db, QStringLiteral("insert into %1 (%2) values (%3)")
                                 .arg(vk::quoteId(table), fields.join(QStringLiteral(", ")),
                                      QStringList(fields.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    for (const vk::Row& r : rows)
        if (!insert.exec(QVariantList(r.begin(), r.end())))
            return false;
    return !tx || tx->commit();
}

// The first name of a table whose reading begins with the kana.
QString firstByReading(vk::Database& db, const QString& table, const QString& reading, const QString& name,
                       const QString& kana, bool* ok)
{
    // The doubled backslash reaches SQL as a single one, the escape character of the bound
    // pattern. Identifiers cannot be bound, so they are quoted into the text. An empty kana leaves
    // just %, which matches every reading that is not Null, so the first entry by reading is the
    // answer.
    const QVariant v = vk::Statement(db, QStringLiteral("select %1 from %2 where %3 like ? escape '\\' "
                                                        "order by %3, rowid limit 1")
                                             .arg(vk::quoteId(name), vk::quoteId(table), vk::quoteId(reading)))
                           .scalar({vk::likeLiteral(kana) + QLatin1Char('%')}, ok);
    return vk::nzText(v);
}

}  // namespace

bool OpenPostalDictionary(vk::Database& db, const QString& path, QString* cause)
{
    return vk::OpenSystemDatabase(db, path, QStringLiteral("郵便番号"), QStringLiteral("ファイルを開けません。"), cause);
}

std::optional<QString> PostalDictionary::addressOf(const QString& code, bool* ok)
{
    // Kept in a local because ok may be null while the test below needs the outcome.
    bool good = false;
    const auto rows = vk::Statement(db_, QStringLiteral("select 県漢字, 市町村漢字, 町名漢字 from 郵便番号 "
                                                         "where 番号 = ? order by rowid limit 1"))
                          .rows({code}, &good);
    setOk(ok, good);
    if (!good || rows.isEmpty())
        return std::nullopt;
    const vk::Row& r = rows.first();
    // The parts are joined without a separator: 東京都, 千代田区 and a Null town give 東京都千代田区.
    return vk::nzText(r.value(0)) + vk::nzText(r.value(1)) + vk::nzText(r.value(2));
}

QVector<PostalRow> PostalDictionary::byCode(const QString& code, bool exact, int limit, bool* ok)
{
    // The prefix binds its whole pattern: a range on the code's index.
    if (exact)
        return postalRows(db_, QStringLiteral("where 番号 = ? and 市町村漢字 is not null order by 番号, rowid"), {code},
                          limit, ok);
    // The text 100 becomes the pattern 100%, which finds 1000001 but not 2100001.
    return postalRows(db_,
                      QStringLiteral("where 番号 like ? escape '\\' and 市町村漢字 is not null order by 番号, rowid"),
                      {vk::likeLiteral(code) + QLatin1Char('%')}, limit, ok);
}

QVector<PostalRow> PostalDictionary::byReading(Reading reading, const QString& text, int limit, bool* ok)
{
    const QString tail = reading == Reading::City
                             ? QStringLiteral("where 市町村かな like ? escape '\\' and 市町村漢字 is not null "
                                              "order by 市町村かな, 番号, rowid")
                             : QStringLiteral("where 町名かな like ? escape '\\' and 市町村漢字 is not null "
                                              "order by 町名かな, 番号, rowid");
    // The leading % finds the text anywhere in the reading, at the price of an index range: SQLite
    // has to test the rows one by one. A Null reading never matches.
    return postalRows(db_, tail, {QLatin1Char('%') + vk::likeLiteral(text) + QLatin1Char('%')}, limit, ok);
}

QVector<PostalRow> PostalDictionary::ofPrefecture(const QString& prefecture, int limit, bool* ok)
{
    return postalRows(db_,
                      QStringLiteral("where 県漢字 = ? and 町名漢字 is not null order by 市町村かな, 町名かな, rowid"),
                      {prefecture}, limit, ok);
}

QVector<PostalRow> PostalDictionary::ofCity(const QString& prefecture, const QString& city, int limit, bool* ok)
{
    return postalRows(db_,
                      QStringLiteral("where 県漢字 = ? and 市町村漢字 = ? and 町名漢字 is not null "
                                     "order by 市町村かな, 町名かな, rowid"),
                      {prefecture, city}, limit, ok);
}

QVector<PostalRow> PostalDictionary::ofTown(const QString& prefecture, const QString& city, const QString& town,
                                            int limit, bool* ok)
{
    // No Null test is needed here, since an equality with a Null 町名漢字 is not true.
    return postalRows(db_,
                      QStringLiteral("where 県漢字 = ? and 市町村漢字 = ? and 町名漢字 = ? "
                                     "order by 市町村かな, 町名かな, rowid"),
                      {prefecture, city, town}, limit, ok);
}

bool PostalDictionary::prepareScratchTables(bool* temporary)
{
    struct Scratch {
        const char* table;
        const char* columns;
    };
    // The names must agree with those that the replace and type-ahead methods use. NOCASE makes
    // sorting by reading ignore the case of ASCII letters, as LIKE does by default.
    static const Scratch kScratch[] = {
        {"市町村名", "\"県漢字\" TEXT COLLATE NOCASE, \"市町村かな\" TEXT COLLATE NOCASE, "
                     "\"市町村漢字\" TEXT COLLATE NOCASE"},
        {"町名", "\"町名かな\" TEXT COLLATE NOCASE, \"町名漢字\" TEXT COLLATE NOCASE"},
    };
    bool anyTemporary = false;
    for (const Scratch& s : kScratch) {
        const QString table = vk::quoteId(QString::fromUtf8(s.table));
        // This delete both empties the table and tests whether it can be written. Each table is
        // decided on its own, so one may be the file's while the other is temporary.
        if (db_.exec(QStringLiteral("delete from ") + table))
            continue;
        // The file's table cannot be emptied (a read-only or held file, or
        // a dictionary without it): a temporary one of the same name, which
        // every statement on this connection finds first.
        anyTemporary = true;
        // An existing temporary table passes the create with its rows intact, hence the delete
        // after it. The temp prefix keeps that delete off the file's table.
        if (!db_.exec(QStringLiteral("create temp table if not exists %1 (%2)").arg(table, QString::fromUtf8(s.columns))) ||
            !db_.exec(QStringLiteral("delete from temp.") + table)) {
            setOk(temporary, anyTemporary);
            return false;
        }
    }
    if (temporary)
        *temporary = anyTemporary;
    return true;
}

bool PostalDictionary::replaceCities(const QVector<City>& cities)
{
    QVector<vk::Row> rows;
    rows.reserve(cities.size());
    // Values are bound by position, so their order here must match the field list passed below.
    for (const City& c : cities)
        rows.push_back({c.県漢字, c.市町村かな, c.市町村漢字});
    return replaceRows(db_, QStringLiteral("市町村名"), {"県漢字", "市町村かな", "市町村漢字"}, rows);
}

bool PostalDictionary::replaceTowns(const QVector<Town>& towns)
{
    QVector<vk::Row> rows;
    rows.reserve(towns.size());
    for (const Town& t : towns)
        rows.push_back({t.町名かな, t.町名漢字});
    return replaceRows(db_, QStringLiteral("町名"), {"町名かな", "町名漢字"}, rows);
}

QString PostalDictionary::firstCity(const QString& kana, bool* ok)
{
    return firstByReading(db_, QStringLiteral("市町村名"), QStringLiteral("市町村かな"), QStringLiteral("市町村漢字"),
                          kana, ok);
}

QString PostalDictionary::firstTown(const QString& kana, bool* ok)
{
    return firstByReading(db_, QStringLiteral("町名"), QStringLiteral("町名かな"), QStringLiteral("町名漢字"), kana, ok);
}

QStringList Prefectures::names(bool* ok)
{
    QStringList out;
    // A failed read and an empty table both give an empty list; ok tells them apart.
    for (const vk::Row& r : vk::Statement(db_, QStringLiteral("select 都道府県 from 都道府県 order by 都道府県コード, rowid"))
                                .rows({}, ok))
        out << vk::nzText(r.value(0));
    return out;
}

QString Prefectures::firstByReading(const QString& kana, bool* ok)
{
    // The store:: prefix is required: inside this class the plain name finds the member itself,
    // which hides the free function.
    return store::firstByReading(db_, QStringLiteral("都道府県"), QStringLiteral("かな"), QStringLiteral("都道府県"), kana,
                                 ok);
}

std::optional<QString> ReadLocalArea(vk::Database& data, bool* ok)
{
    bool good = false;
    const auto rows = vk::Statement(data, QStringLiteral("select YubinLocalEriaSw, YubinLocalEria from 自社情報 "
                                                          "order by rowid limit 1"))
                          .rows({}, &good);
    setOk(ok, good);
    if (!good || rows.isEmpty())
        return std::nullopt;
    const vk::Row& r = rows.first();
    // ok already holds true here, so a caller can tell an area that is not set from a row that
    // could not be read.
    if (!vk::nzBool(r.value(0)) || vk::isNullValue(r.value(1)))
        return std::nullopt;
    return r.value(1).toString();
}

}  // namespace store
