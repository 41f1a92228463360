#pragma once
// The customer screen: the customer master as a checkable list (filtered by
// customer class, in one of four orders), a detail panel that edits one
// customer, the print choice (customer list, customer details, address
// labels, each printed or previewed) and the label position picker.
//
// The list is the work table w顧客一覧, refilled from the customer store;
// the panel copies between its boxes and store::Customer. The screen runs
// no SQL on the customer master itself.
#include "platform/forms/Form.h"
#include "platform/grid/DropDown.h"  // Grid.h keeps a QPointer to it
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"
#include "masters/KokyakuColumns.h"

#include <QList>
#include <QVector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTabWidget;

namespace store {
struct Customer;
}
namespace vk::rpt {
class Report;
}

// The list's rows: w顧客一覧 (fields in the table's order) shown with the
// check mark first, the hidden code second and the shown fields after them.

class KokyakuListModel : public vk::grid::WorkTableModel {
public:
    explicit KokyakuListModel(vk::Database& db, QObject* parent = nullptr);
    QStringList fields() const override;
    using WorkTableModel::setValue;
    using WorkTableModel::value;
    QVariant value(int row, int col) const override;
    bool setValue(int row, int col, const QVariant& v) override;

private:
    int tableCol(int col) const;
    QVector<int> map_;  // grid column -> table column
};

class Kokyaku : public vk::Form {
    Q_OBJECT
public:
    Kokyaku();
    ~Kokyaku() override;
    static QString staticFormName() { return QStringLiteral("Kokyaku"); }

    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;

    // ---- the list ------------------------------------------------------------------
    void Forminit();
    void Read顧客一覧();
    void Clear顧客一覧();
    void OnOff顧客リスト(bool flag);
    void SetFocusTargetLine顧客リスト(const QString& code);
    void SetComb顧客();
    void Delete顧客削除();

    // ---- the detail panel ----------------------------------------------------------
    void Read顧客詳細();
    // False when nothing was registered because the code is empty or not a
    // whole number, or the write failed (said to the user; the panel then
    // keeps what was typed).
    bool Entry顧客詳細();
    void 顧客詳細クリア(bool withCode);

    // ---- printing ------------------------------------------------------------------
    void Prn顧客一覧(bool bPreview);
    void Prn顧客詳細(bool bPreview);
    void ExecTackPrn(bool bPreview);
    // The label rows of ExecTackPrn written into wタックシール印刷 (startIdx
    // blank labels, then one per marked customer); false when the work file
    // could not be written (shown to the user).
    bool FillTackSheet(int startIdx);

    // ---- event steps ----------------------------------------------------------------
    bool detailMode() const;
    // The list's current code: column 1 of the current row, "" without one.
    QString currentListCode() const;
    void cmdメニュー_Click();
    void cmd閉じる_Click();
    void cmd詳細_Click();
    void cmd新規_Click();
    void cmd詳細閉じる_Click();
    void cmd顧客詳細読込_Click();
    void cmd顧客詳細クリア_Click();
    void cmd登録_Click();
    void cmdクリア_Click();
    void cmd印刷_Click();
    void cmd選択閉じる_Click();
    void cmdオプション_Click();
    void Exec顧客参照();
    void Exec郵便番号検索();
    void Exec顧客印刷();
    void Check顧客コード();
    void Set住所with郵便番号();
    void AutoEntry敬称();

    // ---- controls ---------------------------------------------------------------------
    vk::input::CmdButton *cmdメニュー, *cmd顧客参照, *cmd削除, *cmd印刷, *cmd詳細, *cmd新規, *cmdクリア,
        *cmd全選択, *cmd全解除, *cmd閉じる, *cmdHint;
    vk::input::ComboBox *cmb顧客区分選択, *cmb表示順;
    vk::input::CmdButton* cmd読込;
    QLabel* lbl登録数;
    QProgressBar* Pbar;
    vk::grid::Grid* Grid顧客一覧;
    KokyakuListModel* dat顧客一覧 = nullptr;
    vk::input::KeyLegend* lblKeys;

    vk::input::ImContainer3D* Cn顧客詳細;
    QTabWidget* SSTab1;
    vk::input::ImText *txt顧客コード, *txt顧客名, *txtふりがな, *txt郵便番号, *txt住所1, *txt住所2, *txt電話番号,
        *txt備考;
    vk::input::ComboBox *cmb敬称, *cmb顧客区分, *cmb税区分, *cmb税端数;
    QCheckBox* Chkクイック;
    vk::input::CmdButton *cmd登録, *cmd顧客詳細クリア, *cmd詳細閉じる, *cmd顧客詳細読込, *cmd顧客詳細削除, *cmd郵便番号,
        *cmdHint1;

    vk::input::ImContainer3D* Cn印刷選択;
    QList<QRadioButton*> opt印刷種類1;
    vk::input::CmdButton *cmd印刷開始, *cmd選択閉じる, *cmdオプション;

private:
    void buildList();
    void buildDetail();
    void buildPrintChoice();
    void wireFieldMoves();
    // The list-mode controls on or off (cmd顧客参照 always on).
    void setListModeControls(bool on);
    // Loads the customer of the code box as the panel does: the focus goes
    // through the code box to the name box, so its leave step runs.
    void passThroughCodeBox();
    void focusList();
    void placePanels();
    // The marked codes and names of w顧客一覧, in list order.
    bool markedRows(QVector<qint64>* codes, QStringList* names);
    void runReport(vk::rpt::Report& rpt, bool bPreview, const QString& what);
    void focusChanged(QWidget* old, QWidget* now);
    store::Customer panelCustomer(qint64 code) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// The position picker of the address labels: 12 boxes, 2 across and 6 down;
// a click marks the box and makes it the start position TackStartIdx.
class TackForm2601 : public vk::Form {
    Q_OBJECT
public:
    TackForm2601();
    static QString staticFormName() { return QStringLiteral("TackForm2601"); }
    void Form_Load() override;
    void tacks_Click(int Index);
    // The box's back colour as a Windows RGB number.
    quint32 tackColor(int Index) const;

    QList<QLabel*> tacks;
    QLabel *Label1, *Label2;
    vk::input::CmdButton* cmd閉じる;

    static constexpr quint32 kMarked = 0x72AF7B;
    static constexpr quint32 kWhite = 0xFFFFFF;

private:
    void paintTack(int i, bool marked);
};
