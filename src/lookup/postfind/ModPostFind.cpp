/*
 * Holds what the caller's object and the dialog share: paths, result, failure texts, both
 * connections and the grid rows. FormShow copies the paths and empties the result and the failure
 * texts before ShowPostFind runs the dialog. The connections and the store outlive the dialog, so
 * the next one meets the same objects. The kana and area functions work on their arguments alone.
 */
#include "lookup/postfind/ModPostFind.h"

#include "lookup/common/LookupForm.h"
#include "lookup/postfind/FmPostFind.h"

#include <QDebug>
#include <QDir>

namespace postfind {

QVariant PostDataFile;
QVariant PostDictFile;
QString Ret郵便番号;
QString Ret住所;
QString PostFailedFile;
QString PostFailureCause;

bool PostLoadFailed(const QString& file, const QString& cause, const QString& detail)
{
    qWarning().noquote() << "PrjPostFind:" << QDir::toNativeSeparators(file) << ":" << detail;
    PostFailedFile = file;
    PostFailureCause = cause;
    return false;
}

// The module's objects live as long as the library: made on first use and
// never destroyed, so that nothing of them runs after the application.
vk::Database& PostDataDB()
{
    static auto* db = new vk::Database;
    return *db;
}

vk::Database& PostDictDB()
{
    static auto* db = new vk::Database;
    return *db;
}

vk::grid::ArrayModel& PostGridStore()
{
    static auto* store = new vk::grid::ArrayModel(
        {"番号", "県かな", "市町村かな", "町名かな", "県漢字", "市町村漢字", "町名漢字"});
    return *store;
}

QString ChgKeyKana(int keyAscii)
{
    // One key a position: the kana, the keys unshifted and shifted.
    static const QString kKana = QStringLiteral("ﾇﾌｱｳｴｵﾔﾕﾖﾜﾎﾍﾀﾃｲｽｶﾝﾅﾆﾗｾﾁﾄｼﾊｷｸﾏﾉﾘﾚｹﾑﾂｻｿﾋｺﾐﾓﾈﾙﾒﾛ");
    // The three strings run in step: "q" is at position 12 here, and position 12 of kKana is ﾀ. A
    // key added to one needs its place in all three.
    static const QString kLower = QStringLiteral("1234567890-^qwertyuiopasdfghjkl;:]zxcvbnm,./\\");
    static const QString kUpper = QStringLiteral("1234567890-^QWERTYUIOPASDFGHJKL;:]ZXCVBNM,./\\");
    // Checked before the cast to char16_t, which keeps only the low 16 bits: 0x10031 would
    // otherwise pass as "1" and give ﾇ.
    if (keyAscii <= 0 || keyAscii > 0xFFFF)
        return {};
    const QChar c{char16_t(keyAscii)};
    if (kKana.contains(c))
        return QString(c);
    if (const int p = int(kLower.indexOf(c)); p >= 0)
        return QString(kKana.at(p));
    if (const int p = int(kUpper.indexOf(c)); p >= 0)
        return QString(kKana.at(p));
    return {};
}

LocalArea SplitLocalArea(const QString& area, const QStringList& prefectures)
{
    QString best;
    for (const QString& name : prefectures)
        if (!name.isEmpty() && name.size() > best.size() && area.startsWith(name, Qt::CaseSensitive))
            best = name;
    if (best.isEmpty())
        return {};
    return {best, area.mid(best.size())};
}

bool ShowPostFind()
{
    return lookup::ShowLookupDialog<FmPostFind>(QStringLiteral("ClsPostFind"));
}

}  // namespace postfind
