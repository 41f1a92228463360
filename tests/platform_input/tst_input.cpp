// The input-box kit driven by key events: character sets, byte limits,
// focus moves, number and date boxes, combo-box key filters.
#include "platform/forms/Form.h"
#include "platform/input/Input.h"
#include "platform/sys/Sys.h"
#include "support/FormatCases.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMessageBox>
#include <QClipboard>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using namespace vk::input;

namespace {
// Types a text key by key, Japanese characters included (each keystroke
// carries its character as the key event's text).
void typeText(QWidget* w, const QString& s)
{
    for (int i = 0; i < s.size(); ++i) {
        QString ch = s.mid(i, 1);
        if (s.at(i).isHighSurrogate() && i + 1 < s.size())
            ch = s.mid(i++, 2);
        const ushort u = ch.at(0).unicode();
        if (u < 0x80 && QChar(u).isPrint())
            QTest::keyClick(w, char(u));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

// Text committed by the input method (a finished composition).
void commitText(QWidget* w, const QString& s)
{
    QInputMethodEvent e(QString(), {});
    e.setCommitString(s);
    QApplication::sendEvent(w, &e);
}

// A shown, active window holding the boxes under test.
struct Window {
    QWidget w;
    QVBoxLayout* lay = new QVBoxLayout(&w);
    template <class T>
    T* add()
    {
        auto* b = new T(&w);
        lay->addWidget(b);
        return b;
    }
    bool show()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w);
    }
};

// A form whose key preview records the key codes it sees.
class PreviewForm : public vk::Form {
public:
    PreviewForm() : vk::Form("PreviewForm") { setKeyPreview(true); }
    void Form_KeyDown(int& keyCode, int) override { seen << keyCode; }
    QList<int> seen;
};
}  // namespace

class TestInput : public QObject {
    Q_OBJECT
private slots:
    void textCharacterSet_data();
    void textCharacterSet();
    void textLengthLimit_data();
    void textLengthLimit();
    void limitCutsWholeCharacters_data();
    void limitCutsWholeCharacters();
    void pasteIsFilteredAndCut();
    void enterDownUpMoveFocusAndKeyStillSeen();
    void readOnlyAndBackColour();
    void numberEmptyIsNotZero();
    void numberRangeAndFormat_data();
    void numberRangeAndFormat();
    void numberBoxKeepsAGivenNumberOutsideItsRange();
    void typedValueCountsWhenTheWindowLosesTheFocus_data();
    void typedValueCountsWhenTheWindowLosesTheFocus();
    void numberDisplayFormats_data();
    void numberDisplayFormats();
    void numberBoxSharedFormatTable_data();
    void numberBoxSharedFormatTable();
    void numberBoxDrawsWideNumberCondensed();
    void dateDisplayFormats();
    void dateParsing_data();
    void dateParsing();
    void eraFirstAndLastDays_data();
    void eraFirstAndLastDays();
    void dateTypedRangeAndNoDate();
    void dateCalendarCaptionAndPick();
    void timeBox();
    void comboKeyFilters();
    void comboTakesNoLineEnds();
    void comboTextOutsideListAndClearing();
};

void TestInput::textCharacterSet_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    const int half = int(CharSet::HalfWidth), digits = int(CharSet::Digits), any = int(CharSet::Any);
    QTest::newRow("half: ascii") << half << "abc-123" << "abc-123";
    QTest::newRow("half: half-width kana") << half << "ｱｲｳﾞ" << "ｱｲｳﾞ";
    QTest::newRow("half: kanji refused") << half << "a漢b字c" << "abc";
    // A full-width letter, digit or sign is taken as its half-width form,
    // never dropped so that the digits around it run together.
    QTest::newRow("half: full-width digits taken") << half << "１２3" << "123";
    QTest::newRow("half: full-width telephone") << half << "０６－１１１１" << "06-1111";
    QTest::newRow("half: ideographic space refused") << half << "a　b" << "ab";
    QTest::newRow("digits: full-width digits taken") << digits << "４２" << "42";
    QTest::newRow("digits: others refused") << digits << "4a－2" << "42";
    QTest::newRow("any: mixed kept") << any << "a漢ｱ１" << "a漢ｱ１";
}

void TestInput::textCharacterSet()
{
    QFETCH(int, set);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Window win;
    auto* t = win.add<ImText>();
    t->setCharSet(CharSet(set));
    QVERIFY(win.show());
    t->setFocus();
    typeText(t, typed);
    QCOMPARE(t->text(), expected);
    // The same text committed at once by the input method.
    t->setText(QString());
    commitText(t, typed);
    QCOMPARE(t->text(), expected);
    // And pasted.
    t->setText(QString());
    QApplication::clipboard()->setText(typed);
    QTest::keySequence(t, QKeySequence::Paste);
    QCOMPARE(t->text(), expected);
}

void TestInput::textLengthLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("bytes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("10 bytes, digits") << 10 << true << "012-3456-7890" << "012-3456-7";
    QTest::newRow("10 bytes, kana is 2 each") << 10 << true << "あいうえおか" << "あいうえお";
    QTest::newRow("5 bytes, no half character") << 5 << true << "ab漢字" << "ab漢";
    QTest::newRow("5 bytes, half-width kana 1 each") << 5 << true << "ｱｲｳｴｵｶ" << "ｱｲｳｴｵ";
    QTest::newRow("3 characters") << 3 << false << "あいうえ" << "あいう";
}

void TestInput::textLengthLimit()
{
    QFETCH(int, limit);
    QFETCH(bool, bytes);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Window win;
    auto* t = win.add<ImText>();
    t->setLengthLimit(limit, bytes ? LengthUnit::Bytes : LengthUnit::Chars);
    QVERIFY(win.show());
    t->setFocus();
    typeText(t, typed);
    QCOMPARE(t->text(), expected);
    // A deletion always passes, and room is free again.
    QTest::keyClick(t, Qt::Key_Backspace);
    QCOMPARE(t->text(), expected.chopped(1));
}

void TestInput::limitCutsWholeCharacters_data()
{
    // A text that comes in whole (composed, pasted) and passes the limit is
    // cut only between characters as a reader sees them: a letter keeps its
    // combining mark, a flag or an emoji sequence stays whole.
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("bytes");
    QTest::addColumn<QString>("before");  // already in the box
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("expected");
    const QString ga = QString::fromUtf8("か\u3099");  // が as か and the voiced mark
    QTest::newRow("が at the byte limit") << 10 << true << "" << QString::fromUtf8("あいうえ") + ga
                                          << QString::fromUtf8("あいうえ");
    QTest::newRow("が within the limit") << 10 << true << "" << QString::fromUtf8("あいう") + ga
                                         << QString::fromUtf8("あいう") + ga;
    QTest::newRow("accent at the character limit") << 3 << false << "ab" << QString::fromUtf8("e\u0301f")
                                                   << "ab";
    QTest::newRow("flag at the byte limit") << 4 << true << "a" << QString::fromUtf8("\U0001F1EF\U0001F1F5")
                                            << "a";
    QTest::newRow("mark for the letter before it") << 6 << true << QString::fromUtf8("あか")
                                                   << QString::fromUtf8("\u3099い") << QString::fromUtf8("あ") + ga;
}

void TestInput::limitCutsWholeCharacters()
{
    QFETCH(int, limit);
    QFETCH(bool, bytes);
    QFETCH(QString, before);
    QFETCH(QString, committed);
    QFETCH(QString, expected);
    for (const bool paste : {false, true}) {
        Window win;
        auto* t = win.add<ImText>();
        t->setLengthLimit(limit, bytes ? LengthUnit::Bytes : LengthUnit::Chars);
        QVERIFY(win.show());
        t->setFocus();
        commitText(t, before);
        QCOMPARE(t->text(), before);
        if (paste) {
            QApplication::clipboard()->setText(committed);
            QTest::keySequence(t, QKeySequence::Paste);
        } else {
            commitText(t, committed);
        }
        QCOMPARE(t->text(), expected);
    }
}

void TestInput::pasteIsFilteredAndCut()
{
    Window win;
    auto* t = win.add<ImText>();
    t->setCharSet(CharSet::HalfWidth);
    t->setLengthLimit(6);
    QVERIFY(win.show());
    t->setFocus();
    typeText(t, "abcd");
    t->setCursorPosition(2);
    QApplication::clipboard()->setText(QString::fromUtf8("X漢YZW"));
    QTest::keySequence(t, QKeySequence::Paste);
    // Full-width dropped, then cut to the two bytes left; the tail stays.
    QCOMPARE(t->text(), QString("abXYcd"));
    QCOMPARE(t->cursorPosition(), 4);
    // Text set by the program is not filtered.
    t->setText(QString::fromUtf8("東京都千代田区"));
    QCOMPARE(t->text(), QString::fromUtf8("東京都千代田区"));
}

void TestInput::enterDownUpMoveFocusAndKeyStillSeen()
{
    PreviewForm f;
    auto* lay = new QVBoxLayout(&f);
    auto* a = new ImText(&f);
    auto* b = new ImNumber(&f);
    auto* c = new ImDate(&f);
    auto* d = new ImText(&f);
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                       static_cast<QWidget*>(d)})
        lay->addWidget(w);
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    a->setFocus();
    QTRY_VERIFY(a->hasFocus());

    QTest::keyClick(a, Qt::Key_Return);
    QVERIFY(b->hasFocus());
    QCOMPARE(f.seen.last(), int(vk::vbKeyReturn));  // key preview saw it first
    QTest::keyClick(b, Qt::Key_Down);
    QVERIFY(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Enter);
    QVERIFY(d->hasFocus());
    QTest::keyClick(d, Qt::Key_Up);
    QVERIFY(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Up);
    QVERIFY(b->hasFocus());
    // Switched off, Enter stays in the box.
    b->setFieldMoves(false);
    QTest::keyClick(b, Qt::Key_Return);
    QVERIFY(b->hasFocus());
}

void TestInput::readOnlyAndBackColour()
{
    Window win;
    auto* t = win.add<ImText>();
    QVERIFY(win.show());
    t->setFocus();
    t->setReadOnly(true);
    typeText(t, "abc");
    QCOMPARE(t->text(), QString());
    t->setReadOnly(false);
    typeText(t, "abc");
    QCOMPARE(t->text(), QString("abc"));

    t->setBackColor(kLightRed);  // 0x8080FF: red FF, green 80, blue 80
    QCOMPARE(t->palette().color(QPalette::Base), QColor(255, 128, 128));
    QCOMPARE(vk::sys::WinRgb(QColor(209, 209, 205)), qint64(kPanelGrey));
    auto* b = new CmdButton("x", &win.w);
    b->setBackColor(kLightRed);
    QCOMPARE(b->palette().color(QPalette::Button), QColor(255, 128, 128));
    QCOMPARE(b->backColor(), kLightRed);
}

void TestInput::numberEmptyIsNotZero()
{
    Window win;
    auto* n = win.add<ImNumber>();
    auto* other = win.add<ImText>();
    n->setRange(0, 99);
    n->setDisplayFormat("##");
    QVERIFY(win.show());
    QVERIFY(n->value().isNull());
    n->setValue(0);
    QVERIFY(!n->value().isNull());
    QCOMPARE(n->value().toInt(), 0);
    QCOMPARE(n->text(), QString("0"));
    n->setValue(QVariant());
    QVERIFY(n->value().isNull());
    QCOMPARE(n->text(), QString());

    // Typed: "0" is zero; an emptied box is empty again.
    n->setFocus();
    typeText(n, "0");
    QCOMPARE(n->value().toInt(), 0);  // read while still typing
    other->setFocus();
    QVERIFY(!n->value().isNull());
    n->setFocus();
    n->selectAll();
    QTest::keyClick(n, Qt::Key_Delete);
    QVERIFY(n->value().isNull());
    other->setFocus();
    QVERIFY(n->value().isNull());
    QCOMPARE(n->text(), QString());
}

void TestInput::numberRangeAndFormat_data()
{
    // The box holds 7 when the text is typed over it and the box is left.
    // A text is taken as the number typed or refused with a message (the
    // box keeps 7): a character the box cannot use never drops out so that
    // the rest makes another number.
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // after leaving the box
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("refusal");  // the message; empty: none
    const QString whole99 = "0 から 99 までの整数を入力してください。";
    QTest::newRow("0-99: 8.0 is 8") << 0.0 << 99.0 << "##" << "8.0" << "8" << QVariant(8) << "";
    QTest::newRow("0-99: 1e1 is 10") << 0.0 << 99.0 << "##" << "1e1" << "10" << QVariant(10) << "";
    QTest::newRow("0-99: 8.5 refused") << 0.0 << 99.0 << "##" << "8.5" << "7" << QVariant(7) << whole99;
    QTest::newRow("0-99: 150 refused") << 0.0 << 99.0 << "##" << "150" << "7" << QVariant(7) << whole99;
    QTest::newRow("0-99: minus refused") << 0.0 << 99.0 << "##" << "-5" << "7" << QVariant(7) << whole99;
    QTest::newRow("0-99: letters refused") << 0.0 << 99.0 << "##" << "8a" << "7" << QVariant(7) << whole99;
    QTest::newRow("0-99: full-width digits") << 0.0 << 99.0 << "##" << "４２" << "42" << QVariant(42) << "";
    QTest::newRow("0-99: full-width point") << 0.0 << 99.0 << "##" << "８．０" << "8" << QVariant(8) << "";
    QTest::newRow("counter: negative") << -99999.0 << 99999.0 << "####0" << "-12345" << "-12345"
                                       << QVariant(-12345) << "";
    QTest::newRow("counter: too low") << -99999.0 << 99999.0 << "####0" << "-123456" << "7" << QVariant(7)
                                      << "-99999 から 99999 までの整数を入力してください。";
    QTest::newRow("counter: lone minus is empty") << -99999.0 << 99999.0 << "####0" << "-" << "" << QVariant()
                                                  << "";
    QTest::newRow("thousands") << 0.0 << 1e9 << "#,##0" << "1234567" << "1,234,567" << QVariant(1234567) << "";
    QTest::newRow("two decimals") << 0.0 << 1e9 << "#,##0.00" << "1234.56" << "1,234.56" << QVariant(1234.56)
                                  << "";
    QTest::newRow("two decimals: a third refused") << 0.0 << 1e9 << "#,##0.00" << "1234.567" << "7.00"
                                                   << QVariant(7)
                                                   << "0 から 1000000000 までの数値を入力してください（小数は2桁まで）。";
}

void TestInput::numberRangeAndFormat()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QVariant, value);
    QFETCH(QString, refusal);
    vk::dlg::Recorder rec;
    Window win;
    auto* n = win.add<ImNumber>();
    auto* other = win.add<ImText>();
    n->setRange(min, max);
    n->setDisplayFormat(format);
    n->setValue(7);
    QVERIFY(win.show());
    n->setFocus();
    n->selectAll();
    typeText(n, typed);
    const QString asTyped = typed.normalized(QString::NormalizationForm_KC);
    QCOMPARE(n->text(), asTyped);  // as typed
    const bool refused = !refusal.isEmpty();
    // Leaving the box: a refused text stays as typed, selected, and the box
    // keeps the focus and its number.
    other->setFocus();
    QCOMPARE(QApplication::focusWidget(), refused ? static_cast<QWidget*>(n) : static_cast<QWidget*>(other));
    QCOMPARE(n->text(), refused ? asTyped : shown);
    QCOMPARE(n->value().isNull(), value.isNull());
    if (!value.isNull())
        QCOMPARE(n->value().toDouble(), value.toDouble());
    if (!refused) {
        QVERIFY(rec.messages.isEmpty());
    } else {
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.last().title, QString("入力注意"));
        QCOMPARE(rec.last().icon(), int(vk::dlg::vbExclamation));
        QCOMPARE(rec.last().text, "「" + asTyped + "」は入力できません。\n" + refusal);
        QCOMPARE(n->selectedText(), asTyped);
        // Given up for the number the box had, the box is left as it shows it.
        n->setValue(7);
        other->setFocus();
        QVERIFY(other->hasFocus());
        QCOMPARE(n->text(), shown);
        QCOMPARE(rec.messages.size(), 1);
    }

    // Enter and Tab take the text the same way and move on; a refused text
    // keeps the box where it is, said once for each key.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        rec.clear();
        n->setValue(7);
        n->setFocus();
        n->selectAll();
        typeText(n, typed);
        QTest::keyClick(n, key);
        QCOMPARE(QApplication::focusWidget(), refused ? static_cast<QWidget*>(n) : static_cast<QWidget*>(other));
        QCOMPARE(n->text(), refused ? asTyped : shown);
        QCOMPARE(rec.messages.size(), refused ? 1 : 0);
        if (refused) {
            QTest::keyClick(n, key);
            QVERIFY(n->hasFocus());
            QCOMPARE(rec.messages.size(), 2);
        }
    }
}

// A number the box was given that could not be typed into it (a counter
// raised past the box's range by a longer number saved elsewhere) is kept
// when the box is passed through untouched: nothing is said and the focus
// moves on. Typed over, it is refused as any typed text is.
void TestInput::numberBoxKeepsAGivenNumberOutsideItsRange()
{
    vk::dlg::Recorder rec;
    Window win;
    auto* n = win.add<ImNumber>();
    auto* other = win.add<ImText>();
    n->setRange(-99999, 99999);
    n->setDisplayFormat("####0");
    QVERIFY(win.show());
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        n->setValue(123456);
        n->setFocus();
        QTest::keyClick(n, key);
        QVERIFY(other->hasFocus());
        QCOMPARE(n->value().toDouble(), 123456.0);
        QCOMPARE(n->text(), QString("123456"));
        QVERIFY(rec.messages.isEmpty());
    }
    n->setFocus();
    n->selectAll();
    typeText(n, "123457");
    other->setFocus();
    QVERIFY(n->hasFocus());
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(n->value().toDouble(), 123456.0);
}

void TestInput::typedValueCountsWhenTheWindowLosesTheFocus_data()
{
    QTest::addColumn<bool>("modalBox");
    QTest::newRow("another window is activated") << false;
    QTest::newRow("a modal box opens") << true;
}

void TestInput::typedValueCountsWhenTheWindowLosesTheFocus()
{
    // A command that opens a question before it reads the boxes: the focus
    // goes to another window while the typed text is still in the box.
    QFETCH(bool, modalBox);
    Window win;
    auto* n = win.add<ImNumber>();
    auto* d = win.add<ImDate>();
    auto* t = win.add<ImTime>();
    n->setDisplayFormat("#,##0");
    n->setValue(5);
    d->setDate(QDate(2020, 1, 2));
    t->setTime(QTime(8, 0));
    auto activate = [](QWidget* w) {
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    };
    QVERIFY(activate(&win.w));
    QWidget other;
    other.move(500, 0);

    auto typeAndLeave = [&](QWidget* box, const QString& typed) {
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QMetaObject::invokeMethod(box, "selectAll");
        typeText(box, typed);
        if (modalBox) {
            QMessageBox q(&win.w);
            q.setText(QString::fromUtf8("登録します。よろしいですか"));
            vktest::RunRealModal(&q, 0);
        } else {
            QVERIFY(activate(&other));
        }
        QVERIFY(!box->hasFocus());
    };
    typeAndLeave(n, "1234");
    QCOMPARE(n->value(), QVariant(qlonglong(1234)));
    QVERIFY(!n->isEmpty());
    QVERIFY(activate(&win.w));
    typeAndLeave(d, "2026/12/16");
    QCOMPARE(d->value(), QVariant(QDate(2026, 12, 16)));
    QVERIFY(activate(&win.w));
    typeAndLeave(t, "1430");
    QCOMPARE(t->value(), QVariant(QTime(14, 30)));

    // An emptied box reads as empty; a value set by the program replaces the text.
    QVERIFY(activate(&win.w));
    n->setFocus();
    QTRY_VERIFY(n->hasFocus());
    n->selectAll();
    QTest::keyClick(n, Qt::Key_Delete);
    QVERIFY(activate(&other));
    QVERIFY(!n->hasFocus());
    QVERIFY(n->value().isNull());
    QVERIFY(n->isEmpty());
    n->setValue(77);
    QCOMPARE(n->value(), QVariant(qlonglong(77)));
    QCOMPARE(n->text(), QString("77"));
}

void TestInput::numberDisplayFormats_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("## zero shows a digit") << 0.0 << "##" << "0";
    QTest::newRow("####0") << 12345.0 << "####0" << "12345";
    QTest::newRow("#,##0 negative") << -1234.0 << "#,##0" << "-1,234";
    QTest::newRow("#,##0 rounds half up") << 2.5 << "#,##0" << "3";
    QTest::newRow("#,##0 rounds -half away") << -2.5 << "#,##0" << "-3";
    QTest::newRow("#,##0.00") << 0.5 << "#,##0.00" << "0.50";
    QTest::newRow("#,##0.## trims") << 1.5 << "#,##0.##" << "1.5";
    QTest::newRow("00 pads") << 7.0 << "00" << "07";
}

void TestInput::numberDisplayFormats()
{
    QFETCH(double, v);
    QFETCH(QString, format);
    QFETCH(QString, text);
    ImNumber n;
    n.setDisplayFormat(format);
    n.setValue(v);
    QCOMPARE(n.text(), text);
}

void TestInput::numberBoxSharedFormatTable_data()
{
    vktest::AddFormatRows();
}

// A number box shows a value as the grid and the paper do (a zero shows 0).
void TestInput::numberBoxSharedFormatTable()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, boxed);
    ImNumber n;
    n.setRange(-99999999999.0, 99999999999.0);
    n.setDisplayFormat(pattern);
    n.setValue(value);
    QCOMPARE(n.text(), boxed);
}

// A number wider than the box is drawn whole, condensed to the box's width,
// not scrolled so that its first digits are cut away.
void TestInput::numberBoxDrawsWideNumberCondensed()
{
    QWidget host;
    auto* lay = new QVBoxLayout(&host);
    auto* n = new ImNumber(&host);
    auto* other = new ImNumber(&host);
    lay->addWidget(n);
    lay->addWidget(other);
    n->setDisplayFormat(QStringLiteral("#,###,###,###"));
    n->setRange(-99999999999.0, 99999999999.0);
    n->setReadOnly(true);
    n->setValue(1018646681.0);
    QCOMPARE(n->text(), QStringLiteral("1,018,646,681"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    other->setFocus();
    const int textPx = n->fontMetrics().horizontalAdvance(n->text());

    const QString failed = vktest::CheckCondensed(textPx, [&](int widthPx) {
        n->setFixedWidth(widthPx);
        QCoreApplication::processEvents();
        return vktest::Drawing{n->grab().toImage(), n->rect().adjusted(3, 3, -3, -3)};
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Its value and text are whole.
    QCOMPARE(n->value().toLongLong(), 1018646681LL);
    QCOMPARE(n->text(), QStringLiteral("1,018,646,681"));
}

void TestInput::dateDisplayFormats()
{
    ImDate d;
    d.setDate(QDate(2026, 12, 16));
    QCOMPARE(d.text(), QString("2026/12/16"));
    d.setFormats("ggg ee年mm月dd日", "ggg ee年mm月dd日", "ggg ee年 mm月");
    QCOMPARE(d.text(), QString::fromUtf8("令和 08年12月16日"));
    d.setDate(QDate(2019, 4, 30));
    QCOMPARE(d.text(), QString::fromUtf8("平成 31年04月30日"));
    d.setNull();
    QCOMPARE(d.text(), QString());
    QVERIFY(d.value().isNull());
    QVERIFY(d.isNull());
}

void TestInput::dateParsing_data()
{
    QTest::addColumn<bool>("eraBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");  // invalid: refused
    QTest::newRow("western slashes") << false << "2026/12/16" << QDate(2026, 12, 16);
    QTest::newRow("western 8 digits") << false << "20261216" << QDate(2026, 12, 16);
    QTest::newRow("western yy below 30") << false << "26/1/2" << QDate(2026, 1, 2);
    QTest::newRow("western yy 30 up") << false << "99/1/2" << QDate(1999, 1, 2);
    QTest::newRow("western full-width") << false << "２０２６／１２／１６" << QDate(2026, 12, 16);
    QTest::newRow("era letter") << true << "R08/12/16" << QDate(2026, 12, 16);
    QTest::newRow("era letter small, dots") << true << "h31.4.30" << QDate(2019, 4, 30);
    QTest::newRow("era name as displayed") << true << "令和 08年12月16日" << QDate(2026, 12, 16);
    QTest::newRow("era name, no blank") << true << "令和08年12月16日" << QDate(2026, 12, 16);
    QTest::newRow("era first year") << true << "令和元年5月1日" << QDate(2019, 5, 1);
    QTest::newRow("era 6 digits") << true << "S640107" << QDate(1989, 1, 7);
    QTest::newRow("era box, bare era year") << true << "08/12/16" << QDate(2026, 12, 16);
    QTest::newRow("era box, 6 digits") << true << "081216" << QDate(2026, 12, 16);
    QTest::newRow("era box, western year") << true << "2026/12/16" << QDate(2026, 12, 16);
    QTest::newRow("era in western box") << false << "R08/12/16" << QDate(2026, 12, 16);
    QTest::newRow("Meiji") << true << "M01/09/08" << QDate(1868, 9, 8);
    QTest::newRow("no such day") << false << "2026/02/30" << QDate();
    QTest::newRow("unknown era letter") << true << "X08/12/16" << QDate();
    QTest::newRow("era year 0") << true << "R00/05/01" << QDate();
    QTest::newRow("era box, bare era year 0") << true << "00/05/01" << QDate();
    QTest::newRow("era year of three digits") << true << "H031/04/30" << QDate();
    QTest::newRow("two groups") << false << "12/16" << QDate();
    QTest::newRow("garbage after") << false << "2026/12/16x" << QDate();
}

void TestInput::dateParsing()
{
    QFETCH(bool, eraBox);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    QCOMPARE(parseDateInput(typed, eraBox, QDate(2026, 6, 1)), expected);
}

// The first and last day of each era a date box takes, both ways: shown by
// the era patterns (and the box), and typed with the era's name or letter,
// or as a bare era year read in the era of "today", today being the day
// itself, a day beside it in the same era, or the day across the era's edge.
void TestInput::eraFirstAndLastDays_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("besideToday");  // a day next to it in its era
    QTest::addColumn<QString>("shown");     // "ggg ee年mm月dd日"
    QTest::addColumn<QString>("letter");    // "gee/mm/dd"
    QTest::addColumn<QDate>("acrossToday");  // the day on the other side of the era's edge
    QTest::addColumn<QDate>("acrossReading");  // the bare era year read in that day's era
    QTest::newRow("明治 first") << QDate(1868, 9, 8) << QDate(1868, 9, 9) << "明治 01年09月08日" << "M01/09/08"
                              << QDate() << QDate();
    QTest::newRow("明治 last") << QDate(1912, 7, 29) << QDate(1912, 7, 28) << "明治 45年07月29日" << "M45/07/29"
                             << QDate(1912, 7, 30) << QDate(1956, 7, 29);
    QTest::newRow("大正 first") << QDate(1912, 7, 30) << QDate(1912, 7, 31) << "大正 01年07月30日" << "T01/07/30"
                              << QDate(1912, 7, 29) << QDate(1868, 7, 30);
    QTest::newRow("大正 last") << QDate(1926, 12, 24) << QDate(1926, 12, 23) << "大正 15年12月24日" << "T15/12/24"
                             << QDate(1926, 12, 25) << QDate(1940, 12, 24);
    QTest::newRow("昭和 first") << QDate(1926, 12, 25) << QDate(1926, 12, 26) << "昭和 01年12月25日" << "S01/12/25"
                              << QDate(1926, 12, 24) << QDate(1912, 12, 25);
    QTest::newRow("昭和 last") << QDate(1989, 1, 7) << QDate(1989, 1, 6) << "昭和 64年01月07日" << "S64/01/07"
                             << QDate(1989, 1, 8) << QDate(2052, 1, 7);
    QTest::newRow("平成 first") << QDate(1989, 1, 8) << QDate(1989, 1, 9) << "平成 01年01月08日" << "H01/01/08"
                              << QDate(1989, 1, 7) << QDate(1926, 1, 8);
    QTest::newRow("平成 last") << QDate(2019, 4, 30) << QDate(2019, 4, 29) << "平成 31年04月30日" << "H31/04/30"
                             << QDate(2019, 5, 1) << QDate(2049, 4, 30);
    QTest::newRow("令和 first") << QDate(2019, 5, 1) << QDate(2019, 5, 2) << "令和 01年05月01日" << "R01/05/01"
                              << QDate(2019, 4, 30) << QDate(1989, 5, 1);
    QTest::newRow("令和, the last day a box takes")
        << QDate(2099, 12, 31) << QDate(2099, 12, 30) << "令和 81年12月31日" << "R81/12/31" << QDate() << QDate();
}

void TestInput::eraFirstAndLastDays()
{
    QFETCH(QDate, day);
    QFETCH(QDate, besideToday);
    QFETCH(QString, shown);
    QFETCH(QString, letter);
    QFETCH(QDate, acrossToday);
    QFETCH(QDate, acrossReading);
    const QString bare = letter.mid(1);  // "ee/mm/dd"

    // Shown.
    QCOMPARE(vk::sys::FormatDate(day, "ggg ee年mm月dd日"), shown);
    QCOMPARE(vk::sys::FormatDate(day, "gee/mm/dd"), letter);
    QCOMPARE(vk::sys::FormatDate(day, "ee/mm/dd"), bare);
    QCOMPARE(vk::sys::FormatDate(day, "gg"), shown.left(1));

    // Typed: the era named or lettered counts whatever today is.
    for (const QDate& today : {day, QDate(2026, 6, 1)}) {
        QCOMPARE(parseDateInput(shown, true, today), day);
        QCOMPARE(parseDateInput(letter, true, today), day);
        QCOMPARE(parseDateInput(letter.toLower(), false, today), day);
    }
    // A bare era year counts in the era of today.
    QCOMPARE(parseDateInput(bare, true, day), day);
    QCOMPARE(parseDateInput(bare, true, besideToday), day);
    QCOMPARE(parseDateInput(QString(bare).remove('/'), true, day), day);
    if (acrossToday.isValid())
        QCOMPARE(parseDateInput(bare, true, acrossToday), acrossReading);

    // Typed into an era box, key by key, then shown by it.
    Window win;
    auto* d = win.add<ImDate>();
    auto* other = win.add<ImText>();
    d->setFormats("ggg ee年mm月dd日", "ggg ee年mm月dd日", "ggg ee年 mm月");
    QVERIFY(win.show());
    for (const QString& typed : {letter, shown}) {
        d->setNull();
        d->setFocus();
        typeText(d, typed);
        QTest::keyClick(d, Qt::Key_Return);
        QVERIFY(other->hasFocus());
        QCOMPARE(d->date(), day);
        QCOMPARE(d->text(), shown);
    }
}

void TestInput::dateTypedRangeAndNoDate()
{
    vk::dlg::Recorder rec;
    Window win;
    auto* d = win.add<ImDate>();
    auto* other = win.add<ImText>();
    d->setFormats("ggg ee年mm月dd日", "ggg ee年mm月dd日", "ggg ee年 mm月");
    QVERIFY(win.show());
    QCOMPARE(d->minDate(), QDate(1868, 9, 8));
    QCOMPARE(d->maxDate(), QDate(2099, 12, 31));

    auto typeInto = [&](const QString& s) {
        d->setFocus();
        d->selectAll();
        typeText(d, s);
        QTest::keyClick(d, Qt::Key_Return);
    };
    typeInto("R08/12/16");
    QCOMPARE(d->date(), QDate(2026, 12, 16));
    QVERIFY(other->hasFocus());  // Enter moved on
    QCOMPARE(d->text(), QString::fromUtf8("令和 08年12月16日"));

    // A day outside the range or no day at all: refused with a message that
    // gives the range; the box keeps its date, the text and the focus.
    for (const char* wrong : {"1868/09/07", "2100/01/01", "2026/02/30", "R"}) {
        rec.clear();
        typeInto(QString::fromUtf8(wrong));
        QCOMPARE(d->date(), QDate(2026, 12, 16));
        QVERIFY(d->hasFocus());
        QCOMPARE(d->text(), QString::fromUtf8(wrong));
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.last().text, QString::fromUtf8("「%1」は入力できません。\n明治 01年09月08日 から 令和 81年12月31日 "
                                                    "までの日付を入力してください。")
                                      .arg(QString::fromUtf8(wrong)));
        QCOMPARE(rec.last().title, QString("入力注意"));
    }
    typeInto("1868/09/08");
    QCOMPARE(d->date(), QDate(1868, 9, 8));
    typeInto("2099/12/31");
    QCOMPARE(d->date(), QDate(2099, 12, 31));

    // Characters that belong to no date are refused while typing.
    d->setFocus();
    d->selectAll();
    typeText(d, "a2b0");
    QCOMPARE(d->text(), QString("20"));

    // Emptied: no date.
    d->selectAll();
    QTest::keyClick(d, Qt::Key_Delete);
    other->setFocus();
    QVERIFY(other->hasFocus());
    QVERIFY(d->value().isNull());
    QCOMPARE(d->text(), QString());

    // A date outside the range set by the program leaves the box without one.
    d->setValue(QDate(1800, 1, 1));
    QVERIFY(d->isNull());
    d->setValue(QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
    QCOMPARE(d->date(), QDate(2001, 2, 3));
}

void TestInput::dateCalendarCaptionAndPick()
{
    Window win;
    auto* d = win.add<ImDate>();
    QVERIFY(win.show());
    d->setDate(QDate(2026, 12, 16));
    d->setFocus();
    QTest::keyClick(d, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(d->calendarPopup() && d->calendarPopup()->isVisible());
    QCOMPARE(d->calendarCaption(), QString::fromUtf8("2026年 12月"));
    QCOMPARE(d->calendar()->minimumDate(), QDate(1868, 9, 8));
    QCOMPARE(d->calendar()->maximumDate(), QDate(2099, 12, 31));
    d->calendar()->showNextMonth();
    QCOMPARE(d->calendarCaption(), QString::fromUtf8("2027年 01月"));

    // Pick the 20th with the keyboard.
    d->calendar()->setSelectedDate(QDate(2027, 1, 20));
    auto* view = d->calendar()->findChild<QTableView*>();
    QVERIFY(view);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(d->date(), QDate(2027, 1, 20));
    QVERIFY(!d->calendarPopup()->isVisible());

    d->setFormats("ggg ee年mm月dd日", "ggg ee年mm月dd日", "ggg ee年 mm月");
    d->showCalendar();
    QCOMPARE(d->calendarCaption(), QString::fromUtf8("令和 09年 01月"));
    d->calendarPopup()->hide();

    // A read-only box opens no calendar.
    d->calendarPopup()->hide();
    d->setReadOnly(true);
    d->showCalendar();
    QVERIFY(!d->calendarPopup()->isVisible());
}

void TestInput::timeBox()
{
    QCOMPARE(parseTimeInput("930"), QTime(9, 30));
    QCOMPARE(parseTimeInput("12:5"), QTime(12, 5));
    QCOMPARE(parseTimeInput("１７：４５"), QTime(17, 45));
    QVERIFY(!parseTimeInput("25:00").isValid());
    QVERIFY(!parseTimeInput("12").isValid());

    vk::dlg::Recorder rec;
    Window win;
    auto* t = win.add<ImTime>();
    auto* other = win.add<ImText>();
    QVERIFY(win.show());
    t->setTime(QTime(8, 5));
    QCOMPARE(t->text(), QString("08:05"));
    t->setFocus();
    t->selectAll();
    typeText(t, "2399");  // no such time: refused, the box keeps 08:05, the text and the focus
    other->setFocus();
    QCOMPARE(t->time(), QTime(8, 5));
    QVERIFY(t->hasFocus());
    QCOMPARE(t->text(), QString("2399"));
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.last().text, QString::fromUtf8("「2399」は入力できません。\n00:00 から 23:59 までの時刻を入力してください。"));
    t->setFocus();
    t->selectAll();
    typeText(t, "1430");
    other->setFocus();
    QCOMPARE(t->text(), QString("14:30"));
    t->setNull();
    QVERIFY(t->value().isNull());
}

void TestInput::comboKeyFilters()
{
    Window win;
    auto* both = win.add<ComboBox>();    // every key press and Delete discarded
    auto* press = win.add<ComboBox>();   // key presses discarded, Delete passes
    auto* plain = win.add<ComboBox>();
    for (ComboBox* c : {both, press, plain})
        c->setItems({"外税", "内税", "非課税"});
    both->setDiscardKeyPress(true);
    both->setDiscardDelete(true);
    press->setDiscardKeyPress(true);
    QVERIFY(win.show());

    both->setText("内税");
    both->setFocus();
    both->lineEdit()->setCursorPosition(0);
    typeText(both, "abc");
    QTest::keyClick(both, Qt::Key_Backspace);
    QTest::keyClick(both, Qt::Key_Return);
    QTest::keyClick(both, Qt::Key_Delete);
    QTest::keyClick(both, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(both->text(), QString::fromUtf8("内税"));
    // Picking from the list still works with the arrow keys.
    QTest::keyClick(both, Qt::Key_Down);
    QCOMPARE(both->text(), QString::fromUtf8("非課税"));

    press->setText("内税");
    press->setFocus();
    press->lineEdit()->setCursorPosition(0);
    typeText(press, "x");
    QCOMPARE(press->text(), QString::fromUtf8("内税"));
    QTest::keyClick(press, Qt::Key_Delete);
    QCOMPARE(press->text(), QString::fromUtf8("税"));

    plain->setFocus();
    plain->lineEdit()->selectAll();
    typeText(plain, "abc");
    QCOMPARE(plain->text(), QString("abc"));
    QCOMPARE(plain->count(), 3);  // typed text is not added to the list

    // A key-down handler sees Windows codes and may discard them.
    QList<int> seen;
    plain->setKeyDownHandler([&](int& code, int) {
        seen << code;
        if (code == vk::vbKeyF5)
            code = 0;
    });
    QTest::keyClick(plain, Qt::Key_F5);
    QTest::keyClick(plain, Qt::Key_A);
    QCOMPARE(seen, (QList<int>{vk::vbKeyF5, 'A'}));
}

void TestInput::comboTakesNoLineEnds()
{
    // A name copied with its line end (or a tab) from another program and
    // pasted: the one-line text keeps neither, as the text boxes do.
    Window win;
    auto* c = win.add<ComboBox>();
    c->setItems({"山田商店"});
    QVERIFY(win.show());
    c->setFocus();
    c->lineEdit()->selectAll();
    QApplication::clipboard()->setText(QString::fromUtf8("有限会社\n山田\t商店\r\n"));
    QTest::keySequence(c->lineEdit(), QKeySequence::Paste);
    QCOMPARE(c->text(), QString::fromUtf8("有限会社山田商店"));
    c->setEditText(QString::fromUtf8("一行\n二行"));
    QCOMPARE(c->text(), QString::fromUtf8("一行二行"));
    // Other text passes as typed.
    c->lineEdit()->selectAll();
    typeText(c, "a漢ｱ１ ");
    QCOMPARE(c->text(), QString::fromUtf8("a漢ｱ１ "));
}

void TestInput::comboTextOutsideListAndClearing()
{
    ComboBox c;
    c.setItems({"しない", "数量＋単価", "数量", "単価"});
    c.setText("小数あり");
    QCOMPARE(c.text(), QString::fromUtf8("小数あり"));
    QCOMPARE(c.count(), 4);
    c.setText("数量");
    QCOMPARE(c.currentIndex(), 2);
    c.clearList();
    QCOMPARE(c.count(), 0);
    QCOMPARE(c.text(), QString());
}

QTEST_MAIN(TestInput)
#include "tst_input.moc"
