#pragma once
// The code master screen (caption "コード表"): the code lists of
// コードマスタ, one category at a time, edited as 99 lines (codes "01" to
// "99") in the work table wコードマスタ. Register replaces the category's
// stored rows by the 99 lines in one transaction; row delete frees the
// marked entries (their names become Null) and saves the category.
//
// The lines always belong to the category they were loaded from: another
// category is loaded only when the box shows a different one, and unsaved
// edits are dropped only after the user agreed.
#include "platform/forms/Form.h"
#include "platform/grid/DropDown.h"  // Grid.h keeps a QPointer to it
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"

class CodeMaster : public vk::Form {
    Q_OBJECT
public:
    CodeMaster();
    ~CodeMaster() override;
    static QString staticFormName() { return QStringLiteral("CodeMaster"); }

    // Grid columns (fields of wコードマスタ in this order).
    enum Col { c行番号 = 0, cチェック, cCode, cSname, c表示順 };
    // The categories of the box, in its order.
    static QStringList Categories();

    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;

    void Forminit();
    // 99 blank lines; no category loaded.
    void Clearコード明細();
    // Loads the category the box shows (blank lines for an empty box).
    void Readコードマスタ();
    // Saves the category; with confirm, the checks, the question and the
    // notice. True when saved; a failure is shown and the lines stay.
    bool Entryコードマスタ(bool confirm);
    // Frees the marked entries and saves the category.
    void Deleteコードマスタ();

    void cmd登録_Click();
    void cmd削除_Click();
    void cmdクリア_Click();
    void cmd読込_Click();
    void cmdメニュー_Click();
    void cmd閉じる_Click();

    // The category whose lines the grid holds (empty after a reset), and
    // whether they were edited since.
    QString loadedCategory() const { return loaded_; }
    bool edited() const { return dirty_; }

    vk::input::ComboBox* cmb区分;
    vk::grid::Grid* Gridコードマスタ;
    vk::grid::WorkTableModel* datコードマスタ = nullptr;
    vk::input::CmdButton *cmd登録, *cmd削除, *cmdクリア, *cmd読込, *cmdメニュー, *cmd閉じる, *cmdHint;

private:
    // Brings the lines in line with the box: loads the category it shows
    // when that is not the loaded one, asking first when there are unsaved
    // edits; a No puts the loaded category back into the box. False then.
    bool syncCategory();
    // Writes the lines under the loaded category (the marked ones freed
    // when asked), then resets. False (shown) when the write failed.
    bool saveLines(bool freeMarked);
    void focusChanged(QWidget* old, QWidget* now);

    QString loaded_;
    bool dirty_ = false;
    bool syncing_ = false;
};
