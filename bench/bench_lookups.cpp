// The product and customer lookups over 10,000 products and 10,000
// customers, as the user triggers them in their dialogs (loaded from the
// build's lookup folder): a kana button and a contains-search (F5) in each.
// Timed from the click or key to the rows in the grid, painted; beside it the
// same work by plain SQLite (the product query read; the customer rows copied
// into the work table). Prints medians and maxima; the budget is 100 ms.
#include "BenchSupport.h"
#include "LookupSupport.h"
#include "RawSqlite.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "lookup/custfind/ClsCustFind.h"
#include "lookup/itemfind/ClsItemFind.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 21;

// The readings begin with the buttons' kana in turn, in hiragana, katakana
// and half-width forms by thirds: a kana button finds about 1 in 45 rows.
const QString kHira = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ");
const QString kKata = QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワ");
const QString kHalf = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜ");

std::string reading(int i)
{
    const int k = i % int(kHira.size());
    const QString& forms = (i / int(kHira.size())) % 3 == 0 ? kHira : (i / int(kHira.size())) % 3 == 1 ? kKata : kHalf;
    return (QString(forms.at(k)) + QStringLiteral("よみ%1").arg(i)).toStdString();
}

bool generate(bench::RawSqlite& raw)
{
    if (!raw.exec("begin immediate"))
        return false;
    for (int i = 1; i <= kRows; ++i)
        if (!raw.exec("insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 電話番号) values (?, ?, ?, '1000001', ?, ?)",
                      {(long long)i, QString("顧客%1株式会社").arg(i).toStdString(), reading(i),
                       QString("東京都千代田区%1番地").arg(i).toStdString(),
                       QString("03-%1-%2")
                           .arg(i % 10000, 4, 10, QChar('0'))
                           .arg(i * 7 % 10000, 4, 10, QChar('0'))
                           .toStdString()}) ||
            !raw.exec("insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                      "values (?, ?, ?, '個', ?, ?, 40.0, 0, ?)",
                      {(long long)i, QString("商品%1").arg(i).toStdString(), std::string(i % 3 ? "部品" : "工具"),
                       double(100 + i % 900), double(60 + i % 500), reading(i)}))
            return false;
    return raw.exec("commit");
}

// A path of a lookup: the times from the user's action to the grid painted,
// the rows shown, and plain SQLite's median for the same work.
struct Figure {
    explicit Figure(const char* w) : what(w) {}
    const char* what;
    std::vector<double> ms;
    double plain = 0;
    int rows = 0;
};

// Runs the user's action kRuns times, each timed to the grid painted; the
// rows are those the grid shows after.
void measure(Figure& f, vk::grid::Grid* grid, const std::function<void()>& action, const std::function<int()>& rows)
{
    for (int i = 0; i < kRuns; ++i)
        f.ms.push_back(bench::timeMs([&] {
            action();
            grid->repaint();
        }));
    f.rows = rows();
}

QPushButton* kanaButton(QDialog* d, const QString& caption)
{
    for (QPushButton* b : d->findChildren<QPushButton*>("cmd50"))
        if (b->text() == caption)
            return b;
    return nullptr;
}

void print(const Figure& f)
{
    const QByteArray note = QStringLiteral("%1 rows, max %2 ms").arg(f.rows).arg(bench::maxOf(f.ms), 0, 'f', 2).toUtf8();
    bench::printBeside(f.what, bench::median(f.ms), f.plain, note.constData());
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    if (!run.start("products and customers", [] {
            bench::RawSqlite raw(DataFile.toStdString());
            return raw.ok() && generate(raw);
        }))
        return 1;
    vk::com::SetLookupFolder(QStringLiteral(VOK_LOOKUP_DIR));
    vk::dlg::Recorder rec;
    QWidget caller;
    caller.resize(300, 200);
    caller.show();
    QApplication::setActiveWindow(&caller);
    if (!QTest::qWaitForWindowActive(&caller))
        std::fprintf(stderr, "the calling window did not become active\n");

    bench::Plain plainSide;
    if (!plainSide.ok())
        return 1;
    bench::RawSqlite &rawData = plainSide.data, &rawWork = plainSide.work;
    rawWork.exec("attach database '" + DataFile.toStdString() + "' as d");  // the path holds no quote here
    // The customer lookup writes its list into the work file through a
    // connection of its own: the plain side writes as that one does.
    std::optional<bench::Writes> lookupWrites;

    // ---- products -------------------------------------------------------------------
    Figure prodKana("products: kana button か"), prodName("products: name contains 1 (F5)");
    bench::inDialog(rec, "ClsItemFind", [&](QDialog* d) {
        auto* grid = d->findChild<vk::grid::Grid*>("TDBGrid");
        auto* name = d->findChild<vk::input::ImText*>("txt商品名");
        QPushButton* ka = kanaButton(d, QStringLiteral("か"));
        const auto shown = [grid] { return grid->rowCount() - 1; };
        measure(prodKana, grid, [&] { QTest::mouseClick(ka, Qt::LeftButton); }, shown);
        name->setText(QStringLiteral("1"));
        name->setFocus();
        measure(prodName, grid, [&] { QTest::keyClick(name, Qt::Key_F5); name->setFocus(); }, shown);
    });
    if (!bench::openLookup<lookup::ClsItemFind>("product", [](lookup::ClsItemFind& find) {
            find.setSingleChoice(true);
            find.setDataFileName(DataFile);
            find.show();
            return true;
        }))
        return 1;
    const std::string prodFields = "select code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな from 商品マスタ ";
    prodKana.plain = bench::medianMs(kRuns, [&] {
        rawData.rows(prodFields + "where substr(ふりがな, 1, 1) in ('か', 'カ', 'ｶ') order by ふりがな, rowid limit 2000");
    });
    prodName.plain = bench::medianMs(kRuns, [&] {
        rawData.rows(prodFields + "where 商品名 like '%1%' order by 商品名, rowid limit 2000");
    });

    // ---- customers ------------------------------------------------------------------
    Figure custKana("customers: kana button か"), custName("customers: name contains 1 (F5)"),
        custAll("customers: all four boxes empty (F5)");
    bench::inDialog(rec, "ClsCustFind", [&](QDialog* d) {
        auto* grid = d->findChild<vk::grid::Grid*>("Grid参照");
        auto* name = d->findChild<vk::input::ImText*>("txt顧客名");
        QPushButton* ka = kanaButton(d, QStringLiteral("か"));
        const auto shown = [grid] { return grid->model()->rows(); };
        lookupWrites = bench::writesOnFile(WorkFile, WorkDB);
        measure(custKana, grid, [&] { QTest::mouseClick(ka, Qt::LeftButton); }, shown);
        name->setText(QStringLiteral("1"));
        name->setFocus();
        measure(custName, grid, [&] { QTest::keyClick(name, Qt::Key_F5); }, shown);
        name->setText(QString());
        measure(custAll, grid, [&] { QTest::keyClick(name, Qt::Key_F5); }, shown);
    });
    if (!bench::openLookup<lookup::ClsCustFind>("customer", [](lookup::ClsCustFind& find) {
            find.setDataFile(DataFile);
            find.setWorkFile(WorkFile);
            find.FormShow();
            return true;
        }))
        return 1;
    if (!lookupWrites) {
        std::fprintf(stderr, "the customer lookup's connection to the work file was not found\n");
        return 1;
    }
    if (!bench::sameWrites(rawWork, *lookupWrites))
        return 1;
    const auto copyPlain = [&](const std::string& where) {
        return bench::medianMs(kRuns, [&] {
            rawWork.exec("delete from w顧客参照");
            rawWork.exec("insert into w顧客参照 (code, 顧客名, 住所1) select code, 顧客名, 住所1 from d.顧客マスタ " + where +
                         " order by ふりがな, rowid");
        });
    };
    custKana.plain = copyPlain("where substr(ふりがな, 1, 1) in ('か', 'カ', 'ｶ')");
    custName.plain = copyPlain("where 顧客名 like '%1%'");
    custAll.plain = copyPlain("");

    std::printf("lookups over %d products and %d customers (%d runs each, from the click or key to the grid "
                "painted; the customer lookup's work file and the plain side with %s):\n",
                kRows, kRows, kRuns, lookupWrites->text().c_str());
    for (const Figure* f : {&prodKana, &prodName, &custKana, &custName, &custAll})
        print(*f);
    std::printf(" budget: each under 100 ms\n");
    rawWork.exec("detach database d");
    vk::com::SetLookupFolder({});
    return 0;
}
