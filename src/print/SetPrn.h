#pragma once
// The layout settings dialog, one form per estimate layout (SetPrnMA4,
// SetPrnMA4B … SetPrnQ707): title and its position, margins, fonts and sizes
// of the four header groups, colours and the stamp-box titles of the
// layout's 印刷フォーム row.
#include "platform/forms/Form.h"
#include "platform/input/Input.h"

#include <QLine>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

// Clear values of the two colours.
inline constexpr qint64 kClear罫線色 = 0x475034;
inline constexpr qint64 kClearタイトル文字色 = 0xFFFFFF;
// The largest colour a colour box takes (white); the smallest is 0 (black).
inline constexpr qint64 kMaxColour = 0xFFFFFF;

// A member whose form places its controls where its layout's form has them
// (twips): the page picture on the left with the tags that point at the
// blocks the settings govern, the settings panel on the right, the five
// buttons in a row under it. Members without one are laid out in a grid.
struct SetPrnPlacement {
    QSize client;        // the form's client area
    QRect picture;       // Picture1 on the form
    QSize image;         // the page image in pixels, shown unscaled from Picture1's corner
    QRect panel;         // the settings panel on the form
    int printRowTop;     // the row "自社情報印刷" on the panel
    int buttonsTop;      // the button row on the form: cmdHint's left, then every 780
    int buttonsLeft;
    // Tags on the picture: the framed blocks of the four font groups, the
    // margin guides (dotted) with "TM" and "LM", and "タイトル".
    QRect 顧客名, 顧客情報, 自社情報, 自社名;
    QLine tmGuide, lmGuide;
    QRect tmLabel, titleLabel, lmLabel;
};

// What the members of the family differ in.
struct SetPrnParams {
    QString formName;      // "SetPrnMA4B"
    QString key;           // 型番 'MA4B'
    QString subject;       // register question "A4 Type B 伝票設定"
    QString caption;       // "見積書　A4 Type B"
    bool hasPosition = true;      // title position options and the rule colour
    bool hasTitleColour = true;   // title colour swatch (and the field it writes)
    QString ruleLabel;            // label of the rule colour
    bool showT1 = false;          // numT1 visible
    bool showT1Label = false;     // its label "Ｔ1" visible
    bool show顧客情報 = true;
    bool showStamps = true;
    bool showTitleColour = true;  // the swatch visible (when it exists)
    // The page picture: the layout's sheet with the header groups framed
    // and captioned over it; on pre-printed stationery the boxes the values
    // go into outlined as the stationery prints them.
    bool preprinted = false;
    QStringList pictureGroups{QStringLiteral("自社名"), QStringLiteral("自社情報"), QStringLiteral("顧客名"),
                              QStringLiteral("顧客情報")};
    // The rule colour that クリア shows; plain-paper members whose rules are
    // black unless the user picks a colour clear to 0 (black) and keep the
    // swatch as it is when the stored row holds no colour.
    qint64 clearRuleColour = kClear罫線色;
    bool nullRuleColourKeeps = false;
    std::optional<SetPrnPlacement> placement;
};

// The ten members, in the order of the paper list.
const QList<SetPrnParams>& SetPrnMembers();

class SetPrn : public vk::Form {
    Q_OBJECT
public:
    explicit SetPrn(const SetPrnParams& params);
    const SetPrnParams& params() const { return p_; }

    void Form_Load() override;

    // A member with controls of its own may extend these three.
    virtual void Clear印刷設定();
    // Checks the boxes, asks, then writes the row in one transaction; false
    // when nothing was written (a refused value, No, or a failure shown).
    virtual bool Entry印刷設定();
    virtual void Read印刷設定();

    void cmd登録_Click();
    void cmd閉じる_Click();
    void SelectFont自社名();
    void SelectFont自社情報();
    void SelectFont顧客名();
    void SelectFont顧客情報();
    void PickColour(QLabel* swatch, vk::input::ImNumber* box);

    vk::input::ImText* txtタイトル1;
    QRadioButton *Opt左, *Opt中央, *Opt右;
    vk::input::ImNumber *numTM, *numLM, *numT1;
    QLabel* lblT1;
    vk::input::ImText *txt自社名フォント, *txt自社名サイズ, *txt自社情報フォント, *txt自社情報サイズ,
        *txt顧客名フォント, *txt顧客名サイズ, *txt顧客情報フォント, *txt顧客情報サイズ;
    QCheckBox *chk自社名太字, *Chk自社情報印刷, *chk顧客名太字;
    QLabel* Pic罫線色 = nullptr;
    vk::input::ImNumber* num白紙罫線色 = nullptr;
    QLabel* Picタイトル文字色 = nullptr;
    vk::input::ImNumber* numタイトル文字色 = nullptr;
    vk::input::ImText *txt印鑑1, *txt印鑑2, *txt印鑑3, *txt印鑑4;
    QLabel* Picture1;
    vk::input::CmdButton *cmd登録, *cmd読込, *cmdクリア, *cmd閉じる, *cmdHint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Labels;
    void arrangeInGrid(const Labels& l);
    void placeOnForm(const Labels& l, const SetPrnPlacement& at);
    void selectFont(vk::input::ImText* fontBox, vk::input::ImText* sizeBox, double startSize, QCheckBox* bold);
    void setColour(QLabel* swatch, vk::input::ImNumber* box, qint64 winRgb);
    void clearPosition();

    SetPrnParams p_;
    QButtonGroup* position_ = nullptr;
};

// The picture of a layout's printed page (1.3 pixels a millimetre): the
// layout's sheet as it lies with its header, rows and footer as designed, the margins TM and LM and the title
// marked, and frames captioned with the given header groups
// ("自社名", "自社情報", "顧客名", "顧客情報") where those print. A member
// placed on its own form gets its page as the first page prints, at the
// size of its image and without marks (its form tags it). A layout
// without a report gets a sketch of a portrait page.
QPixmap LayoutPicture(const SetPrnParams& params);
