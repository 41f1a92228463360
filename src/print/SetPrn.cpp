#include "print/SetPrn.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/sys/Format.h"
#include "print/PrintRecord.h"
#include "print/common/EstimateBody.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

using namespace vk::input;

namespace {

const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");

SetPrnParams member(const char* form, const char* key, const char* subject, const char* caption,
                    bool position, bool titleColour, const char* ruleLabel)
{
    SetPrnParams p;
    p.formName = QString::fromUtf8(form);
    p.key = QString::fromUtf8(key);
    p.subject = QString::fromUtf8(subject);
    p.caption = QString::fromUtf8(caption);
    p.hasPosition = position;
    p.hasTitleColour = titleColour;
    p.ruleLabel = QString::fromUtf8(ruleLabel);
    return p;
}

// The plain-paper members: black rules unless the user picks a colour.
SetPrnParams plainPaper(SetPrnParams p)
{
    p.clearRuleColour = 0;
    p.nullRuleColourKeeps = true;
    return p;
}

// The forms of the unit-price lists A4 Types F and G: a portrait A4 page
// picture on the left.
SetPrnPlacement unitPriceForm(const QRect& 自社情報, const QRect& 自社名, int lmGuideEnd)
{
    SetPrnPlacement a;
    a.client = QSize(11235, 7770);
    a.picture = QRect(240, 240, 5115, 7095);
    a.image = QSize(345, 474);
    a.panel = QRect(5520, 240, 5475, 6225);
    a.printRowTop = 5760;
    a.buttonsTop = 6615;
    a.buttonsLeft = 7080;
    a.顧客名 = QRect(540, 780, 1995, 315);
    a.顧客情報 = QRect(540, 525, 1995, 255);
    a.自社情報 = 自社情報;
    a.自社名 = 自社名;
    a.tmGuide = QLine(840, 0, 840, 300);
    a.tmLabel = QRect(360, 60, 495, 255);
    a.titleLabel = QRect(4020, 120, 915, 240);
    a.lmLabel = QRect(60, 2520, 375, 255);
    a.lmGuide = QLine(0, 2400, lmGuideEnd, 2400);
    return a;
}

// The form of A5 Type A: a landscape A5 page picture over the buttons' row.
SetPrnPlacement a5Form()
{
    SetPrnPlacement a;
    a.client = QSize(11580, 6270);
    a.picture = QRect(180, 180, 5535, 3795);
    a.image = QSize(370, 256);
    a.panel = QRect(5880, 180, 5475, 4905);
    a.printRowTop = 4500;
    a.buttonsTop = 5235;
    a.buttonsLeft = 7440;
    a.顧客名 = QRect(300, 720, 1995, 255);
    a.顧客情報 = QRect(300, 465, 1995, 255);
    a.自社情報 = QRect(3180, 1140, 1935, 375);
    a.自社名 = QRect(3180, 840, 1935, 255);
    a.tmGuide = QLine(660, 0, 660, 300);
    a.tmLabel = QRect(120, 60, 495, 255);
    a.titleLabel = QRect(3720, 120, 795, 240);
    a.lmLabel = QRect(60, 2520, 375, 255);
    a.lmGuide = QLine(0, 2400, 350, 2400);
    return a;
}

// The form of A5 Type B: A5 Type A's with the title text colour under the
// rule colour, the font groups lower and Ｔ1 beside the title.
SetPrnPlacement a5bForm()
{
    SetPrnPlacement a;
    a.client = QSize(11235, 7845);
    a.picture = QRect(180, 180, 5235, 3675);
    a.image = QSize(355, 243);
    a.panel = QRect(5580, 180, 5475, 6345);
    a.printRowTop = 5880;
    a.buttonsTop = 6675;
    a.buttonsLeft = 7140;
    a.顧客名 = QRect(420, 720, 1995, 255);
    a.顧客情報 = QRect(420, 465, 1995, 255);
    a.自社情報 = QRect(3060, 1080, 1755, 435);
    a.自社名 = QRect(3060, 840, 1755, 255);
    a.tmGuide = QLine(960, 0, 960, 300);
    a.tmLabel = QRect(1080, 60, 375, 255);
    a.titleLabel = QRect(4020, 60, 915, 240);
    a.lmLabel = QRect(60, 2520, 375, 255);
    a.lmGuide = QLine(0, 2400, 380, 2400);
    a.rows.t1Caption = QPoint(2880, 240);
    a.rows.t1 = QPoint(3360, 240);
    a.rows.swatchLeft = 3060;
    a.rows.headsTop = 2880;
    a.rows.groupTops = {3180, 3540, 3900, 4260};
    a.rows.stampsTop = 4740;
    a.rows.stampBoxes = {QRect(1260, 4740, 660, 0), QRect(1980, 4740, 660, 0), QRect(2700, 4740, 660, 0),
                         QRect(3420, 4740, 660, 0)};
    return a;
}

// The form of the stationery Q-707: a portrait picture of the blank sheet,
// the margins with Ｔ1 at the top of the panel, the four stamp titles one
// under the other.
SetPrnPlacement q707Form()
{
    SetPrnPlacement a;
    a.client = QSize(11340, 7710);
    a.picture = QRect(180, 180, 5235, 7335);
    a.image = QSize(357, 492);
    a.panel = QRect(5580, 180, 5535, 6165);
    a.printRowTop = 3720;
    a.buttonsTop = 6660;
    a.buttonsLeft = 7440;
    a.buttons = {QRect(7440, 6660, 795, 780), QRect(8220, 6660, 730, 780), QRect(8940, 6660, 730, 780),
                 QRect(9660, 6660, 730, 780), QRect(10380, 6660, 720, 780)};
    a.顧客情報 = QRect(360, 420, 1815, 375);
    a.顧客名 = QRect(360, 840, 1815, 255);
    a.自社名 = QRect(3240, 780, 1635, 315);
    a.自社情報 = QRect(3240, 1140, 1695, 375);
    a.titleLabel = QRect(600, 180, 915, 255);
    a.tmGuide = QLine(1440, 0, 1440, 240);
    a.tmLabel = QRect(2520, 60, 495, 255);
    a.lmLabel = QRect(60, 2820, 495, 255);
    a.lmGuide = QLine(0, 2700, 480, 2700);
    a.moreTags = {{QStringLiteral("印鑑タイトル"), QRect(3720, 1620, 1035, 255)},
                  {QStringLiteral("T1"), QRect(1620, 0, 375, 255)}};
    a.rows.title = QRect(1200, 180, 2355, 0);
    a.rows.t1Caption = QPoint(2820, 660);
    a.rows.t1 = QPoint(3240, 660);
    a.rows.lm = QPoint(2115, 660);
    a.rows.tm = QPoint(2115, 1020);
    a.rows.headsTop = 1860;
    a.rows.groupTops = {2160, 2520, 2880, 3240};
    a.rows.boldCaptionLeft = 4500;
    a.rows.boldLeft = 5100;
    a.rows.printLeft = 5100;
    a.rows.stampsCaption = QStringLiteral("印鑑欄タイトル");
    a.rows.stampsTop = 3840;
    a.rows.stampBoxes = {QRect(300, 4200, 870, 0), QRect(300, 4560, 870, 0), QRect(300, 4920, 870, 0),
                         QRect(300, 5280, 870, 0)};
    return a;
}

QList<SetPrnParams> makeMembers()
{
    QList<SetPrnParams> m;
    m << plainPaper(member("SetPrnMA4", "MA4", "A4白紙 伝票設定", "見積書　A4 Type A", true, false, "白紙用紙の罫線の色"));
    m << member("SetPrnMA4B", "MA4B", "A4 Type B 伝票設定", "見積書　A4 Type B", true, true,
                "罫線、タイトルバックの色");
    // Types C, D and E show every control of the family, Ｔ1 with its label
    // included; D and E print without the customer's address block.
    const QStringList wideGroups{QStringLiteral("自社名"), QStringLiteral("自社情報"), QStringLiteral("顧客名")};
    SetPrnParams c = member("SetPrnMA4C", "MA4C", "A4 Type C 伝票設定", "見積書　A4 Type C", true, true,
                            "罫線、タイトルバックの色");
    c.showT1 = true;
    c.showT1Label = true;
    m << c;
    SetPrnParams d = member("SetPrnMA4D", "MA4D", "A4 Type D 伝票設定", "見積書　A4 Type D", true, true, "罫線の色");
    d.showT1 = true;
    d.showT1Label = true;
    d.pictureGroups = wideGroups;
    m << d;
    SetPrnParams e = member("SetPrnMA4E", "MA4E", "A4 Type E 伝票設定", "見積書　A4 Type E", true, true,
                            "罫線、タイトルバックの色");
    e.showT1 = true;
    e.showT1Label = true;
    e.pictureGroups = wideGroups;
    m << e;
    // Types F and G and A5 Type A: plain paper, the stamp titles kept but
    // not shown, each form as its layout has it.
    SetPrnParams f = plainPaper(member("SetPrnMA4F", "MA4F", "A4 Type F 伝票設定", "見積書　A4白紙 Type F", true,
                                       false, "白紙用紙の罫線の色"));
    f.showStamps = false;
    f.placement = unitPriceForm(QRect(3180, 1200, 1575, 315), QRect(3180, 900, 1575, 255), 530);
    m << f;
    SetPrnParams g = plainPaper(member("SetPrnMA4G", "MA4G", "A4 Type G 伝票設定", "見積書　A4白紙 Type G", true,
                                       false, "白紙用紙の罫線の色"));
    g.showStamps = false;
    g.placement = unitPriceForm(QRect(3180, 1140, 1575, 375), QRect(3180, 840, 1575, 255), 510);
    m << g;
    SetPrnParams a5 = plainPaper(
        member("SetPrnMA5", "MA5", "A5白紙 伝票設定", "見積書　A5白紙 Type A", true, false, "白紙用紙の罫線の色"));
    a5.showStamps = false;
    a5.placement = a5Form();
    m << a5;
    SetPrnParams a5b = member("SetPrnMA5B", "MA5B", "A5白紙 Type B 伝票設定", "見積書　A5", true, true,
                              "罫線、タイトルバックの色");
    a5b.showT1 = true;
    a5b.showStamps = false;
    a5b.placement = a5bForm();
    m << a5b;
    SetPrnParams q = member("SetPrnQ707", "Q707", "Q-707 伝票設定", "見積書 Q-707", false, false, "");
    q.showT1 = true;
    q.showT1Label = true;
    q.preprinted = true;
    q.placement = q707Form();
    m << q;
    return m;
}

// Every member is a form of its own name. A layout that brings a form of its
// own under the member's name keeps it, whichever registers first.
struct Registrar {
    Registrar()
    {
        for (const SetPrnParams& p : SetPrnMembers()) {
            if (!vk::Forms::isRegistered(p.formName))
                vk::Forms::registerFactory(p.formName, [p] { return new SetPrn(p); });
        }
    }
} registrar;

// A point size as the size box shows it: the shortest form ("16", "10.5").
QString sizeText(double points)
{
    return vk::sys::FormatNumber(points, QStringLiteral("0.#"));
}

// A size box's text as a size: 1 to 72 points with at most one decimal.
bool parseSize(const QString& text, double* out)
{
    double v = 0;
    if (!vk::sys::ParseNumber(text, &v) || v < 1 || v > 72)
        return false;
    const double tenths = v * 10.0;
    if (std::fabs(tenths - std::round(tenths)) > 1e-6)
        return false;
    *out = v;
    return true;
}

// A sketch of a portrait page with the places of the four header groups,
// for a layout without a report of its own.
QPixmap sketchPicture()
{
    QPixmap pm(210, 297);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(Qt::gray, 1));
    p.drawRect(0, 0, 209, 296);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawLine(0, 14, 209, 14);
    p.drawLine(14, 0, 14, 296);
    p.setPen(Qt::black);
    p.drawText(QRect(16, 2, 30, 12), QStringLiteral("TM"));
    p.drawText(QRect(1, 20, 14, 12), QStringLiteral("LM"));
    p.drawText(QRect(120, 20, 80, 16), Qt::AlignCenter, QStringLiteral("タイトル"));
    auto frame = [&](const QRect& r, const QString& t) {
        p.setPen(QPen(Qt::blue, 1));
        p.drawRect(r);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, t);
    };
    frame(QRect(20, 45, 90, 22), QStringLiteral("顧客名"));
    frame(QRect(20, 70, 90, 30), QStringLiteral("顧客情報"));
    frame(QRect(120, 60, 80, 20), QStringLiteral("自社名"));
    frame(QRect(120, 82, 80, 30), QStringLiteral("自社情報"));
    p.setPen(QPen(Qt::lightGray, 1));
    for (int y = 130; y < 280; y += 10)
        p.drawLine(20, y, 200, y);
    return pm;
}

}  // namespace

QPixmap LayoutPicture(const SetPrnParams& params)
{
    using namespace vk::rpt;
    const LayoutReportMaker make = LayoutReport(params.key);
    std::unique_ptr<Report> report = make ? make() : nullptr;
    if (!report)
        return sketchPicture();

    // The page drawn from the report's design: the first page's header, as
    // many rows as the sheet holds, the footer. At 1.3 pixels a millimetre
    // with the tags drawn on it; a member with a form of its own places its
    // tags over the picture and gets the page filling its image, laid out
    // as its first page prints, with sample texts where the blocks print.
    // The sheet and the margins are those the layout is designed for.
    const PageSetup page = report->designedPage();
    const QSizeF sheet = SheetSizeTwips(page);
    double scale = vk::sys::MmToTwips(1) / 1.3;  // twips a pixel
    const double top = page.topMargin, left = page.leftMargin, bottom = page.bottomMargin;
    QSize image(int(std::lround(sheet.width() / scale)), int(std::lround(sheet.height() / scale)));
    auto* body = params.placement ? dynamic_cast<RptEstimateBody*>(report.get()) : nullptr;
    if (params.placement) {
        image = params.placement->image;
        if (body) {
            const RptEstimateBody::Geometry& g = body->geometry();
            body->PlaceFirstPage();
            body->Detail.height = g.detailHeight;
            for (const auto& [name, sample] : {std::pair{"txt顧客名", "株式会社見本商事"}, std::pair{"txt敬称", "御中"},
                                               std::pair{"txt顧客情報", "〒000-0000 見本県見本市1-2-3"},
                                               std::pair{"txt自社名", "見本工業株式会社"},
                                               std::pair{"txt自社情報", "〒000-0000 見本県見本市4-5-6"},
                                               std::pair{"txtCday", "令和 06年04月01日"}, std::pair{"txtNo", "1024"},
                                               std::pair{"txt件名", "見本一式"}, std::pair{"txt合計金額", "¥123,456"},
                                               std::pair{"txt商品名", "見本品"}, std::pair{"txt単価", "1,000"},
                                               std::pair{"txt数量", "1"}, std::pair{"txt金額", "1,000"}}) {
                if (TextBox* t = body->textBox(QString::fromUtf8(name)))
                    t->text = QString::fromUtf8(sample);
            }
        }
        scale = std::max(sheet.width() / image.width(), sheet.height() / image.height());
    }
    QPixmap pm(image);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto rect = [&](double x, double y, const Control* c) {
        return QRectF((x + c->left) / scale, (y + c->top) / scale, c->width / scale, c->height / scale);
    };
    auto drawSection = [&](const Section& s, double y) {
        for (const Control* c : s.controls()) {
            if (!c->visible)
                continue;
            switch (c->kind()) {
            case Control::Kind::Line: {
                const auto* l = static_cast<const Line*>(c);
                p.setPen(QPen(QColor(90, 90, 90), 0));
                p.drawLine(QPointF((left + l->x1) / scale, (y + l->y1) / scale),
                           QPointF((left + l->x2) / scale, (y + l->y2) / scale));
                break;
            }
            case Control::Kind::Shape:
                p.setPen(QPen(QColor(90, 90, 90), 0));
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect(left, y, c));
                break;
            case Control::Kind::Label:
            case Control::Kind::TextBox: {
                const auto* t = static_cast<const TextControl*>(c);
                const QRectF r = rect(left, y, c);
                if (t->backStyle == BackStyle::Normal)
                    p.fillRect(r, WinColor(t->backColor));
                if (params.preprinted && c->kind() == Control::Kind::TextBox) {
                    // The printed box of the stationery that the value goes into.
                    p.setPen(QPen(QColor(170, 170, 170), 0));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r);
                }
                // Texts as grey strokes the length of what they hold.
                const QString text = c->kind() == Control::Kind::Label ? static_cast<const Label*>(c)->caption
                                                                       : static_cast<const TextBox*>(c)->text;
                if (text.trimmed().isEmpty())
                    break;
                const double h = std::max(1.0, t->font.size * 20 / scale * 0.6);
                const double w = std::min(r.width(), text.size() * t->font.size * 20 / scale * 0.8);
                const double x = t->alignment == Align::Right    ? r.right() - w
                                 : t->alignment == Align::Center ? r.center().x() - w / 2
                                                                 : r.left();
                p.fillRect(QRectF(x, r.top() + (r.height() - h) / 2, w, h),
                           t->backStyle == BackStyle::Normal ? QColor(Qt::white) : QColor(150, 150, 150));
                break;
            }
            }
        }
    };
    drawSection(report->PageHeader, top);
    const double footerTop = sheet.height() - bottom - report->PageFooter.height;
    double y = top + report->PageHeader.height;
    if (report->Detail.height > 0) {
        for (; y + report->Detail.height <= footerTop; y += report->Detail.height)
            drawSection(report->Detail, y);
    }
    drawSection(report->PageFooter, footerTop);
    if (params.placement)
        return pm;

    // The margins and the title.
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawLine(QPointF(0, top / scale), QPointF(pm.width(), top / scale));
    p.drawLine(QPointF(left / scale, 0), QPointF(left / scale, pm.height()));
    p.setPen(Qt::red);
    p.drawText(QRectF(left / scale + 3, 0, 30, top / scale), Qt::AlignVCenter, QStringLiteral("TM"));
    p.drawText(QRectF(0, top / scale + 2, left / scale, 14), Qt::AlignCenter, QStringLiteral("LM"));
    if (const Control* title = report->control(QStringLiteral("lblタイトル"))) {
        // Left of the title's box, on its line; right of it where the sheet
        // leaves no room on the left.
        const QRectF r = rect(left, top, title);
        const double h = std::max(12.0, r.height());
        if (r.left() >= 62)
            p.drawText(QRectF(r.left() - 62, r.top(), 60, h), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("タイトル"));
        else
            p.drawText(QRectF(r.right() + 2, r.top(), 60, h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("タイトル"));
    }
    // The header groups the layout settings shape, framed on whole pixels.
    f.setPixelSize(9);
    p.setFont(f);
    for (const QString& group : params.pictureGroups) {
        const Control* c = report->control(QStringLiteral("txt") + group);
        if (!c)
            continue;
        const QRect r = rect(left, top, c).toRect();
        p.setPen(QPen(Qt::blue, 1));
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawRect(r);
        p.setPen(Qt::blue);
        p.drawText(r, Qt::AlignCenter, group);
    }
    return pm;
}

const QList<SetPrnParams>& SetPrnMembers()
{
    static const QList<SetPrnParams> members = makeMembers();
    return members;
}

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
    QVector<QWidget*> wordsOver;

protected:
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
        const int baseline = (height() + fm.ascent() - fm.descent()) / 2;
        p.drawText(0, baseline, words[0]);
        for (int i = 1; i < words.size(); ++i) {
            const int w = fm.horizontalAdvance(words[i]);
            if (wordsOver.isEmpty()) {
                p.drawText(wordEnds[i - 1] - w, baseline, words[i]);
            } else {
                QWidget* b = wordsOver[i - 1];
                const int centre = mapFromGlobal(b->mapToGlobal(QPoint(b->width() / 2, 0))).x();
                p.drawText(centre - w / 2, baseline, words[i]);
            }
        }
    }
};

}  // namespace

// The labels of the form, kept for its arrangement.
struct SetPrn::Labels {
    QLabel *title, *tm, *lm, *fontHead, *sizeHead;
    PositionCaption* position;
    QLabel *自社名, *自社情報, *顧客名, *顧客情報;
    QLabel *rule = nullptr, *titleColour = nullptr, *stamps;
};

SetPrn::SetPrn(const SetPrnParams& params) : vk::Form(params.formName), p_(params)
{
    setWindowTitle(p_.caption);

    auto name = [](QWidget* w, const char* n) {
        w->setObjectName(QString::fromUtf8(n));
        return w;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };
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
    l.position = new PositionCaption(QStringLiteral("タイトル位置　　左　　　　中央　　　右"), this);
    Opt左 = static_cast<QRadioButton*>(name(new QRadioButton(this), "Opt左"));
    Opt中央 = static_cast<QRadioButton*>(name(new QRadioButton(this), "Opt中央"));
    Opt右 = static_cast<QRadioButton*>(name(new QRadioButton(this), "Opt右"));
    position_ = new QButtonGroup(this);
    position_->addButton(Opt左);
    position_->addButton(Opt中央);
    position_->addButton(Opt右);
    for (QWidget* w : {static_cast<QWidget*>(l.position), static_cast<QWidget*>(Opt左),
                       static_cast<QWidget*>(Opt中央), static_cast<QWidget*>(Opt右)})
        w->setVisible(p_.hasPosition);

    l.tm = label(QStringLiteral("トップマージン(TM)"));
    number(numTM, "numTM", -99999, 99999, "####0");
    l.lm = label(QStringLiteral("レフトマージン(LM)"));
    number(numLM, "numLM", -99999, 99999, "####0");
    lblT1 = label(QStringLiteral("Ｔ1"));
    lblT1->setObjectName("lblT1");
    number(numT1, "numT1", -99999, 99999, "####0");
    numT1->setVisible(p_.showT1);
    lblT1->setVisible(p_.showT1Label);

    l.fontHead = label(QStringLiteral("フォント"));
    l.sizeHead = label(QStringLiteral("サイズ"));
    auto fontGroup = [&](QLabel*& lbl, const QString& caption, ImText*& font, const char* fontName, ImText*& size,
                         const char* sizeName) {
        lbl = label(caption);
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
    if (p_.hasPosition)
        l.rule = swatch(Pic罫線色, "Pic罫線色", num白紙罫線色, "num白紙罫線色", p_.ruleLabel, true);
    if (p_.hasTitleColour)
        l.titleColour = swatch(Picタイトル文字色, "Picタイトル文字色", numタイトル文字色, "numタイトル文字色",
                               QStringLiteral("タイトル文字の色"), p_.showTitleColour);

    l.stamps = label(QStringLiteral("印鑑欄"));
    l.stamps->setObjectName("lbl印鑑欄");
    for (auto [box, n] : {std::pair{&txt印鑑1, "txt印鑑1"}, std::pair{&txt印鑑2, "txt印鑑2"},
                          std::pair{&txt印鑑3, "txt印鑑3"}, std::pair{&txt印鑑4, "txt印鑑4"}})
        text(*box, n)->setVisible(p_.showStamps);
    l.stamps->setVisible(p_.showStamps);

    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(LayoutPicture(p_));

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
    grid->addWidget(l.position, row++, 0, 1, 4);
    grid->addLayout(opts, row++, 1, 1, 3);
    for (auto [lbl, box] : {std::pair{l.tm, numTM}, std::pair{l.lm, numLM}, std::pair{static_cast<QLabel*>(lblT1), numT1}}) {
        box->setFixedWidth(70);
        grid->addWidget(lbl, row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->addWidget(l.fontHead, row, 1);
    grid->addWidget(l.sizeHead, row++, 2);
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
        if (!pic)
            continue;
        pic->setFixedSize(60, 22);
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
    outer->addWidget(Picture1, 0, Qt::AlignTop);
}

namespace {

// A dotted guide line on the page picture.
class GuideLine : public QWidget {
public:
    GuideLine(const QLine& twips, QWidget* parent) : QWidget(parent)
    {
        const int x1 = vk::sys::twipsToPixels(twips.x1(), parent), y1 = vk::sys::twipsToPixels(twips.y1(), parent);
        const int x2 = vk::sys::twipsToPixels(twips.x2(), parent), y2 = vk::sys::twipsToPixels(twips.y2(), parent);
        setGeometry(std::min(x1, x2), std::min(y1, y2), std::max(1, std::abs(x2 - x1)), std::max(1, std::abs(y2 - y1)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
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
    const auto rect = [&](const QRect& t) { return QRect(px(t.left()), px(t.top()), px(t.width()), px(t.height())); };
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));

    auto* frame = new ImContainer3D(this);
    frame->setObjectName(QStringLiteral("ImContainer3D1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(px(at.client.width()), px(at.client.height()));

    // The picture, unscaled from its corner, and its tags.
    Picture1->setParent(frame);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setGeometry(rect(at.picture));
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
        while (fit && f.pointSizeF() > 8 && QFontMetrics(f).horizontalAdvance(lbl->text()) > lbl->width())
            f.setPointSizeF(f.pointSizeF() - 0.5);
        lbl->setFont(f);
    };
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
    l.position->wordEnds = {px(2100 - 180) - 2, px(3240 - 180) - 2, px(4020 - 180) - 2};
    put(Opt左, 2100, r.positionTop + 15, 240, 300);
    put(Opt中央, 3240, r.positionTop + 15, 240, 300);
    put(Opt右, 4020, r.positionTop + 15, 240, 300);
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
            bold->setText(QString());
            boxCaption(QStringLiteral("太字"), r.boldCaptionLeft, top);
            put(bold, r.boldLeft, top, 240);
        }
    }
    l.stamps->setText(r.stampsCaption);
    caption(l.stamps, 180, r.stampsTop, 1600);
    const QList<ImText*> stamps{txt印鑑1, txt印鑑2, txt印鑑3, txt印鑑4};
    for (int i = 0; i < 4; ++i) {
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
    for (CmdButton* b : {cmdHint, cmdクリア, cmd登録, cmd読込, cmd閉じる}) {
        b->setParent(frame);
        if (at.buttons.size() == 5)
            b->setGeometry(rect(at.buttons[i++]));
        else
            b->setGeometry(px(left), px(at.buttonsTop), px(795), px(855));
        left += 780;
    }
}

void SetPrn::Form_Load()
{
    Clear印刷設定();
    Read印刷設定();
}

void SetPrn::clearPosition()
{
    position_->setExclusive(false);
    Opt左->setChecked(false);
    Opt中央->setChecked(false);
    Opt右->setChecked(false);
    position_->setExclusive(true);
}

void SetPrn::setColour(QLabel* swatch, ImNumber* box, qint64 winRgb)
{
    if (!swatch || !box)
        return;
    box->setValue(winRgb);
    setWinColor(swatch, QPalette::Window, winRgb);
}

void SetPrn::Clear印刷設定()
{
    txtタイトル1->setText(QStringLiteral("見積書"));
    clearPosition();
    numT1->setValue(0);
    numTM->setValue(0);
    numLM->setValue(0);
    Chk自社情報印刷->setChecked(true);
    txt自社名サイズ->setText(QStringLiteral("16"));
    txt自社名フォント->setText(kMincho);
    chk自社名太字->setChecked(false);
    txt自社情報サイズ->setText(QStringLiteral("12"));
    txt自社情報フォント->setText(kMincho);
    txt顧客名サイズ->setText(QStringLiteral("16"));
    txt顧客名フォント->setText(kMincho);
    chk顧客名太字->setChecked(false);
    txt顧客情報サイズ->setText(QStringLiteral("11"));
    txt顧客情報フォント->setText(kMincho);
    setColour(Pic罫線色, num白紙罫線色, p_.clearRuleColour);
    setColour(Picタイトル文字色, numタイトル文字色, kClearタイトル文字色);
    for (ImText* t : {txt印鑑1, txt印鑑2, txt印鑑3, txt印鑑4})
        t->setText(QString());
}

void SetPrn::Read印刷設定()
{
    vk::Recordset rs(DataDB, QStringLiteral("select * from 印刷フォーム where 型番 = ?"), {p_.key});
    if (!rs.ok() || rs.isEmpty())
        return;
    rs.moveFirst();
    auto v = [&](const char* field) { return rs.value(QString::fromUtf8(field)); };
    auto textOr = [&](const char* field, const QString& ifNull) { return vk::nzText(v(field), ifNull); };
    auto sizeOr = [&](const char* field, const QString& ifNullOrZero) {
        const QVariant s = v(field);
        if (vk::isNullValue(s) || s.toDouble() == 0)
            return ifNullOrZero;
        return sizeText(s.toDouble());
    };
    auto flag = [&](const char* field, QCheckBox* box, std::optional<bool> ifNull) {
        const QVariant f = v(field);
        if (vk::isNullValue(f)) {
            if (ifNull)
                box->setChecked(*ifNull);
            return;
        }
        box->setChecked(vk::isTrue(f));
    };

    txtタイトル1->setText(textOr("タイトル1", QStringLiteral("見積書")));
    if (p_.hasPosition) {
        clearPosition();
        const QString pos = textOr("タイトル位置", QString());
        if (pos == QStringLiteral("左"))
            Opt左->setChecked(true);
        else if (pos == QStringLiteral("中央"))
            Opt中央->setChecked(true);
        else
            Opt右->setChecked(true);
    }
    numLM->setValue(vk::nzLong(v("LM")));
    numTM->setValue(vk::nzLong(v("TM")));
    numT1->setValue(vk::nzLong(v("T1")));
    txt自社名フォント->setText(textOr("自社名フォント", QString()));
    txt自社名サイズ->setText(sizeOr("自社名サイズ", QStringLiteral("14")));
    flag("自社名太字", chk自社名太字, std::nullopt);
    txt自社情報フォント->setText(textOr("自社情報フォント", QString()));
    txt自社情報サイズ->setText(sizeOr("自社情報サイズ", QStringLiteral("12")));
    flag("自社情報印刷", Chk自社情報印刷, true);
    txt顧客名フォント->setText(textOr("顧客名フォント", QString()));
    txt顧客名サイズ->setText(sizeOr("顧客名サイズ", QStringLiteral("14")));
    flag("顧客名太字", chk顧客名太字, std::nullopt);
    txt顧客情報フォント->setText(textOr("顧客情報フォント", QString()));
    txt顧客情報サイズ->setText(sizeOr("顧客情報サイズ", QStringLiteral("12")));
    if (p_.hasPosition) {
        // Without a stored colour a plain-paper member keeps the colour it holds.
        const qint64 held = p_.nullRuleColourKeeps ? vk::nzLong(num白紙罫線色->value()) : kClear罫線色;
        setColour(Pic罫線色, num白紙罫線色, vk::nzLong(v("白紙罫線色"), held));
    }
    if (p_.hasTitleColour)
        setColour(Picタイトル文字色, numタイトル文字色, vk::nzLong(v("タイトル文字色"), kClearタイトル文字色));
    txt印鑑1->setText(textOr("印鑑タイトル1", QString()));
    txt印鑑2->setText(textOr("印鑑タイトル2", QString()));
    txt印鑑3->setText(textOr("印鑑タイトル3", QString()));
    txt印鑑4->setText(textOr("印鑑タイトル4", QString()));
}

bool SetPrn::Entry印刷設定()
{
    // Every value is checked before the question; a wrong one keeps the dialog as it is.
    struct SizeBox {
        ImText* box;
        const char* field;
        double ifEmpty;
        const char* subject;
    };
    const SizeBox sizes[] = {
        {txt自社名サイズ, "自社名サイズ", 14, "自社名のサイズ"},
        {txt自社情報サイズ, "自社情報サイズ", 12, "自社情報のサイズ"},
        {txt顧客名サイズ, "顧客名サイズ", 14, "顧客名のサイズ"},
        {txt顧客情報サイズ, "顧客情報サイズ", 11, "顧客情報のサイズ"},
    };
    QHash<QString, double> sizeValues;
    for (const SizeBox& s : sizes) {
        double v = s.ifEmpty;
        if (!s.box->text().trimmed().isEmpty() && !parseSize(s.box->text(), &v)) {
            ShowMsg("入力", "範囲外", QString::fromUtf8(s.subject));
            s.box->setFocus();
            return false;
        }
        sizeValues.insert(QString::fromUtf8(s.field), v);
    }
    struct MarginBox {
        ImNumber* box;
        const char* subject;
    };
    const MarginBox margins[] = {
        {numTM, "トップマージン(TM)"}, {numLM, "レフトマージン(LM)"}, {numT1, "Ｔ1"}};
    for (const MarginBox& m : margins) {
        const QVariant v = m.box->value();
        if (v.isNull())
            continue;
        const double d = v.toDouble();
        if (d != std::trunc(d) || d < -99999 || d > 99999) {
            ShowMsg("入力", "範囲外", QString::fromUtf8(m.subject));
            m.box->setFocus();
            return false;
        }
    }

    // Colours are Windows RGB numbers: 0 (black) to &HFFFFFF (white).
    struct ColourBox {
        ImNumber* box;
        QLabel* swatch;
        QString subject;
    };
    const ColourBox colours[] = {{num白紙罫線色, Pic罫線色, p_.ruleLabel},
                                 {numタイトル文字色, Picタイトル文字色, QStringLiteral("タイトル文字の色")}};
    for (const ColourBox& c : colours) {
        if (!c.box || c.box->value().isNull())
            continue;
        const double d = c.box->value().toDouble();
        if (d != std::trunc(d) || d < 0 || d > kMaxColour) {
            ShowMsg("入力", "範囲外", c.subject);
            c.swatch->setFocus();
            return false;
        }
    }

    if (!ShowMsg("登録", "確認", p_.subject))
        return false;

    bool ok = false;
    {
        vk::Transaction tx(DataDB);
        vk::Recordset rs = vk::Recordset::table(DataDB, QStringLiteral("印刷フォーム"),
                                                QStringLiteral("where 型番 = ?"), {p_.key});
        if (tx.ok() && rs.ok()) {
            rs.editFirstOrAddNew();
            auto fontOrNull = [](ImText* t) { return t->text().isEmpty() ? QVariant() : QVariant(t->text()); };
            // An emptied margin box is no offset: 0.
            auto marginOf = [](ImNumber* n) { return n->value().isNull() ? 0LL : n->value().toLongLong(); };
            rs.setValue("型番", p_.key);
            rs.setValue("タイトル1", NotNull(txtタイトル1->text()));
            if (p_.hasPosition)
                rs.setValue("タイトル位置", Opt左->isChecked()     ? QStringLiteral("左")
                                            : Opt中央->isChecked() ? QStringLiteral("中央")
                                                                   : QStringLiteral("右"));
            rs.setValue("TM", marginOf(numTM));
            rs.setValue("LM", marginOf(numLM));
            rs.setValue("T1", marginOf(numT1));
            rs.setValue("自社名フォント", fontOrNull(txt自社名フォント));
            rs.setValue("自社名サイズ", sizeValues.value("自社名サイズ"));
            rs.setValue("自社名太字", chk自社名太字->isChecked());
            rs.setValue("自社情報フォント", fontOrNull(txt自社情報フォント));
            rs.setValue("自社情報サイズ", sizeValues.value("自社情報サイズ"));
            rs.setValue("自社情報印刷", Chk自社情報印刷->isChecked());
            rs.setValue("顧客名フォント", fontOrNull(txt顧客名フォント));
            rs.setValue("顧客名サイズ", sizeValues.value("顧客名サイズ"));
            rs.setValue("顧客名太字", chk顧客名太字->isChecked());
            rs.setValue("顧客情報サイズ", sizeValues.value("顧客情報サイズ"));
            rs.setValue("顧客情報フォント", fontOrNull(txt顧客情報フォント));
            if (p_.hasPosition)
                rs.setValue("白紙罫線色", num白紙罫線色->value().toLongLong());
            if (p_.hasTitleColour)
                rs.setValue("タイトル文字色", numタイトル文字色->value().toLongLong());
            rs.setValue("印鑑タイトル1", NotNull(txt印鑑1->text()));
            rs.setValue("印鑑タイトル2", NotNull(txt印鑑2->text()));
            rs.setValue("印鑑タイトル3", NotNull(txt印鑑3->text()));
            rs.setValue("印鑑タイトル4", NotNull(txt印鑑4->text()));
            ok = rs.update();
            if (!ok)
                DataDB.setError(rs.error());
            ok = ok && tx.commit();
        }
    }
    if (!ok)
        ReportDbError(QStringLiteral("印刷設定を登録"), DataDB);
    return ok;
}

void SetPrn::cmd登録_Click()
{
    Entry印刷設定();
    Read印刷フォーム(p_.key);
}

void SetPrn::cmd閉じる_Click()
{
    CloseScreen(this);
}

void SetPrn::selectFont(ImText* fontBox, ImText* sizeBox, double startSize, QCheckBox* bold)
{
    double size = startSize;
    if (!sizeBox->text().trimmed().isEmpty()) {
        if (!vk::sys::ParseNumber(sizeBox->text(), &size) || size <= 0)
            return;  // not a size: the dialog does not open
    }
    QFont font(fontBox->text().isEmpty() ? kMincho : fontBox->text());
    font.setPointSizeF(size);
    if (bold)
        font.setBold(bold->isChecked());
    if (!vk::dlg::chooseFont(this, font))
        return;  // cancelled: the boxes stay as they were
    fontBox->setText(font.family());
    if (font.pointSizeF() > 0)
        sizeBox->setText(sizeText(font.pointSizeF()));
    if (bold)
        bold->setChecked(font.bold());
}

void SetPrn::SelectFont自社名() { selectFont(txt自社名フォント, txt自社名サイズ, 16, chk自社名太字); }
void SetPrn::SelectFont自社情報() { selectFont(txt自社情報フォント, txt自社情報サイズ, 11, nullptr); }
void SetPrn::SelectFont顧客名() { selectFont(txt顧客名フォント, txt顧客名サイズ, 16, nullptr); }
void SetPrn::SelectFont顧客情報() { selectFont(txt顧客情報フォント, txt顧客情報サイズ, 11, nullptr); }

void SetPrn::PickColour(QLabel* swatch, ImNumber* box)
{
    if (!swatch || !box)
        return;
    QColor c = vk::sys::WinColor(vk::nzLong(box->value()));
    if (!vk::dlg::chooseColour(this, c) || !c.isValid())
        return;  // cancelled: the swatch keeps its colour
    setColour(swatch, box, vk::sys::WinRgb(c));
}

bool SetPrn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == txt自社名フォント || watched == txt自社名サイズ) {
            SelectFont自社名();
            return true;
        }
        if (watched == txt自社情報フォント || watched == txt自社情報サイズ) {
            SelectFont自社情報();
            return true;
        }
        if (watched == txt顧客名フォント || watched == txt顧客名サイズ) {
            SelectFont顧客名();
            return true;
        }
        if (watched == txt顧客情報フォント || watched == txt顧客情報サイズ) {
            SelectFont顧客情報();
            return true;
        }
        if (watched == Pic罫線色 && Pic罫線色) {
            PickColour(Pic罫線色, num白紙罫線色);
            return true;
        }
        if (watched == Picタイトル文字色 && Picタイトル文字色) {
            PickColour(Picタイトル文字色, numタイトル文字色);
            return true;
        }
    }
    return vk::Form::eventFilter(watched, event);
}
