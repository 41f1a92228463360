#pragma once
// The customer master 顧客マスタ: one row per customer, keyed by its numeric
// code. Read by the estimate screen, the estimate list and the customer
// lookup; written by the automatic registration of an estimate's save, the
// customer screen and the maintenance screen.
//
// A store works on the connection it is given (the program's DataDB, or a
// lookup library's own connection to the data file). An operation that
// fails answers false (or nothing, with *ok false) and leaves the reason in
// the connection's lastError(); a write that fails leaves the file as it
// was. Every write runs in one transaction (joining the caller's, when one
// is open).
#include "platform/db/Database.h"
#include "store/Values.h"

#include <QStringList>
#include <QVector>

namespace store {

struct Customer {
    qint64 code = 0;
    Text 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, 敬称, 税区分, 税端数, 備考;
    std::optional<bool> クイック読込;  // nullopt: Null (the screens show their default)
};

class CustomerStore {
public:
    explicit CustomerStore(vk::Database& db) : db_(db) {}

    // ---- reading ----------------------------------------------------------------
    // The customer of a code; nullopt when there is none.
    std::optional<Customer> find(qint64 code, bool* ok = nullptr);
    // The first customer of this name (exactly, without letter case) in the
    // table's own order.
    std::optional<Customer> findByName(const QString& name, bool* ok = nullptr);

    // The codes of the customers of this name (without letter case), in code order.
    QVector<qint64> codesByName(const QString& name, bool* ok = nullptr);

    // The customer list of the customer screen: every customer, or those of
    // one customer class (classFilter not empty: 顧客区分 equal to it).
    enum class Order {
        Code,            // 登録順 (and no choice): code ascending
        CodeDescending,  // 新規登録順
        Name,            // 顧客名順
        Kana,            // ふりがな順 (and any other choice)
    };
    QVector<Customer> list(const QString& classFilter, Order order, bool* ok = nullptr);
    // The same list kept in a table of another connection, the customer
    // screen's work table: its rows replaced, in one transaction, by code,
    // 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分 and
    // 敬称 of each customer as stored, in the list's order, copied inside
    // SQLite from this store's file (see detail::copyFromData). False, and
    // the table as it was, when the copy fails (into's lastError()).
    // *copied: the number of customers listed.
    bool copyList(const QString& classFilter, Order order, vk::Database& into, const QString& table,
                  int* copied = nullptr);
    // The number of customers (of one class when classFilter is not empty).
    qint64 count(const QString& classFilter = {}, bool* ok = nullptr);
    // The customer names for a pick list, by ふりがな and then in the table's
    // own order; Null names are left out. quickOnly: only customers with
    // クイック読込 set (the estimate screen's list).
    QStringList names(bool quickOnly, bool* ok = nullptr);

    // The customer lookup's searches, by ふりがな. Each filter that is not
    // empty narrows the list: a contains-match in like patterns
    // (see globPattern), letter case not counting.
    struct Search {
        QString kana, phone, name, address;  // ふりがな, 電話番号, 顧客名, 住所1
    };
    QVector<Customer> search(const Search& s, bool* ok = nullptr);
    // The customers whose ふりがな begins with one of the prefixes, taken as
    // they stand (the kana buttons give a hiragana, a katakana and a
    // half-width form); with no prefix, those without a reading (Null or
    // empty).
    QVector<Customer> searchKana(const QStringList& prefixes, bool* ok = nullptr);

    // The customer lookup's list, kept in a table of the work file: the
    // code, 顧客名 and 住所1 of what search() (or searchKana()) finds in the
    // data file dataFile, in the same order, appended to `table` (fields
    // code, 顧客名, 住所1) of the connection `into`, in one statement with
    // the data file attached to that connection (its path a bound value)
    // for the time of the statement. False, and nothing appended, when the
    // data file cannot be attached or read; the reason is into's lastError().
    static bool copyMatches(vk::Database& into, const QString& table, const QString& dataFile, const Search& s);
    static bool copyKanaMatches(vk::Database& into, const QString& table, const QString& dataFile,
                                const QStringList& prefixes);

    // ---- writing ----------------------------------------------------------------
    // The highest code plus 1; 1 for an empty master.
    qint64 nextCode(bool* ok = nullptr);

    // Replaces the row of c.code with c (the customer screen's register): the
    // stored row of that code goes and c is added, in one transaction, so a
    // failed write leaves the stored row. keepStoredFax: FAX keeps the value
    // the code had (Null for a new code) instead of c.FAX. A code of 0 or
    // less is refused. The counter 顧客番号MAX is not touched (raiseCounter).
    bool replace(const Customer& c, bool keepStoredFax);

    // The automatic registration of an estimate's customer, matched by name:
    // the row of ownCode when it bears c's name, else the first row of that
    // name, is updated with c's fields and keeps its code (so no row ever
    // takes another's code or 0); a new name is added under nextCode(). The
    // fields written are 顧客名, ふりがな, 電話番号, FAX, 郵便番号, 住所1,
    // 住所2, 税区分, 税端数, クイック読込 and 敬称 (顧客区分 and 備考 stay,
    // Null in a new row). c.code receives the customer's code. A blank name
    // (empty or only half-width blanks) registers nothing and is refused.
    bool registerByName(Customer& c, qint64 ownCode);

    // Deletes the customers of the codes that no stored estimate names (in
    // 見積書 or 見積書ヘッダ); the others stay and are listed in *refused,
    // with their names, in the order given. One transaction: a failure
    // deletes none.
    struct Refused {
        qint64 code;
        QString name;
    };
    bool removeUnlessUsed(const QVector<qint64>& codes, QVector<Refused>* refused);

    // The maintenance's "指定された顧客情報と見積書を削除する": the estimates
    // (見積書 and 見積書ヘッダ rows) of the code and its customer row, all or
    // none.
    bool removeWithEstimates(qint64 code);
    // Every customer, and 顧客番号MAX back to Null, all or none.
    bool removeAll();

private:
    // The select statement of list() for these fields of `from` (顧客マスタ
    // as the statement names it), its values appended to params.
    static QString listSql(const QString& fields, const QString& from, const QString& classFilter, Order order,
                           QVariantList& params);
    // The conditions of search() and of searchKana(), their values appended
    // to params; empty when every customer is listed.
    static QString searchCondition(const Search& s, QVariantList& params);
    static QString kanaCondition(const QStringList& prefixes, QVariantList& params);
    static bool copyWhere(vk::Database& into, const QString& table, const QString& dataFile,
                          const QString& condition, const QVariantList& params);
    std::optional<Customer> first(const QString& condition, const QVariant& key, bool* ok);
    vk::Database& db_;
};

}  // namespace store
