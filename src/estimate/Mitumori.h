#pragma once
// The estimate screen: the header with the customer block and its pick
// lists, the 100-line grid on w見積明細 with its product, unit and remark
// drop-downs, line insert, delete, move and copy, subtotal lines, and the
// totals with consumption tax.
#include "estimate/Syohin.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"
#include "store/EstimateWorkTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Mitumori : public vk::Form {
    Q_OBJECT
public:
    Mitumori();
    ~Mitumori() override;
    static QString staticFormName() { return QStringLiteral("Mitumori"); }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;

    // ---- set-up ----
    void Forminit();
    void SetGridForm(bool showProfit);
    void SetGridForm2(bool showProfit);
    void Clear見積明細();

    // ---- commands ----
    void cmdメニュー_Click();
    void cmd商品_Click();  // product entry into the lines
    void cmd商品詳細_Click();
    void cmd顧客参照_Click();
    void cmd登録_Click();
    void Delete見積書();
    void cmd一覧_Click();
    void cmdクリア_Click();
    void cmd行削除_Click();
    void cmd行挿入_Click();
    void cmd行モード_Click();
    void cmd小計_Click();
    void cmd支払条件_Click();
    void cmdHint_Click();
    void cmd閉じる_Click();
    void cmdMonBef_Click();
    void cmdMonNext_Click();
    void cmd郵便_Click();
    void cmd粗利表示_Click();
    void cmd確定_Click();
    void cmd条件クリア_Click();
    void cmd登録サブ_Click(int index);
    void imContainer3D2_Click();

    // ---- header ----
    void Clear見積書(bool full);
    void Clear個人情報_見積();
    void AddCmd顧客名in見積();
    void Read担当in見積();
    void Read敬称in見積();
    void Readランクin見積();
    void Read支払条件();
    void Read受渡場所();
    void Read有効期限();
    void Read商品区分();

    // ---- totals ----
    void Calc明細();

    // ---- products and drop-downs ----
    void Seek商品with商品名();
    void Seek商品withCode();
    void Read商品名in見積();
    void Read単位in見積();
    void Read摘要in見積();
    void Clear商品参照();

    // ---- line operations ----
    void DeleteLine();
    void InsertLine();
    void LineMove();
    void LineCopy();
    void Create小計();

    // ---- storage and print (the estimate storage and print pipeline) ----
    void Read見積書();
    bool 見積書EntryCheck();
    // A line that holds a quantity, price or amount but no name would count
    // on the screen and on paper but not be stored: refused (true) with a
    // message naming the line, which becomes the grid's current line.
    bool RefuseUnnamedLine(const store::EstimateDocument& doc);
    // Another estimate stored under the number on the screen (one the screen
    // did not read) is replaced only when the user says so; false for No or
    // a failed read. A number confirmed once is not asked again.
    bool ConfirmNumberReplace();
    void Entry見積書(bool fresh);
    void Exec見積印刷(bool preview);
    void Show見積一覧();
    // The estimate as the screen shows it: the header from the boxes (the
    // totals as the total boxes show them) and every line of the grid's work
    // table; false when the lines could not be read.
    bool documentOnScreen(store::EstimateDocument* doc);
    void Clear商品詳細();

    // ---- storage: the number box, the detail panel ----
    void Propose伝票番号();  // the next free number into txt伝票番号
    void txt伝票番号_LostFocus();
    void Entry商品詳細();
    void cmd詳細閉じる_Click();
    void 粗利詳細();  // gross-profit rule of the panel's price boxes

    // ---- controls ----
    QTabWidget* SSTab1;
    vk::input::ImText *txt伝票番号, *txtふりがな, *txt郵便番号, *txt住所1, *txt住所2, *txt電話番号, *txtFAX,
        *txt顧客コード, *txt件名, *txt納期;
    vk::input::ImDate* txt日付;
    vk::input::ImTime* dt時間;
    vk::input::ComboBox *cmb顧客名, *cmb敬称, *cmb担当, *cmbランク, *cmb税区分, *cmb税端数, *cmb税処理,
        *cmb有効期限, *cmb支払条件, *cmb受渡場所, *cmb見積書用紙, *cmb単位, *cmb商品区分;
    QCheckBox* Chkクイック;
    vk::input::ImContainer3D *ImFrame3D3, *Cn担当, *Cnランク, *Cn税処理, *ImFrame3D12, *ImFrame3D13, *Cn粗利,
        *Cn税抜計, *Cn税, *Cn見積条件, *imContainer3D2, *Cn登録, *Cn商品詳細;
    QLabel* Label37;
    vk::input::CmdButton *cmdメニュー, *cmd商品詳細, *cmd支払条件, *cmd商品, *cmd顧客参照, *cmd登録, *cmd削除,
        *cmd一覧, *cmdクリア, *cmd行削除, *cmd行挿入, *cmd小計, *cmdHint, *cmd行モード, *cmd閉じる, *cmdMonBef,
        *cmdMonNext, *cmd郵便, *cmd粗利表示, *cmd確定, *cmd条件クリア, *CSCmdBtn1;
    std::array<vk::input::CmdButton*, 5> cmd登録サブ;
    vk::input::ImNumber *num粗利計, *txt税抜計, *txt税計, *txt合計;
    vk::grid::Grid* Grid明細;
    vk::grid::DropDown *DD商品名, *DD単位, *DD摘要;
    // The product detail panel.
    vk::input::ImNumber *numCode, *num単価, *num仕入単価, *num粗利;
    vk::input::ImText *txt品名, *txt商品ふりがな;
    QCheckBox* chk非課税;
    vk::input::CmdButton *cmd詳細クリア, *cmd詳細登録, *cmd詳細閉じる;

    // The data sources of the grid and its drop-downs.
    vk::grid::WorkTableModel* dat明細 = nullptr;
    vk::grid::WorkTableModel* dat単位 = nullptr;
    vk::grid::WorkTableModel* dat商品 = nullptr;
    vk::grid::WorkTableModel* dat摘要 = nullptr;

    vk::grid::Style SyokeiStyle;
    int DragFromLine = 0;
    int DragToLine = 0;

    // Grid columns: the fields of the line work table, in its order.
    using enum store::EstimateWorkTable::Column;

private:
    void buildHeader(QWidget* page);
    void buildToolbar();
    void buildGrid();
    void buildTotals(QWidget* parent);
    void buildPanels();
    void connectCommands();
    void connectHeader();
    void connectGrid();
    void placePanel(QWidget* panel, int leftTwips, int topTwips);
    void buildStorage();  // the detail panel's controls and the storage handlers

    // Header handlers.
    void cmb顧客名_LostFocus();
    void txt郵便番号_LostFocus();
    void codeListLostFocus(vk::input::ComboBox* box);
    void fillCodeList(vk::input::ComboBox* box, const QString& kcode, bool byCodeOnly, bool doEvents);
    void fillHeaderFromCustomer();
    void resetTaxLists(const QString& taxClass, const QString& rounding);
    void onLeave(QWidget* w, std::function<void()> handler);
    void focusChanged(QWidget* old, QWidget* now);

    // Grid handlers.
    void gridBeforeColEdit(int col, bool& cancel);
    void gridBeforeColUpdate(int col, const QVariant& oldValue, bool& cancel);
    void gridAfterColUpdate(int col);
    void gridDropDownChoose(int col, int ddRow);
    void gridKeyDown(int& keyCode, int shift);
    void gridDragStart(int row, bool& cancel);
    void gridRowDrop(int fromRow, int toRow);
    void amountStep();
    void profitStep();
    // A quantity or unit price of the current line rounded to the decimals
    // its column shows (the setting 小数使用), so that the amount is made of
    // the numbers shown and printed.
    void roundToShown(int col);
    void fillLineFromCurSyohin();
    // Product entry: the amount rule and the gross profit of the current
    // line (never on a subtotal line).
    void productAmountAndProfit();

    // Line rebuilds: the lines in grid order, changed by `edit`, written back
    // numbered 1..n. False (and nothing changed, the failure shown) when a
    // write failed.
    bool rebuildLines(const std::function<void(QVector<store::EstimateLine>&)>& edit, const QString& what);
    // Whether adding one line would push a line that holds a product name off
    // the end; shows the refusal then.
    bool refuseWhenFull();
    void placeCurrentRow(int row, int firstRow);
    // Storage: the read header into the boxes; the product codes a
    // registration gave, back into the lines that changed.
    void putHeader(const store::EstimateHeader& h);
    bool writeLineCodes(const store::EstimateDocument& before, const store::EstimateDocument& after);

    struct Leave {
        QWidget* widget;
        std::function<void()> handler;
    };
    QList<Leave> leaves_;
    QString lookupName_;  // the customer name filled by the lookup, not to be re-read
    int dragFromPos_ = -1;
    int dragToPos_ = -1;
    // The number last read or proposed (reading on leaving the number box
    // runs only for another number), and the number whose stored estimate
    // the screen shows (saving over any other stored number asks first).
    QString knownNo_;
    QString loadedNo_;
    QString confirmedNo_;  // the number whose replacement the user confirmed
};
