// The estimate screen over a data file of 10,000 customers and 10,000
// products: opening the screen, one line edit with its recalculation, a line
// insert and a subtotal, each on 100 lines. The open is measured cold too:
// the first open in a fresh process (this benchmark started again on the same
// folder with "--open-once", which starts the system, opens the screen once
// and prints the milliseconds), and that whole process from its start to its
// end.
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "core/App.h"
#include "core/ModVok.h"
#include "estimate/Mitumori.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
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

// Plain SQLite doing the data work of an open: the customer names and the
// code lists read, the product list copied into the drop-down's table, the
// unit and remark tables refilled, 100 empty lines written and the counter
// read.
double plainOpen(bench::Plain& p)
{
    return bench::timeMs([&] {
        p.data.rows("select 顧客名 from 顧客マスタ order by ふりがな, rowid");
        const std::string codes = "select sname from コードマスタ where kcode = ? and sname is not null order by 表示順, code";
        for (const char* kind : {"担当", "敬称", "ランク", "支払条件", "有効期限", "受渡場所"})
            p.data.rows(codes, {std::string(kind)});
        const auto refill = [&](const std::string& table, const std::string& fields,
                                const std::vector<std::vector<bench::RawValue>>& rows) {
            std::string marks = "?";
            for (const char c : fields)
                if (c == ',')
                    marks += ", ?";
            p.work.exec("begin immediate");
            p.work.exec("delete from " + table);
            for (const auto& r : rows)
                p.work.exec("insert into " + table + " (" + fields + ") values (" + marks + ")", r);
            p.work.exec("commit");
        };
        refill("w見積商品", "商品名, 単位, 単価, 仕入単価, 粗利, 非課税, 商品コード",
               p.data.rows("select 商品名, 単位, 単価, 仕入単価, 粗利, 非課税, code from 商品マスタ order by code"));
        refill("w見積単位参照", "sname", p.data.rows(codes, {std::string("単位")}));
        refill("w摘要参照", "sname", p.data.rows(codes, {std::string("摘要")}));
        std::vector<std::vector<bench::RawValue>> lines;
        for (long long i = 1; i <= 100; ++i)
            lines.push_back({i, 0LL, 0LL, 0LL});
        refill("w見積明細", "行番号, 非課税, 行挿入, 小計", lines);
        p.data.rows("select 見積書番号max from 自社情報");
    });
}

// The child's part: the system started on the folder, the screen opened
// once; prints the milliseconds of the open.
int openOnce(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    vk::dlg::Recorder answers;
    QString err;
    if (!StartupSystem({QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])}, &err)) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(err));
        return 1;
    }
    const double ms = bench::timeMs([] {
        vk::Forms::show("Mitumori");
        QApplication::processEvents();
    });
    std::printf("%.3f\n", ms);
    vk::Forms::unloadAll();
    CloseSystem();
    return 0;
}

// Cold opens: this benchmark run again per sample on the folder; the
// open's milliseconds as the child printed them, and the child's whole run.
bool coldOpens(const StartupPlaces& places, std::vector<double>& opens, std::vector<double>& processes)
{
    for (int i = 0; i < 5; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QCoreApplication::applicationFilePath(), {"--open-once", places.programDir, places.homeDir});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "the cold open did not end cleanly: %s\n", p.readAllStandardError().constData());
            return false;
        }
        processes.push_back(t.nsecsElapsed() / 1e6);
        bool ok = false;
        opens.push_back(QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble(&ok));
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--open-once") == 0)
        return openOnce(argc, argv);
    bench::Run run(argc, argv);
    vk::dlg::Recorder answers;  // no message box waits for a person
    if (!run.start("customers and products", fill))
        return 1;
    // The children start the system on the same folder: this process lets it go meanwhile.
    CloseSystem();
    std::vector<double> coldOpen, coldProcess;
    if (!coldOpens(run.folder.places, coldOpen, coldProcess) || !run.start())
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
    std::vector<double> plainOpens;
    {
        bench::Plain plain;
        if (!plain.ok())
            return 1;
        for (int i = 0; i < 11; ++i)
            plainOpens.push_back(plainOpen(plain));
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

    const auto spread = [](const std::vector<double>& v, const char* budget) {
        return QStringLiteral("max %1 ms%2").arg(bench::maxOf(v), 0, 'f', 2).arg(budget).toUtf8();
    };
    // Plainly, an open is its data work (plainOpen), done the same way cold
    // and warm.
    const double plain = bench::median(plainOpens);
    std::printf("estimate screen over 10,000 customers and products (medians):\n");
    bench::printBeside("open, first in a fresh process (5 processes)", bench::median(coldOpen), plain,
                       spread(coldOpen, "; budget 200 ms").constData());
    bench::printAlone("  that process, start to end", bench::median(coldProcess), spread(coldProcess, "").constData());
    bench::printBeside("open, first in this process", opens.front(), plain);
    bench::printBeside("open, again in this process (10 more)",
                       bench::median(std::vector<double>(opens.begin() + 1, opens.end())), plain,
                       spread(opens, "; budget 200 ms").constData());
    bench::printAlone("line edit with recalculation, 100 lines", bench::median(edits), spread(edits, "; budget 16 ms").constData());
    bench::printAlone("line insert, 100 lines", bench::median(inserts), spread(inserts, "").constData());
    bench::printAlone("subtotal, 100 lines", bench::median(subtotals), spread(subtotals, "").constData());
    vk::Forms::unloadAll();
    return 0;
}
