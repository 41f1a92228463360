// The backup archive: packing and unpacking a data file of about 10 MB
// (customers, products and estimates with their lines), with gzip on the
// same file beside it as a yardstick for speed and size, doing the same
// file work: the program's writer puts the archive into a ".new" file,
// flushes it, renames it over the archive and flushes the folder; gzip -6
// runs as one process (no shell) writing into a ".new" file, which is then
// flushed, renamed over the yardstick's archive and the folder flushed. The
// program's unpacking writes the data file out and flushes it; gzip -d runs
// as one process writing into a file, which is then flushed. The two sides
// run in turn. Prints medians.
#include "BenchSupport.h"
#include "core/DataFileSwap.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/lzh/Lzh.h"
#include "platform/sys/Files.h"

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

// gzip run as one process (no shell) with its output going into `out`;
// false (with a message) when it did not end cleanly.
bool gzip(const QStringList& args, const QString& out)
{
    QProcess p;
    p.setStandardOutputFile(out, QIODevice::Truncate);
    p.start(QStringLiteral("gzip"), args);
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    std::fprintf(stderr, "gzip %s failed: %s\n", qPrintable(args.join(' ')), p.readAllStandardError().constData());
    return false;
}

// The yardstick's pack: gzip -6 into a ".new" file, flushed, renamed over
// the archive, the folder flushed (as the program's writer does).
bool gzipPack(const QString& source, const QString& archive)
{
    const QString pending = archive + QStringLiteral(".new");
    return gzip({QStringLiteral("-6"), QStringLiteral("-c"), source}, pending) && vk::sys::SyncFile(pending) &&
           vk::sys::ReplaceFile(pending, archive);
}

// The yardstick's unpack: gzip -d into the file, flushed (as the program's
// unpacking does).
bool gzipUnpack(const QString& archive, const QString& out)
{
    return gzip({QStringLiteral("-d"), QStringLiteral("-c"), archive}, out) && vk::sys::SyncFile(out);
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
    const QString gzArchive = snapshot + QStringLiteral(".gz"), gzUnpacked = snapshot + QStringLiteral(".out");
    std::vector<double> snap, pack, check, unpack, gz, gunz;
    bool ok = true;
    for (int i = 0; i < 5 && ok; ++i) {
        QFile::remove(snapshot);
        snap.push_back(bench::timeMs([&] { ok = SnapshotDataFile(snapshot, &err); }));
        pack.push_back(bench::timeMs(
            [&] { ok = ok && vk::lzh::WriteArchive(archive, "vokdata2k.mdb", snapshot, nullptr, &err); }));
        gz.push_back(bench::timeMs([&] { ok = ok && gzipPack(snapshot, gzArchive); }));
        check.push_back(bench::timeMs([&] { ok = ok && vk::lzh::TestArchive(archive, &err); }));
        QFile::remove(unpacked);
        unpack.push_back(bench::timeMs(
            [&] { ok = ok && vk::lzh::ExtractEntry(archive, "vokdata2k.mdb", unpacked, nullptr, &err); }));
        QFile::remove(gzUnpacked);
        gunz.push_back(bench::timeMs([&] { ok = ok && gzipUnpack(gzArchive, gzUnpacked); }));
    }
    if (!ok) {
        std::fprintf(stderr, "archive failed%s%s\n", err.isEmpty() ? "" : ": ", qPrintable(err));
        return 1;
    }
    // Both sides give back the data file as it was.
    QFile original(snapshot), ours(unpacked), theirs(gzUnpacked);
    if (!original.open(QIODevice::ReadOnly) || !ours.open(QIODevice::ReadOnly) || !theirs.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the unpacked files\n");
        return 1;
    }
    const QByteArray bytes = original.readAll();
    if (ours.readAll() != bytes || theirs.readAll() != bytes) {
        std::fprintf(stderr, "an unpacked file differs from the data file\n");
        return 1;
    }
    const double mb = double(QFileInfo(snapshot).size()) / (1024 * 1024);
    const qint64 lzhSize = QFileInfo(archive).size();
    const qint64 gzSize = QFileInfo(snapshot + ".gz").size();
    std::printf("data file: %.1f MB (%lld bytes), %lld estimates\n", mb, QFileInfo(snapshot).size(),
                DataDB.scalar("select count(*) from 見積書ヘッダ").toLongLong());
    bench::printAlone("snapshot of the data file (VACUUM INTO)", bench::median(snap));
    const QByteArray sizes = QStringLiteral("both: into .new, flushed, renamed over, folder flushed; gzip one process, "
                                            "no shell; %1 bytes, %2%, %3 disks; gzip %4 bytes, %5%")
                                 .arg(lzhSize)
                                 .arg(100.0 * lzhSize / QFileInfo(snapshot).size(), 0, 'f', 1)
                                 .arg((lzhSize + 1439999) / 1440000)
                                 .arg(gzSize)
                                 .arg(100.0 * gzSize / QFileInfo(snapshot).size(), 0, 'f', 1)
                                 .toUtf8();
    std::printf("the archive, median of 5, the sides in turn:\n");
    bench::printBeside("pack -lh5- (our writer)", bench::median(pack), bench::median(gz), sizes.constData(), "gzip -6");
    bench::printAlone("read-back check of the archive (CRC)", bench::median(check));
    bench::printBeside("unpack (libarchive, CRC checked)", bench::median(unpack), bench::median(gunz),
                       "both: the file written and flushed; gzip one process, no shell", "gzip -d");
    CloseSystem();
    return 0;
}
