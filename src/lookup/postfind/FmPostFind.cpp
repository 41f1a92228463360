#include "lookup/postfind/FmPostFind.h"

#include "lookup/postfind/ModPostFind.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Sys.h"
#include "store/PostalStore.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <functional>

namespace postfind {

using namespace vk::input;
using store::PostalDictionary;

namespace {

// An event handler of one control: sees its events before the control;
// true swallows the event.
class Hook : public QObject {
public:
    Hook(QObject* target, std::function<bool(QEvent*)> handler) : QObject(target), handler_(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override { return handler_(e); }

private:
    std::function<bool(QEvent*)> handler_;
};

// The focus went to another control of the program: not to a combo box's
// own list, not away with the window.
bool focusLeftForControl(const QEvent* e)
{
    if (e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}

QString nz(const QVariant& v)
{
    return vk::nzText(v);
}

// The rows that begin each run of rows naming the same city (or town), in
// the rows' order; a row without the name begins none.
QVector<int> runStarts(const QVector<vk::Row>& rows, int nameField)
{
    QVector<int> starts;
    QString last;
    for (int i = 0; i < rows.size(); ++i) {
        const QVariant& name = rows.at(i).at(nameField);
        if (vk::isNullValue(name) || name.toString() == last)
            continue;
        last = name.toString();
        starts << i;
    }
    return starts;
}

// The window's geometry in twips (1440 to the inch).
constexpr int kClientWidth = 8610;
constexpr int kClientHeight = 6195;

}  // namespace

// The banner over the grid while a listing or search runs. It is painted at
// once, without handling any waiting key or click: nothing the user does
// can run in the middle of a listing (a close would take the connections
// away from it).
class FmPostFind::Banner : public lookup::LookupForm::Banner {
public:
    explicit Banner(FmPostFind* f) : lookup::LookupForm::Banner(f->Msg検索) {}
};

// When a listing or a reading search ends, however it ends, the code box
// shows the code of the grid's current row (empty on the blank row), as a
// row change does: the code chosen then is that of the address chosen. (A
// code search leaves the code as the user typed it.)
class FmPostFind::ShowCurrentCode {
public:
    explicit ShowCurrentCode(FmPostFind* f) : f_(f) {}
    ~ShowCurrentCode() { f_->TXT郵便番号->setText(f_->Grid->text(store::f番号)); }

private:
    FmPostFind* f_;
};

FmPostFind::FmPostFind(QWidget* parent)
    : lookup::LookupForm(QStringLiteral("FmPostFind"), QStringLiteral("郵便番号検索"), kClientWidth, kClientHeight, parent)
{
    buildControls();
}

FmPostFind::~FmPostFind()
{
    // The dialog goes: none of its own steps runs any more, and the focus
    // leaves its controls while they are all still there. (A control that
    // still had the focus would lose it while the controls are taken down
    // one by one, and a prefecture box's leave step would list cities into
    // boxes already gone.)
    unloading_ = true;
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
    Form_Unload();
}

void FmPostFind::buildControls()
{
    auto at = [this](QWidget* w, int left, int top, int width, int height) { place(w, left, top, width, height); };

    auto label = [&](QLabel*& l, const char* name, const QString& text, QWidget* parent, int left, int top,
                     int width) {
        l = new QLabel(text, parent);
        l->setObjectName(QString::fromUtf8(name));
        l->setFont(uiFont(12));
        at(l, left, top, width, 330);
    };
    auto text = [&](ImText*& t, const char* name, QWidget* parent, CharSet set, ImeMode ime) {
        t = new ImText(parent);
        t->setObjectName(QString::fromUtf8(name));
        t->setCharSet(set);
        t->setImeMode(ime);
    };
    auto combo = [&](ComboBox*& c, const char* name, QWidget* parent) {
        c = new ComboBox(parent);
        c->setObjectName(QString::fromUtf8(name));
        // Typed keys are the type-ahead's, never text of the box; the input
        // method is closed on entry (and cannot put text in).
        c->lineEdit()->setReadOnly(true);
        c->setImeMode(ImeMode::Off);
        c->setMaxVisibleItems(20);
    };

    // The input panel: postal code, prefecture, city, town, street number.
    auto* input = new ImContainer3D(this);
    input->setObjectName("Cn入力");
    at(input, 135, 120, 4350, 2235);
    label(Label1, "Label1", QStringLiteral("郵便番号"), input, 90, 110, 1185);
    label(Label2, "Label2", QStringLiteral("都道府県"), input, 90, 560, 1185);
    label(Label3, "Label3", QStringLiteral("区市町村"), input, 90, 960, 1185);
    label(Label4, "Label4", QStringLiteral("町　　　名"), input, 90, 1380, 1185);
    label(Label5, "Label5", QStringLiteral("番       地"), input, 90, 1785, 1185);
    text(TXT郵便番号, "TXT郵便番号", input, CharSet::HalfWidth, ImeMode::Disabled);
    at(TXT郵便番号, 1305, 110, 1440, 360);
    combo(cmb都道府県, "cmb都道府県", input);
    at(cmb都道府県, 1305, 560, 2835, 360);
    combo(cmb市町村, "cmb市町村", input);
    at(cmb市町村, 1305, 960, 2835, 360);
    combo(cmb町名, "cmb町名", input);
    at(cmb町名, 1305, 1380, 2835, 360);
    text(TXT番地, "TXT番地", input, CharSet::Any, ImeMode::On);
    at(TXT番地, 1305, 1785, 2835, 360);

    // The buttons, in the order of the key legend under them.
    auto* buttons = new ImContainer3D(this);
    buttons->setObjectName("Cnボタン");
    at(buttons, 4620, 120, 3810, 1170);
    auto button = [&](CmdButton*& b, const char* name, const QString& caption, int left) {
        b = new CmdButton(caption, buttons);
        b->setObjectName(QString::fromUtf8(name));
        b->setFont(uiFont(12));
        at(b, left, 45, 900, 840);
    };
    button(cmd検索, "cmd検索", QStringLiteral("検索"), 45);
    button(cmdクリア, "cmdクリア", QStringLiteral("クリア"), 975);
    button(cmd選択, "cmd選択", QStringLiteral("選択"), 1905);
    button(cmd閉じる, "cmd閉じる", QStringLiteral("閉じる"), 2835);
    Label8 = new QLabel(QStringLiteral("F5            F9           F10          ESC"), buttons);
    Label8->setObjectName("Label8");
    Label8->setFont(uiFont(9.75));
    Label8->setFrameShape(QFrame::StyledPanel);
    Label8->setFrameShadow(QFrame::Sunken);
    at(Label8, 45, 900, 3720, 225);

    // The reading search.
    auto* kana = new ImContainer3D(this);
    kana->setObjectName("Cnかな");
    at(kana, 4605, 1365, 3870, 990);
    label(Label6, "Label6", QStringLiteral("区市町村かな"), kana, 90, 150, 1700);
    label(Label7, "Label7", QStringLiteral("町名かな"), kana, 90, 555, 1700);
    text(TXT市町村かな, "TXT市町村かな", kana, CharSet::Any, ImeMode::On);
    at(TXT市町村かな, 1800, 130, 1995, 360);
    text(TXT町名かな, "TXT町名かな", kana, CharSet::Any, ImeMode::On);
    at(TXT町名かな, 1800, 535, 1995, 360);

    // The result grid.
    auto* gridPanel = new ImContainer3D(this);
    gridPanel->setObjectName("CnGrid");
    at(gridPanel, 120, 2400, 8355, 3675);
    Grid = new vk::grid::Grid(gridPanel);
    Grid->setObjectName("Grid");
    at(Grid, 75, 75, 8205, 3525);
    Grid->setModel(&PostGridStore());
    Grid->setAllowUpdate(false);
    setColumns(Grid, {{"郵便番号", 1080}, {"県かな", 900}, {"市町村かな", 1140}, {"町名かな", 1200},
                      {"都道府県", 840}, {"区市町村名", 1260}, {"町  名", 1500}});

    Msg検索 = new QPushButton(QStringLiteral("検索中です････"), this);
    Msg検索->setObjectName("Msg検索");
    Msg検索->setFont(uiFont(12));
    Msg検索->setFocusPolicy(Qt::NoFocus);
    at(Msg検索, 2655, 2910, 3165, 975);
    Msg検索->hide();

    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label6),
                       static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label8)})
        w->setFocusPolicy(Qt::NoFocus);
    setTabChain({TXT郵便番号, cmb都道府県, cmb市町村, cmb町名, TXT番地, TXT市町村かな, TXT町名かな, cmd検索, cmdクリア,
                 cmd閉じる, cmd選択, Grid});

    // Commands.
    connect(cmd検索, &QPushButton::clicked, this, [this] { Exec郵便検索(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { cmdクリア_Click(); });
    connect(cmd選択, &QPushButton::clicked, this, [this] { Exec郵便選択(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });

    // The postal-code box: Enter searches (or, empty, goes on to the
    // prefecture); Up and Down move as in every box.
    new Hook(TXT郵便番号, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        return TXT郵便番号_KeyDown(vk::vbKeyCode(static_cast<QKeyEvent*>(e)));
    });
    // The town reading is the last field: Enter and Down go nowhere.
    new Hook(TXT町名かな, [](QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down;
    });

    // The combo boxes: type-ahead, moves, leaving, picks from the lists.
    struct ComboBuffer {
        ComboBox* box;
        QString* buffer;
    };
    for (const ComboBuffer cb : {ComboBuffer{cmb都道府県, &都道府県カナ}, ComboBuffer{cmb市町村, &市町村名カナ},
                                 ComboBuffer{cmb町名, &町名カナ}}) {
        cb.box->setKeyDownHandler([this, cb](int& keyCode, int) { combo_KeyDown(cb.box, keyCode); });
        cb.box->setKeyPressHandler([this, cb](int& keyAscii) { typeAhead(keyAscii, cb.box, *cb.buffer); });
        new Hook(cb.box, [this, cb](QEvent* e) {
            if (focusLeftForControl(e))
                combo_LostFocus(cb.box);
            return false;
        });
    }
    connect(cmb市町村, &QComboBox::activated, this, [this] { read町名(); });
    connect(cmb町名, &QComboBox::activated, this, [this] { ReadGrid町名(); });

    // The grid.
    Grid->onClick = [this] { Grid_Click(); };
    Grid->onRowColChange = [this](int, int) { Grid_RowColChange(); };
    Grid->onKeyPress = [this](int& keyAscii) { ChgGridLinePress(keyAscii); };
}

// ---- load and unload ---------------------------------------------------------------

bool FmPostFind::Form_Load()
{
    // A file that cannot be used is recorded with its cause for the caller.
    const QString dataFile = PostDataFile.toString();
    const QString dictFile = PostDictFile.toString();
    const QString cannotOpen = QStringLiteral("ファイルを開けません。");
    auto failedOn = [&](vk::Database& db, const QString& file) {
        return PostLoadFailed(file, vk::FileFailureCause(db, file, cannotOpen), db.lastError());
    };
    QString cause;
    if (!vk::OpenSystemDatabase(PostDataDB(), dataFile, QStringLiteral("都道府県"), cannotOpen, &cause))
        return PostLoadFailed(dataFile, cause, PostDataDB().lastError());
    if (!store::OpenPostalDictionary(PostDictDB(), dictFile, &cause))
        return PostLoadFailed(dictFile, cause, PostDictDB().lastError());
    if (!PostalDictionary(PostDictDB()).prepareScratchTables())
        return failedOn(PostDictDB(), dictFile);
    都道府県カナ.clear();
    市町村名カナ.clear();
    町名カナ.clear();
    Clear郵便検索();
    if (!read都道府県() || !ChkLocalEria())
        return failedOn(PostDataDB(), dataFile);
    TXT郵便番号->setFocus();
    return true;
}

void FmPostFind::Form_Unload()
{
    PostDataDB().close();
    PostDictDB().close();
}

// ---- lists and the grid ------------------------------------------------------------

void FmPostFind::fillStore(const QVector<vk::Row>& rows)
{
    PostGridStore().setRows(rows, 1);
    Grid->rebind();
}

void FmPostFind::Clear郵便検索()
{
    cmb市町村->clearList();
    cmb町名->clearList();
    cmb都道府県->setText(QString());
    for (ImText* t : {TXT市町村かな, TXT町名かな, TXT番地, TXT郵便番号})
        t->setText(QString());
    都道府県カナ.clear();
    市町村名カナ.clear();
    町名カナ.clear();
    PostGridStore().setRows({});
    Grid->rebind();
}

bool FmPostFind::read都道府県()
{
    bool ok = false;
    const QStringList names = store::Prefectures(PostDataDB()).names(&ok);
    if (!ok)
        return false;
    // Appended to the list as it is; the text stays what it was.
    const QString shown = cmb都道府県->text();
    cmb都道府県->addItems(names);
    cmb都道府県->setEditText(shown);
    return true;
}

bool FmPostFind::ChkLocalEria()
{
    bool ok = false;
    const auto area = store::ReadLocalArea(PostDataDB(), &ok);
    if (!ok)
        return false;
    LocalArea preset;
    if (area) {
        QStringList names;
        for (int i = 0; i < cmb都道府県->count(); ++i)
            names << cmb都道府県->itemText(i);
        preset = SplitLocalArea(*area, names);
    }
    if (!preset.prefecture.isEmpty())
        cmb都道府県->setText(preset.prefecture);
    read市町村();
    if (!preset.city.isEmpty())
        cmb市町村->setText(preset.city);
    read町名();
    return true;
}

void FmPostFind::read市町村()
{
    Banner banner(this);
    ShowCurrentCode showCode(this);
    PostalDictionary dict(PostDictDB());
    bool ok = false;
    const auto rows = dict.ofPrefecture(cmb都道府県->text(), kGridRowsMax, &ok);
    if (!ok)
        return;
    // Each city once per run of rows with its name, in reading order; the
    // scratch table gets the same cities, also none.
    QStringList names;
    QVector<PostalDictionary::City> cities;
    for (const int i : runStarts(rows, store::f市町村漢字)) {
        const vk::Row& r = rows.at(i);
        names << r.at(store::f市町村漢字).toString();
        cities.push_back({r.at(store::f県漢字), r.at(store::f市町村かな), r.at(store::f市町村漢字)});
    }
    if (!rows.isEmpty())
        cmb市町村->setItems(names);
    if (!dict.replaceCities(cities))
        return;
    fillStore(rows);
    cmb町名->clearList();
    cmb町名->repaint();
}

void FmPostFind::read町名()
{
    Banner banner(this);
    ShowCurrentCode showCode(this);
    PostalDictionary dict(PostDictDB());
    bool ok = false;
    const auto rows = dict.ofCity(cmb都道府県->text(), cmb市町村->text(), kGridRowsMax, &ok);
    if (!ok)
        return;
    QStringList names;
    QVector<PostalDictionary::Town> towns;
    for (const int i : runStarts(rows, store::f町名漢字)) {
        const vk::Row& r = rows.at(i);
        names << r.at(store::f町名漢字).toString();
        towns.push_back({r.at(store::f町名かな), r.at(store::f町名漢字)});
    }
    if (!rows.isEmpty())
        cmb町名->setItems(names);
    if (!dict.replaceTowns(towns))
        return;
    fillStore(rows);
}

void FmPostFind::ReadGrid町名()
{
    Banner banner(this);
    ShowCurrentCode showCode(this);
    bool ok = false;
    const auto rows = PostalDictionary(PostDictDB())
                          .ofTown(cmb都道府県->text(), cmb市町村->text(), cmb町名->text(), kGridRowsMax, &ok);
    if (ok)
        fillStore(rows);
}

// ---- searches and type-ahead -------------------------------------------------------

void FmPostFind::Seek郵便番号()
{
    Banner banner(this);
    // Seven characters: that code; any other length: the codes beginning
    // with the text. The text is taken as typed.
    const QString code = TXT郵便番号->text();
    const bool exact = code.size() == 7;
    bool ok = false;
    const auto rows = PostalDictionary(PostDictDB()).byCode(code, exact, kGridRowsMax, &ok);
    if (!ok)
        return;
    if (exact && !rows.isEmpty()) {
        const vk::Row& first = rows.first();
        cmb都道府県->setText(nz(first.at(store::f県漢字)));
        cmb市町村->setText(nz(first.at(store::f市町村漢字)));
        cmb町名->setText(nz(first.at(store::f町名漢字)));
    }
    fillStore(rows);
}

void FmPostFind::Seek市町村かな(int mode)
{
    Banner banner(this);
    ShowCurrentCode showCode(this);
    if (TXT市町村かな->text().isEmpty() && TXT町名かな->text().isEmpty())
        return;
    // The readings are stored in half-width katakana; hiragana and
    // full-width katakana typed find them too.
    const auto reading = mode == 0 ? PostalDictionary::Reading::City : PostalDictionary::Reading::Town;
    const QString typed = vk::sys::ToHalfWidthKana(mode == 0 ? TXT市町村かな->text() : TXT町名かな->text());
    bool ok = false;
    const auto rows = PostalDictionary(PostDictDB()).byReading(reading, typed, kGridRowsMax, &ok);
    if (!ok)
        return;
    fillStore(rows);
    Grid->setFocus();
}

QString FmPostFind::Get都道府県名(const QString& kana)
{
    return store::Prefectures(PostDataDB()).firstByReading(kana);
}

QString FmPostFind::Get市町村名(const QString& kana)
{
    return PostalDictionary(PostDictDB()).firstCity(kana);
}

QString FmPostFind::Get町名(const QString& kana)
{
    return PostalDictionary(PostDictDB()).firstTown(kana);
}

void FmPostFind::ChgGridLinePress(int& keyAscii)
{
    // The grid's keys change nothing here; the key goes on to the grid.
    if (keyAscii != vk::vbKeyReturn)
        ChgKeyKana(keyAscii);
}

void FmPostFind::typeAhead(int& keyAscii, ComboBox* box, QString& buffer)
{
    if (keyAscii == vk::vbKeyReturn) {
        keyAscii = 0;
        return;
    }
    if (keyAscii == vk::vbKeyEscape) {
        buffer.clear();
        keyAscii = 0;
        return;
    }
    buffer += ChgKeyKana(keyAscii);
    keyAscii = 0;
    QString found;
    if (!buffer.isEmpty())
        found = box == cmb都道府県 ? Get都道府県名(buffer) : box == cmb市町村 ? Get市町村名(buffer) : Get町名(buffer);
    box->setText(found);
    if (found.isEmpty()) {
        // The next key starts a new reading.
        buffer.clear();
        if (box == cmb町名)
            ReadGrid町名();
        return;
    }
    if (box == cmb都道府県)
        read市町村();
    else if (box == cmb市町村)
        read町名();
    else
        ReadGrid町名();
}

void FmPostFind::combo_KeyDown(ComboBox* box, int& keyCode)
{
    QString& buffer = box == cmb都道府県 ? 都道府県カナ : box == cmb市町村 ? 市町村名カナ : 町名カナ;
    QWidget* next = box == cmb都道府県 ? static_cast<QWidget*>(cmb市町村)
                    : box == cmb市町村 ? static_cast<QWidget*>(cmb町名)
                                       : static_cast<QWidget*>(TXT番地);
    QWidget* previous = box == cmb都道府県 ? static_cast<QWidget*>(TXT郵便番号)
                        : box == cmb市町村 ? static_cast<QWidget*>(cmb都道府県)
                                           : static_cast<QWidget*>(cmb市町村);
    switch (keyCode) {
    case vk::vbKeyReturn:
    case vk::vbKeyDown:
        keyCode = 0;
        next->setFocus(Qt::TabFocusReason);
        buffer.clear();
        break;
    case vk::vbKeyUp:
        keyCode = 0;
        previous->setFocus(Qt::BacktabFocusReason);
        buffer.clear();
        break;
    case vk::vbKeyEscape:
        if (box != cmb町名) {
            buffer.clear();
            keyCode = 0;
        }
        break;
    default: break;
    }
}

void FmPostFind::combo_LostFocus(ComboBox* box)
{
    if (unloading_)
        return;
    if (box == cmb都道府県) {
        read市町村();
        都道府県カナ.clear();
    } else if (box == cmb市町村) {
        市町村名カナ.clear();
    } else {
        町名カナ.clear();
    }
}

// ---- the grid's events -------------------------------------------------------------

void FmPostFind::Grid_Click()
{
    TXT郵便番号->setText(Grid->text(store::f番号));
}

void FmPostFind::Grid_RowColChange()
{
    const QString prefecture = Grid->text(store::f県漢字);
    if (prefecture.isEmpty())
        return;
    cmb都道府県->setText(prefecture);
    TXT郵便番号->setText(Grid->text(store::f番号));
}

// ---- keys and commands -------------------------------------------------------------

bool FmPostFind::TXT郵便番号_KeyDown(int keyCode)
{
    if (keyCode != vk::vbKeyReturn)
        return false;
    if (TXT郵便番号->text().isEmpty())
        cmb都道府県->setFocus(Qt::TabFocusReason);
    else
        Seek郵便番号();
    return true;
}

void FmPostFind::Form_KeyDown(int& keyCode, int)
{
    // The keys go on to the focused control afterwards.
    switch (keyCode) {
    case vk::vbKeyEscape:
        // Typed kana waiting in the prefecture box: the first Esc is that
        // box's, to forget them.
        if (都道府県カナ.isEmpty())
            cmd閉じる_Click();
        break;
    case vk::vbKeyF10: Exec郵便選択(); break;
    case vk::vbKeyF9: cmdクリア_Click(); break;
    case vk::vbKeyF5: Exec郵便検索(); break;
    default: break;
    }
}

void FmPostFind::Exec郵便検索()
{
    PostGridStore().setRows({});
    Grid->rebind();
    const bool city = !TXT市町村かな->text().isEmpty();
    const bool town = !TXT町名かな->text().isEmpty();
    if (city && !town)
        Seek市町村かな(0);
    else if (!city && town)
        Seek市町村かな(1);
}

void FmPostFind::Exec郵便選択()
{
    // A choice needs a row that holds an address: not the blank row after
    // the rows found, not an empty grid.
    const int row = Grid->currentRow();
    bool onRow = false;
    for (int c = 0; row >= 0 && c < store::kPostalFields && !onRow; ++c)
        onRow = !nz(Grid->valueAt(row, c)).isEmpty();
    if (!onRow) {
        cmd閉じる_Click();
        return;
    }
    Ret郵便番号 = TXT郵便番号->text();
    Ret住所 = Grid->text(store::f県漢字) + Grid->text(store::f市町村漢字) + Grid->text(store::f町名漢字) +
              TXT番地->text();
    accept();
}

void FmPostFind::cmdクリア_Click()
{
    Clear郵便検索();
    cmb都道府県->setFocus(Qt::OtherFocusReason);
}

void FmPostFind::cmd閉じる_Click()
{
    reject();
}

void FmPostFind::reject()
{
    // Closed without a choice (the close button, Esc, the window's close).
    Ret郵便番号.clear();
    Ret住所.clear();
    vk::DialogForm::reject();
}

}  // namespace postfind
