#pragma once
// The code lists コードマスタ: per category kcode (単位, 担当, 敬称, 摘要,
// 顧客区分, 商品区分, ランク, 支払条件, 有効期限, 受渡場所) the entries with
// the two-digit codes "01" to "99"; an entry whose sname is Null is free;
// 表示順 orders the entries (99: no particular place). Read by every screen's
// pick lists and the product lookup; written by the automatic registration
// of typed names, the code master screen and the maintenance screen.
//
// Failures and transactions as in CustomerStore.h.
#include "platform/db/Database.h"
#include "store/Values.h"

#include <QStringList>
#include <QVector>

namespace store {

struct CodeEntry {
    QString code;                    // "01" to "99"
    Text sname;                      // nullopt: a free entry
    std::optional<qint64> 表示順;    // nullopt: Null
};

class CodeListStore {
public:
    explicit CodeListStore(vk::Database& db) : db_(db) {}

    enum class Order {
        Code,          // "order by code"
        DisplayOrder,  // "order by 表示順, code"
    };
    // The used entries' names of a category, in order (free entries left out).
    QStringList names(const QString& kcode, Order order, bool* ok = nullptr);
    // The same names kept in the one-field table `table` (field sname) of
    // another connection, a screen's drop-down: its rows replaced, in one
    // transaction, by the names in order, copied inside SQLite from this
    // store's file (see detail::copyFromData). False, and the table as it
    // was, when the copy fails (into's lastError()).
    bool copyNames(const QString& kcode, Order order, vk::Database& into, const QString& table);
    // Every stored entry of a category, free ones included, by 表示順 and code.
    QVector<CodeEntry> category(const QString& kcode, bool* ok = nullptr);

    // The code master's register: the category's stored rows are replaced by
    // the entries, from the first up to the first one without a code, in one
    // transaction (a failure leaves the stored category as it was).
    bool replaceCategory(const QString& kcode, const QVector<CodeEntry>& entries);

    // The automatic registration of a name typed on a screen: the first free
    // entry of the category (by 表示順, then code) takes the name with 表示順
    // 99. Nothing is written for a blank name, a name the list already holds
    // (compared character by character) or a full category.
    enum class AutoEntry { Added, Blank, Present, Full };
    std::optional<AutoEntry> autoEntry(const QString& kcode, const QString& name);  // nullopt: failed

    // The maintenance's "delete all": every entry of every category becomes
    // free (sname Null); codes and 表示順 stay.
    bool clearAllNames();

private:
    vk::Database& db_;
};

}  // namespace store
