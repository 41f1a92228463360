#pragma once
// The estimate print set-up shared by the tests of every layout: the print
// record and company settings, the print table w見積明細印刷 and the layout
// rows written directly into a fresh data folder, readings of the page
// model, the preview and printer dialogs, and the report read back as PDF.
#include "core/ModVok.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "print/PrintRecord.h"
#include "support/PdfRead.h"
#include "support/TestSupport.h"

#include <QMetaType>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QVariant>
#include <QtTest>
#include <memory>

namespace prntest {

using vktest::Holds;
using vktest::kA4LandscapePoints;
using vktest::kA4Points;
using vktest::kA5SheetPoints;
using vktest::Lacks;
using vktest::OnOneLine;
using vktest::PdfPageText;
using vktest::PdfRead;
using vktest::SameSheet;
using vktest::WriteAndReadPdf;

struct Ln {
    QVariant name, qty, unit, price, amount;
    bool subtotal = false;
    QVariant remark = QVariant();  // 備考
};

inline bool AddLines(const QVector<Ln>& lines)
{
    bool ok = WorkDB.begin();
    int no = 0;
    for (const Ln& l : lines) {
        ok = ok && WorkDB.exec(QStringLiteral("insert into w見積明細印刷 (行番号, 商品名, 数量, 単位, 単価, 金額, 小計, 備考) "
                                              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                               {++no, l.name, l.qty, l.unit, l.price, l.amount, l.subtotal ? 1 : 0, l.remark});
    }
    return ok && WorkDB.commit();
}

// n lines "品i", quantity 1, unit "個", unit price and amount i * 100.
inline bool AddPlainLines(int n)
{
    QVector<Ln> lines;
    for (int i = 1; i <= n; ++i)
        lines << Ln{QStringLiteral("品%1").arg(i), 1, QStringLiteral("個"), i * 100, i * 100};
    return AddLines(lines);
}

inline void FillRecord()
{
    PrnMitumori = PrnMitumoriRec();
    PrnMitumori.伝票番号 = QStringLiteral("1024");
    PrnMitumori.日付 = QStringLiteral("令和 06年04月01日");
    PrnMitumori.顧客名 = QStringLiteral("株式会社山田商店");
    PrnMitumori.敬称 = QStringLiteral("御中");
    PrnMitumori.郵便番号 = QStringLiteral("1234567");
    PrnMitumori.住所1 = QStringLiteral("東京都千代田区1-1");
    PrnMitumori.住所2 = QStringLiteral("山田ビル3F");
    PrnMitumori.件名 = QStringLiteral("事務機器一式");
    PrnMitumori.有効期限 = QStringLiteral("30日");
    PrnMitumori.支払条件 = QStringLiteral("月末締め翌月払い");
    PrnMitumori.受渡場所 = QStringLiteral("貴社指定場所");
    PrnMitumori.納期 = QStringLiteral("受注後2週間");
    PrnMitumori.税抜計 = QStringLiteral("100,000");
    PrnMitumori.消費税 = QStringLiteral("10,000");
    PrnMitumori.合計 = QStringLiteral("110,000");
    PrnMitumori.税区分 = QStringLiteral("外税");

    JisyaRec.自社名 = QStringLiteral("ボック商事株式会社");
    JisyaRec.郵便番号 = QStringLiteral("7654321");
    JisyaRec.住所 = QStringLiteral("大阪府大阪市北区2-2");
    JisyaRec.電話番号 = QStringLiteral("06-1111-2222");
    JisyaRec.FAX = QStringLiteral("06-1111-3333");
    JisyaRec.税計算 = true;
    JisyaRec.小数使用 = QStringLiteral("しない");
}

// The longest texts the estimate screen and the company settings let into
// the print record: 60-byte addresses and subject, 40-character code-list
// texts and customer name, a 40-byte company name and a 56-byte company
// address.
struct LongestTexts {
    QString customer, honorific, address1, address2, subject, validity, terms, place, delivery;
    QString ownName, ownAddress;
};
inline LongestTexts Longest()
{
    const auto wide = [](const char* head, int chars) {
        QString s = QString::fromUtf8(head);
        const QString more = QStringLiteral("第一営業部東西南北中央支店本館別館号室");
        while (s.size() < chars)
            s += more.at(s.size() % more.size());
        return s.left(chars);
    };
    LongestTexts t;
    t.customer = wide("株式会社山田商店東京本社営業本部", 40);
    t.honorific = wide("御中", 40);
    t.address1 = wide("東京都千代田区丸の内一丁目", 30);
    t.address2 = wide("山田ビル三階", 30);
    t.subject = wide("事務機器一式", 30);
    t.validity = wide("御見積後", 40);
    t.terms = wide("月末締め翌月払い", 40);
    t.place = wide("貴社指定場所", 40);
    t.delivery = wide("受注後", 20);
    t.ownName = wide("ボック商事株式会社", 20);
    t.ownAddress = wide("大阪府大阪市北区梅田", 28);
    return t;
}

// The print record and company settings with the longest texts, 14-byte
// telephone and fax numbers and amounts of twelve digits.
inline void FillLongestRecord()
{
    FillRecord();
    const LongestTexts t = Longest();
    PrnMitumori.伝票番号 = QStringLiteral("9999999999");
    PrnMitumori.日付 = QStringLiteral("平成 31年04月30日");
    PrnMitumori.顧客名 = t.customer;
    PrnMitumori.敬称 = t.honorific;
    PrnMitumori.郵便番号 = QStringLiteral("1234567");
    PrnMitumori.住所1 = t.address1;
    PrnMitumori.住所2 = t.address2;
    PrnMitumori.件名 = t.subject;
    PrnMitumori.有効期限 = t.validity;
    PrnMitumori.支払条件 = t.terms;
    PrnMitumori.受渡場所 = t.place;
    PrnMitumori.納期 = t.delivery;
    PrnMitumori.税抜計 = QStringLiteral("909,090,909,090");
    PrnMitumori.消費税 = QStringLiteral("90,909,090,909");
    PrnMitumori.合計 = QStringLiteral("999,999,999,999");

    JisyaRec.自社名 = t.ownName;
    JisyaRec.郵便番号 = QStringLiteral("7654321");
    JisyaRec.住所 = t.ownAddress;
    JisyaRec.電話番号 = QStringLiteral("(06)11112-2222");
    JisyaRec.FAX = QStringLiteral("(06)11113-3333");
    JisyaRec.小数使用 = QStringLiteral("数量＋単価");
}

// A product name of 156 characters (the layouts print its first 50 bytes).
inline QString LongProductName()
{
    const QString more = QStringLiteral("高性能業務用カラー複合機（両面印刷・無線ＬＡＮ対応）保守契約付き");
    QString s;
    while (s.size() < 156)
        s += more.at(s.size() % more.size());
    return s;
}

// The long product name as the layouts print it: its first 50 bytes, 25
// full-width characters; the 26th, "）", is not printed.
inline const QString kLongNamePrinted = QStringLiteral("高性能業務用カラー複合機（両面印刷・無線ＬＡＮ対応");

// A name of 63 bytes whose 50th byte is the first of a full-width character
// ("立", bytes 50 and 51 after "3" and 24 full-width characters): it prints
// its first 49 bytes, never half of a character.
inline const QString kStraddleName = QStringLiteral("3段スチール書庫（鍵付き・転倒防止金具付属・搬入組立設置費込み）");
inline const QString kStraddlePrinted = QStringLiteral("3段スチール書庫（鍵付き・転倒防止金具付属・搬入組");

// A fresh data folder, the print record and company settings of
// FillRecord, an empty layout cache and no layout slot.
inline std::unique_ptr<vktest::DataFolder> FreshFolder()
{
    auto folder = std::make_unique<vktest::DataFolder>();
    PrnFormCache = {};
    PrnFormIdx = -1;
    FillRecord();
    return folder;
}

inline QList<int> Ints(std::initializer_list<int> v) { return QList<int>(v); }

// ---- reading the page model ----

// The item of a page header control on a page; nullptr when it is not printed.
inline const vk::rpt::Item* Head(const vk::rpt::Page& p, const char* name)
{
    for (const vk::rpt::Item& it : p.items) {
        if (it.section == QLatin1String("PageHeader") && it.name == QString::fromUtf8(name))
            return &it;
    }
    return nullptr;
}

// The names of what a section prints on a page, sorted.
inline QStringList SectionNames(const vk::rpt::Page& p, const char* section = "PageHeader")
{
    QStringList out;
    for (const vk::rpt::Item& it : p.items) {
        if (it.section == QLatin1String(section))
            out << it.name;
    }
    out.sort();
    return out;
}

// The first item of a page that lies off the sheet (its name), or an empty text.
inline QString OffSheet(const vk::rpt::Document& d, int page)
{
    constexpr double eps = 0.01;  // twips
    for (const vk::rpt::Item& it : d.pages[page].items) {
        if (it.rect.left() < -eps || it.rect.top() < -eps || it.rect.right() > d.paper.width() + eps ||
            it.rect.bottom() > d.paper.height() + eps)
            return it.name.isEmpty() ? QStringLiteral("?") : it.name;
    }
    return {};
}

// The product names of a page's rows, in order.
inline QStringList ProductNames(const vk::rpt::Page& p)
{
    QStringList out;
    for (const vk::rpt::Item* it : p.findAll(QStringLiteral("txt商品名")))
        out << it->text;
    return out;
}

// A colour stored as a Windows RGB number.
inline QColor Win(qint64 rgb) { return vk::rpt::WinColor(rgb); }

// n lines "商品i", 2.5 "個" at 1,200 for 3,000, with the remark "備考i"
// when asked.
inline QVector<Ln> PricedLines(int n, bool remarks = false)
{
    QVector<Ln> lines;
    for (int i = 1; i <= n; ++i)
        lines << Ln{QStringLiteral("商品%1").arg(i), 2.5, QStringLiteral("個"), 1200, 3000, false,
                    remarks ? QVariant(QStringLiteral("備考%1").arg(i)) : QVariant()};
    return lines;
}

// The longest texts the screen lets into the print (FillLongestRecord), and
// three lines: the long product name at the largest quantity, unit price and
// amount, with the given remark, a plain one, and the name cut inside a
// character.
inline bool FillLongestEstimate(const QVariant& remark = QVariant())
{
    FillLongestRecord();
    return AddLines({{LongProductName(), 99999.99, QStringLiteral("ケース入り"), 99999999.99, 999999999, false, remark},
                     {QStringLiteral("品2"), 1, QStringLiteral("個"), 100, 100},
                     {kStraddleName, 1, QStringLiteral("台"), 100, 100}});
}

// The top of the first row on a page: where its left rule starts.
inline double FirstRowTop(const vk::rpt::Page& p) { return p.find("Line13")->p1.y(); }

// あ × 30: a name of 60 bytes, which prints its first 50.
inline const QString kWide30 = QString(30, QChar(0x3042));

// n lines; every 10th a subtotal line, line 20 a long name, line 30 a gap
// line (an empty name, no amount), the others "品i" at i × 100 with the
// remark "備i".
inline QVector<Ln> MixedLines(int n)
{
    QVector<Ln> lines;
    for (int i = 1; i <= n; ++i) {
        if (i % 10 == 0 && i != 20 && i != 30)
            lines << Ln{QStringLiteral("小計%1").arg(i), QVariant(), QVariant(), QVariant(), i * 1000, true};
        else if (i == 20)
            lines << Ln{kWide30, 1, QStringLiteral("式"), 2000, 2000};
        else if (i == 30)
            lines << Ln{QString(""), QVariant(), QVariant(), QVariant(), QVariant()};
        else
            lines << Ln{QStringLiteral("品%1").arg(i), 1, QStringLiteral("個"), i * 100, i * 100, false,
                        QStringLiteral("備%1").arg(i)};
    }
    return lines;
}

// A name of MixedLines as it prints: a name over 36 bytes is cut to 50.
inline QString Printed(const QVariant& name)
{
    const QString s = name.toString();
    return s == kWide30 ? QString(25, QChar(0x3042)) : s;
}

// Stores a layout row with the given fields (the others Null) and loads it
// into the cache as the launcher does; answers the slot.
inline int StoreLayoutRow(const QString& key, const QVariantMap& fields)
{
    QStringList cols{QStringLiteral("型番")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{key};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    if (!vktest::DataExec(QStringLiteral("delete from 印刷フォーム where 型番 = ?"), {key}) ||
        !vktest::DataExec(QStringLiteral("insert into 印刷フォーム (%1) values (%2)")
                              .arg(cols.join(','), marks.join(',')),
                          values))
        return -2;
    PrnFormIdx = Read印刷フォーム(key);
    return PrnFormIdx;
}


// Stores a layout row for a launcher, which loads it itself: no slot is
// loaded yet.
inline bool StoreLayoutRowForLauncher(const QString& key, const QVariantMap& fields)
{
    const bool ok = StoreLayoutRow(key, fields) > 0;
    PrnFormIdx = -1;
    return ok;
}

// Checks the page subtotal each page of a run prints.
inline void CheckPageSubtotals(const vk::rpt::Document& d, const QStringList& subtotals)
{
    QCOMPARE(d.pageCount(), subtotals.size());
    for (int p = 0; p < d.pageCount(); ++p)
        QCOMPARE(d.text(p, "txt小計"), subtotals[p]);
}

// ---- the preview window and the printer dialog ----

// What the preview window and the printer dialog are given while the
// recorder answers them: the document shown and the sheet (millimetres) of
// each. The preview is closed and the printer dialog cancelled, as the
// recorder does without an answer.
class PrintCatch {
public:
    explicit PrintCatch(vk::dlg::Recorder& rec)
    {
        rec.modalHandlers.push_back({"preview", [this](QDialog* dlg) {
                                         if (auto* pv = dynamic_cast<vk::rpt::PreviewDialog*>(dlg)) {
                                             shown = pv->document();
                                             if (auto* printer = pv->printer())
                                                 previewSheet = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
                                         }
                                         return 0;
                                     }});
        rec.modalHandlers.push_back({"printer", [this](QDialog* dlg) {
                                         if (auto* pd = qobject_cast<QPrintDialog*>(dlg))
                                             printerSheet = pd->printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
                                         return int(QDialog::Rejected);
                                     }});
    }
    PrintCatch(const PrintCatch&) = delete;
    PrintCatch& operator=(const PrintCatch&) = delete;

    vk::rpt::Document shown;
    QSizeF previewSheet;
    QSizeF printerSheet;
};

// A layout's launcher run as the menu runs it: to the preview, then to the
// printer dialog, which is cancelled. What each run showed.
struct LauncherRun {
    QStringList previewKinds;  // the dialogs of the preview run
    vk::rpt::Document shown;
    QSizeF previewSheet;       // millimetres
    int formIdx = -1;          // the layout slot after the preview run
    QStringList printKinds;    // the dialogs of the print run
    QSizeF printerSheet;
    QStringList printMessages;  // the message boxes of the print run
};
inline LauncherRun RunLauncher(void (*launch)(bool))
{
    vk::dlg::Recorder rec;
    const PrintCatch caught(rec);
    LauncherRun out;
    launch(true);
    out.previewKinds = rec.modalKinds;
    out.shown = caught.shown;
    out.previewSheet = caught.previewSheet;
    out.formIdx = PrnFormIdx;
    rec.clear();
    launch(false);
    out.printKinds = rec.modalKinds;
    out.printerSheet = caught.printerSheet;
    for (const auto& m : rec.messages)
        out.printMessages << m.text;
    return out;
}

// Whether a sheet (millimetres) is the one wanted within 0.05 mm: empty,
// or the sheet's size as a text.
inline QString SheetFault(const QSizeF& mm, const QSizeF& wanted)
{
    if (qAbs(mm.width() - wanted.width()) < 0.05 && qAbs(mm.height() - wanted.height()) < 0.05)
        return {};
    return QStringLiteral("%1 x %2").arg(mm.width()).arg(mm.height());
}

// Writes the longest texts' run (FillLongestEstimate) of a report as PDF
// and checks its first page: the given texts read back whole, the fax
// number on the telephone's line.
inline void CheckLongestPdf(vk::rpt::Report& r, const QString& path, const QString& keepAs, const QStringList& whole)
{
    const PdfRead pdf = WriteAndReadPdf(r, path, keepAs);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    const QString text = pdf.page(1);
    QVERIFY2(Lacks(text, whole, "on page 1").isEmpty(), qPrintable(Lacks(text, whole, "on page 1")));
    QVERIFY2(OnOneLine(text, QStringLiteral("TEL(06)11112-2222"), QStringLiteral("FAX(06)11113-3333")), qPrintable(text));
    // The two cut names end where they are cut, no character further.
    const QStringList cut{kLongNamePrinted, kStraddlePrinted};
    QVERIFY2(Lacks(text, cut, "on page 1").isEmpty(), qPrintable(Lacks(text, cut, "on page 1")));
    const QStringList beyond{kLongNamePrinted + QStringLiteral("）"), kStraddlePrinted + QStringLiteral("立")};
    QVERIFY2(Holds(text, beyond, "on page 1").isEmpty(), qPrintable(Holds(text, beyond, "on page 1")));
}

}  // namespace prntest

Q_DECLARE_METATYPE(prntest::Ln)
