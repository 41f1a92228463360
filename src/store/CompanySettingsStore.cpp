/*
 * Maps the settings row to and from a struct, with the macro field list generating the column
 * names, the bound values and the loading code, so a column added to that list is covered in all
 * three. Both writers first turn the requested fields into two parallel lists and differ only in
 * what then happens to the table.
 */
#include "store/CompanySettingsStore.h"

#include "store/StoreSql.h"

namespace store {

namespace {
const QString kTable = QStringLiteral("自社情報");
}  // namespace

// The column of a field, and its value as bound.
static QString columnOf(CompanyField f)
{
    // One case per listed column; the identifier itself becomes the column name, so
    // CompanyField::FAX gives "FAX".
    switch (f) {
#define VK_COMPANY_COLUMN(type, name) \
    case CompanyField::name: return QStringLiteral(#name);
        VK_COMPANY_FIELDS(VK_COMPANY_COLUMN)
#undef VK_COMPANY_COLUMN
    }
    return {};
}

static QVariant boundOf(const CompanySettings& s, CompanyField f)
{
    switch (f) {
#define VK_COMPANY_BOUND(type, name) \
    case CompanyField::name: return detail::boundValue(s.name);
        VK_COMPANY_FIELDS(VK_COMPANY_BOUND)
#undef VK_COMPANY_BOUND
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<CompanySettings> CompanySettingsStore::read(bool* ok)
{
    const auto row = detail::firstNamedRow(db_, kTable, QString(), {}, ok);
    if (!row)
        return std::nullopt;
    CompanySettings s;
// Loads by column name, so the physical order of the table's columns does not matter.
#define VK_COMPANY_LOAD(type, name) detail::loadValue(s.name, row->value(QStringLiteral(#name)));
    VK_COMPANY_FIELDS(VK_COMPANY_LOAD)
#undef VK_COMPANY_LOAD
    return s;
}

bool CompanySettingsStore::write(const CompanySettings& s, const QList<CompanyField>& fields)
{
    QStringList columns;
    QVariantList values;
    detail::columnsAndValues(s, fields, &columns, &values);
    return detail::writeFirstRow(db_, kTable, QString(), {}, columns, values);
}

bool CompanySettingsStore::replace(const CompanySettings& s, const QList<CompanyField>& fields)
{
    QStringList columns;
    QVariantList values;
    detail::columnsAndValues(s, fields, &columns, &values);
    return detail::replaceAllRows(db_, kTable, columns, values);
}

}  // namespace store
