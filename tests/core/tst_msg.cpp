// The message table: every row through the dialog seam.
#include "core/msg.h"
#include "core/ModVok.h"
#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "support/TestSupport.h"

#include <QtTest>

using vk::dlg::Recorder;

// Runs ShowMsg, ShowMsg登録 and ReportDbError against a Recorder, which keeps the text, title and
// style of the boxes and answers them from a queue, or with the default button once the queue is
// empty. The slots ending in _data fill the tables that QtTest feeds row by row to the slot of the
// same stem. One table lists pairs that must show a box, another near misses that must show none
// and answer False. The last test provokes real failures in a database file and checks how they
// are worded. The Recorder is created before the call that shows a box.
class TestMsg : public QObject {
    Q_OBJECT
private slots:
    void everyRow_data();
    void everyRow();
    void registerShortcutMatchesKind();
    void pairsNotInTableShowNothing_data();
    void pairsNotInTableShowNothing();
    void failedStatementShownInUserWords_data();
    void failedStatementShownInUserWords();
};

namespace {
// AskNo is AskYes plus 256 (36 + 256 = 292). everyRow ties that difference to the default button:
// No for 292, Yes for 36.
const int AskNo = 292, AskYes = 36, Notice = 64, Warning = 48;
QString u(const char* s) { return QString::fromUtf8(s); }
}

void TestMsg::everyRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("style");

    // Names the row "kind/key", so a failure points at its table entry. The joined QByteArray is a
    // temporary, but it lives to the end of the whole statement, long enough for newRow to read
    // the pointer.
    auto row = [](const char* kind, const char* key, const char* subject, const char* text,
                  const char* title, int style) {
        QTest::newRow(QByteArray(kind).append('/').append(key).constData())
            << u(kind) << u(key) << u(subject) << u(text) << u(title) << style;
    };
    row("クリア", "確認", "何か", "画面をクリアします。よろしいですか", "画面クリアの確認", AskNo);
    row("印刷", "確認", "見積書", "見積書を印刷します。よろしいですか", "印刷の確認", AskNo);
    row("転記", "確認", "商品マスタ", "商品マスタ に転記します。よろしいですか", "登録の確認", AskNo);
    row("削除", "確認", "自社情報", "すべてのデータを削除します。よろしいですか", "削除の確認", AskNo);
    row("削除", "伝票確認", "123", "伝票 123 を削除します。よろしいですか", "削除の確認", AskNo);
    // This key puts the subject in as it stands, while 伝票確認 above puts 伝票 in front of it.
    row("削除", "伝票確認2", "指定された見積書", "指定された見積書 を削除します。よろしいですか", "削除の確認", AskNo);
    row("削除", "データ確認", "顧客", "データ 顧客 を削除します。よろしいですか", "削除の確認", AskNo);
    row("削除", "指定確認", "商品", "指定された 商品 を削除します。よろしいですか", "削除の確認", AskNo);
    row("削除", "伝票完了", "123", "伝票 123 を削除しました。", "削除の完了", Notice);
    row("削除", "伝票完了2", "すべての商品情報", "すべての商品情報 を削除しました。", "削除の完了", Notice);
    row("削除", "完了", "ヒント", "データ ヒント を削除しました。", "削除の完了", Notice);
    row("削除", "削除不可能", "見積書があるため", "見積書があるため削除できません。", "削除の拒否", Notice);
    row("削除", "削除不可", "見積書",
        "見積書 にデータがあるため削除できません。メンテナンス機能で削除してください。", "削除不可", Notice);
    row("登録", "確認", "自社情報", "自社情報 を登録します。よろしいですか", "登録の確認", AskYes);
    row("登録", "データ確認", "顧客", "データ 顧客 を登録します。よろしいですか", "登録の確認", AskYes);
    // The subject "x" marks the pairs whose text does not use it: if it got into the box, the
    // comparison of the text would fail.
    row("登録", "コード指定", "x", "コードが指定されていません。コードを指定してください。", "登録注意", Notice);
    row("登録", "完了", "ヒント", "データ  ヒント を登録しました。", "登録完了", Notice);
    // An empty subject still leaves the blanks around it: two before and one after, so three in a
    // row. The note after the slash keeps this row's name apart from the one above.
    row("登録", "完了/empty subject", "", "データ   を登録しました。", "登録完了", Notice);
    row("登録", "完了2", "商品詳細", "商品詳細 を登録しました。", "登録完了", Notice);
    row("登録", "チェック", "x", "入力必須項目が空白です。", "入力項目のチェック", Notice);
    row("登録", "商品未登録", "x", "登録商品データがありません。", "入力項目のチェック", Notice);
    row("登録", "データなし", "x", "登録がデータがありません。", "入力項目のチェック", Notice);
    row("入力", "上行空白", "x", "上の行が空白です。データは連続して指定してください。", "入力注意", Notice);
    row("入力", "区分なし", "x", "区分が指定されていません。区分を指定してください", "入力注意", Warning);
    row("入力", "必須入力なし", "顧客名が", "顧客名が指定されていません。確認してください", "入力注意", Warning);
    row("入力", "重複", "コード", "コードが重複しています。確認してください", "入力注意", Warning);
    row("入力", "範囲外", "金額", "金額が指定範囲外です。確認してください", "入力注意", Warning);
    row("行指定", "無効行", "x", "無効な行が指定されています。行指定をやり直してください。", "入力注意", Warning);
    row("行指定", "指定なし", "x", "行が指定されていません。行指定してください。", "入力注意", Warning);
    row("行指定", "重複", "x", "指定行は１回に１行です。行指定をやり直してください。", "入力注意", Warning);
    row("行指定", "余白なし", "x", "行挿入する余白はありません。", "行挿入注意", Warning);
    // The subject brings its own particle and blank along; the table only adds the words that
    // follow.
    row("その他", "コピー完了", "/tmp/a に", "/tmp/a にコピーしました。", "コピー完了", Notice);
    row("その他", "読込み完了", "/tmp/a から", "/tmp/a から読込みしました。", "読込完了", Notice);
    row("その他", "ファイルなし", "郵便番号辞書", "郵便番号辞書がありません。確認してください。", "ファイル確認", Notice);
    row("その他", "注意", "1行目には小計を作成できません。", "1行目には小計を作成できません。", "注意", Notice);
}

void TestMsg::everyRow()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QString, subject);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, style);
    // "完了/empty subject" becomes "完了" here; a key without a slash comes through whole.
    key = key.section('/', 0, 0);  // a row name may carry a note after "/"

    const bool question = style == AskNo || style == AskYes;
    Recorder rec;
    // Yes, No, then the default button (Enter at once).
    rec.answers = {vk::dlg::vbYes, vk::dlg::vbNo};
    // The queue gives one answer per call, so the order of these three calls decides which answer
    // each result stands for; the third finds the queue empty.
    const bool onYes = ShowMsg(kind, key, subject);
    const bool onNo = ShowMsg(kind, key, subject);
    const bool onDefault = ShowMsg(kind, key, subject);

    // One box per call, for notices too: an answer never suppresses or repeats a box.
    QCOMPARE(rec.messages.size(), 3);
    for (const auto& m : rec.messages) {
        QCOMPARE(m.text, text);
        QCOMPARE(m.title, title);
        QCOMPARE(m.style, style);
    }
    const auto& m = rec.messages.first();
    QCOMPARE(m.yesNo(), question);
    // 292 and 36 expect the question icon, 48 the exclamation mark and 64 the information icon.
    QCOMPARE(m.icon(), question ? vk::dlg::vbQuestion : (style == Warning ? vk::dlg::vbExclamation
                                                                           : vk::dlg::vbInformation));
    QCOMPARE(m.defaultAnswer(), style == AskYes ? int(vk::dlg::vbYes)
                                                : (style == AskNo ? int(vk::dlg::vbNo) : int(vk::dlg::vbOK)));
    QCOMPARE(onYes, question);  // a notice answers False even if its box reported 6
    QCOMPARE(onNo, false);
    // With no answer queued, only style 36 may give True: 292 falls back to No, and a notice has
    // just OK.
    QCOMPARE(onDefault, style == AskYes);
}

// The short form takes no kind, so the checks compare its boxes with the 登録 rows of the table: a
// question, a notice, and a key that this kind does not have.
void TestMsg::registerShortcutMatchesKind()
{
    Recorder rec;
    QVERIFY(ShowMsg登録(u("確認"), u("A4 Type B 伝票設定")));  // Enter: Yes is the default
    QCOMPARE(rec.last().text, u("A4 Type B 伝票設定 を登録します。よろしいですか"));
    QCOMPARE(rec.last().style, AskYes);
    QVERIFY(!ShowMsg登録(u("チェック"), QString()));
    QCOMPARE(rec.last().text, u("入力必須項目が空白です。"));
    QVERIFY(!ShowMsg登録(u("伝票確認"), u("1")));  // a key of another kind
    // Still the two boxes from before: 伝票確認 belongs to 削除, so the third call showed nothing.
    QCOMPARE(rec.messages.size(), 2);
}

// Near misses of real pairs. They pin down that the lookup is exact: blanks are not trimmed, and
// half-width and full-width forms are not treated as equal.
void TestMsg::pairsNotInTableShowNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("key with trailing blank") << u("登録") << u("確認 ");
    QTest::newRow("kind with trailing blank") << u("登録 ") << u("確認");
    QTest::newRow("unknown kind") << u("警告") << u("確認");
    QTest::newRow("key of another kind") << u("クリア") << u("完了");
    QTest::newRow("half-width kana kind") << u("ｸﾘｱ") << u("確認");
    QTest::newRow("half-width digit key") << u("削除") << u("伝票確認２");
    QTest::newRow("katakana spelling") << u("その他") << u("ファイルナシ");
    QTest::newRow("empty") << QString() << QString();
}

void TestMsg::pairsNotInTableShowNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    Recorder rec;
    // With Yes waiting, a question shown by mistake would answer True, so the result gives it away
    // as well as the message count.
    rec.answers = {vk::dlg::vbYes};
    QVERIFY(!ShowMsg(kind, key, u("自社情報")));
    QVERIFY(rec.messages.isEmpty());
}

// May stand before the last definitions, since it needs only the class declaration above.
QTEST_MAIN(TestMsg)
// A failed statement is reported with its cause in the user's words; the
// driver's own text (English, with SQL) stays out of the box.
void TestMsg::failedStatementShownInUserWords_data()
{
    // "failure" picks the branch that sets up the error. The first line of the expected text is
    // the same in all rows; the second depends on the cause.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("no such table") << u("table") << u("登録できませんでした。\nデータベースの処理に失敗しました。");
    QTest::newRow("disk full") << u("full") << u("登録できませんでした。\nディスクの空き容量が足りません。");
    QTest::newRow("held by another")
        << u("held") << u("登録できませんでした。\nほかのプログラムが使用中です。しばらくしてからやり直してください。");
}

// Prepares a small database, brings about one kind of failure, runs a single insert that must
// fail, and then looks at the one box that ReportDbError shows.
void TestMsg::failedStatementShownInUserWords()
{
    QFETCH(QString, failure);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("f.mdb");
    vk::Database db;
    QVERIFY(db.createNew(path));
    QVERIFY(db.exec("create table t (v TEXT)"));
    // 3000 random bytes give 6000 hex characters. The insert below doubles them to 12000, which at
    // a page size of 4096 bytes cannot fit without new pages.
    QVERIFY(db.exec("insert into t values (hex(randomblob(3000)))"));
    std::unique_ptr<vktest::FileHeld> holder;
    QString sql = "insert into t select v || v from t";
    if (failure == "table") {
        sql = "insert into nosuch values (1)";
    } else if (failure == "full") {
        // Caps the file at the pages it has now, so the next insert that needs another page fails
        // as if the disk were full.
        QVERIFY(db.exec("PRAGMA max_page_count = " + db.scalar("PRAGMA page_count").toString()));
    } else {
        // Held only now, after the table has been created and filled, because those statements had
        // to write to the same file.
        holder = std::make_unique<vktest::FileHeld>(path);
        QVERIFY(holder->ok());
        // Waits 20 ms for the lock at most, so the expected refusal comes quickly. Setting this
        // does not need the locked file.
        QVERIFY(db.exec("PRAGMA busy_timeout = 20"));
    }
    QVERIFY(!db.exec(sql));
    QVERIFY(!db.lastError().isEmpty());
    Recorder rec;
    ReportDbError(u("登録"), db);
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.last().text, text);
    QCOMPARE(rec.last().title, u("データベースエラー"));
}

#include "tst_msg.moc"
