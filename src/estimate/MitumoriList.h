#pragma once
// The estimate list: stored estimates found by customer name and period, in
// one of three orders, listed in the work table w見積一覧; marked ones can be
// deleted, the current one opened on the estimate screen, and the list
// printed or previewed as the estimate list report.
#include "platform/forms/Form.h"
#include "platform/grid/DropDown.h"  // Grid.h keeps a QPointer to it
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"

#include <QDate>
#include <QList>

class QLabel;

// The grid's rows: w見積一覧 with the date column shown in the screen's date form.
class MitumoriListModel : public vk::grid::WorkTableModel {
    Q_OBJECT
public:
    MitumoriListModel(vk::Database& db, QObject* parent = nullptr);
    void setDateFormat(const QString& oldPattern) { dateFormat_ = oldPattern; }
    QString dateFormat() const { return dateFormat_; }
    using WorkTableModel::value;
    QVariant value(int row, int col) const override;

private:
    QString dateFormat_ = QStringLiteral("yy/mm/dd");
};

class MitumoriList : public vk::Form {
    Q_OBJECT
public:
    MitumoriList();
    ~MitumoriList() override;
    static QString staticFormName() { return QStringLiteral("MitumoriList"); }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;

    // One-time set-up: the grid's source, the date forms by 年号, the columns.
    void Forminit();
    // Empties the list and the period, refills the order and customer lists.
    void Clear見積一覧();
    void AddCmd顧客名in見積一覧();
    // The search: at most 1000 stored headers into w見積一覧. False when the
    // query could not be run (the list is then empty and the failure shown).
    bool Read見積一覧();
    // True when a listed row is marked (it becomes current); warns when none is.
    bool ChkGrid見積一覧();
    void OnOff見積一覧(bool on);
    // Deletes the marked estimates (lines and header of each) in one
    // transaction after asking; false when nothing was deleted.
    bool Delete見積一覧();
    void Prn見積一覧(bool preview);

    void cmd読込_Click();
    void cmd見積書_Click();
    void cmd顧客参照_Click();
    void cmdMonBef_Click() { monthStep(-1); }
    void cmdMonNext_Click() { monthStep(1); }
    void cmd全選択_Click() { OnOff見積一覧(true); }
    void cmd全解除_Click() { OnOff見積一覧(false); }
    void cmd削除_Click();
    void cmd印刷_Click();
    void cmd印刷サブ_Click(int index);
    void cmdクリア_Click();
    void cmdメニュー_Click();
    void cmd閉じる_Click();

    // Applies a pending hand-over from the estimate screen (run on activation).
    void CheckHandOver();

    vk::input::ComboBox *cmb顧客名, *cmb表示順;
    vk::input::ImContainer3D* Cn期間;
    QLabel *Label8, *Label1, *Label9, *Lblから;
    vk::input::ImDate *txt開始, *txt終了;
    vk::input::CmdButton *cmdMonBef, *cmdMonNext, *cmd読込;
    vk::grid::Grid* Grid見積一覧;
    MitumoriListModel* dat明細;
    vk::input::CmdButton *cmd見積書, *cmd顧客参照, *cmd全選択, *cmd全解除, *cmd削除, *cmd印刷, *cmdクリア,
        *cmdメニュー, *cmd閉じる, *cmdHint;
    vk::input::ImContainer3D* SelEnt;
    QList<vk::input::CmdButton*> cmd印刷サブ;
    vk::input::ImContainer3D* lblMsg;
    vk::input::KeyLegend* Label37;

private:
    void monthStep(int months);
    void searchWithNotice();
    void txt終了_Enter();
    void gridDoubleClick();
    void focusChanged(QWidget* old, QWidget* now);
    bool within(QWidget* w, QWidget* control) const;
    bool eraForms_ = false;
};
