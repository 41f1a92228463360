#pragma once
// The 50 kana buttons cmd50 of the product and customer lookups: their
// captions in the order of the syllabary, the reading forms of a caption
// (GetKanaStr) and the readings a button lists, and the block of buttons in
// the two placements of the dialogs.
//
// A button lists the records whose reading (ふりがな) begins with its
// caption, its katakana or its half-width katakana, compared character by
// character: か lists かわ, カワイ and ｶﾜｸﾞﾁ. ゐ and ゑ have no half-width
// form (ｲ and ｴ are い and え). The two blank buttons of the わ row (a
// full-width space and an empty caption) list the records without a reading.
#include "platform/input/Controls.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace lookup {

inline constexpr int kKanaButtonCount = 50;

// The caption of button i (0 to 49): あ い う え お, か … , や ゐ ゆ ゑ よ,
// ら … ろ, わ を ん, a full-width space and an empty caption.
QString KanaCaption(int index);

// The katakana and half-width katakana of one hiragana of the buttons (an
// empty half-width form where there is none); nullopt for any other text.
struct KanaForms {
    QString katakana;
    QString halfWidth;
};
std::optional<KanaForms> GetKanaStr(const QString& hiragana);

// The reading prefixes a button of this caption lists: the caption and its
// forms; none (the records without a reading) for a blank caption; a text
// that is no button's, as it stands.
QStringList KanaPrefixes(const QString& caption);

// Where the buttons lie (twips, from the upper left of their parent):
// OneBlock, the customer lookup's one block of 5 columns by 10 rows, buttons
// 435 square, a little gap after the な row; TwoBlocks, the product lookup's
// blocks of the rows あ to な and は to わ side by side, buttons 495 by 435.
enum class KanaPlacement { OneBlock, TwoBlocks };

// Makes the 50 buttons (each named "cmd50", its index in the property
// "Index") in the parent at the placement; a click hands the caption to
// onClick. The buttons in index order.
QVector<vk::input::CmdButton*> MakeKanaButtons(QWidget* parent, KanaPlacement placement,
                                               std::function<void(const QString& caption)> onClick);

}  // namespace lookup
