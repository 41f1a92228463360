#pragma once
// Small services of the operating system: ending the process, file sizes,
// the beep, the input method, web pages, waiting window messages, the
// Windows paths of the system, Shift_JIS (CP932) byte rules and era dates.
#include <QDate>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

class QWidget;

namespace vk::sys {

// Ends the program's own process at once with the exit code; no further
// clean-up of the program runs. Tests replace the ending with a hook.
[[noreturn]] void TerminateProcess(int exitCode);
using TerminateHook = std::function<void(int)>;
// With a hook set, TerminateProcess calls it and then throws ProcessEnded.
void setTerminateHook(TerminateHook hook);
struct ProcessEnded {
    int exitCode;
};

// Lets waiting window messages run once.
void DoEvents();

// The size of a file in bytes (64-bit); -1 when it cannot be opened.
qint64 FileLen(const QString& path);

void Beep();

// Opens or closes the Japanese input method for a widget: open lets the
// input method compose text there; closed gives plain half-width input.
void SetIME(QWidget* w, bool open);

// Opens an http or https address in the desktop's browser; any other scheme
// is refused (false). Tests replace the opener with a hook.
bool OpenWebPage(const QUrl& url);
void setWebOpenHook(std::function<bool(const QUrl&)> hook);

// The program's paths for Windows paths of the system. The drive "c:\" maps
// onto the user's home folder: "c:\develop\vo\" is ~/develop/vo/ and the
// marker "c:\jqddevelop.txt" is ~/jqddevelop.txt. The floppy drive "a:\" maps
// onto the folder set for it (by default "/media/floppy0"). Backslashes
// become slashes; a path without a drive letter stays as it is.
QString MapWindowsPath(const QString& windowsPath);
// The same with the folder of "c:\" given (the start-up uses it before the
// drive folders are set).
QString MapWindowsPath(const QString& windowsPath, const QString& homeDir);
// The folder behind a drive letter ('a' or 'c', either case); an empty
// folder gives the letter's default back.
void SetDriveFolder(QChar drive, const QString& folder);
QString DriveFolder(QChar drive);
inline const QString DefaultFloppyFolder = QStringLiteral("/media/floppy0");

// The floppy drive checks, on a drive text such as "A:": GoodDrive is
// nonzero when the drive's folder is there and can be read, WriteTest when a
// file can be written into it and removed again. DriveWriteFailure tells
// why WriteTest failed: a full disk or one that cannot be written.
int GoodDrive(const QString& drive);
int WriteTest(const QString& drive);
enum class WriteFailure;
WriteFailure DriveWriteFailure(const QString& drive);

// Folders that are never a drive's folder (a backup deletes what it finds
// there): the root folder and the system's own folders below it ("/usr",
// "/etc", "/tmp", "/media", "/mnt", ...), and the user's home folder itself,
// known by what they are however the path reaches them (a link to "/" is
// "/"). A folder under one of them ("/media/usb0", "~/backup") is none of
// them.
enum class ReservedFolder { None, System, Home };
ReservedFolder ReservedFolderOf(const QString& folder);

// Shift_JIS (CP932) byte rules.
int Cp932Length(const QString& s);
// The longest head of s whose CP932 form has at most maxBytes bytes, cut as
// CutWithin cuts.
QString Cp932Left(const QString& s, int maxBytes);

// How a length limit counts a text: the bytes of its CP932 form, its
// characters (a surrogate pair is one), or the bytes of its two-byte form
// (two for every UTF-16 unit).
enum class TextMeasure { Cp932Bytes, Chars, Utf16Bytes };
int MeasureText(QStringView s, TextMeasure m);
// Where a text is cut to fit a limit: the end of the longest part of s from
// `from` on whose measure is at most `room`, ending only between characters
// as a reader sees them (grapheme clusters): a letter keeps its combining
// marks (か with U+3099 stays が), a surrogate pair, an emoji sequence or
// a flag stays whole. `from` itself when not even the first whole
// character fits; a `from` inside a character completes that character.
// Every cut of typed text to a length goes through here.
qsizetype CutWithin(const QString& s, qsizetype from, int room, TextMeasure m);
// The longest head of s within the limit, cut as CutWithin cuts.
QString LeftWithin(const QString& s, int limit, TextMeasure m);
bool IsHalfWidth(QChar c);  // a character of one byte in CP932
// Text in CP932 bytes and back. Decoding gives the empty text and sets *ok
// to false when the bytes are not valid CP932; encoding writes the
// converter's substitute for a character outside CP932.
QString FromCp932(const QByteArray& bytes, bool* ok = nullptr);
QByteArray ToCp932(const QString& text);
// Readings in the form the system stores them: hiragana and full-width
// katakana become half-width katakana (a voiced sound two characters, as
// "ｶﾞ"), full-width letters, digits and signs become ASCII; other text and
// what is already half-width pass unchanged.
QString ToHalfWidthKana(const QString& text);

// Dates in the system's format patterns: "yyyy/mm/dd", "yy/mm/dd",
// "yyyy年mm月dd日", "ggg ee年mm月dd日", "ee/mm/dd", "gg", ... (g era, e era
// year, m month, d day). Eras are those of Eras().
QString FormatDate(const QDate& d, const QString& oldPattern);

// The eras of ICU's Japanese calendar, oldest first, read from ICU once: the
// full name ("令和"), the letter ("R"; ICU gives the full name for eras
// before 明治) and the first day in the day numbers ICU compares dates with
// (before 1873 the old calendar's month and day, so 明治 starts on
// 1868/09/08). The patterns above and the date boxes both find eras here, so
// what is typed and what is shown follow the one table.
struct Era {
    QString name;
    QString letter;
    QDate start;
};
const std::vector<Era>& Eras();
// The era of a date: the last whose first day is on or before it (the first
// era for a day before it, as ICU counts); null for no date.
const Era* EraOf(const QDate& d);
// Era name ("令和"), letter ("R") and era year of a date; empty and 0 for
// no date.
QString EraName(const QDate& d);
QString EraLetter(const QDate& d);
int EraYear(const QDate& d);

}  // namespace vk::sys
