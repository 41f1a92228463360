#include "print/SetPrn.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/sys/Format.h"
#include "print/PrintRecord.h"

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

QList<SetPrnParams> makeMembers()
{
    QList<SetPrnParams> m;
    m << member("SetPrnMA4", "MA4", "A4白紙 伝票設定", "見積書　A4 Type A", true, false, "白紙用紙の罫線の色");
    m << member("SetPrnMA4B", "MA4B", "A4 Type B 伝票設定", "見積書　A4 Type B", true, true,
                "罫線、タイトルバックの色");
    // Types C, D and E show every control of the family, Ｔ1 with its label
    // included; D and E print on landscape paper without the customer's
    // address block.
    const QStringList wideGroups{QStringLiteral("自社名"), QStringLiteral("自社情報"), QStringLiteral("顧客名")};
    SetPrnParams c = member("SetPrnMA4C", "MA4C", "A4 Type C 伝票設定", "見積書　A4 Type C", true, true,
                            "罫線、タイトルバックの色");
    c.showT1 = true;
    c.showT1Label = true;
    m << c;
    SetPrnParams d = member("SetPrnMA4D", "MA4D", "A4 Type D 伝票設定", "見積書　A4 Type D", true, true, "罫線の色");
    d.showT1 = true;
    d.showT1Label = true;
    d.landscape = true;
    d.pictureGroups = wideGroups;
    m << d;
    SetPrnParams e = member("SetPrnMA4E", "MA4E", "A4 Type E 伝票設定", "見積書　A4 Type E", true, true,
                            "罫線、タイトルバックの色");
    e.showT1 = true;
    e.showT1Label = true;
    e.landscape = true;
    e.pictureGroups = wideGroups;
    m << e;
    SetPrnParams f = member("SetPrnMA4F", "MA4F", "A4 Type F 伝票設定", "見積書　A4白紙 Type F", true, false,
                            "白紙用紙の罫線の色");
    f.showStamps = false;
    m << f;
    SetPrnParams g = member("SetPrnMA4G", "MA4G", "A4 Type G 伝票設定", "見積書　A4白紙 Type G", true, false,
                            "白紙用紙の罫線の色");
    g.showStamps = false;
    m << g;
    SetPrnParams a5 = member("SetPrnMA5", "MA5", "A5白紙 伝票設定", "見積書　A4白紙", true, false, "白紙用紙の罫線の色");
    a5.showStamps = false;
    m << a5;
    SetPrnParams a5b = member("SetPrnMA5B", "MA5B", "A5白紙 Type B 伝票設定", "見積書　A5", true, true,
                              "罫線、タイトルバックの色");
    a5b.showT1 = true;
    a5b.showStamps = false;
    m << a5b;
    SetPrnParams q = member("SetPrnQ707", "Q707", "Q-707 伝票設定", "見積書 Q-707", false, false, "");
    q.showT1 = true;
    q.showT1Label = true;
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

    // The page at 1.3 pixels a millimetre, drawn from the report's design:
    // the first page's header, as many rows as the sheet holds, the footer.
    QSizeF sheet = PaperSizeTwips(PaperA4);
    if (params.landscape)
        sheet.transpose();
    const double scale = vk::sys::MmToTwips(1) / 1.3;  // twips a pixel
    const double top = 800, left = 1100, bottom = 500;
    QPixmap pm(int(std::lround(sheet.width() / scale)), int(std::lround(sheet.height() / scale)));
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
        // Left of the title's box, on its line.
        const QRectF r = rect(left, top, title);
        p.drawText(QRectF(r.left() - 62, r.top(), 60, std::max(12.0, r.height())), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("タイトル"));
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

SetPrn::SetPrn(const SetPrnParams& params) : vk::Form(params.formName), p_(params)
{
    setWindowTitle(p_.caption);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);

    auto name = [](QWidget* w, const char* n) {
        w->setObjectName(QString::fromUtf8(n));
        return w;
    };
    auto text = [&](ImText*& t, const char* n, int width = 0) {
        t = new ImText(this);
        name(t, n);
        if (width)
            t->setFixedWidth(width);
        return t;
    };
    auto number = [&](ImNumber*& b, const char* n, double min, double max, const char* fmt) {
        b = new ImNumber(this);
        name(b, n);
        b->setRange(min, max);
        b->setDisplayFormat(QString::fromUtf8(fmt));
        b->setFixedWidth(70);
        return b;
    };

    // Buttons.
    auto* bar = new QHBoxLayout;
    cmdHint = MakeHintButton(this, this);
    cmdHint->setMinimumSize(36, 34);
    bar->addWidget(cmdHint);
    bar->addStretch(1);
    auto button = [&](CmdButton*& b, const char* n, const char* caption) {
        b = new CmdButton(QString::fromUtf8(caption), this);
        name(b, n);
        b->setMinimumSize(64, 34);
        bar->addWidget(b);
    };
    button(cmd登録, "cmd登録", "登録");
    button(cmd読込, "cmd読込", "読込");
    button(cmdクリア, "cmdクリア", "クリア");
    button(cmd閉じる, "cmd閉じる", "閉じる");
    left->addLayout(bar);

    auto* grid = new QGridLayout;
    left->addLayout(grid);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("タイトル"), this), row, 0);
    grid->addWidget(text(txtタイトル1, "txtタイトル1"), row++, 1, 1, 3);

    Opt左 = static_cast<QRadioButton*>(name(new QRadioButton(this), "Opt左"));
    Opt中央 = static_cast<QRadioButton*>(name(new QRadioButton(this), "Opt中央"));
    Opt右 = static_cast<QRadioButton*>(name(new QRadioButton(this), "Opt右"));
    position_ = new QButtonGroup(this);
    position_->addButton(Opt左);
    position_->addButton(Opt中央);
    position_->addButton(Opt右);
    {
        auto* lbl = new QLabel(QStringLiteral("タイトル位置　　左　　　　中央　　　右"), this);
        auto* opts = new QHBoxLayout;
        opts->addWidget(Opt左);
        opts->addWidget(Opt中央);
        opts->addWidget(Opt右);
        opts->addStretch(1);
        grid->addWidget(lbl, row++, 0, 1, 4);
        grid->addLayout(opts, row++, 1, 1, 3);
        for (QWidget* w : {static_cast<QWidget*>(lbl), static_cast<QWidget*>(Opt左),
                           static_cast<QWidget*>(Opt中央), static_cast<QWidget*>(Opt右)})
            w->setVisible(p_.hasPosition);
    }

    grid->addWidget(new QLabel(QStringLiteral("トップマージン(TM)"), this), row, 0);
    grid->addWidget(number(numTM, "numTM", -99999, 99999, "####0"), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("レフトマージン(LM)"), this), row, 0);
    grid->addWidget(number(numLM, "numLM", -99999, 99999, "####0"), row++, 1);
    lblT1 = new QLabel(QStringLiteral("Ｔ1"), this);
    lblT1->setObjectName("lblT1");
    grid->addWidget(lblT1, row, 0);
    grid->addWidget(number(numT1, "numT1", -99999, 99999, "####0"), row++, 1);
    numT1->setVisible(p_.showT1);
    lblT1->setVisible(p_.showT1Label);

    grid->addWidget(new QLabel(QStringLiteral("フォント"), this), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("サイズ"), this), row++, 2);
    auto fontRow = [&](const QString& label, ImText*& font, const char* fontName, ImText*& size,
                       const char* sizeName, QCheckBox** bold, const char* boldName) {
        auto* l = new QLabel(label, this);
        grid->addWidget(l, row, 0);
        grid->addWidget(text(font, fontName), row, 1);
        grid->addWidget(text(size, sizeName, 50), row, 2);
        font->installEventFilter(this);
        size->installEventFilter(this);
        font->setToolTip(QStringLiteral("ダブルクリックでフォントを指定"));
        size->setToolTip(font->toolTip());
        if (bold) {
            *bold = new QCheckBox(QStringLiteral("太字"), this);
            name(*bold, boldName);
            grid->addWidget(*bold, row, 3);
        }
        ++row;
        return l;
    };
    fontRow(QStringLiteral("自社名"), txt自社名フォント, "txt自社名フォント", txt自社名サイズ, "txt自社名サイズ",
            &chk自社名太字, "chk自社名太字");
    fontRow(QStringLiteral("自社情報"), txt自社情報フォント, "txt自社情報フォント", txt自社情報サイズ,
            "txt自社情報サイズ", nullptr, nullptr);
    Chk自社情報印刷 = new QCheckBox(QStringLiteral("自社情報印刷"), this);
    name(Chk自社情報印刷, "Chk自社情報印刷");
    grid->addWidget(Chk自社情報印刷, row - 1, 3);
    fontRow(QStringLiteral("顧客名"), txt顧客名フォント, "txt顧客名フォント", txt顧客名サイズ, "txt顧客名サイズ",
            &chk顧客名太字, "chk顧客名太字");
    QLabel* infoLabel = fontRow(QStringLiteral("顧客情報"), txt顧客情報フォント, "txt顧客情報フォント",
                                txt顧客情報サイズ, "txt顧客情報サイズ", nullptr, nullptr);
    for (QWidget* w : {static_cast<QWidget*>(infoLabel), static_cast<QWidget*>(txt顧客情報フォント),
                       static_cast<QWidget*>(txt顧客情報サイズ)})
        w->setVisible(p_.show顧客情報);

    auto swatch = [&](QLabel*& pic, const char* picName, ImNumber*& box, const char* boxName,
                      const QString& label, bool visible) {
        auto* l = new QLabel(label, this);
        pic = new QLabel(this);
        name(pic, picName);
        pic->setFixedSize(60, 22);
        pic->setAutoFillBackground(true);
        pic->setFrameShape(QFrame::Box);
        pic->setToolTip(QStringLiteral("ここをダブルクリックして色を指定"));
        pic->installEventFilter(this);
        number(box, boxName, 0, 999999999, "#########");
        box->hide();
        grid->addWidget(l, row, 0, 1, 2);
        grid->addWidget(pic, row++, 2);
        l->setVisible(visible);
        pic->setVisible(visible);
    };
    if (p_.hasPosition)
        swatch(Pic罫線色, "Pic罫線色", num白紙罫線色, "num白紙罫線色", p_.ruleLabel, true);
    if (p_.hasTitleColour)
        swatch(Picタイトル文字色, "Picタイトル文字色", numタイトル文字色, "numタイトル文字色",
               QStringLiteral("タイトル文字の色"), p_.showTitleColour);

    auto* stampLabel = new QLabel(QStringLiteral("印鑑欄"), this);
    grid->addWidget(stampLabel, row, 0);
    auto* stamps = new QHBoxLayout;
    stamps->addWidget(text(txt印鑑1, "txt印鑑1", 60));
    stamps->addWidget(text(txt印鑑2, "txt印鑑2", 60));
    stamps->addWidget(text(txt印鑑3, "txt印鑑3", 60));
    stamps->addWidget(text(txt印鑑4, "txt印鑑4", 60));
    grid->addLayout(stamps, row++, 1, 1, 3);
    for (QWidget* w : {static_cast<QWidget*>(stampLabel), static_cast<QWidget*>(txt印鑑1),
                       static_cast<QWidget*>(txt印鑑2), static_cast<QWidget*>(txt印鑑3),
                       static_cast<QWidget*>(txt印鑑4)})
        w->setVisible(p_.showStamps);
    left->addStretch(1);

    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(LayoutPicture(p_));
    outer->addWidget(Picture1, 0, Qt::AlignTop);

    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmd読込, &QPushButton::clicked, this, [this] { Read印刷設定(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { Clear印刷設定(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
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
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, vk::sys::WinColor(winRgb));
    swatch->setPalette(pal);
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
    setColour(Pic罫線色, num白紙罫線色, kClear罫線色);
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
    if (p_.hasPosition)
        setColour(Pic罫線色, num白紙罫線色, vk::nzLong(v("白紙罫線色"), kClear罫線色));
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
            auto marginOf = [](ImNumber* n) { return n->value().isNull() ? QVariant() : QVariant(n->value().toLongLong()); };
            rs.setValue("型番", p_.key);
            rs.setValue("タイトル1", NotNull(txtタイトル1->text()));
            if (p_.hasPosition)
                rs.setValue("タイトル位置", Opt左->isChecked()     ? QStringLiteral("左")
                                            : Opt中央->isChecked() ? QStringLiteral("中央")
                                                                   : QStringLiteral("右"));
            rs.setValue("TM", marginOf(numTM));
            rs.setValue("LM", marginOf(numLM));
            rs.setValue("T1", numT1->text().isEmpty() ? 0 : numT1->value().toLongLong());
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
