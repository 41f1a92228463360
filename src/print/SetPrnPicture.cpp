// The page picture of a layout settings dialog: the layout's page drawn from
// its report's design, or a sketch for a layout without a report.
#include "print/SetPrn.h"

#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/sys/Format.h"
#include "print/PrintRecord.h"
#include "print/common/EstimateBody.h"

#include <QPainter>

namespace {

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
