#pragma once
// The maintenance screen: copies of the data file to and from a file the
// user picks, the floppy backup and restore, and the bulk deletes.
#include "platform/forms/Form.h"
#include "platform/input/Input.h"

class QLabel;
class QTabWidget;
namespace vk { class Database; }

class Hosyu : public vk::Form {
    Q_OBJECT
public:
    Hosyu();
    static QString staticFormName() { return QStringLiteral("Hosyu"); }

    // ---- bulk deletes ------------------------------------------------------------
    // Each runs in one transaction of its own (inside the button's one when a
    // button runs several); true when its statements took effect.
    bool DelAllMitumoriList();
    bool DelAllKokyaku();
    bool DelAllSyohin();
    bool DelAllCodeMaster();
    bool DeletePrintInfo();
    bool Delete自社情報();
    // One customer with its estimates: the one chosen in the lookup, or the
    // only customer of the typed name. Asks, deletes, tells.
    bool DelSiteiKokyaku();

    // ---- copies of the data file -------------------------------------------------
    void SaveDataFileToHdd();
    void ReadDataFileFromHdd();

    // ---- floppy backup and restore -----------------------------------------------
    // Both read the drive's folder (管理.FDDPath) when they start. The
    // progress label "FddMsg" is looked up on `screen`.
    void FDDBuckUp(vk::Form* screen);
    void RestoreVO();
    // Packs sourceFile into the archive at archivePath under entryName and
    // reads the archive back; shows the archiver's report. True when made.
    static bool CreateLzhFile(const QString& sourceFile, const QString& entryName, const QString& archivePath);
    // Unpacks the entry entryName of the archive into destFile and shows the
    // archiver's report; nothing happens without the archive. An entry that
    // unpacks to more than a data file of this program or the free space of
    // destFile's folder is refused as it comes out. True when the entry came
    // out whole.
    static bool DefrostVO(const QString& archivePath, const QString& entryName, const QString& destFile,
                          QString* error = nullptr);

    // ---- buttons -------------------------------------------------------------------
    void cmd一括削除_Click(int index);  // 1, 2, 4, 5, 6, 7
    void cmd顧客参照_Click();
    void cmdメニュー_Click();
    void cmd閉じる_Click();

    QTabWidget* SSTab1;
    QLabel* FddMsg;
    vk::input::ImContainer3D* CnFddMsg;
    vk::input::CmdButton *cmdHD読込, *cmdFD読込, *cmdHD書込, *cmdFD書込, *cmdHint1;
    vk::input::CmdButton *cmd一括削除1, *cmd一括削除2, *cmd一括削除4, *cmd一括削除5, *cmd一括削除6,
        *cmd一括削除7, *cmd顧客参照, *cmdHint2;
    vk::input::ImText* txt顧客名;
    vk::input::CmdButton *cmdメニュー, *cmd閉じる;

private:
    // Asks for the subject, runs the steps in one transaction, closes the
    // master screens and tells; a failure is shown and nothing is changed.
    void runBulkDelete(const QString& subject, const QList<bool (Hosyu::*)()>& steps);
    // Runs one delete of the data file in a transaction of its own.
    bool inTransaction(bool (*del)(vk::Database&));
    // The customer chosen in the lookup while its name stands in the box.
    qint64 lookupCode_ = 0;
    QString lookupName_;
};

// What a maintenance action changed in the data file; flags.
enum HosyuChange : unsigned {
    RowsDeleted = 1,           // a bulk delete of masters or estimates
    EstimatesDeleted = 2,      // estimates among them
    CounterEmptied = 4,        // the estimate counter of the settings row emptied
    SettingsDeleted = 8,       // the settings row and the layout rows deleted
    FileSwapped = 16,
    // A read-in or restore: another data file in place of the one in use.
    DataFileReplaced = RowsDeleted | EstimatesDeleted | CounterEmptied | SettingsDeleted | FileSwapped,
};

// Closes the screens that show what the change touched, so that none of
// them can write values of the old rows back: the master screens after any
// bulk delete, the estimate list after estimates went, the settings screen
// after its counter or row went, the company-information, paper settings
// and layout settings screens after their rows went, and with another data
// file the estimate screen as well (its set-up follows the settings of the
// file it was opened on, and it proposes that file's next number).
void CloseScreensOver(unsigned changes);
