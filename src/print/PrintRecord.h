#pragma once
// What the estimate print shares between the dispatch, the layout launchers,
// the layout settings dialogs and the estimate reports: the print record
// filled from the estimate screen, the layout record 印刷フォーム with its
// in-memory cache, the launchers of the ten layouts and two small converters.
//
// A report reads PrnMitumori, PrnFormCache[PrnFormIdx] (its own built-in
// settings when PrnFormIdx is -1), JisyaRec and its work table; it never
// reads the estimate screen or the stored estimate.
#include "store/Estimate.h"
#include "store/LayoutStore.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QDate;

namespace vk::rpt { class Report; }

// ---- the print record -----------------------------------------------------------
// Every print overwrites the members it fills; nothing clears the record.
// All members but 明細数 are texts (empty, never Null).
struct PrnMitumoriRec {
    QString 伝票番号;
    QString 日付;      // "yyyy年mm月dd日" (年号 "西暦") or "ggg ee年mm月dd日"; "" without a date
    QString 顧客名;
    QString 郵便番号;
    QString 住所1;
    QString 住所2;
    QString 電話番号;
    QString FAX;
    QString 有効期限;
    QString 支払条件;
    QString 受渡場所;
    QString 納期;
    QString 件名;
    QString 敬称;
    QString 担当者;
    QString 税抜計;    // amount texts "###,###,###,###": "1,234,567", "-5,000", "" for 0
    QString 消費税;
    QString 合計;
    QString 税区分;    // the estimate's own tax class (cmb税区分): "外税", "内税", "非課税"
    qint16 明細数 = 0; // used lines (GetLineNum見積明細): the rows of w見積明細印刷
};
extern PrnMitumoriRec PrnMitumori;

// A used line is a row of w見積明細 whose 商品名 is not Null (an empty text
// counts, subtotal lines count, lines after a gap count). Counting and
// copying share this one definition, so 明細数 is the number of rows that
// w見積明細印刷 receives.
int GetLineNum見積明細();

// The number of rows in w見積明細印刷 (what the plain reports print); the
// reports take their page count from it, at least one page.
int PrintTableRowCount();

// The pages an estimate of `lines` used lines takes when the first page holds
// firstPageRows rows and every later page nextPageRows: at least 1, also
// for an estimate without lines.
int EstimatePageCount(int lines, int firstPageRows, int nextPageRows);

// ---- the layout record 印刷フォーム and its cache ----------------------------------
// One row of 印刷フォーム as the reports read it (the fields of
// VK_PRNFORM_FIELDS, store/LayoutStore.h). A default-constructed record
// holds the values the loader gives Null fields; 型番 "" marks a free slot.
struct PrnFormRec {
#define VK_PRNFORM_MEMBER(type, name, def) type name = def;
    VK_PRNFORM_FIELDS(VK_PRNFORM_MEMBER)
#undef VK_PRNFORM_MEMBER
};

// Slots 0..19; slot 0 is never filled. Read印刷フォーム is the only writer.
extern std::array<PrnFormRec, 20> PrnFormCache;
// The slot of the layout being printed: 1..19, -1 when the layout has no
// stored row (the report uses its built-in settings), 0 when no slot was free.
extern int PrnFormIdx;

// The slot of the layout being printed, PrnFormCache[PrnFormIdx]; nullptr
// when the layout has no stored row (-1) or no slot (0): the report then
// prints with its own settings.
const PrnFormRec* PrnFormSlot();

// Loads the row of the layout key into its cache slot (the key's own slot, or
// the first free one) and answers the slot; -1 without a row (no slot is
// taken), 0 when no slot is free. The row is read again on every call.
int Read印刷フォーム(const QString& 型番);

// Tenths of a millimetre to twips (unit "m": twips to tenths of a millimetre),
// rounded half to even. An empty value gives 0.
int ConvTwip(const QVariant& value, const QString& unit);

// "1234567" → "123-4567"; a code holding "-" or not seven characters long
// comes back unchanged.
QString Format郵便番号(const QString& code);

// ---- the launchers of the ten layouts ------------------------------------------------
// Each sets PrnFormIdx = Read印刷フォーム(its key), creates a fresh report of
// its layout, runs it and previews it (preview true, non-modal) or prints it
// through the printer dialog. A layout whose report is not registered yet
// stops after the cache load.
void Exe見積印刷A4(bool preview);        // "A4 Type A" (and any other text)  'MA4'
void ExePrnA4B(bool preview);            // "A4 Type B"  'MA4B'
void ExePrnA4C(bool preview);            // "A4 Type C"  'MA4C'
void ExePrnA4D(bool preview);            // "A4 Type D"  'MA4D'
void ExePrnA4E(bool preview);            // "A4 Type E"  'MA4E'
void ExePrnA4F(bool preview);            // "A4 Type F"  'MA4F'
void ExePrnA4G(bool preview);            // "A4 Type G"  'MA4G'
void ExePrnA5(bool preview);             // "A5 Type A"  'MA5'
void ExePrnA5B(bool preview);            // "A5 Type B"  'MA5B'
void Exe見積印刷専用707(bool preview);   // "Q-707"      'Q707' (after the dispatch built w見積書明細印刷)

// A layout's report comes into the launcher through this registry: the
// layout's own source registers a maker under its key, e.g.
//   static LayoutReportRegistrar reg("MA4B", [] { return std::make_unique<Rpt見積書A401B>(); });
using LayoutReportMaker = std::function<std::unique_ptr<vk::rpt::Report>()>;
void RegisterLayoutReport(const QString& 型番, LayoutReportMaker maker);
// The maker registered for a layout key; empty when none.
LayoutReportMaker LayoutReport(const QString& 型番);
struct LayoutReportRegistrar {
    LayoutReportRegistrar(const char* key, LayoutReportMaker maker);
};

// The print dispatch: fills PrnMitumori from the estimate document's header
// (its texts as shown, its date, its totals), rebuilds w見積明細印刷 from its
// lines and runs the launcher of the paper text (compared exactly; any other
// text prints on "A4 Type A"). For "Q-707" the stationery's table is built
// first. A print table that cannot be rebuilt stops the print with a
// message. The estimate screen passes the estimate it shows, saved or not.
void Exec見積印刷(const store::EstimateDocument& doc, const QString& paper, bool preview);

// Empties and refills w見積明細印刷 with the printed lines (isPrinted()), in
// order, in one transaction; false (with a message, the table as it was) on
// failure.
bool Rebuild見積明細印刷(const QVector<store::EstimateLine>& lines);

// The date text of the print record: "yyyy年mm月dd日" with 年号 "西暦", else
// "ggg ee年mm月dd日". (Its amounts are "###,###,###,###" texts of the one
// formatter, vk::sys::FormatNumber.)
QString FormatPrintDate(const QDate& d);

// Rebuilds w見積書明細印刷 (the stationery's lines) from the estimate's lines
// and the print record's totals: every printed line, then the summary rows
// (none for an estimate without any line); false (with a message, the table
// as it was) when it could not be written.
bool Build見積書明細印刷(const QVector<store::EstimateLine>& lines);

// The fraction digits of a value with at most two decimals: "" for a whole
// number, else always two digits ("50" for .5, "05" for .05), without sign.
QString FractionText(const QVariant& value);

// Test hook: called with the launcher's name and the preview flag by each
// launcher as it starts. Empty by default.
extern std::function<void(const QString& launcher, bool preview)> PrintLauncherHook;
