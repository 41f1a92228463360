// The customer screen on real files, driven by keys and clicks: the list
// with its filter, orders, counts and marks; the delete guard; the detail
// panel's read, register and clear; the function keys by mode; the field
// moves; the leave steps; both lookups through the class factory; the
// print choice and the label position picker.
#include "common/KokyakuFixture.h"
#include "platform/report/Preview.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>

using namespace screentest;
using namespace kokyakutest;

namespace {

// What the test lookups answer, and how often they were shown.
struct LookupAnswers {
    static inline QString custCode;     // pccode after the dialog
    static inline QString postalCode;   // pc郵便番号
    static inline QString postalAddress;  // pc住所
    static inline int shown = 0;
    static inline QString dataFile, workFile, yubinFile;
};

// A lookup class as the libraries make them: dynamic properties in and out,
// FormShow() and SetRetVal() invokable by name.
class FakeCustFind : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void FormShow()
    {
        ++LookupAnswers::shown;
        LookupAnswers::dataFile = property("pcDataFile").toString();
        LookupAnswers::workFile = property("pcWorkFile").toString();
    }
    Q_INVOKABLE void SetRetVal() { setProperty("pccode", LookupAnswers::custCode); }
};

class FakePostFind : public QObject {
    Q_OBJECT
public:
    FakePostFind()
    {
        setProperty("pc郵便番号", QString());
        setProperty("pc住所", QString());
    }
    Q_INVOKABLE void FormShow()
    {
        ++LookupAnswers::shown;
        LookupAnswers::dataFile = property("pcData").toString();
        LookupAnswers::yubinFile = property("pcYubin").toString();
    }
    Q_INVOKABLE void SetRetVal()
    {
        setProperty("pc郵便番号", LookupAnswers::postalCode);
        setProperty("pc住所", LookupAnswers::postalAddress);
    }
};

inline void RegisterLookups(bool on)
{
    if (on) {
        vk::com::RegisterClass("PrjCustFind.ClsCustFind", [] { return new FakeCustFind; });
        vk::com::RegisterClass("PrjPostFind.ClsPostFind", [] { return new FakePostFind; });
    } else {
        vk::com::RegisterClass("PrjCustFind.ClsCustFind", {});
        vk::com::RegisterClass("PrjPostFind.ClsPostFind", {});
    }
    LookupAnswers::shown = 0;
}


bool SetCodes(const QString& kcode, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        if (!vktest::DataExec(QStringLiteral("update コードマスタ set sname = ?, 表示順 = ? where kcode = ? and code = ?"),
                              {names[i], i + 1, kcode, QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0'))}))
            return false;
    return true;
}

QStringList Items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

QVariantList StoredRow(qint64 code)
{
    const auto rows = DataDB.rows(QStringLiteral("select 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 顧客区分, "
                                                 "敬称, 税区分, 税端数, 備考, クイック読込 from 顧客マスタ where code = ?"),
                                  {code});
    if (rows.size() != 1)
        return {};
    return QVariantList(rows.first().begin(), rows.first().end());
}

}  // namespace

class TestKokyaku : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensFromTheMenu();
    void ordersAndFilter_data();
    void ordersAndFilter();
    void emptyMasterCounts();
    void marksByClickKeysAndButtons();
    void deleteGuard_data();
    void deleteGuard();
    void deleteAsksNothingWithoutMarks();
    void deleteTakesOnlyTheMarkedNamesake();
    void panelReadsAndClears();
    void newCustomerNeverOverwrites_data();
    void newCustomerNeverOverwrites();
    void panelBoxesShowTheirTexts();
    void panelRegisters();
    void firstNewCustomerTakesTheDefaults();
    void registerAnsweredInARealBox();
    void registerRefusesACodeThatIsNotAWholeNumber();
    void failedReplaceKeepsTheStoredRow();
    void codeBoxProposesTheNextCode();
    void commandsLeaveTheBoxFirst_data();
    void commandsLeaveTheBoxFirst();
    void emptiedCodeBoxThenRegister();
    void functionKeysByMode();
    void escapeByMode();
    void fieldMoves();
    void honorificLeaveStep();
    void postalLeaveStep();
    void customerLookup();
    void postalLookup();
    void printChoice();
    void labelPicker();

private:
    std::unique_ptr<vktest::DataFolder> data;
    std::unique_ptr<vk::dlg::Recorder> rec;
};

void TestKokyaku::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
    rec = std::make_unique<vk::dlg::Recorder>();
    QVERIFY(SetCodes(QStringLiteral("顧客区分"), {"小売", "製造", "O'Neil"}));
    RegisterLookups(false);
    LookupAnswers::custCode.clear();
    LookupAnswers::postalCode.clear();
    LookupAnswers::postalAddress.clear();
}

void TestKokyaku::cleanup()
{
    RegisterLookups(false);
    rec.reset();
    data.reset();
}

void TestKokyaku::opensFromTheMenu()
{
    QVERIFY(AddFive());
    TackStartIdx = 5;
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("顧客情報"));
    QCOMPARE(ListedCodes(), QList<qint64>({1, 3, 5, 7, 12}));
    QCOMPARE(f->lbl登録数->text(), QString("5"));
    QVERIFY(f->Cn顧客詳細->isHidden());
    QVERIFY(f->Cn印刷選択->isHidden());
    QVERIFY(f->Pbar->isHidden());
    QCOMPARE(TackStartIdx, 0);
    QVERIFY(Within(f->Grid顧客一覧));
    QCOMPARE(f->Grid顧客一覧->currentRow(), 0);
    QCOMPARE(Items(f->cmb表示順), QStringList({"登録順", "ふりがな順", "顧客名順", "新規登録順"}));
    QCOMPARE(f->cmb表示順->text(), QString());
    QCOMPARE(Items(f->cmb顧客区分選択), QStringList({"小売", "製造", "O'Neil"}));
    QCOMPARE(Items(f->cmb顧客区分), QStringList({"小売", "製造", "O'Neil"}));
    QCOMPARE(Items(f->cmb敬称), QStringList({"様", "御中", "殿"}));
    for (QWidget* w : {(QWidget*)f->cmdクリア, (QWidget*)f->cmd詳細, (QWidget*)f->cmd削除, (QWidget*)f->cmd全選択,
                       (QWidget*)f->cmd全解除, (QWidget*)f->cmd読込, (QWidget*)f->cmb表示順, (QWidget*)f->cmd顧客参照})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));

    // Columns: check mark, hidden code, the shown fields with their widths;
    // the fixed part holds the mark and the name.
    vk::grid::Grid* g = f->Grid顧客一覧;
    const QStringList captions = {"", "", "顧客名", "郵便番号", "住所1", "住所2", "電話番号", "顧客区分", "ふりがな"};
    const QList<int> widths = {380, 0, 4000, 1200, 4500, 3200, 1600, 2100, 2100};
    for (int c = 0; c < captions.size(); ++c) {
        if (c == 1)
            continue;
        QCOMPARE(g->column(c).caption, captions[c]);
        QCOMPARE(g->column(c).widthTwips, widths[c]);
        QVERIFY(g->column(c).visible);
    }
    QCOMPARE(g->column(1).field, QString("code"));
    QVERIFY(!g->column(1).visible);
    QVERIFY(!g->column(9).visible && !g->column(10).visible);  // FAX, 敬称
    QVERIFY(g->column(0).checkBox);
    QCOMPARE(g->column(0).checkSide, 17);
    QCOMPARE(g->column(0).alignment, Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(g->column(3).alignment, Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(g->frozenColumns(), QList<int>({0, 2}));
    QCOMPARE(g->splitOf(8), 1);
    // A second set-up keeps the two parts.
    f->Forminit();
    QCOMPARE(g->frozenColumns(), QList<int>({0, 2}));
    QCOMPARE(g->splitCount(), 2);
    QStringList keys;
    for (const auto& k : f->lblKeys->keys())
        keys << k.first;
    QCOMPARE(keys, QStringList({"F2", "F3", "F6", "F7", "F8", "F9", "F11", "F12", "ESC"}));

    // Shown again: brought forward, not loaded again.
    child<QPushButton>(vk::Forms::get("FrmMainMenu"), "cmd顧客情報")->click();
    QCOMPARE(loadedCount("Kokyaku"), 1);
}

void TestKokyaku::ordersAndFilter_data()
{
    QTest::addColumn<QString>("kubun");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<qint64>>("codes");
    QTest::addColumn<QString>("count");
    QTest::newRow("no choice: code order") << "" << "" << QList<qint64>{1, 3, 5, 7, 12} << "5";
    QTest::newRow("登録順") << "" << "登録順" << QList<qint64>{1, 3, 5, 7, 12} << "5";
    QTest::newRow("新規登録順") << "" << "新規登録順" << QList<qint64>{12, 7, 5, 3, 1} << "5";
    // 井上商事, 佐藤建設, 山田商店, 青木工業, then the Latin name sorts first.
    QTest::newRow("顧客名順") << "" << "顧客名順" << QList<qint64>{7, 5, 12, 3, 1} << "5";
    QTest::newRow("ふりがな順") << "" << "ふりがな順" << QList<qint64>{1, 5, 7, 12, 3} << "5";
    QTest::newRow("class 製造 by reading") << "製造" << "ふりがな順" << QList<qint64>{1, 12} << "2 / 5";
    QTest::newRow("class 小売 newest first") << "小売" << "新規登録順" << QList<qint64>{5, 3} << "2 / 5";
    QTest::newRow("class with a quote") << "O'Neil" << "" << QList<qint64>{7} << "1 / 5";
}

void TestKokyaku::ordersAndFilter()
{
    QFETCH(QString, kubun);
    QFETCH(QString, order);
    QFETCH(QList<qint64>, codes);
    QFETCH(QString, count);
    QVERIFY(AddFive());
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    // The choices come from the lists only; a new choice takes effect at the read.
    f->cmb顧客区分選択->setText(kubun);
    f->cmb表示順->setText(order);
    QCOMPARE(ListedCodes(), QList<qint64>({1, 3, 5, 7, 12}));
    QTest::mouseClick(f->cmd読込, Qt::LeftButton);
    QCOMPARE(ListedCodes(), codes);
    QCOMPARE(f->lbl登録数->text(), count);
    QCOMPARE(f->Grid顧客一覧->rowCount(), codes.size());
    QCOMPARE(f->Grid顧客一覧->currentRow(), 0);
    QVERIFY(f->Pbar->isHidden());
    // The rows keep the stored values, Nulls included, and no marks.
    const auto row = WorkDB.rows("select 郵便番号, 住所2, FAX, 敬称, チェック from w顧客一覧 where code = 7");
    if (codes.contains(7)) {
        QCOMPARE(row.first().value(0).toString(), QString("100-0005"));
        QVERIFY(row.first().value(1).toString() == "2-2");
        QVERIFY(row.first().value(2).isNull() && row.first().value(3).isNull());
        QCOMPARE(row.first().value(4).toInt(), 0);
    }
    // Refilling the pick lists empties the filter's text; the rows stay.
    f->SetComb顧客();
    QCOMPARE(f->cmb顧客区分選択->text(), QString());
    QCOMPARE(ListedCodes(), codes);
}

void TestKokyaku::emptyMasterCounts()
{
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    QCOMPARE(f->lbl登録数->text(), QString("0"));
    QCOMPARE(f->Grid顧客一覧->rowCount(), 0);
    f->cmb顧客区分選択->setText("製造");
    f->cmd読込->click();
    QCOMPARE(f->lbl登録数->text(), QString("0 / 0"));
    // A class no customer has: 0 / N.
    QVERIFY(AddFive());
    f->cmb顧客区分選択->setText("小売");
    f->cmb顧客区分選択->setText(QString());
    f->cmb顧客区分選択->setText("O'Neil");
    QVERIFY(vktest::DataExec("update 顧客マスタ set 顧客区分 = '小売' where code = 7"));
    f->cmd読込->click();
    QCOMPARE(f->lbl登録数->text(), QString("0 / 5"));
    // Typing into the class filter does nothing.
    f->cmb顧客区分選択->setText(QString());
    f->cmb顧客区分選択->setFocus();
    typeText(f->cmb顧客区分選択, "abc");
    QCOMPARE(f->cmb顧客区分選択->text(), QString());
}

void TestKokyaku::marksByClickKeysAndButtons()
{
    QVERIFY(AddFive());
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid顧客一覧;
    // A click anywhere in a row toggles its mark.
    QTest::mouseClick(Viewport(g, 2), Qt::LeftButton, {}, CellCentre(g, 1, 2));
    QCOMPARE(Marks(), QList<int>({0, 1, 0, 0, 0}));
    QTest::mouseClick(Viewport(g, 0), Qt::LeftButton, {}, CellCentre(g, 3, 0));
    QTest::mouseClick(Viewport(g, 4), Qt::LeftButton, {}, CellCentre(g, 1, 4));
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 1, 0}));
    // A stored value that is neither true nor false becomes true.
    QVERIFY(vktest::WorkExec("update w顧客一覧 set チェック = 7 where code = 12"));
    g->refresh();
    QTest::mouseClick(Viewport(g, 2), Qt::LeftButton, {}, CellCentre(g, 4, 2));
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 1, 1}));
    // The list takes no typing: Space and letters change nothing.
    g->setCurrentRow(0);
    keyOn(f, Qt::Key_Space);
    typeText(QApplication::focusWidget(), "x1");
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 1, 1}));
    QVERIFY(!g->editActive());
    // F11 marks all, F12 none, the buttons alike; the focus stays in the list.
    keyOn(f, Qt::Key_F11);
    QCOMPARE(Marks(), QList<int>({1, 1, 1, 1, 1}));
    QVERIFY(Within(g));
    keyOn(f, Qt::Key_F12);
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 0, 0}));
    f->cmd全選択->click();
    QCOMPARE(Marks(), QList<int>({1, 1, 1, 1, 1}));
    // Reading the list again drops every mark.
    f->cmd読込->click();
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 0, 0}));
    // Clear (F9) empties the list, keeps the label, puts the focus on the order.
    f->cmd全選択->click();
    keyOn(f, Qt::Key_F9);
    QCOMPARE(g->rowCount(), 0);
    QCOMPARE(f->lbl登録数->text(), QString("5"));
    QVERIFY(Within(f->cmb表示順));
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ").toInt(), 5);
}

void TestKokyaku::deleteGuard_data()
{
    QTest::addColumn<QString>("usedBy");  // where customer 3's estimate is stored
    QTest::newRow("estimate lines") << "見積書";
    QTest::newRow("estimate header only") << "見積書ヘッダ";
}

void TestKokyaku::deleteGuard()
{
    QFETCH(QString, usedBy);
    QVERIFY(AddFive());
    if (usedBy == "見積書")
        QVERIFY(vktest::DataExec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 行番号) values ('9', 3, 1, 0)"));
    else
        QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客コード, 顧客名) values ('9', 3, '山田商店')"));
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    QVERIFY(MarkCodes({1, 3, 12}));
    f->Grid顧客一覧->refresh();
    // No: nothing goes.
    rec->answers = {vk::dlg::vbNo};
    keyOn(f, Qt::Key_F6);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("指定された顧客 を削除します。よろしいですか"));
    QCOMPARE(rec->last().title, QString("削除の確認"));
    QCOMPARE(rec->last().defaultAnswer(), int(vk::dlg::vbNo));
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ").toInt(), 5);
    // Yes: the used customer stays with one notice naming it.
    rec->clear();
    rec->answers = {vk::dlg::vbYes};
    f->cmd削除->click();
    QCOMPARE(rec->messages.size(), 2);
    QCOMPARE(rec->messages[1].text, QString("山田商店は見積書で登録済みなので削除できません。"));
    QCOMPARE(rec->messages[1].title, QString("削除の拒否"));
    QCOMPARE(ListedCodes(), QList<qint64>({3, 5, 7}));
    QCOMPARE(Marks(), QList<int>({0, 0, 0}));
    QCOMPARE(f->lbl登録数->text(), QString("3"));
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ where code in (1, 12)").toInt(), 0);
}

void TestKokyaku::deleteAsksNothingWithoutMarks()
{
    QVERIFY(AddFive());
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->cmd削除->click();
    QVERIFY(rec->messages.isEmpty());
    QVERIFY(Within(f->cmb表示順));
    // After a positioning that found nothing there is no current row: the
    // delete does nothing even with marks.
    f->cmd全選択->click();
    f->SetFocusTargetLine顧客リスト("99");
    QVERIFY(f->Grid顧客一覧->currentRow() < 0 || f->Grid顧客一覧->eof());
    QCOMPARE(f->currentListCode(), QString());
    keyOn(f, Qt::Key_F6);
    QVERIFY(rec->messages.isEmpty());
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ").toInt(), 5);
    f->SetFocusTargetLine顧客リスト("7");
    QCOMPARE(f->Grid顧客一覧->currentRow(), 3);
}

// Two customers of one name: marking one by a click and deleting removes
// that one; its namesake stays whole.
void TestKokyaku::deleteTakesOnlyTheMarkedNamesake()
{
    QVERIFY(AddFive());
    QVERIFY(AddCustomer({8, "山田商店", "やまだ2", "2000002", "埼玉県", "2-8", "048-8888", "048-8889", "製造", "殿",
                         "内税", "切り上げ", "二号店", 1}));
    const QVariantList namesake = StoredRow(8);
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid顧客一覧;
    QCOMPARE(ListedCodes(), QList<qint64>({1, 3, 5, 7, 8, 12}));
    QTest::mouseClick(Viewport(g, 2), Qt::LeftButton, {}, CellCentre(g, 1, 2));  // customer 3
    QCOMPARE(Marks(), QList<int>({0, 1, 0, 0, 0, 0}));
    rec->answers = {vk::dlg::vbYes};
    keyOn(f, Qt::Key_F6);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(ListedCodes(), QList<qint64>({1, 5, 7, 8, 12}));
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ").toInt(), 5);
    QCOMPARE(StoredRow(8), namesake);
}

void TestKokyaku::panelReadsAndClears()
{
    QVERIFY(AddCustomer({7, "山田商店", "やまだ", "1000001", "住所一", "住所二", "03-1", "03-2", "小売", "様", "内税",
                         "四捨五入", "備考です", 0}));
    QVERIFY(AddCustomer({8, "Null商会"}));  // every other field Null
    QVERIFY(vktest::DataExec("update 自社情報 set 税区分 = '非課税', 税端数 = '切り上げ', 顧客クイック = 1"));
    Load自社情報();
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->cmd新規->click();
    QVERIFY(f->detailMode());
    // 007 reads customer 7 and becomes 7.
    f->txt顧客コード->setText("007");
    f->txt顧客コード->setFocus();
    keyOn(f, Qt::Key_Return);
    QVERIFY(Within(f->txt顧客名));
    QCOMPARE(f->txt顧客コード->text(), QString("7"));
    QCOMPARE(f->txt顧客名->text(), QString("山田商店"));
    QCOMPARE(f->txtふりがな->text(), QString("やまだ"));
    QCOMPARE(f->txt郵便番号->text(), QString("1000001"));
    QCOMPARE(f->txt住所1->text(), QString("住所一"));
    QCOMPARE(f->txt住所2->text(), QString("住所二"));
    QCOMPARE(f->txt電話番号->text(), QString("03-1"));
    QCOMPARE(f->cmb敬称->text(), QString("様"));
    QCOMPARE(f->cmb顧客区分->text(), QString("小売"));
    QCOMPARE(f->cmb税区分->text(), QString("内税"));
    QCOMPARE(f->cmb税端数->text(), QString("四捨五入"));
    QCOMPARE(f->txt備考->text(), QString("備考です"));
    QVERIFY(!f->Chkクイック->isChecked());
    // Null fields show the clearing's defaults.
    f->txt顧客コード->setFocus();
    f->txt顧客コード->setText("8");
    keyOn(f, Qt::Key_Down);
    QCOMPARE(f->txt顧客名->text(), QString("Null商会"));
    QCOMPARE(f->txt住所1->text(), QString());
    QCOMPARE(f->cmb税区分->text(), QString("非課税"));
    QCOMPARE(f->cmb税端数->text(), QString("切り上げ"));
    QVERIFY(f->Chkクイック->isChecked());
    QCOMPARE(f->cmb敬称->text(), QString());
    // A code no customer has: the panel is emptied, the code kept.
    f->txt顧客コード->setFocus();
    f->txt顧客コード->setText("55");
    keyOn(f, Qt::Key_Return);
    QCOMPARE(f->txt顧客コード->text(), QString("55"));
    QCOMPARE(f->txt顧客名->text(), QString());
    // Clearing with and without the code; the class filter loses its text.
    f->txt顧客名->setText("x");
    f->cmb顧客区分選択->setText("小売");
    f->顧客詳細クリア(false);
    QCOMPARE(f->txt顧客コード->text(), QString("55"));
    QCOMPARE(f->txt顧客名->text(), QString());
    QCOMPARE(f->cmb顧客区分選択->text(), QString());
    QCOMPARE(Items(f->cmb税区分), QStringList({"外税", "内税", "非課税"}));
    QCOMPARE(Items(f->cmb税端数), QStringList({"切り捨て", "四捨五入", "切り上げ"}));
    f->顧客詳細クリア(true);
    QCOMPARE(f->txt顧客コード->text(), QString());

    // 詳細 on a customer, then クリア (F9): the panel is emptied and proposes
    // the next free code.
    f->cmd詳細閉じる->click();
    QVERIFY(!f->detailMode());
    QVERIFY(Within(f->Grid顧客一覧));
    f->Grid顧客一覧->setCurrentRow(0);
    keyOn(f, Qt::Key_F8);
    QCOMPARE(f->txt顧客名->text(), QString("山田商店"));
    QVERIFY(!f->cmd詳細->isEnabled() && !f->cmb表示順->isEnabled() && f->cmd顧客参照->isEnabled());
    keyOn(f, Qt::Key_F9);
    QCOMPARE(f->txt顧客コード->text(), QString("9"));
    QCOMPARE(f->txt顧客名->text(), QString());
    QVERIFY(f->detailMode());
    // 読込 takes the list's current customer.
    f->Grid顧客一覧->setCurrentRow(1);
    f->cmd顧客詳細読込->click();
    QCOMPARE(f->txt顧客コード->text(), QString("8"));
    QCOMPARE(f->txt顧客名->text(), QString("Null商会"));
    QVERIFY(rec->messages.isEmpty());
}

void TestKokyaku::newCustomerNeverOverwrites_data()
{
    QTest::addColumn<bool>("emptyMaster");
    QTest::addColumn<QString>("nextCode");
    // The panel last showed customer 1 (詳細 on it), or, with no customer
    // stored, a code and a name typed and left unregistered.
    QTest::newRow("after 詳細 on customer 1") << false << "13";
    QTest::newRow("empty master, panel left typed in") << true << "1";
}

// 新規 opens the panel emptied with the next free code, whatever it showed
// before; registering adds a customer and leaves every stored one as it was.
void TestKokyaku::newCustomerNeverOverwrites()
{
    QFETCH(bool, emptyMaster);
    QFETCH(QString, nextCode);
    if (!emptyMaster)
        QVERIFY(AddFive());
    QVERIFY(vktest::DataExec("update 自社情報 set 税区分 = '内税', 税端数 = '切り上げ', 顧客クイック = 1"));
    Load自社情報();
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    if (emptyMaster) {
        QTest::mouseClick(f->cmd新規, Qt::LeftButton);
        f->txt顧客コード->setFocus();
        f->txt顧客コード->selectAll();
        typeText(f->txt顧客コード, "5");
        keyOn(f, Qt::Key_Return);
        typeText(f->txt顧客名, "書きかけ");
        f->txt住所2->setFocus();
        typeText(f->txt住所2, "残った住所");
    } else {
        QCOMPARE(f->currentListCode(), QString("1"));
        QTest::mouseClick(f->cmd詳細, Qt::LeftButton);
        QCOMPARE(f->txt顧客コード->text(), QString("1"));
        QCOMPARE(f->txt顧客名->text(), QString("青木工業"));
    }
    QTest::mouseClick(f->cmd詳細閉じる, Qt::LeftButton);
    QVERIFY(!f->detailMode());
    const QVariantList customer1 = StoredRow(1);
    const int stored = vktest::Scalar("select count(*) from 顧客マスタ").toInt();

    QTest::mouseClick(f->cmd新規, Qt::LeftButton);
    QVERIFY(f->detailMode());
    QCOMPARE(f->txt顧客コード->text(), nextCode);
    for (auto* box : {f->txt顧客名, f->txtふりがな, f->txt電話番号, f->txt郵便番号, f->txt住所1, f->txt住所2,
                      f->txt備考})
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + ": " + box->text()));
    QCOMPARE(f->cmb敬称->text(), QString());
    QCOMPARE(f->cmb顧客区分->text(), QString());
    // The company's defaults, as for every new customer.
    QCOMPARE(f->cmb税区分->text(), QString("内税"));
    QCOMPARE(f->cmb税端数->text(), QString("切り上げ"));
    QVERIFY(f->Chkクイック->isChecked());
    // Detail mode as 詳細 leaves it.
    for (QWidget* w : {(QWidget*)f->cmdクリア, (QWidget*)f->cmd詳細, (QWidget*)f->cmd削除, (QWidget*)f->cmd全選択,
                       (QWidget*)f->cmd全解除, (QWidget*)f->cmd読込, (QWidget*)f->cmb表示順})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(f->cmd顧客参照->isEnabled());
    QVERIFY(Within(f->txt顧客名));

    typeText(f->txt顧客名, "新しい顧客テスト");
    rec->answers = {vk::dlg::vbYes};
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("新しい顧客テスト を登録します。よろしいですか"));
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ").toInt(), stored + 1);
    const QVariantList added = StoredRow(nextCode.toLongLong());
    QCOMPARE(added.value(0).toString(), QString("新しい顧客テスト"));
    QCOMPARE(added.value(4).toString(), QString());  // nothing left over from before
    QCOMPARE(added.value(9).toString(), QString("内税"));
    if (!emptyMaster)
        QCOMPARE(StoredRow(1), customer1);  // field by field
    QVERIFY(ListedCodes().contains(nextCode.toLongLong()));
}

// The panel's boxes at the screen's own size show what they are meant to
// hold whole: honorifics of a few characters, the longest name and address.
void TestKokyaku::panelBoxesShowTheirTexts()
{
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->cmd新規->click();
    QVERIFY(f->Cn顧客詳細->isVisible());
    const QString name(20, QChar(0x5546));     // 40 bytes of 商
    const QString address(20, QChar(0x753A));  // 40 bytes of 町
    const QList<QPair<QWidget*, QString>> boxes = {
        {f->cmb敬称, "御担当者様"}, {f->cmb顧客区分, "建設・不動産業"}, {f->txt顧客名, name},
        {f->txt住所1, address},     {f->txt住所2, address},          {f->txt電話番号, "03-1234-5678"}};
    for (const auto& [box, text] : boxes) {
        const QString fault = vktest::CheckShowsWhole(box, text);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

// The first customer entered after the screen opens gets the company's
// tax defaults and quick-list setting like every later one, and the tax
// boxes offer their choices.
void TestKokyaku::firstNewCustomerTakesTheDefaults()
{
    JisyaRec.税区分 = "内税";
    JisyaRec.税端数 = "四捨五入";
    JisyaRec.顧客クイック = true;
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->cmd新規->click();
    QCOMPARE(f->txt顧客コード->text(), QString("1"));
    QCOMPARE(f->cmb税区分->text(), QString("内税"));
    QCOMPARE(f->cmb税端数->text(), QString("四捨五入"));
    QCOMPARE(Items(f->cmb税区分), (QStringList{"外税", "内税", "非課税"}));
    QCOMPARE(Items(f->cmb税端数), (QStringList{"切り捨て", "四捨五入", "切り上げ"}));
    QVERIFY(f->Chkクイック->isChecked());
    f->txt顧客名->setText("最初の顧客");
    rec->answers = {vk::dlg::vbYes};
    keyOn(f, Qt::Key_F5);
    const QVariantList row = StoredRow(1);
    QCOMPARE(row.value(0).toString(), QString("最初の顧客"));
    QCOMPARE(row.value(9).toString(), QString("内税"));
    QCOMPARE(row.value(10).toString(), QString("四捨五入"));
    QCOMPARE(row.value(12).toInt(), 1);
}

void TestKokyaku::panelRegisters()
{
    QVERIFY(AddFive());
    QVERIFY(vktest::DataExec("update 自社情報 set 顧客番号MAX = 10"));
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid顧客一覧;
    g->setCurrentRow(2);  // customer 5
    keyOn(f, Qt::Key_F8);
    QCOMPARE(f->txt顧客名->text(), QString("井上商事"));
    // Empty boxes register as empty texts; FAX keeps its stored value.
    QVERIFY(vktest::DataExec("update 顧客マスタ set FAX = '011-9' where code = 5"));
    f->txt顧客名->setText("井上商事株式会社");
    f->txt住所2->setText(QString());
    f->cmb敬称->setText("御中");
    f->Chkクイック->setChecked(true);
    // No: nothing written, the panel as it was; the list is read again.
    rec->answers = {vk::dlg::vbNo};
    keyOn(f, Qt::Key_F5);
    QCOMPARE(rec->last().text, QString("井上商事株式会社 を登録します。よろしいですか"));
    QCOMPARE(rec->last().title, QString("登録の確認"));
    QCOMPARE(rec->last().defaultAnswer(), int(vk::dlg::vbYes));
    QCOMPARE(StoredRow(5).value(0).toString(), QString("井上商事"));
    QCOMPARE(f->txt顧客名->text(), QString("井上商事株式会社"));
    // Yes (the default).
    g->setCurrentRow(2);
    f->cmd登録->click();
    const QVariantList row = StoredRow(5);
    QCOMPARE(row.value(0).toString(), QString("井上商事株式会社"));
    QCOMPARE(row.value(4).toString(), QString(""));
    QVERIFY(!row.value(4).isNull());  // an empty text, not Null
    QCOMPARE(row.value(6).toString(), QString("011-9"));
    QCOMPARE(row.value(8).toString(), QString("御中"));
    QCOMPARE(row.value(9).toString(), QString("外税"));
    QCOMPARE(row.value(12).toInt(), 1);
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ").toInt(), 5);
    // The counter stays above a lower code; the panel is emptied and the
    // list takes the focus from the code box, which proposes the next code.
    QCOMPARE(vktest::Scalar("select 顧客番号MAX from 自社情報").toInt(), 10);
    QCOMPARE(f->txt顧客名->text(), QString());
    QCOMPARE(f->txt顧客コード->text(), QString("13"));
    QVERIFY(Within(g));
    QCOMPARE(g->row(), 2);  // the cursor stays on the same line
    // A new code higher than the counter adds a row and raises the counter.
    f->txt顧客コード->setFocus();
    f->txt顧客コード->setText("20");
    keyOn(f, Qt::Key_Return);
    f->txt顧客名->setText("新規顧客");
    f->txtふりがな->setText("しんき");
    rec->answers = {vk::dlg::vbYes};
    keyOn(f, Qt::Key_F5);
    QCOMPARE(StoredRow(20).value(0).toString(), QString("新規顧客"));
    QVERIFY(StoredRow(20).value(6).isNull());  // FAX of a new code: Null
    QCOMPARE(vktest::Scalar("select 顧客番号MAX from 自社情報").toInt(), 20);
    QCOMPARE(ListedCodes().size(), 6);
    // An empty code box registers nothing, and says why.
    rec->clear();
    f->txt顧客コード->setText(QString());
    QVERIFY(!f->Entry顧客詳細());
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("コードが指定されていません。コードを指定してください。"));
    QCOMPARE(ListedCodes().size(), 6);
}

// A question box of its own takes the activation from the screen while it
// is open, and the window manager gives it back only later: the focus moves
// of the registration happen in a window that is not active.
class BoxTakingActivation : public vk::dlg::Recorder {
public:
    QWidget* takes = nullptr;
    int messageBox(const vk::dlg::MessageBoxCall& call) override
    {
        if (takes)
            QApplication::setActiveWindow(takes);
        return Recorder::messageBox(call);
    }
};

void TestKokyaku::registerAnsweredInARealBox()
{
    QVERIFY(AddFive());
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    BoxTakingActivation box;
    box.takes = vk::Forms::get("FrmMainMenu");
    QVERIFY(box.takes);
    f->Grid顧客一覧->setCurrentRow(1);  // customer 3
    keyOn(f, Qt::Key_F8);
    QCOMPARE(f->txt顧客名->text(), QString("山田商店"));
    f->txt電話番号->setText("03-9999-0000");
    box.answers = {vk::dlg::vbYes};
    keyOn(f, Qt::Key_F5);
    QCOMPARE(box.messages.size(), 1);
    QCOMPARE(StoredRow(3).value(5).toString(), QString("03-9999-0000"));
    // Registered and emptied; the code box shows the next free code all the
    // same, ready for the next customer.
    QCOMPARE(f->txt顧客名->text(), QString());
    QCOMPARE(f->txt顧客コード->text(), QString("13"));
    // Active again, the list has the focus and the code stays.
    QVERIFY(activate(f));
    QVERIFY(Within(f->Grid顧客一覧));
    QCOMPARE(f->txt顧客コード->text(), QString("13"));
    // A No leaves the panel as it was, its code included.
    f->txt顧客コード->setText("5");
    f->txt顧客コード->setFocus();
    keyOn(f, Qt::Key_Return);
    QCOMPARE(f->txt顧客名->text(), QString("井上商事"));
    box.answers = {vk::dlg::vbNo};
    keyOn(f, Qt::Key_F5);
    QCOMPARE(f->txt顧客コード->text(), QString("5"));
    QCOMPARE(f->txt顧客名->text(), QString("井上商事"));
}

void TestKokyaku::registerRefusesACodeThatIsNotAWholeNumber()
{
    QVERIFY(AddFive());
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->cmd新規->click();
    for (const QString& code : {QString("12a"), QString("1.5"), QString("0"), QString("-3")}) {
        rec->clear();
        f->txt顧客コード->setText(code);
        f->txt顧客名->setText("誤った顧客");
        f->txtふりがな->setText("あやまり");
        rec->answers = {vk::dlg::vbYes};
        f->cmd登録->click();
        QCOMPARE(rec->messages.size(), 2);
        QCOMPARE(rec->messages[1].text, QString("顧客コードが正しく指定されていません。確認してください"));
        QCOMPARE(rec->messages[1].title, QString("入力注意"));
        QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ").toInt(), 5);
        QCOMPARE(vktest::Scalar("select 顧客番号MAX from 自社情報").isNull(), true);
        // The panel keeps what was typed.
        QCOMPARE(f->txt顧客コード->text(), code);
        QCOMPARE(f->txt顧客名->text(), QString("誤った顧客"));
        QCOMPARE(f->txtふりがな->text(), QString("あやまり"));
    }
}

void TestKokyaku::failedReplaceKeepsTheStoredRow()
{
    QVERIFY(AddFive());
    // The file refuses the new row once the stored one has gone.
    QVERIFY(vktest::DataExec("create trigger refuse before insert on 顧客マスタ when new.顧客名 = '拒否' "
                             "begin select raise(abort, 'refused'); end"));
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->SetFocusTargetLine顧客リスト("3");
    keyOn(f, Qt::Key_F8);
    QCOMPARE(f->txt顧客名->text(), QString("山田商店"));
    f->txt顧客名->setText("拒否");
    f->txt住所1->setText("新しい住所");
    rec->answers = {vk::dlg::vbYes};
    keyOn(f, Qt::Key_F5);
    QCOMPARE(rec->messages.size(), 2);
    QVERIFY2(rec->messages[1].text.startsWith("顧客を登録できませんでした。"), qPrintable(rec->messages[1].text));
    QCOMPARE(rec->messages[1].title, QString("データベースエラー"));
    const QVariantList row = StoredRow(3);
    QCOMPARE(row.value(0).toString(), QString("山田商店"));
    QCOMPARE(row.value(3).toString(), QString("東京都千代田区千代田"));
    QCOMPARE(row.value(6).toString(), QString("03-1111-1112"));
    QCOMPARE(f->txt顧客名->text(), QString("拒否"));
    QCOMPARE(f->txt住所1->text(), QString("新しい住所"));
    QCOMPARE(f->txt顧客コード->text(), QString("3"));
}

void TestKokyaku::codeBoxProposesTheNextCode()
{
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->cmd新規->click();
    QCOMPARE(f->txt顧客コード->text(), QString("1"));  // an empty master
    f->txt顧客コード->setText(QString());
    QVERIFY(AddFive());
    f->txt顧客コード->setFocus();
    keyOn(f, Qt::Key_Down);
    QCOMPARE(f->txt顧客コード->text(), QString("13"));
    QCOMPARE(f->txt顧客名->text(), QString());
    // The code box takes half-width characters (a full-width digit as its
    // digit), nine at most.
    f->txt顧客コード->setFocus();
    f->txt顧客コード->setText(QString());
    typeText(f->txt顧客コード, "１2345678901");
    QCOMPARE(f->txt顧客コード->text(), QString("123456789"));
}

void TestKokyaku::commandsLeaveTheBoxFirst_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("byKey");  // F5, or a click on 登録
    for (const char* box : {"顧客コード", "敬称", "郵便番号"}) {
        QTest::newRow(qPrintable(QString("%1, click").arg(box))) << QString(box) << false;
        QTest::newRow(qPrintable(QString("%1, F5").arg(box))) << QString(box) << true;
    }
}

// Typed into a box and registered at once, by a click on 登録 or by F5: the
// box's leave step runs before the register, as after Tab.
void TestKokyaku::commandsLeaveTheBoxFirst()
{
    QFETCH(QString, box);
    QFETCH(bool, byKey);
    QVERIFY(AddCustomer({5, "五番商店", "ごばん", "5300001", "大阪府大阪市北区梅田", "梅田ビル", "06-5555-5555",
                         QVariant(), "小売", "様", "外税", "切り捨て", "五番の備考", 1}));
    QVERIFY(AddCustomer({7, "七海商事", "ななみ", "1000005", "東京都千代田区丸の内", "2-2", "03-7777-7777",
                         QVariant(), "製造", "御中", "外税", "切り捨て", "七海の備考", 1}));
    QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1000001", "東京都", "千代田区", "千代田"}}));
    // The honorific typed is not in the list yet.
    QVERIFY(vktest::DataExec("update コードマスタ set sname = null where kcode = '敬称' and sname = '殿'"));
    JisyaRec.敬称登録 = true;
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    const QVariantList fiveBefore = StoredRow(5);
    const QVariantList sevenBefore = StoredRow(7);
    f->SetFocusTargetLine顧客リスト("7");
    QTest::mouseClick(f->cmd詳細, Qt::LeftButton);
    QCOMPARE(f->txt顧客名->text(), QString("七海商事"));
    QWidget* typedIn = nullptr;
    if (box == "顧客コード") {
        focusAndSelect(f->txt顧客コード);
        typeText(f->txt顧客コード, "5");
        typedIn = f->txt顧客コード;
    } else if (box == "敬称") {
        f->cmb敬称->setFocus();
        f->cmb敬称->setEditText(QString());
        typeText(f->cmb敬称->lineEdit(), "殿");
        typedIn = f->cmb敬称;
    } else {
        f->txt住所1->setText(QString());
        focusAndSelect(f->txt郵便番号);
        typeText(f->txt郵便番号, "1000001");
        typedIn = f->txt郵便番号;
    }
    QVERIFY(Within(typedIn));
    rec->answers = {vk::dlg::vbYes};
    if (byKey)
        keyOn(f, Qt::Key_F5);
    else
        QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QVERIFY(!rec->messages.isEmpty());
    if (box == "顧客コード") {
        // Customer 5 was read into the panel first: the question names it,
        // and both customers keep their rows.
        QCOMPARE(rec->messages.first().text, QString("五番商店 を登録します。よろしいですか"));
        QCOMPARE(StoredRow(5), fiveBefore);
        QCOMPARE(StoredRow(7), sevenBefore);
        return;
    }
    QCOMPARE(rec->messages.first().text, QString("七海商事 を登録します。よろしいですか"));
    const QVariantList seven = StoredRow(7);
    if (box == "敬称") {
        QCOMPARE(seven.value(8).toString(), QString("殿"));
        QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '敬称' and sname = '殿'").toInt(), 1);
        QVERIFY(Items(f->cmb敬称).contains("殿"));
    } else {
        QCOMPARE(seven.value(2).toString(), QString("1000001"));
        QCOMPARE(seven.value(3).toString(), QString("東京都千代田区千代田"));
    }
    QCOMPARE(StoredRow(5), fiveBefore);
}

// 新規, a name, the code box emptied, then F5 or a click on 登録: leaving
// the box proposes the next code and the customer is registered under it;
// without a code nothing is registered and the user is told why.
void TestKokyaku::emptiedCodeBoxThenRegister()
{
    QVERIFY(AddFive());
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    for (bool byKey : {true, false}) {
        rec->clear();
        QTest::mouseClick(f->cmd新規, Qt::LeftButton);
        const QString next = byKey ? "13" : "14";
        QCOMPARE(f->txt顧客コード->text(), next);
        f->txt顧客名->setText(byKey ? "新顧客甲" : "新顧客乙");
        focusAndSelect(f->txt顧客コード);
        QTest::keyClick(f->txt顧客コード, Qt::Key_Delete);
        QCOMPARE(f->txt顧客コード->text(), QString());
        rec->answers = {vk::dlg::vbYes};
        if (byKey)
            keyOn(f, Qt::Key_F5);
        else
            QTest::mouseClick(f->cmd登録, Qt::LeftButton);
        QCOMPARE(rec->messages.size(), 1);
        QCOMPARE(rec->last().text, QString(byKey ? "新顧客甲 を登録します。よろしいですか" : "新顧客乙 を登録します。よろしいですか"));
        QCOMPARE(StoredRow(next.toLongLong()).value(0).toString(), QString(byKey ? "新顧客甲" : "新顧客乙"));
    }
    // No code at all (the box emptied by the program, the focus elsewhere):
    // nothing registered, and said.
    rec->clear();
    f->txt顧客名->setFocus();
    f->txt顧客名->setText("名無し");
    f->txt顧客コード->setText(QString());
    keyOn(f, Qt::Key_F5);
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("コードが指定されていません。コードを指定してください。"));
    QCOMPARE(rec->last().title, QString("登録注意"));
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ where 顧客名 = '名無し'").toInt(), 0);
    QVERIFY(Within(f->txt顧客コード));
}

void TestKokyaku::functionKeysByMode()
{
    QVERIFY(AddFive());
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    // List mode: F5 only moves the focus to the list.
    f->cmb表示順->setFocus();
    keyOn(f, Qt::Key_F5);
    QVERIFY(Within(f->Grid顧客一覧));
    QVERIFY(rec->messages.isEmpty());
    // Detail mode: F6, F8, F11, F12 do nothing.
    keyOn(f, Qt::Key_F8);
    QVERIFY(f->detailMode());
    const QString name = f->txt顧客名->text();
    QVERIFY(MarkCodes({1}));
    keyOn(f, Qt::Key_F6);
    keyOn(f, Qt::Key_F11);
    QCOMPARE(Marks(), QList<int>({1, 0, 0, 0, 0}));
    keyOn(f, Qt::Key_F12);
    QCOMPARE(Marks(), QList<int>({1, 0, 0, 0, 0}));
    QVERIFY(rec->messages.isEmpty());
    QCOMPARE(f->txt顧客名->text(), name);
    // F9 clears the panel (with the set-up, which enables the list controls).
    keyOn(f, Qt::Key_F9);
    QCOMPARE(f->txt顧客コード->text(), QString("13"));
    QCOMPARE(ListedCodes().size(), 5);
    QVERIFY(f->detailMode());
    QVERIFY(f->cmd詳細->isEnabled());
    // F7 hides the panel and shows the print choice; the controls stay as they are.
    f->cmd詳細閉じる->click();
    keyOn(f, Qt::Key_F8);
    QVERIFY(!f->cmd全選択->isEnabled());
    keyOn(f, Qt::Key_F7);
    QVERIFY(!f->detailMode());
    QVERIFY(f->Cn印刷選択->isVisible());
    QVERIFY(!f->cmd全選択->isEnabled() && !f->cmd読込->isEnabled() && !f->cmdクリア->isEnabled());
    // Their keys work again, since the panel is hidden.
    keyOn(f, Qt::Key_F11);
    QCOMPARE(Marks(), QList<int>({1, 1, 1, 1, 1}));
    keyOn(f, Qt::Key_F12);
    QCOMPARE(Marks(), QList<int>({0, 0, 0, 0, 0}));
    // F2 brings the main menu forward; the screen stays loaded.
    keyOn(f, Qt::Key_F2);
    QVERIFY(vk::Forms::get("FrmMainMenu")->isVisible());
    QCOMPARE(loadedCount("Kokyaku"), 1);
}

void TestKokyaku::escapeByMode()
{
    QVERIFY(AddFive());
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    ShowHint("Kokyaku", "cmdHint", f->windowTitle());
    QVERIFY(vk::Forms::get("Hint"));
    QVERIFY(activate(f));
    // The print choice first: Esc hides it.
    f->cmd印刷->click();
    keyOn(f, Qt::Key_Escape);
    QVERIFY(f->Cn印刷選択->isHidden());
    QCOMPARE(loadedCount("Kokyaku"), 1);
    // Detail mode: Esc moves the focus to the list; the panel stays.
    f->cmd新規->click();
    QVERIFY(Within(f->txt顧客名));
    keyOn(f, Qt::Key_Escape);
    QVERIFY(f->detailMode());
    QVERIFY(Within(f->Grid顧客一覧));
    // List mode: the screen unloads; the hint screen stays open.
    f->cmd詳細閉じる->click();
    keyOn(f, Qt::Key_Escape);
    QTRY_COMPARE(loadedCount("Kokyaku"), 0);
    QVERIFY(vk::Forms::get("Hint"));
    // The close button unloads the hint screen too.
    f = OpenScreen();
    QVERIFY(f);
    QCOMPARE(TackStartIdx, 0);
    f->cmd閉じる->click();
    QTRY_COMPARE(loadedCount("Kokyaku"), 0);
    QVERIFY(!vk::Forms::get("Hint"));
}

void TestKokyaku::fieldMoves()
{
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->cmd新規->click();
    QVERIFY(Within(f->txt顧客名));
    struct Step {
        Qt::Key key;
        QWidget* expected;
    };
    const QList<Step> forward = {
        {Qt::Key_Down, f->cmb敬称},        {Qt::Key_Right, f->cmb顧客区分}, {Qt::Key_Return, f->txtふりがな},
        {Qt::Key_Down, f->txt電話番号},    {Qt::Key_Return, f->txt郵便番号}, {Qt::Key_Down, f->txt住所1},
        {Qt::Key_Down, f->txt住所2},       {Qt::Key_Return, f->cmb税区分},  {Qt::Key_Right, f->cmb税端数},
        {Qt::Key_Return, f->txt備考},      {Qt::Key_Return, f->txt顧客コード}, {Qt::Key_Return, f->txt顧客名},
    };
    for (const Step& s : forward) {
        keyOn(f, s.key);
        QVERIFY2(Within(s.expected), qPrintable(s.expected->objectName() + " expected, focus in " +
                                                  (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                               : QString("nothing"))));
        if (s.expected == f->txt備考)
            QCOMPARE(f->SSTab1->currentIndex(), 1);
        if (s.expected == f->txt顧客コード)
            QCOMPARE(f->SSTab1->currentIndex(), 0);
    }
    f->cmb税端数->setFocus();
    keyOn(f, Qt::Key_Left);
    QVERIFY(Within(f->cmb税区分));
    keyOn(f, Qt::Key_Left);
    QVERIFY(Within(f->txt住所2));
    keyOn(f, Qt::Key_Up);
    QVERIFY(Within(f->txt住所1));
    f->cmb顧客区分->setFocus();
    keyOn(f, Qt::Key_Left);
    QVERIFY(Within(f->cmb敬称));
    keyOn(f, Qt::Key_Left);
    QVERIFY(Within(f->txt顧客名));
    keyOn(f, Qt::Key_Up);
    QVERIFY(Within(f->txt顧客コード));
    keyOn(f, Qt::Key_Up);  // nothing before the code
    QVERIFY(Within(f->txt顧客コード));
    // The remarks move back to the first page's last field.
    f->SSTab1->setCurrentIndex(1);
    f->txt備考->setFocus();
    keyOn(f, Qt::Key_Left);
    QVERIFY(Within(f->cmb税端数));
    QCOMPARE(f->SSTab1->currentIndex(), 0);
    // Delete is dropped by the tax boxes and the honorific.
    f->cmb敬称->setText("様");
    f->cmb敬称->setFocus();
    f->cmb敬称->lineEdit()->setCursorPosition(0);
    keyOn(f, Qt::Key_Delete);
    QCOMPARE(f->cmb敬称->text(), QString("様"));
    // The tax boxes take no typing.
    f->cmb税区分->setFocus();
    typeText(f->cmb税区分->lineEdit(), "x");
    QCOMPARE(f->cmb税区分->text(), QString("外税"));
    // The pick lists above the list.
    f->cmd詳細閉じる->click();
    f->cmb顧客区分選択->setFocus();
    keyOn(f, Qt::Key_Down);
    QVERIFY(Within(f->cmb表示順));
    keyOn(f, Qt::Key_Up);
    QVERIFY(Within(f->cmb顧客区分選択));
    keyOn(f, Qt::Key_Return);
    QVERIFY(Within(f->cmb表示順));
    keyOn(f, Qt::Key_Return);
    QVERIFY(Within(f->cmb顧客区分選択));
}

void TestKokyaku::honorificLeaveStep()
{
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    auto honorifics = [] {
        return vktest::Scalar("select count(*) from コードマスタ where kcode = '敬称' and sname = '先生'").toInt();
    };
    // Off: nothing is written.
    JisyaRec.敬称登録 = false;
    f->cmd新規->click();
    f->cmb敬称->setFocus();
    typeText(f->cmb敬称->lineEdit(), "先生");
    keyOn(f, Qt::Key_Return);
    QVERIFY(Within(f->cmb顧客区分));
    QCOMPARE(honorifics(), 0);
    // On: registered once, kept in the box, offered from then on; the class
    // chosen in the panel stays.
    JisyaRec.敬称登録 = true;
    f->cmb顧客区分->setText("製造");
    f->cmb敬称->setFocus();
    keyOn(f, Qt::Key_Right);
    QCOMPARE(honorifics(), 1);
    QCOMPARE(f->cmb敬称->text(), QString("先生"));
    QVERIFY(Items(f->cmb敬称).contains("先生"));
    QCOMPARE(f->cmb顧客区分->text(), QString("製造"));
    f->cmb敬称->setFocus();
    keyOn(f, Qt::Key_Left);
    QCOMPARE(honorifics(), 1);
    // Enter in the empty box takes the first honorific.
    f->cmb敬称->setText(QString());
    f->cmb敬称->setFocus();
    keyOn(f, Qt::Key_Return);
    QCOMPARE(f->cmb敬称->text(), QString("様"));
    // Longer than 40 bytes: a beep, the text cut to 20 characters, the focus back.
    f->cmb敬称->setFocus();
    f->cmb敬称->setText(QString(25, QChar(u'あ')));
    f->txt顧客名->setFocus();
    QCOMPARE(f->cmb敬称->text(), QString(20, QChar(u'あ')));
    QVERIFY(Within(f->cmb敬称));
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '敬称' and sname like 'あ%'").toInt(), 0);
}

void TestKokyaku::postalLeaveStep()
{
    QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1000001", "東京都", "千代田区", "千代田"}}));
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->cmd新規->click();
    f->txt郵便番号->setFocus();
    typeText(f->txt郵便番号, "1000001");
    keyOn(f, Qt::Key_Return);
    QCOMPARE(f->txt住所1->text(), QString("東京都千代田区千代田"));
    // A filled address is never overwritten.
    f->txt住所1->setText("別の住所");
    f->txt郵便番号->setFocus();
    keyOn(f, Qt::Key_Down);
    QCOMPARE(f->txt住所1->text(), QString("別の住所"));
    // Written with a hyphen the code finds nothing (set by the program: the
    // box itself takes digits only).
    f->txt住所1->setText(QString());
    f->txt郵便番号->setText("100-0001");
    f->txt郵便番号->setFocus();
    keyOn(f, Qt::Key_Down);
    QCOMPARE(f->txt住所1->text(), QString());
    f->txt郵便番号->setFocus();
    f->txt郵便番号->setText(QString());
    typeText(f->txt郵便番号, "100-0001");
    QCOMPARE(f->txt郵便番号->text(), QString("1000001"));
}

void TestKokyaku::customerLookup()
{
    QVERIFY(AddFive());
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    // No lookup library: nothing happens.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    keyOn(f, Qt::Key_F3);
    QCOMPARE(f->Grid顧客一覧->currentRow(), 0);
    QVERIFY(rec->messages.isEmpty());

    RegisterLookups(true);
    // A choice in list mode: the list goes to that customer.
    LookupAnswers::custCode = "7";
    f->cmd顧客参照->click();
    QCOMPARE(LookupAnswers::shown, 1);
    QCOMPARE(LookupAnswers::dataFile, DataFile);
    QCOMPARE(LookupAnswers::workFile, WorkFile);
    QCOMPARE(f->currentListCode(), QString("7"));
    QVERIFY(Within(f->Grid顧客一覧));
    // In detail mode the customer is loaded into the panel.
    f->Grid顧客一覧->setCurrentRow(0);
    keyOn(f, Qt::Key_F8);
    QCOMPARE(f->txt顧客名->text(), QString("青木工業"));
    LookupAnswers::custCode = "12";
    keyOn(f, Qt::Key_F3);
    QCOMPARE(f->txt顧客コード->text(), QString("12"));
    QCOMPARE(f->txt顧客名->text(), QString("佐藤建設"));
    QCOMPARE(f->currentListCode(), QString("12"));
    // Closed without a choice: nothing changes, typed text included.
    f->txt住所2->setText("入力中");
    LookupAnswers::custCode.clear();
    keyOn(f, Qt::Key_F3);
    QCOMPARE(LookupAnswers::shown, 3);
    QCOMPARE(f->txt顧客コード->text(), QString("12"));
    QCOMPARE(f->txt住所2->text(), QString("入力中"));
    QCOMPARE(f->currentListCode(), QString("12"));
}

void TestKokyaku::postalLookup()
{
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    RegisterLookups(true);
    f->cmd新規->click();
    f->txt郵便番号->setText("1234567");
    f->txt住所1->setText("入力済みの住所");
    // No dictionary: the notice, no dialog, nothing changed.
    QVERIFY(!QFileInfo::exists(YubinFile));
    f->cmd郵便番号->click();
    QCOMPARE(rec->messages.size(), 1);
    QCOMPARE(rec->last().text, QString("郵便番号辞書がありません。確認してください。"));
    QCOMPARE(LookupAnswers::shown, 0);
    QCOMPARE(f->txt郵便番号->text(), QString("1234567"));

    QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1000001", "東京都", "千代田区", "千代田"}}));
    // Closed without a choice, or the empty row chosen: both boxes keep their text.
    f->cmd郵便番号->click();
    QCOMPARE(LookupAnswers::shown, 1);
    QCOMPARE(LookupAnswers::yubinFile, YubinFile);
    QCOMPARE(f->txt郵便番号->text(), QString("1234567"));
    QCOMPARE(f->txt住所1->text(), QString("入力済みの住所"));
    QVERIFY(Within(f->txt住所1));
    // A choice fills both.
    LookupAnswers::postalCode = "1000001";
    LookupAnswers::postalAddress = "東京都千代田区千代田1-1";
    f->cmd郵便番号->click();
    QCOMPARE(f->txt郵便番号->text(), QString("1000001"));
    QCOMPARE(f->txt住所1->text(), QString("東京都千代田区千代田1-1"));
    // No library: the boxes stay, the focus goes to the address.
    RegisterLookups(false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    f->txt電話番号->setFocus();
    f->cmd郵便番号->click();
    QCOMPARE(f->txt住所1->text(), QString("東京都千代田区千代田1-1"));
    QVERIFY(Within(f->txt住所1));
    QCOMPARE(rec->messages.size(), 1);
}

void TestKokyaku::printChoice()
{
    QVERIFY(AddFive());
    QVERIFY(SetEra("西暦"));
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    QList<vk::rpt::Document> shown;
    CatchPreviews(*rec, shown);
    // No mark: the notice, the panel stays open.
    keyOn(f, Qt::Key_F7);
    QVERIFY(f->Cn印刷選択->isVisible());
    for (QRadioButton* o : f->opt印刷種類1)
        QVERIFY(!o->isChecked());
    f->cmd印刷開始->click();
    QCOMPARE(rec->last().text, QString("行が指定されていません。行指定してください。"));
    QVERIFY(f->Cn印刷選択->isVisible());
    // Marked, no option: nothing prints, the panel closes, the list stands on
    // the first marked customer.
    QVERIFY(MarkCodes({5, 12}));
    f->Grid顧客一覧->refresh();
    f->cmd印刷開始->click();
    QVERIFY(f->Cn印刷選択->isHidden());
    QVERIFY(rec->modalKinds.isEmpty());
    QCOMPARE(f->currentListCode(), QString("5"));
    // The three previews.
    f->cmb顧客区分選択->setText("製造");
    for (int opt : {4, 5, 3}) {
        f->cmd印刷->click();
        f->opt印刷種類1[opt]->click();
        f->cmd印刷開始->click();
        QVERIFY(f->Cn印刷選択->isHidden());
    }
    QCOMPARE(rec->modalKinds, QStringList({"preview", "preview", "preview"}));
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].title, QString("顧客一覧"));
    QStringList names;
    for (const auto* it : shown[0].pages[0].findAll("txt名称"))
        names << it->text;
    QCOMPARE(names, QStringList({"井上商事", "佐藤建設"}));  // the list print copies every marked row
    QCOMPARE(shown[0].text(0, "txt顧客区分"), QString("製造"));
    QCOMPARE(PrnKubunTitle, QString("製造"));
    QCOMPARE(shown[1].title, QString("顧客詳細"));
    QCOMPARE(shown[1].pages[0].findAll("txt名称").size(), 1);  // only the marked customer of 製造
    QCOMPARE(shown[1].text(0, "txt名称"), QString("佐藤建設"));
    QCOMPARE(shown[2].title, QString("A4 2x6 (42.3mm x 86.4mm) "));
    QCOMPARE(shown[2].text(0, "txt名称", 0), QString("井上商事　様"));
    QCOMPARE(shown[2].text(0, "txt名称", 1), QString("佐藤建設　殿"));
    QCOMPARE(f->opt印刷種類1[3]->isChecked(), true);  // the choice stays
}

void TestKokyaku::labelPicker()
{
    Kokyaku* f = OpenScreen();
    QVERIFY(f);
    f->cmd印刷->click();
    f->cmdオプション->click();
    auto* picker = qobject_cast<TackForm2601*>(vk::Forms::get("TackForm2601"));
    QVERIFY(picker);
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->windowTitle(), QString("タックシール印字位置指定"));
    QCOMPARE(picker->Label1->text(), QString("印刷開始位置をクリックしてください"));
    QCOMPARE(picker->Label2->text(), QString("Tavrin W-707"));
    QCOMPARE(picker->tacks.size(), 12);
    const int x[2] = {330, 1725};
    for (int i = 0; i < 12; ++i) {
        const QRect r = picker->tacks[i]->geometry();
        QCOMPARE(r.topLeft(), QPoint(vk::sys::twipsToPixels(x[i % 2], picker),
                                     vk::sys::twipsToPixels(345 + (i / 2) * 525, picker)));
        QCOMPARE(r.size(), QSize(vk::sys::twipsToPixels(1200, picker), vk::sys::twipsToPixels(465, picker)));
        QCOMPARE(picker->tackColor(i), i == 0 ? TackForm2601::kMarked : TackForm2601::kWhite);
    }
    // Clicking box 5 marks it alone and makes it the start position.
    QTest::mouseClick(picker->tacks[5], Qt::LeftButton);
    QCOMPARE(TackStartIdx, 5);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(picker->tackColor(i), i == 5 ? TackForm2601::kMarked : TackForm2601::kWhite);
    QCOMPARE(picker->tacks[5]->palette().color(QPalette::Window), QColor(0x7B, 0xAF, 0x72));
    // Closed and opened again: the stored position is marked.
    picker->cmd閉じる->click();
    QTRY_VERIFY(!vk::Forms::get("TackForm2601"));
    f->cmdオプション->click();
    picker = qobject_cast<TackForm2601*>(vk::Forms::get("TackForm2601"));
    QVERIFY(picker);
    QCOMPARE(picker->tackColor(5), TackForm2601::kMarked);
    QCOMPARE(picker->tackColor(0), TackForm2601::kWhite);
    QCOMPARE(TackStartIdx, 5);
}

QTEST_MAIN(TestKokyaku)
#include "tst_kokyaku.moc"
