// The message module: the fixed table of confirmations, notices and warnings.
#include "core/msg.h"

#include "platform/dialogs/Dialogs.h"


namespace {

using namespace vk::dlg;

// The four box styles of the program.
constexpr int kAskNo = vbYesNo | vbQuestion | vbDefaultButton2;  // 292
constexpr int kAskYes = vbYesNo | vbQuestion;                      // 36
constexpr int kNotice = vbInformation;                             // 64
constexpr int kWarning = vbExclamation;                            // 48

struct MsgRow {
    const char* kind;
    const char* key;
    const char* title;
    const char* head;   // text before the subject
    const char* tail;   // text after the subject
    bool subject;       // false: the text is head alone and the subject is ignored
    int style;
};

// One row per (kind, key), in the order the kinds look their keys up.
const MsgRow kRows[] = {
    {"クリア", "確認", "画面クリアの確認", "画面をクリアします。よろしいですか", "", false, kAskNo},
    {"印刷", "確認", "印刷の確認", "", "を印刷します。よろしいですか", true, kAskNo},
    {"転記", "確認", "登録の確認", "", " に転記します。よろしいですか", true, kAskNo},

    {"削除", "確認", "削除の確認", "すべてのデータを削除します。よろしいですか", "", false, kAskNo},
    {"削除", "伝票確認", "削除の確認", "伝票 ", " を削除します。よろしいですか", true, kAskNo},
    {"削除", "伝票確認2", "削除の確認", "", " を削除します。よろしいですか", true, kAskNo},
    {"削除", "データ確認", "削除の確認", "データ ", " を削除します。よろしいですか", true, kAskNo},
    {"削除", "指定確認", "削除の確認", "指定された ", " を削除します。よろしいですか", true, kAskNo},
    {"削除", "伝票完了", "削除の完了", "伝票 ", " を削除しました。", true, kNotice},
    {"削除", "伝票完了2", "削除の完了", "", " を削除しました。", true, kNotice},
    {"削除", "完了", "削除の完了", "データ ", " を削除しました。", true, kNotice},
    {"削除", "削除不可能", "削除の拒否", "", "削除できません。", true, kNotice},
    {"削除", "削除不可", "削除不可", "",
     " にデータがあるため削除できません。メンテナンス機能で削除してください。", true, kNotice},

    {"登録", "確認", "登録の確認", "", " を登録します。よろしいですか", true, kAskYes},
    {"登録", "データ確認", "登録の確認", "データ ", " を登録します。よろしいですか", true, kAskYes},
    // Registering under the number of a stored estimate replaces it: asked
    // with No as the default, as the questions that delete are.
    {"登録", "上書き確認", "登録の確認", "登録済みの伝票番号 ", " を登録します。よろしいですか", true, kAskNo},
    {"登録", "コード指定", "登録注意", "コードが指定されていません。コードを指定してください。", "", false,
     kNotice},
    {"登録", "完了", "登録完了", "データ  ", " を登録しました。", true, kNotice},
    {"登録", "完了2", "登録完了", "", " を登録しました。", true, kNotice},
    {"登録", "チェック", "入力項目のチェック", "入力必須項目が空白です。", "", false, kNotice},
    {"登録", "商品未登録", "入力項目のチェック", "登録商品データがありません。", "", false, kNotice},
    {"登録", "データなし", "入力項目のチェック", "登録がデータがありません。", "", false, kNotice},

    {"入力", "上行空白", "入力注意", "上の行が空白です。データは連続して指定してください。", "", false,
     kNotice},
    {"入力", "区分なし", "入力注意", "区分が指定されていません。区分を指定してください", "", false,
     kWarning},
    {"入力", "必須入力なし", "入力注意", "", "指定されていません。確認してください", true, kWarning},
    {"入力", "重複", "入力注意", "", "が重複しています。確認してください", true, kWarning},
    {"入力", "範囲外", "入力注意", "", "が指定範囲外です。確認してください", true, kWarning},

    {"行指定", "無効行", "入力注意", "無効な行が指定されています。行指定をやり直してください。", "", false,
     kWarning},
    {"行指定", "指定なし", "入力注意", "行が指定されていません。行指定してください。", "", false, kWarning},
    {"行指定", "重複", "入力注意", "指定行は１回に１行です。行指定をやり直してください。", "", false,
     kWarning},
    {"行指定", "余白なし", "行挿入注意", "行挿入する余白はありません。", "", false, kWarning},

    {"その他", "コピー完了", "コピー完了", "", "コピーしました。", true, kNotice},
    {"その他", "読込み完了", "読込完了", "", "読込みしました。", true, kNotice},
    {"その他", "ファイルなし", "ファイル確認", "", "がありません。確認してください。", true, kNotice},
    {"その他", "注意", "注意", "", "", true, kNotice},
};

}  // namespace

bool ShowMsg(const QString& kind, const QString& key, const QString& subject)
{
    // Kind and key are compared character by character: width, case and
    // blanks must match.
    for (const MsgRow& row : kRows) {
        if (kind != QString::fromUtf8(row.kind) || key != QString::fromUtf8(row.key))
            continue;
        const QString text = row.subject
                                 ? QString::fromUtf8(row.head) + subject + QString::fromUtf8(row.tail)
                                 : QString::fromUtf8(row.head);
        const int answer = MsgBox(text, row.style, QString::fromUtf8(row.title));
        return (row.style & 7) == vbYesNo && answer == vbYes;
    }
    return false;
}

bool ShowMsg登録(const QString& key, const QString& subject)
{
    return ShowMsg(QStringLiteral("登録"), key, subject);
}
