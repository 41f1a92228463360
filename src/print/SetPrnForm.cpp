// The layout settings dialog's controls and their arrangement: in a grid
// beside the page picture, or placed in twips as the layout's own form has
// them.
#include "print/SetPrn.h"

#include "core/ScreenParts.h"
#include "platform/sys/Format.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace vk::input;

namespace {

// The caption over the three title positions, one label. Placed on its
// form, each position's word stands just before its option button
// (wordEnds, pixels from the label's left) whatever the font's widths;
// otherwise it prints as its text runs.
class PositionCaption : public QLabel {
public:
    using QLabel::QLabel;
    // Where the words after the first end (placed forms), or the buttons
    // each of those words stands over, centred (forms laid out in a grid).
    QVector<int> wordEnds;
    // When this is filled it wins over wordEnds. The buttons are only pointed at, not owned, and
    // must live as long as the caption is painted.
    QVector<QWidget*> wordsOver;

protected:
    // The text is cut at ideographic spaces, runs of them counting as one, so the first word plus
    // one per position must come out. Three positions need four words; with any other count, or
    // with neither list set, the label paints itself in the ordinary way.
    void paintEvent(QPaintEvent* e) override
    {
        const QStringList words = text().split(QChar(0x3000), Qt::SkipEmptyParts);
        const int placed = wordsOver.isEmpty() ? int(wordEnds.size()) : int(wordsOver.size());
        if (placed == 0 || words.size() != placed + 1) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm(font());
        // Centres the line by its ascent and descent. With a height of 22, ascent 12 and descent 4
        // the baseline is at 15, so the text runs from 3 to 19 and leaves 3 pixels above and
        // below.
        const int baseline = (height() + fm.ascent() - fm.descent()) / 2;
        p.drawText(0, baseline, words[0]);
        for (int i = 1; i < words.size(); ++i) {
            const int w = fm.horizontalAdvance(words[i]);
            if (wordsOver.isEmpty()) {
                // wordEnds gives right edges, so the word's own width is taken off to find where
                // it starts.
                p.drawText(wordEnds[i - 1] - w, baseline, words[i]);
            } else {
                QWidget* b = wordsOver[i - 1];
                // The button's middle goes through global coordinates into the caption's own. It
                // is worked out at paint time, because the grid has not yet given the buttons
                // their places when wordsOver is set.
                const int centre = mapFromGlobal(b->mapToGlobal(QPoint(b->width() / 2, 0))).x();
                p.drawText(centre - w / 2, baseline, words[i]);
            }
        }
    }
};

}  // namespace

// The labels of the form, kept for its arrangement.
struct SetPrn::Labels {
    // The struct owns nothing: the labels are children of the form and outlive it. rule and
    // titleColour stay null for a member without those swatches, so whoever arranges them has to
    // test first.
    QLabel *title, *tm, *lm, *fontHead, *sizeHead;
    PositionCaption* position;
    QLabel *自社名, *自社情報, *顧客名, *顧客情報;
    QLabel *rule = nullptr, *titleColour = nullptr, *stamps;
};

// Creates the controls, hides those the member does not show, draws the picture, and then hands
// the lot to one of the two arrangements. The arrangements rely on the controls existing, so they
// come after the last of them is made.
SetPrn::SetPrn(const SetPrnParams& params) : vk::Form(params.formName), p_(params)
{
    setWindowTitle(p_.caption);

    auto name = [](QWidget* w, const char* n) {
        w->setObjectName(QString::fromUtf8(n));
        return w;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    // Takes the member pointer by reference, so one call both fills the member and returns the box
    // for further settings.
    auto text = [&](ImText*& t, const char* n) {
        t = new ImText(this);
        name(t, n);
        return t;
    };
    auto number = [&](ImNumber*& b, const char* n, double min, double max, const char* fmt) {
        b = new ImNumber(this);
        name(b, n);
        b->setRange(min, max);
        b->setDisplayFormat(QString::fromUtf8(fmt));
        return b;
    };
    auto button = [&](CmdButton*& b, const char* n, const char* caption) {
        b = new CmdButton(QString::fromUtf8(caption), this);
        name(b, n);
    };

    Labels l{};
    cmdHint = MakeHintButton(this, this);
    button(cmd登録, "cmd登録", "登録");
    button(cmd読込, "cmd読込", "読込");
    button(cmdクリア, "cmdクリア", "クリア");
    button(cmd閉じる, "cmd閉じる", "閉じる");

    l.title = label(QStringLiteral("タイトル"));
    text(txtタイトル1, "txtタイトル1");
    // The ideographic spaces separate the words for PositionCaption. The text has to keep exactly
    // three words after the first, one for each option button.
    l.position = new PositionCaption(QStringLiteral("タイトル位置　　左　　　　中央　　　右"), this);
    Opt左 = static_cast<QRadioButton*>(name(new QRadioButton(this), "Opt左"));
    Opt中央 = static_cast<QRadioButton*>(name(new QRadioButton(this), "Opt中央"));
    Opt右 = static_cast<QRadioButton*>(name(new QRadioButton(this), "Opt右"));
    // The group makes the three options exclude one another, whichever parent widget they are
    // moved to later. No ids are given, so Qt assigns negative ones; tell the buttons apart by
    // pointer.
    position_ = new QButtonGroup(this);
    position_->addButton(Opt左);
    position_->addButton(Opt中央);
    position_->addButton(Opt右);
    // Members without a title position still get these controls, merely hidden, so code that uses
    // the option buttons needs no null test.
    for (QWidget* w : {static_cast<QWidget*>(l.position), static_cast<QWidget*>(Opt左),
                       static_cast<QWidget*>(Opt中央), static_cast<QWidget*>(Opt右)})
        w->setVisible(p_.hasPosition);

    l.tm = label(QStringLiteral("トップマージン(TM)"));
    // Negative values are accepted too, in this box and in the two that follow.
    number(numTM, "numTM", -99999, 99999, "####0");
    l.lm = label(QStringLiteral("レフトマージン(LM)"));
    number(numLM, "numLM", -99999, 99999, "####0");
    lblT1 = label(QStringLiteral("Ｔ1"));
    lblT1->setObjectName("lblT1");
    number(numT1, "numT1", -99999, 99999, "####0");
    // The box and its label have separate flags, so a member can show the box without the label.
    numT1->setVisible(p_.showT1);
    lblT1->setVisible(p_.showT1Label);

    l.fontHead = label(QStringLiteral("フォント"));
    l.sizeHead = label(QStringLiteral("サイズ"));
    auto fontGroup = [&](QLabel*& lbl, const QString& caption, ImText*& font, const char* fontName, ImText*& size,
                         const char* sizeName) {
        lbl = label(caption);
        // Both boxes of a group report their events to this form, which is how a double click in
        // either one can reach it.
        for (ImText* t : {text(font, fontName), text(size, sizeName)}) {
            t->installEventFilter(this);
            t->setToolTip(QStringLiteral("ダブルクリックでフォントを指定"));
        }
    };
    auto check = [&](QCheckBox*& c, const char* n, const char* caption) {
        c = new QCheckBox(QString::fromUtf8(caption), this);
        name(c, n);
    };
    fontGroup(l.自社名, QStringLiteral("自社名"), txt自社名フォント, "txt自社名フォント", txt自社名サイズ,
              "txt自社名サイズ");
    check(chk自社名太字, "chk自社名太字", "太字");
    fontGroup(l.自社情報, QStringLiteral("自社情報"), txt自社情報フォント, "txt自社情報フォント", txt自社情報サイズ,
              "txt自社情報サイズ");
    check(Chk自社情報印刷, "Chk自社情報印刷", "自社情報印刷");
    fontGroup(l.顧客名, QStringLiteral("顧客名"), txt顧客名フォント, "txt顧客名フォント", txt顧客名サイズ,
              "txt顧客名サイズ");
    check(chk顧客名太字, "chk顧客名太字", "太字");
    fontGroup(l.顧客情報, QStringLiteral("顧客情報"), txt顧客情報フォント, "txt顧客情報フォント", txt顧客情報サイズ,
              "txt顧客情報サイズ");
    for (QWidget* w : {static_cast<QWidget*>(l.顧客情報), static_cast<QWidget*>(txt顧客情報フォント),
                       static_cast<QWidget*>(txt顧客情報サイズ)})
        w->setVisible(p_.show顧客情報);

    // Builds a caption, a coloured field and a number box. The number box is hidden whatever
    // visible says; visible governs the caption and the field. The caption is returned for the
    // arrangement to place.
    auto swatch = [&](QLabel*& pic, const char* picName, ImNumber*& box, const char* boxName, const QString& caption,
                      bool visible) {
        QLabel* lbl = label(caption);
        pic = new QLabel(this);
        name(pic, picName);
        pic->setAutoFillBackground(true);
        pic->setFrameShape(QFrame::Box);
        pic->setToolTip(QStringLiteral("ここをダブルクリックして色を指定"));
        pic->installEventFilter(this);
        number(box, boxName, 0, 999999999, "#########");
        box->hide();
        lbl->setVisible(visible);
        pic->setVisible(visible);
        return lbl;
    };
    // The rule swatch goes with the title position flag: a member without the one does not get the
    // other, and l.rule stays null.
    if (p_.hasPosition)
        l.rule = swatch(Pic罫線色, "Pic罫線色", num白紙罫線色, "num白紙罫線色", p_.ruleLabel, true);
    // Two flags are at work: hasTitleColour decides whether the controls exist at all,
    // showTitleColour whether the user sees them.
    if (p_.hasTitleColour)
        l.titleColour = swatch(Picタイトル文字色, "Picタイトル文字色", numタイトル文字色, "numタイトル文字色",
                               QStringLiteral("タイトル文字の色"), p_.showTitleColour);

    l.stamps = label(QStringLiteral("印鑑欄"));
    l.stamps->setObjectName("lbl印鑑欄");
    // The addresses of the members are listed, not their values, because text() has yet to create
    // the boxes and store them there.
    for (auto [box, n] : {std::pair{&txt印鑑1, "txt印鑑1"}, std::pair{&txt印鑑2, "txt印鑑2"},
                          std::pair{&txt印鑑3, "txt印鑑3"}, std::pair{&txt印鑑4, "txt印鑑4"}})
        text(*box, n)->setVisible(p_.showStamps);
    l.stamps->setVisible(p_.showStamps);

    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(LayoutPicture(p_));

    // Just one arrangement may run, since each installs its own top-level layout on the form and a
    // widget can have only one.
    if (p_.placement)
        placeOnForm(l, *p_.placement);
    else
        arrangeInGrid(l);

    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmd読込, &QPushButton::clicked, this, [this] { Read印刷設定(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { Clear印刷設定(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
}

// The family's own arrangement: the settings in a grid under the buttons,
// the picture beside them.
void SetPrn::arrangeInGrid(const Labels& l)
{
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    // The settings column has the stretch and takes the spare width; the picture, added last with
    // none, keeps its own.
    outer->addLayout(left, 1);

    auto* bar = new QHBoxLayout;
    cmdHint->setMinimumSize(36, 34);
    bar->addWidget(cmdHint);
    bar->addStretch(1);
    for (CmdButton* b : {cmd登録, cmd読込, cmdクリア, cmd閉じる}) {
        b->setMinimumSize(64, 34);
        bar->addWidget(b);
    }
    left->addLayout(bar);

    auto* grid = new QGridLayout;
    left->addLayout(grid);
    // The running grid row: the last widget placed in a row advances it, so a row can be added or
    // left out without renumbering the rest.
    int row = 0;
    grid->addWidget(l.title, row, 0);
    grid->addWidget(txtタイトル1, row++, 1, 1, 3);
    // Each button under its word of the caption: the words are drawn over
    // the buttons, which stand apart enough for them.
    auto* opts = new QHBoxLayout;
    opts->setSpacing(40);
    opts->addWidget(Opt左);
    opts->addWidget(Opt中央);
    opts->addWidget(Opt右);
    opts->addStretch(1);
    l.position->wordsOver = {Opt左, Opt中央, Opt右};
    // The caption spans all four columns, as its first word starts over the labels while the
    // others are painted over the buttons further right. A narrower label would clip them.
    grid->addWidget(l.position, row++, 0, 1, 4);
    grid->addLayout(opts, row++, 1, 1, 3);
    for (auto [lbl, box] : {std::pair{l.tm, numTM}, std::pair{l.lm, numLM}, std::pair{static_cast<QLabel*>(lblT1), numT1}}) {
        box->setFixedWidth(70);
        grid->addWidget(lbl, row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->addWidget(l.fontHead, row, 1);
    grid->addWidget(l.sizeHead, row++, 2);
    // Pass nullptr as extra for a group without a check box; column 3 then stays empty.
    auto fontRow = [&](QLabel* lbl, ImText* font, ImText* size, QCheckBox* extra) {
        size->setFixedWidth(50);
        grid->addWidget(lbl, row, 0);
        grid->addWidget(font, row, 1);
        grid->addWidget(size, row, 2);
        if (extra)
            grid->addWidget(extra, row, 3);
        ++row;
    };
    fontRow(l.自社名, txt自社名フォント, txt自社名サイズ, chk自社名太字);
    fontRow(l.自社情報, txt自社情報フォント, txt自社情報サイズ, Chk自社情報印刷);
    fontRow(l.顧客名, txt顧客名フォント, txt顧客名サイズ, chk顧客名太字);
    fontRow(l.顧客情報, txt顧客情報フォント, txt顧客情報サイズ, nullptr);
    for (auto [lbl, pic] : {std::pair{l.rule, Pic罫線色}, std::pair{l.titleColour, Picタイトル文字色}}) {
        // A swatch the member does not have takes up no row.
        if (!pic)
            continue;
        pic->setFixedSize(60, 22);
        // The colour captions are long, so they run over columns 0 and 1 and the swatch stands in
        // the size column.
        grid->addWidget(lbl, row, 0, 1, 2);
        grid->addWidget(pic, row++, 2);
    }
    grid->addWidget(l.stamps, row, 0);
    auto* stamps = new QHBoxLayout;
    for (ImText* t : {txt印鑑1, txt印鑑2, txt印鑑3, txt印鑑4}) {
        t->setFixedWidth(60);
        stamps->addWidget(t);
    }
    grid->addLayout(stamps, row++, 1, 1, 3);
    left->addStretch(1);
    // Aligned to the top, the picture keeps its size hint instead of being stretched to the height
    // of the form.
    outer->addWidget(Picture1, 0, Qt::AlignTop);
}

namespace {

// A dotted guide line on the page picture.
class GuideLine : public QWidget {
public:
    // Takes the ends in twips from the parent's corner. The thin side would come out as 0, which
    // would leave nothing to paint, so it is raised to 1. At 15 twips a pixel, (840,0)-(840,300)
    // becomes a widget at x 56, 1 wide and 20 high.
    GuideLine(const QLine& twips, QWidget* parent) : QWidget(parent)
    {
        const int x1 = vk::sys::twipsToPixels(twips.x1(), parent), y1 = vk::sys::twipsToPixels(twips.y1(), parent);
        const int x2 = vk::sys::twipsToPixels(twips.x2(), parent), y2 = vk::sys::twipsToPixels(twips.y2(), parent);
        setGeometry(std::min(x1, x2), std::min(y1, y2), std::max(1, std::abs(x2 - x1)), std::max(1, std::abs(y2 - y1)));
        // Mouse events go through the line to the widget beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // The direction is read from the widget's shape: wider than high is a horizontal line,
        // anything else a vertical one.
        if (width() > height())
            p.drawLine(0, 0, width() - 1, 0);
        else
            p.drawLine(0, 0, 0, height() - 1);
    }
};

}  // namespace

// The height of a row of the placed settings panel (its rows stand 360 apart).
constexpr int kRowHeight = 330;

// The form as its layout has it, in twips: a 3D panel over the whole client
// area with the page picture and its tags, the settings panel and the
// buttons. Check boxes show only their box, their captions stand to their
// left as labels.
void SetPrn::placeOnForm(const Labels& l, const SetPrnPlacement& at)
{
    const auto px = [this](int twips) { return twipsToPixels(twips, this); };
    // Converts width and height rather than the right and bottom edges, because QRect's right() is
    // left + width - 1 and would lose a twip.
    const auto rect = [&](const QRect& t) { return QRect(px(t.left()), px(t.top()), px(t.width()), px(t.height())); };
    // Set before the captions are placed: they inherit this font, and caption() measures their
    // text with it.
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));

    auto* frame = new ImContainer3D(this);
    frame->setObjectName(QStringLiteral("ImContainer3D1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // The size is fixed because everything inside stands at absolute coordinates and would not
    // follow a resize.
    setFixedSize(px(at.client.width()), px(at.client.height()));

    // The picture, unscaled from its corner, and its tags.
    Picture1->setParent(frame);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The image may be slightly larger than this label and is then cut at the right and bottom.
    // For a picture 5115 twips wide, 341 pixels at 15 twips each, an image of 345 loses 4.
    Picture1->setGeometry(rect(at.picture));
    // Tags are children of the picture, so their rectangles count from its corner, not from the
    // form's.
    auto tag = [&](const QString& caption, const QRect& where, bool framed) {
        auto* t = new QLabel(caption, Picture1);
        t->setObjectName(QStringLiteral("Tag") + caption);
        t->setGeometry(rect(where));
        QFont f = t->font();
        f.setPointSizeF(9);
        t->setFont(f);
        if (framed) {
            t->setAlignment(Qt::AlignCenter);
            t->setFrameShape(QFrame::Box);
            t->setAutoFillBackground(true);
        }
        t->setStyleSheet(framed ? QStringLiteral("QLabel { color: #0000c0; background: #ffffe1; border: 1px solid #0000c0; }")
                                : QStringLiteral("QLabel { color: #c00000; }"));
    };
    tag(QStringLiteral("顧客名"), at.顧客名, true);
    tag(QStringLiteral("顧客情報"), at.顧客情報, true);
    tag(QStringLiteral("自社情報"), at.自社情報, true);
    tag(QStringLiteral("自社名"), at.自社名, true);
    (new GuideLine(at.tmGuide, Picture1))->setObjectName(QStringLiteral("GuideTM"));
    tag(QStringLiteral("TM"), at.tmLabel, false);
    tag(QStringLiteral("タイトル"), at.titleLabel, false);
    tag(QStringLiteral("LM"), at.lmLabel, false);
    (new GuideLine(at.lmGuide, Picture1))->setObjectName(QStringLiteral("GuideLM"));
    for (const auto& [caption, where] : at.moreTags)
        tag(caption, where, false);

    // The settings panel; its labels in dark teal, the size and font boxes tinted.
    auto* panel = new ImContainer3D(frame);
    panel->setObjectName(QStringLiteral("ImContainer3D2"));
    panel->setGeometry(rect(at.panel));
    // Moves a control into the panel and places it in panel coordinates. The parent is changed
    // first, since setParent puts the widget at (0, 0). Null is skipped, which lets the calls
    // below name swatches the member lacks. Controls hidden by the constructor are placed but not
    // shown.
    auto put = [&](QWidget* w, int left, int top, int width, int height = kRowHeight) {
        if (!w)
            return;
        w->setParent(panel);
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    auto caption = [&](QLabel* lbl, int left, int top, int width, bool fit = true) {
        if (!lbl)
            return;
        put(lbl, left, top, width);
        QPalette pal = lbl->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 64, 64));
        lbl->setPalette(pal);
        lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A caption longer than its room is set smaller, never cut.
        QFont f = lbl->font();
        // Goes down by half points and stops at 8 even if the text is still too wide. The label's
        // width must already be set, which put() has done.
        while (fit && f.pointSizeF() > 8 && QFontMetrics(f).horizontalAdvance(lbl->text()) > lbl->width())
            f.setPointSizeF(f.pointSizeF() - 0.5);
        lbl->setFont(f);
    };
    // For captions beside check boxes. The 600 is provisional: adjustSize() fits the width to the
    // text, and the row height is then restored so that the words stay centred on the row.
    auto boxCaption = [&](const QString& text, int left, int top) {
        auto* lbl = new QLabel(text, panel);
        caption(lbl, left, top, 600, false);
        lbl->adjustSize();
        lbl->resize(lbl->width(), px(kRowHeight));
        lbl->show();
        return lbl;
    };

    const SetPrnPlacement::Rows& r = at.rows;
    caption(l.title, 180, r.title.top(), 900);
    put(txtタイトル1, r.title.left(), r.title.top(), r.title.width());
    caption(lblT1, r.t1Caption.x(), r.t1Caption.y(), 300);
    put(numT1, r.t1.x(), r.t1.y(), 600);
    caption(l.position, 180, r.positionTop, 4485);
    // Counted from the caption's own left edge at 180, ending 2 pixels before each button. For the
    // first, 2100 - 180 = 1920 twips, 128 pixels at 15 twips each, gives 126. Changing a button's
    // left below means changing it here too.
    l.position->wordEnds = {px(2100 - 180) - 2, px(3240 - 180) - 2, px(4020 - 180) - 2};
    // A button 300 high set 15 lower stands in the middle of the 330 row.
    put(Opt左, 2100, r.positionTop + 15, 240, 300);
    put(Opt中央, 3240, r.positionTop + 15, 240, 300);
    put(Opt右, 4020, r.positionTop + 15, 240, 300);
    // The caption starts at 180, so a width of x - 200 ends it 20 twips before the box. The swatch
    // captions below use 220 and end 40 before theirs.
    caption(l.tm, 180, r.tm.y(), r.tm.x() - 200);
    put(numTM, r.tm.x(), r.tm.y(), 600);
    caption(l.lm, 180, r.lm.y(), r.lm.x() - 200);
    put(numLM, r.lm.x(), r.lm.y(), 600);
    caption(l.rule, 180, r.ruleTop, r.swatchLeft - 220);
    put(Pic罫線色, r.swatchLeft, r.ruleTop, 1335, 315);
    put(num白紙罫線色, r.swatchLeft + 1380, r.ruleTop, 1200);
    caption(l.titleColour, 180, r.titleColourTop, r.swatchLeft - 220);
    put(Picタイトル文字色, r.swatchLeft, r.titleColourTop, 1335, 315);
    put(numタイトル文字色, r.swatchLeft + 1380, r.titleColourTop, 1200);
    caption(l.sizeHead, 1260, r.headsTop, 600);
    caption(l.fontHead, 2640, r.headsTop, 900);
    // The order must match groupTops, which is read by the same index and needs an entry for each
    // group. 自社情報 has nullptr here because its check box is a print switch, placed in a row of its
    // own further down.
    const QList<std::tuple<QLabel*, ImText*, ImText*, QCheckBox*>> groups = {
        {l.自社名, txt自社名サイズ, txt自社名フォント, chk自社名太字},
        {l.自社情報, txt自社情報サイズ, txt自社情報フォント, nullptr},
        {l.顧客名, txt顧客名サイズ, txt顧客名フォント, chk顧客名太字},
        {l.顧客情報, txt顧客情報サイズ, txt顧客情報フォント, nullptr}};
    for (int i = 0; i < groups.size(); ++i) {
        const auto& [lbl, size, font, bold] = groups[i];
        const int top = r.groupTops[i];
        caption(lbl, 180, top, 1050);
        put(size, 1260, top, 495);
        put(font, 1845, top, 2475);
        size->setBackColor(0xF9F0CC);
        font->setBackColor(0xF9F0CC);
        if (bold) {
            // The caption becomes a separate label, so a click on the word does not toggle the
            // box.
            bold->setText(QString());
            boxCaption(QStringLiteral("太字"), r.boldCaptionLeft, top);
            put(bold, r.boldLeft, top, 240);
        }
    }
    l.stamps->setText(r.stampsCaption);
    caption(l.stamps, 180, r.stampsTop, 1600);
    const QList<ImText*> stamps{txt印鑑1, txt印鑑2, txt印鑑3, txt印鑑4};
    for (int i = 0; i < 4; ++i) {
        // Exactly four rectangles are used as given, except for their height, which put() takes
        // from the row. Otherwise the boxes stand in one row at 1080, 2100, 3120 and 4140, 60
        // twips apart.
        if (r.stampBoxes.size() == 4)
            put(stamps[i], r.stampBoxes[i].left(), r.stampBoxes[i].top(), r.stampBoxes[i].width());
        else
            put(stamps[i], 1080 + i * 1020, r.stampsTop, 960);
    }
    Chk自社情報印刷->setText(QString());
    boxCaption(QStringLiteral("自社情報印刷"), r.printCaptionLeft, at.printRowTop);
    put(Chk自社情報印刷, r.printLeft, at.printRowTop, 240);

    // Five buttons in a row: ヒント, クリア, 登録, 読込, 閉じる.
    int left = at.buttonsLeft;
    int i = 0;
    // This order is also the order of at.buttons, whose rectangles are used when there are exactly
    // five. Otherwise each button starts 780 after the last and is 795 wide, so neighbours share
    // 15 twips: from 7080 the next stands at 7860.
    for (CmdButton* b : {cmdHint, cmdクリア, cmd登録, cmd読込, cmd閉じる}) {
        b->setParent(frame);
        if (at.buttons.size() == 5)
            b->setGeometry(rect(at.buttons[i++]));
        else
            b->setGeometry(px(left), px(at.buttonsTop), px(795), px(855));
        left += 780;
    }
}
