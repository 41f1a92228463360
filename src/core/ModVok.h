#pragma once
// The shared module of the program: start-up globals, the company settings
// record, the current customer, number counters, code-list registration,
// postal addresses, tax rate and rounding, date helpers, input lengths, the
// progress counter and the form return stack.
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "core/TaxRules.h"
#include "platform/sys/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>

class QWidget;
namespace vk { class Form; }
namespace lookup { class ClsPostFind; }

// ---- start-up globals ---------------------------------------------------------
extern QString ProgramDir; // the program's folder: nothing under it is the user's
extern QString DataDir;    // ends in "/"
extern QString DataFile;
extern QString WorkFile;
extern QString YubinDir;   // ends in "/"
extern QString YubinFile;
extern QVariant EnvDataPath;   // Null when not overridden
extern QVariant EnvYubinPath;
extern QVariant EnvFDDPath;    // the folder of the floppy drive "a:\"; Null: the default
extern vk::Database& DataDB;
extern vk::Database& WorkDB;

// The version text shown by the main menu and the about box.
inline const QString VokVersion = QStringLiteral("2.36");

// ---- company settings ---------------------------------------------------------
struct JisyaInfoRec {
    QString 自社名, 自社名2, 郵便番号, 住所, 電話番号, FAX;
    QString 税区分, 税端数;
    double 税率 = 0;
    QVariant 税実施;  // QDate, Null (a Null QVariant) or empty (invalid QVariant)
    double 税率2 = 0;
    QString 行金額端数;
    bool 敬称登録 = false, ランク = false, 税計算 = false, 担当登録 = false, 顧客クイック = false,
         顧客登録 = false, 商品登録 = false, 商品区分 = false, 単位登録 = false, 摘要登録 = false,
         有効期限 = false, 支払条件 = false, 受渡場所 = false, 見積書番号 = false, 粗利表示 = false;
    QString 年号, 見積書用紙, 小数使用;
    QString 住所2;         // never loaded
    bool 顧客区分 = false;  // never loaded
};
extern JisyaInfoRec JisyaRec;
// Fills JisyaRec from the 自社情報 row; false when the row cannot be read,
// and then JisyaRec keeps the values it had.
bool Load自社情報();
// Load自社情報 after a screen registered; a failure is shown to the user.
void Reload自社情報();

// ---- current customer ---------------------------------------------------------
struct KokyakuRec {
    qint64 code = 0;
    QString 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 税区分, 税端数, 敬称;
    bool クイック読込 = false;
};
extern KokyakuRec CurKokyaku;
void Read顧客マスタ(const QString& mode);
// The customer lookup library ("PrjCustFind.ClsCustFind") on the data file
// and the work file in use: false when no library answers (the caller then
// does nothing); otherwise true with the code chosen in its dialog, 0 when
// none was chosen or the answer is no number.
bool LookupCustomerCode(qint64* code);
// After the postal-code lookup's FormShow() answered false: the file it
// could not use and why, when it said so (a library that is missing or
// failed otherwise shows nothing).
void ReportPostFindFailure(const lookup::ClsPostFind& find);

// ---- counters -----------------------------------------------------------------
QVariant GetSetMax番号(const QVariant& kind, const QVariant& op, const QVariant& value);

// ---- code lists, postal addresses, new codes ----------------------------------
bool AutoEntryコードマスタ(const QString& kind, const QString& name);
QString Seek住所with郵便番号(const QString& postalCode);
qint64 GetNew顧客コード();
qint64 GetNew商品コード();
// 1 when a row of the table (work file) has the Yes/No field set, else 0.
int Findチェック行(vk::Database& db, const QString& table, const QString& checkField);

// ---- tax, rounding, dates -------------------------------------------------------
// The rules themselves are in TaxRules.h; these take a rounding mode as its
// stored text, and the tax settings from JisyaRec.
inline vk::Currency Calc端数(const vk::Exact& amount, const QString& mode)
{
    return Calc端数(amount, RoundingOf(mode));
}
inline vk::Currency Calc端数(double amount, const QString& mode)
{
    return Calc端数(amount, RoundingOf(mode));
}
// The tax settings of a company settings record.
TaxSettings TaxSettingsOf(const JisyaInfoRec& rec);
// A date value of the screens and the settings: a QDate, a QDateTime, a date
// text; invalid for Null, empty or unreadable.
QDate DateOf(const QVariant& v);
// The rate on a date by the settings of JisyaRec.
double Get消費税率(const QVariant& date);
// Date texts "yy/mm/dd" are for display only; these take and give QDates.
void Get期間(const QDate& date, QDate& first, QDate& last, int closingDay);
QDate Add日付(const QDate& date, const QString& interval, int number);
// The first and last day of the month of `today` (the system date by default).
QDate Get月初日(const QDate& today = QDate::currentDate());
QDate Get月末日(const QDate& today = QDate::currentDate());
int Get月日数(const QDate& date);
// Reads a date text as the date routines accept it ("yy/mm/dd", "yyyy/mm/dd",
// "yyyy-mm-dd"); two-digit years below 30 are 20yy, others 19yy.
QDate ParseDateText(const QString& text);
QString FormatYYMMDD(const QDate& d);  // "yy/mm/dd" for display

// ---- input, progress, form stack -------------------------------------------------
// Text length in bytes of its two-byte form (two per character).
bool Chk入力桁数(QWidget* control, int limit);
void SetIME(QWidget* w, int open);
extern int ProgressTotal, ProgressRate, ProgressStep;
void Calc進捗率(int row);
extern std::array<QString, 7> FormStack;
bool StackForm(const QString& command, vk::Form* form);

// ---- hint protocol ----------------------------------------------------------------
extern QString HintFormName, HintCtlName, HintFormTitle;
// Sets the three hint globals and shows the hint screen.
void ShowHint(const QString& formName, const QString& ctlName, const QString& formTitle);

// ---- hand-over between screens --------------------------------------------------------
extern QString MitumoriOpenNo;
extern QString ListKokyakuCode, ListKokyakuName;
extern QDate ListDate;  // null date = zero

// ---- print hand-over of the master screens ------------------------------------------
// The class text of the customer and product list reports' page headers.
extern QString PrnKubunTitle;
// The address-label start position 0 to 11 (across, then down).
extern int TackStartIdx;

// The cause of a failure in the user's words (platform/db).
using vk::DbFailureCause;
// The driver's own words about a file (and the statement that failed), for
// the developer: to standard error, never into a message box.
void LogDbDetail(const QString& path, const QString& detail);
// A failed database write or read, shown to the user with its cause.
void ReportDbError(const QString& what, const vk::Database& db);
// The same in the user's words only: a failure of the file itself (held by
// another program, damaged, no database) names the file at `path` and the
// cause, any other failure says that the database work failed. The
// driver's own text goes to standard error.
void ReportFileError(const QString& what, const QString& path, const vk::Database& db);
// A file that cannot be used, with the cause in the user's words; the
// driver's text (detail) goes to standard error.
void ReportFileError(const QString& what, const QString& path, const QString& cause, const QString& detail);
