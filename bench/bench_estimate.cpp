// The estimate screen over a data file of 10,000 customers and 10,000
// products: opening the screen, one line edit with its recalculation, a line
// insert and a subtotal, each on 100 lines.
#include "BenchSupport.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "estimate/Mitumori.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool fill()
{
    if (!DataDB.begin())
        return false;
    for (int i = 1; i <= 10000; ++i) {
        if (!DataDB.exec("insert into 顧客マスタ (code, 顧客名, ふりがな, 住所1, クイック読込) values (?, ?, ?, ?, 1)",
                         {i, QString("顧客%1株式会社").arg(i), QString("こきゃく%1").arg(i, 5, 10, QChar('0')),
                          QString("東京都千代田区%1番地").arg(i)}) ||
            !DataDB.exec("insert into 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                         "values (?, ?, '個', ?, ?, ?, 0, ?)",
                         {i, QString("商品%1").arg(i), 100 + i % 900, 60 + i % 500, 40, QString("しょうひん%1").arg(i)}))
            return false;
    }
    return DataDB.commit();
}

// Lines 1..n with products, quantities, prices and amounts.
void fillLines(Mitumori* f, int n)
{
    WorkDB.exec("update w見積明細 set 商品名 = '商品' || 行番号, 数量 = 2, 単価 = 150, 金額 = 300, 仕入単価 = 100, "
                "粗利 = 100 where 行番号 <= ?",
                {n});
    WorkDB.exec("update w見積明細 set 商品名 = null, 数量 = null, 単価 = null, 金額 = null where 行番号 > ?", {n});
    f->Grid明細->refresh();
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Run run(argc, argv);
    vk::dlg::Recorder answers;  // no message box waits for a person
    if (!run.start("customers and products", fill))
        return 1;

    // Opening the screen (load, reset, every list and the product drop-down).
    std::vector<double> opens;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer t;
        t.start();
        vk::Forms::show("Mitumori");
        QApplication::processEvents();
        opens.push_back(t.nsecsElapsed() / 1e6);
        if (i < 10)
            vk::Forms::unload(vk::Forms::get("Mitumori"));
    }
    auto* f = qobject_cast<Mitumori*>(vk::Forms::get("Mitumori"));
    if (!f || f->DD商品名->rowCount() != 10000 || f->cmb顧客名->count() != 10000) {
        std::fprintf(stderr, "the screen did not load its lists\n");
        return 1;
    }

    // One edit: a quantity typed and committed, with amount, profit and totals.
    fillLines(f, 100);
    std::vector<double> edits;
    for (int i = 0; i < 60; ++i) {
        vk::grid::Grid* g = f->Grid明細;
        g->setCurrentCell(i % 100, Mitumori::c数量);
        QElapsedTimer t;
        t.start();
        g->startEditWith(QString::number(3 + i % 7));
        g->commitEdit();
        QApplication::processEvents();
        edits.push_back(t.nsecsElapsed() / 1e6);
    }

    // A line insert and a subtotal on 100 lines (each undone afterwards).
    fillLines(f, 90);
    std::vector<double> inserts, subtotals;
    for (int i = 0; i < 30; ++i) {
        f->Grid明細->setCurrentRow(10 + i);
        QElapsedTimer t;
        t.start();
        f->InsertLine();
        QApplication::processEvents();
        inserts.push_back(t.nsecsElapsed() / 1e6);
        f->DeleteLine();
    }
    for (int i = 0; i < 30; ++i) {
        f->Grid明細->setCurrentRow(40 + i);
        QElapsedTimer t;
        t.start();
        f->Create小計();
        QApplication::processEvents();
        subtotals.push_back(t.nsecsElapsed() / 1e6);
        f->DeleteLine();
    }
    if (!answers.messages.isEmpty())
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(answers.messages.first().text));

    std::printf("estimate screen, open over 10,000 customers and products: median %.1f ms, max %.1f ms (budget 200 ms)\n",
                bench::median(opens), bench::maxOf(opens));
    std::printf("line edit with recalculation, 100 lines: median %.2f ms, max %.2f ms (budget 16 ms)\n",
                bench::median(edits), bench::maxOf(edits));
    std::printf("line insert, 100 lines: median %.2f ms, max %.2f ms\n", bench::median(inserts), bench::maxOf(inserts));
    std::printf("subtotal, 100 lines: median %.2f ms, max %.2f ms\n", bench::median(subtotals), bench::maxOf(subtotals));
    vk::Forms::unloadAll();
    return 0;
}
