// The print record, the layout cache and the launchers of the ten layouts.
#include "print/PrintRecord.h"

#include "core/ModVok.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "store/EstimateWorkTable.h"

#include <QHash>
#include <cmath>

PrnMitumoriRec PrnMitumori;
std::array<PrnFormRec, 20> PrnFormCache;
// The slot of the last launch, as Read印刷フォーム returned it: 1 to 19 for a loaded layout, 0 when no
// slot was left, -1 when no row could be read.
int PrnFormIdx = -1;
std::function<void(const QString&, bool)> PrintLauncherHook;

// ---- used lines ------------------------------------------------------------------------

int GetLineNum見積明細()
{
    return store::EstimateWorkTable(WorkDB).namedCount().value_or(0);
}

int PrintTableRowCount()
{
    // A failed query counts as 0 rows, just like an empty table.
    bool ok = false;
    const QVariant n = WorkDB.scalar(QStringLiteral("select count(*) from w見積明細印刷"), {}, &ok);
    return ok ? int(n.toLongLong()) : 0;
}

int EstimatePageCount(int lines, int firstPageRows, int nextPageRows)
{
    // Also keeps the division below from meeting a zero. No lines at all still make one page.
    if (lines <= firstPageRows || firstPageRows <= 0 || nextPageRows <= 0)
        return 1;
    const int rest = lines - firstPageRows;
    // Rounds up: 25 lines with 10 on the first page and 12 on the next ones leave 15, and (15 +
    // 11) / 12 = 2 gives 3 pages.
    return 1 + (rest + nextPageRows - 1) / nextPageRows;
}

// ---- the layout cache ----------------------------------------------------------------------

namespace {

// One overload for each member type of the layout record, so that the load macro below can treat
// its fields alike. A null takes the field's default.
void loadField(QString& m, const QVariant& v, const QString& def)
{
    m = vk::isNullValue(v) ? def : v.toString();
}
void loadField(qint64& m, const QVariant& v, qint64 def)
{
    // Halves round away from zero here (2.5 becomes 3), unlike in ConvTwip.
    m = vk::isNullValue(v) ? def : qint64(std::llround(v.toDouble()));
}
void loadField(double& m, const QVariant& v, double def)
{
    m = vk::isNullValue(v) ? def : v.toDouble();
}
void loadField(bool& m, const QVariant& v, bool def)
{
    m = vk::isNullValue(v) ? def : vk::isTrue(v);
}

}  // namespace

const PrnFormRec* PrnFormSlot()
{
    // Slot 0 is never filled, because 0 stands for a full cache.
    if (PrnFormIdx < 1 || PrnFormIdx >= int(PrnFormCache.size()))
        return nullptr;
    return &PrnFormCache[PrnFormIdx];
}

int Read印刷フォーム(const QString& 型番)
{
    int slot = 0;
    // Slots fill from 1 upward, so the first empty one ends the search: the key cannot stand
    // behind it.
    for (int i = 1; i < int(PrnFormCache.size()); ++i) {
        const QString& held = PrnFormCache[i].型番;
        if (held == 型番 || held.isEmpty()) {
            slot = i;
            break;
        }
    }
    if (slot == 0)
        return 0;

    QStringList columns;
    bool ok = false;
    // The row is read again even when the key already has a slot, so a changed layout takes effect
    // at the next launch. When the read fails, the slot keeps what it held.
    const QVector<vk::Row> rows = DataDB.rows(
        QStringLiteral("select * from 印刷フォーム where 型番 = ?"), {型番}, &ok, &columns);
    if (!ok || rows.isEmpty())
        return -1;

    const vk::Row& row = rows.first();
    auto fieldOf = [&](const char* name) -> QVariant {
        const int c = columns.indexOf(QString::fromUtf8(name));
        // A column missing from the table reads as null and so gets the field's default.
        return c < 0 ? QVariant() : row.value(c);
    };
    PrnFormRec rec;
#define VK_PRNFORM_LOAD(type, name, def) loadField(rec.name, fieldOf(#name), type(def));
    VK_PRNFORM_FIELDS(VK_PRNFORM_LOAD)
#undef VK_PRNFORM_LOAD
    // The slot stays the key's own, also when the stored key differs in case.
    rec.型番 = 型番;
    PrnFormCache[slot] = rec;
    return slot;
}

// ---- converters ------------------------------------------------------------------------------

int ConvTwip(const QVariant& value, const QString& unit)
{
    if (vk::isNullValue(value) || value.toString().trimmed().isEmpty())
        return 0;
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || v == 0)
        return 0;
    // With "m", 100 gives 17.6 and so 18; with another unit, 10 gives 56.7 and so 57.
    const double r = unit == QLatin1String("m") ? v / 5.67 : v * 5.67;
    return int(std::nearbyint(r));  // the default rounding mode: half to even
}

QString Format郵便番号(const QString& code)
{
    // "1234567" becomes "123-4567"; a code with a hyphen or of another length passes unchanged.
    if (code.contains(QLatin1Char('-')) || code.size() != 7)
        return code;
    return code.left(3) + QLatin1Char('-') + code.right(4);
}

// ---- launchers ---------------------------------------------------------------------------------

namespace {

QHash<QString, LayoutReportMaker>& layoutReports()
{
    // Created at the first call, so a registrar constructed during static initialization in
    // another source file finds the table ready.
    static QHash<QString, LayoutReportMaker> makers;
    return makers;
}

void runLayout(const QString& launcher, const QString& key, bool preview)
{
    // The hook is told of the launch but does not replace it; the steps below still run.
    if (PrintLauncherHook)
        PrintLauncherHook(launcher, preview);
    // Set before the report is made and run, so that PrnFormSlot already answers for this layout.
    // The launch goes on without a loaded layout too, and PrnFormSlot then gives null.
    PrnFormIdx = Read印刷フォーム(key);
    const LayoutReportMaker maker = layoutReports().value(key);
    if (!maker)
        return;
    std::unique_ptr<vk::rpt::Report> report = maker();
    if (!report)
        return;
    report->run();
    if (preview)
        report->preview();
    else
        report->print();
}

}  // namespace

void RegisterLayoutReport(const QString& 型番, LayoutReportMaker maker)
{
    // A second registration under the same key replaces the first.
    layoutReports().insert(型番, std::move(maker));
}

LayoutReportMaker LayoutReport(const QString& 型番)
{
    return layoutReports().value(型番);
}

LayoutReportRegistrar::LayoutReportRegistrar(const char* key, LayoutReportMaker maker)
{
    RegisterLayoutReport(QString::fromUtf8(key), std::move(maker));
}

// In each launcher the first text is the name handed to the hook; the second is the key of both
// the layout row and the registered report.
void Exe見積印刷A4(bool preview) { runLayout(QStringLiteral("Exe見積印刷A4"), QStringLiteral("MA4"), preview); }
void ExePrnA4B(bool preview) { runLayout(QStringLiteral("ExePrnA4B"), QStringLiteral("MA4B"), preview); }
void ExePrnA4C(bool preview) { runLayout(QStringLiteral("ExePrnA4C"), QStringLiteral("MA4C"), preview); }
void ExePrnA4D(bool preview) { runLayout(QStringLiteral("ExePrnA4D"), QStringLiteral("MA4D"), preview); }
void ExePrnA4E(bool preview) { runLayout(QStringLiteral("ExePrnA4E"), QStringLiteral("MA4E"), preview); }
void ExePrnA4F(bool preview) { runLayout(QStringLiteral("ExePrnA4F"), QStringLiteral("MA4F"), preview); }
void ExePrnA4G(bool preview) { runLayout(QStringLiteral("ExePrnA4G"), QStringLiteral("MA4G"), preview); }
void ExePrnA5(bool preview) { runLayout(QStringLiteral("ExePrnA5"), QStringLiteral("MA5"), preview); }
void ExePrnA5B(bool preview) { runLayout(QStringLiteral("ExePrnA5B"), QStringLiteral("MA5B"), preview); }

void Exe見積印刷専用707(bool preview)
{
    runLayout(QStringLiteral("Exe見積印刷専用707"), QStringLiteral("Q707"), preview);
}
