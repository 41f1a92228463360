#pragma once
// The layout settings 印刷フォーム of the data file: one row per estimate
// layout, keyed by its 型番 ('MA4', 'MA4B' … 'MA5B', 'Q707'). Written by the
// layout settings dialogs and cleared by the maintenance; read by those
// dialogs and by the print launchers, which load a layout's row into the
// layout cache before each print. A layout without a row prints with its
// report's own settings.
//
// An operation that fails answers false (or nothing, with *ok false) and
// leaves the reason in the connection's lastError(); a write that fails
// leaves the table as it was. Every write runs in one transaction (joining
// the caller's, when one is open).
#include "platform/db/Database.h"
#include "store/Values.h"

#include <QList>

// X(type, field, what the layout cache takes for a Null field): every column
// of 印刷フォーム, in the order of the cache record's members. Sizes are
// points (fractions kept: 10.5), margins tenths of a millimetre, colours
// Windows RGB numbers.
#define VK_PRNFORM_FIELDS(X)                                             \
    X(QString, 型番, QString())                                          \
    X(QString, タイトル1, QString())                                     \
    X(QString, タイトル2, QString())                                     \
    X(QString, タイトル3, QString())                                     \
    X(qint64, タイトル1色, 0)                                            \
    X(qint64, タイトル2色, 0)                                            \
    X(qint64, タイトル3色, 0)                                            \
    X(QString, タイトル位置, QStringLiteral("右"))                       \
    X(qint64, LM, 0)                                                     \
    X(qint64, TM, 0)                                                     \
    X(qint64, T1, 0)                                                     \
    X(qint64, T2, 0)                                                     \
    X(qint64, T3, 0)                                                     \
    X(qint64, TM1, 0)                                                    \
    X(qint64, TM2, 0)                                                    \
    X(qint64, TM3, 0)                                                    \
    X(QString, 自社名, QString())                                        \
    X(QString, 自社名フォント, QStringLiteral("ＭＳ Ｐ明朝"))            \
    X(double, 自社名サイズ, 11)                                          \
    X(bool, 自社名太字, false)                                           \
    X(qint64, 自社名TM, 0)                                               \
    X(qint64, 自社名LM, 0)                                               \
    X(qint64, 自社名H, 0)                                                \
    X(qint64, 自社名W, 0)                                                \
    X(qint64, 自社名色, 0)                                               \
    X(QString, 自社名2, QString())                                       \
    X(QString, 自社名2フォント, QStringLiteral("ＭＳ Ｐ明朝"))           \
    X(double, 自社名2サイズ, 12)                                         \
    X(qint64, 自社名2TM, 0)                                              \
    X(qint64, 自社名2LM, 0)                                              \
    X(qint64, 自社名2H, 0)                                               \
    X(qint64, 自社名2W, 0)                                               \
    X(qint64, 自社名2色, 0)                                              \
    X(bool, 自社情報印刷, true)                                          \
    X(QString, 自社情報, QString())                                      \
    X(QString, 自社情報フォント, QStringLiteral("ＭＳ Ｐ明朝"))          \
    X(double, 自社情報サイズ, 11)                                        \
    X(qint64, 自社情報TM, 0)                                             \
    X(qint64, 自社情報LM, 0)                                             \
    X(qint64, 自社情報H, 0)                                              \
    X(qint64, 自社情報W, 0)                                              \
    X(qint64, 自社情報色, 0)                                             \
    X(qint64, 白紙罫線色, 0)                                             \
    X(QString, 顧客名フォント, QStringLiteral("ＭＳ Ｐ明朝"))            \
    X(double, 顧客名サイズ, 16)                                          \
    X(bool, 顧客名太字, false)                                           \
    X(qint64, 顧客名TM, 0)                                               \
    X(qint64, 顧客名LM, 0)                                               \
    X(qint64, 顧客名H, 0)                                                \
    X(qint64, 顧客名W, 0)                                                \
    X(qint64, 顧客名色, 0)                                               \
    X(QString, 顧客情報フォント, QStringLiteral("ＭＳ Ｐ明朝"))          \
    X(double, 顧客情報サイズ, 11)                                        \
    X(qint64, 顧客情報TM, 0)                                             \
    X(qint64, 顧客情報LM, 0)                                             \
    X(qint64, 顧客情報H, 0)                                              \
    X(qint64, 顧客情報W, 0)                                              \
    X(qint64, 顧客情報色, 0)                                             \
    X(bool, 顧客電話番号印刷, false)                                     \
    X(bool, 顧客FAX番号印刷, false)                                      \
    X(bool, 数量計印刷, true)                                            \
    X(QString, 領収書自社名フォント, QStringLiteral("ＭＳ Ｐ明朝"))      \
    X(double, 領収書自社名サイズ, 14)                                    \
    X(QString, 領収書自社情報フォント, QStringLiteral("ＭＳ Ｐ明朝"))    \
    X(double, 領収書自社情報サイズ, 11)                                  \
    X(QString, 領収書顧客名フォント, QStringLiteral("ＭＳ Ｐ明朝"))      \
    X(double, 領収書顧客名サイズ, 14)                                    \
    X(QString, 領収書金額フォント, QStringLiteral("ＭＳ Ｐ明朝"))        \
    X(double, 領収書金額サイズ, 20)                                      \
    X(bool, 領収書番号印刷, false)                                       \
    X(QString, 印鑑タイトル1, QString())                                 \
    X(QString, 印鑑タイトル2, QString())                                 \
    X(QString, 印鑑タイトル3, QString())                                 \
    X(QString, 印鑑タイトル4, QString())                                 \
    X(bool, ロゴ使用, false)                                             \
    X(QString, ロゴパス, QString())                                      \
    X(qint64, ロゴ位置X, 0)                                              \
    X(qint64, ロゴ位置Y, 0)                                              \
    X(qint64, ロゴH, 0)                                                  \
    X(qint64, ロゴW, 0)                                                  \
    X(bool, ロゴズーム, false)                                           \
    X(QString, 日付フォント, QStringLiteral("ＭＳ Ｐ明朝"))              \
    X(qint64, 日付色, 0)                                                 \
    X(QString, 品名1フォント, QStringLiteral("ＭＳ Ｐ明朝"))             \
    X(QString, 品名2フォント, QStringLiteral("ＭＳ Ｐ明朝"))             \
    X(QString, 品名3フォント, QStringLiteral("ＭＳ Ｐ明朝"))             \
    X(qint64, 品名1色, 0)                                                \
    X(qint64, 品名2色, 0)                                                \
    X(qint64, 品名3色, 0)                                                \
    X(bool, 単価1印刷, true)                                             \
    X(bool, 数量1印刷, true)                                             \
    X(bool, 金額1印刷, true)                                             \
    X(bool, 単価2印刷, true)                                             \
    X(bool, 数量2印刷, true)                                             \
    X(bool, 金額2印刷, true)                                             \
    X(bool, 単価3印刷, true)                                             \
    X(bool, 数量3印刷, true)                                             \
    X(bool, 金額3印刷, true)                                             \
    X(qint64, タイトル文字色, 16777215)

namespace store {

// A layout's row as stored: nullopt is Null.
struct LayoutSettings {
#define VK_PRNFORM_STORED(type, name, def) std::optional<type> name;
    VK_PRNFORM_FIELDS(VK_PRNFORM_STORED)
#undef VK_PRNFORM_STORED
};

// The columns, to name those a write stores. (Hidden from moc, which cannot
// read names that are not ASCII, when a form's header includes this one.)
#ifndef Q_MOC_RUN
enum class LayoutField {
#define VK_PRNFORM_ENUM(type, name, def) name,
    VK_PRNFORM_FIELDS(VK_PRNFORM_ENUM)
#undef VK_PRNFORM_ENUM
};
#endif

class LayoutStore {
public:
    explicit LayoutStore(vk::Database& db) : db_(db) {}

    // The row of a layout key (its first, should there be more), the key
    // matched as the table matches 型番 (without letter case); nullopt when
    // the layout has no row, or when the table cannot be read (ok false then).
    std::optional<LayoutSettings> read(const QString& key, bool* ok = nullptr);

    // Writes 型番 and the given fields of row into the row of row.型番 (its
    // first), the row's other fields staying as they are; into a new row
    // holding only those when the layout has none. A row without 型番 is
    // refused.
    bool write(const LayoutSettings& row, const QList<LayoutField>& fields);

    // Deletes the rows of every layout (the maintenance's reset).
    bool removeAll();

private:
    vk::Database& db_;
};

}  // namespace store
