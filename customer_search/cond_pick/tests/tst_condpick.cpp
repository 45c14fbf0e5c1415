// The selection-condition program as a clerk uses it: items chosen with
// keys, every value dialog filled by keys and stored with "01 設定", the set
// saved with "01 更新", the CDEFINE rows and the rebuilt search views
// checked on both engines; the reference screen's texts; the saves that
// fail and write nothing; the dialogs that put an item back on "12 中断".

#include "CondDefC1.h"
#include "CondDefDialogs.h"
#include "CondDefF1.h"
#include "CondDefH1.h"
#include "CondPickC1.h"
#include "CondPickF1.h"
#include "CondText.h"

#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "CondProgram.h"
#include "CondViewC1.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "FuncKeyBar.h"
#include "CondMasters.h"
#include "Sjis.h"
#include "FormDriver.h"
#include "InputFieldU2.h"
#include "InputFieldU4.h"
#include "MaskEdit.h"
#include "MasterLib.h"
#include "ScriptedMessageService.h"
#include "SysCommon.h"
#include "Settings.h"
#include "SqlValue.h"
#include "BirthFields.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include "OlivineC1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

using namespace CondPickApp;
using Platform::Testing::FormDriver;
namespace Sql = Ado::Sql;

namespace {

// Catalogue: item, master number, field, kind, name, display kind.
struct CatalogueRow {
    // The item number ties the two tables together: insertItem writes it to the catalogue row and
    // to COND_ITEM_NO of the definition row.
    int no;
    // Number of the master definition and code list behind the item, as text. Items without one
    // carry an empty string here.
    const char* itemNo;
    const char* field;
    // Goes to ZOKUSEI and decides which dialog key 05 opens: 1 CondDefF2, 2 CondDefF3, 3 CondDefF4
    // and so on, as key_bar_and_fonts lists them. Kind 10 is shared by items 460 and 470, which
    // still open two different dialogs.
    int kind;
    const char* name;
    // Goes to HYOKBN, which picks the layout on the reference screen: 2 one value on the first
    // line, 3 sixteen codes with marks beneath, anything else eight pairs of slots.
    int hyokbn;
};
// The fifteen items in ascending number order. Other tests lean on this list: the failed save
// compares the row count with its size, and the clear-all test spells out the same numbers as the
// expected candidates. An item added here has to be added there too.
const QList<CatalogueRow>& catalogue()
{
    static const QList<CatalogueRow> rows{
        {10, "", "CUBS_STORE_NO", 6, "店舗", 0},
        {30, "", "CUBS_SEX", 3, "性別", 2},
        {35, "", "CUBS_FREE_1", 4, "自由項目１", 0},
        {40, "", "CUBS_BIRTH_DT", 2, "生年月日", 0},
        {60, "", "CUBS_MAILNO", 6, "郵便番号", 0},
        {70, "", "CUBS_BUY_TIMES", 5, "購入回数", 0},
        {80, "", "CUBS_DM_FLG", 3, "ＤＭ", 2},
        {95, "", "CUBS_FREE_1", 9, "年度", 0},
        {100, "", "CUBS_VISIT_DT", 1, "来店日", 0},
        {400, "", "CUBS_F_DEGREE_SUM", 5, "度数合計", 0},
        {410, "", "CUBS_N_DEGREE_SUM", 5, "近用度数", 0},
        {430, "", "SUM(CSALE_S_TTL)", 7, "売上金額", 0},
        {460, "12", "CUBS_EVENT_FLG", 10, "企画", 3},
        {470, "11", "CUBS_BUY", 10, "購入品", 3},
        {510, "", "CUBS_KANA_MEI", 13, "カナ氏名", 0},
    };
    return rows;
}

// Items a test adds to the fixture's catalogue, each on its own: one of
// kind 0, which has no dialog, and two decimal items, 200 through its
// master definition 13.
const QList<CatalogueRow>& moreItems()
{
    // These stay out of the common list because a test that compares all candidates would
    // otherwise change. Item 90 serves the case in which key 05 finds no dialog, 200 and 420 the
    // display of stored hundredths.
    static const QList<CatalogueRow> rows{
        {90, "", "CUBS_FREE_2", 0, "予備", 0},
        {200, "13", "CUBS_R_SPH", 5, "球面", 0},
        {420, "", "CUBS_ADD_SUM", 5, "加入度", 0},
    };
    return rows;
}

// One item of the catalogue, with its definition row not set.
void insertItem(Ado::Connection& cn, const CatalogueRow& c)
{
    // The values are turned into SQL literals by the helpers of Ado::Sql, which keeps quoting and
    // empty texts in one place. The catalogue row and the definition row belong together: the
    // screens take the chosen flag from one and the name and kind from the other.
    cn.Execute(QStringLiteral("INSERT INTO CCNDITEM (NO, ITEM_NO, FIELD_NM, ZOKUSEI, ITEM_NM, HYOKBN) VALUES (")
               + QStringList{Sql::Integer(c.no), Sql::TextOrNull(QString::fromLatin1(c.itemNo)),
                             Sql::Text(QString::fromLatin1(c.field)), Sql::Integer(c.kind),
                             Sql::Text(QString::fromUtf8(c.name)), Sql::Integer(c.hyokbn)}
                     .join(u',')
               + u')');
    // The slot columns are not named, so a fresh item has neither flags nor values in its sixteen
    // slots; cdefine shows such a row as "0|".
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG) VALUES (") + Sql::Integer(c.no)
               + QStringLiteral(", 0)"));
}

// Does nothing for a number that is not in moreItems, so a test can call it for whatever item its
// row names, including those the fixture already holds.
void addItem(Ado::Connection& cn, int no)
{
    for (const CatalogueRow& c : moreItems()) {
        if (c.no != no) continue;
        insertItem(cn, c);
        // Item 200 takes its kind from this definition rather than from the catalogue alone. Kind
        // 4 means hundredths, as in the reference text, so a stored 300 is expected in the dialog
        // as +3.00.
        if (no == 200)
            cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                                      "(13, '球面度数', 1, 4)"));
    }
}

// Fills the tables with the data that all expected results are counted from: five customers, their
// sales, the stores, two code lists with their definitions, and the catalogue with no item chosen.
// It only inserts, so it needs a database that does not already hold these rows.
void fixture(Ado::Connection& cn)
{
    const QString cols = QStringLiteral(
        "CUBS_UNIQUE_KEY, CUBS_STORE_NO, CUBS_DATA_FLG, CUBS_SEX, CUBS_DM_FLG, CUBS_BIRTH_DT, CUBS_VISIT_DT, "
        "CUBS_KANA_MEI, CUBS_F_DEGREE_SUM, CUBS_BUY1_FLG, CUBS_BUY2_FLG, CUBS_BUY5_FLG, CUBS_FREE_1, "
        "CUBS_EVENT_FLG_1, CUBS_EVENT_FLG_2");
    const auto row = [&](int key, const char* store, int dataFlg, int sex, QDate birth, QDate visit, const QString& kana,
                         const char* degree, const char* buy1, const char* buy2, const char* buy5, const char* free1,
                         const char* ev1, const char* ev2) {
        // Two short converters keep the customer rows readable: an empty string in a text or
        // number column goes through the OrNull helpers, so a customer without a degree, a flag or
        // an event is written with "".
        const auto t = [](const char* v) { return Sql::TextOrNull(QString::fromUtf8(v)); };
        const auto n = [](const char* v) { return Sql::NumberOrNull(QString::fromUtf8(v)); };
        cn.Execute(QStringLiteral("INSERT INTO CBASE (") + cols + QStringLiteral(") VALUES (")
                   + QStringList{Sql::Integer(key), t(store), Sql::Integer(dataFlg), Sql::Integer(sex), Sql::Integer(0),
                                 Sql::Date(birth), Sql::Date(visit), Sql::Text(kana), n(degree), t(buy1), t(buy2), t(buy5),
                                 n(free1), t(ev1), t(ev2)}
                         .join(u',')
                   + u')');
    };
    // Customers 1, 2, 3 and 5 are what the views list when no condition is set. Most expected
    // lists in this file are subsets of these four, so a change to a birth date, visit date or
    // flag here has to be traced through the tables of the dialog tests.
    row(1, "001", 0, 2, {1990, 3, 15}, {2020, 5, 10}, QStringLiteral("ｱｲｳ"), "1.5", "1", "", "", "5", "1", "0");
    row(2, "002", 0, 2, {2000, 12, 31}, {2023, 1, 20}, QStringLiteral("ｶｷｸ"), "-2.25", "", "1", "", "12", "0", "");
    // The name holds a quote on purpose: quote_in_a_stored_text_cannot_break_the_views searches
    // for exactly this text and expects customer 3 and nobody else.
    row(3, "003", 0, 1, {1975, 7, 7}, {2015, 11, 1}, QStringLiteral("ｻ'ｼ"), "3", "", "1", "1", "", "", "");
    // Matches customer 1 in store, sex, dates and name but carries data flag 2. It appears in none
    // of the expected lists, so a view that forgot the flag would be noticed wherever customer 1
    // is expected.
    row(4, "001", 2, 2, {1990, 3, 15}, {2020, 5, 10}, QStringLiteral("ｱｲｳ"), "1.5", "1", "1", "1", "12", "1", "");
    // Born on 15 December 1996, so on the test's day, 14 December 2026, this customer is still 29
    // and turns 30 the day after. That places the row right at the edge of the range 20 to 29.
    row(5, "001", 0, 2, {1996, 12, 15}, {2026, 12, 14}, QStringLiteral("ｱ_ｲ"), "0", "", "", "1", "28", "1", "");
    // Customer 2 has two lines, 10000 and 20000, so the sum is 30000 and passes a lower bound of
    // 20000 that neither line alone exceeds. Customer 1 stays at 10000. Customer 4 has 90000 but
    // is held back by the data flag.
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, "
                              "CSALE_S_TTL) VALUES ('001', 1, 1, 1, 1, 10000), ('002', 2, 1, 1, 1, 10000), "
                              "('002', 2, 1, 1, 2, 20000), ('001', 4, 1, 1, 1, 90000)"));
    // Store 005 has a name with one single-byte letter in front of eight kanji, which makes the
    // 21-byte cut of the reference screen fall inside a kanji. Store 007 serves the display of a
    // stored 7 as "007".
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, BLOCK_CD) VALUES ('001', '本店', '001'), "
                              "('002', '駅前店', '002'), ('003', '北口店', '001'), ('005', 'X一二三四五六七八', '001'), "
                              "('007', '港南店', '002')"));
    // Code 4 of list 11 has a blank for a name, so its field in the dialog is disabled and Enter
    // goes from 3 to 5. List 12 names two codes, which leaves rows 3 to 16 of the voucher dialog
    // with their numbers.
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (11, 1, 'フレーム'), "
                              "(11, 2, 'レンズ'), (11, 3, '補聴器'), (11, 4, ' '), (11, 5, 'ケース'), (12, 1, '春'), (12, 2, '夏')"));
    // Both definitions are in use. reference_grid deletes number 12 to see what item 460 shows
    // without one, and lets item 120 borrow the title of number 11.
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(11, '購入品目', 1, 1), (12, '企画キャンペーン', 1, 1)"));
    for (const CatalogueRow& c : catalogue()) {
        insertItem(cn, c);
    }
}

// Lists a view's customers sorted by key, because a query without an order may return rows in any
// sequence and the expected lists are compared element by element.
QList<qint64> keys(Ado::Connection& cn, const QString& view)
{
    QList<qint64> out;
    for (Ado::Recordset rs = cn.Query(QStringLiteral("SELECT CUBS_UNIQUE_KEY FROM ") + view + QStringLiteral(" ORDER BY CUBS_UNIQUE_KEY"));
         !rs.Eof(); rs.MoveNext())
        out << rs.Fields(0).Value().toLongLong();
    return out;
}

// The row of an item: "set|slot:flag=value/text,..." for the slots whose
// flag or value or text is not null.
QString cdefine(Ado::Connection& cn, int item)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM CDEFINE WHERE COND_ITEM_NO = ") + Sql::Integer(item));
    // A missing row must not look like an empty one: an item that was never written gives "none",
    // an item written without any condition gives "0|".
    if (rs.Eof()) return QStringLiteral("none");
    QStringList parts;
    for (int s = 1; s <= 16; ++s) {
        const QString f = rs.Fields(QStringLiteral("COND_FLG_%1").arg(s)).Text();
        const QString v = rs.Fields(QStringLiteral("COND_COND_%1").arg(s)).Text();
        const QString t = rs.Fields(QStringLiteral("COND_COND_STR%1").arg(s)).Text();
        if (f.isEmpty() && v.isEmpty() && t.isEmpty()) continue;
        // A slot with flag 0 and nothing else is left out just like one that is wholly Null, so an
        // expected "1|" covers both. Where the difference matters,
        // save_writes_every_row_back_as_it_was compares the raw cells instead.
        if (f == QLatin1String("0") && v.isEmpty() && t.isEmpty()) continue;
        // Slot 7 with flag 1 and the text ｶ% comes out as "7:1=/ｶ%": the value is empty and the
        // slash marks the text. The three strings are passed in one arg call, which replaces in a
        // single pass, so a percent sign in a stored text is not taken for a place marker.
        parts << QStringLiteral("%1:%2=%3%4").arg(s).arg(f, v, t.isEmpty() ? QString() : u'/' + t);
    }
    return rs.Fields(QStringLiteral("COND_SET_FLG")).Text() + u'|' + parts.join(u',');
}

// Gives null when the form has no child of that name; callers that go on to use the result rely on
// the name being right.
QWidget* named(QWidget* form, const char* name) { return form->findChild<QWidget*>(QString::fromLatin1(name)); }

// The definition screen on a database, with the views rebuilt on a
// connection of the test's.
struct Session {
    // The lambdas stored in program capture this session by its address, so a Session has to stay
    // where it was built for as long as a screen made from it lives.
    explicit Session(ShopTest::TestDb* db) : db(db)
    {
        program.open = [db] {
            Runtime::OwnConnection own;
            // A screen gets a connection of its own, as it does in the program, while the test
            // keeps reading through db->connection().
            own.connection = db->open();
            return own;
        };
        // Site kind 1 is set so that it differs from the default 2 of CondProgram. lastSite can
        // then show that the save passed on the kind it was given.
        program.siteKind = 1;
        program.termcd = QStringLiteral("001");
        program.rebuildViews = [this, db](int site) {
            ++rebuilds;
            lastSite = site;
            // The rebuild opens one more connection instead of using the screen's, in the same way
            // as the program's own view builder.
            auto cn = db->open();
            CondViewLib::CondViewC1 views;
            views.Rebuild(*cn, QStringLiteral("*"));
        };
        // Records the wanted screen and opens nothing: 0 stands for the reference screen, 1 for
        // the definition screen. The calling screen can thus be tested without its partner.
        program.show = [this](CondScreen s) { switched << int(s); };
    }
    std::unique_ptr<CondDefF1> open()
    {
        auto f = std::make_unique<CondDefF1>(program);
        return f;
    }
    ShopTest::TestDb* db;
    CondProgram program;
    int rebuilds = 0;
    int lastSite = 0;
    QList<int> switched;
};

// The day the fixture's ages, eras and fiscal years are counted from.
const QDateTime kToday(QDate(2026, 12, 14), QTime(10, 0));

// The definition screen opened on the test's database, its boxes scripted;
// a test names the parts as it uses them: auto& [msg, s, f, d] = opened. The
// message service comes first so that it hears the screen's load.
struct Screen {
    // Members are built in the order of their declaration: message service, session, form, driver.
    // The form needs the session's program and the driver needs the form. They go in the opposite
    // order, so the form is gone before the session whose lambdas it holds.
    explicit Screen(ShopTest::TestDb* db) : s(db), f(s.open()), d(f.get()) {}
    Platform::ScriptedMessageService msg;
    Session s;
    std::unique_ptr<CondDefF1> f;
    FormDriver d;
};

// Moves a candidate into the chosen list with Enter and opens its dialog
// with key 5.
CondDefDialog* openItem(CondDefF1& f, FormDriver& d, int item)
{
    auto* base = d.child<QListWidget>(QStringLiteral("lst_WK_Base"));
    auto* choice = d.child<QListWidget>(QStringLiteral("lst_WK_Choice"));
    // The list lines carry the item number as user data, and the tests look lines up by it rather
    // than by caption, since a caption can come from a master definition. A number the list does
    // not hold gives -1.
    const auto rowOf = [](QListWidget* l, int no) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toInt() == no) return i;
        return -1;
    };
    // An item that is already chosen is left where it is. The same helper can therefore open a
    // dialog for the first time, open it again, or open one for an item that the database held as
    // chosen.
    if (rowOf(choice, item) < 0) {
        d.focus(QStringLiteral("lst_WK_Base"));
        base->setCurrentRow(rowOf(base, item));
        d.enter();
    }
    d.focus(QStringLiteral("lst_WK_Choice"));
    choice->setCurrentRow(rowOf(choice, item));
    d.fkey(5);
    d.settle();
    // Dialogs are hidden, not destroyed, when they close, which is why the tests may compare the
    // pointer of a second opening with the first. The search therefore goes by visibility. Null
    // means that key 05 opened nothing.
    for (const char* n : {"CondDefF2", "CondDefF3", "CondDefF4", "CondDefF5", "CondDefF6", "CondDefF7", "CondDefF8", "CondDefF10",
                          "CondDefF11", "CondDefF12", "CondDefF13"})
        if (CondDefDialog* dlg = f.Dialog(QString::fromLatin1(n)); dlg && dlg->isVisible()) return dlg;
    return nullptr;
}

// The line of an item, or null.
QListWidgetItem* lineOf(QListWidget* l, int no)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toInt() == no) return l->item(i);
    return nullptr;
}

// The clerk clicks the line of an item (double: double-clicks it).
void clickLine(QListWidget* l, int no, bool twice = false)
{
    QListWidgetItem* it = lineOf(l, no);
    // A failed QVERIFY2 returns from this helper alone and the test body runs on, but the failure
    // is recorded. The text names the item, as the helper is called from many places.
    QVERIFY2(it, qPrintable(QString::number(no)));
    // A line outside the visible part of the list has a rectangle outside the viewport, and a
    // click there would reach nothing. The click itself is sent to the viewport, because the
    // rectangle is given in its coordinates.
    l->scrollToItem(it);
    const QPoint at = l->visualItemRect(it).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
}

// The items of the selected lines of a list.
QList<int> selectedItems(QListWidget* l)
{
    QList<int> out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) out << l->item(i)->data(Qt::UserRole).toInt();
    return out;
}

void focusIn(FormDriver& d, QWidget* w)
{
    // The birth-date field is made of an era box and a date box. The focus goes to the date box,
    // as a clerk who clicks the date would have it; tests that need the era box address it
    // directly.
    if (auto* u4 = qobject_cast<InputFieldCtl::InputFieldU4*>(w)) w = u4->dateBox();
    w->setFocus(Qt::OtherFocusReason);
    d.settle();
}

bool hourglass()
{
    // overrideCursor gives null when no override is set, which is the normal pointer, so the shape
    // may be read only after that test.
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// A key as the keyboard sends it with Ctrl held: the control character.
void ctrlKey(FormDriver& d, Qt::Key key, char16_t ch)
{
    QWidget* w = d.focused();
    // The event is built by hand so that it carries the control character as its text: X is the
    // 24th letter and gives 24, Z gives 26, K gives 11, and Ctrl+Backspace gives 127. The fields
    // are meant to see exactly this character.
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(ch)));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, QString(QChar(ch)));
    QApplication::sendEvent(w, &release);
    d.settle();
}

// Keys typed before the text arrives: text as typed; * selects the whole
// text; < Home, > End, ^ Right, ( Shift+Left, ) Shift+Right.
void prepareKeys(FormDriver& d, const QString& keys)
{
    // The preparation string is worked through sign by sign. "1.5<^)" types 1.5, goes Home, steps
    // right past the 1 and then selects the point with Shift+Right, which leaves the selection
    // exactly on the decimal point.
    for (const QChar c : keys) {
        switch (c.unicode()) {
        case '*':
            // The selection is made directly on the line edit and not with Ctrl+A, because some of
            // these fields refuse Ctrl keys.
            if (auto* e = qobject_cast<QLineEdit*>(d.focused())) e->selectAll();
            break;
        case '<': d.key(Qt::Key_Home); break;
        case '>': d.key(Qt::Key_End); break;
        case '^': d.key(Qt::Key_Right); break;
        case '(': d.key(Qt::Key_Left, Qt::ShiftModifier); break;
        case ')': d.key(Qt::Key_Right, Qt::ShiftModifier); break;
        default: d.type(QString(c)); break;
        }
    }
}

// What reaches the focused field other than by typing: the five ways of
// the driver and the middle button, and the keys that cut or delete.
void arriveBy(FormDriver& d, const QString& way, const QString& text)
{
    using By = FormDriver::By;
    // The ways known to the driver are matched by the names it gives them, so the tables can use
    // readable words such as "drop" or "input method". Only a name not found there is compared
    // with the cutting and deleting keys below.
    for (By by : {By::ctrlV, By::shiftInsert, By::menu, By::drop, By::commit, By::middle})
        if (FormDriver::NameOf(by) == way) return d.arrive(text, by);
    if (way == QLatin1String("Ctrl+X")) return ctrlKey(d, Qt::Key_X, 24);
    if (way == QLatin1String("Ctrl+Z")) return ctrlKey(d, Qt::Key_Z, 26);
    if (way == QLatin1String("Ctrl+K")) return ctrlKey(d, Qt::Key_K, 11);
    if (way == QLatin1String("Ctrl+Backspace")) return ctrlKey(d, Qt::Key_Backspace, 127);
    if (way == QLatin1String("Ctrl+Delete")) return d.key(Qt::Key_Delete, Qt::ControlModifier);
    if (way == QLatin1String("Shift+Delete")) return d.key(Qt::Key_Delete, Qt::ShiftModifier);
    if (way == QLatin1String("Delete")) return d.key(Qt::Key_Delete);
    if (way == QLatin1String("Backspace")) return d.key(Qt::Key_Backspace);
    // A misspelt way in a table must fail the row. Without this the field would simply keep its
    // text, and rows that expect no change would pass without testing anything.
    QFAIL(qPrintable(QStringLiteral("no way ") + way));
}

// The text a field shows; a masked box with its blanks and literals.
QString shownText(QWidget* form, const QString& name)
{
    auto* w = form->findChild<QWidget*>(name);
    // For a masked box the display text is taken, which keeps blanks and literals: an empty date
    // reads "    年  月  日" and can be told from a box that shows nothing at all.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->inputMask().isEmpty()) return e->displayText();
    return FormDriver::textOf(w);
}

// The masters of the screen, noting whether the hourglass shows while a
// store is looked up.
class WaitNotingMasters : public CondMasters {
public:
    // Keeps a plain pointer to the masters it wraps and does not own them, so the screen's own
    // masters must stay alive as long as this object is asked.
    explicit WaitNotingMasters(CondMasters* real) : r(real) {}
    QList<bool> waiting;
    bool Store(const QString& code, QString* c, QString* n) override
    {
        // The pointer shape is noted before the look-up is passed on, while the caller's state is
        // still as it was at the call. The list's length also tells how many stores were looked
        // up.
        waiting << hourglass();
        return r->Store(code, c, n);
    }
    // The remaining calls go straight to the wrapped masters with their arguments and answers
    // unchanged, so a dialog behaves just as it does without the wrapper.
    bool PickStore(QString* c, QString* n) override { return r->PickStore(c, n); }
    bool PickDetail(int l, QString* c, QString* n) override { return r->PickDetail(l, c, n); }
    bool DetailReachable() override { return r->DetailReachable(); }
    bool AddressReachable() override { return r->AddressReachable(); }
    bool PickAddress(QString* z, QString* c, QString* d) override { return r->PickAddress(z, c, d); }
    QString StoreName(const QString& code) override { return r->StoreName(code); }
    bool Detail(int l, int c, QString* n) override { return r->Detail(l, c, n); }
    bool DetailAll(int l, QStringList* n) override { return r->DetailAll(l, n); }
    void Address(const QString& z, QString* c, QString* d) override { r->Address(z, c, d); }
    int GetDEFINE(int no, int* u, int* k, QString* n) override { return r->GetDEFINE(no, u, k, n); }

private:
    CondMasters* r;
};

} // namespace

// Drives the definition screen, its dialogs and the reference screen through keys and mouse, then
// compares the table in memory, the CDEFINE rows and the views. A test with a _data partner runs
// once for each row that partner adds, and the inline partners add the database engines alone.
// Tests with an engine column are meant to give the same result on both engines; the others use
// SQLite.
class tst_CondPick : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void table_rules();
    void item_lists_keep_number_order();
    void dates_and_numbers_data();
    void dates_and_numbers();
    void whole_numbers_data();
    void whole_numbers();
    void key_down_filter_data();
    void key_down_filter();
    void byte_texts_and_date_digits();
    void the_reference_class_shows_the_screen_modally();
    void second_start();

    void dialogs_store_and_views_select_data();
    void dialogs_store_and_views_select();
    void removal_by_button_and_by_double_click_data() { ShopTest::addEngineRows(); }
    void removal_by_button_and_by_double_click();
    void moves_leave_the_next_line_selected_data();
    void moves_leave_the_next_line_selected();
    void clear_all_keeps_direct_mail_data();
    void clear_all_keeps_direct_mail();
    void key_12_and_close_put_the_item_back_data() { ShopTest::addEngineRows(); }
    void key_12_and_close_put_the_item_back();
    void failed_date_check_does_not_block_later_dialogs_data() { ShopTest::addEngineRows(); }
    void failed_date_check_does_not_block_later_dialogs();
    void key_05_opens_the_current_entry_and_returns_to_it_data();
    void key_05_opens_the_current_entry_and_returns_to_it();
    void key_05_wants_a_line_the_clerk_picked_data();
    void key_05_wants_a_line_the_clerk_picked();
    void failed_field_check_picks_the_item_again_data();
    void failed_field_check_picks_the_item_again();
    void refused_date_left_by_a_click_is_not_set_data();
    void refused_date_left_by_a_click_is_not_set();
    void click_after_a_refused_birth_date_does_nothing();
    void reopened_birthday_dialog_starts_from_its_design_data();
    void reopened_birthday_dialog_starts_from_its_design();
    void reopened_voucher_dialog_shows_row_numbers_again_data() { ShopTest::addEngineRows(); }
    void reopened_voucher_dialog_shows_row_numbers_again();
    void emptied_date_box_takes_the_next_digits_data();
    void emptied_date_box_takes_the_next_digits();
    void decimal_keys_data();
    void decimal_keys();
    void more_dialog_rules_data();
    void more_dialog_rules();
    void dialog_checks_data();
    void dialog_checks();
    void postal_code_picked_with_key_04_data();
    void postal_code_picked_with_key_04();
    void postal_addresses_that_cannot_be_made_data();
    void postal_addresses_that_cannot_be_made();
    void failed_save_writes_nothing_data() { ShopTest::addEngineRows(); }
    void failed_save_writes_nothing();
    void save_writes_every_row_back_as_it_was_data();
    void save_writes_every_row_back_as_it_was();
    void switch_to_reference_asks_when_changed_data() { ShopTest::addEngineRows(); }
    void switch_to_reference_asks_when_changed();
    void demo_conditions_open_and_save_data() { ShopTest::addEngineRows(); }
    void demo_conditions_open_and_save();
    void save_stands_when_the_view_builder_cannot_be_made_data();
    void save_stands_when_the_view_builder_cannot_be_made();
    void database_failures_refuse_to_open_data();
    void database_failures_refuse_to_open();
    void quote_in_a_stored_text_cannot_break_the_views_data() { ShopTest::addEngineRows(); }
    void quote_in_a_stored_text_cannot_break_the_views();

    void reference_texts_data();
    void reference_texts();
    void reference_grid_data() { ShopTest::addEngineRows(); }
    void reference_grid();
    void reference_failures_keep_the_screen_data();
    void reference_failures_keep_the_screen();
    void components_that_cannot_be_made_data();
    void components_that_cannot_be_made();
    void screenshots_data() { ShopTest::addEngineRows(); }
    void screenshots();

    void date_range_channels_data();
    // Four tables share one body. Qt Test finds a data function by the name of its slot, so each
    // table needs a slot of its own that merely calls channels().
    void date_range_channels() { channels(); }
    void birthday_channels_data();
    void birthday_channels() { channels(); }
    void decimal_channels_data();
    void decimal_channels() { channels(); }
    void number_field_channels_data();
    void number_field_channels() { channels(); }
    void entry_selects_the_whole_text_data();
    void entry_selects_the_whole_text();
    void input_method_of_the_value_fields_data();
    void input_method_of_the_value_fields();
    void era_boxes_pass_only_their_keys_data();
    void era_boxes_pass_only_their_keys();
    void key_09_empties_under_the_hourglass_data();
    void key_09_empties_under_the_hourglass();
    void open_and_save_under_the_hourglass_data() { ShopTest::addEngineRows(); }
    void open_and_save_under_the_hourglass();
    void key_bar_and_fonts_data();
    void key_bar_and_fonts();
    void text_fields_are_two_and_a_half_amount_fields_wide();
    void list_moves_report_their_own_errors();
    void wheel_turns_only_the_list_the_clerk_is_in_data();
    void wheel_turns_only_the_list_the_clerk_is_in();

private:
    // Declared outside the slots, since Qt Test would otherwise run it as a test of its own,
    // without any data row to fetch from.
    void channels();
};

// ------------------------------------------------------------ table

namespace {
// Kept for the whole run, because the settings made in initTestCase have to hold for the tests
// that follow. Tests that change the postal data setting put the old value back.
std::unique_ptr<ShopTest::TestSettings> g_settings;
// The folder and the address files written into it are removed when the program ends, as
// QTemporaryDir does by default.
QTemporaryDir g_dir;
}

void tst_CondPick::initTestCase()
{
    // The postal addresses the code dialog and the reference screen name.
    const QString zip = g_dir.filePath(QStringLiteral("zip.txt"));
    QFile f(zip);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One address per line with tabs between the parts: the postal code, an area number, then the
    // pieces of the address. The code dialog shows the pieces joined, "東京都千代田区千代田" for 1000001.
    f.write(QStringLiteral("1000001\t13\t東京都千代田区\t千代田\t\n").toUtf8());
    f.close();
    g_settings = std::make_unique<ShopTest::TestSettings>(QString());
    g_settings->set(QStringLiteral("ZipData"), zip);
}

void tst_CondPick::table_rules()
{
    CondDefC1 t;
    // Room is made for two items, so the third number is refused and the first two keep their
    // places, which pufn_get_Idx confirms at the end.
    t.prs_Redim(2);
    QVERIFY(t.pufn_Set_No(1, 10));
    QVERIFY(t.pufn_Set_No(2, 20));
    QVERIFY(!t.pufn_Set_No(3, 30));
    // Values are kept as whole numbers in text form: "12.6" is rounded to "13", a text without a
    // number becomes empty, and a minus sign is kept.
    QVERIFY(t.pufn_Set_CondCond(10, 1, QStringLiteral("12.6")));
    QCOMPARE(t.pufn_Get_CondCond(10, 1), QStringLiteral("13"));
    t.pufn_Set_CondCond(10, 2, QStringLiteral("abc"));
    QCOMPARE(t.pufn_Get_CondCond(10, 2), QString());
    t.pufn_Set_CondCond(10, 3, QStringLiteral("-3"));
    QCOMPARE(t.pufn_Get_CondCond(10, 3), QStringLiteral("-3"));
    t.pufn_Set_CondCondStr(10, 1, QStringLiteral("ABC"));
    // Lowering a slot's flag to "0" empties its value but leaves its text, so value and text have
    // to be looked at separately.
    t.pufn_Set_CondFlg(10, 1, QStringLiteral("0"));
    QCOMPARE(t.pufn_Get_CondCond(10, 1), QString());
    QCOMPARE(t.pufn_Get_CondCondStr(10, 1), QStringLiteral("ABC"));
    // After the update flag is taken down, storing the value a slot already has leaves it down,
    // and so do the item's set flag and a text. Raising a slot's flag puts it up. The question
    // before switching screens depends on this.
    t.setUpdateFlg(false);
    t.pufn_Set_CondCond(10, 3, QStringLiteral("-3"));
    t.pufn_Set_SetFlg(10, QStringLiteral("1"));
    t.pufn_Set_CondCondStr(10, 3, QStringLiteral("x"));
    QVERIFY(!t.UpdateFlg());
    t.pufn_Set_CondFlg(10, 3, QStringLiteral("1"));
    QVERIFY(t.UpdateFlg());
    // An item that is not in the table answers "-999" for its set flag but an empty text for a
    // slot flag, and the setters answer false. Slots run from 1 to 16, so 0 and 17 are refused in
    // the same way.
    QCOMPARE(t.pufn_Get_SetFlg(99), QStringLiteral("-999"));
    QCOMPARE(t.pufn_Get_CondFlg(99, 1), QString());
    QVERIFY(!t.pufn_Set_CondFlg(99, 1, QStringLiteral("1")));
    QVERIFY(!t.pufn_Set_CondFlg(10, 0, QStringLiteral("1")));
    QVERIFY(!t.pufn_Set_CondFlg(10, 17, QStringLiteral("1")));
    QCOMPARE(t.pufn_Get_CondCond(10, 17), QString());
    QCOMPARE(t.pufn_get_Idx(20), 2);
    QCOMPARE(t.pufn_get_Idx(21), -1);
}

void tst_CondPick::item_lists_keep_number_order()
{
    CondDefC2 l;
    // The items are added as 30, 10, 20 to show that the list sorts by number and not by arrival.
    // The second 20 is ignored: the count stays 3, and name and kind remain those of the first.
    l.pus_Add(30, QStringLiteral("c"), 1);
    l.pus_Add(10, QStringLiteral("a"), 1);
    l.pus_Add(20, QStringLiteral("b"), 2);
    l.pus_Add(20, QStringLiteral("again"), 3);
    QCOMPARE(l.inCount(), qint16(3));
    // stKey answers an item's place in number order, counted from 1, as text: 10, 20, 30 puts 20
    // at "2". stNumberIndex goes the other way, from the place to the number.
    QCOMPARE(l.stKey(20), QStringLiteral("2"));
    QCOMPARE(l.stNumberIndex(1), QStringLiteral("10"));
    QCOMPARE(l.stKoumoku(20), QStringLiteral("b"));
    QCOMPARE(l.stTeigi(20), QStringLiteral("2"));
    // Removing the middle item closes the gap, so 30 moves up to place 2, and the number taken out
    // has no place any more.
    l.pus_Remove(20);
    QCOMPARE(l.stKey(20), QString());
    QCOMPARE(l.stNumberIndex(2), QStringLiteral("30"));
}

void tst_CondPick::dates_and_numbers_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("out");
    // Two-digit years are spread over two centuries: 03 is read as 2003 and 95 as 1995. A
    // conversion that succeeds writes the slashed form back into its argument.
    QTest::newRow("six digits, 03") << "030415" << 0 << "2003/04/15";
    QTest::newRow("six digits, 95") << "950415" << 0 << "1995/04/15";
    QTest::newRow("eight digits") << "20240131" << 0 << "2024/01/31";
    // On failure the answer is -1 and the text stays exactly as it was typed, so a dialog can
    // leave it in the field for the clerk to correct.
    QTest::newRow("month 13") << "20241301" << -1 << "20241301";
    QTest::newRow("blank") << "   " << -1 << "   ";
}

void tst_CondPick::dates_and_numbers()
{
    QFETCH(QString, in);
    QFETCH(int, ret);
    QFETCH(QString, out);
    QString t = in;
    QCOMPARE(puf_DateConv(t), ret);
    QCOMPARE(t, out);
    // These checks do not depend on the row and are simply repeated with each. 1753/01/01 passes
    // in this mode, while a date in 1700 answers the number 21068 rather than a plain false.
    QCOMPARE(puf_DateCheck(QStringLiteral("1700/01/01"), 2), 21068);
    QCOMPARE(puf_DateCheck(QStringLiteral("1753/01/01"), 2), 0);
    QCOMPARE(puf_Num(QStringLiteral(" 12 ")), qint16(12));
    QCOMPARE(puf_Num(QStringLiteral("abc")), qint16(0));
    QCOMPARE(puf_Num(QStringLiteral("70000")), qint16(0));
    QCOMPARE(puf_Num(QStringLiteral("2.5")), qint16(2));
    // An empty argument and "1" lead to the reference screen. The other line shows that "0", "9"
    // and a letter are not errors but open the definition screen, just as "2" does.
    for (const char* ref : {"", "1"}) QCOMPARE(ScreenOfCommandLine(QString::fromLatin1(ref)), CondScreen::Reference);
    for (const char* def : {"2", "0", "9", "x"}) QCOMPARE(ScreenOfCommandLine(QString::fromLatin1(def)), CondScreen::Definition);
}

void tst_CondPick::whole_numbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number");
    QTest::newRow("blanks around") << " 12 " << 12;
    QTest::newRow("no number") << "abc" << 0;
    QTest::newRow("beyond 16 bits") << "70000" << 0;
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. A plain rounding up would
    // give 3 in the first case.
    QTest::newRow("a half down to the even one") << "2.5" << 2;
    QTest::newRow("a half up to the even one") << "3.5" << 4;
    // Rounding comes before the range test: 32767.5 goes to the even 32768, which no longer fits
    // 16 bits, so the result is 0. 32766.5 goes down to 32766 and stays.
    QTest::newRow("the highest half rounds beyond") << "32767.5" << 0;
    QTest::newRow("below the highest half") << "32766.5" << 32766;
    // The lower end is not symmetric: -32768.5 rounds to the even -32768, which is still a 16-bit
    // number, so it is kept while -32769 gives 0.
    QTest::newRow("the lowest half rounds to the lowest") << "-32768.5" << -32768;
    QTest::newRow("below the lowest") << "-32769" << 0;
    QTest::newRow("empty") << "" << 0;
}

// A value read as a 16-bit whole number: rounded first, then 0 when the
// rounded number has no place in 16 bits.
void tst_CondPick::whole_numbers()
{
    QFETCH(QString, value);
    QFETCH(int, number);
    QCOMPARE(int(puf_Num(value)), number);
}

void tst_CondPick::key_down_filter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");   // 1 Shift, 2 Ctrl, 4 Alt
    QTest::addColumn<bool>("caught");
    // Mode 1 looks at Ctrl together with certain letters. The rows for Ctrl+C and for V alone show
    // that neither Ctrl nor the letter is enough by itself.
    QTest::newRow("1: Ctrl+V") << 1 << int('V') << 2 << true;
    QTest::newRow("1: Ctrl+F") << 1 << int('F') << 2 << true;
    QTest::newRow("1: Ctrl+H") << 1 << int('H') << 2 << true;
    QTest::newRow("1: Ctrl+C passes") << 1 << int('C') << 2 << false;
    QTest::newRow("1: V alone passes") << 1 << int('V') << 0 << false;
    QTest::newRow("2: Shift+A") << 2 << int('A') << 1 << true;
    // Key 9 is Tab. Mode 2 lets it pass with Shift, since Shift+Tab moves the focus back, whereas
    // mode 3 catches it together with Alt.
    QTest::newRow("2: Shift+Tab passes") << 2 << 9 << 1 << false;
    QTest::newRow("2: A alone passes") << 2 << int('A') << 0 << false;
    QTest::newRow("3: Alt+F") << 3 << int('F') << 4 << true;
    QTest::newRow("3: Alt+Tab") << 3 << 9 << 4 << true;
    QTest::newRow("3: Ctrl+F passes") << 3 << int('F') << 2 << false;
    // The shift state 7 is 1 + 2 + 4, all three keys held at once. An unknown mode must still let
    // the key through.
    QTest::newRow("another mode catches nothing") << 4 << int('V') << 7 << false;
}

// The key-down filter of the dialogs' fields: a caught key's code is 0.
void tst_CondPick::key_down_filter()
{
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(bool, caught);
    // The filter takes the key code by reference and sets it to 0 to swallow the key, so a copy is
    // handed over and compared afterwards along with the answer.
    int code = key;
    QCOMPARE(puf_KeyDownCheck(code, shift, mode), caught);
    QCOMPARE(code, caught ? 0 : key);
}

void tst_CondPick::byte_texts_and_date_digits()
{
    // Lengths count Shift-JIS bytes: two kanji of 2 bytes and one letter make 5. Cutting 4 bytes
    // from the left therefore gives both kanji, and 4 bytes from the right of "a田中" gives them
    // too.
    QCOMPARE(puf_AnsiLenB(QStringLiteral("田中a")), 5);
    QCOMPARE(puf_AnsiLenB2(QStringLiteral("田中a")), 5);
    QCOMPARE(puf_AnsiLeftB(QStringLiteral("田中a"), 4), QStringLiteral("田中"));
    QCOMPARE(puf_AnsiRightB(QStringLiteral("0102"), 2), QStringLiteral("02"));
    QCOMPARE(puf_AnsiRightB(QStringLiteral("a田中"), 4), QStringLiteral("田中"));
    QCOMPARE(puf_DateSlash(QStringLiteral("20240131")), QStringLiteral("2024/01/31"));
    // Separators are taken out whatever they are, and the number of digits is not changed: a
    // six-digit date stays one, so expanding the year is left to puf_DateConv.
    QCOMPARE(puf_DateDigits(QStringLiteral("24.01.31")), QStringLiteral("240131"));
    QCOMPARE(puf_DateDigits(QStringLiteral("2024-01-31")), QStringLiteral("20240131"));
    QCOMPARE(puf_DateDigits(QStringLiteral("240131")), QStringLiteral("240131"));
    QCOMPARE(puf_Str(QVariant()), QString());
    QCOMPARE(puf_Str(QVariant(12)), QStringLiteral("12"));
    QCOMPARE(puf_Str(QVariant(QStringLiteral("ｶﾅ"))), QStringLiteral("ｶﾅ"));
    QLineEdit box(QStringLiteral("田中さん"));
    pus_SelectAll(&box);
    QCOMPARE(box.selectedText(), QStringLiteral("田中さん"));
    box.deselect();
    pus_SelectAll2(&box);
    QCOMPARE(box.selectedText(), QStringLiteral("田中さん"));
    QLabel other(QStringLiteral("田中"));
    pus_SelectAll2(&other);   // no text box: left alone
    QCOMPARE(other.selectedText(), QString());
    pus_SelectAll2(nullptr);
    pus_Empty(30);
}

// The class that shows the reference screen for a caller: the screen comes
// modal, key 12 ends it, and the answer is false.
void tst_CondPick::the_reference_class_shows_the_screen_modally()
{
    // One chosen item, sex with value 2, is enough here. The test is about how the screen is shown
    // and ended, and the row count of 1 proves that it was loaded before it appeared.
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    db->connection().Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 2 "
                                            "WHERE COND_ITEM_NO = 30"));
    Platform::ScriptedMessageService msg;
    Session s(db);
    CondPickC1 pick(s.program);
    pick.setMenu(3);
    pick.setSyorikbn(2);
    QCOMPARE(pick.Menu(), qint16(3));
    QCOMPARE(pick.Syorikbn(), qint16(2));
    // A guarded pointer, which Qt sets to null when the widget is destroyed. That is how the last
    // checks can see that the screen is really gone without touching freed memory.
    QPointer<CondPickF1> shown;
    bool modal = false;
    int rows = -1;
    // JyokenSansyo returns only when the screen has closed, so the checks are queued beforehand
    // and run from inside its event loop. Key 12 at their end closes the screen and lets the call
    // below return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<CondPickF1*>(w); f && f->isVisible()) shown = f;
        if (!shown) return;
        modal = shown->isModal();
        rows = shown->Grid()->Rows();
        FormDriver(shown.data()).fkey(12);
    });
    QCOMPARE(pick.JyokenSansyo(), false);
    QVERIFY(modal);
    QCOMPARE(rows, 1);
    // A deferred deletion is carried out by the event loop. As the test is not in one here, the
    // pending deletions are sent by hand before the guarded pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown);   // unloaded
    QCOMPARE(msg.Count(), 0);
}

void tst_CondPick::second_start()
{
    Platform::ScriptedMessageService msg;
    // The same screen wanted and shown brings no box, as there is nothing to switch. In the two
    // other cases the box carries the title of the screen that is already open, because the clerk
    // has to press F4 there.
    pus_PrevInstance(CondScreen::Reference, QStringLiteral("選択条件参照"));
    QCOMPARE(msg.Count(), 0);
    pus_PrevInstance(CondScreen::Reference, QStringLiteral("選択条件定義"));
    QCOMPARE(msg.Last().text, QStringLiteral("選択条件定義画面のF4 条件参照ﾎﾞﾀﾝから遷移して下さい。"));
    QCOMPARE(msg.Last().title, QStringLiteral("選択条件定義"));
    pus_PrevInstance(CondScreen::Definition, QStringLiteral("選択条件参照"));
    QCOMPARE(msg.Last().text, QStringLiteral("選択条件参照画面のF4 条件定義ﾎﾞﾀﾝから遷移して下さい。"));
    QCOMPARE(msg.Last().title, QStringLiteral("選択条件参照"));
    QCOMPARE(msg.Count(), 2);
}

// ------------------------------------------------------------ dialogs

using Drive = std::function<void(FormDriver&, CondDefDialog*)>;
// A std::function has to be declared to Qt's meta-type system before it can be stored in a test
// table and fetched again. This is what lets a data row bring its own key strokes.
Q_DECLARE_METATYPE(Drive)

void tst_CondPick::dialogs_store_and_views_select_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("item");
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QList<qint64>>("listed");
    QTest::addColumn<QStringList>("reopened");   // "field=text" the dialog shows when opened again

    // Adds the row once for each engine and puts the engine's name in front of the tag, so a
    // failure shows at once which database gave it.
    const auto add = [](const char* name, int item, Drive drive, const char* row, QList<qint64> listed,
                        QStringList reopened = {}) {
        for (const QString& e : ShopTest::engines())
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(name)))
                << e << item << drive << QString::fromUtf8(row) << listed << reopened;
    };
    // Visits between 1 January 2020 and 31 December 2022 are wanted. Customer 1 came on 10 May
    // 2020; customer 2 came in January 2023 and customer 3 in 2015, so customer 1 alone is left.
    add("date range typed as eight digits", 100,
        [](FormDriver& d, CondDefDialog*) {
            d.type(QStringLiteral("20200101"));
            d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("msk_Tab1_Date_2")));
            QCOMPARE(d.child<QLineEdit>(QStringLiteral("msk_Tab1_Date_1"))->displayText(), QStringLiteral("2020年01月01日"));
            d.type(QStringLiteral("20221231"));
            d.enter();
        },
        "1|1:1=20200101,2:1=20221231", {1},
        {QStringLiteral("msk_Tab1_Date_1=2020年01月01日"), QStringLiteral("msk_Tab1_Date_2=2022年12月31日")});
    // The two ages go to slots 11 and 12. On the test's day customer 2 is 25 and customer 5 is 29,
    // while customers 1 and 3 are 36 and 51.
    add("birthday: ages 20 to 29", 40,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "TXT_Age1"));
            d.type(QStringLiteral("20"));
            d.enter();
            d.type(QStringLiteral("29"));
            d.enter();
        },
        "1|11:1=20,12:1=29", {2, 5}, {QStringLiteral("TXT_Age1=20"), QStringLiteral("TXT_Age2=29")});
    // The first line of the list is 設定無し, so two Down keys pass 男性 and reach 女性, which is stored
    // as 2.
    add("sex chosen from the list", 30,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "cmb_Tab3_Data_1"));
            d.key(Qt::Key_Down);
            d.key(Qt::Key_Down);
            QCOMPARE(d.text(QStringLiteral("cmb_Tab3_Data_1")), QStringLiteral("女性"));
        },
        "1|1:1=2", {1, 2, 5}, {QStringLiteral("cmb_Tab3_Data_1=女性")});
    // Eight Enters walk from the first field to the ninth and store nothing, as all of them are
    // empty. CUBS_FREE_1 is 12 for customers 2 and 4, and 4 is kept out by the data flag.
    add("numbers stored as each field is left", 35,
        [](FormDriver& d, CondDefDialog*) {
            for (int i = 0; i < 8; ++i) d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("ocx_Tab4_Data_9")));
            d.type(QStringLiteral("12"));
            d.enter();
        },
        "1|9:1=12", {2}, {QStringLiteral("ocx_Tab4_Data_9=12"), QStringLiteral("ocx_Tab4_Data_10=")});
    // Typed 1 is completed to +1.00 when the field is left and stored as 100. After that the focus
    // is in field 2, so six more Enters reach field 8. The degree sums 1.5 and 3 lie above 1.00,
    // and -2.25 meets the single value, which leaves out customer 5 with 0.
    add("decimals in hundredths", 400,
        [](FormDriver& d, CondDefDialog*) {
            d.type(QStringLiteral("1"));
            d.enter();
            QCOMPARE(d.text(QStringLiteral("txt_Tab5_Data_1")), QStringLiteral("+1.00"));
            for (int i = 0; i < 6; ++i) d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("txt_Tab5_Data_8")));
            d.type(QStringLiteral("-2.25"));
            d.enter();
        },
        "1|1:1=100,8:1=-225", {1, 2, 3},
        {QStringLiteral("txt_Tab5_Data_1=+1.00"), QStringLiteral("txt_Tab5_Data_8=-2.25")});
    // The same code in the first two fields makes a range of a single store, and field 9 adds
    // store 3 beside it. The number is stored as 2, yet shown padded as 002 both on leaving and on
    // reopening.
    add("store codes named from the master", 10,
        [](FormDriver& d, CondDefDialog* dlg) {
            d.type(QStringLiteral("2"));
            d.enter();
            QCOMPARE(d.text(QStringLiteral("ocx_Tab6_Data_1")), QStringLiteral("002"));
            QCOMPARE(d.text(QStringLiteral("lbl_Tab6_Data_1")), QStringLiteral("駅前店"));
            d.type(QStringLiteral("2"));
            d.enter();
            focusIn(d, named(dlg, "ocx_Tab6_Data_9"));
            d.type(QStringLiteral("3"));
            d.enter();
        },
        "1|1:1=2,2:1=2,9:1=3", {2, 3},
        {QStringLiteral("ocx_Tab6_Data_2=002"), QStringLiteral("lbl_Tab6_Data_1=駅前店"), QStringLiteral("lbl_Tab6_Data_9=北口店")});
    // The bound is compared with the sum of a customer's sales lines. Customer 2 reaches 30000
    // with two lines, customer 1 has 10000, and the second field stays empty, which leaves the
    // range open upwards.
    add("sales amount from", 430,
        [](FormDriver& d, CondDefDialog*) {
            d.type(QStringLiteral("20000"));
            d.enter();
        },
        "1|1:1=20000", {2}, {QStringLiteral("ocx_Tab7_Data_2=")});
    add("bought codes as 0 and 1", 470,
        [](FormDriver& d, CondDefDialog* dlg) {
            QVERIFY(qobject_cast<InputFieldCtl::InputFieldU2*>(named(dlg, "ocx_Tab10_Data_3"))->Enabled());
            QVERIFY(!qobject_cast<InputFieldCtl::InputFieldU2*>(named(dlg, "ocx_Tab10_Data_4"))->Enabled());
            QCOMPARE(d.text(QStringLiteral("lbl_Tab10_5")), QStringLiteral("ケース"));
            d.type(QStringLiteral("2"));   // refused
            d.type(QStringLiteral("1"));
            d.enter();
            d.type(QStringLiteral("1"));
            d.enter();
            d.enter();
            d.type(QStringLiteral("1"));   // code 5: code 4 has no name and is passed
            d.enter();
        },
        "1|1:1=1,2:1=1,5:1=1", {3},
        {QStringLiteral("ocx_Tab10_Data_2=1"), QStringLiteral("ocx_Tab10_Data_3="), QStringLiteral("ocx_Tab10_Data_5=1")});
    // The states follow 設定なし in the list, so four Downs reach 回収済, the value 4, and after Enter
    // one Down in the next row gives 未発行, the value 1. Customer 5 has the event flags "1" and
    // empty; customer 1 differs in the second flag and is not listed.
    add("voucher states", 460,
        [](FormDriver& d, CondDefDialog* dlg) {
            QCOMPARE(d.text(QStringLiteral("lbl_Event_1")), QStringLiteral("春"));
            focusIn(d, named(dlg, "cmb_Event_1"));
            for (int i = 0; i < 4; ++i) d.key(Qt::Key_Down);
            d.enter();
            d.key(Qt::Key_Down);
            QCOMPARE(d.text(QStringLiteral("cmb_Event_2")), QStringLiteral("未発行"));
        },
        "1|1:1=4,2:1=1", {5}, {QStringLiteral("cmb_Event_1=回収済"), QStringLiteral("cmb_Event_2=未発行")});
    // Enter in the era box goes to the year beside it, and the first pair is left empty. Year 1 of
    // 平成 is 1989 and is stored as the western year. Customer 3 has no value in the column and is
    // not listed.
    add("fiscal years: the upper end", 95,
        [](FormDriver& d, CondDefDialog* dlg) {
            QVERIFY(d.hasFocus(QStringLiteral("cmb_Tag9_Geng_1")));
            d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("ocx_Tab9_Nend_1")));
            focusIn(d, named(dlg, "ocx_Tab9_Nend_2"));
            d.type(QStringLiteral("1"));
            d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("ocx_Tab9_Nend_2")));
        },
        "1|2:1=1989", {1, 2, 5}, {QStringLiteral("cmb_Tag9_Geng_2=平成"), QStringLiteral("ocx_Tab9_Nend_2=01")});
    // ｱｲｳ and ｱ_ｲ lie between ｱ and ｲ, and ｶｷｸ meets the pattern ｶ%, which gives customers 1, 5
    // and 2. The blanks around the pattern are gone after Enter. The text ｻ'ｼ meets neither
    // condition.
    add("text range and a pattern", 510,
        [](FormDriver& d, CondDefDialog* dlg) {
            d.commit(QStringLiteral("ｱ"));
            d.enter();
            d.commit(QStringLiteral("ｲ"));
            d.enter();
            focusIn(d, named(dlg, "ocx_Tab13_Data_7"));
            d.commit(QStringLiteral("  ｶ%  "));
            d.enter();
            QCOMPARE(d.text(QStringLiteral("ocx_Tab13_Data_7")), QStringLiteral("ｶ%"));
        },
        "1|1:1=/ｱ,2:1=/ｲ,7:1=/ｶ%", {1, 2, 5},
        {QStringLiteral("ocx_Tab13_Data_2=ｲ"), QStringLiteral("ocx_Tab13_Data_7=ｶ%")});
    // Texts stored by key 1 are trimmed as Enter trims them, without an
    // Enter in the field; a field of spaces alone is not in use.
    add("texts trimmed by key 1", 510,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "ocx_Tab13_Data_9"));
            d.type(QStringLiteral("  ABC  "));
            focusIn(d, named(dlg, "ocx_Tab13_Data_10"));
            d.type(QStringLiteral("   "));
            QCOMPARE(d.text(QStringLiteral("ocx_Tab13_Data_9")), QStringLiteral("  ABC  "));
        },
        "1|9:1=/ABC", {}, {QStringLiteral("ocx_Tab13_Data_9=ABC"), QStringLiteral("ocx_Tab13_Data_10=")});
    // Typed with leading zeros, shown again without them.
    add("birthday: era year, birthday, month and day", 40,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "CMB_GYGengo1"));
            for (int i = 0; i < 4; ++i) d.key(Qt::Key_Down);
            QCOMPARE(d.text(QStringLiteral("CMB_GYGengo1")), QStringLiteral("平成"));
            d.enter();
            d.type(QStringLiteral("02"));
            d.enter();
            focusIn(d, named(dlg, "TXT_MDMonth1"));
            for (const char* typed : {"03", "05", "07", "07", "03"}) {
                d.type(QString::fromLatin1(typed));
                d.enter();
            }
            QVERIFY(d.hasFocus(QStringLiteral("TXT_Month2")));
            d.enter();
            d.type(QStringLiteral("05"));
            d.enter();
        },
        "1|3:1=19900101,5:1=305,6:1=707,7:1=3,9:1=5", {1},
        {QStringLiteral("CMB_GYGengo1=平成"), QStringLiteral("TXT_GYYear1=2"), QStringLiteral("TXT_MDMonth1=3"),
         QStringLiteral("TXT_MDDay1=5"), QStringLiteral("TXT_MDMonth2=7"), QStringLiteral("TXT_MDDay2=7"),
         QStringLiteral("TXT_Month1=3"), QStringLiteral("TXT_Day1=5")});
    // The stored value is 0 with flag 1, which has to stay apart from a slot that is not set. All
    // customers carry 0 in this column, so all four are listed.
    add("direct mail 発送", 80,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "cmb_Tab3_Data_1"));
            d.key(Qt::Key_Down);
        },
        "1|1:1=0", {1, 2, 3, 5}, {QStringLiteral("cmb_Tab3_Data_1=発送")});
}

void tst_CondPick::dialogs_store_and_views_select()
{
    QFETCH(int, item);
    QFETCH(Drive, drive);
    QFETCH(QString, row);
    QFETCH(QList<qint64>, listed);
    QFETCH(QStringList, reopened);
    SHOP_TEST_SHARED_DB(db);
    // The clock stands still at kToday while this object lives. Ages are counted from today, so
    // without it the expected customers would change as time goes by.
    const Common::ClockOverride clock(kToday);
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    // The dialog takes the place of the definition screen: the screen is hidden while the dialog
    // is open, and the dialog stands in the same rectangle.
    QVERIFY(!f->isVisible());
    QCOMPARE(dlg->geometry(), f->geometry());
    FormDriver dd(dlg, false);
    drive(dd, dlg);
    // A failed check inside the drive function returns from that function alone. Without this test
    // the keys below would go on in a dialog that is in an unexpected state and hide the first
    // failure.
    if (QTest::currentTestFailed()) return;
    dd.fkey(1);
    dd.settle();
    QVERIFY2(!dlg->isVisible(), qPrintable(msg.Codes().join(u',')));
    QVERIFY(f->isVisible());
    // Key 01 of the dialog has changed the table in memory, nothing in the database yet. The
    // second key 01, on the definition screen, writes the rows and rebuilds the views once.
    QVERIFY(f->Table()->UpdateFlg());
    d.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    QCOMPARE(s.rebuilds, 1);
    QCOMPARE(s.lastSite, 1);
    Ado::Connection& cn = db->connection();
    QCOMPARE(cdefine(cn, item), row);
    // The other items are written back as they were.
    QCOMPARE(cdefine(cn, item == 10 ? 30 : 10), QStringLiteral("0|"));
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), listed);
    // Opened again, the dialog shows what was stored; so does the dialog
    // of a screen that loads the saved conditions.
    CondDefDialog* again = openItem(*f, d, item);
    QCOMPARE(again, dlg);
    const auto shows = [&](CondDefDialog* shown) {
        for (const QString& one : reopened) {
            const QString name = one.section(u'=', 0, 0);
            QCOMPARE(name + u'=' + shownText(shown, name), one);
        }
    };
    shows(dlg);
    if (QTest::currentTestFailed()) return;
    FormDriver d2(dlg, false);
    d2.fkey(12);
    d2.settle();
    QVERIFY(f->isVisible());
    // The first screen is destroyed before another one loads, so what the second shows can come
    // from the saved rows alone and not from the table of the first.
    f.reset();
    auto loaded = s.open();
    FormDriver d3(loaded.get());
    CondDefDialog* fromSaved = openItem(*loaded, d3, item);
    QVERIFY(fromSaved);
    shows(fromSaved);
    FormDriver(fromSaved, false).fkey(12);
    d3.settle();
    // The list of codes still holds the one message of the save: neither reopening the dialog nor
    // loading a new screen brought a box.
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
}

void tst_CondPick::removal_by_button_and_by_double_click()
{
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    // Item 10 and item 35 start with the same flag, value and text, so the difference in the rows
    // after the save comes from the way each was taken out.
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 5, COND_COND_STR1 = 'x' "
                              "WHERE COND_ITEM_NO IN (10, 35)"));
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    auto* choice = d.child<QListWidget>(QStringLiteral("lst_WK_Choice"));
    auto* base = d.child<QListWidget>(QStringLiteral("lst_WK_Base"));
    QCOMPARE(choice->count(), 2);
    d.focus(QStringLiteral("lst_WK_Choice"));
    choice->setCurrentRow(0);                 // item 10
    // The button takes out the current line, item 10. The Delete key pressed afterwards must not
    // do the same, or a stray key would lose a condition.
    QTest::mouseClick(d.child(QStringLiteral("xLAB_Del")), Qt::LeftButton);
    QCOMPARE(choice->count(), 1);
    d.key(Qt::Key_Delete);                    // does nothing
    QCOMPARE(choice->count(), 1);
    clickLine(choice, 35);
    d.enter();
    QCOMPARE(choice->count(), 0);
    QCOMPARE(base->item(0)->data(Qt::UserRole).toInt(), 10);
    // Both removals live in the table alone until key 01 writes them, so the list does not count
    // as saved yet.
    QVERIFY(!f->SavedList());
    d.fkey(1);
    // The two ways leave different rows behind. The button writes flag 0 and value 0 to all
    // sixteen slots, while Enter on the line leaves the slots without values, which cdefine
    // shortens to "0|".
    QCOMPARE(cdefine(cn, 10), QStringLiteral("0|1:0=0,2:0=0,3:0=0,4:0=0,5:0=0,6:0=0,7:0=0,8:0=0,9:0=0,10:0=0,11:0=0,12:0=0,"
                                             "13:0=0,14:0=0,15:0=0,16:0=0"));
    QCOMPARE(cdefine(cn, 35), QStringLiteral("0|"));
    // With both conditions gone the view lists all customers again except number 4, which the data
    // flag keeps out.
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{1, 2, 3, 5}));
}

// "＞＞", "＜＜" and Enter on a candidate leave the next line selected
// but not current, so pressing again moves nothing until the clerk picks a
// line; a double-click (or Enter) on a chosen item makes the next line
// current as well, so the next Enter takes it out at once.
enum class Move { AddButton, AddEnter, RemoveButton, RemoveDoubleClick };
// Needed so that the enumeration can be a column of the test table.
Q_DECLARE_METATYPE(Move)

void tst_CondPick::moves_leave_the_next_line_selected_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<Move>("move");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("next");      // the line selected afterwards
    QTest::addColumn<bool>("current");  // and made the current line
    const auto add = [](const char* name, Move move, int item, int next, bool current) {
        for (const QString& e : ShopTest::engines())
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(name))) << e << move << item << next << current;
    };
    // The candidates stand in number order, so the line after 70 is 80. Where the last candidate,
    // 510, is moved there is no next line and the selection falls back to 470.
    add("＞＞ on a middle candidate", Move::AddButton, 70, 80, false);
    add("＞＞ on the first candidate", Move::AddButton, 30, 40, false);
    add("＞＞ on the last candidate", Move::AddButton, 510, 470, false);
    add("Enter on a candidate", Move::AddEnter, 60, 70, false);
    // The chosen list holds 10, 35 and 100. Taking out the first or the last of them leaves the
    // selection on 35 in both cases.
    add("＜＜ on the first chosen item", Move::RemoveButton, 10, 35, false);
    add("＜＜ on the last chosen item", Move::RemoveButton, 100, 35, false);
    add("double-click on a chosen item", Move::RemoveDoubleClick, 10, 35, true);
}

void tst_CondPick::moves_leave_the_next_line_selected()
{
    QFETCH(Move, move);
    QFETCH(int, item);
    QFETCH(int, next);
    QFETCH(bool, current);
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    db->connection().Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1 WHERE COND_ITEM_NO IN (10, 35, 100)"));
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    const bool adding = move == Move::AddButton || move == Move::AddEnter;
    auto* from = d.child<QListWidget>(adding ? QStringLiteral("lst_WK_Base") : QStringLiteral("lst_WK_Choice"));
    auto* to = d.child<QListWidget>(adding ? QStringLiteral("lst_WK_Choice") : QStringLiteral("lst_WK_Base"));
    const auto press = [&] {
        switch (move) {
        case Move::AddButton: QTest::mouseClick(d.child(QStringLiteral("xLAB_Add")), Qt::LeftButton); break;
        case Move::RemoveButton: QTest::mouseClick(d.child(QStringLiteral("xLAB_Del")), Qt::LeftButton); break;
        case Move::AddEnter:
        case Move::RemoveDoubleClick: d.enter(); break;
        }
        d.settle();
    };
    d.focus(from->objectName());
    clickLine(from, item, move == Move::RemoveDoubleClick);
    // The double-click has already moved the item by itself. For the other moves the click merely
    // picked the line, and the button or Enter has to follow.
    if (move != Move::RemoveDoubleClick) press();
    QVERIFY(!lineOf(from, item));
    QVERIFY(lineOf(to, item));
    QCOMPARE(selectedItems(from), QList<int>{next});
    // Selected and current are two things in a Qt list: the highlight may stand on a line while
    // currentItem is null. The moves act on the current line, so this is what keeps a second press
    // from moving another item.
    QCOMPARE(from->currentItem(), current ? lineOf(from, next) : nullptr);

    // Pressed again: only a current line moves.
    const int left = from->count();
    press();
    QCOMPARE(from->count(), current ? left - 1 : left);
    QCOMPARE(!lineOf(from, next), current);
    if (current) return;
    QCOMPARE(selectedItems(from), QList<int>{next});
    // The same holds for key 05: a highlighted chosen line that is not current opens no dialog,
    // hides nothing and brings no message.
    if (!adding) {
        d.fkey(5);  // no current chosen line: no dialog
        d.settle();
        QVERIFY(f->isVisible());
        QVERIFY(msg.Codes().isEmpty());
    }
    // Once the clerk picks the line, it moves.
    clickLine(from, next);
    press();
    QVERIFY(!lineOf(from, next));
    QVERIFY(lineOf(to, next));
}

// Key 09 takes every chosen item back to the candidates but the direct
// mail (item 80), and leaves the chosen list on that line: highlighted and
// current, so key 05 opens its dialog at once. Where the clear ends on a
// line it removed first, no line is left picked.
void tst_CondPick::clear_all_keeps_direct_mail_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("chosen");      // the items chosen at load
    QTest::addColumn<QList<int>>("left");     // the chosen list after key 09
    QTest::addColumn<int>("current");         // its current line's item, 0 for none
    const auto add = [](const char* name, const char* chosen, QList<int> left, int current) {
        for (const QString& e : ShopTest::engines())
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(name))) << e << QString::fromLatin1(chosen) << left
                                                                          << current;
    };
    // Item 80 can stand between others, first, last or not be there at all. It stays in all cases,
    // but when it is last or missing the expected current line is 0, meaning that none is picked.
    add("direct mail between two items", "10, 80, 100", {80}, 80);
    add("direct mail first", "80, 100", {80}, 80);
    add("direct mail last", "10, 80", {80}, 0);
    add("no direct mail", "10, 100", {}, 0);
}

void tst_CondPick::clear_all_keeps_direct_mail()
{
    QFETCH(QString, chosen);
    QFETCH(QList<int>, left);
    QFETCH(int, current);
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1 WHERE COND_ITEM_NO IN (%1)").arg(chosen));
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    auto* choice = d.child<QListWidget>(QStringLiteral("lst_WK_Choice"));
    // The number of items is the number of commas plus one: "10, 80, 100" gives 3. This makes sure
    // that the set was loaded as chosen before it is cleared.
    QCOMPARE(choice->count(), int(chosen.count(u',') + 1));
    d.fkey(9);
    d.settle();
    QList<int> items;
    for (int i = 0; i < choice->count(); ++i) items << choice->item(i)->data(Qt::UserRole).toInt();
    QCOMPARE(items, left);
    QCOMPARE(choice->currentItem(), current ? lineOf(choice, current) : nullptr);
    QCOMPARE(selectedItems(choice), current ? QList<int>{current} : QList<int>{});
    auto* base = d.child<QListWidget>(QStringLiteral("lst_WK_Base"));
    QList<int> order;
    for (int i = 0; i < base->count(); ++i) order << base->item(i)->data(Qt::UserRole).toInt();
    // The full candidate list in number order, from which the kept items are taken away. Items
    // that come back must therefore be sorted in at their place and not appended.
    QList<int> expected{10, 30, 35, 40, 60, 70, 80, 95, 100, 400, 410, 430, 460, 470, 510};
    for (int kept : left) expected.removeAll(kept);
    QCOMPARE(order, expected);

    // Key 05 opens the dialog of the line left picked, and only that; the
    // screen comes back with that line still highlighted, wherever the
    // focus is.
    const QString focus = d.focusName();
    d.fkey(5);
    d.settle();
    // Item 80 has kind 3, so its dialog is CondDefF4. Where no line is current the dialog has not
    // been made or is hidden, and the definition screen stays visible.
    CondDefDialog* dlg = f->Dialog(QStringLiteral("CondDefF4"));
    QCOMPARE(dlg && dlg->isVisible(), current == 80);
    QCOMPARE(f->isVisible(), current != 80);
    if (dlg) {
        FormDriver(dlg, false).fkey(12);
        d.settle();
        QVERIFY(f->isVisible());
        QCOMPARE(d.focusName(), focus);
        QCOMPARE(choice->currentItem(), lineOf(choice, 80));
        QCOMPARE(selectedItems(choice), QList<int>{80});
    }
    QVERIFY(msg.Codes().isEmpty());
}

void tst_CondPick::key_12_and_close_put_the_item_back()
{
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    // Item 35 starts with 500 in slot 1 and item 100 with a date, so putting back can be told from
    // emptying: the old value has to return, not a blank.
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 500 WHERE COND_ITEM_NO = 35"));
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 20200101 WHERE COND_ITEM_NO = 100"));
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefC1& t = *f->Table();

    // Numbers: a field left stores at once, a reversed range refuses key 01
    // and keeps what was stored; key 12 puts the item back.
    CondDefDialog* dlg = openItem(*f, d, 35);
    FormDriver dd(dlg, false);
    QCOMPARE(dd.text(QStringLiteral("ocx_Tab4_Data_1")), QStringLiteral("500"));
    // 900 is stored in the table as soon as Enter leaves the field. 100 then goes into the second
    // field, and key 01 finds the range 900 to 100 reversed, refuses it with 40109 and puts the
    // clerk back into the first field.
    dd.type(QStringLiteral("900"));
    dd.enter();
    QCOMPARE(t.pufn_Get_CondCond(35, 1), QStringLiteral("900"));
    dd.type(QStringLiteral("100"));
    dd.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("40109")});
    QVERIFY(dd.hasFocus(QStringLiteral("ocx_Tab4_Data_1")));
    QCOMPARE(t.pufn_Get_CondCond(35, 2), QStringLiteral("100"));
    dd.fkey(12);
    dd.settle();
    QVERIFY(!dlg->isVisible());
    // Key 12 undoes what the fields stored on their way: slot 1 is 500 again, slot 2 has no flag
    // as before the visit, and even the update flag is down, so the table counts as unchanged.
    QCOMPARE(t.pufn_Get_CondCond(35, 1), QStringLiteral("500"));
    QCOMPARE(t.pufn_Get_CondFlg(35, 2), QString());
    QVERIFY(!t.UpdateFlg());

    // Dates: the box left stores; the window's close puts it back.
    dlg = openItem(*f, d, 100);
    FormDriver d2(dlg, false);
    // The stored date is overwritten from its first place. On leaving with Tab the early date 1850
    // is put into the table as 18681023, and closing the window brings back the date from before
    // the visit.
    d2.key(Qt::Key_Home);
    d2.type(QStringLiteral("18500101"));
    d2.tab();
    QCOMPARE(t.pufn_Get_CondCond(100, 1), QStringLiteral("18681023"));
    dlg->close();
    d.settle();
    QVERIFY(f->isVisible());
    QCOMPARE(t.pufn_Get_CondCond(100, 1), QStringLiteral("20200101"));
    QVERIFY(!t.UpdateFlg());
    d.fkey(4);
    QCOMPARE(s.switched, QList<int>{0});   // nothing changed: no question
}

void tst_CondPick::failed_date_check_does_not_block_later_dialogs()
{
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, 100);
    FormDriver dd(dlg, false);
    // 30 February is complete but no date, so the box refuses it and the shared flag publ_CheckNG
    // goes up. It belongs to all dialogs, so it has to come down when this one is left, or the
    // next dialog would start under a failed check.
    dd.type(QStringLiteral("20030230"));
    dd.enter();
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("21001")});
    QVERIFY(dd.hasFocus(QStringLiteral("msk_Tab1_Date_1")));
    QVERIFY(f->Shared().publ_CheckNG);
    dd.fkey(12);
    dd.settle();
    QVERIFY(!f->Shared().publ_CheckNG);
    CondDefDialog* next = openItem(*f, d, 430);
    QVERIFY(next);
    QVERIFY(next->isVisible());
}

void tst_CondPick::key_05_opens_the_current_entry_and_returns_to_it_data()
{
    QTest::addColumn<int>("key");        // 0: the window's close
    QTest::addColumn<bool>("fromBase");  // key 05 pressed in the candidate list
    // Three ways to close the dialog times two places to press key 05 give six rows. The key 0
    // stands for closing the window, as no function key has that number.
    for (const bool fromBase : {false, true})
        for (const auto& [name, key] : {std::pair{"key 01", 1}, {"key 12", 12}, {"the window's close", 0}})
            QTest::newRow(qPrintable(QString::fromLatin1(name)
                                     + (fromBase ? QStringLiteral(", from a highlighted candidate")
                                                 : QStringLiteral(", from the highlighted chosen entry"))))
                << key << fromBase;
}

// Key 05 opens the dialog of the chosen list's current entry, also after
// the candidate list has taken its highlight. However the dialog closes,
// the definition screen comes back as key 05 left it: both lists with
// their current lines and highlights, and the focus in the same list; key
// 05 opens the same entry again, and Enter then does what it would have
// done before the dialog: adds the highlighted candidate, or removes the
// highlighted chosen entry.
void tst_CondPick::key_05_opens_the_current_entry_and_returns_to_it()
{
    QFETCH(int, key);
    QFETCH(bool, fromBase);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    auto* choice = d.child<QListWidget>(QStringLiteral("lst_WK_Choice"));
    auto* base = d.child<QListWidget>(QStringLiteral("lst_WK_Base"));
    // Dialogs for 35 and 30 are opened and closed first so that both exist. Key 05 must then bring
    // up the one for the current entry and not the one that was shown last.
    CondDefDialog* dlg = openItem(*f, d, 35);
    QVERIFY(dlg);
    dlg->close();
    d.settle();
    QVERIFY(openItem(*f, d, 30));
    f->Dialog(QStringLiteral("CondDefF4"))->close();
    d.settle();
    // The clerk picks the chosen entry 35 and the candidate 60, the one
    // named last in the list that keeps the focus.
    const auto pick = [&](QListWidget* l, int no) {
        d.focus(l->objectName());
        clickLine(l, no);
    };
    // The order of the two clicks decides which list keeps the focus and the highlight, since
    // picking in one list takes the highlight from the other but leaves its current line.
    if (fromBase) {
        pick(choice, 35);
        pick(base, 60);
    } else {
        pick(base, 60);
        pick(choice, 35);
    }
    // Lists and focus as the clerk sees them: "focus | chosen current
    // [highlighted] | candidate current [highlighted]".
    const auto screen = [&] {
        // Writes the state of both lists into a single text, so that one comparison covers the
        // focus, both current lines and both highlights, and a failure shows everything at a
        // glance.
        const auto list = [](QListWidget* l) {
            QStringList marked;
            for (int no : selectedItems(l)) marked << QString::number(no);
            return (l->currentItem() ? l->currentItem()->data(Qt::UserRole).toString() : QStringLiteral("-")) + QStringLiteral(" [")
                   + marked.join(u',') + u']';
        };
        return d.focusName() + QStringLiteral(" | ") + list(choice) + QStringLiteral(" | ") + list(base);
    };
    const QString before = screen();
    const QRect place = f->geometry();
    QCOMPARE(before, fromBase ? QStringLiteral("lst_WK_Base | 35 [] | 60 [60]") : QStringLiteral("lst_WK_Choice | 35 [35] | 60 []"));
    // The second round starts from what the first one left behind. A return that lost the current
    // line or changed the highlight would open another dialog, or none, the second time.
    for (int visit = 1; visit <= 2; ++visit) {
        d.fkey(5);
        d.settle();
        QVERIFY(dlg->isVisible());
        QVERIFY(!f->Dialog(QStringLiteral("CondDefF4"))->isVisible());
        QVERIFY(!f->isVisible());
        QCOMPARE(dlg->keyBar()->syori(), QStringLiteral("自由項目１"));
        FormDriver dd(dlg, false);
        if (key)
            dd.fkey(key);
        else
            dlg->close();
        dd.settle();
        QVERIFY(!dlg->isVisible());
        QVERIFY(f->isVisible());
        QCOMPARE(f->geometry(), place);
        QCOMPARE(screen(), before);
    }
    // Enter acts on the list with the focus. From the candidates it adds 60 and keeps 35 chosen;
    // from the chosen list it takes 35 out and leaves 60 a candidate.
    d.enter();
    d.settle();
    QCOMPARE(bool(lineOf(choice, 60)), fromBase);
    QCOMPARE(bool(lineOf(base, 60)), !fromBase);
    QCOMPARE(bool(lineOf(choice, 35)), fromBase);
    QVERIFY(msg.Codes().isEmpty());
}

void tst_CondPick::key_05_wants_a_line_the_clerk_picked_data()
{
    QTest::addColumn<QString>("keys");     // in the lists, before key 05
    QTest::addColumn<QString>("opens");    // the dialog key 05 opens; empty: none
    QTest::addColumn<int>("picked");       // the chosen line current at key 05; 0: none
    // The chosen items are 30, 35 and 90. One Down picks 30, three pick 90; Tab and Shift+Tab
    // carry the focus between the lists without picking anything.
    QTest::newRow("nothing picked, in the candidates") << "" << "" << 0;
    QTest::newRow("nothing picked, the focus in the chosen list") << "Tab" << "" << 0;
    QTest::newRow("Down picks the first chosen line") << "Tab Down" << "CondDefF4" << 30;
    QTest::newRow("picked, then into the candidates") << "Tab Down Shift+Tab" << "CondDefF4" << 30;
    QTest::newRow("picked, to the candidates and back") << "Tab Down Shift+Tab Tab" << "CondDefF4" << 30;
    // An attribute kind without a dialog: the screen stays as it is.
    QTest::newRow("an item of kind 0 picked: nothing opens") << "Tab Down Down Down" << "" << 90;
}

// The focus coming into a list picks no line of it: "＞＞" moves no
// candidate and key 05 opens nothing until the clerk has picked a line,
// and then key 05 opens the one picked.
void tst_CondPick::key_05_wants_a_line_the_clerk_picked()
{
    QFETCH(QString, keys);
    QFETCH(QString, opens);
    QFETCH(int, picked);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    addItem(db->connection(), 90);
    db->connection().Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1 WHERE COND_ITEM_NO IN (30, 35, 90)"));
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    // The screen is shown and settled before the first key so that the focus comes to the
    // candidate list by itself, which is the state the rows start from.
    f->show();
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("lst_WK_Base")));
    auto* base = d.child<QListWidget>(QStringLiteral("lst_WK_Base"));
    const int candidates = base->count();
    // The add button is pressed while the list has the focus but no current line. The number of
    // candidates must stay the same.
    QTest::mouseClick(d.child(QStringLiteral("xLAB_Add")), Qt::LeftButton);
    d.settle();
    QCOMPARE(base->count(), candidates);
    for (const QString& k : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (k == u"Tab") d.tab();
        else if (k == u"Shift+Tab") d.backTab();
        else if (k == u"Down") d.key(Qt::Key_Down);
    }
    auto* choice = d.child<QListWidget>(QStringLiteral("lst_WK_Choice"));
    // Coming into the chosen list with Tab alone leaves it without a current line, so 0 in the
    // table means null here and not the first line.
    QCOMPARE(choice->currentItem(), picked ? lineOf(choice, picked) : nullptr);
    const QString focus = d.focusName();
    d.fkey(5);
    d.settle();
    CondDefDialog* dlg = opens.isEmpty() ? nullptr : f->Dialog(opens);
    QCOMPARE(f->isVisible(), opens.isEmpty());
    // When nothing opens, the key must leave no trace either: the focus and the picked line are
    // the same as before it was pressed.
    if (!dlg) {
        QCOMPARE(d.focusName(), focus);
        QCOMPARE(choice->currentItem(), picked ? lineOf(choice, picked) : nullptr);
    }
    QCOMPARE(dlg && dlg->isVisible(), !opens.isEmpty());
    if (dlg) {
        QCOMPARE(dlg->keyBar()->syori(), QStringLiteral("性別"));
        dlg->close();
        d.settle();
    }
    QVERIFY(msg.Codes().isEmpty());
}

// A date field whose check fails keeps the focus and picks the item's line
// in the definition screen's chosen list again, current and highlighted,
// also when key 05 was pressed from the candidate list; the screen comes
// back so.
void tst_CondPick::failed_field_check_picks_the_item_again_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("field");   // that keeps the focus
    // A birth date typed in the era the Down key picks from 昭和.
    const auto birth = [](int downs, const char* digits) {
        // The era list of this field runs 昭和, 平成, 令和, 大正, 明治. No Down stays in 昭和, two reach 令和
        // and four reach 明治. Enter then goes on to the date box, where the six digits are typed.
        return Drive([downs, digits](FormDriver& d, CondDefDialog* dlg) {
            QVERIFY(qobject_cast<CondDefF3*>(dlg)->DateField(0)->eraBox()->hasFocus());
            for (int i = 0; i < downs; ++i) d.key(Qt::Key_Down);
            d.enter();
            d.type(QString::fromLatin1(digits));
            d.enter();
        });
    };
    QTest::newRow("date range: 30 february, Enter") << 100
        << Drive([](FormDriver& d, CondDefDialog*) {
               d.type(QStringLiteral("20030230"));
               d.enter();
           })
        << QStringList{QStringLiteral("21001")} << "msk_Tab1_Date_1";
    QTest::newRow("date range: 30 february, left with the mouse") << 100
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               d.type(QStringLiteral("20030230"));
               focusIn(d, named(dlg, "TXT_Year1"));
           })
        << QStringList{QStringLiteral("21001")} << "msk_Tab1_Date_1";
    // The year 50 of 昭和 is 1975, and February 1975 has no 30th day, so the check answers with
    // 21001.
    QTest::newRow("birth date 昭和50年02月30日") << 40 << birth(0, "500230") << QStringList{QStringLiteral("21001")}
                                             << "ocx_Tab2_Data_1";
    // The year 30 of 令和 is 2048, which lies after the test's day in 2026. The field holds the
    // clerk without a message, so the list of codes is empty although the check has failed.
    QTest::newRow("birth date after today") << 40 << birth(2, "300101") << QStringList{} << "ocx_Tab2_Data_1";
    // The first of January of 明治 1 lies before the era list begins and is answered with a code of
    // its own, 21058.
    QTest::newRow("birth date before the first era") << 40 << birth(4, "010101") << QStringList{QStringLiteral("21058")}
                                                     << "ocx_Tab2_Data_1";
    // The first Enter leaves the era box, then 0 is typed as the year. Eras count from 1, so the
    // year is refused and the focus stays.
    QTest::newRow("fiscal year 0") << 95
        << Drive([](FormDriver& d, CondDefDialog*) {
               d.enter();
               d.type(QStringLiteral("0"));
               d.enter();
           })
        << QStringList{QStringLiteral("21001")} << "ocx_Tab9_Nend_1";
}

void tst_CondPick::failed_field_check_picks_the_item_again()
{
    QFETCH(int, item);
    QFETCH(Drive, drive);
    QFETCH(QStringList, codes);
    QFETCH(QString, field);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    const Common::ClockOverride clock(kToday);
    fixture(db->connection());
    db->connection().Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1 WHERE COND_ITEM_NO IN (30, ")
                             + Sql::Integer(item) + u')');
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    auto* choice = d.child<QListWidget>(QStringLiteral("lst_WK_Choice"));
    auto* base = d.child<QListWidget>(QStringLiteral("lst_WK_Base"));
    d.focus(QStringLiteral("lst_WK_Choice"));
    // The item is picked first and a candidate afterwards, so the chosen list has lost its
    // highlight when key 05 is pressed. Only then can the test see that the failed check puts it
    // back.
    clickLine(choice, item);
    d.focus(QStringLiteral("lst_WK_Base"));
    clickLine(base, 10);
    QCOMPARE(selectedItems(choice), QList<int>{});
    d.fkey(5);
    d.settle();
    CondDefDialog* dlg = nullptr;
    // The rows use items 100, 40 and 95, whose dialogs are these three.
    for (const char* n : {"CondDefF2", "CondDefF3", "CondDefF10"})
        if (CondDefDialog* one = f->Dialog(QString::fromLatin1(n)); one && one->isVisible()) dlg = one;
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    drive(dd, dlg);
    if (QTest::currentTestFailed()) return;
    dd.settle();
    QCOMPARE(msg.Codes(), codes);
    QVERIFY2(dd.hasFocus(field), qPrintable(dd.focusName()));
    QVERIFY(f->Shared().publ_CheckNG);
    // Checked while the dialog is still open and the definition screen hidden: the line is picked
    // at the moment of the failure, not when the dialog closes.
    QCOMPARE(choice->currentItem(), lineOf(choice, item));
    QCOMPARE(selectedItems(choice), QList<int>{item});
    dd.fkey(12);
    dd.settle();
    QVERIFY(f->isVisible());
    // The focus returns to the candidate list, where key 05 was pressed, and its highlight on 10
    // is still there beside the one on the chosen item.
    QVERIFY(d.hasFocus(QStringLiteral("lst_WK_Base")));
    QCOMPARE(choice->currentItem(), lineOf(choice, item));
    QCOMPARE(selectedItems(choice), QList<int>{item});
    QCOMPARE(selectedItems(base), QList<int>{10});
}

void tst_CondPick::refused_date_left_by_a_click_is_not_set_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("typed");   // the date then typed right
    QTest::addColumn<QString>("stored");  // its condition as stored
    // Each line gives a date that does not exist and the right one typed after it. For the birth
    // date six digits are read in 昭和: 500228 is 28 February 1975 and is stored as 19750228.
    struct Row { const char* tag; int item; const char* field; const char* refused; const char* typed; const char* stored; };
    const Row rows[] = {
        {"date range, from", 100, "msk_Tab1_Date_1", "20030230", "20030228", "1:1=20030228"},
        {"date range, to", 100, "msk_Tab1_Date_2", "20261345", "20261231", "2:1=20261231"},
        {"birth date, from", 40, "ocx_Tab2_Data_1", "500230", "500228", "1:1=19750228"},
        {"birth date, to", 40, "ocx_Tab2_Data_2", "501345", "501231", "2:1=19751231"},
    };
    for (const QString& e : ShopTest::engines())
        for (const Row& r : rows)
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(r.tag)))
                << e << r.item << QString::fromLatin1(r.field) << QString::fromLatin1(r.refused)
                << QString::fromLatin1(r.typed) << QString::fromLatin1(r.stored);
}

// A date that its box refuses, left there by a click on another field of
// the dialog, is refused again by the set key (key 01) with the same
// message, the clerk back in the box: the dialog never sets the condition
// as not given in its place. Typed right, it is set and saved.
void tst_CondPick::refused_date_left_by_a_click_is_not_set()
{
    QFETCH(QString, engine);
    QFETCH(int, item);
    QFETCH(QString, field);
    QFETCH(QString, refused);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(engine);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set");
    const Common::ClockOverride clock(kToday);
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    QWidget* box = named(dlg, field.toLatin1().constData());
    // The refused digits stay in the box, so they have to be taken out before new ones are typed;
    // otherwise the new digits would run into the old ones.
    const auto typeInto = [&](const QString& text) {
        focusIn(dd, box);
        dd.key(Qt::Key_A, Qt::ControlModifier);
        dd.key(Qt::Key_Backspace);
        dd.type(text);
    };
    typeInto(refused);
    // The focus is sent to another field of the same dialog, as a click there would do. It has to
    // come back to the box, with the first message.
    focusIn(dd, named(dlg, item == 100 ? "TXT_Year1" : "TXT_GYYear1"));
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("21001")});
    QVERIFY2(dd.hasFocus(field), qPrintable(dd.focusName()));
    dd.fkey(1);
    dd.settle();
    // The same code a second time shows that key 01 checked the box again. Had it taken the
    // refused date for an empty one, the dialog would have closed with the condition lost.
    QCOMPARE(msg.Codes(), (QStringList{QStringLiteral("21001"), QStringLiteral("21001")}));
    QVERIFY(dlg->isVisible());
    QVERIFY2(dd.hasFocus(field), qPrintable(dd.focusName()));
    // Typed right, set, and saved with the definition.
    typeInto(typed);
    dd.fkey(1);
    dd.settle();
    QVERIFY(!dlg->isVisible());
    d.fkey(1);
    d.settle();
    // Only the slot of the tested side is in the row; the side that was never filled has neither
    // flag nor value.
    QCOMPARE(cdefine(db->connection(), item), QStringLiteral("1|") + stored);
}

// A click on an era list of the birthday dialog while the birth date
// refuses to be left: one box, the focus stays in the birth date, the list
// neither opens nor changes.
void tst_CondPick::click_after_a_refused_birth_date_does_nothing()
{
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    const Common::ClockOverride clock(kToday);
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    auto* dlg = qobject_cast<CondDefF3*>(openItem(*f, d, 40));
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    QVERIFY(dlg->DateField(0)->eraBox()->hasFocus());
    // The dialog opens with the focus in the era box, so one Enter is needed to reach the date box
    // before digits can be typed.
    dd.enter();
    dd.type(QStringLiteral("500230"));  // 昭和50年02月30日
    // Empties the record of boxes, so that the one code compared below is known to come from the
    // click.
    msg.Clear();
    auto* era = dd.child<QComboBox>(QStringLiteral("CMB_GYGengo1"));
    const int shown = era->currentIndex();
    QTest::mouseClick(era, Qt::LeftButton);
    dd.settle();
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("21001")});
    QVERIFY2(dd.hasFocus(QStringLiteral("ocx_Tab2_Data_1")), qPrintable(dd.focusName()));
    // A click on a combo box normally opens its list on the press. The list must stay shut here,
    // as the focus never left the birth date, and the era must not have moved either.
    QVERIFY(!era->view()->isVisible());
    QCOMPARE(era->currentIndex(), shown);
    dd.fkey(12);
    dd.settle();
}

// The birthday dialog opens with 昭和 in both birth-date fields before
// anything is entered, whatever era the last visit left in them; six digits
// typed are read in 昭和.
enum class Left { ClearedAndStored, Stored, Cancelled, Closed };
// Makes the four ways of leaving the dialog usable as a table column.
Q_DECLARE_METATYPE(Left)

void tst_CondPick::reopened_birthday_dialog_starts_from_its_design_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<Left>("left");     // how the visit to item 40 ended
    QTest::addColumn<int>("next");      // the item opened next
    const auto add = [](const char* name, Left left, int next) {
        for (const QString& e : ShopTest::engines())
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(name))) << e << left << next;
    };
    add("the same item after key 09 and key 01", Left::ClearedAndStored, 40);
    add("another item after key 01", Left::Stored, 45);
    add("another item after key 12", Left::Cancelled, 45);
    add("another item after the window's close", Left::Closed, 45);
}

void tst_CondPick::reopened_birthday_dialog_starts_from_its_design()
{
    QFETCH(Left, left);
    QFETCH(int, next);
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    // Item 45 has the same kind as 40 and therefore shares its dialog object. That is the case in
    // which something left by the first item could show up under the second.
    cn.Execute(QStringLiteral("INSERT INTO CCNDITEM (NO, FIELD_NM, ZOKUSEI, ITEM_NM, HYOKBN) "
                              "VALUES (45, 'CUBS_BIRTH_DT', 2, '誕生日', 0)"));
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG) VALUES (45, 0)"));
    // Both stored dates lie in 平成, 1995 being its year 7 and 2000 its year 12. The fields thus
    // change away from 昭和, which is the era the next opening has to start with.
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 19950505, "
                              "COND_FLG_2 = 1, COND_COND_2 = 20000101 WHERE COND_ITEM_NO = 40"));
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    auto* dlg = qobject_cast<CondDefF3*>(openItem(*f, d, 40));
    QVERIFY(dlg);
    QCOMPARE(dlg->DateField(0)->DateText(), QStringLiteral("平成07年05月05日"));
    QCOMPARE(dlg->DateField(1)->DateText(), QStringLiteral("平成12年01月01日"));
    FormDriver dd(dlg, false);
    switch (left) {
    case Left::ClearedAndStored:
        dd.fkey(9);
        // Key 09 empties the digits but leaves the era where it was. This half-reset state is the
        // one that the next opening must not take over.
        QCOMPARE(dlg->DateField(0)->DateText(), QStringLiteral("平成__年__月__日"));
        dd.fkey(1);
        break;
    case Left::Stored: dd.fkey(1); break;
    case Left::Cancelled: dd.fkey(12); break;
    case Left::Closed: dlg->close(); break;
    }
    d.settle();
    QVERIFY(!dlg->isVisible());

    // The pointer is compared as well: the dialog is the same object as before, so its fields were
    // really set back and not just newly built.
    QCOMPARE(openItem(*f, d, next), dlg);
    const QColor grey(0xE0, 0xE0, 0xE0);
    for (int i = 0; i < 2; ++i) {
        InputFieldCtl::InputFieldU4* b = dlg->DateField(i);
        QCOMPARE(b->Gengou_Text(), QStringLiteral("昭和"));
        QCOMPARE(b->DateText(), QStringLiteral("昭和__年__月__日"));
        // The rest of the fields' design.
        QStringList eras;
        for (int k = 0; k < 5; ++k) eras << b->Gengo_List(k);
        // The order of the list matters as much as its content, since a clerk picks an era by
        // counting Down keys from 昭和.
        QCOMPARE(eras, (QStringList{QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和"), QStringLiteral("大正"),
                                    QStringLiteral("明治")}));
        QCOMPARE(b->Mask(), QStringLiteral("##年##月##日"));
        QVERIFY(b->MaskFormatDisp());
        QCOMPARE(b->MaxLength(), 9);
        QVERIFY(!b->Age_Visible());
        QCOMPARE(b->EnterSendTabKey(), 0);
        QVERIFY(!b->EnterErrCheck());
        QCOMPARE(b->BackColor(), grey);
        QCOMPARE(b->Age_BackColor(), grey);
    }
    // The clerk goes from the era on to the date and types a birth date.
    QVERIFY(dlg->DateField(0)->eraBox()->hasFocus());
    dd.enter();
    QVERIFY(dlg->DateField(0)->dateBox()->hasFocus());
    // No era was touched, so the year 50 is read in 昭和 and stored as 1975. With 平成 left over from
    // the visit before, the same digits would give a different year.
    dd.type(QStringLiteral("500101"));
    dd.enter();
    QCOMPARE(dlg->DateField(0)->DateText(), QStringLiteral("昭和50年01月01日"));
    QVERIFY(!dlg->DateField(0)->dateBox()->hasFocus());
    QVERIFY(msg.Codes().isEmpty());
    dd.fkey(1);
    dd.settle();
    QVERIFY2(!dlg->isVisible(), qPrintable(msg.Codes().join(u',')));
    d.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    const QString row = cdefine(cn, next);
    QVERIFY2(row.startsWith(QStringLiteral("1|1:1=19750101")), qPrintable(row));
    // The second field was left alone, so no condition may appear for slot 2; a leftover of the
    // earlier visit would show here.
    QVERIFY2(!row.contains(QStringLiteral(",2:")), qPrintable(row));
}

// Each row of the voucher dialog is named after its code in the item's code
// list; a code gone from the list since the last opening shows its row's
// number again, as the dialog was designed.
void tst_CondPick::reopened_voucher_dialog_shows_row_numbers_again()
{
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, 460);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    // List 12 names codes 1 and 2. From row 3 on the labels show the row number in full-width
    // digits.
    QCOMPARE(dd.text(QStringLiteral("lbl_Event_1")), QStringLiteral("春"));
    QCOMPARE(dd.text(QStringLiteral("lbl_Event_2")), QStringLiteral("夏"));
    QCOMPARE(dd.text(QStringLiteral("lbl_Event_3")), QStringLiteral("０３"));
    dd.fkey(12);
    dd.settle();
    // The code is deleted behind the open screen. The second opening has to read the list again
    // and must also take the old name off the label, where it is still standing.
    db->connection().Execute(QStringLiteral("DELETE FROM MITEMDTL WHERE D_ITEM_NO = 12 AND D_DETAIL_NO = 2"));
    QCOMPARE(openItem(*f, d, 460), dlg);
    QCOMPARE(dd.text(QStringLiteral("lbl_Event_1")), QStringLiteral("春"));
    QCOMPARE(dd.text(QStringLiteral("lbl_Event_2")), QStringLiteral("０２"));
    QCOMPARE(dd.text(QStringLiteral("lbl_Event_16")), QStringLiteral("１６"));
    dd.fkey(12);
    dd.settle();
    QVERIFY(msg.Codes().isEmpty());
}

void tst_CondPick::emptied_date_box_takes_the_next_digits_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("side");          // 0 From, 1 To
    QTest::addColumn<QString>("first");     // typed before key 09
    QTest::addColumn<QString>("then");      // typed after it
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("how");       // how the clerk empties the box
    // The ways to empty a box come from a common list, so a way added there is tested here as
    // well, except for those skipped below.
    for (const QString& how : ShopTest::EmptyingWays()) {
        if (how == u"menu cut") continue;   // the dialog's boxes show no edit menu
        const QByteArray h = how.toUtf8();
        if (how != u"Ctrl+X") {              // the date range's boxes take no Ctrl key
            // The digits before and after differ in year, month and day. A caret left in the
            // middle of the box would mix the two or cut the second date short.
            QTest::addRow("date range, From, %s", h.constData())
                << 100 << 0 << "20030102" << "20040506" << "2004年05月06日" << "20040506" << how;
            QTest::addRow("date range, To, %s", h.constData())
                << 100 << 1 << "20030102" << "20040506" << "2004年05月06日" << "20040506" << how;
        }
        // The dialog opens in 昭和, where 63 is 1988. The date typed first, in the year 55, must not
        // be left in any part of the result.
        QTest::addRow("birthday, From, %s", h.constData())
            << 40 << 0 << "550102" << "630405" << "昭和63年04月05日" << "19880405" << how;
        QTest::addRow("birthday, To, %s", h.constData())
            << 40 << 1 << "550102" << "630405" << "昭和63年04月05日" << "19880405" << how;
    }
}

// A date box emptied with the clerk in it, by key 09 or by keys that take
// every digit away, leaves the caret at its first place: the digits the
// clerk types next are taken whole.
void tst_CondPick::emptied_date_box_takes_the_next_digits()
{
    QFETCH(int, item);
    QFETCH(int, side);
    QFETCH(QString, how);
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    auto* birth = qobject_cast<CondDefF3*>(dlg);
    // The two dialogs are built differently: the birth date is a compound field with a date box
    // inside, the date range uses plain masked boxes. From here on the test needs the field for
    // the focus and the inner box for the keys.
    QWidget* field = birth ? static_cast<QWidget*>(birth->DateField(side))
                           : named(dlg, side == 0 ? "msk_Tab1_Date_1" : "msk_Tab1_Date_2");
    QLineEdit* box = birth ? static_cast<QLineEdit*>(birth->DateField(side)->dateBox()) : qobject_cast<QLineEdit*>(field);
    // The era takes the first two characters of the compound field's text and is cut off, so that
    // what remains can be compared like the text of a masked box.
    const auto text = [&] { return birth ? birth->DateField(side)->DateText().mid(2) : box->displayText(); };
    focusIn(dd, field);
    dd.type(first);
    if (how == u"key 09")
        dd.fkey(9);
    else
        ShopTest::EmptyByKeys(dd, box, how);
    if (QTest::currentTestFailed()) return;
    QVERIFY(box->hasFocus());
    // An emptied box still shows its literals, with blanks or underscores between them depending
    // on the dialog. These are removed first; no digit may be left over.
    QVERIFY(QString(text()).remove(u'年').remove(u'月').remove(u'日').remove(u'_').trimmed().isEmpty());
    dd.type(then);
    QCOMPARE(text(), shown.right(birth ? shown.size() - 2 : shown.size()));
    dd.enter();
    dd.fkey(1);
    dd.settle();
    QVERIFY2(!dlg->isVisible(), qPrintable(msg.Codes().join(u',')));
    // Side 0 is stored in slot 1 and side 1 in slot 2. The expression 2 - side gives the other
    // slot, which has to be empty.
    QCOMPARE(f->Table()->pufn_Get_CondCond(item, side + 1), stored);
    QCOMPARE(f->Table()->pufn_Get_CondCond(item, 2 - side), QString());
}

// ------------------------------------------------------------ decimals

void tst_CondPick::decimal_keys_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("keys");   // <: caret home, >: right, #: Backspace, ~: Delete, *: select all
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("left");   // after the field is left
    QTest::newRow("two decimals, a third refused") << 400 << "1.255" << "1.25" << "+1.25";
    // Each key is judged by the text it would produce. After "10" another 0 would make 100, beyond
    // the bound of 99.75, so that key alone is dropped and "10" stays.
    QTest::newRow("above the bound refused") << 400 << "100" << "10" << "+10.00";
    QTest::newRow("the bound itself") << 400 << "99.75" << "99.75" << "+99.75";
    // "99.7" is still below the bound, and the 6 would make 99.76. The field keeps what it had and
    // completes it to two decimals when it is left.
    QTest::newRow("beyond the bound at the last digit") << 400 << "99.76" << "99.7" << "+99.70";
    QTest::newRow("minus into an empty field") << 400 << "-1" << "-1" << "-1.00";
    QTest::newRow("minus at the end refused") << 400 << "1.25-" << "1.25" << "+1.25";
    // A minus counts as leading when the whole text is selected, because it replaces the text. At
    // the end of a number, in the row above, it is refused.
    QTest::newRow("minus over the whole text") << 400 << "1.25*-3" << "-3" << "-3.00";
    QTest::newRow("no minus without a negative bound") << 410 << "-1" << "1" << "1.00";
    // Item 410 has the bound 9.75 and no negative side. The 8 would give 9.8 and is refused, so
    // "9." remains and is completed to 9.00, without the plus sign that item 400 shows.
    QTest::newRow("410: 9.8 refused at the 8") << 410 << "9.8" << "9." << "9.00";
    QTest::newRow("410: 9.75") << 410 << "9.75" << "9.75" << "9.75";
    QTest::newRow("70: no point") << 70 << "1.5" << "15" << "15";
    QTest::newRow("70: a fourth digit refused") << 70 << "9999" << "999" << "999";
    // The point is refused while the field is empty, but the next row puts one in front of an
    // existing digit and gets ".5". What is refused is starting with the point, not the resulting
    // text.
    QTest::newRow("a point into an empty field refused") << 400 << ".5" << "5" << "+5.00";
    QTest::newRow("a point in front of a digit") << 400 << "5<." << ".5" << "+0.50";
    // Home and three steps right put the caret behind the point. Taking the point out would give
    // 9975, so deletions are held to the bound just as typing is.
    QTest::newRow("backspace that would pass the bound") << 400 << "99.75<>>>#" << "99.75" << "+99.75";
    // With the caret behind the 0, Backspace would leave ".5" and is refused. Delete from the very
    // start, in the next row, leads to the same text and is let through.
    QTest::newRow("backspace that would lead with a point") << 400 << "0.5<>#" << "0.5" << "+0.50";
    QTest::newRow("delete at the very start") << 400 << "0.5<~" << ".5" << "+0.50";
}

void tst_CondPick::decimal_keys()
{
    QFETCH(int, item);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, left);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, item);
    QCOMPARE(dlg->objectName(), QStringLiteral("CondDefF6"));
    FormDriver dd(dlg, false);
    for (const QChar c : keys) {
        switch (c.unicode()) {
        case '<': dd.key(Qt::Key_Home); break;
        case '>': dd.key(Qt::Key_Right); break;
        case '#': dd.key(Qt::Key_Backspace); break;
        case '~': dd.key(Qt::Key_Delete); break;
        case '*': dd.child<QLineEdit>(QStringLiteral("txt_Tab5_Data_1"))->selectAll(); break;
        default: dd.type(QString(c)); break;
        }
    }
    QCOMPARE(dd.text(QStringLiteral("txt_Tab5_Data_1")), shown);
    dd.enter();
    QCOMPARE(dd.text(QStringLiteral("txt_Tab5_Data_1")), left);
    // Enter moves on to the second field in all rows: whatever was refused on the way, the text
    // that remains is always one that the field accepts.
    QVERIFY(dd.hasFocus(QStringLiteral("txt_Tab5_Data_2")));
    QCOMPARE(msg.Count(), 0);
    dd.fkey(1);
    const QString stored = f->Table()->pufn_Get_CondCond(item, 1);
    // Item 70 has whole numbers and is stored as shown, the other items in hundredths. The product
    // is rounded because a text like 99.70 has no exact double and could otherwise be cut one too
    // low.
    QCOMPARE(stored, item == 70 ? left : QString::number(qRound(left.toDouble() * 100)));
}

// ------------------------------------------------------------ more rules

void tst_CondPick::more_dialog_rules_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("prepared");   // UPDATE of the item's row before the screen opens
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QStringList>("expect");  // "slot:flag=value" after key 01, or "open" when it stays open
    QTest::addColumn<QString>("setFlg");
    // Right skips the second digit of the month, so the box holds "1 " and "2 ". Leaving it with
    // Enter fills both up with zeros, and the date is valid.
    QTest::newRow("partial date completed") << 100 << QString()
        << Drive([](FormDriver& d, CondDefDialog*) {
               d.type(QStringLiteral("20031"));
               d.key(Qt::Key_Right);
               d.type(QStringLiteral("2"));
               QCOMPARE(d.child<QLineEdit>(QStringLiteral("msk_Tab1_Date_1"))->displayText(), QStringLiteral("2003年1 月2 日"));
               d.enter();
               QCOMPARE(d.child<QLineEdit>(QStringLiteral("msk_Tab1_Date_1"))->displayText(), QStringLiteral("2003年01月02日"));
           })
        << QStringList{QStringLiteral("1:1=20030102")} << "1";
    // The same early date that Tab turns into 18681023 in key_12_and_close_put_the_item_back is
    // here left with Enter and then stored by key 01 as it was typed.
    QTest::newRow("early date kept by key 01") << 100 << QString()
        << Drive([](FormDriver& d, CondDefDialog*) {
               d.type(QStringLiteral("18500101"));
               d.enter();
           })
        << QStringList{QStringLiteral("1:1=18500101")} << "1";
    // A year of one or two digits is completed on leaving: 98 becomes 1998 and 3 becomes 2003. The
    // Right keys step over the places of the year that stay empty.
    QTest::newRow("date with a two-digit year") << 100 << QString()
        << Drive([](FormDriver& d, CondDefDialog*) {
               d.type(QStringLiteral("98"));
               d.key(Qt::Key_Right);
               d.key(Qt::Key_Right);
               d.type(QStringLiteral("0102"));
               QCOMPARE(d.child<QLineEdit>(QStringLiteral("msk_Tab1_Date_1"))->displayText(), QStringLiteral("98  年01月02日"));
               d.enter();
               QCOMPARE(d.child<QLineEdit>(QStringLiteral("msk_Tab1_Date_1"))->displayText(), QStringLiteral("1998年01月02日"));
               QVERIFY(d.hasFocus(QStringLiteral("msk_Tab1_Date_2")));
               d.type(QStringLiteral("3"));
               d.key(Qt::Key_Right);
               d.key(Qt::Key_Right);
               d.key(Qt::Key_Right);
               d.type(QStringLiteral("0102"));
               d.enter();
               QCOMPARE(d.child<QLineEdit>(QStringLiteral("msk_Tab1_Date_2"))->displayText(), QStringLiteral("2003年01月02日"));
           })
        << QStringList{QStringLiteral("1:1=19980102"), QStringLiteral("2:1=20030102")} << "1";
    // The plain year field completes two digits in the same way as the date boxes do, and the full
    // year goes to slot 3.
    QTest::newRow("year 98 with Enter") << 100 << QString()
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               focusIn(d, named(dlg, "TXT_Year1"));
               d.type(QStringLiteral("98"));
               d.enter();
               QCOMPARE(d.text(QStringLiteral("TXT_Year1")), QStringLiteral("1998"));
           })
        << QStringList{QStringLiteral("3:1=1998")} << "1";
    // The item starts out set, with the year 2005. After key 09 nothing is entered any more, so
    // storing takes the item's set flag away as well, which reads as an empty text.
    QTest::newRow("everything empty: no set flag") << 100 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_3 = 1, COND_COND_3 = 2005")
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               QCOMPARE(d.text(QStringLiteral("TXT_Year1")), QStringLiteral("2005"));
               d.fkey(9);
               QCOMPARE(d.text(QStringLiteral("TXT_Year1")), QString());
               Q_UNUSED(dlg);
           })
        << QStringList{QStringLiteral("3:0=")} << "";
    // The slots carry flags and values, yet the item itself is not set. The dialog must go by the
    // item's flag and open empty, and key 01 then lowers the old slot flags.
    QTest::newRow("set flag 0: nothing shown") << 100
        << QStringLiteral("COND_SET_FLG = 0, COND_FLG_1 = 1, COND_COND_1 = 20240131, COND_FLG_2 = 1, COND_COND_2 = 20241231, "
                          "COND_FLG_3 = 1, COND_COND_3 = 2024, COND_FLG_7 = 1, COND_COND_7 = 5")
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               for (const char* box : {"msk_Tab1_Date_1", "msk_Tab1_Date_2"})
                   QCOMPARE(shownText(dlg, QString::fromLatin1(box)), QStringLiteral("    年  月  日"));
               for (const char* box : {"TXT_Year1", "TXT_Day1"}) QCOMPARE(d.text(QString::fromLatin1(box)), QString());
           })
        << QStringList{QStringLiteral("1:0="), QStringLiteral("2:0="), QStringLiteral("3:0="), QStringLiteral("7:0=")} << "";
    // A date of 0 under a raised flag counts as no date: the box opens empty and the flag is gone
    // once the dialog is stored.
    QTest::newRow("20240131 shown, 0 leaves the box empty") << 100
        << QStringLiteral("COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 20240131, COND_FLG_2 = 1, COND_COND_2 = 0")
        << Drive([](FormDriver&, CondDefDialog* dlg) {
               QCOMPARE(shownText(dlg, QStringLiteral("msk_Tab1_Date_1")), QStringLiteral("2024年01月31日"));
               QCOMPARE(shownText(dlg, QStringLiteral("msk_Tab1_Date_2")), QStringLiteral("    年  月  日"));
           })
        << QStringList{QStringLiteral("1:1=20240131"), QStringLiteral("2:0=")} << "1";
    // The number is split by its last two digits: 1225 is month 12 and day 25, and 101 in the next
    // row is month 1 and day 1 although it has three digits.
    QTest::newRow("birthday 1225 shown as 12 and 25") << 40 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_5 = 1, COND_COND_5 = 1225")
        << Drive([](FormDriver& d, CondDefDialog*) {
               QCOMPARE(d.text(QStringLiteral("TXT_MDMonth1")), QStringLiteral("12"));
               QCOMPARE(d.text(QStringLiteral("TXT_MDDay1")), QStringLiteral("25"));
           })
        << QStringList{QStringLiteral("5:1=1225")} << "1";
    QTest::newRow("birthday 101 shown as 1 and 1") << 40 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_5 = 1, COND_COND_5 = 101")
        << Drive([](FormDriver& d, CondDefDialog*) {
               QCOMPARE(d.text(QStringLiteral("TXT_MDMonth1")), QStringLiteral("1"));
               QCOMPARE(d.text(QStringLiteral("TXT_MDDay1")), QStringLiteral("1"));
           })
        << QStringList{QStringLiteral("5:1=101")} << "1";
    // A value is set in three groups of the dialog, and key 09 has to empty all twelve slots, not
    // just the group that holds the focus.
    QTest::newRow("birthday: everything empty, no set flag") << 40
        << QStringLiteral("COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 19900315, COND_FLG_5 = 1, COND_COND_5 = 315, "
                          "COND_FLG_12 = 1, COND_COND_12 = 30")
        << Drive([](FormDriver& d, CondDefDialog*) {
               QCOMPARE(d.text(QStringLiteral("TXT_Age2")), QStringLiteral("30"));
               d.fkey(9);
               QCOMPARE(d.text(QStringLiteral("TXT_Age2")), QString());
           })
        << QStringList{QStringLiteral("1:0="),  QStringLiteral("2:0="),  QStringLiteral("3:0="),  QStringLiteral("4:0="),
                       QStringLiteral("5:0="),  QStringLiteral("6:0="),  QStringLiteral("7:0="),  QStringLiteral("8:0="),
                       QStringLiteral("9:0="),  QStringLiteral("10:0="), QStringLiteral("11:0="), QStringLiteral("12:0=")}
        << "";
    // An age of 0 is a real bound and must be stored with its flag; a test for "not zero" in place
    // of "not empty" would lose it.
    QTest::newRow("ages 0 to 30") << 40 << QString()
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               focusIn(d, named(dlg, "TXT_Age1"));
               d.type(QStringLiteral("0"));
               d.enter();
               d.type(QStringLiteral("30"));
               d.enter();
           })
        << QStringList{QStringLiteral("11:1=0"), QStringLiteral("12:1=30")} << "1";
    // 平成 began on 8 January 1989 and ended on 30 April 2019. Year 1 is stored with 31 December and
    // year 31 with 1 January, and both of these days lie inside the era.
    QTest::newRow("era year 平成1 and 平成31") << 40 << QString()
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               static_cast<QComboBox*>(named(dlg, "CMB_GYGengo1"))->setCurrentIndex(4);
               focusIn(d, named(dlg, "TXT_GYYear1"));
               d.type(QStringLiteral("1"));
               d.enter();
               static_cast<QComboBox*>(named(dlg, "CMB_GYGengo2"))->setCurrentIndex(4);
               focusIn(d, named(dlg, "TXT_GYYear2"));
               d.type(QStringLiteral("31"));
               d.enter();
           })
        << QStringList{QStringLiteral("3:1=19891231"), QStringLiteral("4:1=20190101")} << "1";
    // The birthday has no year, so 29 February has to be accepted. The month is a condition of its
    // own and is stored in slot 7 without a day.
    QTest::newRow("birthday 29 february and months") << 40 << QString()
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               focusIn(d, named(dlg, "TXT_MDMonth1"));
               d.type(QStringLiteral("2"));
               d.enter();
               d.type(QStringLiteral("29"));
               d.enter();
               focusIn(d, named(dlg, "TXT_Month1"));
               d.type(QStringLiteral("3"));
               d.enter();
           })
        << QStringList{QStringLiteral("5:1=229"), QStringLiteral("7:1=3")} << "1";
    // 平成 2 is 1990. Born on 15 March 1990, the person is 36 on the test's day, and the dialog
    // writes this age into the second age field by itself, so slot 12 is stored too.
    QTest::newRow("birth date typed in the era field") << 40 << QString()
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               auto* f = qobject_cast<InputFieldCtl::InputFieldU4*>(named(dlg, "ocx_Tab2_Data_1"));
               f->setGengou_Text(QStringLiteral("平成"));
               focusIn(d, f);
               d.type(QStringLiteral("020315"));
               d.enter();
               QCOMPARE(d.text(QStringLiteral("TXT_Age2")), QStringLiteral("36"));
           })
        << QStringList{QStringLiteral("1:1=19900315"), QStringLiteral("12:1=36")} << "1";
    // The year 30 of 令和 is 2048. The expected word "open" tells the test body not to press key 01
    // but to look at the check flag instead.
    QTest::newRow("birth date after today held without a message") << 40 << QString()
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               auto* f = qobject_cast<InputFieldCtl::InputFieldU4*>(named(dlg, "ocx_Tab2_Data_1"));
               f->setGengou_Text(QStringLiteral("令和"));
               focusIn(d, f);
               d.type(QStringLiteral("300101"));
               d.enter();
               QVERIFY(d.hasFocus(QStringLiteral("ocx_Tab2_Data_1")));
           })
        << QStringList{QStringLiteral("open")} << "";
    // Enter in a birth date's era box is the field's own: on to its date
    // box, with no check and no age copied; the date box's Enter then
    // checks and moves on.
    QTest::newRow("Enter in the era box of a birth date") << 40 << QString()
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               auto* f = qobject_cast<InputFieldCtl::InputFieldU4*>(named(dlg, "ocx_Tab2_Data_1"));
               focusIn(d, f);
               d.type(QStringLiteral("020315"));
               f->eraBox()->setFocus(Qt::BacktabFocusReason);
               d.settle();
               d.key(Qt::Key_Down);   // 平成
               d.enter();
               QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->dateBox()));
               QCOMPARE(d.text(QStringLiteral("TXT_Age2")), QString());
               d.enter();
               QCOMPARE(d.text(QStringLiteral("TXT_Age2")), QStringLiteral("36"));
               QVERIFY(d.hasFocus(QStringLiteral("ocx_Tab2_Data_2")));
           })
        << QStringList{QStringLiteral("1:1=19900315"), QStringLiteral("12:1=36")} << "1";
    QTest::newRow("direct mail 発送 stores 0") << 80 << QString()
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               focusIn(d, named(dlg, "cmb_Tab3_Data_1"));
               d.key(Qt::Key_Down);
               QCOMPARE(d.text(QStringLiteral("cmb_Tab3_Data_1")), QStringLiteral("発送"));
               d.enter();   // nothing
           })
        << QStringList{QStringLiteral("1:1=0")} << "1";
    // Key 09 chooses 設定無し. The slot loses its flag and value, but the item's set flag stays "1",
    // unlike the date dialogs, which take it away when everything is empty.
    QTest::newRow("設定無し stores no value") << 30 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 2")
        << Drive([](FormDriver& d, CondDefDialog*) {
               QCOMPARE(d.text(QStringLiteral("cmb_Tab3_Data_1")), QStringLiteral("女性"));
               d.fkey(9);
           })
        << QStringList{QStringLiteral("1:0=")} << "1";
    // The flag is raised but there is no value. It must not be read as 0, because 0 means 発送 for
    // this item.
    QTest::newRow("direct mail: the empty value selects 設定無し") << 80 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_1 = 1")
        << Drive([](FormDriver& d, CondDefDialog*) {
               QCOMPARE(d.text(QStringLiteral("cmb_Tab3_Data_1")), QStringLiteral("設定無し"));
           })
        << QStringList{QStringLiteral("1:0=")} << "1";
    // What the list shows depends on the stored value and not on the slot's flag. Storing without
    // any change then raises the flag from 0 to 1.
    QTest::newRow("sex 2 selects 女性 with the slot's flag 0") << 30 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_1 = 0, COND_COND_1 = 2")
        << Drive([](FormDriver& d, CondDefDialog*) {
               QCOMPARE(d.text(QStringLiteral("cmb_Tab3_Data_1")), QStringLiteral("女性"));
           })
        << QStringList{QStringLiteral("1:1=2")} << "1";
    QTest::newRow("decimal -50 of item 420 shown as -0.50") << 420 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = -50")
        << Drive([](FormDriver& d, CondDefDialog*) { QCOMPARE(d.text(QStringLiteral("txt_Tab5_Data_1")), QStringLiteral("-0.50")); })
        << QStringList{QStringLiteral("1:1=-50")} << "1";
    QTest::newRow("decimal 300 of item 200 shown as +3.00") << 200 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_2 = 1, COND_COND_2 = 300")
        << Drive([](FormDriver& d, CondDefDialog*) { QCOMPARE(d.text(QStringLiteral("txt_Tab5_Data_2")), QStringLiteral("+3.00")); })
        << QStringList{QStringLiteral("2:1=300")} << "1";
    QTest::newRow("store 7 shown as 007 with its name") << 10 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_2 = 1, COND_COND_2 = 7")
        << Drive([](FormDriver& d, CondDefDialog*) {
               QCOMPARE(d.text(QStringLiteral("ocx_Tab6_Data_2")), QStringLiteral("007"));
               QCOMPARE(d.text(QStringLiteral("lbl_Tab6_Data_2")), QStringLiteral("港南店"));
           })
        << QStringList{QStringLiteral("2:1=7")} << "1";
    // The first entry of the list is 設定なし, so the state's number is also its index: 3 stands at
    // index 3, the fourth entry. Row 1 has no value and shows the first entry.
    QTest::newRow("voucher state 3 selects the fourth state of row 2") << 460
        << QStringLiteral("COND_SET_FLG = 1, COND_FLG_2 = 1, COND_COND_2 = 3")
        << Drive([](FormDriver& d, CondDefDialog*) {
               auto* states = d.child<QComboBox>(QStringLiteral("cmb_Event_2"));
               QCOMPARE(states->currentIndex(), 3);
               QCOMPARE(states->currentText(), QStringLiteral("未回収"));
               QCOMPARE(d.text(QStringLiteral("cmb_Event_1")), QStringLiteral("設定なし"));
           })
        << QStringList{QStringLiteral("1:0="), QStringLiteral("2:1=3")} << "1";
    QTest::newRow("decimal shown from hundredths") << 410 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_3 = 1, COND_COND_3 = 125")
        << Drive([](FormDriver& d, CondDefDialog*) { QCOMPARE(d.text(QStringLiteral("txt_Tab5_Data_3")), QStringLiteral("1.25")); })
        << QStringList{QStringLiteral("3:1=125")} << "1";
    // The first field holds the focus when key 01 is pressed and is stored empty, which takes its
    // flag down. Slots without the focus keep their flags, as key_09_empties_under_the_hourglass
    // shows.
    QTest::newRow("numbers: key 09 empties the values, keeps the flags") << 35
        << QStringLiteral("COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 12345678")
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               QCOMPARE(d.text(QStringLiteral("ocx_Tab4_Data_1")), QStringLiteral("12,345,678"));
               d.fkey(9);
               QCOMPARE(dlg->keyBar()->TenpoName(), QStringLiteral("本店"));
           })
        << QStringList{QStringLiteral("1:0=")} << "1";
    // The pick list is answered by a function that returns the line number counted from 0, so 2 is
    // the third store, 003. It is taken away again at once, so that no later test gets this
    // answer.
    QTest::newRow("store picked with key 04") << 10 << QString()
        << Drive([](FormDriver& d, CondDefDialog*) {
               Outside::SetPickList([](const QString&, const QStringList&) { return 2; });
               d.fkey(4);
               Outside::SetPickList({});
               QCOMPARE(d.text(QStringLiteral("ocx_Tab6_Data_1")), QStringLiteral("003"));
               QCOMPARE(d.text(QStringLiteral("lbl_Tab6_Data_1")), QStringLiteral("北口店"));
               QVERIFY(d.hasFocus(QStringLiteral("ocx_Tab6_Data_2")));
           })
        << QStringList{QStringLiteral("1:1=3")} << "1";
    // The stored 2021 is shown as year 3 of 令和. In the first pair 15 is typed under 平成, which
    // gives 2003, and coming back into the field must not change it.
    QTest::newRow("fiscal year 平成15 left, shown again as stored") << 95 << QStringLiteral("COND_SET_FLG = 1, COND_FLG_2 = 1, COND_COND_2 = 2021")
        << Drive([](FormDriver& d, CondDefDialog* dlg) {
               QCOMPARE(d.text(QStringLiteral("cmb_Tag9_Geng_2")), QStringLiteral("令和"));
               QCOMPARE(d.text(QStringLiteral("ocx_Tab9_Nend_2")), QStringLiteral("03"));
               focusIn(d, named(dlg, "ocx_Tab9_Nend_1"));
               d.type(QStringLiteral("15"));
               d.tab();
               focusIn(d, named(dlg, "ocx_Tab9_Nend_1"));
           })
        << QStringList{QStringLiteral("1:1=2003"), QStringLiteral("2:1=2021")} << "1";
    QTest::newRow("postal code named by the address") << 60 << QString()
        << Drive([](FormDriver& d, CondDefDialog*) {
               d.type(QStringLiteral("1000001"));
               d.enter();
               QCOMPARE(d.text(QStringLiteral("lbl_Tab6_Data_1")), QStringLiteral("東京都千代田区千代田"));
           })
        << QStringList{QStringLiteral("1:1=1000001")} << "1";
    // The field with the focus shows the bare digits for editing, the other one the yen mark and
    // the thousands comma. Storing must find the same numbers behind both forms.
    QTest::newRow("amounts shown with the yen mark, stored as digits") << 430
        << QStringLiteral("COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 500, COND_FLG_2 = 1, COND_COND_2 = 12500")
        << Drive([](FormDriver& d, CondDefDialog*) {
               QCOMPARE(d.text(QStringLiteral("ocx_Tab7_Data_2")), QStringLiteral("\\12,500"));
               QCOMPARE(d.text(QStringLiteral("ocx_Tab7_Data_1")), QStringLiteral("500"));   // the field has the focus
           })
        << QStringList{QStringLiteral("1:1=500"), QStringLiteral("2:1=12500")} << "1";
}

void tst_CondPick::more_dialog_rules()
{
    QFETCH(int, item);
    QFETCH(QString, prepared);
    QFETCH(Drive, drive);
    QFETCH(QStringList, expect);
    QFETCH(QString, setFlg);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    const Common::ClockOverride clock(kToday);
    fixture(db->connection());
    // Adds something for 90, 200 and 420 alone; for the fixture's own items this call has no
    // effect.
    addItem(db->connection(), item);
    if (!prepared.isEmpty())
        db->connection().Execute(QStringLiteral("UPDATE CDEFINE SET ") + prepared + QStringLiteral(" WHERE COND_ITEM_NO = ")
                                 + Sql::Integer(item));
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    drive(dd, dlg);
    if (QTest::currentTestFailed()) return;
    // The dialog is expected to hold the clerk without a word, so there is nothing to store. The
    // two checks are the silence and the raised check flag.
    if (expect == QStringList{QStringLiteral("open")}) {
        QCOMPARE(msg.Count(), 0);
        QVERIFY(f->Shared().publ_CheckNG);
        return;
    }
    dd.fkey(1);
    dd.settle();
    QVERIFY2(!dlg->isVisible(), qPrintable(msg.Codes().join(u',')));
    CondDefC1& t = *f->Table();
    // Each expectation names a slot before the colon and its flag and value after it, so
    // "2:1=20030102" is slot 2 with flag 1. Slots that are not named are not compared.
    for (const QString& one : expect) {
        const int slot = one.section(u':', 0, 0).toInt();
        QCOMPARE(t.pufn_Get_CondFlg(item, slot) + u'=' + t.pufn_Get_CondCond(item, slot), one.section(u':', 1));
    }
    QCOMPARE(t.pufn_Get_SetFlg(item), setFlg);
}

// ------------------------------------------------------------ postal codes

void tst_CondPick::postal_code_picked_with_key_04_data()
{
    QTest::addColumn<bool>("postalData");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("stored");
    const QStringList sapporo{QStringLiteral("060-0001  北海道札幌市中央区北一条西"),
                              QStringLiteral("060-0042  北海道札幌市中央区大通西１～１９丁目")};
    // The file writes this code with a hyphen, and it is found and entered like the others. Stored
    // as a number it loses its leading zero: 0600001 becomes 600001.
    QTest::newRow("code written with a separator, found by its start")
        << true << QStringLiteral("060") << QList<int>{Qt::Key_Return} << sapporo << QStringLiteral("0600001")
        << QStringLiteral("北海道札幌市中央区北一条西") << QStringLiteral("ocx_Tab6_Data_2") << QStringLiteral("1=600001");
    // The search also accepts the start of the address. The chosen line shows the range of blocks,
    // but the name put beside the field leaves it out.
    QTest::newRow("found by the start of the address, second row")
        << true << QStringLiteral("北海道") << QList<int>{Qt::Key_Down, Qt::Key_Return} << sapporo
        << QStringLiteral("0600042") << QStringLiteral("北海道札幌市中央区大通西") << QStringLiteral("ocx_Tab6_Data_2")
        << QStringLiteral("1=600042");
    // Full-width digits find the same entry as plain ones, so the clerk need not leave the input
    // method for the search.
    QTest::newRow("full-width digits")
        << true << QStringLiteral("１００") << QList<int>{Qt::Key_Return}
        << QStringList{QStringLiteral("100-0001  東京都千代田区千代田")} << QStringLiteral("1000001")
        << QStringLiteral("東京都千代田区千代田") << QStringLiteral("ocx_Tab6_Data_2") << QStringLiteral("1=1000001");
    // Escape closes the choice without taking anything: the field and its name stay empty, the
    // focus stays in the first field, and storing leaves the slot without a flag.
    QTest::newRow("closed without a choice") << true << QStringLiteral("0600") << QList<int>{Qt::Key_Escape} << sapporo
                                             << QString() << QString() << QStringLiteral("ocx_Tab6_Data_1")
                                             << QStringLiteral("0=");
    QTest::newRow("no postal data: nothing opens") << false << QString() << QList<int>{} << QStringList{} << QString()
                                                   << QString() << QStringLiteral("ocx_Tab6_Data_1") << QStringLiteral("0=");
}

void tst_CondPick::postal_code_picked_with_key_04()
{
    QFETCH(bool, postalData);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, listed);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(QString, focus);
    QFETCH(QString, stored);
    const QString zip = g_dir.filePath(QStringLiteral("zip-pick.txt"));
    QFile f(zip);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("# postal code, area, parts\n"
                           "1000001\t13\t東京都千代田区\t千代田\t\n"
                           "060-0001\t01\t北海道札幌市中央区\t北一条西\t\n"
                           "0600042\t01\t北海道札幌市中央区\t大通西\t１～１９丁目\n")
                .toUtf8());
    f.close();
    const QString before = Platform::Settings::Common(QStringLiteral("ZipData"));
    // For the row without postal data the setting names a file that does not exist. Key 04 must
    // then do nothing at all.
    g_settings->set(QStringLiteral("ZipData"), postalData ? zip : g_dir.filePath(QStringLiteral("none.txt")));
    // Puts the old setting back when the test is left, also when a failed check returns in the
    // middle. Later tests depend on the address file of initTestCase.
    const auto restore = qScopeGuard([&] { g_settings->set(QStringLiteral("ZipData"), before); });

    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Platform::ScriptedMessageService msg;
    Session s(db);
    auto form = s.open();
    FormDriver d(form.get());
    CondDefDialog* dlg = openItem(*form, d, 60);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    QVERIFY(dd.hasFocus(QStringLiteral("ocx_Tab6_Data_1")));

    // The clerk's keys in the address choice, once it is open.
    bool opened = false;
    QStringList shown;
    // The address choice is modal, so key 04 comes back only after it has closed. The clerk's keys
    // are queued first and run when the choice has opened its own event loop.
    QTimer::singleShot(0, dlg, [&] {
        auto* choice = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!choice) return;
        opened = true;
        auto* find = choice->findChild<QLineEdit*>(QStringLiteral("txtFind"));
        auto* list = choice->findChild<QListWidget*>(QStringLiteral("lstAddress"));
        // Japanese text arrives from the input method as committed text.
        bool ascii = true;
        for (QChar c : typed) ascii = ascii && c.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(find, typed);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QApplication::sendEvent(find, &commit);
        }
        // The list is read after the search text was entered and before a line is chosen, so it
        // holds what the search found.
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        for (int key : keys) QTest::keyClick(find, Qt::Key(key));
        if (choice->isVisible()) choice->reject();   // a fault: leave the test running
    });
    dd.fkey(4);
    dd.settle();
    // Compared after the dialog is closed, since the flag and the list were filled from within the
    // queued function. When nothing opens, both must still be in their first state.
    QCOMPARE(opened, postalData);
    QCOMPARE(shown, listed);
    QCOMPARE(dd.text(QStringLiteral("ocx_Tab6_Data_1")), field);
    QCOMPARE(dd.text(QStringLiteral("lbl_Tab6_Data_1")), label);
    QVERIFY2(dd.hasFocus(focus), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none")));
    QCOMPARE(msg.Count(), 0);
    dd.fkey(1);
    dd.settle();
    QVERIFY2(!dlg->isVisible(), qPrintable(msg.Codes().join(u',')));
    CondDefC1& t = *form->Table();
    QCOMPARE(t.pufn_Get_CondFlg(60, 1) + u'=' + t.pufn_Get_CondCond(60, 1), stored);
}

void tst_CondPick::postal_addresses_that_cannot_be_made_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    const QString cannot = QStringLiteral("オブジェクトを作成できません。");
    QTest::newRow("code dialog, key 04") << "key 04" << cannot;
    QTest::newRow("code dialog, key 04, made nothing") << "key 04" << QString();
    QTest::newRow("code dialog, a typed code") << "typed code" << cannot;
    QTest::newRow("reference screen") << "reference" << cannot;
    QTest::newRow("reference screen, made nothing") << "reference" << QString();
}

// The postal-address component is made by its name when an address is
// first asked for. One that cannot be made (its creator fails, or makes
// nothing): in the code dialog of item 60 the key's box names it (the
// number, then the name and the cause on two lines), the field and its
// name stay empty and the dialog stays; on the reference screen the text
// of the item cannot be built, and its row stays empty without a word.
void tst_CondPick::postal_addresses_that_cannot_be_made()
{
    QFETCH(QString, step);
    QFETCH(QString, cause);
    const QString zip = g_dir.filePath(QStringLiteral("zip-unmade.txt"));
    QFile f(zip);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("0600001\t01\t北海道札幌市中央区\t北一条西\t\n").toUtf8());
    f.close();
    const QString before = Platform::Settings::Common(QStringLiteral("ZipData"));
    g_settings->set(QStringLiteral("ZipData"), zip);
    const auto restore = qScopeGuard([&] { g_settings->set(QStringLiteral("ZipData"), before); });
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Platform::ScriptedMessageService msg;
    Session s(db);
    // The name as the program registers it, so that it comes back.
    MakeMasters(&db->connection());
    // The name is registered with a creator that fails for as long as this object lives. Resetting
    // it later brings the normal component back, and the test goes on to show that the screens
    // recover.
    std::shared_ptr<void> unmade = ShopTest::Unmakeable<CustEntryLib::OlivineC1>(kOlivineC1, cause);
    if (step == u"reference") {
        db->connection().Execute(
            QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 600001 WHERE COND_ITEM_NO = 60"));
        {
            CondPickF1 ref(s.program);
            QCOMPARE(msg.Count(), 0);
            // The text of the item raises while its lines are built. The load catches that for the
            // one item, keeps an empty row in its place and reports nothing.
            QCOMPARE(ref.Rows().size(), size_t(1));
            for (const QString& line : ref.Rows().at(0).lines) QVERIFY(line.isEmpty());
        }
        unmade.reset();
        // A new screen is needed here because the text is built once, during the load. The stored
        // number 600001 is laid out in seven places, which gives the leading zero back.
        CondPickF1 ref(s.program);
        QCOMPARE(msg.Count(), 0);
        QString text;
        for (const QString& line : ref.Rows().at(0).lines) text += line;
        QVERIFY2(text.contains(QStringLiteral("060-0001：北海道")), qPrintable(text));
        return;
    }
    auto form = s.open();
    FormDriver d(form.get());
    CondDefDialog* dlg = openItem(*form, d, 60);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    if (step == u"key 04") {
        dd.fkey(4);
    } else {
        dd.type(QStringLiteral("0600001"));
        dd.enter();
    }
    dd.settle();
    // The failure must be told once. The box starts with the error number 429 and goes on with the
    // description that names the component.
    QCOMPARE(msg.Count(), 1);
    QVERIFY2(msg.Last().text.startsWith(QStringLiteral("429 : ") + ShopTest::UnmadeDescription(kOlivineC1, cause)),
             qPrintable(msg.Last().text));
    QVERIFY(dlg->isVisible());
    QCOMPARE(dd.text(QStringLiteral("lbl_Tab6_Data_1")), QString());
    // The dialog stays open and is used again as it is. The component is asked for anew, so the
    // same field now finds its address without the dialog being reopened.
    unmade.reset();
    msg.Clear();
    dd.focus(QStringLiteral("ocx_Tab6_Data_1"));
    dd.type(QStringLiteral("0600001"));
    dd.enter();
    dd.settle();
    QCOMPARE(msg.Count(), 0);
    QCOMPARE(dd.text(QStringLiteral("lbl_Tab6_Data_1")), QStringLiteral("北海道札幌市中央区北一条西"));
}

// ------------------------------------------------------------ checks

void tst_CondPick::dialog_checks_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("item");
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("focus");
    const auto add = [](const char* name, int item, Drive drive, QStringList codes, const char* focus) {
        for (const QString& e : ShopTest::engines())
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(name))) << e << item << drive << codes << QString::fromLatin1(focus);
    };
    // Both dates are valid in themselves, so each box lets the clerk go on. Only key 01 compares
    // them, and it puts the focus back into the first box.
    add("dates reversed", 100,
        [](FormDriver& d, CondDefDialog*) {
            d.type(QStringLiteral("20030501"));
            d.enter();
            d.type(QStringLiteral("20030401"));
            d.enter();
        },
        {QStringLiteral("40109")}, "msk_Tab1_Date_1");
    add("month 13 left with the mouse", 100,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "TXT_Month1"));
            d.type(QStringLiteral("13"));
            focusIn(d, named(dlg, "TXT_Day1"));
        },
        {QStringLiteral("21001")}, "TXT_Month1");
    // An era without a year is incomplete. Down picks 明治 from the empty first line, and Enter may
    // still leave the box; the refusal comes with key 01 and leads back to the era.
    add("era 明治 without a year", 40,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "CMB_GYGengo1"));
            d.key(Qt::Key_Down);
            d.enter();
        },
        {QStringLiteral("21001")}, "CMB_GYGengo1");
    // 平成 2 is 1990 and 昭和 50 is 1975. Compared by the bare year numbers, 2 to 50 would look like a
    // proper range, so the check has to work on the western years.
    add("era years reversed", 40,
        [](FormDriver& d, CondDefDialog* dlg) {
            static_cast<QComboBox*>(named(dlg, "CMB_GYGengo1"))->setCurrentIndex(4);
            static_cast<QLineEdit*>(named(dlg, "TXT_GYYear1"))->setText(QStringLiteral("2"));
            static_cast<QComboBox*>(named(dlg, "CMB_GYGengo2"))->setCurrentIndex(3);
            static_cast<QLineEdit*>(named(dlg, "TXT_GYYear2"))->setText(QStringLiteral("50"));
        },
        {QStringLiteral("40109")}, "CMB_GYGengo1");
    // The code appears twice because the date is refused twice: first when Enter leaves the day,
    // then again by key 01.
    add("30 february refused", 40,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "TXT_MDMonth1"));
            d.type(QStringLiteral("2"));
            d.enter();
            d.type(QStringLiteral("30"));
            d.enter();
        },
        {QStringLiteral("21001"), QStringLiteral("21001")}, "TXT_MDMonth1");
    // Birthdays are compared as month and day, 1220 against 110, so a range that runs over the end
    // of the year counts as reversed.
    add("birthday 12/20 to 1/10", 40,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "TXT_MDMonth1"));
            for (const char* typed : {"12", "20", "1", "10"}) {
                d.type(QString::fromLatin1(typed));
                d.enter();
            }
        },
        {QStringLiteral("40109")}, "TXT_MDMonth1");
    // A month needs its day in this pair. Enter goes on from the month without objection, and key
    // 01 refuses the half-filled birthday at the month field.
    add("birthday month without its day", 40,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "TXT_MDMonth1"));
            d.type(QStringLiteral("5"));
            d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("TXT_MDDay1")));
        },
        {QStringLiteral("21001")}, "TXT_MDMonth1");
    add("decimals reversed", 400,
        [](FormDriver& d, CondDefDialog*) {
            d.type(QStringLiteral("5"));
            d.enter();
            d.type(QStringLiteral("2"));
            d.enter();
        },
        {QStringLiteral("40109")}, "txt_Tab5_Data_1");
    // There is no store 009 in the master. The field refuses the code when it is left and once
    // more at key 01, and no name stands beside it.
    add("unknown store code", 10,
        [](FormDriver& d, CondDefDialog*) {
            d.focus(QStringLiteral("ocx_Tab6_Data_3"));
            d.type(QStringLiteral("9"));
            d.enter();
            QCOMPARE(d.text(QStringLiteral("lbl_Tab6_Data_3")), QString());
        },
        {QStringLiteral("21034"), QStringLiteral("21034")}, "ocx_Tab6_Data_3");
    add("amounts reversed", 430,
        [](FormDriver& d, CondDefDialog*) {
            d.type(QStringLiteral("500"));
            d.enter();
            d.type(QStringLiteral("300"));
            d.enter();
        },
        {QStringLiteral("40109")}, "ocx_Tab7_Data_1");
    // As with the birth date, a year 0 is refused on Enter and again by key 01, which gives the
    // two equal codes.
    add("fiscal year 0 of an era", 95,
        [](FormDriver& d, CondDefDialog*) {
            d.enter();
            d.type(QStringLiteral("0"));
            d.enter();
        },
        {QStringLiteral("21001"), QStringLiteral("21001")}, "ocx_Tab9_Nend_1");
    // A percent sign is a wildcard and has no meaning in a range. The same sign is accepted in
    // field 7, as the row with a pattern in the dialog test shows.
    add("percent in a range", 510,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "ocx_Tab13_Data_2"));
            d.commit(QStringLiteral("A%"));
        },
        {QStringLiteral("10002")}, "ocx_Tab13_Data_2");
    // Text is compared by character code: a is 97 and B is 66, so a to B is a reversed range
    // although the alphabet would put it the other way round.
    add("text range by code units", 510,
        [](FormDriver& d, CondDefDialog*) {
            d.commit(QStringLiteral("a"));
            d.enter();
            d.commit(QStringLiteral("B"));
        },
        {QStringLiteral("40109")}, "ocx_Tab13_Data_1");
    // The quote is refused in the last of the sixteen fields, which shows that the check is not
    // limited to the ones at the top.
    add("quote refused in a text", 510,
        [](FormDriver& d, CondDefDialog* dlg) {
            focusIn(d, named(dlg, "ocx_Tab13_Data_16"));
            d.commit(QStringLiteral("ｻ'ｼ"));
        },
        {QStringLiteral("10002")}, "ocx_Tab13_Data_16");
}

void tst_CondPick::dialog_checks()
{
    QFETCH(int, item);
    QFETCH(Drive, drive);
    QFETCH(QStringList, codes);
    QFETCH(QString, focus);
    SHOP_TEST_SHARED_DB(db);
    const Common::ClockOverride clock(kToday);
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    // A copy of the item taken before the first key, with which the set flag is compared after the
    // refusal.
    const CondDefC1::Backup before = f->Table()->Copy(item);
    FormDriver dd(dlg, false);
    drive(dd, dlg);
    dd.fkey(1);
    dd.settle();
    QCOMPARE(msg.Codes(), codes);
    QVERIFY(dlg->isVisible());
    QVERIFY2(dd.hasFocus(focus), qPrintable(dd.focusName()));
    // Nothing is stored (the date boxes store as they are left).
    if (item != 100) QCOMPARE(f->Table()->pufn_Get_SetFlg(item), before.record.SetFlg);
}

// ------------------------------------------------------------ save

void tst_CondPick::failed_save_writes_nothing()
{
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 2 WHERE COND_ITEM_NO = 30"));
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    // The probe raises in the middle of the save, standing for any failure that can come while the
    // rows are being written.
    f->setSaveProbe([] { throw std::runtime_error("the disk is full"); });
    d.focus(QStringLiteral("lst_WK_Choice"));
    d.child<QListWidget>(QStringLiteral("lst_WK_Choice"))->setCurrentRow(0);
    d.enter();   // item 30 goes back to the candidates
    d.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("11015")});
    QCOMPARE(s.rebuilds, 0);
    // The save deletes the rows and writes them again, so the full row count and the old content
    // of item 30 prove that the deletion was taken back together with the rest.
    QCOMPARE(db->count(QStringLiteral("CDEFINE")), long(catalogue().size()));
    QCOMPARE(cdefine(cn, 30), QStringLiteral("1|1:1=2"));
    QVERIFY(!f->SavedList());

    // The next try goes through.
    f->setSaveProbe({});
    msg.Clear();
    d.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    QCOMPARE(cdefine(cn, 30), QStringLiteral("0|"));
    QCOMPARE(s.rebuilds, 1);

    // A transaction that cannot even begin writes nothing either.
    Ado::Connection* screens = nullptr;
    Session closing(db);
    // Opens as the usual session does, but keeps the address of the screen's connection, so that
    // the test can close it behind the screen's back. The address is valid as long as the screen
    // lives.
    closing.program.open = [db, &screens] {
        Runtime::OwnConnection own;
        own.connection = db->open();
        screens = own.connection.get();
        return own;
    };
    msg.Clear();
    auto second = closing.open();
    FormDriver d2(second.get());
    QVERIFY(second->LoadOk());
    // The load has succeeded and the connection is lost afterwards. The save fails before its
    // first statement, with the same code as a failure in the middle.
    screens->Close();
    d2.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("11015")});
    QCOMPARE(db->count(QStringLiteral("CDEFINE")), long(catalogue().size()));
    QCOMPARE(closing.rebuilds, 0);
}

void tst_CondPick::save_writes_every_row_back_as_it_was_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("update");   // what the row holds before the save
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* name, const char* update) {
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(name))) << e << QString::fromUtf8(update);
        };
        row("not chosen, every slot Null", "COND_SET_FLG = 0");
        // Slot 5 has a value but no flag. Taken for an unset slot it would lose its value in the
        // save; taken for a set one it would gain a flag.
        row("a value under a Null flag", "COND_SET_FLG = 1, COND_COND_5 = 7");
        row("a range and single values",
            "COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 5, COND_FLG_2 = 1, COND_COND_2 = 9, COND_FLG_7 = 1, "
            "COND_COND_7 = -3, COND_FLG_16 = 1, COND_COND_16 = 19750312");
        row("flags without values", "COND_SET_FLG = 1, COND_FLG_3 = 0, COND_FLG_4 = 1");
        // The quote is doubled for the UPDATE statement, so the stored text holds a single one.
        // The third text lies under flag 0 and has to survive as well.
        row("texts with a quote and kanji",
            "COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_STR1 = 'ｶ%', COND_FLG_2 = 1, COND_COND_STR2 = '田中''s', "
            "COND_FLG_9 = 0, COND_COND_STR9 = '残る'");
    }
}

// Key 01 with nothing changed deletes the rows and adds each back through
// the table's row set: every column of every row as it was, by its place.
void tst_CondPick::save_writes_every_row_back_as_it_was()
{
    SHOP_TEST_SHARED_DB(db);
    QFETCH(QString, update);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET ") + update + QStringLiteral(" WHERE COND_ITEM_NO = 510"));
    // Reads the raw cells of the whole table. Null is written as "(null)" and so differs from an
    // empty text, which the shorter form of cdefine would hide.
    const auto rows = [&] {
        QStringList out;
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM CDEFINE ORDER BY COND_ITEM_NO"));
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i) cells << (rs.Fields(i).IsNull() ? QStringLiteral("(null)") : rs.Fields(i).Text());
            out << cells.join(u'|');
        }
        return out;
    };
    const QStringList before = rows();
    {
        Screen opened(db);
        auto& [msg, s, f, d] = opened;
        d.fkey(1);
        QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    }
    QCOMPARE(rows(), before);
}

void tst_CondPick::switch_to_reference_asks_when_changed()
{
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    d.focus(QStringLiteral("lst_WK_Base"));
    d.child<QListWidget>(QStringLiteral("lst_WK_Base"))->setCurrentRow(0);
    d.enter();
    // The answers are queued before the key is pressed, because the question waits for one. Answer
    // 2 stays on the screen, answer 1 goes on to the reference screen.
    msg.QueueAnswer(2);
    d.fkey(4);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("20054")});
    QVERIFY(s.switched.isEmpty());
    QVERIFY(f->isVisible());
    msg.QueueAnswer(1);
    d.fkey(4);
    QCOMPARE(s.switched, QList<int>{0});
    // Switching after the question throws the change away: no item is set in the database, since
    // key 01 was never pressed.
    QCOMPARE(db->count(QStringLiteral("CDEFINE"), QStringLiteral("COND_SET_FLG = 1")), 0L);
}

void tst_CondPick::demo_conditions_open_and_save()
{
    QFETCH(QString, engine);
    // These are the demo rows and not the fixture of this file, so the numbers expected below
    // belong to that data.
    ShopTest::TestDb* db = ShopTest::TestDb::shared(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    auto* base = d.child<QListWidget>(QStringLiteral("lst_WK_Base"));
    QCOMPARE(base->count(), 9);
    QCOMPARE(base->item(5)->text(), QStringLiteral("累計ポイント"));   // the master definition's name
    CondDefDialog* dlg = openItem(*f, d, 205);                         // the master's kind 1: numbers
    QCOMPARE(dlg->objectName(), QStringLiteral("CondDefF5"));
    FormDriver dd(dlg, false);
    dd.type(QStringLiteral("100"));
    dd.fkey(1);
    d.settle();
    d.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    QCOMPARE(cdefine(db->connection(), 205), QStringLiteral("1|1:1=100"));
    CondViewLib::CondViewC1 views;
    QCOMPARE(views.Rebuild(db->connection(), QStringLiteral("*")), 1);
    // The test has changed the demo data, so the database is set back for whoever uses it next.
    db->reset();
}

void tst_CondPick::save_stands_when_the_view_builder_cannot_be_made_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(":made"))) << e << true << QString();
        QTest::newRow(qPrintable(e + QStringLiteral(":cannot be made")))
            << e << false << QStringLiteral("オブジェクトを作成できません。");
        QTest::newRow(qPrintable(e + QStringLiteral(":made nothing"))) << e << false << QString();
    }
}

// The program's own rebuild makes the view builder by its name at each
// save. With the builder registered the views follow the saved conditions.
// One that cannot be made is shown in the save's error box, and the save
// still stands: the conditions are written, "10009" follows, and the views
// stay as they were until the next save.
void tst_CondPick::save_stands_when_the_view_builder_cannot_be_made()
{
    SHOP_TEST_SHARED_DB(db);
    QFETCH(bool, made);
    QFETCH(QString, cause);
    Ado::Connection& cn = db->connection();
    fixture(cn);
    // Women only (30: sex 2); customer 4 is deleted.
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 2 WHERE COND_ITEM_NO = 30"));
    // The views are built once with the condition on women in force. Their result differs from the
    // one without it by customer 3, and this is how stale views can be told from rebuilt ones
    // further down.
    CondViewLib::CondViewC1 views;
    QCOMPARE(views.Rebuild(cn, QStringLiteral("*")), 1);
    const QList<qint64> before{1, 2, 5};
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), before);

    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msg;
    Session s(db);
    // Takes the rebuild of the real program, which makes its builder by name, into the test's
    // session. The connection of the screen and the recorded switches stay those of the test.
    s.program.rebuildViews = SettingsProgram().rebuildViews;
    std::optional<Outside::ScopedRegistration<CondViewLib::CondViewC1>> unmade;
    // An optional holds the failing registration, so it can be left out for the good row and
    // removed in the middle of the test for the others.
    if (!made)
        unmade.emplace(CondViewLib::kCondViewProgId, [cause]() -> std::shared_ptr<CondViewLib::CondViewC1> {
            if (cause.isEmpty()) return nullptr;
            throw Platform::ComError(429, cause, CondViewLib::kCondViewProgId);
        });
    auto f = s.open();
    FormDriver d(f.get());
    d.focus(QStringLiteral("lst_WK_Choice"));
    d.child<QListWidget>(QStringLiteral("lst_WK_Choice"))->setCurrentRow(0);
    d.enter();   // item 30 goes back to the candidates
    d.fkey(1);

    // The condition is written in all three rows, whether or not the builder could be made: the
    // rows are saved before the views are rebuilt.
    QCOMPARE(cdefine(cn, 30), QStringLiteral("0|"));
    QVERIFY(f->SavedList());
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    if (made) {
        QCOMPARE(msg.Count(), 1);
        QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{1, 2, 3, 5}));
        return;
    }
    // Two boxes but one code: the error box of the failed rebuild comes first and has no message
    // code, which is why Codes() lists the closing message alone.
    QCOMPARE(msg.Count(), 2);
    const Platform::MessageRequest box = msg.Shown().first();
    QCOMPARE(box.title, QStringLiteral("CondDefF1:prf_Save Function"));
    // The number, then the builder's name on a line of its own before the cause.
    QVERIFY2(box.text.startsWith(QStringLiteral("429 : ") + CondViewLib::kCondViewProgId + QStringLiteral("\r\n")),
             qPrintable(box.text));
    if (!cause.isEmpty()) QVERIFY2(box.text.endsWith(cause), qPrintable(box.text));
    // The views still filter by the old condition, so customer 3 is missing from them although the
    // saved condition is gone.
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), before);

    // The builder back, the next save rebuilds the views.
    unmade.reset();
    msg.Clear();
    d.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{1, 2, 3, 5}));
}

void tst_CondPick::database_failures_refuse_to_open_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("failure");
    for (const QString& e : ShopTest::engines())
        for (const char* failure : {"empty CDEFINE", "unreachable DBPARMC"})
            QTest::newRow(qPrintable(e + u':' + QLatin1String(failure))) << e << QString::fromLatin1(failure);
}

// A definition screen without its database, or whose CDEFINE holds no
// rows, says 11004 and closes as it is shown.
void tst_CondPick::database_failures_refuse_to_open()
{
    QFETCH(QString, failure);
    SHOP_TEST_SHARED_DB(db);
    Platform::ScriptedMessageService msg;
    Session s(db);
    std::unique_ptr<ShopTest::TestSettings> settings;
    // In the other case the fixture is not called at all, so the connection opens but CDEFINE has
    // no rows. Both failures must give the same code.
    if (failure == u"unreachable DBPARMC") {
        fixture(db->connection());
        settings = std::make_unique<ShopTest::TestSettings>(
            QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/shop.db"));
        s.program = SettingsProgram();
    }
    auto f = s.open();
    QVERIFY(!f->LoadOk());
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("11004")});
    // The screen decides during its load that it cannot go on, but it closes when it is shown. The
    // driver shows it and lets the events run, and after that it must be gone.
    FormDriver d(f.get());
    d.settle();
    QVERIFY(!f->isVisible());
}

void tst_CondPick::quote_in_a_stored_text_cannot_break_the_views()
{
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    // A row written by other means than the dialog, which refuses quotes.
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_7 = 1, COND_COND_STR7 = 'ｻ''ｼ', "
                              "COND_FLG_8 = 1, COND_COND_STR8 = 'x'' OR ''1''=''1' WHERE COND_ITEM_NO = 510"));
    CondViewLib::CondViewC1 views;
    // A rebuild that returned an error or built broken SQL would be seen here already. The query
    // then finds customer 3, whose name is the text of slot 7, and nobody through slot 8, whose
    // text would match everyone if it were read as SQL.
    QCOMPARE(views.Rebuild(cn, QStringLiteral("*")), 1);
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), QList<qint64>{3});
}

// ------------------------------------------------------------ reference

struct Stored {
    // Number of the item whose definition row is prepared. Slots that are not listed keep neither
    // flag nor value.
    int item;
    QList<std::tuple<int, int, QString>> set;   // slot, value, text (flag 1)
};
Q_DECLARE_METATYPE(Stored)

void tst_CondPick::reference_texts_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    const QString b20(20, u' ');
    QTest::newRow("sex shown as one value") << Stored{30, {{1, 1, {}}}} << 1 << b20 + QStringLiteral("1：男性");
    QTest::newRow("sex not set") << Stored{30, {}} << 1 << b20 + QStringLiteral("設定無し");
    // The first half is filled up to 21 bytes and the second is left as long as it is, so the
    // expected text uses Fit21 for the first one alone.
    QTest::newRow("store range with names")
        << Stored{10, {{1, 1, {}}, {2, 3, {}}}} << 1
        << CondText::Fit21(QStringLiteral("001：本店")) + QStringLiteral(" ～ ") + QStringLiteral("003：北口店");
    // "005：X" takes 6 bytes and seven kanji 14, together 20. The eighth kanji would need bytes 21
    // and 22, so a blank stands in its place.
    QTest::newRow("a name cut inside a kanji")
        << Stored{10, {{1, 5, {}}}} << 1 << QStringLiteral("005：X一二三四五六七") + u' ' + QStringLiteral(" ～ ");
    QTest::newRow("ages as a range") << Stored{40, {{11, 20, {}}, {12, 30, {}}}} << 6
                                     << QStringLiteral("20 才                 ～ 30 才");
    QTest::newRow("months as two values") << Stored{40, {{7, 20, {}}, {8, 30, {}}}} << 4
                                          << QStringLiteral("20 月                 ， 30 月");
    // 102 is laid out as 0102 and split into month 1 and day 2. With no upper bound the line ends
    // after the wave.
    QTest::newRow("birthday from alone") << Stored{40, {{5, 102, {}}}} << 3 << QStringLiteral("1 月2 日              ～ ");
    QTest::newRow("birth date in the era") << Stored{40, {{1, 19900315, {}}}} << 1
                                           << CondText::Fit21(QStringLiteral("平成02年03月15日")) + QStringLiteral(" ～ ");
    // Stored in hundredths: -125 divided by 100 is -1.25.
    QTest::newRow("decimal") << Stored{400, {{1, -125, {}}}} << 1 << CondText::Fit21(QStringLiteral("-1.25")) + QStringLiteral(" ～ ");
    // The missing lower bound leaves 21 blanks, so the wave stands in the same column as in lines
    // that have both bounds.
    QTest::newRow("only the second slot") << Stored{430, {{2, 5000, {}}}} << 1
                                          << QString(21, u' ') + QStringLiteral(" ～ 5,000");
    QTest::newRow("dates western") << Stored{100, {{1, 20240131, {}}}} << 1
                                   << CondText::Fit21(QStringLiteral("2024年01月31日")) + QStringLiteral(" ～ ");
    QTest::newRow("voucher state under its name")
        << Stored{460, {{2, 2, {}}}} << 2 << QString(12, u' ') + QStringLiteral("  発行済    ") + QString(24, u' ');
    // No slot is set, yet the names are shown. Codes 1 and 2 have names in the list; 3 and 4 show
    // their numbers in full width and are shifted by one blank.
    QTest::newRow("voucher names") << Stored{460, {}} << 1
                                   << QStringLiteral("　春      　　夏      　　 ０３     　 ０４     ");
    QTest::newRow("postal code with its address") << Stored{60, {{1, 1000001, {}}}} << 1
                                                  << QStringLiteral("100-0001：東京都千代") + u' ' + QStringLiteral(" ～ ");   // cut at 21 bytes
    QTest::newRow("text patterns") << Stored{510, {{7, 0, QStringLiteral("ｶ%")}, {8, 0, QStringLiteral("ｱ")}}} << 4
                                   << CondText::Fit21(QStringLiteral("ｶ%")) + QStringLiteral(" ， ｱ");
}

void tst_CondPick::reference_texts()
{
    QFETCH(Stored, stored);
    QFETCH(int, line);
    QFETCH(QString, text);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    // The set flag always comes first, so the item is chosen even when a row lists no slots.
    QStringList sets{QStringLiteral("COND_SET_FLG = 1")};
    // The text is put in by the last arg call. A percent sign inside it, as in ｶ%, can then no
    // longer be taken for a place marker.
    for (const auto& [slot, value, str] : stored.set)
        sets << QStringLiteral("COND_FLG_%1 = 1, COND_COND_%1 = %2, COND_COND_STR%1 = %3").arg(slot).arg(value).arg(Sql::TextOrNull(str));
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET ") + sets.join(u',') + QStringLiteral(" WHERE COND_ITEM_NO = ")
               + Sql::Integer(stored.item));
    Platform::ScriptedMessageService msg;
    Session s(db);
    // The constructor runs the whole load, so the rows can be read right away without showing the
    // screen.
    CondPickF1 f(s.program);
    QCOMPARE(f.keyHandlerName(), QStringLiteral("FuncKeyBarU11_KeyClick"));
    QCOMPARE(f.Rows().size(), size_t(1));
    QCOMPARE(f.Rows()[0].lines[size_t(line)], text);
    QCOMPARE(msg.Codes(), QStringList{});
}

void tst_CondPick::reference_grid()
{
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1 WHERE COND_ITEM_NO IN (40, 10, 30, 460)"));
    // 460 without its master definition; 999 with neither catalogue row nor
    // definition, after an item whose definition was read.
    cn.Execute(QStringLiteral("DELETE FROM MITEMDFN WHERE H_ITEM_NO = 12"));
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG) VALUES (999, 1)"));
    // Item 120 gets the master number 11 and kind 0. Its name on the screen therefore has to come
    // from the definition, 購入品目, and not from the catalogue, which says ポイント.
    cn.Execute(QStringLiteral("INSERT INTO CCNDITEM (NO, ITEM_NO, FIELD_NM, ZOKUSEI, ITEM_NM, HYOKBN) VALUES "
                              "(120, '11', 'CUBS_FREE_2', 0, 'ポイント', 0)"));
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG, COND_FLG_1, COND_COND_1) VALUES (120, 1, 1, 7)"));
    Platform::ScriptedMessageService msg;
    Session s(db);
    CondPickF1 f(s.program);
    FormDriver d(&f);
    Platform::FlexGrid* g = f.Grid();
    // Four items chosen in the fixture's catalogue plus 120 and 999 make six rows, in the order of
    // their numbers: 10, 30, 40, 120, 460, 999.
    QCOMPARE(g->Rows(), 6);
    QStringList names;
    for (int r = 0; r < g->Rows(); ++r) names << g->TextMatrix(r, 0);
    // Item 460 has lost its definition and shows the fixed name. Item 999 has no catalogue row
    // either and stays without a name; the title read for item 120 must not turn up in one of
    // these rows.
    QCOMPARE(names, (QStringList{QStringLiteral("店舗"), QStringLiteral("性別"), QStringLiteral("生年月日"),
                                 QStringLiteral("購入品目"), QStringLiteral("企画No"), QString()}));
    // The missing definition is reported once, for 460. Item 999 is not among the numbers that
    // have a definition, so nothing is missed there.
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10007")});
    QCOMPARE(f.Rows()[3].lines[1], QStringLiteral("７"));
    // Nine characters are taken: a full-width blank, a blank, two full-width digits and five
    // blanks, which is one entry of the name row and 12 bytes wide.
    QCOMPARE(f.Rows()[4].lines[1].left(9), QStringLiteral("　 ０１     "));
    // The left cell is made of four lines joined by line breaks. Three of them are empty here, so
    // the three breaks remain at the end of the text.
    QCOMPARE(g->TextMatrix(1, 1), QString(20, u' ') + QStringLiteral("設定無し\n\n\n"));
    // The condition lines are laid out in bytes: in the grid's font every
    // line is as wide as its bytes, a full-width character two cells.
    const QFontMetrics cells(g->font());
    for (const auto& row : f.Rows())
        for (const QString& line : row.lines)
            QVERIFY2(cells.horizontalAdvance(line) == Common::LenB(line) * cells.horizontalAdvance(QLatin1Char('0')),
                     qPrintable(line));
    QVERIFY(qAbs(g->RowHeight(0) - 1175) < 15);   // whole pixels
    QVERIFY(qAbs(g->ColWidth(1) - 5950) < 15);
    // The name centred and the conditions left, from the top of the cell.
    QCOMPARE(g->item(0, 0)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignTop));
    QCOMPARE(g->item(0, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignTop));
    QCOMPARE(g->item(0, 2)->textAlignment(), int(Qt::AlignLeft | Qt::AlignTop));
    // Key 04 asks for the definition screen, which is recorded as 1.
    d.fkey(4);
    QCOMPARE(s.switched, QList<int>{1});
}

// A database that cannot be opened or read: the database-error box with
// its code, source and error, an empty grid, and keys 4 and 12 still work.
void tst_CondPick::reference_failures_keep_the_screen_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("error");   // in the box's text
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* failure, const char* code, const char* source, const char* error) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(failure)))
                << e << QString::fromLatin1(failure) << QString::fromLatin1(code) << QString::fromLatin1(source)
                << QString::fromUtf8(error);
        };
        row("unreachable DBPARMC", "11004", "CondPick.prf_init_dbopen", "エラー：");
        row("catalogue unreadable", "11001", "CondPick.prf_TempCondDefine_Set", "エラー：-2147217900");
        // 101 items are added to the one already chosen, so the 102nd stops the load. Its error
        // number 9 is the one CondPickF1 raises itself.
        row("102 chosen items", "11001", "CondPick.prf_TempCondDefine_Set", "エラー：9 : ");
    }
}

void tst_CondPick::reference_failures_keep_the_screen()
{
    QFETCH(QString, failure);
    QFETCH(QString, code);
    QFETCH(QString, source);
    QFETCH(QString, error);
    // This test drops a table and fills CDEFINE far beyond the fixture, so it takes a database of
    // its own instead of the shared one.
    SHOP_TEST_DB(db);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1 WHERE COND_ITEM_NO = 10"));
    Session s(db.get());
    std::unique_ptr<ShopTest::TestSettings> settings;
    if (failure == u"unreachable DBPARMC") {
        settings = std::make_unique<ShopTest::TestSettings>(
            QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/shop.db"));
        s.program = SettingsProgram();
        // The program made from the settings has no show function, so the recording one is put in
        // again; key 04 is pressed at the end of this case as well.
        s.program.show = [&s](CondScreen sc) { s.switched << int(sc); };
    } else if (failure == u"catalogue unreadable") {
        cn.Execute(QStringLiteral("DROP TABLE CCNDITEM"));
    } else {
        for (int no = 1000; no < 1101; ++no)
            cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG) VALUES (%1, 1)").arg(no));
    }
    Platform::ScriptedMessageService msg;
    CondPickF1 f(s.program);
    FormDriver d(&f);
    // One failure, one box: the load stops at the first error and does not report what follows
    // from it.
    QCOMPARE(msg.Codes(), QStringList{code});
    QCOMPARE(msg.Last().kind, QStringLiteral("dberror"));
    QCOMPARE(msg.Last().source, source);
    QVERIFY2(msg.Last().text.contains(error), qPrintable(msg.Last().text));
    // In the case with 102 items 101 rows had already been read when the error came. They are
    // thrown away, since a list that is silently cut short would look complete.
    QCOMPARE(f.Grid()->Rows(), 0);
    QVERIFY(f.keyBar()->ButtonEnabled(4) && f.keyBar()->ButtonEnabled(12));
    d.fkey(4);
    QCOMPARE(s.switched, QList<int>{1});
}

void tst_CondPick::components_that_cannot_be_made_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("progId");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    QTest::addColumn<QString>("step");
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* tag, const char* progId, const char* cause, const char* step) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(tag))) << e << QString::fromLatin1(progId)
                                                                     << QString::fromUtf8(cause) << QString::fromLatin1(step);
        };
        // The rows cover the components by the moment they are needed: the messages at the start
        // and on the reference screen, the store master on both screens, the code lists on the
        // definition screen. A cause left empty means a creator that returns nothing.
        row("messages at the start", "SysCommon.SysCommonC1", "オブジェクトを作成できません。", "start");
        row("messages of the reference screen", "SysCommon.SysCommonC1", "", "reference");
        row("store master of the reference screen", "MasterLib.MasterLibC2", "ファイルが見つかりません。", "reference");
        row("code lists of the definition screen", "MasterLib.MasterLibC6", "オブジェクトを作成できません。",
            "definition");
        row("store master of the definition screen", "MasterLib.MasterLibC2", "", "definition");
    }
}

// The components the program makes by their names: the common services as
// it starts (held for its life, every coded message of the definition
// screen), the reference screen's messages where it needs them, and the
// masters of both screens as they load. One that cannot be made is named
// (the number, then the name and the cause on two lines): the start ends
// in its box; the reference screen's load names it in its box and stays
// with its grid empty, keys 4 and 12 working; the definition screen's load
// names it in its box, not as a database that cannot be reached, and the
// screen closes as it is shown. With the component back all goes through.
void tst_CondPick::components_that_cannot_be_made()
{
    QFETCH(QString, progId);
    QFETCH(QString, cause);
    QFETCH(QString, step);
    SHOP_TEST_DB(db);
    fixture(db->connection());
    db->connection().Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1 WHERE COND_ITEM_NO = 10"));
    Session s(db.get());
    Platform::ScriptedMessageService msg;
    const QString named = QStringLiteral("429 : ") + ShopTest::UnmadeDescription(progId, cause);
    // One function plays both faults. It either returns a null pointer, as a creator that makes
    // nothing, or raises error 429 with the cause of the row.
    auto failing = [progId, cause]() -> std::shared_ptr<void> {
        if (cause.isEmpty()) return nullptr;
        throw Platform::ComError(429, cause, progId);
    };
    // The three registrations have different types, so they are held behind a shared pointer to
    // void, which still runs the right destructor on reset. The function is called on the spot,
    // and its result lasts until the component is to come back.
    auto unmade = [&]() -> std::shared_ptr<void> {
        if (progId == u"SysCommon.SysCommonC1")
            return std::make_shared<Outside::ScopedRegistration<SysCommon::SysCommonC1>>(
                progId, [failing] { return std::static_pointer_cast<SysCommon::SysCommonC1>(failing()); });
        if (progId == u"MasterLib.MasterLibC2")
            return std::make_shared<Outside::ScopedRegistration<Outside::MasterLibC2>>(
                progId, [failing] { return std::static_pointer_cast<Outside::MasterLibC2>(failing()); });
        return std::make_shared<Outside::ScopedRegistration<Outside::MasterLibC6>>(
            progId, [failing] { return std::static_pointer_cast<Outside::MasterLibC6>(failing()); });
    }();

    if (step == u"start") {
        QVERIFY(!pus_StartCommonServices());
        QCOMPARE(msg.Count(), 1);
        QCOMPARE(msg.Last().title, QStringLiteral("CondDefH1:Main Sub"));
        QCOMPARE(msg.Last().text, named);
        unmade.reset();
        msg.Clear();
        int made = 0;
        // Counts how often the component is made. Two messages are shown after one start, and the
        // counter must stand at 1, as the start keeps the object it made.
        Outside::ScopedRegistration<SysCommon::SysCommonC1> counted(progId, [&made] {
            ++made;
            return std::make_shared<SysCommon::SysCommonC1>();
        });
        QVERIFY(pus_StartCommonServices());
        pus_MsgDsp(QStringLiteral("10009"));
        pus_MsgDsp(QStringLiteral("11015"));
        QCOMPARE(made, 1);
        QCOMPARE(msg.Codes(), (QStringList{"10009", "11015"}));
        return;
    }
    if (step == u"reference") {
        {
            CondPickF1 f(s.program);
            // The box of the load is the only sign of the failure. Grid and keys are checked as
            // well, because the screen has to stay usable for switching and ending.
            QCOMPARE(msg.Count(), 1);
            QCOMPARE(msg.Last().title, QStringLiteral("CondPickF1:Form_Load Event"));
            QCOMPARE(msg.Last().text, named);
            QCOMPARE(f.Grid()->Rows(), 0);
            QVERIFY(f.keyBar()->ButtonEnabled(4) && f.keyBar()->ButtonEnabled(12));
        }
        unmade.reset();
        msg.Clear();
        CondPickF1 f(s.program);
        QVERIFY(msg.Codes().isEmpty());
        QCOMPARE(f.Grid()->Rows(), 1);
        return;
    }
    {
        auto f = s.open();
        QCOMPARE(msg.Count(), 1);
        // The box was counted above but has no message code. A code such as 11004 would wrongly
        // tell the clerk that the database could not be reached.
        QCOMPARE(msg.Codes(), QStringList());
        QCOMPARE(msg.Last().title, QStringLiteral("CondDefF1:Form_Load Event"));
        QCOMPARE(msg.Last().text, named);
        QVERIFY(!f->LoadOk());
        FormDriver d(f.get());
        d.settle();
        QVERIFY(!f->isVisible());
    }
    unmade.reset();
    msg.Clear();
    // After the component is back a new screen has to be opened, since the first one has closed
    // itself.
    auto f = s.open();
    QVERIFY(msg.Codes().isEmpty());
    QVERIFY(f->LoadOk());
}

void tst_CondPick::screenshots()
{
    SHOP_TEST_SHARED_DB(db);
    // The pictures do not depend on the database engine, so the run on the second engine is left
    // out.
    if (db->engine() != Ado::Engine::SQLite) QSKIP("once is enough");
    const Common::ClockOverride clock(kToday);
    fixture(db->connection());
    Ado::Connection& cn = db->connection();
    // Values are chosen so that the pictures show something in each kind of dialog: ranges, ages
    // with a birth date, a voucher state and a choice from a list.
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 1, COND_FLG_2 = 1, COND_COND_2 = 3 "
                              "WHERE COND_ITEM_NO IN (10, 430)"));
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_11 = 1, COND_COND_11 = 20, COND_FLG_12 = 1, "
                              "COND_COND_12 = 29, COND_FLG_1 = 1, COND_COND_1 = 19900315 WHERE COND_ITEM_NO = 40"));
    cn.Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_2 = 1, COND_COND_2 = 2 WHERE COND_ITEM_NO IN (460, 30)"));
    const QString dir = qEnvironmentVariable("COND_SHOTS");
    // Without the folder in the environment there is nowhere to save, and an ordinary test run
    // skips the pictures.
    if (dir.isEmpty()) QSKIP("COND_SHOTS names the folder of the pictures");
    Platform::ScriptedMessageService msg;
    Session s(db);
    {
        CondPickF1 f(s.program);
        FormDriver d(&f);
        f.resize(1024, 768);
        d.settle();
        f.grab().save(dir + QStringLiteral("/reference.png"));
    }
    auto f = s.open();
    FormDriver d(f.get());
    f->resize(1024, 768);
    d.settle();
    f->grab().save(dir + QStringLiteral("/definition.png"));
    // One item for each of the eleven dialogs. The dialogs are left with key 12, which puts the
    // item back, so one picture has no influence on the next.
    for (int item : {100, 40, 30, 35, 400, 10, 430, 95, 470, 460, 510}) {
        CondDefDialog* dlg = openItem(*f, d, item);
        QVERIFY(dlg);
        dlg->resize(1024, 768);
        d.settle();
        dlg->grab().save(dir + QStringLiteral("/%1.png").arg(dlg->objectName()));
        FormDriver dd(dlg, false);
        dd.fkey(12);
        dd.settle();
    }
}

void tst_CondPick::wheel_turns_only_the_list_the_clerk_is_in_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("at");      // where the clerk is
    QTest::addColumn<QString>("typed");   // typed there first
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("row");     // the item's row once stored
    const struct {
        const char* name;
        int item;
        const char* at;
        const char* typed;
        const char* list;
        const char* row;
    } rows[] = {
        {"ages, over the first era list", 40, "TXT_Age1", "20", "CMB_GYGengo1", "1|11:1=20"},
        {"ages, over the second era list", 40, "TXT_Age1", "20", "CMB_GYGengo2", "1|11:1=20"},
        {"ages, over the birth date's era box", 40, "TXT_Age1", "20", "ocx_Tab2_Data_1", "1|11:1=20"},
        {"fiscal year, over its era list", 95, "ocx_Tab9_Nend_1", "15", "cmb_Tag9_Geng_1", "1|1:1=2003"},
        {"fiscal year, over the other era list", 95, "ocx_Tab9_Nend_1", "15", "cmb_Tag9_Geng_2", "1|1:1=2003"},
        {"voucher state, over the next state", 460, "cmb_Event_1", "", "cmb_Event_2", "1|1:1=4"},
        // The list the clerk is in turns: two notches down, 女性.
        {"sex, in its list", 30, "cmb_Tab3_Data_1", "", "cmb_Tab3_Data_1", "1|1:1=2"},
    };
    // Crosses the rows with the engines, since the row written to the database is part of the
    // check.
    for (const QString& e : ShopTest::engines())
        for (const auto& r : rows)
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(r.name)))
                << e << r.item << QString::fromLatin1(r.at) << QString::fromLatin1(r.typed) << QString::fromLatin1(r.list)
                << QString::fromLatin1(r.row);
}

// A condition dialog, the mouse wheel turned over one of its choice lists:
// over a list the clerk is not in, a notch down and a notch up change no
// list, move no focus and bring no box; the list the clerk is in turns. The
// item is stored as the clerk chose it.
void tst_CondPick::wheel_turns_only_the_list_the_clerk_is_in()
{
    QFETCH(int, item);
    QFETCH(QString, at);
    QFETCH(QString, typed);
    QFETCH(QString, list);
    QFETCH(QString, row);
    SHOP_TEST_SHARED_DB(db);
    const Common::ClockOverride clock(kToday);
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    QWidget* here = named(dlg, at.toLatin1().constData());
    focusIn(dd, here);
    // The voucher row starts with a state chosen by four Down keys, so there is something to lose
    // if the wheel turned the wrong list.
    if (item == 460)
        for (int i = 0; i < 4; ++i) dd.key(Qt::Key_Down);   // 回収済
    dd.type(typed);
    QWidget* focus = QApplication::focusWidget();
    QWidget* over = named(dlg, list.toLatin1().constData());
    // For the birth date the wheel is turned over the era box inside the field, the only part of
    // it that is a list.
    if (auto* u4 = qobject_cast<InputFieldCtl::InputFieldU4*>(over)) over = u4->eraBox();
    QVERIFY(over && over->isVisible());
    // Takes the names and texts of all combo boxes in the dialog, so a list that turns by mistake
    // is found even if it is not the one under the pointer.
    const auto shown = [dlg] {
        QStringList out;
        for (QComboBox* c : dlg->findChildren<QComboBox*>())
            out << c->objectName() + u'=' + c->currentText();
        return out;
    };
    const QStringList before = shown();
    // Over another list one notch goes down and one up. Together they would end where they began,
    // so the lists are compared after every single notch.
    const QList<int> notches = at == list ? QList<int>{-1, -1} : QList<int>{-1, 1};
    for (int n : notches) {
        Platform::Testing::TurnWheel(over, n);
        QCOMPARE(QApplication::focusWidget(), focus);
        QCOMPARE(msg.Codes(), QStringList());
        // Over a list the clerk is not in, not a notch turns it.
        if (at != list)
            QCOMPARE(shown(), before);
    }
    // Two notches down go from 設定無し over 男性 to 女性, just as two Down keys do.
    if (at == list)
        QCOMPARE(dd.text(list), QStringLiteral("女性"));
    dd.fkey(1);
    dd.settle();
    QVERIFY2(!dlg->isVisible(), qPrintable(msg.Codes().join(u',')));
    d.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    QCOMPARE(cdefine(db->connection(), item), row);
}

QTEST_MAIN(tst_CondPick)
#include "tst_condpick.moc"

// ------------------------------------------------------------ channels

namespace {

// The columns shared by the four channel tables. Their order has to match the values that
// channel() streams in, because a Qt Test row fills them by position.
void channelColumns()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");   // keys first (prepareKeys)
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");    // the field afterwards
    QTest::addColumn<QString>("row");      // CDEFINE after key 01 and the save
}

void channel(const char* name, int item, const char* field, const char* before, const char* way, const char* text,
             const char* shown, const char* row)
{
    // The field names are plain ASCII, whereas the typed and expected texts may be Japanese and
    // are read as UTF-8.
    for (const QString& e : ShopTest::engines())
        QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(name)))
            << e << item << QString::fromLatin1(field) << QString::fromUtf8(before) << QString::fromUtf8(way)
            << QString::fromUtf8(text) << QString::fromUtf8(shown) << QString::fromUtf8(row);
}

} // namespace

// Every way text reaches a box gives what typing it gives, and what is
// stored is what the box then shows.
void tst_CondPick::channels()
{
    QFETCH(int, item);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, row);
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    focusIn(dd, named(dlg, qPrintable(field)));
    // The keys that set up text, caret and selection come first, then the text arrives in the way
    // the row names. What is shown is compared before key 01, so a field that corrects itself only
    // when stored would be found.
    prepareKeys(dd, before);
    arriveBy(dd, way, text);
    QCOMPARE(shownText(dlg, field), shown);
    dd.fkey(1);
    dd.settle();
    QVERIFY2(!dlg->isVisible(), qPrintable(msg.Codes().join(u',')));
    d.fkey(1);
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    // The stored row is compared after the save of the whole definition, so a text that was
    // refused on the screen cannot have slipped into the database either.
    QCOMPARE(cdefine(db->connection(), item), row);
}

void tst_CondPick::date_range_channels_data()
{
    channelColumns();
    // What an empty masked date box displays: four blanks, then two and two, with the literals
    // between them.
    const char* empty = "    年  月  日";
    // "5*" types a 5 and selects it. The paste holds characters that the field does not take, so
    // it is refused as a whole; the selected 5 must not be deleted on the way.
    channel("month: a paste of letters and a sign takes nothing", 100, "TXT_Month1", "5*", "Ctrl+V", "ab-7", "5", "1|5:1=5");
    channel("month: a paste of a digit over the selection", 100, "TXT_Month1", "5*", "Shift+Insert", "7", "7", "1|5:1=7");
    channel("month: the edit menu offers no paste", 100, "TXT_Month2", "", "edit menu", "7", "", "1|");
    // The digits look like a year but are full-width characters, and the field takes plain ones.
    // The row below commits the same year in plain digits and gets it in.
    channel("year: full-width digits committed are refused", 100, "TXT_Year1", "", "input method", "２００５", "", "1|");
    channel("year: digits committed as typed", 100, "TXT_Year1", "", "input method", "2005", "2005", "1|3:1=2005");
    // A year has four places. The pasted text is not cut down to them but refused, since the first
    // four of five digits would be a different year.
    channel("year: five digits pasted take nothing", 100, "TXT_Year2", "", "Ctrl+V", "20051", "", "1|");
    channel("year: a drop takes nothing", 100, "TXT_Year1", "", "drop", "2005", "", "1|");
    // Ctrl+X arrives as a control character and does not cut, so the selected 12 stays in the
    // field and is stored.
    channel("day: Ctrl+X is a control character", 100, "TXT_Day1", "12*", "Ctrl+X", "", "12", "1|7:1=12");
    channel("day: the middle button pastes as typed", 100, "TXT_Day2", "", "middle button", "31", "31", "1|8:1=31");
    // Home and Shift+Right select the 1 of 12, and Delete takes just that away. Deleting works,
    // unlike cutting.
    channel("day: Delete over the selection", 100, "TXT_Day1", "12<)", "Delete", "", "2", "1|7:1=2");
    // The digits fill the mask in order, and the literals appear between them. The next row shows
    // that the same date with slashes is not fitted into the mask.
    channel("date: eight digits pasted", 100, "msk_Tab1_Date_1", "", "Ctrl+V", "20030102", "2003年01月02日",
            "1|1:1=20030102");
    channel("date: a paste with separators takes nothing", 100, "msk_Tab1_Date_1", "", "Ctrl+V", "2003/01/02", empty, "1|");
    channel("date: full-width digits committed are refused", 100, "msk_Tab1_Date_2", "", "input method", "２００３０１０２",
            empty, "1|");
    channel("date: a drop takes nothing", 100, "msk_Tab1_Date_1", "", "drop", "20030102", empty, "1|");
}

void tst_CondPick::birthday_channels_data()
{
    channelColumns();
    // Ages have fewer than five places, so the paste is refused and the selected 30 stays. The two
    // digits in the next row fit and replace the selection.
    channel("age: five digits pasted take nothing", 40, "TXT_Age1", "30*", "Ctrl+V", "12345", "30", "1|11:1=30");
    channel("age: two digits pasted over the selection", 40, "TXT_Age1", "30*", "Shift+Insert", "45", "45", "1|11:1=45");
    channel("age: a drop takes nothing", 40, "TXT_Age2", "", "drop", "50", "", "1|");
    // 30 is typed, selected and overwritten with 5. An undo would bring the 30 back; here the key
    // arrives as a control character and the 5 stays.
    channel("age: Ctrl+Z is a control character", 40, "TXT_Age1", "30*5", "Ctrl+Z", "", "5", "1|11:1=5");
    // Committed text is judged one character at a time, as if it were typed: the plain 1 is taken,
    // the full-width 2 behind it is dropped.
    channel("month: a commit as its keys typed", 40, "TXT_Month1", "", "input method", "1２", "1", "1|7:1=1");
    channel("day: Ctrl+X is a control character", 40, "TXT_Day1", "15*", "Ctrl+X", "", "15", "1|9:1=15");
    channel("day: Ctrl+Backspace is a control character", 40, "TXT_Day2", "28", "Ctrl+Backspace", "", "28", "1|10:1=28");
}

void tst_CondPick::decimal_channels_data()
{
    channelColumns();
    // The selection stands on the point of 1.5. Without the point the number would be 15, above
    // the bound of 9.75, so cutting and deleting in the next rows have to leave it alone as well.
    channel("410: Ctrl+X on the point", 410, "txt_Tab5_Data_1", "1.5<^)", "Ctrl+X", "", "1.5", "1|1:1=150");
    channel("410: Shift+Delete on the point", 410, "txt_Tab5_Data_1", "1.5<^)", "Shift+Delete", "", "1.5", "1|1:1=150");
    channel("410: Backspace on the point", 410, "txt_Tab5_Data_1", "1.5<^)", "Backspace", "", "1.5", "1|1:1=150");
    // End and Shift+Left select the 5. What remains is "1.", which is within the bound and is
    // stored as 100 hundredths.
    channel("410: Delete on the last digit", 410, "txt_Tab5_Data_1", "1.5>(", "Delete", "", "1.", "1|1:1=100");
    channel("410: Ctrl+Delete after the first digit", 410, "txt_Tab5_Data_1", "1.5<^", "Ctrl+Delete", "", "1.5",
            "1|1:1=150");
    channel("410: Ctrl+Backspace at the end", 410, "txt_Tab5_Data_1", "1.5", "Ctrl+Backspace", "", "1.5", "1|1:1=150");
    channel("410: Ctrl+K after the first digit", 410, "txt_Tab5_Data_2", "1.5<^", "Ctrl+K", "", "1.5", "1|2:1=150");
    // Pasted text is taken whole or not at all, so 9.8 leaves the field empty. Typed key by key,
    // the same number would leave "9.", as decimal_keys shows.
    channel("410: a paste beyond the bound takes nothing", 410, "txt_Tab5_Data_1", "", "Shift+Insert", "9.8", "", "1|");
    channel("410: a paste of the bound", 410, "txt_Tab5_Data_1", "", "Shift+Insert", "9.75", "9.75", "1|1:1=975");
    channel("410: Ctrl+V is dropped", 410, "txt_Tab5_Data_1", "", "Ctrl+V", "5", "", "1|");
    // A commit is handled like single keys: the 1 is taken, the 2 would make 12, above the bound,
    // and is dropped.
    channel("410: a commit as its keys typed", 410, "txt_Tab5_Data_1", "", "input method", "12", "1", "1|1:1=100");
    channel("410: full-width digits committed are refused", 410, "txt_Tab5_Data_1", "", "input method", "１", "", "1|");
    channel("410: a drop takes nothing", 410, "txt_Tab5_Data_3", "", "drop", "5", "", "1|");
    channel("410: the middle button pastes as typed", 410, "txt_Tab5_Data_1", "", "middle button", "5", "5", "1|1:1=500");
    channel("410: the edit menu offers no paste", 410, "txt_Tab5_Data_1", "", "edit menu", "5", "", "1|");
    // Item 70 knows no decimal point, and a paste that contains one is refused completely. Typing
    // it would drop the point and give 15.
    channel("70: a paste with a point takes nothing", 70, "txt_Tab5_Data_1", "", "Shift+Insert", "1.5", "", "1|");
    // Item 400 has a negative side, so the sign may come in with a paste. The value is stored as
    // -125.
    channel("400: a negative paste", 400, "txt_Tab5_Data_1", "", "Shift+Insert", "-1.25", "-1.25", "1|1:1=-125");
}

void tst_CondPick::number_field_channels_data()
{
    channelColumns();
    channel("numbers: Ctrl+V is dropped", 35, "ocx_Tab4_Data_1", "", "Ctrl+V", "12", "", "1|");
    channel("numbers: so is every other paste", 35, "ocx_Tab4_Data_1", "", "Shift+Insert", "12", "", "1|");
    // The letter between the digits is dropped and the two digits are kept, as they would be if
    // the three keys had been pressed.
    channel("numbers: a commit as its keys typed", 35, "ocx_Tab4_Data_1", "", "input method", "1a2", "12", "1|1:1=12");
    // The field shows the bare 2, because the padding to 002 comes when the field is left. Key 01
    // stores the number all the same.
    channel("codes: a paste named from the master", 10, "ocx_Tab6_Data_1", "", "Ctrl+V", "2", "2", "1|1:1=2");
    channel("codes: a drop takes nothing", 10, "ocx_Tab6_Data_1", "", "drop", "2", "", "1|");
    // The four digits replace the eight that are selected. Length is judged by the resulting text,
    // since eight plus four would not fit.
    channel("amounts: a paste over the selection", 430, "ocx_Tab7_Data_1", "12345678*", "Shift+Insert", "1234", "1234",
            "1|1:1=1234");
    channel("amounts: nine digits pasted take nothing", 430, "ocx_Tab7_Data_1", "", "Ctrl+V", "123456789", "", "1|");
    channel("amounts: no minus committed", 430, "ocx_Tab7_Data_1", "", "input method", "-5", "5", "1|1:1=5");
    channel("bought codes: a 7 committed is refused", 470, "ocx_Tab10_Data_1", "", "input method", "7", "", "1|");
    channel("bought codes: a 1 pasted", 470, "ocx_Tab10_Data_1", "", "Ctrl+V", "1", "1", "1|1:1=1");
    // The field has room for one character and already holds a 0 that is not selected, so the
    // pasted 1 finds no place and the 0 is stored.
    channel("bought codes: a second character pasted is refused", 470, "ocx_Tab10_Data_1", "0", "Shift+Insert", "1", "0",
            "1|1:1=0");
    // The era beside the field is 平成 when the dialog opens, so 15 is stored as 2003. The year 1 in
    // the next row gives 1989.
    channel("fiscal year: a paste", 95, "ocx_Tab9_Nend_1", "", "Ctrl+V", "15", "15", "1|1:1=2003");
    channel("fiscal year: a commit as its keys typed", 95, "ocx_Tab9_Nend_1", "", "input method", "1５", "1", "1|1:1=1989");
}

// ------------------------------------------------------------ entry

void tst_CondPick::entry_selects_the_whole_text_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");   // "open", "Enter", "Tab", "Shift+Tab", "click"
    // The rows cover the ways into a field: opening the dialog, Enter, Tab, Shift+Tab and a click.
    // Whichever it is, the text must be selected so that the next key replaces it.
    QTest::newRow("date From on opening") << 100 << "msk_Tab1_Date_1" << "open";
    QTest::newRow("date To by Enter") << 100 << "msk_Tab1_Date_2" << "Enter";
    QTest::newRow("date To by Tab") << 100 << "msk_Tab1_Date_2" << "Tab";
    QTest::newRow("date From by Shift+Tab") << 100 << "msk_Tab1_Date_1" << "Shift+Tab";
    QTest::newRow("date To by a click") << 100 << "msk_Tab1_Date_2" << "click";
    QTest::newRow("month by a click") << 100 << "TXT_Month1" << "click";
    QTest::newRow("age by a click") << 40 << "TXT_Age1" << "click";
    QTest::newRow("decimal by a click") << 410 << "txt_Tab5_Data_2" << "click";
}

void tst_CondPick::entry_selects_the_whole_text()
{
    QFETCH(int, item);
    QFETCH(QString, field);
    QFETCH(QString, how);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    // One statement prepares both items. Slots 1 and 2 fill the date boxes of item 100, slot 5 its
    // month, and slot 11 is the age of item 40.
    db->connection().Execute(QStringLiteral(
        "UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 20030102, COND_FLG_2 = 1, "
        "COND_COND_2 = 20031231, COND_FLG_5 = 1, COND_COND_5 = 3, COND_FLG_11 = 1, COND_COND_11 = 30 WHERE COND_ITEM_NO IN (100, 40)"));
    db->connection().Execute(QStringLiteral(
        "UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_2 = 1, COND_COND_2 = 125 WHERE COND_ITEM_NO = 410"));
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    auto* box = dd.child<QLineEdit>(field);
    QVERIFY(box);
    if (how == QLatin1String("Enter")) {
        dd.enter();
    } else if (how == QLatin1String("Tab")) {
        dd.tab();
    } else if (how == QLatin1String("Shift+Tab")) {
        // The field is the first of the dialog and has the focus already. It is left with Tab and
        // entered again backwards.
        dd.tab();
        dd.backTab();
    } else if (how == QLatin1String("click")) {
        // The click lands inside the text, a third of the way along the box. A plain line edit
        // would put the caret there and drop the selection.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 3, box->height() / 2));
        dd.settle();
    }
    QVERIFY(box->hasFocus());
    // An empty box would pass the two comparisons below without any selection, so it is made sure
    // that there is text.
    QVERIFY(!box->displayText().trimmed().isEmpty());
    QCOMPARE(box->selectionStart(), 0);
    QCOMPARE(box->selectionEnd(), int(box->displayText().size()));
    QCOMPARE(msg.Count(), 0);
}

void tst_CondPick::input_method_of_the_value_fields_data()
{
    QTest::addColumn<QString>("field");
    // The first and the last of the sixteen fields stand for the whole row of them.
    QTest::newRow("first") << "ocx_Tab4_Data_1";
    QTest::newRow("last") << "ocx_Tab4_Data_16";
}

// The number fields of kind 4 tell the platform's input method that they
// take none when they have the focus (a commit all the same goes nowhere:
// number_field_channels).
void tst_CondPick::input_method_of_the_value_fields()
{
    QFETCH(QString, field);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, 35);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    focusIn(dd, dd.child(field));
    QVERIFY2(dd.hasFocus(field), qPrintable(dd.focusName()));
    // Asks the focused object the same question the platform asks before it offers an input
    // method. The answer has to be false for a field that takes digits only.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(QApplication::focusObject(), &query);
    QVERIFY(!query.value(Qt::ImEnabled).toBool());
    QCOMPARE(msg.Count(), 0);
}

// ------------------------------------------------------------ era boxes

void tst_CondPick::era_boxes_pass_only_their_keys_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("start");   // the era shown first: 0 平成, 1 令和
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("era");
    QTest::addColumn<QString>("focus");
    const QString one = QStringLiteral("cmb_Tag9_Geng_1"), two = QStringLiteral("cmb_Tag9_Geng_2");
    // In the first box Down is dropped although the era below exists, while the second box lets
    // Down pass. Each of the two boxes has its own set of keys.
    QTest::newRow("Down in the first is dropped") << 1 << 0 << int(Qt::Key_Down) << 0 << one;
    QTest::newRow("End in the first is dropped") << 1 << 0 << int(Qt::Key_End) << 0 << one;
    QTest::newRow("PageDown in the first is dropped") << 1 << 0 << int(Qt::Key_PageDown) << 0 << one;
    // Starts at 令和, the lower entry. From 平成 the Home key would change nothing in any case, and
    // the row would prove nothing.
    QTest::newRow("Home in the first is dropped") << 1 << 1 << int(Qt::Key_Home) << 1 << one;
    QTest::newRow("PageUp in the first is dropped") << 1 << 1 << int(Qt::Key_PageUp) << 1 << one;
    // Up is the way to the earlier era in the first box and moves from 令和 to 平成.
    QTest::newRow("Up in the first passes") << 1 << 1 << int(Qt::Key_Up) << 0 << one;
    QTest::newRow("Down in the second passes") << 2 << 0 << int(Qt::Key_Down) << 1 << two;
    QTest::newRow("End in the second is dropped") << 2 << 0 << int(Qt::Key_End) << 0 << two;
    QTest::newRow("a letter is dropped") << 2 << 0 << int(Qt::Key_R) << 0 << two;
    QTest::newRow("Space is dropped") << 1 << 0 << int(Qt::Key_Space) << 0 << one;
    // Tab and Enter do not change the era but lead on to the year that belongs to the box, 1 or 2.
    QTest::newRow("Tab passes") << 1 << 0 << int(Qt::Key_Tab) << 0 << QStringLiteral("ocx_Tab9_Nend_1");
    QTest::newRow("Enter goes to the year") << 2 << 1 << int(Qt::Key_Return) << 1 << QStringLiteral("ocx_Tab9_Nend_2");
}

void tst_CondPick::era_boxes_pass_only_their_keys()
{
    QFETCH(int, box);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, era);
    QFETCH(QString, focus);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* dlg = openItem(*f, d, 95);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    auto* combo = dd.child<QComboBox>(QStringLiteral("cmb_Tag9_Geng_%1").arg(box));
    // The starting era is set directly, because the keys that could reach it are the ones being
    // tested.
    combo->setCurrentIndex(start);
    focusIn(dd, combo);
    dd.key(Qt::Key(key));
    QCOMPARE(combo->currentIndex(), era);
    // A dropped key must not open the list either, as Space and some others normally do in a combo
    // box.
    QVERIFY(!combo->view()->isVisible());
    QVERIFY(dd.hasFocus(focus));
    QCOMPARE(msg.Count(), 0);
}

// ------------------------------------------------------------ key 09

void tst_CondPick::key_09_empties_under_the_hourglass_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QString>("row");
    for (const QString& e : ShopTest::engines()) {
        // Slot 1 holds the focus and is stored empty, so cdefine leaves it out. Slot 3 keeps its
        // flag 1 while its value is gone, which gives "3:1=".
        QTest::newRow(qPrintable(e + QStringLiteral(":numbers")))
            << e << 35 << QStringLiteral("COND_FLG_1 = 1, COND_COND_1 = 7, COND_FLG_3 = 1, COND_COND_3 = 500") << "1|3:1=";
        // Here the focus is in the first pair and the value in slot 2. After key 09 the flag of
        // slot 2 remains without a value.
        QTest::newRow(qPrintable(e + QStringLiteral(":fiscal years")))
            << e << 95 << QStringLiteral("COND_FLG_2 = 1, COND_COND_2 = 2018") << "1|2:1=";
    }
}

// Key 09 looks the terminal's store up under the hourglass, shows its name
// on the key bar, and empties the item's values; key 01 then stores the
// field that holds the focus, and the flags of the others stay.
void tst_CondPick::key_09_empties_under_the_hourglass()
{
    QFETCH(int, item);
    QFETCH(QString, prepared);
    QFETCH(QString, row);
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    db->connection().Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, ") + prepared
                             + QStringLiteral(" WHERE COND_ITEM_NO = ") + Sql::Integer(item));
    Platform::ScriptedMessageService msg;
    Session s(db);
    auto f = s.open();
    // The wrapper is put in after the screen has loaded and before the dialog is opened, so it
    // hears the look-ups of the dialog alone.
    WaitNotingMasters masters(f->Shared().masters);
    f->Shared().masters = &masters;
    FormDriver d(f.get());
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    FormDriver dd(dlg, false);
    QVERIFY(!hourglass());
    dd.fkey(9);
    // Exactly one store was looked up, and the hourglass was showing at that moment. The next
    // check makes sure that it was taken away again.
    QCOMPARE(masters.waiting, QList<bool>{true});
    QVERIFY(!QApplication::overrideCursor());
    // The terminal code 001 from the session is the store 本店 in the master.
    QCOMPARE(dlg->keyBar()->TenpoName(), QStringLiteral("本店"));
    dd.fkey(1);
    dd.settle();
    QVERIFY2(!dlg->isVisible(), qPrintable(msg.Codes().join(u',')));
    d.fkey(1);
    QCOMPARE(cdefine(db->connection(), item), row);
    // Opened again, the dialog's key bar is as designed: no store name.
    QCOMPARE(openItem(*f, d, item), dlg);
    QCOMPARE(dlg->keyBar()->TenpoName(), QString());
    dd.fkey(12);
    dd.settle();
}

// The hourglass shows while a dialog is made and filled and while the set
// is written and the views rebuilt; the dialog and the boxes come under
// the normal pointer.
void tst_CondPick::open_and_save_under_the_hourglass()
{
    SHOP_TEST_SHARED_DB(db);
    fixture(db->connection());
    db->connection().Execute(QStringLiteral("UPDATE CDEFINE SET COND_SET_FLG = 1, COND_FLG_1 = 1, COND_COND_1 = 2 "
                                            "WHERE COND_ITEM_NO = 10"));
    Platform::ScriptedMessageService msg;
    Session s(db);
    QList<bool> rebuilding;
    // The original function is copied before program.rebuildViews is replaced, so the new one can
    // note the pointer and then call the old one without calling itself.
    const auto rebuild = s.program.rebuildViews;
    s.program.rebuildViews = [&](int site) {
        rebuilding << hourglass();
        rebuild(site);
    };
    auto f = s.open();
    WaitNotingMasters masters(f->Shared().masters);
    f->Shared().masters = &masters;
    FormDriver d(f.get());
    CondDefDialog* dlg = openItem(*f, d, 10);
    QVERIFY(dlg);
    // The fill names the stored store code.
    QCOMPARE(masters.waiting, QList<bool>{true});
    QVERIFY(!QApplication::overrideCursor());
    FormDriver dd(dlg, false);
    QCOMPARE(dd.text(QStringLiteral("lbl_Tab6_Data_1")), QStringLiteral("駅前店"));
    dd.fkey(12);
    dd.settle();
    d.fkey(1);
    // One rebuild, under the hourglass. The message that follows it comes after the pointer has
    // been set back.
    QCOMPARE(rebuilding, QList<bool>{true});
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(msg.Codes(), QStringList{QStringLiteral("10009")});
    QCOMPARE(cdefine(db->connection(), 10), QStringLiteral("1|1:1=2"));
}

// ------------------------------------------------------------ frame

void tst_CondPick::key_bar_and_fonts_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");   // a field whose font the dialog sets
    QTest::addColumn<double>("points");
    QTest::addColumn<QStringList>("labels");   // "name=caption" of labels of the dialog's label array
    const QStringList none;
    // The rows differ in what there is to compare: some dialogs are checked by their labels, some
    // by the font of one field, the rest by name and key bar alone.
    QTest::newRow("dates") << 100 << "CondDefF2" << QString() << 0.0
                           << QStringList{QStringLiteral("Label1_9=年"), QStringLiteral("Label1_10=～"),
                                          QStringLiteral("Label1_11=年"), QStringLiteral("Label1_12=月"),
                                          QStringLiteral("Label1_16=～"), QStringLiteral("Label1_17=日")};
    QTest::newRow("birthdays") << 40 << "CondDefF3" << QString() << 0.0
                               << QStringList{QStringLiteral("Label1_0="), QStringLiteral("Label1_1=年"),
                                              QStringLiteral("Label1_2=～"), QStringLiteral("Label1_3=年"),
                                              QStringLiteral("Label1_4=月"), QStringLiteral("Label1_5=日"),
                                              QStringLiteral("Label1_6=～"), QStringLiteral("Label1_8=日"),
                                              QStringLiteral("Label1_9=月"), QStringLiteral("Label1_15=才"),
                                              QStringLiteral("Label1_16=～"), QStringLiteral("Label1_17=才"),
                                              QStringLiteral("lbl_Tab2_FROMTO=～")};
    QTest::newRow("flags") << 30 << "CondDefF4" << QString() << 0.0 << none;
    QTest::newRow("numbers") << 35 << "CondDefF5" << QString() << 0.0 << none;
    QTest::newRow("decimals") << 410 << "CondDefF6" << QString() << 0.0 << none;
    // The last of the sixteen code fields is taken here; at 11.25 points its font is a little
    // smaller than the 12 points of the other dialogs in this table.
    QTest::newRow("codes") << 10 << "CondDefF7" << "ocx_Tab6_Data_16" << 11.25 << none;
    QTest::newRow("amounts") << 430 << "CondDefF8" << "ocx_Tab7_Data_1" << 12.0 << none;
    QTest::newRow("fiscal years") << 95 << "CondDefF10" << QString() << 0.0 << none;
    QTest::newRow("bought codes") << 470 << "CondDefF11" << "ocx_Tab10_Data_9" << 12.0 << none;
    QTest::newRow("voucher states") << 460 << "CondDefF12" << QString() << 0.0 << none;
    QTest::newRow("texts") << 510 << "CondDefF13" << "ocx_Tab13_Data_2" << 12.0 << none;
}

// Every condition screen's key bar is ocx_ToolBer; the dialogs' fields
// stand in the fonts their design gives; the members of a label array are
// named name_index.
void tst_CondPick::key_bar_and_fonts()
{
    QFETCH(int, item);
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(double, points);
    QFETCH(QStringList, labels);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Platform::ScriptedMessageService msg;
    Session s(db);
    auto f = s.open();
    QCOMPARE(f->keyBar()->objectName(), QStringLiteral("ocx_ToolBer"));
    QCOMPARE(f->keyHandlerName(), QStringLiteral("ocx_ToolBer_KeyClick"));
    FormDriver d(f.get());
    CondDefDialog* dlg = openItem(*f, d, item);
    QVERIFY(dlg);
    QCOMPARE(dlg->objectName(), dialog);
    QCOMPARE(dlg->keyBar(), dlg->findChild<Platform::FuncKeyBar*>(QStringLiteral("ocx_ToolBer")));
    QCOMPARE(dlg->keyHandlerName(), QStringLiteral("ocx_ToolBer_KeyClick"));
    // An expectation is split at the equals sign into the widget's name and its caption. A label
    // without a caption, such as Label1_0, is written with nothing after the sign.
    for (const QString& l : labels) {
        QWidget* w = dlg->findChild<QWidget*>(l.section(u'=', 0, 0));
        QVERIFY2(w, qPrintable(l));
        QCOMPARE(l.section(u'=', 0, 0) + u'=' + FormDriver::textOf(w), l);
    }
    // Rows without a field name are finished here; the font checks below are for the dialogs that
    // set one.
    if (field.isEmpty()) return;
    auto* u = dlg->findChild<InputFieldCtl::FieldBase*>(field);
    QVERIFY(u);
    QCOMPARE(u->Font().family(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(u->Font().pointSizeF(), points);
}

// The sixteen text fields of kind 13 are two and a half times as wide as
// the amount fields of kind 7, and the right-hand column stays on the panel.
void tst_CondPick::text_fields_are_two_and_a_half_amount_fields_wide()
{
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    CondDefDialog* amounts = openItem(*f, d, 430);
    QVERIFY(amounts);
    // The width is read while the amount dialog is open, before key 12 hides it, and kept for the
    // comparison with the other dialog.
    const int amountWidth = amounts->findChild<QWidget*>(QStringLiteral("ocx_Tab7_Data_1"))->width();
    FormDriver(amounts, false).fkey(12);
    d.settle();
    CondDefDialog* texts = openItem(*f, d, 510);
    QVERIFY(texts);
    QCOMPARE(texts->objectName(), QStringLiteral("CondDefF13"));
    for (int k = 1; k <= 16; ++k) {
        auto* field = texts->findChild<QWidget*>(QStringLiteral("ocx_Tab13_Data_%1").arg(k));
        QVERIFY(field);
        // The factor two and a half is calculated in whole numbers as 5 / 2 after the
        // multiplication. One pixel of difference is allowed for rounding.
        QVERIFY2(qAbs(field->width() - amountWidth * 5 / 2) <= 1, qPrintable(field->objectName()));
        QWidget* panel = field->parentWidget();
        // Checked for all sixteen fields, though it matters for the right-hand column: a field
        // wider than its panel would be cut off at the edge.
        QVERIFY2(field->geometry().right() < panel->width(), qPrintable(field->objectName()));
    }
    QVERIFY(msg.Codes().isEmpty());
}

// ------------------------------------------------------------ list errors

// A move between the lists that fails stops where it is and says so in its
// own box: the handler's name over the error's number and description,
// titled with the program's name. The clear-all stops at the line that
// fails, with one box.
void tst_CondPick::list_moves_report_their_own_errors()
{
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    fixture(db->connection());
    Screen opened(db);
    auto& [msg, s, f, d] = opened;
    auto* base = d.child<QListWidget>(QStringLiteral("lst_WK_Base"));
    auto* choice = d.child<QListWidget>(QStringLiteral("lst_WK_Choice"));
    // A line that the list objects do not hold.
    const auto stray = [](QListWidget* l) {
        auto* it = new QListWidgetItem(QStringLiteral("迷子"));
        it->setData(Qt::UserRole, 999);
        l->addItem(it);
        return it;
    };
    const QString title = QCoreApplication::applicationName();
    const QString cause = QStringLiteral("\n5,プロシージャの呼び出し、または引数が不正です。");
    // Counted before the stray line is added, so the later comparison with one more shows that the
    // failed move took nothing away.
    const int candidates = base->count();
    d.focus(QStringLiteral("lst_WK_Base"));
    base->setCurrentItem(stray(base));
    d.enter();
    QCOMPARE(msg.Count(), 1);
    QCOMPARE(msg.Last().title, title);
    QCOMPARE(msg.Last().text, QStringLiteral("xLAB_Add_Click Event") + cause);
    QCOMPARE(base->count(), candidates + 1);
    QCOMPARE(choice->count(), 0);

    // Two items chosen, then a stray line after them.
    for (int no : {10, 30}) {
        for (int i = 0; i < base->count(); ++i)
            if (base->item(i)->data(Qt::UserRole).toInt() == no) base->setCurrentRow(i);
        d.enter();
    }
    QCOMPARE(choice->count(), 2);
    QListWidgetItem* lost = stray(choice);
    d.focus(QStringLiteral("lst_WK_Choice"));
    choice->setCurrentItem(lost);
    // Enter in the chosen list runs the double-click handler, and the box names that handler. The
    // button in the next step names its own.
    d.enter();
    QCOMPARE(msg.Count(), 2);
    QCOMPARE(msg.Last().text, QStringLiteral("lst_WK_Choice_DblClick Event") + cause);
    QTest::mouseClick(d.child<QWidget>(QStringLiteral("xLAB_Del")), Qt::LeftButton);
    QCOMPARE(msg.Count(), 3);
    QCOMPARE(msg.Last().text, QStringLiteral("xLAB_Del_Click Event") + cause);
    QCOMPARE(choice->count(), 3);
    // The clear-all works through the lines from the top: 10 and 30 go back to the candidates,
    // then the stray line fails with a single box and stays behind alone.
    d.fkey(9);
    QCOMPARE(msg.Count(), 4);
    QCOMPARE(msg.Last().title, title);
    QCOMPARE(msg.Last().text, QStringLiteral("lst_WK_Choice_DblClick Event") + cause);
    QCOMPARE(choice->count(), 1);
    QCOMPARE(choice->item(0)->data(Qt::UserRole).toInt(), 999);
}
