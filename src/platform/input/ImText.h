#pragma once
// The text boxes of the kit: ImText (one line) and ImTextArea (several lines).
//
//   auto* t = new vk::input::ImText(panel);
//   t->setObjectName("txt郵便番号");
//   t->setCharSet(vk::input::CharSet::HalfWidth);   // refuse full-width input
//   t->setLengthLimit(10);                          // CP932 bytes
//   t->setImeMode(vk::input::ImeMode::Disabled);
//
// Typed, pasted and composed input is filtered: characters outside the
// box's set are dropped and input beyond the limit is cut (with a beep).
// Text set by the program (setText) is taken as it is. Enter and Down move
// the focus to the next field in tab order, Up to the previous one; the
// keystroke still reaches the box first (returnPressed is emitted).
#include "platform/input/InputCommon.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace vk::input {

enum class CharSet { Any, HalfWidth, Digits };  // Digits: 0-9 only
enum class LengthUnit { Bytes, Chars };  // Bytes: CP932 bytes

// The part of an edit that a box keeps: 'after' is the text an edit of
// 'before' produced; the inserted part is filtered by the set and cut so the
// whole fits the limit (limit <= 0: none). Deletions always pass.
QString filterEdit(const QString& before, const QString& after, CharSet set, int limit, LengthUnit unit,
                   int* insertEnd = nullptr);
int measureText(const QString& s, LengthUnit unit);

class ImText : public FieldBox {
    Q_OBJECT
public:
    explicit ImText(QWidget* parent = nullptr);

    void setCharSet(CharSet s) { set_ = s; }
    CharSet charSet() const { return set_; }
    // limit <= 0: no limit.
    void setLengthLimit(int limit, LengthUnit unit = LengthUnit::Bytes);
    int lengthLimit() const { return limit_; }
    LengthUnit lengthUnit() const { return unit_; }

    void setImeMode(ImeMode m);
    ImeMode imeMode() const { return ime_; }

    // Enter/Down/Up move the focus (on by default).

    void setBackColor(quint32 winRgb);
    quint32 backColor() const { return back_; }

    // Program-set text: not filtered.
    void setText(const QString& t);

signals:
    void focusEntered();

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    class Filter;
    Filter* filter_ = nullptr;
    CharSet set_ = CharSet::Any;
    int limit_ = 0;
    LengthUnit unit_ = LengthUnit::Bytes;
    ImeMode ime_ = ImeMode::NoControl;
    quint32 back_ = 0xFFFFFF;
    QString last_;
    friend class Filter;
};

// Several lines; Enter starts a new line. Read-only toggle, back colour and
// input-method mode as ImText.
class ImTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ImTextArea(QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString& t) { setPlainText(t); }
    void setImeMode(ImeMode m);
    ImeMode imeMode() const { return ime_; }
    void setBackColor(quint32 winRgb);
    quint32 backColor() const { return back_; }

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    ImeMode ime_ = ImeMode::NoControl;
    quint32 back_ = 0xFFFFFF;
};

}  // namespace vk::input
