#pragma once
// ModPostFind: the state of the postal-code lookup library PrjPostFind, one
// copy for as long as the library is loaded, shared by every ClsPostFind
// object and by the dialog FmPostFind; and the module's own procedures.
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace postfind {

// The paths handed in, copied from pcData and pcYubin by FormShow.
extern QVariant PostDataFile;
extern QVariant PostDictFile;
// The result: empty from the start of FormShow until the dialog's choice.
extern QString Ret郵便番号;
extern QString Ret住所;

// Why the dialog could not be loaded: the file that could not be used and
// the cause in the user's words (both empty when it loaded). The library
// shows no message; the caller tells the user.
extern QString PostFailedFile;
extern QString PostFailureCause;
// Records a failure of the load step; the driver's text (detail) goes to
// standard error. Always false.
bool PostLoadFailed(const QString& file, const QString& cause, const QString& detail);

// The connections to the data file and to the postal dictionary, open
// while the dialog is loaded.
vk::Database& PostDataDB();
vk::Database& PostDictDB();

// The result grid's store: the rows of the last listing or search (seven
// columns, those of 郵便番号) and one blank row after them. Created on first
// use, kept while the library is loaded.
vk::grid::ArrayModel& PostGridStore();

// The most rows one listing or search shows (the blank row comes after them).
inline constexpr int kGridRowsMax = 30000;

// The half-width katakana of a key of a Japanese keyboard typed without the
// input method (JIS kana layout, unshifted or shifted letter keys alike):
// "t" and "T" give ｶ. A half-width katakana typed as it is stays itself;
// any other character (the sound-mark keys, shifted digits and signs, the
// space bar, Backspace, what the input method composed) gives the empty text.
QString ChgKeyKana(int keyAscii);

// The local-area preset split into prefecture and city: the prefecture is
// the longest of the names that the area text begins with, the city the
// rest ("東京都府中市": 東京都 and 府中市). Both empty when the area begins
// with none of them.
struct LocalArea {
    QString prefecture;
    QString city;
};
LocalArea SplitLocalArea(const QString& area, const QStringList& prefectures);

// The work of FormShow once the paths are copied and the result emptied:
// loads the dialog, shows it modally over the active window (the caller's),
// unloads it and makes the caller's window active again. False, and no
// dialog shown, when its load step failed (a file missing or not the
// database it should be).
bool ShowPostFind();

}  // namespace postfind
