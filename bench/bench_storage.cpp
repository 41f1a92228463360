// Saving and reading back a 100-line estimate on the estimate screen while
// 100,000 estimates are already stored.
#include "core/App.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "estimate/Mitumori.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include "BenchSupport.h"
#include <cstdio>
#include <vector>

namespace {

// 100,000 stored estimates of five lines and a tax row each.
void fillStored()
{
    DataDB.begin();
    for (int n = 1; n <= 100000; ++n) {
        const QString no = QString::number(n);
        const QString date = QStringLiteral("2023-%1-%2 10:00:00")
                                 .arg(1 + n % 12, 2, 10, QChar('0'))
                                 .arg(1 + n % 28, 2, 10, QChar('0'));
        DataDB.exec("insert into 見積書ヘッダ (伝票番号, 日付, 顧客コード, 顧客名, 税区分, 税端数, 消費税, 税抜計, 金額, 粗利) "
                    "values (?, ?, ?, ?, '外税', '切り捨て', 50, 500, 550, 100)",
                    {no, date, n % 1000, QString("顧客%1").arg(n % 1000)});
        for (int i = 0; i < 5; ++i)
            DataDB.exec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 日付, 行番号, 商品コード, 商品名, 数量, 単価, 金額, "
                        "非課税, 小計) values (?, ?, 1, ?, ?, ?, ?, 1, 100, 100, 0, 0)",
                        {no, n % 1000, date, i, i + 1, QString("商品%1").arg(i + 1)});
        DataDB.exec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 日付, 行番号, 商品名, 金額, 非課税) "
                    "values (?, ?, 5, ?, 1, ' 消費税', 50, 0)",
                    {no, n % 1000, date});
    }
    DataDB.exec("update 自社情報 set 見積書番号max = 100000");
    for (int i = 1; i <= 100; ++i)
        DataDB.exec("insert into 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利, 非課税) "
                    "values (?, ?, '個', 150, 100, 50, 0)",
                    {i, QString("品目%1").arg(i)});
    DataDB.commit();
}

void fillLines(Mitumori* f)
{
    WorkDB.exec("update w見積明細 set 商品コード = 行番号, 商品名 = '品目' || 行番号, 数量 = 2, 単価 = 150, 金額 = 300, "
                "仕入単価 = 100, 粗利 = 100, 単位 = '個'");
    f->Grid明細->refresh();
    f->cmb顧客名->setEditText("ベンチ商事");
    f->Calc明細();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    vk::dlg::Recorder answers;
    bench::Folder tmp;
    if (!tmp.start())
        return 1;
    std::printf("filling 100,000 stored estimates...\n");
    fillStored();
    auto* f = qobject_cast<Mitumori*>(vk::Forms::show("Mitumori"));
    if (!f)
        return 1;

    std::vector<double> saves, reads;
    for (int i = 0; i < 11; ++i) {
        const QString no = f->txt伝票番号->text();
        fillLines(f);
        saves.push_back(bench::timeMs([&] { f->Entry見積書(true); }));
        f->txt伝票番号->setText(no);
        reads.push_back(bench::timeMs([&] { f->Read見積書(); }));
        if (f->Grid明細->valueAt(99, Mitumori::c商品名).toString() != QStringLiteral("品目100")) {
            std::fprintf(stderr, "read back wrong\n");
            return 1;
        }
    }
    std::printf("save of a 100-line estimate (100,000 stored): median %.1f ms, max %.1f ms\n", bench::median(saves),
                bench::maxOf(saves));
    std::printf("read of a 100-line estimate (100,000 stored): median %.1f ms, max %.1f ms\n", bench::median(reads),
                bench::maxOf(reads));
    if (!answers.messages.isEmpty())
        std::printf("messages shown: %d (first: %s)\n", int(answers.messages.size()),
                    qPrintable(answers.messages.first().text));
    vk::Forms::unloadAll();
    return 0;
}
