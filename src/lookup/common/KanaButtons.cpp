/*
 * Turns a button's place or caption into the kana forms used as search prefixes, and builds the
 * buttons themselves. Three strings run in parallel, so a place found in the hiragana string picks
 * the matching form in the other two. The click handler receives the caption, not the index, and
 * the caption is what KanaPrefixes expects.
 */
#include "lookup/common/KanaButtons.h"

#include "lookup/common/LookupForm.h"
#include "platform/sys/Format.h"

namespace lookup {

namespace {

// One place a button: the hiragana of the buttons in their order, with the
// katakana and half-width katakana at the same place (a blank where a kana
// has no half-width form). The last two buttons are blank.
const QString kHiragana = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゐゆゑよらりるれろわをん");
const QString kKatakana = QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤヰユヱヨラリルレロワヲン");
// The blanks at places 36 and 38 keep ﾕ and ﾖ in step with ゆ and よ; without them the later forms
// would shift.
const QString kHalfWidth = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔ ﾕ ﾖﾗﾘﾙﾚﾛﾜｦﾝ");

// An empty caption counts as blank as well, because the loop then finds nothing to reject.
bool blank(const QString& caption)
{
    for (const QChar c : caption)
        if (c != QLatin1Char(' ') && c != QChar(0x3000))
            return false;
    return true;
}

}  // namespace

QString KanaCaption(int index)
{
    if (index >= 0 && index < kHiragana.size())
        return QString(kHiragana.at(index));
    if (index == kKanaButtonCount - 2)
        return QString(QChar(0x3000));  // full-width space
    return {};
}

std::optional<KanaForms> GetKanaStr(const QString& hiragana)
{
    if (hiragana.size() != 1)
        return std::nullopt;
    const qsizetype at = kHiragana.indexOf(hiragana.at(0));
    if (at < 0)
        return std::nullopt;
    // か at place 5 gives カ and ｶ; ゐ at place 36 gives ヰ and an empty half-width form.
    const QChar half = kHalfWidth.at(at);
    return KanaForms{QString(kKatakana.at(at)), half == QLatin1Char(' ') ? QString() : QString(half)};
}

QStringList KanaPrefixes(const QString& caption)
{
    if (blank(caption))
        return {};
    const auto forms = GetKanaStr(caption);
    if (!forms)
        return {caption};
    QStringList out{caption, forms->katakana};
    // An empty form must stay out of the list, as any reading begins with an empty prefix.
    if (!forms->halfWidth.isEmpty())
        out << forms->halfWidth;
    return out;
}

QVector<vk::input::CmdButton*> MakeKanaButtons(QWidget* parent, KanaPlacement placement,
                                               std::function<void(const QString& caption)> onClick)
{
    QVector<vk::input::CmdButton*> buttons;
    auto px = [parent](int twips) { return vk::sys::twipsToPixels(twips, parent); };
    for (int i = 0; i < kKanaButtonCount; ++i) {
        const QString caption = KanaCaption(i);
        auto* b = new vk::input::CmdButton(caption, parent);
        b->setObjectName(QStringLiteral("cmd50"));
        b->setProperty("Index", i);
        // A click leaves the focus where it was, for example in a search box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(LookupForm::uiFont(12));
        int left, top, width;
        if (placement == KanaPlacement::OneBlock) {
            // Button 27 falls in column 2, row 5: left 900, top 60 + 2100 + 60 = 2220.
            const int col = i % 5, row = i / 5;
            left = 60 + 420 * col;
            top = 60 + 420 * row + (row >= 5 ? 60 : 0);
            width = 435;
        } else {
            const bool right = i >= 25;
            // Button 27 becomes j = 2 in the right block: left 60 + 960 + 2580 = 3600, top 60.
            const int j = right ? i - 25 : i;
            left = 60 + 480 * (j % 5) + (right ? 2580 : 0);
            top = 60 + 420 * (j / 5);
            width = 495;
        }
        b->setGeometry(px(left), px(top), px(width), px(435));
        QObject::connect(b, &QPushButton::clicked, b, [onClick, caption] { onClick(caption); });
        buttons << b;
    }
    return buttons;
}

}  // namespace lookup
