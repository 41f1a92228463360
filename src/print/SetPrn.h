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
#include <array>
#include <optional>
#include <utility>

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
    // The five buttons (ヒント, クリア, 登録, 読込, 閉じる) where they do not
    // stand every 780 at 795 x 855.
    QList<QRect> buttons;
    // Tags on the picture: the framed blocks of the four font groups, the
    // margin guides (dotted) with "TM" and "LM", and "タイトル".
    QRect 顧客名, 顧客情報, 自社情報, 自社名;
    QLine tmGuide, lmGuide;
    QRect tmLabel, titleLabel, lmLabel;
    // Tags a member adds to its picture: a caption and its place.
    QList<std::pair<QString, QRect>> moreTags;

    // The rows of the settings panel (twips on the panel), the family's by
    // default: where each box stands, with its caption at the panel's left
    // edge (180) on the same row unless said otherwise.
    struct Rows {
        QRect title{1080, 240, 1575, 0};  // txtタイトル1 (height: a row)
        QPoint t1Caption{2760, 240};      // "Ｔ1"
        QPoint t1{3060, 240};             // numT1
        int positionTop = 705;            // the title position's caption; the options 15 lower
        QPoint tm{2520, 1170}, lm{2520, 1520};
        int ruleTop = 2025, titleColourTop = 2400;
        int swatchLeft = 2520;
        int headsTop = 2520;              // "サイズ" at 1260, "フォント" at 2640
        std::array<int, 4> groupTops{2820, 3180, 3540, 3900};
        int boldCaptionLeft = 4440, boldLeft = 5040;
        int printCaptionLeft = 3360, printLeft = 4980;
        QString stampsCaption = QStringLiteral("印鑑欄");
        int stampsTop = 4380;
        // The four stamp titles side by side (from 1080, every 1020, 960
        // wide), or one under the other at these places.
        QList<QRect> stampBoxes;
    } rows;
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
