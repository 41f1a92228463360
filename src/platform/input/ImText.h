#pragma once
// The text boxes of the kit: ImText (one line) and ImTextArea (several lines).
//
//   auto* t = new vk::input::ImText(panel);
//   t->setObjectName("txt郵便番号");
//   t->setCharSet(vk::input::CharSet::HalfWidth);   // refuse full-width input
//   t->setLengthLimit(10);                          // CP932 bytes
//   t->setImeMode(vk::input::ImeMode::Disabled);
//
// Typed, pasted and composed input is filtered: control characters (a pasted
// tab or line end) never enter; in a box of half-width characters or digits
// a full-width letter, digit or sign counts as its half-width form ("４２" is
// 42); other characters outside the box's set are dropped and input beyond
// the limit is cut (with a beep).
// Text set by the program (setText) is taken as it is. Enter and Down move
// the focus to the next field in tab order, Up to the previous one; the
// keystroke still reaches the box first (returnPressed is emitted).
#include "platform/input/InputCommon.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

namespace vk::input {

enum class CharSet { Any, HalfWidth, Digits };  // Digits: 0-9 only (full-width ones taken as these)
enum class LengthUnit { Bytes, Chars };  // Bytes: CP932 bytes

// The part of an edit that a box keeps: 'after' is the text an edit of
// 'before' produced; the inserted part is filtered by the set and cut so the
// whole fits the limit (limit <= 0: none). Deletions always pass.
QString filterEdit(const QString& before, const QString& after, CharSet set, int limit, LengthUnit unit,
                   int* insertEnd = nullptr);
int measureText(const QString& s, LengthUnit unit);

// Keeps the user's edits of a one-line edit to what its box takes
// (filterEdit with the set and limit below; a beep when something was left
// out). Text set while `bypass` is on passes as it is. The text boxes use it,
// and so do the edit part of the kit's combo box (no control characters) and
// the grid's cell editor (the column's limit in characters).
class TextFilter : public QValidator {
public:
    explicit TextFilter(QLineEdit* edit);
    CharSet set = CharSet::Any;
    int limit = 0;  // <= 0: none
    LengthUnit unit = LengthUnit::Bytes;
    bool bypass = false;
    State validate(QString& input, int& pos) const override;

private:
    QString last_;  // the edit's text before the edit being validated
};

class ImText : public FieldBox {
    Q_OBJECT
public:
    explicit ImText(QWidget* parent = nullptr);

    void setCharSet(CharSet s) { filter_->set = s; }
    CharSet charSet() const { return filter_->set; }
    // limit <= 0: no limit.
    void setLengthLimit(int limit, LengthUnit unit = LengthUnit::Bytes);
    int lengthLimit() const { return filter_->limit; }
    LengthUnit lengthUnit() const { return filter_->unit; }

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
    TextFilter* filter_ = nullptr;
    ImeMode ime_ = ImeMode::NoControl;
    quint32 back_ = 0xFFFFFF;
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
