#pragma once
// FmPostFind ("郵便番号検索"): the modal dialog of the postal-code lookup.
// The user finds an address by its postal code (seven digits, or the first
// digits, and Enter), by narrowing prefecture, city and town in the three
// combo boxes (from their lists, or by typing the reading on the kana keys
// without the input method), or by a part of a city or town reading (検索);
// the rows found fill the grid, the user makes one current, types the
// street number and chooses (選択, F10). F5 search, F9 clear, Esc close.
//
// Listings and searches show the banner "検索中です････" while they run;
// the window is repainted for it, but no key or click is handled until the
// rows are in the grid. Each fills the grid with at most kGridRowsMax rows
// and one blank row after them. After a listing or a reading search the code
// box shows the current row's code, as a row change or a click does; a code
// search leaves it as typed. Choosing returns the code box's text and the
// current row's address with the street number; on the blank row, or with
// no row, it returns nothing.
#include "lookup/common/LookupForm.h"
#include "platform/grid/DropDown.h"
#include "platform/grid/Grid.h"
#include "platform/input/Input.h"

#include <QLabel>
#include <QPushButton>

namespace postfind {

class FmPostFind : public lookup::LookupForm {
    Q_OBJECT
public:
    explicit FmPostFind(QWidget* parent = nullptr);
    ~FmPostFind() override;

    // The load step: opens the data file and the dictionary given to
    // FormShow, empties every field, lists the prefectures and applies the
    // local-area preset. False (and nothing more) when a file cannot be
    // opened or lacks its tables, or the prefectures or the preset cannot
    // be read.
    bool Form_Load() override;
    // The unload step: closes both connections.
    void Form_Unload() override;

    void Form_KeyDown(int& keyCode, int shift) override;

    // Lists and the grid.
    void Clear郵便検索();
    bool read都道府県();
    bool ChkLocalEria();
    void read市町村();
    void read町名();
    void ReadGrid町名();
    void GridClear() {}

    // Searches and type-ahead look-ups.
    void Seek郵便番号();
    void Seek市町村かな(int mode);
    QString Get都道府県名(const QString& kana);
    QString Get市町村名(const QString& kana);
    QString Get町名(const QString& kana);
    void ChgGridLinePress(int& keyAscii);

    // Commands.
    void Exec郵便検索();
    void Exec郵便選択();
    void cmdクリア_Click();
    void cmd閉じる_Click();

    // The type-ahead buffers: the kana typed so far into each combo box.
    QString 都道府県カナ, 市町村名カナ, 町名カナ;

    vk::input::ImText *TXT郵便番号, *TXT番地, *TXT市町村かな, *TXT町名かな;
    vk::input::ComboBox *cmb都道府県, *cmb市町村, *cmb町名;
    vk::input::CmdButton *cmd検索, *cmdクリア, *cmd閉じる, *cmd選択;
    vk::grid::Grid* Grid;
    QPushButton* Msg検索;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;

    // Closing without a choice (the close button, Esc, the window's own
    // close command): the result stays empty.
    void reject() override;

private:
    class Banner;
    class ShowCurrentCode;
    void buildControls();
    // The rows found go into the store, with the blank row after them, and
    // the grid reads it again from its first row.
    void fillStore(const QVector<vk::Row>& rows);
    // Type-ahead in a combo box (its key press).
    void typeAhead(int& keyAscii, vk::input::ComboBox* box, QString& buffer);
    void combo_KeyDown(vk::input::ComboBox* box, int& keyCode);
    void combo_LostFocus(vk::input::ComboBox* box);
    void Grid_RowColChange();
    void Grid_Click();
    // The postal-code box's own keys; true when the key was handled.
    bool TXT郵便番号_KeyDown(int keyCode);
    // Set while the dialog is destroyed.
    bool unloading_ = false;
};

}  // namespace postfind
