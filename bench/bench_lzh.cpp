// The backup archive: packing and unpacking a data file of about 10 MB
// (customers, products and estimates with their lines), with gzip -6 on the
// same file beside it as a yardstick for speed and size. Prints medians.
#include "BenchSupport.h"
#include "core/DataFileSwap.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/lzh/Lzh.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>

namespace {

constexpr qint64 kTarget = 10 * 1024 * 1024;

bool generate()
{
    QRandomGenerator rnd(20240601);
    const QStringList towns = {"千代田区", "中央区", "港区", "新宿区", "横浜市西区", "大阪市北区", "名古屋市中区"};
    const QStringList goods = {"ボールペン", "コピー用紙", "クリアファイル", "トナー", "ホッチキス", "付箋", "封筒"};
    if (!DataDB.begin())
        return false;
    QSqlQuery c(DataDB.handle()), p(DataDB.handle());
    c.prepare("insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, 敬称) "
              "values (?, ?, ?, ?, ?, ?, ?, '様')");
    p.prepare("insert into 商品マスタ (code, 商品名, 単位, 単価, 仕入単価, 粗利) values (?, ?, '個', ?, ?, ?)");
    for (int i = 1; i <= 10000; ++i) {
        c.addBindValue(i);
        c.addBindValue(QString("株式会社顧客%1").arg(i));
        c.addBindValue(QString("かぶしきがいしゃこきゃく%1").arg(i));
        c.addBindValue(QString("%1").arg(1000000 + int(rnd.bounded(8999999))));
        c.addBindValue("東京都" + towns.at(int(rnd.bounded(towns.size()))));
        c.addBindValue(QString("%1丁目%2番%3号").arg(rnd.bounded(9) + 1).arg(rnd.bounded(30) + 1).arg(rnd.bounded(20) + 1));
        c.addBindValue(QString("03-%1-%2").arg(rnd.bounded(9000) + 1000).arg(rnd.bounded(9000) + 1000));
        const int price = int(rnd.bounded(100, 50000));
        p.addBindValue(i);
        p.addBindValue(goods.at(int(rnd.bounded(goods.size()))) + QString(" 型番%1").arg(i));
        p.addBindValue(price);
        p.addBindValue(price * 7 / 10);
        p.addBindValue(price - price * 7 / 10);
        if (!c.exec() || !p.exec())
            return false;
    }
    if (!DataDB.commit())
        return false;

    QSqlQuery h(DataDB.handle()), l(DataDB.handle());
    h.prepare("insert into 見積書ヘッダ (伝票番号, 日付, 顧客コード, 顧客名, 件名, 金額, 税区分) values (?, ?, ?, ?, ?, ?, '外税')");
    l.prepare("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 日付, 行番号, 商品コード, 商品名, 単位, 単価, 数量, 金額) "
              "values (?, ?, 1, ?, ?, ?, ?, '個', ?, ?, ?)");
    int no = 0;
    while (QFileInfo(DataFile).size() < kTarget) {
        if (!DataDB.begin())
            return false;
        for (int e = 0; e < 1000; ++e) {
            ++no;
            const int cust = int(rnd.bounded(10000)) + 1;
            const QString date = QDate(2020, 1, 1).addDays(no % 1800).toString("yyyy-MM-dd 10:00:00");
            h.addBindValue(QString::number(no));
            h.addBindValue(date);
            h.addBindValue(cust);
            h.addBindValue(QString("株式会社顧客%1").arg(cust));
            h.addBindValue(QString("事務用品 %1 月分").arg(no % 12 + 1));
            h.addBindValue(double(rnd.bounded(1000000)));
            if (!h.exec())
                return false;
            const int lines = 3 + int(rnd.bounded(8));
            for (int k = 0; k < lines; ++k) {
                const int item = int(rnd.bounded(10000)) + 1;
                const int qty = int(rnd.bounded(1, 50));
                const int price = int(rnd.bounded(100, 50000));
                l.addBindValue(QString::number(no));
                l.addBindValue(cust);
                l.addBindValue(date);
                l.addBindValue(k);
                l.addBindValue(item);
                l.addBindValue(goods.at(item % goods.size()) + QString(" 型番%1").arg(item));
                l.addBindValue(price);
                l.addBindValue(qty);
                l.addBindValue(double(price) * qty);
                if (!l.exec())
                    return false;
            }
        }
        if (!DataDB.commit())
            return false;
    }
    return true;
}

double runTool(const QString& command)
{
    return bench::timeMs([&] { QProcess::execute("sh", {"-c", command}); });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Folder tmp;
    if (!tmp.start("data", generate))
        return 1;
    const QString snapshot = tmp.filePath("vokdata2k.mdb");
    const QString archive = tmp.filePath("vokdata.lzh");
    const QString unpacked = tmp.filePath("unpacked.mdb");
    QString err;
    std::vector<double> snap, pack, check, unpack, gz, gunz;
    for (int i = 0; i < 5; ++i) {
        QFile::remove(snapshot);
        snap.push_back(bench::timeMs([&] { SnapshotDataFile(snapshot, &err); }));
        pack.push_back(bench::timeMs([&] { vk::lzh::WriteArchive(archive, "vokdata2k.mdb", snapshot, nullptr, &err); }));
        check.push_back(bench::timeMs([&] { vk::lzh::TestArchive(archive, &err); }));
        unpack.push_back(bench::timeMs([&] { vk::lzh::ExtractEntry(archive, "vokdata2k.mdb", unpacked, nullptr, &err); }));
        gz.push_back(runTool(QString("gzip -6 -c '%1' > '%1.gz'").arg(snapshot)));
        gunz.push_back(runTool(QString("gzip -d -c '%1.gz' > '%1.out'").arg(snapshot)));
    }
    if (!err.isEmpty()) {
        std::fprintf(stderr, "archive failed: %s\n", qPrintable(err));
        return 1;
    }
    const double mb = double(QFileInfo(snapshot).size()) / (1024 * 1024);
    const qint64 lzhSize = QFileInfo(archive).size();
    const qint64 gzSize = QFileInfo(snapshot + ".gz").size();
    std::printf("data file: %.1f MB (%lld bytes), %lld estimates\n", mb, QFileInfo(snapshot).size(),
                DataDB.scalar("select count(*) from 見積書ヘッダ").toLongLong());
    bench::printAlone("snapshot of the data file (VACUUM INTO)", bench::median(snap));
    const QByteArray sizes = QStringLiteral("%1 bytes, %2%, %3 disks; gzip %4 bytes, %5%")
                                 .arg(lzhSize)
                                 .arg(100.0 * lzhSize / QFileInfo(snapshot).size(), 0, 'f', 1)
                                 .arg((lzhSize + 1439999) / 1440000)
                                 .arg(gzSize)
                                 .arg(100.0 * gzSize / QFileInfo(snapshot).size(), 0, 'f', 1)
                                 .toUtf8();
    bench::printBeside("pack -lh5- (our writer)", bench::median(pack), bench::median(gz), sizes.constData(), "gzip -6");
    bench::printAlone("read-back check of the archive (CRC)", bench::median(check));
    bench::printBeside("unpack (libarchive, CRC checked)", bench::median(unpack), bench::median(gunz), "", "gzip -d");
    CloseSystem();
    return 0;
}
