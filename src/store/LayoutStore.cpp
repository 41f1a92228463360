/*
 * Maps layout settings to rows of 印刷フォーム and back, with the SQL left to the detail helpers. The
 * X-macro list generates the switches and the load sequence, so a column added to the list is
 * covered here too. A write needs 型番 set, because that value picks the row.
 */
#include "store/LayoutStore.h"

#include "store/StoreSql.h"

namespace store {

namespace {
const QString kTable = QStringLiteral("印刷フォーム");
}  // namespace

// The column of a field, and its value as bound.
static QString columnOf(LayoutField f)
{
    switch (f) {
#define VK_PRNFORM_COLUMN(type, name, def) \
    case LayoutField::name: return QStringLiteral(#name);
        VK_PRNFORM_FIELDS(VK_PRNFORM_COLUMN)
#undef VK_PRNFORM_COLUMN
    }
    return {};
}

static QVariant boundOf(const LayoutSettings& r, LayoutField f)
{
    switch (f) {
#define VK_PRNFORM_BOUND(type, name, def) \
    case LayoutField::name: return detail::boundValue(r.name);
        VK_PRNFORM_FIELDS(VK_PRNFORM_BOUND)
#undef VK_PRNFORM_BOUND
    }
    return {};
}

std::optional<LayoutSettings> LayoutStore::read(const QString& key, bool* ok)
{
    const auto row = detail::firstNamedRow(db_, kTable, QStringLiteral("型番 = ?"), {key}, ok);
    if (!row)
        return std::nullopt;
    LayoutSettings r;
#define VK_PRNFORM_LOAD(type, name, def) detail::loadValue(r.name, row->value(QStringLiteral(#name)));
    VK_PRNFORM_FIELDS(VK_PRNFORM_LOAD)
#undef VK_PRNFORM_LOAD
    return r;
}

bool LayoutStore::write(const LayoutSettings& row, const QList<LayoutField>& fields)
{
    // Tested before anything else, because the call at the end dereferences 型番.
    if (!row.型番) {
        db_.setError(QStringLiteral("a layout row without its 型番"));
        return false;
    }
    // 型番 goes in first and is skipped in the caller's list, so it is named once: LM, 型番 becomes
    // 型番, LM. An empty list still writes 型番 alone.
    QList<LayoutField> written{LayoutField::型番};
    for (LayoutField f : fields)
        if (f != LayoutField::型番)
            written << f;
    QStringList columns;
    QVariantList values;
    detail::columnsAndValues(row, written, &columns, &values);
    return detail::writeFirstRow(db_, kTable, QStringLiteral("型番 = ?"), {*row.型番}, columns, values);
}

bool LayoutStore::removeAll()
{
    return detail::inTransaction(db_, [&] { return db_.exec(QStringLiteral("delete from 印刷フォーム")); });
}

}  // namespace store
