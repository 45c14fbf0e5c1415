// The history collections: positions, keys, numbering and searches, the
// strongest prescription over all examinations, and the loaders that
// build the histories from the reader's rows.
#include "Columns.h"
#include "CustStoreContact.h"
#include "CustStoreGlass.h"
#include "CustStoreHocho.h"
#include "CustStoreSale.h"
#include "HistoryOps.h"
#include "ScriptedMessageService.h"
#include "StoreTestRows.h"

#include <QtTest>

using namespace CustStoreLib;
using CustLookupLib::KeyedTable;
namespace Columns = CustLookupLib::Columns;
using StoreTest::RowOf;

namespace {

// Builds one examination row for each pair given. Store and unique key are the same in all rows,
// so the tests can vary the history number and the date alone; the columns not named here are
// still in the row but hold Null.
KeyedTable GlassBase(std::initializer_list<std::pair<QString, QString>> historyAndDate)
{
    KeyedTable t;
    for (const auto& [no, date] : historyAndDate)
        t << RowOf(Columns::CGLASBS(), {{"GLS_STORE_NO", "012"}, {"GLS_UNIQUE_KEY", "500"},
                                        {"GLS_HISTORY_NO", no}, {"GLS_EXAM_DT", date}});
    return t;
}

} // namespace

// Failures show in three ways here: a load returns -1 and shows a message, an Add returns null and
// shows a message, or a call raises ComError. A change that turns one into another breaks the
// callers these tests stand for.
class tst_StoreHistories : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. No collection is handed
    // the service, yet its messages are read from it, so it has to exist before the first call
    // that may fail.
    void init() { m_msgs = std::make_unique<Platform::ScriptedMessageService>(); }
    // Destroys the service before the next init makes another, so two are never alive together.
    void cleanup() { m_msgs.reset(); }

    void emptyCollection()
    {
        // Positions start at 1, which leaves 0 free to mean "not found" in the search.
        CustStoreC2 c;
        QCOMPARE(c.Count(), 0);
        QCOMPARE(c.NewHistoryNo(), 1);
        QCOMPARE(c.SearchDenpyoNo("1"), 0);
        QCOMPARE(c.DenpyoNoCount(), 0);
        QVERIFY(c.NewEnum().isEmpty());
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, c.Item(1));
        // QCOMPARE takes a null and an empty QString as equal, so this holds for either kind of
        // empty result.
        QCOMPARE(c.MaxS(), QString());
    }

    void newHistoryNo_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("expected");
        QTest::newRow("one") << QList<int>{1} << 2;
        // The search for the largest number acts as if it started from 1: a lone 0 gives 2, just
        // as a lone 1 does. An empty collection is the case that gives 1.
        QTest::newRow("zero still two") << QList<int>{0} << 2;
        // The largest stands in the middle, so neither the first (3 + 1 = 4), the last (5 + 1 = 6)
        // nor the count (3 + 1 = 4) could pass for 7 + 1 = 8.
        QTest::newRow("largest plus one") << QList<int>{3, 7, 5} << 8;
    }
    void newHistoryNo()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(int, expected);
        // The same numbers go into all four collections, so the numbering rule cannot drift apart
        // between them.
        CustStoreC2 glass;
        CustStoreC10 sales;
        CustStoreC6 contact;
        CustStoreC14 hocho;
        for (int n : numbers) {
            glass.Add("012", "500", n);
            // The purchase collection takes one more argument, here 3, before the history number.
            sales.Add("012", "500", 3, n);
            contact.Add("012", "500", n);
            hocho.Add("012", "500", n);
        }
        QCOMPARE(glass.NewHistoryNo(), expected);
        QCOMPARE(sales.NewHistoryNo(), expected);
        QCOMPARE(contact.NewHistoryNo(), expected);
        QCOMPARE(hocho.NewHistoryNo(), expected);
    }

    void textHistoryNumbersCompareAsNumbers()
    {
        CustStoreC6 contact;
        // Contact records hold the history number as text. Compared as text "9" would beat "10"
        // and the next number would be 10, already taken; compared as numbers it is 11.
        contact.Add("012", "500", 10)->setHISTORY_NO("10");
        contact.Add("012", "500", 9);
        QCOMPARE(contact.NewHistoryNo(), 11);
        CustStoreC14 hocho;
        // Here the smaller number comes first. As text "2" would beat "10" and give 3.
        hocho.Add("012", "500", 2);
        hocho.Add("012", "500", 10);
        QCOMPARE(hocho.NewHistoryNo(), 11);
        // A held text that is no number is not skipped: asking for the next number raises.
        hocho.Item(1)->setHISTORY_NO("x");
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, hocho.NewHistoryNo());
    }

    void searchesFindTheLast()
    {
        CustStoreC2 c;
        // The numbers searched for end up as 1, 77, 3, 4, 77, and the third record is given a null
        // date.
        for (int i = 1; i <= 5; ++i)
            c.Add("012", "500", i, i == 3 ? QString() : QStringLiteral("2020/01/0%1").arg(i),
                  (i == 2 || i == 5) ? QStringLiteral("77") : QStringLiteral("%1").arg(i));
        // Positions 2 and 5 both hold "77"; the later one is returned.
        QCOMPARE(c.SearchDenpyoNo("77"), 5);
        // The search compares texts, not numbers, so a leading zero is enough to miss.
        QCOMPARE(c.SearchDenpyoNo("077"), 0);
        // The third record counts although its date is null.
        QCOMPARE(c.DenpyoNoCount(), 5);
        // A text that is no date empties the date, and unlike the null date above that takes the
        // record out of the count: 5 becomes 4.
        c.Item(5)->setEXAM_DT("x");
        QCOMPARE(c.DenpyoNoCount(), 4);
        CustStoreC14 h;
        h.Add("012", "500", 1, "2020/1/1");
        // The date given here is an empty text, not a null one, and the record is not counted.
        h.Add("012", "500", 2, "");
        QCOMPARE(h.DenpyoNoCount(), 1);
    }

    void keysPositionsAndSharing()
    {
        CustStoreC2 c;
        // The key is the last argument, so the ones before it are spelled out with empty values.
        auto a = c.Add("012", "500", 1, {}, {}, 0, {}, {}, {}, {}, {}, 0, 0, 0, {}, {}, 0, 0, 0, 0, {}, {}, {}, {},
                       {}, {}, {}, {}, {}, "First");
        auto b = c.Add("012", "500", 2);
        auto d = c.Add("012", "500", 3);
        // Keys are matched without regard to case: "First" was added, "FIRST" finds it.
        QCOMPARE(c.Item("FIRST"), a);
        // A number selects by position, a text by key, through the same call.
        QCOMPARE(c.Item(QVariant(2)), b);
        // A key already held is shown and adds nothing.
        QVERIFY(!c.Add("012", "500", 4, {}, {}, 0, {}, {}, {}, {}, {}, 0, 0, 0, {}, {}, 0, 0, 0, 0, {}, {}, {}, {},
                       {}, {}, {}, {}, {}, "first"));
        QCOMPARE(c.Count(), 3);
        QCOMPARE(m_msgs->Count(), 1);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC2:ADD Method"));
        // Just the start of the text is compared: the error number and its wording. What follows
        // may change without breaking the test.
        QVERIFY(m_msgs->Last().text.startsWith(QStringLiteral("457 : このキーは既にこのコレクションの要素に割り当てられています。")));
        // Removing closes the gap: b moves from position 2 to 1, so positions kept from before a
        // Remove no longer fit.
        c.Remove(1);
        QCOMPARE(c.Item(1), b);
        QCOMPARE(c.Count(), 2);
        QCOMPARE(a->HISTORY_NO(), 1);   // still alive in the caller's hands
        // The collection and the caller share one object, so an edit through b shows in the
        // collection without storing it again.
        b->setREMARKS("edited");
        QCOMPARE(c.Item(1)->REMARKS(), QStringLiteral("edited"));
        // The variable serves no check; the third record is there so that two remain after the
        // removal.
        Q_UNUSED(d);
    }

    void glassAddSetsOnlyPositiveNumbers()
    {
        CustStoreC2 c;
        // Zero stands for "not given" in the numeric arguments: the purpose 0 and the sight 0.0
        // leave their texts empty instead of "0000" or "0.00", while 1.2 is held as "1.20".
        auto e = c.Add("012", "500", 1, "2020/1/2", "9", 0, {}, {}, {}, {}, {}, 1.2f, 0.0f);
        QCOMPARE(e->USE_PUR(), QString());
        QCOMPARE(e->NOMAL_SIGHT(1), QStringLiteral("1.20"));
        QCOMPARE(e->NOMAL_SIGHT(2), QString());
        // A record made by Add starts unchanged and not from the database; the loaders also leave
        // it unchanged but raise DbDataFlag.
        QCOMPARE(e->ChangeDataFLG(), false);
        QCOMPARE(e->DbDataFlag(), false);
        CustStoreC6 k;
        // The history number is given as a number and held as text. Of the two curvatures, 0.0
        // stays empty and 7.8 becomes "7.80".
        auto f = k.Add("012", "500", 12, {}, {}, 0, {}, {}, {}, {}, 0, 0, 0, 0.0f, 0, 7.8f);
        QCOMPARE(f->HISTORY_NO(), QStringLiteral("12"));
        QCOMPARE(f->HKerat(1), QString());
        QCOMPARE(f->VKerat(1), QStringLiteral("7.80"));
    }

    void strongestOverExaminations_data()
    {
        QTest::addColumn<QStringList>("firstLines");   // right;left per examination
        QTest::addColumn<QString>("maxS");
        // Signs do not count: the first examination's strongest is -2.50, the second's is +3.00,
        // and 3 beats 2.5. The result is in its shortest form, without plus or zeros.
        QTest::newRow("largest") << QStringList{"-2.00;-2.50", "+3.00;-1.00"} << "3";
        // With equal magnitudes the later examination wins. Within one pair of eyes the tie goes
        // the other way, to the first value, so the order in which values are compared matters.
        QTest::newRow("later wins tie") << QStringList{"-3.00;", "+3.00;"} << "3";
        QTest::newRow("later wins tie reversed") << QStringList{"+3.00;", "-3.00;"} << "-3";
    }
    void strongestOverExaminations()
    {
        QFETCH(QStringList, firstLines);
        QFETCH(QString, maxS);
        CustStoreC2 glass;
        CustStoreC6 contact;
        int no = 0;
        for (const QString& l : firstLines) {
            // Splitting keeps empty parts, so "-3.00;" still gives two entries and rl[1] exists.
            const QStringList rl = l.split(';');
            // The number is raised here and used again in the next statement, so both collections
            // hold the same history numbers.
            glass.Add("012", "500", ++no)->KENGAN_DOSU()->Add("1", {}, {}, {}, rl[0], rl[1]);
            // In a contact line the powers are the seventh and eighth arguments; in an eyeglass
            // line the spheres are the fifth and sixth.
            contact.Add("012", "500", no)->KENGAN_DOSU()->Add("1", {}, {}, {}, {}, {}, rl[0], rl[1]);
        }
        QCOMPARE(glass.MaxS(), maxS);
        QCOMPARE(contact.MaxS(), maxS);
    }

    // ---- loaders ----------------------------------------------------
    void glassLoader()
    {
        KeyedTable base = GlassBase({{"1", "2020/01/02"}, {"2", "2021/02/03"}});
        // The first row is replaced by one with awkward values: a store number that is no number,
        // and codes shorter than the form they are held in.
        base[0] = RowOf(Columns::CGLASBS(), {{"GLS_STORE_NO", "x12"}, {"GLS_UNIQUE_KEY", "500"},
                                              {"GLS_HISTORY_NO", "1"}, {"GLS_EXAM_DT", "2020/01/02"},
                                              {"GLS_REMARKS", ""}, {"GLS_CYL_CTRL1", "5"}, {"GLS_YOBI2", "3"},
                                              {"GLS_USE_PUR", "2"}, {"GLS_COLR_CLS1", "2"}});
        KeyedTable detail;
        // Two lines belong to examination 1. The third names history number 3, which no
        // examination has, and is dropped without an error.
        detail << RowOf(Columns::CGLASDTL(), {{"GLS_HISTORY_NO", "1"}, {"GLS_KIND1", "1"}, {"GLS_S_1", "-1.00"},
                                              {"GLS_P_WAY1_1", "x"}, {"GLS_P_WAY1_2", "7"}})
               << RowOf(Columns::CGLASDTL(), {{"GLS_HISTORY_NO", "1"}, {"GLS_KIND1", "2"}})
               << RowOf(Columns::CGLASDTL(), {{"GLS_HISTORY_NO", "3"}, {"GLS_KIND1", "1"}});
        CustStoreC2 c;
        c.Add("012", "500", 9);   // replaced by the load
        // A load first empties the collection, so the record with number 9 is gone and two remain.
        QCOMPARE(c.SetDatas(base, &detail), 0);
        QCOMPARE(c.Count(), 2);
        const auto first = c.Item(1);
        QCOMPARE(first->STORE_CD(), QString());
        // Codes are padded as they are loaded, "2" to four digits and "5" to seven, while the
        // colour class is held as given.
        QCOMPARE(first->USE_PUR(), QStringLiteral("0002"));
        QCOMPARE(first->CYL_CONTROL(1), QStringLiteral("0000005"));
        QCOMPARE(first->COLOR_BUNRUI(1), QStringLiteral("2"));
        QCOMPARE(first->KENGAN_DOSU()->Count(), 2);
        QCOMPARE(first->KENGAN_DOSU()->Item(1)->SPH(1), QStringLiteral("-1.00"));
        QCOMPARE(first->KENGAN_DOSU()->Item(1)->SPH(2), QString());
        // A direction that is no number reads 0, and it does not stop the load.
        QCOMPARE(first->KENGAN_DOSU()->Item(1)->WAY(1), 0);
        QCOMPARE(first->KENGAN_DOSU()->Item(1)->WAY(2), 7);
        QCOMPARE(first->KENGAN_DOSU()->Item(2)->KIND(), QStringLiteral("2"));
        QCOMPARE(c.Item(2)->KENGAN_DOSU()->Count(), 0);
        // A freshly loaded examination starts unchanged, even with a
        // cylinder control and a spare code held.
        for (const auto& e : c) {
            // The load has to clear the change flags itself where a set raised them, or saving
            // would see edits nobody made.
            QCOMPARE(e->DbDataFlag(), true);
            QCOMPARE(e->ChangeDataFLG(), false);
            for (const auto& l : *e->KENGAN_DOSU())
                QCOMPARE(l->ChangeDataFLG(), false);
        }
        // Without detail rows the load still succeeds; the examinations come back without lines,
        // and so without a strongest value.
        QCOMPARE(c.SetDatas(base, nullptr), 0);
        QCOMPARE(c.Item(1)->KENGAN_DOSU()->Count(), 0);
        QCOMPARE(c.MaxS(), QString());
        // Unreadable values such as "x12" and "x" were emptied along the way without any message.
        QCOMPARE(m_msgs->Count(), 0);
    }

    // The rows of the reader's own lists: a column is found by its place
    // once it was found by name, whatever the order of the reads, the
    // other rows of the list read before, or the spelling's address.
    void readerRowsFoundByPlace()
    {
        const auto row = [](const char* kind, const char* s1, const char* s2) {
            return RowOf(Columns::CGLASDTL(), {{"GLS_HISTORY_NO", "1"}, {"GLS_KIND1", kind}, {"GLS_S_1", s1},
                                               {"GLS_S_2", s2}});
        };
        // All nine values differ, so a read from the wrong row or the wrong column cannot pass by
        // chance.
        const KeyedTable rows{row("1", "-1.00", "-2.00"), row("2", "0.50", "0.75"), row("3", "+3.00", "+4.00")};
        // The same name at another address (names are literals: they last).
        static const char s1Elsewhere[] = "GLS_S_1";
        using Reads = QList<const char*>;
        // The first order comes back between the others, so a place remembered from another order
        // meets it again. The fourth reads one column through two addresses and another twice
        // running.
        const QList<Reads> orders{
            {"GLS_KIND1", "GLS_S_1", "GLS_S_2"},
            {"GLS_S_2", "GLS_S_1", "GLS_KIND1"},
            {"GLS_KIND1", "GLS_S_1", "GLS_S_2"},
            {"GLS_S_1", s1Elsewhere, "GLS_KIND1", "GLS_S_2", "GLS_S_2"},
            {"GLS_KIND1", "GLS_S_1", "GLS_S_2"},
        };
        // The second round starts with whatever the last order of the first round left behind.
        for (int round = 0; round < 2; ++round) {
            for (const Reads& order : orders) {
                for (const CustLookupLib::KeyedRow& r : rows) {
                    // A new reader is made for each row, so what earlier reads left behind can
                    // reach this one only through something that outlives a reader.
                    const HistoryOps::RowReader in(r);
                    for (const char* column : order)
                        QCOMPARE(in.orEmpty(column), r.Text(QString::fromLatin1(column)));
                    QCOMPARE(in.orEmpty("GLS_C_1"), QString());   // Null
                }
            }
        }
        // A column the list lacks still raises.
        const HistoryOps::RowReader in(rows.first());
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, in.orEmpty("GLS_NO_SUCH_COLUMN"));
    }

    // A row made elsewhere may hold numbers: each reads as its own text,
    // however many texts read from the row are held at once.
    void otherKindsReadAsTheirOwnTexts()
    {
        // The row is filled by hand with an int, a double, a Null, a long integer and a text, to
        // meet each kind of conversion.
        CustLookupLib::KeyedRow r;
        r.Add("GLS_HISTORY_NO", 3);
        r.Add("GLS_S_1", 1.25);
        r.Add("GLS_S_2", QVariant());
        r.Add("GLS_KIND1", qlonglong(2));
        r.Add("GLS_C_1", QStringLiteral("-0.50"));
        const HistoryOps::RowReader in(r);
        // The results are held by reference while more are read. If conversions shared one buffer,
        // no would turn from "3" into "1.25" at the next read.
        const QString& no = in.text("GLS_HISTORY_NO");
        const QString& s1 = in.orEmpty("GLS_S_1");
        const QString& s2 = in.orEmpty("GLS_S_2");
        const QString& kind = in.numericOrEmpty("GLS_KIND1");
        const QString& c1 = in.orEmpty("GLS_C_1");
        QCOMPARE(no, QStringLiteral("3"));
        QCOMPARE(s1, QStringLiteral("1.25"));
        QCOMPARE(s2, QString());
        QCOMPARE(kind, QStringLiteral("2"));
        QCOMPARE(c1, QStringLiteral("-0.50"));
        // textOrNull gives something to dereference, or null when the column holds Null; orEmpty
        // gives an empty text there, and text raises.
        QCOMPARE(*in.textOrNull("GLS_HISTORY_NO"), QStringLiteral("3"));
        QVERIFY(!in.textOrNull("GLS_S_2"));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, in.text("GLS_S_2"));   // Null
        // Checked again because the reads since then, one of which raised, must not have disturbed
        // the texts still held.
        QCOMPARE(no, QStringLiteral("3"));
        QCOMPARE(s1, QStringLiteral("1.25"));
    }

    void glassLoaderFailureKeepsEarlierRows()
    {
        KeyedTable base = GlassBase({{"1", "2020/01/02"}});
        // This row lacks columns altogether, which raises; a column that is present but Null would
        // not by itself.
        CustLookupLib::KeyedRow broken;
        broken.Add("GLS_STORE_NO", "012");
        broken.Add("GLS_UNIQUE_KEY", "500");
        base << broken;   // lacks the remaining columns
        CustStoreC2 c;
        // The error is caught inside the load, which reports -1 and shows a message. The first
        // row, already added, is not taken back.
        QCOMPARE(c.SetDatas(base, nullptr), -1);
        QCOMPARE(c.Count(), 1);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC2:SetDatas Method"));
    }

    void contactLoaderMatchesText()
    {
        KeyedTable base;
        base << RowOf(Columns::CCNTBS(), {{"CNT_UNIQUE_KEY", "500"}, {"CNT_HISTORY_NO", "3"},
                                          {"CNT_YOBI2", "4"}, {"CNT_KRT_AX_1", "90"}});
        KeyedTable detail;
        // Lines are matched to their record by the text of the number: "03" does not belong to
        // "3", so one line of the three is taken.
        detail << RowOf(Columns::CCNTDTL(), {{"CNT_HISTORY_NO", "3"}, {"CNT_KIND1", "1"}, {"CNT_P_1", "-2.5"}})
               << RowOf(Columns::CCNTDTL(), {{"CNT_HISTORY_NO", "03"}, {"CNT_KIND1", "1"}})
               << RowOf(Columns::CCNTDTL(), {{"CNT_HISTORY_NO", "4"}, {"CNT_KIND1", "1"}});
        CustStoreC6 c;
        QCOMPARE(c.SetDatas(base, &detail), 0);
        const auto e = c.Item(1);
        QCOMPARE(e->KENGAN_DOSU()->Count(), 1);
        QCOMPARE(e->KENGAN_DOSU()->Item(1)->Power(1), QStringLiteral("-2.50"));
        QCOMPARE(e->KENGAN_DOSU()->Item(1)->BaseCurve(1), QString());
        QCOMPARE(e->YOBI2(), QStringLiteral("0000004"));
        QCOMPARE(e->AXIS(1), QStringLiteral("90"));
        QCOMPARE(e->ChangeDataFLG(), false);
        QCOMPARE(e->DbDataFlag(), true);

        // A Null history number fails the load, since a record cannot do without it.
        KeyedTable nullKey;
        nullKey << RowOf(Columns::CCNTBS(), {{"CNT_UNIQUE_KEY", "500"}});
        QCOMPARE(c.SetDatas(nullKey, nullptr), -1);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC6:SetDatas Method"));
    }

    // Makes purchase rows that share store, key and kind, each with its own cells on top. Though
    // it stands among the slots, Qt Test does not run it as a test, because it takes an argument
    // and returns a value.
    static KeyedTable SaleRows(std::initializer_list<std::initializer_list<StoreTest::Cell>> rows)
    {
        KeyedTable t;
        for (const auto& given : rows) {
            auto row = RowOf(Columns::CSALE(), {{"CSALE_STORE_NO", "012"}, {"CSALE_UNIQUE_KEY", "500"},
                                                 {"CSALE_KIND", "3"}});
            for (const auto& [column, value] : given) {
                // The row is rebuilt column by column in the same order, with one value exchanged.
                // A column name the row lacks matches nothing, so a misspelt cell is silently
                // ignored.
                CustLookupLib::KeyedRow copy;
                // Row positions run from 1 up to and including Count.
                for (int i = 1; i <= row.Count(); ++i)
                    copy.Add(row.Key(i), row.Key(i) == QLatin1String(column) ? value : row.Item(i));
                row = copy;
            }
            t << row;
        }
        return t;
    }

    void saleLoaderGroupsRuns()
    {
        // Consecutive rows with the same history number make one purchase with several lines, so
        // three rows give two purchases.
        const KeyedTable rows = SaleRows({
            {{"CSALE_HISTORY_NO", "1"}, {"CSALE_INQ_NO", "11"}, {"CSALE_AMT", "1000"}, {"CSALE_SALE_DCNT", "100"},
             {"CSALE_GOODS_CD", "A12"}, {"CSALE_SALE_DT", "2020/05/06"}, {"CSALE_CLERK_CD", "12"}},
            {{"CSALE_HISTORY_NO", "1"}, {"CSALE_INQ_NO", "99"}, {"CSALE_SALE_DCNT", "50"}, {"CSALE_RL_KBN", "2"}},
            {{"CSALE_HISTORY_NO", "2"}, {"CSALE_AMT", "500"}, {"CSALE_GOODS_KBN", "7"}},
        });
        CustStoreC10 c;
        QCOMPARE(c.SetDatas(rows), 0);
        QCOMPARE(c.Count(), 2);
        // A purchase is keyed by its history number as text.
        const auto first = c.Item("1");
        // The header is taken from the first row of the run: 11 stays, and the 99 of the second
        // row is ignored.
        QCOMPARE(first->DENPYO_NO(), QStringLiteral("11"));
        QCOMPARE(first->SALE_DT(), QStringLiteral("2020/05/06"));
        QCOMPARE(first->CHARGE_CD(), QStringLiteral("0000012"));
        QCOMPARE(first->URIAGE()->Count(), 2);
        // A goods code that is no number, "A12", is dropped by the load.
        QCOMPARE(first->URIAGE()->Item(1)->GOODS_CD(), QString());
        QCOMPARE(first->URIAGE()->Item(1)->NEBIKI(), QStringLiteral("100"));
        QCOMPARE(first->URIAGE()->Item(2)->RL_KBN(), 2);
        QCOMPARE(first->URIAGE()->Item(2)->GOODS_NM(), QString());
        QCOMPARE(c.Item("2")->URIAGE()->Item(1)->GOODS_KBN(), QStringLiteral("007"));
        for (const auto& r : c) {
            QCOMPARE(r->ChangeDataFLG(), false);
            for (const auto& l : *r->URIAGE())
                QCOMPARE(l->ChangeDataFLG(), false);
        }
        // The first line gives 1000 - 100 = 900. The second has a discount of 50 but no amount, so
        // it adds nothing, and the other purchase adds 500: 1400 in all.
        QCOMPARE(c.SumAMT(), Currency::FromInteger(900 + 500));
        QCOMPARE(c.NewHistoryNo(), 3);

        // An empty table is a successful load of nothing, and it clears what was held.
        QCOMPARE(c.SetDatas(KeyedTable{}), 0);
        QCOMPARE(c.Count(), 0);
        QCOMPARE(c.SumAMT(), Currency());
    }

    void saleLoaderSplitRunFails()
    {
        const KeyedTable rows = SaleRows({{{"CSALE_HISTORY_NO", "1"}}, {{"CSALE_HISTORY_NO", "2"}},
                                          {{"CSALE_HISTORY_NO", "1"}}});
        CustStoreC10 c;
        // The third row starts a new run under key 1, which is already held, and the load stops
        // there with two purchases kept. Rows with one history number must therefore arrive
        // together.
        QCOMPARE(c.SetDatas(rows), -1);
        QCOMPARE(c.Count(), 2);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC10:SetDatas Method"));
        QVERIFY(m_msgs->Last().text.startsWith(QStringLiteral("457 : このキーは既にこのコレクションの要素に割り当てられています。")));
    }

    void saleAddKeysByHistoryNumber()
    {
        CustStoreC10 c;
        auto first = c.Add("012", "500", 3, 5, "2020/1/2", "1", "2", "3", "4");
        QCOMPARE(first->ChangeDataFLG(), false);
        QCOMPARE(first->SALE_DT(), QStringLiteral("2020/01/02"));
        // A duplicate raises to the caller here, unlike the eyeglass and hearing-aid Add, which
        // show a message and return null.
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, c.Add("012", "500", 3, 5));
        QCOMPARE(c.Count(), 1);
        QCOMPARE(c.Item("5"), first);
        // The number 3 is added after 5, so position and key differ: the record is at position 2
        // under key "3", and the search returns the position.
        c.Add("012", "500", 3, 3);
        c.Item(2)->setDENPYO_NO("8");
        QCOMPARE(c.SearchDenpyoNo("8"), 2);
        QCOMPARE(c.NewHistoryNo(), 6);
    }

    void hochoLoader()
    {
        KeyedTable base;
        base << RowOf(Columns::CHOCHOBS(), {{"HOC_STORE_NO", "x"}, {"HOC_UNIQUE_KEY", "500"}, {"HOC_HISTORY_NO", "1"},
                                            {"HOC_SALES_CD", "12"}, {"HOC_WEAR_EAR", "2"}})
             << RowOf(Columns::CHOCHOBS(), {{"HOC_UNIQUE_KEY", "500"}, {"HOC_HISTORY_NO", "2"},
                                            {"HOC_EXAM_DT", "2020/02/03"}});
        KeyedTable detail;
        // Of the four lines two go to record 1 and one to record 2; number 9 matches no record and
        // is dropped.
        detail << RowOf(Columns::CHOCHODTL(), {{"HOCD_HISTORY_NO", "1"}, {"HOCD_KIND1", "1"}, {"HOCD_KIDOR_3", "35"},
                                               {"HOCD_KODOL_11", "*"}})
               << RowOf(Columns::CHOCHODTL(), {{"HOCD_HISTORY_NO", "1"}, {"HOCD_KIND1", "2"}})
               << RowOf(Columns::CHOCHODTL(), {{"HOCD_HISTORY_NO", "2"}, {"HOCD_KIND1", "1"}})
               << RowOf(Columns::CHOCHODTL(), {{"HOCD_HISTORY_NO", "9"}, {"HOCD_KIND1", "1"}});
        CustStoreC14 c;
        QCOMPARE(c.SetDatas(base, &detail), 0);
        QCOMPARE(c.Count(), 2);
        const auto first = c.Item(1);
        QCOMPARE(first->STORE_CD(), QString());
        QCOMPARE(first->SALES_CD(), QStringLiteral("0000012"));
        QCOMPARE(first->WEAR_EAR(), QStringLiteral("2"));
        QCOMPARE(first->EXAM_DT(), QString());
        QCOMPARE(first->AUDIOGRAM()->Count(), 2);
        // The side and the point are part of the column name: KIDOR_3 is right, point 3, and
        // KODOL_11 is left, point 11.
        QCOMPARE(first->AUDIOGRAM()->Item(1)->KIDO(emRight, 3), QStringLiteral("35"));
        QCOMPARE(first->AUDIOGRAM()->Item(1)->KIDO(emRight, 4), QString());
        // The marker "*" is kept where a level is expected.
        QCOMPARE(first->AUDIOGRAM()->Item(1)->KODO(emLeft, 11), QStringLiteral("*"));
        QCOMPARE(c.Item(2)->AUDIOGRAM()->Count(), 1);
        // The first record's date came in as Null, and it counts all the same.
        QCOMPARE(c.DenpyoNoCount(), 2);
        for (const auto& r : c) {
            QCOMPARE(r->DbDataFlag(), true);
            QCOMPARE(r->ChangeDataFLG(), false);
        }
        QCOMPARE(c.SetDatas(base, nullptr), 0);
        QCOMPARE(c.Item(1)->AUDIOGRAM()->Count(), 0);

        KeyedTable nullNo = base;
        nullNo << RowOf(Columns::CHOCHOBS(), {{"HOC_UNIQUE_KEY", "500"}});
        QCOMPARE(c.SetDatas(nullNo, nullptr), -1);
        // The two records before the one without a number stay, as in the other loaders.
        QCOMPARE(c.Count(), 2);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC14:SetDatas Method"));
    }

    void hochoAdd()
    {
        CustStoreC14 c;
        auto r = c.Add("012", "500", 1, {}, {}, 0, 0, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "k");
        QCOMPARE(r->USE_PUR(), QString());
        QCOMPARE(r->ChangeDataFLG(), false);
        QCOMPARE(r->DbDataFlag(), false);
        // The purpose is held as "3", without the zeros an eyeglass examination adds.
        auto s = c.Add("012", "500", 2, {}, {}, 3);
        QCOMPARE(s->USE_PUR(), QStringLiteral("3"));
        // "K" clashes with the "k" added first, since case does not count in keys.
        QVERIFY(!c.Add("012", "500", 3, {}, {}, 0, 0, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "K"));
        QCOMPARE(c.Count(), 2);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC14:ADD Method"));
    }

    void audiogramAddNeedsElevenPoints()
    {
        CustStoreC16 lines;
        const QStringList eleven(11, QStringLiteral("10"));
        auto line = lines.Add("1", eleven, eleven, eleven, eleven);
        QVERIFY(line);
        QCOMPARE(line->ChangeDataFLG(), false);
        QCOMPARE(line->KODO(emLeft, 11), QStringLiteral("10"));
        const QStringList ten(10, QStringLiteral("10"));
        // One of the four lists has ten entries instead of eleven. The line is refused as a whole,
        // and nothing is added.
        QVERIFY(!lines.Add("1", eleven, ten, eleven, eleven));
        QCOMPARE(lines.Count(), 1);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC16:ADD Method"));
        // 9 is the error number for an index out of range.
        QVERIFY(m_msgs->Last().text.startsWith(QStringLiteral("9 : ")));
    }

    void lineAddFailureIsShown()
    {
        CustStoreC4 lines;
        QVERIFY(lines.Add("1", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, {}, {}, {}, {},
                          {}, {}, "a"));
        // "A" is already held as "a". Lines follow the same key rule as the records above them.
        QVERIFY(!lines.Add("1", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, {}, {}, {},
                           {}, {}, {}, "A"));
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC4:ADD Method"));
        CustStoreC8 lenses;
        QVERIFY(lenses.Add("1", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "k"));
        QVERIFY(!lenses.Add("1", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "k"));
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC8:ADD Method"));
        QCOMPARE(lenses.Count(), 1);
    }

private:
    // Owned by the test object and renewed by init and cleanup, so messages never carry over to
    // the next test.
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;
};

// Runs the tests with a core application and no GUI, so no display is needed.
QTEST_GUILESS_MAIN(tst_StoreHistories)
#include "tst_storehistories.moc"
