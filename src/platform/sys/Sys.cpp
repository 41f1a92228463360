/*
 * Provides system services: ending the process, events, files, input methods, web pages, drive
 * letters mapped to folders, CP932 text and Japanese era dates. Two hooks can take over ending the
 * process and opening pages. The drive folders are shared static state: SetDriveFolder writes
 * them, and path mapping and the drive tests read them, so a change acts on later calls. CP932
 * measuring uses one ICU converter per thread, and CutWithin builds on the measures to cut text at
 * whole characters. The era table is read from ICU once, and the era functions and FormatDate look
 * days up in it.
 */
#include "platform/sys/Sys.h"

#include "platform/sys/Files.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace vk::sys {

namespace {
// Both hooks are plain globals without a lock, so they should be set before other threads use
// them.
TerminateHook g_terminateHook;
std::function<bool(const QUrl&)> g_webHook;
}  // namespace

void setTerminateHook(TerminateHook hook)
{
    g_terminateHook = std::move(hook);
}

// Does not return to the caller in either way. With a hook set, the exception unwinds the stack,
// so a handler that catches everything on the way up must let ProcessEnded pass.
void TerminateProcess(int exitCode)
{
    if (g_terminateHook) {
        g_terminateHook(exitCode);
        throw ProcessEnded{exitCode};
    }
    // _exit skips exit handlers and static destructors and does not flush the C streams, so their
    // buffered output is written here first.
    std::fflush(nullptr);
    ::_exit(exitCode);
}

void DoEvents()
{
    // Handlers run inside this call and may re-enter the caller's object or delete widgets, so
    // state read before it may be stale afterwards.
    QApplication::processEvents(QEventLoop::AllEvents);
}

// Gives -1 for a missing path, a folder or an unreadable file, which keeps these apart from an
// empty file with length 0.
qint64 FileLen(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.isFile())
        return -1;
    // Readable, without a descriptor of its own: closing one on a file that
    // a database connection of this process holds would drop its locks.
    if (::access(QFile::encodeName(fi.absoluteFilePath()).constData(), R_OK) != 0)
        return -1;
    return fi.size();
}

void Beep()
{
    QApplication::beep();
}

void SetIME(QWidget* w, bool open)
{
    if (!w)
        return;
    // The attribute switches the input method itself, the hints tell it which letters to expect.
    // Opening clears both Latin hints, closing sets only the preference; other hints of the widget
    // are kept.
    w->setAttribute(Qt::WA_InputMethodEnabled, open);
    Qt::InputMethodHints h = w->inputMethodHints();
    if (open)
        h &= ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly);
    else
        h |= Qt::ImhPreferLatin;
    w->setInputMethodHints(h);
}

void setWebOpenHook(std::function<bool(const QUrl&)> hook)
{
    g_webHook = std::move(hook);
}

bool OpenWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // Checked before the hook, so neither the hook nor the desktop sees another scheme, such as
    // file:, or an address without a host.
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
        return false;
    if (g_webHook)
        return g_webHook(url);
    return QDesktopServices::openUrl(url);
}

// ---- drives ----------------------------------------------------------------

namespace {
// Returned by reference so that SetDriveFolder can assign to it. The start value is read on first
// use, not while the program loads.
QString& homeFolder()
{
    static QString f = QDir::homePath();
    return f;
}
QString& floppyFolder()
{
    static QString f = DefaultFloppyFolder;
    return f;
}
QString withoutSlash(QString dir)
{
    // A single "/" stays, as removing it would turn the root into an empty path.
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return dir;
}
// The folder of a drive letter; empty for a letter the system does not use.
QString folderOf(QChar letter, const QString& home)
{
    // The folder for C comes from the caller, while the one for A is the shared setting, even when
    // MapWindowsPath is given a home folder of its own.
    const QChar l = letter.toLower();
    if (l == 'c')
        return withoutSlash(home);
    if (l == 'a')
        return withoutSlash(floppyFolder());
    return {};
}
QString mapPath(const QString& windowsPath, const QString& home)
{
    QString p = windowsPath;
    // Done for paths without a drive letter as well, so relative Windows paths also come out with
    // forward slashes.
    p.replace('\\', '/');
    if (p.size() >= 2 && p.at(1) == ':') {
        // With the C folder "/data", "C:\x\y.txt" becomes "/data/x/y.txt". A letter without a
        // folder keeps its form: "D:\x" becomes "D:/x".
        const QString folder = folderOf(p.at(0), home);
        if (!folder.isEmpty()) {
            QString rest = p.mid(2);
            // With the root as folder, joining would give a double slash at the front.
            if (folder == "/" && rest.startsWith('/'))
                return rest;
            return folder + rest;
        }
    }
    return p;
}
}  // namespace

QString MapWindowsPath(const QString& windowsPath)
{
    return mapPath(windowsPath, homeFolder());
}

QString MapWindowsPath(const QString& windowsPath, const QString& homeDir)
{
    return mapPath(windowsPath, homeDir);
}

void SetDriveFolder(QChar drive, const QString& folder)
{
    const QChar l = drive.toLower();
    // An empty folder restores the default, and letters other than C and A are ignored. Slashes at
    // the end are taken off on reading, in folderOf.
    if (l == 'c')
        homeFolder() = folder.isEmpty() ? QDir::homePath() : folder;
    else if (l == 'a')
        floppyFolder() = folder.isEmpty() ? DefaultFloppyFolder : folder;
}

QString DriveFolder(QChar drive)
{
    return folderOf(drive, homeFolder());
}

int GoodDrive(const QString& drive)
{
    // Only the letter and the colon are used, so a longer path tests the root of its drive, not
    // the path itself.
    const QString folder = MapWindowsPath(drive.left(2) + '\\');
    const QFileInfo fi(folder);
    return fi.isDir() && fi.isReadable() && QDir(folder).exists() ? 1 : 0;
}

int WriteTest(const QString& drive)
{
    // The order matters: the write check runs only on a drive that GoodDrive has found.
    return GoodDrive(drive) && DriveWriteFailure(drive) == WriteFailure::None ? 1 : 0;
}

WriteFailure DriveWriteFailure(const QString& drive)
{
    return FolderWriteFailure(MapWindowsPath(drive.left(2) + '\\'));
}

ReservedFolder ReservedFolderOf(const QString& folder)
{
    // Folders are compared by the ids from IdOf, not by their text, so two spellings with the same
    // id count as one folder.
    const FileId id = IdOf(folder);
    // Must come first, so that an invalid id is never compared with that of a listed folder this
    // system does not have.
    if (!id.valid())
        return ReservedFolder::None;
    // Home is tested before the list, so for a user whose home is "/root" the answer is Home and
    // not System. It is the real home folder, whatever SetDriveFolder has set for C.
    if (id == IdOf(QDir::homePath()))
        return ReservedFolder::Home;
    static const char* const system[] = {"/",     "/bin",  "/boot",  "/dev",  "/etc",   "/home",
                                         "/lib",  "/lib32", "/lib64", "/libx32", "/media", "/mnt",
                                         "/opt",  "/proc", "/root",  "/run",  "/sbin",  "/srv",
                                         "/sys",  "/tmp",  "/usr",   "/var"};
    for (const char* path : system)
        if (id == IdOf(QString::fromLatin1(path)))
            return ReservedFolder::System;
    return ReservedFolder::None;
}

// ---- CP932 -----------------------------------------------------------------

namespace {
// One converter per thread, since an ICU converter keeps state and must not be shared between
// threads. Null when neither name opens, so callers have to check.
UConverter* cp932()
{
    static thread_local std::unique_ptr<UConverter, void (*)(UConverter*)> conv(
        [] {
            UErrorCode e = U_ZERO_ERROR;
            UConverter* c = ucnv_open("ibm-943_P15A-2003", &e);  // Windows-31J
            if (U_FAILURE(e)) {
                e = U_ZERO_ERROR;
                c = ucnv_open("Shift_JIS", &e);
            }
            return c;
        }(),
        &ucnv_close);
    return conv.get();
}

// Returns the CP932 bytes of the character at i and sets units to the UTF-16 units it takes, 2 for
// a surrogate pair, by which the caller must advance. ASCII and half-width katakana are answered
// without the converter.
int charBytes(const QString& s, int i, int* units)
{
    const QChar c = s.at(i);
    *units = 1;
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
        *units = 2;
    if (*units == 1 && c.unicode() < 0x80)
        return 1;
    if (*units == 1 && c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F)
        return 1;  // half-width katakana
    UConverter* conv = cp932();
    if (!conv)
        return 2;
    char buf[16];
    UErrorCode e = U_ZERO_ERROR;
    const int n = ucnv_fromUChars(conv, buf, sizeof buf, reinterpret_cast<const UChar*>(s.constData() + i),
                                  *units, &e);
    // A failed conversion is counted as two bytes, the same as a missing converter, so lengths err
    // on the wide side.
    if (U_FAILURE(e) || n <= 0)
        return 2;
    // A character outside CP932 counts as one double-byte character.
    return *units == 2 ? 2 : n;
}
}  // namespace

bool IsHalfWidth(QChar c)
{
    QString s(c);
    int u = 0;
    return charBytes(s, 0, &u) == 1;
}

int Cp932Length(const QString& s)
{
    int total = 0;
    // Moves on by units, so a surrogate pair is counted once. "Aアｱ" gives 1 + 2 + 1 = 4.
    for (int i = 0; i < s.size();) {
        int units = 1;
        total += charBytes(s, i, &units);
        i += units;
    }
    return total;
}

QString Cp932Left(const QString& s, int maxBytes)
{
    return LeftWithin(s, maxBytes, TextMeasure::Cp932Bytes);
}

int MeasureText(QStringView s, TextMeasure m)
{
    switch (m) {
    case TextMeasure::Cp932Bytes: return Cp932Length(s.toString());
    // Counts code points: a surrogate pair is 1 here but 4 in Utf16Bytes, and a letter with a
    // separate combining mark is 2.
    case TextMeasure::Chars: return int(s.toUcs4().size());
    case TextMeasure::Utf16Bytes: return int(s.size()) * 2;
    }
    return 0;
}

// Returns the index where a piece starting at from must end so that it measures at most room. A
// result equal to from before the end of the text means that not even one character fits; a caller
// cutting piece after piece must handle that or it will not advance.
qsizetype CutWithin(const QString& s, qsizetype from, int room, TextMeasure m)
{
    from = qBound(qsizetype(0), from, s.size());
    QTextBoundaryFinder whole(QTextBoundaryFinder::Grapheme, s);
    whole.setPosition(from);
    qsizetype end = from;
    int used = 0;
    // From one end of a whole character to the next; the measures add up
    // (none of them counts across characters).
    while (end < s.size()) {
        const qsizetype next = whole.toNextBoundary();
        if (next < 0)
            break;
        // "AアB" with room for 2 CP932 bytes: A makes 1, ア would make 3, so the cut comes after A
        // and one byte stays unused.
        used += MeasureText(QStringView(s).mid(end, next - end), m);
        if (used > room)
            break;
        end = next;
    }
    return end;
}

QString LeftWithin(const QString& s, int limit, TextMeasure m)
{
    return s.left(CutWithin(s, 0, limit, m));
}

QString FromCp932(const QByteArray& bytes, bool* ok)
{
    // Set first, so that each early return reports failure. An empty result alone does not tell a
    // failure from empty input.
    if (ok)
        *ok = false;
    // A converter of its own that stops at the first byte sequence that is
    // not CP932, so that a text in another encoding is told apart.
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> conv(ucnv_open("ibm-943_P15A-2003", &e), &ucnv_close);
    if (U_FAILURE(e) || !conv)
        return {};
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);
    QString out(bytes.size(), Qt::Uninitialized);  // CP932 never takes fewer bytes than UTF-16 units
    const int n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()), out.size(), bytes.constData(),
                                bytes.size(), &e);
    // ICU calls do nothing once e holds an error, so this covers setting the callback too. An
    // output filled to its last unit without a terminator is only a warning and passes.
    if (U_FAILURE(e))
        return {};
    out.truncate(n);
    if (ok)
        *ok = true;
    return out;
}

QByteArray ToCp932(const QString& text)
{
    UConverter* conv = cp932();
    if (!conv)
        return {};
    ucnv_reset(conv);
    // Two bytes for each UTF-16 unit are enough in CP932; the extra one leaves room for the
    // terminator.
    QByteArray out(text.size() * 2 + 1, Qt::Uninitialized);
    UErrorCode e = U_ZERO_ERROR;
    const int n = ucnv_fromUChars(conv, out.data(), out.size(), reinterpret_cast<const UChar*>(text.constData()),
                                  text.size(), &e);
    // An error gives an empty array. Characters outside CP932 are no error: the converter keeps
    // its default handling and writes its substitution character.
    out.truncate(U_FAILURE(e) ? 0 : n);
    return out;
}

QString ToHalfWidthKana(const QString& text)
{
    // Most readings are half-width already.
    const bool wide = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        // One such character sends the whole text through the conversion, so full-width letters
        // and digits become half-width along with the kana.
        const char16_t u = c.unicode();
        return u >= 0x3000 && !(u >= 0xFF61 && u <= 0xFF9F);
    });
    if (!wide)
        return text;
    // Kept for each thread, as building a transliterator is costly. If ICU cannot build it, the
    // text is returned unchanged.
    static thread_local std::unique_ptr<icu::Transliterator> tr([] {
        UErrorCode e = U_ZERO_ERROR;
        icu::Transliterator* t = icu::Transliterator::createInstance(
            "Hiragana-Katakana; Fullwidth-Halfwidth", UTRANS_FORWARD, e);
        return U_FAILURE(e) ? nullptr : t;
    }());
    if (!tr)
        return text;
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.constData()), text.size());
    tr->transliterate(s);
    // The length is taken from the result because it can grow: ガ becomes the two characters ｶﾞ.
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// ---- era dates ---------------------------------------------------------------

namespace {
QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// The eras as ICU's Japanese calendar has them: the names "GGGG" and "GGGGG"
// write, and as first day the earliest day the calendar counts in the era.
// Days are handed to ICU by their numbers through its Gregorian calendar
// (Julian before 1582, as ICU counts), at midday GMT.
std::vector<Era> readEras()
{
    UErrorCode e = U_ZERO_ERROR;
    const icu::Locale loc("ja_JP@calendar=japanese");
    icu::SimpleDateFormat fmt(icu::UnicodeString("GGGG"), loc, e);
    std::unique_ptr<icu::Calendar> jp(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), loc, e));
    std::unique_ptr<icu::Calendar> greg(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("en_US"), e));
    // One check serves the formatter and both calendars, because each ICU call passes an earlier
    // error on.
    if (U_FAILURE(e))
        return {};
    int32_t names = 0;
    int32_t letters = 0;
    const icu::UnicodeString* name = fmt.getDateFormatSymbols()->getEraNames(names);
    const icu::UnicodeString* letter = fmt.getDateFormatSymbols()->getNarrowEras(letters);
    // Era numbers start at 0, so the highest one plus 1 is their count. The minimum keeps the
    // index inside both name arrays.
    const int32_t count = std::min({names, letters, jp->getMaximum(UCAL_ERA) + 1});
    constexpr double kDay = 86400000.0;

    std::vector<Era> eras;
    for (int32_t i = 0; i < count; ++i) {
        // The western year of the era's year 1, then the first of its days in the era.
        jp->clear();
        jp->set(UCAL_ERA, i);
        jp->set(UCAL_YEAR, 1);
        const int32_t year = jp->get(UCAL_EXTENDED_YEAR, e);
        greg->clear();
        greg->set(year, UCAL_JANUARY, 1, 12, 0, 0);
        const UDate jan1 = greg->getTime(e);
        // Binary search for the first day whose era number is i or higher. For Reiwa the year is
        // 2019 and the search ends at lo = 120, which is 1 May.
        int lo = 0;    // days after 1 January; the first day in era i lies in [lo, hi]
        int hi = 366;  // 1 January of the next year at the latest
        while (lo < hi && U_SUCCESS(e)) {
            const int mid = (lo + hi) / 2;
            jp->setTime(jan1 + mid * kDay, e);
            if (jp->get(UCAL_ERA, e) >= i)
                hi = mid;
            else
                lo = mid + 1;
        }
        greg->setTime(jan1 + lo * kDay, e);
        // ICU counts months from 0, QDate from 1.
        const QDate start(greg->get(UCAL_YEAR, e), greg->get(UCAL_MONTH, e) + 1, greg->get(UCAL_DATE, e));
        // EraOf needs strictly rising start days for its search. One bad entry empties the whole
        // table, so that no day falls into a wrong era because of a gap.
        if (U_FAILURE(e) || !start.isValid() || (!eras.empty() && start <= eras.back().start))
            return {};
        eras.push_back({fromIcu(name[i]), fromIcu(letter[i]), start});
    }
    return eras;
}
}  // namespace

const std::vector<Era>& Eras()
{
    // Built on the first call and never changed afterwards, so pointers from EraOf stay valid.
    // Empty when ICU could not deliver the eras.
    static const std::vector<Era> eras = readEras();
    return eras;
}

const Era* EraOf(const QDate& d)
{
    if (!d.isValid())
        return nullptr;
    const std::vector<Era>& eras = Eras();
    if (eras.empty())
        return nullptr;
    // The first era starting after the day; the one before it holds the day
    // (ICU counts days before the first era in that era).
    const auto next = std::upper_bound(eras.begin(), eras.end(), d,
                                       [](const QDate& day, const Era& e) { return day < e.start; });
    // The first day belongs to the new era: 2019-05-01 gives Reiwa, the day before gives Heisei.
    return next == eras.begin() ? &eras.front() : &*std::prev(next);
}

QString EraName(const QDate& d)
{
    const Era* e = EraOf(d);
    return e ? e->name : QString();
}

QString EraLetter(const QDate& d)
{
    const Era* e = EraOf(d);
    return e ? e->letter : QString();
}

int EraYear(const QDate& d)
{
    const Era* e = EraOf(d);
    // Counted by calendar years, not from the day the era began: 2019-04-30 is 2019 - 1989 + 1 =
    // 31, the next day is year 1. Without an era the result is 0.
    return e ? d.year() - e->start.year() + 1 : 0;
}

QString FormatDate(const QDate& d, const QString& oldPattern)
{
    if (!d.isValid())
        return {};
    // Translate the pattern run by run; literal text passes unchanged.
    QString out;
    const QString p = oldPattern;
    // Each run of one repeated character is a field or plain text. There is no quoting, so the
    // letters y, m, d, g and e are replaced wherever they stand. For 2019-05-01 "ggge年m月d日" gives
    // "令和1年5月1日".
    for (int i = 0; i < p.size();) {
        const QChar c = p.at(i);
        int n = 1;
        while (i + n < p.size() && p.at(i + n) == c)
            ++n;
        const QChar lc = c.toLower();
        if (lc == 'y') {
            // One or two letters give the last two digits of the year, so 2005 is "05"; three or
            // more give four digits.
            out += n >= 3 ? QString::number(d.year()).rightJustified(4, '0')
                          : QString::number(d.year() % 100).rightJustified(2, '0');
        } else if (lc == 'm') {
            out += n >= 2 ? QString::number(d.month()).rightJustified(2, '0') : QString::number(d.month());
        } else if (lc == 'd') {
            out += n >= 2 ? QString::number(d.day()).rightJustified(2, '0') : QString::number(d.day());
        } else if (lc == 'g') {
            // One letter gives the short era letter, two the first character of the name, three or
            // more the full name. All are empty when there is no era table.
            out += n >= 3 ? EraName(d) : n == 2 ? EraName(d).left(1) : EraLetter(d);
        } else if (lc == 'e') {
            const int ey = EraYear(d);
            out += n >= 2 ? QString::number(ey).rightJustified(2, '0') : QString::number(ey);
        } else {
            out += QString(n, c);
        }
        i += n;
    }
    return out;
}

}  // namespace vk::sys
