#pragma once
// The product master 商品マスタ: one row per product, keyed by its numeric
// code. Read by the estimate screen (its drop-down, lookups by name and by
// code), the product lookup and the product screen; written by the
// automatic registration of an estimate's save, the product detail panel,
// the product screen and the maintenance screen.
//
// Failures and transactions as in CustomerStore.h.
#include "platform/db/Database.h"
#include "store/Values.h"

#include <QVector>

namespace store {

struct EstimateLine;

struct Product {
    qint64 code = 0;
    Text 商品名, 商品区分, 単位, ふりがな;
    Money 単価, 仕入単価, 粗利;  // 粗利: gross profit per unit
    bool 非課税 = false;         // Null reads as false

    // The gross profit per unit that a registration stores: grossProfit() of
    // the unit price for one unit (0 without a purchase price or with one of
    // 0; a missing unit price counts as 0).
    vk::Currency unitProfit() const;
};

class ProductStore {
public:
    explicit ProductStore(vk::Database& db) : db_(db) {}

    // ---- reading ----------------------------------------------------------------
    std::optional<Product> find(qint64 code, bool* ok = nullptr);
    // The first product of this name (exactly, without letter case) in the
    // table's own order.
    std::optional<Product> findByName(const QString& name, bool* ok = nullptr);

    enum class Order {
        Code,  // the estimate screen's drop-down
        Name,  // the product screen and the lookup (商品名, then table order)
    };
    // Every product, or those of one product class (classFilter not empty).
    QVector<Product> list(const QString& classFilter, Order order, bool* ok = nullptr);
    // The same list kept in a table of another connection, the product
    // screen's work table: its rows replaced, in one transaction, by code,
    // 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, ふりがな and 非課税 of
    // each product as stored (非課税 as 1 or 0, as a Product holds it), in
    // the list's order, copied inside SQLite from this store's file (see
    // detail::copyFromData). False, and the table as it was, when the copy
    // fails (into's lastError()). *copied: the number of products listed.
    bool copyList(const QString& classFilter, Order order, vk::Database& into, const QString& table,
                  int* copied = nullptr);
    // The estimate screen's product drop-down kept the same way: the rows of
    // `table` replaced, in one transaction, by 商品名, 単位, 単価, 仕入単価,
    // 粗利, 非課税 (1 or 0) and the code (into 商品コード) of every product as
    // stored, in order of code (a product without a name too). False, and
    // the table as it was, when the copy fails (into's lastError()).
    bool copyPickList(vk::Database& into, const QString& table, int* copied = nullptr);
    // copyPickList only when `table` does not hold the copy of the product
    // master as it stands: `into` keeps beside the table the changeStamp()
    // of the master its copy was made from (see detail::copyMark; the mark
    // goes with that connection). *copied: whether a copy was made. False
    // when the copy failed (into's lastError()); the table is then as it
    // was and copied again next time.
    bool updatePickList(vk::Database& into, const QString& table, bool* copied = nullptr);
    // Forgets the mark of the copy in `table` (its owner empties the table),
    // so that the next updatePickList copies.
    static bool forgetPickList(vk::Database& into, const QString& table);
    qint64 count(const QString& classFilter = {}, bool* ok = nullptr);

    // The product lookup's searches, at most `limit` products, each of the
    // class classFilter when that is not empty. search: by 商品名, a
    // contains-match on the name (like patterns, see globPattern) when
    // nameContains is not empty. searchKana: by ふりがな, the products whose
    // reading begins with one of the prefixes (taken as they stand), or
    // those without a reading (Null or empty) when prefixes is empty.
    QVector<Product> search(const QString& nameContains, const QString& classFilter, int limit,
                            bool* ok = nullptr);
    QVector<Product> searchKana(const QStringList& prefixes, const QString& classFilter, int limit,
                                bool* ok = nullptr);

    // A number that changes whenever 商品マスタ changes, on this connection or
    // another: whoever keeps a copy of the list compares it with the number
    // of its copy. Rows updated to the values they held do not change it.
    // nullopt when it cannot be read.
    std::optional<qint64> changeStamp();

    // ---- writing ----------------------------------------------------------------
    qint64 nextCode(bool* ok = nullptr);

    // Stores p under its code (the detail panel's register): the row of the
    // code is updated, or added when there is none; a code of 0 takes
    // nextCode(), given back in p.code. Every field is written as given.
    bool save(Product& p);
    // The product screen's register: every product saved as save() does, in
    // one transaction (all or none); codes of 0 are given in turn.
    bool saveAll(QVector<Product>& products);

    // The automatic registration of an estimate's lines, in order: subtotal
    // lines and lines whose name is blank are passed over; every other line
    // is matched by its trimmed name (the row of its own code when that bears
    // the name, else the first row of the name) and updates that row, which
    // keeps its code, or adds a product under nextCode(). The product takes
    // the line's name, unit, unit price, purchase price, the unitProfit() of
    // those, tax exemption, class and reading; the line takes the product's
    // code. Two lines naming one new product add it once, with the values of
    // the later line.
    bool registerLines(QVector<EstimateLine>& lines);

    // Deletes the products of the codes; all or none.
    bool remove(const QVector<qint64>& codes);
    // Every product (the maintenance's "すべての商品情報を削除する").
    bool removeAll();

private:
    // The select statement of list() for these fields of `from` (商品マスタ
    // as the statement names it), its values appended to params.
    static QString listSql(const QString& fields, const QString& from, const QString& classFilter, Order order,
                           QVariantList& params);
    std::optional<Product> first(const QString& condition, const QVariant& key, bool* ok);
    bool ensureChangeCounter();
    vk::Database& db_;
};

}  // namespace store
