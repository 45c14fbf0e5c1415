// The property rules of the examination, purchase and hearing-aid records
// and the dioptre helpers: what a set holds, what a get reads, and which
// sets mark the record changed.
#include "CustStoreContact.h"
#include "CustStoreGlass.h"
#include "CustStoreH2.h"
#include "CustStoreHocho.h"
#include "CustStoreSale.h"
#include "ScriptedMessageService.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace CustStoreLib;

namespace {

// A property of a record class by name: set through its rule, read through
// its get, and whether the record reads changed.
template <class T>
struct Prop {
    // Takes the value as text, the way a form field would give it; an index, where there is one,
    // is fixed in the function.
    std::function<void(T&, const QString&)> set;
    std::function<QString(T&)> get;
};

// The keys are the names that the data rows carry in their "property" column, such as "KIND" or
// "SPH(1)".
template <class T>
using Props = std::map<QString, Prop<T>>;

// Makes one table entry from a name: KIND gives the key "KIND" and calls setKIND(v) and KIND(). It
// works for members that keep to this naming and take a text.
#define TEXT_PROP(Class, Name) \
    { #Name, { [](Class& o, const QString& v) { o.set##Name(v); }, [](Class& o) { return o.Name(); } } }
// The same for members with an index: SPH and 1 give the key "SPH(1)", setSPH(1, v) and SPH(1).
// The index is part of the key, so a row for another index needs its own entry.
#define EYE_PROP(Class, Name, I) \
    { #Name "(" #I ")", { [](Class& o, const QString& v) { o.set##Name(I, v); }, [](Class& o) { return o.Name(I); } } }

// Built on the first call and kept from then on. The direction is missing because it is set with
// an enum value, not a text; glassLineWayAndOrder covers it.
const Props<CustStoreC5>& GlassLineProps()
{
    static const Props<CustStoreC5> p = {
        TEXT_PROP(CustStoreC5, KIND), EYE_PROP(CustStoreC5, SIGHT, 3), EYE_PROP(CustStoreC5, SPH, 1),
        EYE_PROP(CustStoreC5, CYL, 2), EYE_PROP(CustStoreC5, AX, 1), EYE_PROP(CustStoreC5, Addition, 1),
        EYE_PROP(CustStoreC5, Prism, 2), EYE_PROP(CustStoreC5, Base, 1), EYE_PROP(CustStoreC5, HENSIN, 1),
        EYE_PROP(CustStoreC5, PD, 1), EYE_PROP(CustStoreC5, NPD, 2), EYE_PROP(CustStoreC5, EYE_POINT, 1),
    };
    return p;
}

// The purpose appears here in its text form, USE_PUR. The numeric USE_PURPOSE has its own test.
const Props<CustStoreC3>& GlassExamProps()
{
    static const Props<CustStoreC3> p = {
        TEXT_PROP(CustStoreC3, STORE_CD), TEXT_PROP(CustStoreC3, EXAM_DT), TEXT_PROP(CustStoreC3, DENPYO_NO),
        TEXT_PROP(CustStoreC3, USE_PUR), TEXT_PROP(CustStoreC3, PUR_DISTANCE), TEXT_PROP(CustStoreC3, TUNING),
        TEXT_PROP(CustStoreC3, INTRODUCER_CD), TEXT_PROP(CustStoreC3, CHARGE_CD),
        TEXT_PROP(CustStoreC3, TORI_TENPO_CD), EYE_PROP(CustStoreC3, LENS_COLOR, 2),
        TEXT_PROP(CustStoreC3, REMARKS), EYE_PROP(CustStoreC3, NOMAL_SIGHT, 3),
        EYE_PROP(CustStoreC3, LENS_NOUDO, 1), EYE_PROP(CustStoreC3, LENS_NOUDO_UD, 2),
        EYE_PROP(CustStoreC3, SPECIAL_ORDER, 1), EYE_PROP(CustStoreC3, COLOR_BUNRUI, 1),
        EYE_PROP(CustStoreC3, MATERIAL_CD, 2), EYE_PROP(CustStoreC3, CYL_CONTROL, 1),
        TEXT_PROP(CustStoreC3, YOBI2), TEXT_PROP(CustStoreC3, YOBI3), TEXT_PROP(CustStoreC3, UNIQUE_KEY),
    };
    return p;
}

const Props<CustStoreC9>& ContactLineProps()
{
    static const Props<CustStoreC9> p = {
        TEXT_PROP(CustStoreC9, KIND), EYE_PROP(CustStoreC9, SIGHT, 1), EYE_PROP(CustStoreC9, Power, 2),
        EYE_PROP(CustStoreC9, BaseCurve, 2), EYE_PROP(CustStoreC9, CYL, 1), EYE_PROP(CustStoreC9, AX, 1),
        EYE_PROP(CustStoreC9, Addition, 2), EYE_PROP(CustStoreC9, SIZ, 1),
    };
    return p;
}

// HISTORY_NO is in this table because a contact record holds it as text, while an eyeglass record
// holds a number.
const Props<CustStoreC7>& ContactExamProps()
{
    static const Props<CustStoreC7> p = {
        TEXT_PROP(CustStoreC7, STORE_CD), TEXT_PROP(CustStoreC7, DENPYO_NO), TEXT_PROP(CustStoreC7, CHARGE_CD),
        TEXT_PROP(CustStoreC7, HISTORY_NO), TEXT_PROP(CustStoreC7, EXAM_DT), TEXT_PROP(CustStoreC7, USE_PUR),
        TEXT_PROP(CustStoreC7, DOCTOR_CD), TEXT_PROP(CustStoreC7, INTRODUCER_CD),
        TEXT_PROP(CustStoreC7, TORI_TENPO_CD), EYE_PROP(CustStoreC7, NOMAL_SIGHT, 2),
        EYE_PROP(CustStoreC7, HKerat, 1), EYE_PROP(CustStoreC7, VKerat, 2), EYE_PROP(CustStoreC7, AXIS, 1),
        TEXT_PROP(CustStoreC7, REMARKS), TEXT_PROP(CustStoreC7, YOBI2),
    };
    return p;
}

// RL_KBN is set with a number and SUBTOTAL is worked out from other values, so both are tested
// apart from this table.
const Props<CustStoreC13>& SaleLineProps()
{
    static const Props<CustStoreC13> p = {
        TEXT_PROP(CustStoreC13, GOODS_KBN), TEXT_PROP(CustStoreC13, GOODS_NM), TEXT_PROP(CustStoreC13, GOODS_CD),
        TEXT_PROP(CustStoreC13, MAKER), TEXT_PROP(CustStoreC13, BUNRUI), TEXT_PROP(CustStoreC13, QTY),
        TEXT_PROP(CustStoreC13, TANKA), TEXT_PROP(CustStoreC13, AMT), TEXT_PROP(CustStoreC13, NEBIKI),
    };
    return p;
}

const Props<CustStoreC11>& SaleRecordProps()
{
    static const Props<CustStoreC11> p = {
        TEXT_PROP(CustStoreC11, STORE_CD), TEXT_PROP(CustStoreC11, UNIQUE_KEY), TEXT_PROP(CustStoreC11, SALE_DT),
        TEXT_PROP(CustStoreC11, DENPYO_NO), TEXT_PROP(CustStoreC11, INTRODUCER_CD),
        TEXT_PROP(CustStoreC11, TORI_TENPO_CD), TEXT_PROP(CustStoreC11, CHARGE_CD),
    };
    return p;
}

// YOBI1 and FLG1 are set with numbers and so do not fit a table of texts; hochoFlagFollowsLines
// sets them.
const Props<CustStoreC15>& HochoProps()
{
    static const Props<CustStoreC15> p = {
        TEXT_PROP(CustStoreC15, STORE_CD), TEXT_PROP(CustStoreC15, HISTORY_NO), TEXT_PROP(CustStoreC15, EXAM_DT),
        TEXT_PROP(CustStoreC15, DENPYO_NO), TEXT_PROP(CustStoreC15, USE_PUR), TEXT_PROP(CustStoreC15, WEAR_EAR),
        TEXT_PROP(CustStoreC15, SALES_CD), TEXT_PROP(CustStoreC15, INTRODUCER_CD),
        TEXT_PROP(CustStoreC15, CLERK_CD), TEXT_PROP(CustStoreC15, TORI_TENPO_CD),
        TEXT_PROP(CustStoreC15, DOCTOR_CD), TEXT_PROP(CustStoreC15, SERIAL_NO_R),
        TEXT_PROP(CustStoreC15, KARTE_NO), TEXT_PROP(CustStoreC15, HOSHO_KIGEN),
        TEXT_PROP(CustStoreC15, REMARKS1), TEXT_PROP(CustStoreC15, YOBI6),
    };
    return p;
}

// A level takes two indexes, side and point, which the macro for one index cannot express, so
// these entries are written out.
const Props<CustStoreC17>& AudiogramProps()
{
    static const Props<CustStoreC17> p = {
        TEXT_PROP(CustStoreC17, KIND),
        { "KIDO(1,3)", { [](CustStoreC17& o, const QString& v) { o.setKIDO(1, 3, v); },
                         [](CustStoreC17& o) { return o.KIDO(1, 3); } } },
        { "KODO(2,11)", { [](CustStoreC17& o, const QString& v) { o.setKODO(2, 11, v); },
                          [](CustStoreC17& o) { return o.KODO(2, 11); } } },
    };
    return p;
}

// Columns of a rule table: a property, what was held before (set and then
// the flag cleared), the value set, what the get reads, and whether the set
// marked the record.
void AddRuleColumns()
{
    // The names must match those fetched in CheckRule, since Qt Test looks the values up by them.
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reads");
    QTest::addColumn<bool>("marks");
}

// Checks one row on a new record: set the earlier value, clear the flag, set the value, then
// compare what is read and whether the flag came up. The check macros return on failure, so this
// has to be a void function.
template <class T>
void CheckRule(const Props<T>& props)
{
    QFETCH(QString, property);
    QFETCH(QString, before);
    QFETCH(QString, value);
    QFETCH(QString, reads);
    QFETCH(bool, marks);
    const auto it = props.find(property);
    // Catches a data row whose name is not in the table; it must come before the iterator is used.
    QVERIFY2(it != props.end(), qPrintable(property));
    T o;
    // Null, not empty, means "set nothing first": a row that gives "" here does call the set.
    if (!before.isNull())
        it->second.set(o, before);
    // Setting the earlier value may have raised the flag. Without this, rows such as "SPH same
    // text" would read changed whatever the second set did.
    o.setChangeDataFLG(false);
    it->second.set(o, value);
    QCOMPARE(it->second.get(o), reads);
    QCOMPARE(o.ChangeDataFLG(), marks);
}

// Must stay a null text, since CheckRule asks isNull. Writing "" in its place would make a set
// happen.
const QString kNothing;   // nothing held before

} // namespace

// Most tests come in pairs: Qt Test runs the function once for each row made by the one with the
// same name and _data at the end.
class tst_StoreRules : public QObject {
    Q_OBJECT

private slots:
    // Data rows get a new service too, so a count of messages concerns a single row.
    void init() { m_msgs = std::make_unique<Platform::ScriptedMessageService>(); }
    void cleanup() { m_msgs.reset(); }

    // ---- dioptre helpers --------------------------------------------
    void maxDosu_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expected");
        // The larger magnitude wins and keeps its sign. Input that is no number is not an error:
        // it ranks below any number, and two such texts give an empty result.
        QTest::newRow("both empty") << "" << "" << "";
        QTest::newRow("text and empty") << "abc" << "" << "";
        QTest::newRow("empty loses") << "" << "-1.25" << "-1.25";
        QTest::newRow("empty loses second") << "-1.25" << "" << "-1.25";
        // Equal magnitudes go to the first argument, so swapping the arguments turns "1" into
        // "-1".
        QTest::newRow("tie to first +") << "+1.00" << "-1.00" << "1";
        QTest::newRow("tie to first -") << "-1.00" << "+1.00" << "-1";
        // Zero still beats a text that is no number, so the result is "0" and not empty.
        QTest::newRow("text and zero") << "abc" << "0" << "0";
        QTest::newRow("zero and empty") << "+0.00" << "" << "0";
        QTest::newRow("larger first") << "-0.75" << "+0.50" << "-0.75";
        // 3.25 is larger than 2.00, so the minus value wins and comes back with its sign.
        QTest::newRow("larger second") << "+2.00" << "-3.25" << "-3.25";
        // The result is not in the "+2.00" form the records hold: plus and trailing zeros are
        // gone.
        QTest::newRow("shortest form") << "+2.00" << "" << "2";
        QTest::newRow("minus fraction") << "-1.50" << "1" << "-1.5";
    }
    void maxDosu()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expected);
        QCOMPARE(CustStoreH2::puf_MaxDosu(first, second), expected);
        // Unreadable input must stay silent, since empty fields are ordinary here.
        QCOMPARE(m_msgs->Count(), 0);
    }

    void calcDegree_data()
    {
        QTest::addColumn<int>("purpose");
        QTest::addColumn<QList<float>>("given");     // sR, sL, cR, cL, aR, aL
        QTest::addColumn<QList<float>>("expected");  // far, near, cyl (99 = left as it was)
        using L = QList<float>;
        // The cylinder is added to the sphere and its sign dropped: 1.0 - 0.5 = 0.5, with cylinder
        // 0.5. Near stays 99, as purpose 1 asks for far alone.
        QTest::newRow("transpose plus sphere") << 1 << L{1.0f, 0, -0.5f, 0, 0, 0} << L{0.5f, 99, 0.5f};
        // 1.0 - 2.0 = -1.0 would turn a plus sphere into a minus one, so the sphere stays 1.0. The
        // cylinder still comes back as 2.0.
        QTest::newRow("keep when sphere turns minus") << 1 << L{1.0f, 0, -2.0f, 0, 0, 0} << L{1.0f, 99, 2.0f};
        QTest::newRow("transpose minus sphere") << 1 << L{-1.0f, 0, 0.5f, 0, 0, 0} << L{-0.5f, 99, 0.5f};
        // For a minus sphere a change of sign does not matter: -1.0 + 2.0 = 1.0 is taken.
        QTest::newRow("transpose to minus cylinder") << 1 << L{-1.0f, 0, 2.0f, 0, 0, 0} << L{1.0f, 99, 2.0f};
        // A sum of exactly zero is not minus, so it is taken too.
        QTest::newRow("transpose to zero sphere") << 1 << L{2.0f, 0, -2.0f, 0, 0, 0} << L{0.0f, 99, 2.0f};
        // Both eyes have magnitude 3.0 and the left one is returned, whereas puf_MaxDosu gives a
        // tie to the first value.
        QTest::newRow("left wins a tie") << 1 << L{-3.0f, 3.0f, 0, 0, 0, 0} << L{3.0f, 99, 0};
        QTest::newRow("larger magnitude") << 1 << L{-3.0f, 2.75f, 0, 0, 0, 0} << L{-3.0f, 99, 0};
        // Near is worked out for each eye and then compared: right -2.0 + 2.5 = 0.5, left -1.0 +
        // 2.0 = 1.0, so 1.0 is returned. Far is the stronger sphere, -2.0.
        QTest::newRow("both") << 3 << L{-2.0f, -1.0f, 0, 0, 2.5f, 2.0f} << L{-2.0f, 1.0f, 0};
        // With purpose 2 near receives the stronger sphere itself; the additions 2.5 and 2.0 do
        // not enter, and far is left alone.
        QTest::newRow("near writes far into near") << 2 << L{-2.0f, -1.0f, 0, 0, 2.5f, 2.0f} << L{99, -2.0f, 0};
        // Without a purpose none of the three results is written, not even the cylinder.
        QTest::newRow("no purpose") << 0 << L{-2.0f, -1.0f, -1, 0, 2.5f, 2.0f} << L{99, 99, 99};
    }
    void calcDegree()
    {
        QFETCH(int, purpose);
        QFETCH(QList<float>, given);
        QFETCH(QList<float>, expected);
        // 99 is a value no row computes, so a result that was not written shows up as such.
        float far = 99, near = 99, cyl = 99;
        CustStoreH2::pus_CalcDegree(purpose, given[0], given[1], given[2], given[3], given[4], given[5], far, near, cyl);
        QCOMPARE(far, expected[0]);
        QCOMPARE(near, expected[1]);
        QCOMPARE(cyl, expected[2]);
    }

    void ansiLeftB()
    {
        // ASCII letters take one byte each, so 24 bytes are 24 letters.
        const QString ascii = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
        QCOMPARE(CustStoreH2::puf_AnsiLeftB(ascii, 24), ascii.left(24));
        // Twelve characters of two bytes are exactly 24 bytes and pass uncut.
        const QString wide = QStringLiteral("眼鏡眼鏡眼鏡眼鏡眼鏡眼鏡");   // 12 double-byte characters
        QCOMPARE(CustStoreH2::puf_AnsiLeftB(wide, 24), wide);
        // "A" and the first wide character take 3 bytes. The next would need bytes 4 and 5, so it
        // is left out whole, and the result is shorter than the limit.
        QCOMPARE(CustStoreH2::puf_AnsiLeftB(QStringLiteral("A眼鏡"), 4), QStringLiteral("A眼"));
    }

    // ---- eyeglass line ----------------------------------------------
    void glassLine_data()
    {
        AddRuleColumns();
        // A sphere is held in a fixed form with sign and two decimals, and the form is what the
        // get returns.
        QTest::newRow("SPH pattern") << "SPH(1)" << kNothing << "1.5" << "+1.50" << true;
        // The new value is compared in its held form: "+1.50" over "1.5" is no change.
        QTest::newRow("SPH same text") << "SPH(1)" << "1.5" << "+1.50" << "+1.50" << false;
        QTest::newRow("SPH text empties") << "SPH(1)" << "1.5" << "abc" << "" << true;
        // A zero sphere is a value and reads "+0.00"; a zero cylinder or sight reads empty. The
        // set marks the record in all these cases.
        QTest::newRow("SPH zero reads") << "SPH(1)" << kNothing << "0" << "+0.00" << true;
        QTest::newRow("CYL zero reads empty") << "CYL(2)" << kNothing << "0" << "" << true;
        QTest::newRow("CYL negative") << "CYL(2)" << kNothing << "-.75" << "-0.75" << true;
        QTest::newRow("SIGHT zero reads empty") << "SIGHT(3)" << kNothing << "0" << "" << true;
        QTest::newRow("SIGHT pattern") << "SIGHT(3)" << kNothing << "1.2" << "1.20" << true;
        QTest::newRow("AX number kept") << "AX(1)" << kNothing << "90" << "90" << true;
        QTest::newRow("AX text") << "AX(1)" << "90" << "x" << "" << true;
        // A base below a half reads empty, as a zero does, though the set still marks the line.
        QTest::newRow("Base fraction reads empty") << "Base(1)" << kNothing << "0.4" << "" << true;
        QTest::newRow("Base whole") << "Base(1)" << kNothing << "2" << "2" << true;
        QTest::newRow("Addition") << "Addition(1)" << kNothing << "2" << "2.00" << true;
        QTest::newRow("Prism") << "Prism(2)" << kNothing << "0.5" << "0.50" << true;
        QTest::newRow("HENSIN") << "HENSIN(1)" << kNothing << "1" << "1.00" << true;
        // Distances have one decimal, and zero reads empty, as the NPD row shows.
        QTest::newRow("PD") << "PD(1)" << kNothing << "32" << "32.0" << true;
        QTest::newRow("NPD zero") << "NPD(2)" << kNothing << "0" << "" << true;
        QTest::newRow("EYE_POINT") << "EYE_POINT(1)" << kNothing << "2" << "+2.0" << true;
        // The half is rounded away from zero: -1.25 gives -1.3, where rounding to even would give
        // -1.2.
        QTest::newRow("EYE_POINT negative") << "EYE_POINT(1)" << kNothing << "-1.25" << "-1.3" << true;
        // The kind of a line is no user edit: it is trimmed and stored, and the flag stays down.
        QTest::newRow("KIND trims, no mark") << "KIND" << kNothing << " 2 " << "2" << false;
        QTest::newRow("KIND text") << "KIND" << kNothing << "A" << "" << false;
    }
    // The rows carry the whole expectation; what is chosen here is the table, and with it the
    // class under test.
    void glassLine() { CheckRule(GlassLineProps()); }

    void glassLineWayAndOrder()
    {
        CustStoreC5 line;
        // EnabledGetOrder is true for a line without values, and a sight alone does not change
        // that.
        QCOMPARE(line.EnabledGetOrder(), true);
        line.setSIGHT(1, "1.0");
        QCOMPARE(line.EnabledGetOrder(), true);
        line.setChangeDataFLG(false);
        line.setWAY(1, emOUT);
        QVERIFY(line.ChangeDataFLG());
        // The list position of a direction: emOUT is entry 1, emDOWN entry 3, and a line without a
        // direction gives -1, no selection.
        QCOMPARE(line.WAY_ListIndex(1), 1);
        QCOMPARE(line.WAY_ListIndex(2), -1);
        // The first direction is taken back so that the second alone is what makes EnabledGetOrder
        // false.
        line.setWAY(1, emNOT);
        line.setWAY(2, emDOWN);
        QCOMPARE(line.WAY_ListIndex(2), 3);
        QCOMPARE(line.EnabledGetOrder(), false);
        // Takes the directions out again, leaving the sphere to decide.
        line.setWAY(2, emNOT);
        line.setSPH(2, "0");   // a held "+0.00" counts as a value
        QCOMPARE(line.EnabledGetOrder(), false);
    }

    void glassLineIndexes()
    {
        CustStoreC5 line;
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, line.setSPH(3, "1"));
        // Sight has a third entry, which glassLine reads; the sphere has two, and 0 is not an
        // index for the direction.
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, line.SIGHT(4));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, line.setWAY(0, 6));
        // The index is checked before anything is marked, so a refused set leaves the line
        // unchanged.
        QCOMPARE(line.ChangeDataFLG(), false);
        try {
            line.PD(0);
        } catch (const Platform::ComError& e) {
            // Number() gives a long, and QCOMPARE wants both sides of one type, hence 9L. It is
            // the number for an index out of range.
            QCOMPARE(e.Number(), 9L);
        }
    }

    void reCalcDegree()
    {
        CustStoreC5 line;
        line.setSPH(1, "+1.00");
        line.setCYL(1, "-0.50");
        line.setSPH(2, "-0.75");
        // The right eye becomes 1.00 - 0.50 = 0.50, weaker than -0.75 on the left, so far is
        // -0.75. The cylinder is the right eye's, without its sign.
        QCOMPARE(line.ReCalcDegree(emFar), 0);
        QCOMPARE(line.F_DEGREE_N(), -0.75f);
        QCOMPARE(line.CYL_N(), 0.5f);
        // emFar does not touch near, which is still 0.
        QCOMPARE(line.N_DEGREE_N(), 0.0f);

        CustStoreC9 lens;
        lens.setPower(1, "-2.00");
        lens.setPower(2, "-1.00");
        lens.setAddition(1, "1.50");
        lens.setAddition(2, "1.50");
        // Far is the stronger power, -2.00. Near is -2.00 + 1.50 = -0.50 on the right and -1.00 +
        // 1.50 = 0.50 on the left; the tie goes to the left.
        QCOMPARE(lens.ReCalcDegree(emBoth), 0);
        QCOMPARE(lens.F_DEGREE_N(), -2.0f);
        QCOMPARE(lens.N_DEGREE_N(), 0.5f);
        QCOMPARE(lens.CYL_N(), 0.0f);
    }

    // A value beyond single precision is reported; the powers stay as the
    // last calculation left them.
    void reCalcDegreeFailure()
    {
        CustStoreC5 line;
        line.setSPH(1, "-2");
        // A calculation that succeeds comes first, so there is a value whose survival can be
        // checked.
        QCOMPARE(line.ReCalcDegree(emFar), 0);
        // A single holds up to about 3.4e38. The set accepts 1e39, and the calculation is where it
        // fails.
        line.setSPH(2, "1e39");
        QCOMPARE(line.ReCalcDegree(emFar), -1);
        QCOMPARE(line.F_DEGREE_N(), -2.0f);
        QCOMPARE(m_msgs->Count(), 1);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC5:ReCalcDegree Function"));

        CustStoreC9 lens;
        lens.setAddition(1, "1e39");
        QCOMPARE(lens.ReCalcDegree(emBoth), -1);
        // Nothing was calculated before, so near keeps the 0 it started with.
        QCOMPARE(lens.N_DEGREE_N(), 0.0f);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("CustStoreC9:ReCalcDegree Function"));
    }

    // ---- eyeglass examination ---------------------------------------
    void glassExam_data()
    {
        AddRuleColumns();
        // Changing the store marks an eyeglass examination but not a contact one; see
        // contactExam_data.
        QTest::newRow("STORE_CD marks") << "STORE_CD" << "001" << "002" << "002" << true;
        QTest::newRow("UNIQUE_KEY plain") << "UNIQUE_KEY" << kNothing << "12" << "12" << false;
        QTest::newRow("EXAM_DT formats") << "EXAM_DT" << kNothing << "2001/2/3" << "2001/02/03" << true;
        // Dates are compared after formatting, so another spelling of the same day is no change.
        QTest::newRow("EXAM_DT same date") << "EXAM_DT" << "2001/2/3" << "2001/02/03" << "2001/02/03" << false;
        // A text that is no date empties the date. It marks when a date was lost, and not when
        // there was none, as the next row shows.
        QTest::newRow("EXAM_DT text") << "EXAM_DT" << "2001/2/3" << "abc" << "" << true;
        QTest::newRow("EXAM_DT text on empty") << "EXAM_DT" << kNothing << "abc" << "" << false;
        // Widths differ by code: the purpose and the introducer get four digits, the person in
        // charge seven, the store of the deal three.
        QTest::newRow("USE_PUR") << "USE_PUR" << kNothing << "3" << "0003" << true;
        QTest::newRow("PUR_DISTANCE trims") << "PUR_DISTANCE" << kNothing << " 40 " << "40" << true;
        QTest::newRow("TUNING") << "TUNING" << kNothing << "1" << "1.00" << true;
        QTest::newRow("INTRODUCER_CD") << "INTRODUCER_CD" << kNothing << "12" << "0012" << true;
        QTest::newRow("CHARGE_CD") << "CHARGE_CD" << kNothing << "12" << "0000012" << true;
        QTest::newRow("TORI_TENPO_CD") << "TORI_TENPO_CD" << kNothing << "5" << "005" << true;
        QTest::newRow("LENS_COLOR") << "LENS_COLOR(2)" << kNothing << "BR" << "BR" << true;
        QTest::newRow("REMARKS same") << "REMARKS" << "x" << "x" << "x" << false;
        QTest::newRow("NOMAL_SIGHT zero") << "NOMAL_SIGHT(3)" << kNothing << "0" << "" << true;
        QTest::newRow("LENS_NOUDO") << "LENS_NOUDO(1)" << kNothing << " 25 " << "25" << true;
        QTest::newRow("LENS_NOUDO_UD text") << "LENS_NOUDO_UD(2)" << "25" << "x" << "" << true;
        QTest::newRow("COLOR_BUNRUI kept") << "COLOR_BUNRUI(1)" << kNothing << "2" << "2" << false;
        // The class is compared as it stands, without trimming, so " 2" is not in the list and
        // reads empty.
        QTest::newRow("COLOR_BUNRUI blank") << "COLOR_BUNRUI(1)" << kNothing << " 2" << "" << false;
        // A value outside the list replaces the held one with empty, and the flag stays down
        // although something was lost.
        QTest::newRow("COLOR_BUNRUI out of list") << "COLOR_BUNRUI(1)" << "2" << "4" << "" << false;
        // 4 is valid for a material but not for a colour class: the two lists differ.
        QTest::newRow("MATERIAL_CD kept") << "MATERIAL_CD(2)" << kNothing << "4" << "4" << false;
        QTest::newRow("MATERIAL_CD zero") << "MATERIAL_CD(2)" << kNothing << "0" << "" << false;
        QTest::newRow("CYL_CONTROL") << "CYL_CONTROL(1)" << kNothing << "7" << "0000007" << true;
        QTest::newRow("YOBI2") << "YOBI2" << kNothing << "7" << "0000007" << true;
        QTest::newRow("YOBI3 plain") << "YOBI3" << kNothing << "x" << "x" << false;
        // The limit is 24 bytes, so the letters up to X remain of the 26.
        QTest::newRow("SPECIAL_ORDER cut") << "SPECIAL_ORDER(1)" << kNothing
                                           << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << "ABCDEFGHIJKLMNOPQRSTUVWX" << true;
        // What is held was cut and what is given was not, so the two differ and setting the same
        // long text marks each time.
        QTest::newRow("SPECIAL_ORDER long marks again") << "SPECIAL_ORDER(1)" << "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                        << "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                        << "ABCDEFGHIJKLMNOPQRSTUVWX" << true;
    }
    void glassExam() { CheckRule(GlassExamProps()); }

    void glassExamPurpose()
    {
        CustStoreC3 e;
        // The number and the text are two views of one value: 3 is read back as "0003" through
        // USE_PUR.
        e.setUSE_PURPOSE(3);
        QCOMPARE(e.USE_PUR(), QStringLiteral("0003"));
        QCOMPARE(e.USE_PURPOSE(), 3);
        e.setChangeDataFLG(false);
        // Zero clears the text instead of storing "0000", and an empty text reads back as 0.
        e.setUSE_PURPOSE(0);
        QCOMPARE(e.USE_PUR(), QString());
        QCOMPARE(e.USE_PURPOSE(), 0);
        QVERIFY(e.ChangeDataFLG());
        e.setChangeDataFLG(false);
        e.setUSE_PURPOSE(0);   // compared in its "0000" form: marks again
        QVERIFY(e.ChangeDataFLG());
    }

    void glassExamSummaries()
    {
        CustStoreC3 e;
        // Without lines there is nothing to compare: the strongest is empty and a degree reads 0
        // instead of raising.
        QCOMPARE(e.MaxS(), QString());
        QCOMPARE(e.FAR_DEGREE(1), 0.0f);
        // The two spheres tie at 2.00, and the first, the right one, wins with its sign. The
        // cylinder is the stronger of -0.50 and -1.25, the addition the larger of 2.00 and 1.75.
        e.KENGAN_DOSU()->Add("1", {}, {}, {}, "-2.00", "+2.00", "-0.50", "-1.25", {}, {}, "2.00", "1.75");
        QCOMPARE(e.MaxS(), QStringLiteral("-2"));
        QCOMPARE(e.MaxC(), QStringLiteral("-1.25"));
        QCOMPARE(e.MaxADD(), QStringLiteral("2"));
        e.KENGAN_DOSU()->Add("2", {}, {}, {}, "-1.00", "+1.25");
        QCOMPARE(e.MaxS(), QStringLiteral("-2"));   // the first line only
        // The index picks the line: the second holds -1.00 and +1.25, and the stronger is returned
        // as a number.
        QCOMPARE(e.FAR_DEGREE(2), 1.25f);
        // This is the larger addition of the line, 2.00, with no sphere added to it.
        QCOMPARE(e.NEAR_DEGREE(1), 2.0f);
        // Unlike CYL_N, this keeps the sign of the cylinder.
        QCOMPARE(e.CYL_DEGREE(1), -1.25f);
        // A position after the last line reads 0, while position 0 is an error and raises.
        QCOMPARE(e.FAR_DEGREE(3), 0.0f);
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, e.FAR_DEGREE(0));
    }

    void examFlagFollowsLines()
    {
        CustStoreC3 e;
        // Filling a line through Add does not count as an edit, so the examination starts
        // unchanged.
        auto line = e.KENGAN_DOSU()->Add("1", "1.0");
        QCOMPARE(e.ChangeDataFLG(), false);
        line->setSPH(1, "-1");
        QCOMPARE(e.ChangeDataFLG(), true);
        // Once the examination has read changed it remembers it, and clearing the line does not
        // undo that. It has to be cleared itself, after its lines.
        line->setChangeDataFLG(false);
        QCOMPARE(e.ChangeDataFLG(), true);   // stays raised
        e.setChangeDataFLG(false);
        QCOMPARE(e.ChangeDataFLG(), false);
    }

    // ---- contact lenses ---------------------------------------------
    void contactLine_data()
    {
        AddRuleColumns();
        QTest::newRow("Power") << "Power(2)" << kNothing << "-3" << "-3.00" << true;
        // Power follows the sphere of an eyeglass line: zero is a value and is shown.
        QTest::newRow("Power zero reads") << "Power(2)" << kNothing << "0" << "+0.00" << true;
        // A base curve of zero has no meaning as a value and reads empty.
        QTest::newRow("BaseCurve zero") << "BaseCurve(2)" << kNothing << "0" << "" << true;
        QTest::newRow("BaseCurve") << "BaseCurve(2)" << kNothing << "8.6" << "8.60" << true;
        QTest::newRow("SIZ") << "SIZ(1)" << kNothing << "14" << "14.0" << true;
        QTest::newRow("AX trimmed") << "AX(1)" << kNothing << " 180 " << "180" << true;
        // The axis is read as a whole number, so 0.4 comes down to zero and reads empty.
        QTest::newRow("AX fraction reads empty") << "AX(1)" << kNothing << "0.4" << "" << true;
        QTest::newRow("CYL") << "CYL(1)" << kNothing << "-1" << "-1.00" << true;
        QTest::newRow("Addition") << "Addition(2)" << kNothing << "1.5" << "1.50" << true;
        QTest::newRow("SIGHT") << "SIGHT(1)" << kNothing << "0.8" << "0.80" << true;
        QTest::newRow("KIND") << "KIND" << kNothing << "2" << "2" << false;
    }
    void contactLine() { CheckRule(ContactLineProps()); }

    void contactExam_data()
    {
        AddRuleColumns();
        // Store and history number place the record and are not edits, so neither raises the flag.
        QTest::newRow("STORE_CD does not mark") << "STORE_CD" << "001" << "002" << "002" << false;
        QTest::newRow("HISTORY_NO text") << "HISTORY_NO" << kNothing << "3" << "3" << false;
        QTest::newRow("DENPYO_NO") << "DENPYO_NO" << kNothing << "123" << "123" << true;
        QTest::newRow("CHARGE_CD") << "CHARGE_CD" << kNothing << "9" << "0000009" << true;
        QTest::newRow("EXAM_DT") << "EXAM_DT" << kNothing << "2020/3/4" << "2020/03/04" << true;
        QTest::newRow("DOCTOR_CD") << "DOCTOR_CD" << kNothing << "7" << "0007" << true;
        // Nothing was held and the text leaves nothing to hold, so there is no change to mark.
        QTest::newRow("INTRODUCER_CD reads plain") << "INTRODUCER_CD" << kNothing << "x" << "" << false;
        QTest::newRow("TORI_TENPO_CD") << "TORI_TENPO_CD" << kNothing << "12" << "012" << true;
        QTest::newRow("HKerat") << "HKerat(1)" << kNothing << "7.8" << "7.80" << true;
        QTest::newRow("VKerat zero") << "VKerat(2)" << kNothing << "0" << "" << true;
        QTest::newRow("AXIS trimmed") << "AXIS(1)" << kNothing << " 90 " << "90" << true;
        // The set marks although the get reads empty: a zero is stored but not shown.
        QTest::newRow("AXIS zero reads empty") << "AXIS(1)" << kNothing << "0" << "" << true;
        QTest::newRow("AXIS fraction reads empty") << "AXIS(1)" << kNothing << "0.4" << "" << true;
        QTest::newRow("NOMAL_SIGHT") << "NOMAL_SIGHT(2)" << kNothing << "1.5" << "1.50" << true;
        QTest::newRow("YOBI2") << "YOBI2" << kNothing << "3" << "0000003" << true;
    }
    void contactExam() { CheckRule(ContactExamProps()); }

    void keratometryAverage_data()
    {
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("v");
        QTest::addColumn<QString>("agv");
        // (7.80 + 7.60) / 2 = 7.70, shown with two decimals.
        QTest::newRow("average") << "7.80" << "7.60" << "7.70";
        // One curvature alone gives no average; the other is not taken as zero, which would give
        // 3.90.
        QTest::newRow("one missing") << "7.80" << "" << "";
        // The two add up to zero, and that reads empty rather than "0.00".
        QTest::newRow("zero sum") << "7.80" << "-7.80" << "";
    }
    void keratometryAverage()
    {
        QFETCH(QString, h);
        QFETCH(QString, v);
        QFETCH(QString, agv);
        CustStoreC7 e;
        e.setHKerat(1, h);
        e.setVKerat(1, v);
        QCOMPARE(e.AGV(1), agv);
    }

    void contactSummaries()
    {
        CustStoreC7 e;
        QCOMPARE(e.MaxS(), QString());
        // The pair 8.6 is the base curves, which play no part in the strongest value although they
        // are larger; the powers follow them.
        e.KENGAN_DOSU()->Add("1", {}, {}, {}, "8.6", "8.6", "-3.00", "-3.25");
        QCOMPARE(e.MaxS(), QStringLiteral("-3.25"));
        QCOMPARE(e.FAR_DEGREE(1), -3.25f);
        CustStoreC9 line;
        // Sight and kind do not count as order values, so the line stays open until a size is set,
        // in either eye.
        line.setSIGHT(1, "1.0");
        line.setKIND("1");
        QCOMPARE(line.EnabledGetOrder(), true);
        line.setSIZ(2, "14.0");
        QCOMPARE(line.EnabledGetOrder(), false);
    }

    // ---- purchases --------------------------------------------------
    void saleLine_data()
    {
        AddRuleColumns();
        QTest::newRow("GOODS_KBN") << "GOODS_KBN" << kNothing << "7" << "007" << true;
        // A text empties the class; as none was held, there is no change.
        QTest::newRow("GOODS_KBN text") << "GOODS_KBN" << kNothing << "A1" << "" << false;
        QTest::newRow("GOODS_NM trims") << "GOODS_NM" << kNothing << " フレーム " << "フレーム" << true;
        QTest::newRow("GOODS_CD trims") << "GOODS_CD" << kNothing << " 123 " << "123" << true;
        // The maker is kept with its blanks, while name, code and class are trimmed.
        QTest::newRow("MAKER kept") << "MAKER" << kNothing << " M " << " M " << true;
        QTest::newRow("BUNRUI trims") << "BUNRUI" << kNothing << " 3 " << "3" << true;
        QTest::newRow("QTY") << "QTY" << kNothing << " 2 " << "2" << true;
        QTest::newRow("QTY text") << "QTY" << "2" << "x" << "" << true;
        QTest::newRow("AMT grouped") << "AMT" << kNothing << "1200" << "1,200" << true;
        // Amounts are compared by value, so the grouping comma makes no difference.
        QTest::newRow("AMT same value") << "AMT" << "1200" << "1,200" << "1,200" << false;
        // The literal holds one backslash in front of the number; it is accepted there and
        // dropped, and so is the comma until the get puts it back.
        QTest::newRow("TANKA") << "TANKA" << kNothing << "\\1,500" << "1,500" << true;
        QTest::newRow("NEBIKI text") << "NEBIKI" << "100" << "x" << "" << true;
    }
    void saleLine() { CheckRule(SaleLineProps()); }

    void saleSubtotal_data()
    {
        QTest::addColumn<QString>("amt");
        QTest::addColumn<QString>("nebiki");
        QTest::addColumn<QString>("subtotal");
        // 1200 - 200 = 1000, read without the comma that AMT shows.
        QTest::newRow("less discount") << "1200" << "200" << "1000";
        // A missing discount counts as zero, but a missing amount leaves the subtotal empty and
        // not -200.
        QTest::newRow("no discount") << "1200" << "" << "1200";
        QTest::newRow("no amount") << "" << "200" << "";
        QTest::newRow("fractions") << "1000.5" << "0.25" << "1000.25";
    }
    void saleSubtotal()
    {
        QFETCH(QString, amt);
        QFETCH(QString, nebiki);
        QFETCH(QString, subtotal);
        CustStoreC13 line;
        line.setAMT(amt);
        line.setNEBIKI(nebiki);
        line.setSUBTOTAL("5");   // what is set only decides the change
        // The subtotal is worked out from amount and discount at each read, so the "5" set above
        // does not show.
        QCOMPARE(line.SUBTOTAL(), subtotal);
    }

    void saleSideKind()
    {
        CustStoreC13 line;
        // A side outside the list is not stored and does not mark; the value stays 0.
        line.setRL_KBN(5);
        QCOMPARE(line.RL_KBN(), 0);
        QCOMPARE(line.RL_KBN_ListIndex(), -1);
        QCOMPARE(line.ChangeDataFLG(), false);
        line.setRL_KBN(2);
        // The list position is one less than the value, so 2 gives 1 and the unset 0 gives -1, no
        // selection.
        QCOMPARE(line.RL_KBN_ListIndex(), 1);
        QVERIFY(line.ChangeDataFLG());
    }

    void saleRecord_data()
    {
        AddRuleColumns();
        QTest::newRow("STORE_CD no mark") << "STORE_CD" << kNothing << "012" << "012" << false;
        QTest::newRow("UNIQUE_KEY trims") << "UNIQUE_KEY" << kNothing << " 12 " << "12" << false;
        QTest::newRow("SALE_DT") << "SALE_DT" << kNothing << "2001/2/3" << "2001/02/03" << true;
        // "2001-02-03" is the same day in another form and is no change.
        QTest::newRow("SALE_DT same date") << "SALE_DT" << "2001/2/3" << "2001-02-03" << "2001/02/03" << false;
        QTest::newRow("SALE_DT text") << "SALE_DT" << "2001/2/3" << "x" << "" << true;
        QTest::newRow("DENPYO_NO") << "DENPYO_NO" << kNothing << "77" << "77" << true;
        // The earlier code is lost, so the set marks even though the new value is empty.
        QTest::newRow("INTRODUCER_CD text") << "INTRODUCER_CD" << "12" << "x" << "" << true;
        QTest::newRow("TORI_TENPO_CD") << "TORI_TENPO_CD" << kNothing << "5" << "005" << true;
        QTest::newRow("CHARGE_CD") << "CHARGE_CD" << kNothing << "12" << "0000012" << true;
    }
    void saleRecord() { CheckRule(SaleRecordProps()); }

    // A record reads changed when a line changed or one of its own header
    // values was edited.
    void saleRecordFlag()
    {
        CustStoreC11 record;
        auto line = record.URIAGE()->Add("1", "Frame", "1", "1", "1000", "1000", "1", "M", 1);
        QCOMPARE(record.ChangeDataFLG(), false);
        line->setAMT("900");
        QCOMPARE(record.ChangeDataFLG(), true);
        // Unlike an eyeglass examination, a purchase does not keep what it learned from its lines:
        // with the line cleared it reads unchanged again.
        line->setChangeDataFLG(false);
        QCOMPARE(record.ChangeDataFLG(), false);
        // An edit of the header is kept by the record itself until it is cleared, whatever the
        // lines say.
        record.setCHARGE_CD("12");
        QCOMPARE(record.ChangeDataFLG(), true);
        QCOMPARE(record.ChangeDataFLG(), true);   // not lost at the next read
        record.setChangeDataFLG(false);
        QCOMPARE(record.ChangeDataFLG(), false);
    }

    void saleLinesSumAndRemove()
    {
        CustStoreC12 lines;
        QCOMPARE(lines.SumAMT(), Currency());
        auto a = lines.Add("1", "A", "", "1", "1000", "1000", "", "", 0);
        // A line without an amount is skipped in the sum, which stays 1000.
        lines.Add("1", "B", "", "1", "", "", "", "", 0);
        QCOMPARE(a->ChangeDataFLG(), false);
        QCOMPARE(lines.SumAMT(), Currency::FromInteger(1000));
        lines.Remove(1);
        // The second line moves up to position 1.
        QCOMPARE(lines.Count(), 1);
        QCOMPARE(lines.Item(1)->GOODS_NM(), QStringLiteral("B"));
        QCOMPARE(a->GOODS_NM(), QStringLiteral("A"));   // a removed line lives on while held
    }

    // ---- hearing aids -----------------------------------------------
    void hochoRecord_data()
    {
        AddRuleColumns();
        // Codes are padded by kind, as in the other records: seven digits for people, four for
        // introducer and doctor, three for the store.
        QTest::newRow("SALES_CD") << "SALES_CD" << kNothing << "123" << "0000123" << true;
        QTest::newRow("SALES_CD same") << "SALES_CD" << "123" << "123" << "0000123" << false;
        QTest::newRow("SALES_CD text") << "SALES_CD" << "123" << "abc" << "" << true;
        QTest::newRow("TORI_TENPO_CD") << "TORI_TENPO_CD" << kNothing << "5" << "005" << true;
        QTest::newRow("INTRODUCER_CD") << "INTRODUCER_CD" << kNothing << "7" << "0007" << true;
        QTest::newRow("DOCTOR_CD") << "DOCTOR_CD" << kNothing << "7" << "0007" << true;
        QTest::newRow("CLERK_CD") << "CLERK_CD" << kNothing << "1" << "0000001" << true;
        // Purpose and ear are held as given, without padding.
        QTest::newRow("USE_PUR") << "USE_PUR" << kNothing << "2" << "2" << true;
        QTest::newRow("WEAR_EAR") << "WEAR_EAR" << kNothing << "3" << "3" << true;
        // Both spellings become "2020/01/02" before they are compared, so nothing changed.
        QTest::newRow("EXAM_DT other form") << "EXAM_DT" << "2020/1/2" << "2020-01-02" << "2020/01/02" << false;
        QTest::newRow("EXAM_DT text") << "EXAM_DT" << "2020/1/2" << "x" << "" << true;
        QTest::newRow("HOSHO_KIGEN") << "HOSHO_KIGEN" << kNothing << "2025/4/1" << "2025/04/01" << true;
        QTest::newRow("REMARKS1 same") << "REMARKS1" << "a" << "a" << "a" << false;
        QTest::newRow("SERIAL_NO_R") << "SERIAL_NO_R" << kNothing << "S1" << "S1" << true;
        QTest::newRow("KARTE_NO") << "KARTE_NO" << kNothing << "K" << "K" << true;
        QTest::newRow("STORE_CD stores") << "STORE_CD" << kNothing << "1" << "1" << false;
        QTest::newRow("HISTORY_NO stores") << "HISTORY_NO" << kNothing << "4" << "4" << false;
        // The value is stored and read back, but the record does not read changed, so an edit of
        // this field alone goes unnoticed by the flag.
        QTest::newRow("YOBI6 never marks") << "YOBI6" << kNothing << "x" << "x" << false;
    }
    void hochoRecord() { CheckRule(HochoProps()); }

    void audiogram_data()
    {
        AddRuleColumns();
        QTest::newRow("level trimmed") << "KIDO(1,3)" << kNothing << " 35 " << "35" << true;
        // "*" is the one text accepted beside numbers, and it is trimmed like them.
        QTest::newRow("marker") << "KIDO(1,3)" << kNothing << " * " << "*" << true;
        // Any other text clears the level, and losing the 35 marks the line.
        QTest::newRow("text") << "KIDO(1,3)" << "35" << "x" << "" << true;
        QTest::newRow("empty") << "KIDO(1,3)" << "35" << "" << "" << true;
        QTest::newRow("zero reads empty") << "KODO(2,11)" << kNothing << "0" << "" << true;
        // Below a half the level comes down to zero, which reads empty.
        QTest::newRow("fraction below a half reads empty") << "KODO(2,11)" << kNothing << "0.4" << "" << true;
        QTest::newRow("same level") << "KODO(2,11)" << "40" << "40" << "40" << false;
        QTest::newRow("KIND no mark") << "KIND" << kNothing << " 1 " << "1" << false;
    }
    void audiogram() { CheckRule(AudiogramProps()); }

    void audiogramIndexes()
    {
        CustStoreC17 line;
        // The side goes up to 2 and the point up to 11; one beyond either raises, for a set as for
        // a get.
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, line.setKIDO(3, 1, "10"));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, line.KODO(1, 12));
        QCOMPARE(line.ChangeDataFLG(), false);
    }

    void hochoFlagFollowsLines()
    {
        CustStoreC15 record;
        // The lists need eleven entries, but the entries may be empty: the number of points is
        // checked, not their content.
        const QStringList eleven(11, QString());
        auto line = record.AUDIOGRAM()->Add("1", eleven, eleven, eleven, eleven);
        QVERIFY(line);
        QCOMPARE(record.ChangeDataFLG(), false);
        line->setKIDO(1, 1, "20");
        QCOMPARE(record.ChangeDataFLG(), true);
        // As with the examinations, the record has remembered the change and does not follow the
        // line back.
        line->setChangeDataFLG(false);
        QCOMPARE(record.ChangeDataFLG(), true);
        // Further values are set so that the clearing below is checked on a record with its own
        // fields filled as well.
        record.setYOBI1(5);
        record.setFLG1(1);
        record.setChangeDataFLG(false);
        QCOMPARE(record.ChangeDataFLG(), false);
    }

private:
    // Replaced for every test and every data row, so counts of messages start from zero.
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;
};

// These tests touch records and helpers alone, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_StoreRules)
#include "tst_storerules.moc"
