#pragma once
// Stored estimates: one 見積書ヘッダ row per estimate and its 見積書 rows,
// joined by 伝票番号: 伝票区分 1 one row per stored line (行番号 0, 1, 2 ...)
// and 伝票区分 5 the consumption-tax row (行番号 1, 商品名 " 消費税", 金額 the
// tax, the estimate's date at 23:59:50). A stored estimate is replaced,
// never edited: a save deletes what is stored under its number and writes
// it anew.
//
// Failures and transactions as in CustomerStore.h. The statements that run
// per line are prepared once per connection and re-bound.
#include "platform/db/Database.h"
#include "store/CustomerStore.h"
#include "store/Estimate.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace store {

// The customer an estimate's header describes, with the fields the
// automatic registration writes (顧客名, ふりがな, 電話番号, FAX, 郵便番号,
// 住所1, 住所2, 税区分, 税端数, クイック読込, 敬称); its code is 0.
Customer customerOf(const EstimateHeader& h);

class EstimateStore {
public:
    explicit EstimateStore(vk::Database& db) : db_(db) {}

    // Registration that a save makes on the way (the settings 顧客登録 and
    // 商品登録): CustomerStore::registerByName with the header's customer and
    // ProductStore::registerLines with the lines.
    struct SaveOptions {
        bool registerCustomer = false;
        bool registerProducts = false;
    };

    // Saves the document as one transaction: the registrations, the deletes
    // of every row stored under the number, the line rows of storedLines()
    // (numbered from 0), the tax row when header.消費税 has a value (0
    // included), the header row with the totals as the header gives them,
    // and the estimate counter raised to the number when that is larger.
    // Refused, with nothing written: a number that is not 1 to 18 digits, and
    // a document without a line to store (no header is ever stored without
    // its lines). On success the document carries the codes the registration
    // gave: header.顧客コード (0 without a customer) and each line's
    // 商品コード. On failure the file and the document are as they were.
    bool save(EstimateDocument& doc, const SaveOptions& options);

    // The stored estimate of a number; nullopt when no header row has it (or
    // the read failed: *ok false). Its lines are the stored lines (伝票区分
    // other than 5) in 行番号 order, numbered 1, 2 ... in 行番号; header.日付
    // is the date and time of the first stored row (invalid when there is
    // none) and header.顧客コード the customer code of that row, else of the
    // header row; the totals are the header row's.
    std::optional<EstimateDocument> read(const QString& number, bool* ok = nullptr);

    // Whether anything (a header or a row) is stored under the number.
    bool exists(const QString& number, bool* ok = nullptr);

    // Deletes the estimates of the numbers (lines, tax row and header), all
    // or none. A number that is not stored deletes nothing.
    bool remove(const QStringList& numbers);
    // The maintenance's deletes: the estimates of one customer code, and
    // every estimate (the estimate counter back to Null).
    bool removeForCustomer(qint64 customerCode);
    bool removeAll();

    // The estimate list's search over the header rows.
    struct ListQuery {
        QString customerName;  // not empty: the stored 顧客名 equals it
        QDate from, to;        // invalid: open on that side; the end day counts whole
        enum class Order { Date, Rank, Person } order = Order::Date;
        int limit = 1000;
    };
    struct ListRow {
        Text 日付;  // as stored, "yyyy-MM-dd HH:mm:ss" (the list copies it on)
        QDateTime when() const { return dateTimeOf(日付 ? QVariant(*日付) : QVariant()); }
        QString 伝票番号;
        std::optional<qint64> 顧客コード;
        Text 顧客名, 担当者, ランク;
        Money 金額;
    };
    QVector<ListRow> list(const ListQuery& q, bool* ok = nullptr);
    // The same list kept in a table of another connection, the list screen's
    // work table: its rows replaced, in one transaction, by 日付, 伝票番号,
    // 顧客コード, 顧客名, 担当者, 金額 and ランク of each listed header as
    // stored, in the list's order. The statements are those of runList, each
    // list statement an INSERT … SELECT inside SQLite, with this store's file
    // attached to `into` read only for the time of the copy. False, and the
    // table as it was, when the copy fails (the reason in into's
    // lastError()). `into` must have no transaction open (a file cannot be
    // attached inside one). *copied: the number of rows listed.
    bool copyList(const ListQuery& q, vk::Database& into, const QString& table, int* copied = nullptr);

    // What runs the statements of a list search: `rows` the statement's rows
    // (the fields of ListRow, in the order 日付, 伝票番号, 顧客コード, 顧客名,
    // 担当者, 金額, ランク), telling how many there were; `value` the one value
    // of a statement (Null when it has no row). Each answers false when its
    // statement failed.
    struct ListRunner {
        std::function<bool(const QString& sql, const QVariantList& params, int* count)> rows;
        std::function<bool(const QString& sql, const QVariantList& params, QVariant* value)> value;
    };
    // The statements of list()'s search, run by `run` in turn: the list's rows
    // come from `rows`, in their order, and no more than q.limit of them.
    // list() runs them on the store's connection; a caller with another
    // connection to the file runs the very same ones. `headers` names the
    // table of the header rows as the statements name it (copyList: under
    // the alias the file is attached with). False when one failed.
    static bool runList(const ListQuery& q, const ListRunner& run, const QString& headers = QStringLiteral("見積書ヘッダ"));

    // The number proposed for a new estimate: the counter plus 1 (1 when it
    // was never set); nullopt when it cannot be read.
    std::optional<qint64> nextNumber();

private:
    vk::Database& db_;
};

}  // namespace store
