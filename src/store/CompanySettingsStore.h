#pragma once
// The company settings 自社情報 of the data file: the company's own details,
// the tax, rounding, display and registration settings, the standard paper,
// the postal area and the number counters, in the one row the system works
// with. Readers take the first row (by rowid); every writer edits that row,
// or adds one when the table is empty. Written by the company information,
// settings and paper settings screens and by the maintenance; read by the
// settings loader (JisyaRec) and those screens. The counters have their own
// reads and writes (Counters.h).
//
// An operation that fails answers false (or nothing, with *ok false) and
// leaves the reason in the connection's lastError(); a write that fails
// leaves the table as it was. Every write runs in one transaction (joining
// the caller's, when one is open).
#include "platform/db/Database.h"
#include "store/Values.h"

#include <QList>

namespace store {

// X(type, field): every column of 自社情報, in the table's order.
#define VK_COMPANY_FIELDS(X) \
    X(QString, 自社名)         \
    X(QString, 自社名2)        \
    X(QString, 郵便番号)       \
    X(QString, 住所)           \
    X(QString, 電話番号)       \
    X(QString, FAX)            \
    X(QString, 税区分)         \
    X(QString, 税端数)         \
    X(double, 税率)            \
    X(QDateTime, 税実施)       \
    X(double, 税率2)           \
    X(QString, 行金額端数)     \
    X(QString, 年号)           \
    X(QString, 小数使用)       \
    X(QString, 見積書用紙)     \
    X(bool, 顧客登録)          \
    X(bool, 担当登録)          \
    X(bool, 商品登録)          \
    X(bool, 敬称登録)          \
    X(bool, 単位登録)          \
    X(bool, 摘要登録)          \
    X(bool, 有効期限)          \
    X(bool, ランク)            \
    X(bool, 支払条件)          \
    X(bool, 商品区分)          \
    X(bool, 受渡場所)          \
    X(bool, 顧客区分)          \
    X(bool, 税計算)            \
    X(bool, 顧客クイック)      \
    X(bool, 粗利表示)          \
    X(bool, 見積書番号)        \
    X(qint64, 見積書番号max)   \
    X(qint64, 顧客番号MAX)     \
    X(qint64, 売上伝票番号MAX) \
    X(bool, YubinLocalEriaSw)  \
    X(QString, YubinLocalEria) \
    X(QString, 印鑑タイトル1)  \
    X(QString, 印鑑タイトル2)  \
    X(QString, 印鑑タイトル3)  \
    X(QString, 印鑑タイトル4)  \
    X(QString, DataPath)

// The row as stored: nullopt is Null. A text is kept as it is (an empty
// text stays an empty text); 税実施 is nullopt also for a text that is no
// date.
struct CompanySettings {
#define VK_COMPANY_MEMBER(type, name) std::optional<type> name;
    VK_COMPANY_FIELDS(VK_COMPANY_MEMBER)
#undef VK_COMPANY_MEMBER
};

// The columns, to name those a write stores. (Hidden from moc, which cannot
// read names that are not ASCII, when a form's header includes this one.)
#ifndef Q_MOC_RUN
enum class CompanyField {
#define VK_COMPANY_ENUM(type, name) name,
    VK_COMPANY_FIELDS(VK_COMPANY_ENUM)
#undef VK_COMPANY_ENUM
};
#endif

// The company's own details, which the company information screen edits.
inline const QList<CompanyField> kCompanyDetailFields = {CompanyField::自社名,   CompanyField::自社名2,
                                                         CompanyField::住所,     CompanyField::電話番号,
                                                         CompanyField::FAX,      CompanyField::郵便番号};

class CompanySettingsStore {
public:
    explicit CompanySettingsStore(vk::Database& db) : db_(db) {}

    // The first row; nullopt when the table has none, or when it cannot be
    // read (ok false then).
    std::optional<CompanySettings> read(bool* ok = nullptr);

    // Writes the given fields of s into the first row, the row's other
    // fields staying as they are; into a new row holding only those fields
    // when the table is empty.
    bool write(const CompanySettings& s, const QList<CompanyField>& fields);

    // Replaces every row by one row holding the given fields of s (every
    // other field Null): never no row, never two.
    bool replace(const CompanySettings& s, const QList<CompanyField>& fields);

private:
    vk::Database& db_;
};

}  // namespace store
