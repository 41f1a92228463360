/*
 * Keeps the code lists as rows that are either used or free, a free one being a row with a Null
 * name. The pick-list reads share one select text, so names read into memory and names copied to
 * another connection come out alike. Automatic registration only fills an existing free row and
 * never inserts one, so the rows stored by the register decide how many names a category can hold.
 * Inside a transaction, a lambda answers false for a failure and true for every other outcome,
 * even when nothing was written.
 */
#include "store/CodeListStore.h"

#include "platform/db/Recordset.h"
#include "store/StoreSql.h"

namespace store {

using detail::inTransaction;
using detail::setOk;

namespace {

// The select of a category's used names from `from` (コードマスタ as the
// statement names it), one parameter: the kcode.
QString namesSql(const QString& from, CodeListStore::Order order)
{
    // An sname holding an empty text is not Null and is listed. SQLite sorts Null first, so under
    // DisplayOrder an entry with a Null 表示順 comes before one with 1.
    return QStringLiteral("select sname from %1 where kcode = ? and sname is not null order by %2")
        .arg(from, order == CodeListStore::Order::Code ? QStringLiteral("code") : QStringLiteral("表示順, code"));
}

}  // namespace

QStringList CodeListStore::names(const QString& kcode, Order order, bool* ok)
{
    return detail::mapRows(vk::Statement(db_, namesSql(QStringLiteral("コードマスタ"), order)).rows({kcode}, ok),
                           [](const vk::Row& r) { return r.value(0).toString(); });
}

bool CodeListStore::copyNames(const QString& kcode, Order order, vk::Database& into, const QString& table)
{
    // The statement runs on the other connection, so dataTable names the table in the attached
    // data file. The final true replaces the target's rows instead of appending to them.
    return detail::copyFromData(into, db_.path(), table, {QStringLiteral("sname")},
                                namesSql(detail::dataTable(QStringLiteral("コードマスタ")), order), {kcode}, true);
}

QVector<CodeEntry> CodeListStore::category(const QString& kcode, bool* ok)
{
    const auto rows = vk::Statement(db_, QStringLiteral("select code, sname, 表示順 from コードマスタ where kcode = ? "
                                                        "order by 表示順, code"))
                          .rows({kcode}, ok);
    return detail::mapRows(rows, [](const vk::Row& r) {
        return CodeEntry{vk::nzText(r.value(0)), textOf(r.value(1)), wholeOf(r.value(2))};
    });
}

bool CodeListStore::replaceCategory(const QString& kcode, const QVector<CodeEntry>& entries)
{
    return inTransaction(db_, [&] {
        // The old rows go first, so a list that is empty, or starts with an empty code, leaves the
        // category without rows and still succeeds.
        if (!vk::Statement(db_, QStringLiteral("delete from コードマスタ where kcode = ?")).exec({kcode}))
            return false;
        vk::Statement insert(db_, QStringLiteral("insert into コードマスタ (kcode, code, sname, 表示順) "
                                                 "values (?, ?, ?, ?)"));
        for (const CodeEntry& e : entries) {
            // Ends the list instead of skipping the entry: with codes "01", "", "03" only "01" is
            // stored.
            if (e.code.isEmpty())
                break;
            if (!insert.exec({kcode, e.code, bindText(e.sname), e.表示順 ? QVariant(*e.表示順) : QVariant()}))
                return false;
        }
        return true;
    });
}

std::optional<CodeListStore::AutoEntry> CodeListStore::autoEntry(const QString& kcode, const QString& name)
{
    // A name of blanks only would take a slot and show as an empty entry.
    if (name.trimmed().isEmpty())
        return AutoEntry::Blank;
    // Set inside the transaction but valid only once that has succeeded: Added is assigned before
    // the update has run.
    std::optional<AutoEntry> result;
    const bool done = inTransaction(db_, [&] {
        bool ok = false;
        const auto rows = vk::Statement(db_, QStringLiteral("select rowid, sname from コードマスタ where kcode = ? "
                                                            "order by 表示順, code"))
                              .rows({kcode}, &ok);
        if (!ok)
            return false;
        // 0 means that no free row has been met yet.
        qint64 free = 0;
        for (const vk::Row& r : rows) {
            // The name is compared untrimmed, so "個" and " 個" count as two names.
            const QVariant v = r.value(1);
            if (vk::isNullValue(v)) {
                // Keeps the first free row but goes on, since a later row may hold the name: with
                // 01 free and 02 "個", registering "個" gives Present and leaves 01 free.
                if (free == 0)
                    free = vk::nzLong(r.value(0));
            } else if (v.toString() == name) {
                result = AutoEntry::Present;
                return true;
            }
        }
        if (free == 0) {
            result = AutoEntry::Full;
            return true;
        }
        result = AutoEntry::Added;
        return vk::Statement(db_, QStringLiteral("update コードマスタ set sname = ?, 表示順 = 99 where rowid = ?"))
            .exec({name, free});
    });
    if (!done)
        return std::nullopt;
    return result;
}

bool CodeListStore::clearAllNames()
{
    return inTransaction(db_, [&] { return vk::Statement(db_, QStringLiteral("update コードマスタ set sname = null")).exec(); });
}

}  // namespace store
