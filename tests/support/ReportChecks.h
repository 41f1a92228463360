#pragma once
// Checks on the report kit's page model shared by the report tests: every
// text prints whole and inside its box, and no text over another.
#include "platform/report/Document.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace vktest {

// What the layouts were drawn for, written out here so that the checks hold
// the kit to them: lines one em apart, never closer than 0.92 em (the
// ideographs of two lines would touch), and a text 60 twips clear of a
// column rule that runs through its box.
inline constexpr double kCheckDrawnPitch = 1.0;      // em
inline constexpr double kCheckTightestPitch = 0.92;  // em
inline constexpr double kCheckRuleClearance = 60;    // twips

// The texts of every item of a name, page after page.
inline QStringList AllTexts(const vk::rpt::Document& d, const QString& name)
{
    QStringList out;
    for (const vk::rpt::Page& p : d.pages)
        for (const vk::rpt::Item* it : p.findAll(name))
            out << it->text;
    return out;
}

// Why a text item does not print whole inside its box; empty when it does.
// Whole: its lines are the text's own lines, every one of them, none added
// or cut. Inside: each line's em box lies within the item's box (within the
// room a column rule leaves it), a line is condensed only where its natural
// width exceeds that and then exactly to its width, and the lines keep
// between the tightest pitch and the drawn pitch of one em, never above the
// designed size.
inline QString TextFitFault(const vk::rpt::Item& it)
{
    using vk::rpt::Item;
    if (it.kind != Item::Kind::Text)
        return {};
    constexpr double eps = 0.5;  // twips
    const QString who = it.section + "/" + it.name + " \"" + QString(it.text).replace('\n', "|") + "\": ";
    QStringList own = it.text.split('\n');
    while (!own.isEmpty() && own.last().isEmpty())
        own.removeLast();
    if (it.lines.size() != own.size())
        return who + QStringLiteral("%1 lines printed of %2").arg(it.lines.size()).arg(own.size());
    const QRectF box = it.room.isNull() ? it.rect : it.room;
    if (box.left() < it.rect.left() - eps || box.right() > it.rect.right() + eps ||
        box.top() < it.rect.top() - eps || box.bottom() > it.rect.bottom() + eps)
        return who + "room outside the box";
    const double designed = it.font.size * 20;
    if (!own.isEmpty() && (it.em <= 0 || it.em > designed + eps))
        return who + QStringLiteral("size %1 twips for a %2 pt font").arg(it.em).arg(it.font.size);
    for (int i = 0; i < it.lines.size(); ++i) {
        const auto& l = it.lines[i];
        const QString at = who + QStringLiteral("line %1: ").arg(i + 1);
        if (l.text != own[i])
            return at + "prints \"" + l.text + "\"";
        if (std::abs(l.rect.height() - it.em) > eps)
            return at + QStringLiteral("%1 twips high for an em of %2").arg(l.rect.height()).arg(it.em);
        if (l.rect.left() < box.left() - eps || l.rect.right() > box.right() + eps ||
            l.rect.top() < box.top() - eps || l.rect.bottom() > box.bottom() + eps)
            return at + QStringLiteral("(%1, %2, %3 x %4) outside its box (%5, %6, %7 x %8)")
                            .arg(l.rect.left()).arg(l.rect.top()).arg(l.rect.width()).arg(l.rect.height())
                            .arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height());
        if (l.baseline < l.rect.top() || l.baseline > l.rect.bottom())
            return at + "baseline outside the line";
        if (!(l.scaleX > 0 && l.scaleX <= 1))
            return at + QStringLiteral("horizontal scale %1").arg(l.scaleX);
        if (l.scaleX < 1 && std::abs(l.rect.width() - box.width()) > eps)
            return at + QStringLiteral("condensed to %1 twips in a box of %2").arg(l.rect.width()).arg(box.width());
        if (i > 0) {
            const double pitch = l.rect.top() - it.lines[i - 1].rect.top();
            if (pitch < kCheckTightestPitch * it.em - eps || pitch > kCheckDrawnPitch * it.em + eps)
                return at + QStringLiteral("pitch %1 for an em of %2").arg(pitch).arg(it.em);
        }
    }
    return {};
}

// The faults of every text item of a page, and every printed line that a
// column rule (a vertical line) of the page runs through.
inline QStringList TextFitFaults(const vk::rpt::Page& page)
{
    using vk::rpt::Item;
    constexpr double eps = 0.5;
    QStringList out;
    for (const auto& it : page.items) {
        const QString f = TextFitFault(it);
        if (!f.isEmpty())
            out << f;
        if (it.kind != Item::Kind::Text)
            continue;
        for (const auto& l : it.lines) {
            for (const auto& rule : page.items) {
                if (rule.kind != Item::Kind::Line || std::abs(rule.p1.x() - rule.p2.x()) > eps)
                    continue;
                const double x = rule.p1.x();
                const bool across = std::min(rule.p1.y(), rule.p2.y()) < l.rect.bottom() - eps &&
                                    std::max(rule.p1.y(), rule.p2.y()) > l.rect.top() + eps;
                if (across && x > l.rect.left() + eps && x < l.rect.right() - eps)
                    out << it.section + "/" + it.name + " \"" + l.text + "\": crossed by " + rule.name;
            }
        }
    }
    return out;
}

// The texts of a page that do not start at their designed place: a text's
// lines keep to its box by its alignment (left-aligned lines start at the
// box's left edge, right-aligned ones end at its right edge, centred ones
// stand in its middle), and a side of the box gives way only to a column
// rule that runs through the box near that side (up to the rule clearance
// past it) or to a text of the same band that really shares its height:
// one whose lines (all of its box where it is filled) share more than the
// foot of an em with the text's lines and whose box reaches over that side
// (up to the far edge of that box). Boxes drawn one above the other that
// overlap by a few twips are no such neighbours.
inline QStringList TextPlaceFaults(const vk::rpt::Page& page)
{
    using vk::rpt::Align;
    using vk::rpt::Item;
    constexpr double eps = 0.5;   // twips
    constexpr double foot = 0.2;  // of the smaller em
    const auto covers = [](const Item& it) {
        QList<QRectF> out;
        if (it.filled)
            out << it.rect;
        else
            for (const auto& l : it.lines)
                out << l.rect;
        return out;
    };
    const auto shareHeight = [&](const Item& a, const Item& b) {
        for (const QRectF& ra : covers(a))
            for (const QRectF& rb : covers(b))
                if (std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top()) > foot * std::min(a.em, b.em))
                    return true;
        return false;
    };
    QStringList out;
    for (const Item& it : page.items) {
        if (it.kind != Item::Kind::Text || it.lines.isEmpty())
            continue;
        const QString who = it.section + "/" + it.name + " \"" + QString(it.text).replace('\n', "|") + "\": ";
        const QRectF box = it.room.isNull() ? it.rect : it.room;
        double mostLeft = it.rect.left(), leastRight = it.rect.right();
        for (const Item& o : page.items) {
            if (&o == &it || o.section != it.section)
                continue;
            if (o.kind == Item::Kind::Line && std::abs(o.p1.x() - o.p2.x()) < eps &&
                o.lineStyle != vk::rpt::LineStyle::Transparent) {
                const double x = o.p1.x();
                const bool across = std::min(o.p1.y(), o.p2.y()) < it.rect.bottom() - eps &&
                                    std::max(o.p1.y(), o.p2.y()) > it.rect.top() + eps;
                if (!across || x <= it.rect.left() || x >= it.rect.right())
                    continue;
                if (x - it.rect.left() <= it.rect.right() - x)
                    mostLeft = std::max(mostLeft, x + kCheckRuleClearance);
                else
                    leastRight = std::min(leastRight, x - kCheckRuleClearance);
            } else if (o.kind == Item::Kind::Text && !o.lines.isEmpty() && shareHeight(it, o)) {
                if (o.rect.left() <= it.rect.left() + eps && o.rect.right() > it.rect.left())
                    mostLeft = std::max(mostLeft, o.rect.right());
                if (o.rect.right() >= it.rect.right() - eps && o.rect.left() < it.rect.right())
                    leastRight = std::min(leastRight, o.rect.left());
            }
        }
        if (box.left() > mostLeft + eps)
            out << who + QStringLiteral("its room starts %1 twips right of its designed left edge %2")
                             .arg(box.left() - it.rect.left()).arg(it.rect.left());
        if (box.right() < leastRight - eps)
            out << who + QStringLiteral("its room ends %1 twips left of its designed right edge %2")
                             .arg(it.rect.right() - box.right()).arg(it.rect.right());
        for (int i = 0; i < it.lines.size(); ++i) {
            const QRectF& l = it.lines[i].rect;
            const double off = it.align == Align::Left    ? l.left() - box.left()
                               : it.align == Align::Right ? box.right() - l.right()
                                                          : l.center().x() - box.center().x();
            if (std::abs(off) > eps)
                out << who + QStringLiteral("line %1 stands %2 twips off its place in its room").arg(i + 1).arg(off);
        }
    }
    return out;
}

// The texts of a page that print over each other: pairs of lines of two
// text items whose em boxes, as wide as they print, overlap. Lines that only
// share the foot of an em (below the baseline, where figures and kana leave
// the paper blank) or touch at the side do not count.
inline QStringList TextOverlaps(const vk::rpt::Page& page)
{
    using vk::rpt::Item;
    constexpr double side = 20;   // twips
    constexpr double foot = 0.2;  // of the smaller em
    QStringList out;
    for (int a = 0; a < page.items.size(); ++a) {
        const Item& x = page.items[a];
        if (x.kind != Item::Kind::Text)
            continue;
        for (int b = a + 1; b < page.items.size(); ++b) {
            const Item& y = page.items[b];
            if (y.kind != Item::Kind::Text)
                continue;
            for (const auto& lx : x.lines) {
                for (const auto& ly : y.lines) {
                    const QRectF both = lx.rect & ly.rect;
                    if (both.width() > side && both.height() > foot * std::min(x.em, y.em))
                        out << x.section + "/" + x.name + " \"" + lx.text + "\" over " + y.section + "/" + y.name +
                                   " \"" + ly.text + "\"";
                }
            }
        }
    }
    return out;
}

}  // namespace vktest
