// The members of the layout settings dialog family: what each layout's form
// differs in, and where the forms placed as their layouts have them put
// their controls.
#include "print/SetPrn.h"

namespace {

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

}  // namespace

const QList<SetPrnParams>& SetPrnMembers()
{
    static const QList<SetPrnParams> members = makeMembers();
    return members;
}
