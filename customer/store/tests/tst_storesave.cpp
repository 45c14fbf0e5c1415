// The customer object against a database: a customer with every history
// saved new, loaded, edited, saved again and reloaded reads back as it was
// set; the exchange queue, the add-in mirror, failed builders and the
// logical deletion.
#include "Ado.h"
#include "Beryl.h"
#include "CustStoreC1.h"
#include "CustomerSave.h"
#include "Factory.h"
#include "ScriptedMessageService.h"
#include "Settings.h"
#include "TableCatalogue.h"
#include "TestDb.h"

#include <QtTest>

using namespace CustStoreLib;

namespace {

// The store code is text because its leading zero counts. The tests pair it with YOBI1 12, the
// same number without the zero.
const QString kStore = QStringLiteral("012");

// Every property a save writes and a load reads back, as text.
QStringList Snapshot(CustStoreC1& c)
{
    // The list keeps the order in which the values are added, and CompareSnapshots compares by
    // position. Both sides of a comparison must therefore come from this function, and a property
    // added to it is covered by the round trip at once.
    QStringList s;
    // Each entry reads like "YOBI1=12", so a mismatch names the property. A null variant and an
    // empty text both give "NAME=", so a snapshot cannot tell Null from empty.
    auto add = [&s](const QString& name, const QVariant& v) { s << name + "=" + v.toString(); };
    add("STORE_CD", c.STORE_CD());
    add("UNIQUE_KEY", c.UNIQUE_KEY());
    add("DENPYO_NO", c.DENPYO_NO());
    add("CUSTOMER_NO", c.CUSTOMER_NO());
    add("KANA_NM", c.KANA_NM());
    add("KANJI_NM", c.KANJI_NM());
    add("SEX", c.SEX());
    add("BIRTHDAY", c.BIRTHDAY());
    add("FIRST_VISIT_DT", c.FIRST_VISIT_DT());
    add("NEWEST_VISIT_DT", c.NEWEST_VISIT_DT());
    add("HOME_TEL", c.HOME_TEL());
    add("PORTABLE_TEL", c.PORTABLE_TEL());
    add("CONTACT_TEL", c.CONTACT_TEL());
    add("CONTACT_KBN", c.CONTACT_KBN());
    add("CONTACT_REMARKS", c.CONTACT_REMARKS());
    add("E_MAIL", c.E_MAIL());
    add("ZIP_CD", c.ZIP_CD());
    for (int i = 1; i <= 3; ++i)
        add(QStringLiteral("ADDRESS%1").arg(i), c.ADDRESS(i));
    add("YOBI1", c.YOBI1());
    add("YOBI2", c.YOBI2());
    add("YOBI3", c.YOBI3());
    add("YOBI4", c.YOBI4());
    add("YOBI5", c.YOBI5());
    add("YOBI6", c.YOBI6());
    add("BARCD", c.BARCD());
    // The flags and free fields are indexed from 1 to 16, not from 0.
    for (int i = 1; i <= 16; ++i) {
        add(QStringLiteral("BUY_FLG%1").arg(i), c.BUY_FLG(i));
        add(QStringLiteral("FREE%1").arg(i), c.FREE(i));
        add(QStringLiteral("FREE17_%1").arg(i), c.FREE17(i));
        add(QStringLiteral("FREE18_%1").arg(i), c.FREE18(i));
        add(QStringLiteral("FREE19_%1").arg(i), c.FREE19(i));
        add(QStringLiteral("EVENT_FLG%1").arg(i), c.EVENT_FLG(i));
    }
    add("FAMILY_KEY", c.FAMILY_KEY());
    add("FAMILY_KBN", c.FAMILY_KBN());
    add("FAMILY_CD", c.FAMILY_CD());
    add("FAMILY_CNT", c.FAMILY_CNT());
    add("LICENSE_YEAR", c.LICENSE_YEAR());
    add("BUY_TIMES", c.BUY_TIMES());
    add("Total_S", c.Total_S());
    add("Total_ADD", c.Total_ADD());
    add("Total_C", c.Total_C());
    add("DM_SEND_FLG", c.DM_SEND_FLG());
    add("REMARKS", c.REMARKS());
    add("LYRA_KEY", c.LYRA_KEY());
    add("LYRA_LINK", c.LYRA_LINK());
    add("JPEG_PATH", c.JPEG_PATH());
    add("AREA_CD", c.AREA_CD());
    add("KARUTE_NO", c.KARUTE_NO());
    add("SYOKAN", c.SYOKAN());
    add("Age", c.Age());
    add("NewestDenpyoNo", c.NewestDenpyoNo());

    // Records are numbered by their place in the collection, not by HISTORY_NO. A reload that
    // returns them in another order therefore shows up as a difference.
    int k = 0;
    for (const auto& e : *c.GLASS()) {
        const QString p = QStringLiteral("GLASS%1.").arg(++k);
        add(p + "STORE_CD", e->STORE_CD());
        add(p + "UNIQUE_KEY", e->UNIQUE_KEY());
        add(p + "HISTORY_NO", e->HISTORY_NO());
        add(p + "EXAM_DT", e->EXAM_DT());
        add(p + "DENPYO_NO", e->DENPYO_NO());
        add(p + "USE_PUR", e->USE_PUR());
        add(p + "PUR_DISTANCE", e->PUR_DISTANCE());
        add(p + "TUNING", e->TUNING());
        add(p + "INTRODUCER_CD", e->INTRODUCER_CD());
        add(p + "CHARGE_CD", e->CHARGE_CD());
        add(p + "TORI_TENPO_CD", e->TORI_TENPO_CD());
        for (int i = 1; i <= 3; ++i)
            add(p + QStringLiteral("NOMAL_SIGHT%1").arg(i), e->NOMAL_SIGHT(i));
        for (int i = 1; i <= 2; ++i) {
            add(p + QStringLiteral("LENS_COLOR%1").arg(i), e->LENS_COLOR(i));
            add(p + QStringLiteral("LENS_NOUDO%1").arg(i), e->LENS_NOUDO(i));
            add(p + QStringLiteral("LENS_NOUDO_UD%1").arg(i), e->LENS_NOUDO_UD(i));
            add(p + QStringLiteral("SPECIAL_ORDER%1").arg(i), e->SPECIAL_ORDER(i));
            add(p + QStringLiteral("COLOR_BUNRUI%1").arg(i), e->COLOR_BUNRUI(i));
            add(p + QStringLiteral("MATERIAL_CD%1").arg(i), e->MATERIAL_CD(i));
            add(p + QStringLiteral("CYL_CONTROL%1").arg(i), e->CYL_CONTROL(i));
        }
        add(p + "REMARKS", e->REMARKS());
        add(p + "YOBI1", e->YOBI1());
        add(p + "YOBI2", e->YOBI2());
        add(p + "YOBI3", e->YOBI3());
        // The line number starts again for each examination, so the second line of the first one
        // is named "GLASS1.LINE2.".
        int n = 0;
        for (const auto& l : *e->KENGAN_DOSU()) {
            const QString q = p + QStringLiteral("LINE%1.").arg(++n);
            add(q + "KIND", l->KIND());
            for (int i = 1; i <= 3; ++i)
                add(q + QStringLiteral("SIGHT%1").arg(i), l->SIGHT(i));
            for (int i = 1; i <= 2; ++i) {
                // The index goes into the name before the value's own name: SPH(2) on that line
                // becomes "GLASS1.LINE2.2.SPH".
                const QString r = q + QString::number(i) + ".";
                add(r + "SPH", l->SPH(i));
                add(r + "CYL", l->CYL(i));
                add(r + "AX", l->AX(i));
                add(r + "Addition", l->Addition(i));
                add(r + "Prism", l->Prism(i));
                add(r + "Base", l->Base(i));
                add(r + "HENSIN", l->HENSIN(i));
                add(r + "WAY", l->WAY(i));
                add(r + "PD", l->PD(i));
                add(r + "NPD", l->NPD(i));
                add(r + "EYE_POINT", l->EYE_POINT(i));
            }
        }
    }
    // The counter is shared by the sections below and must go back to 0 before each, or the names
    // would carry on from the previous kind's records.
    k = 0;
    for (const auto& e : *c.CONTACT()) {
        const QString p = QStringLiteral("CONTACT%1.").arg(++k);
        add(p + "STORE_CD", e->STORE_CD());
        add(p + "HISTORY_NO", e->HISTORY_NO());
        add(p + "EXAM_DT", e->EXAM_DT());
        add(p + "DENPYO_NO", e->DENPYO_NO());
        add(p + "USE_PUR", e->USE_PUR());
        add(p + "DOCTOR_CD", e->DOCTOR_CD());
        add(p + "INTRODUCER_CD", e->INTRODUCER_CD());
        add(p + "CHARGE_CD", e->CHARGE_CD());
        add(p + "TORI_TENPO_CD", e->TORI_TENPO_CD());
        for (int i = 1; i <= 3; ++i)
            add(p + QStringLiteral("NOMAL_SIGHT%1").arg(i), e->NOMAL_SIGHT(i));
        for (int i = 1; i <= 2; ++i) {
            add(p + QStringLiteral("HKerat%1").arg(i), e->HKerat(i));
            add(p + QStringLiteral("VKerat%1").arg(i), e->VKerat(i));
            add(p + QStringLiteral("AXIS%1").arg(i), e->AXIS(i));
        }
        add(p + "REMARKS", e->REMARKS());
        add(p + "YOBI1", e->YOBI1());
        add(p + "YOBI2", e->YOBI2());
        add(p + "YOBI3", e->YOBI3());
        int n = 0;
        for (const auto& l : *e->KENGAN_DOSU()) {
            const QString q = p + QStringLiteral("LINE%1.").arg(++n);
            add(q + "KIND", l->KIND());
            for (int i = 1; i <= 3; ++i)
                add(q + QStringLiteral("SIGHT%1").arg(i), l->SIGHT(i));
            for (int i = 1; i <= 2; ++i) {
                const QString r = q + QString::number(i) + ".";
                add(r + "Power", l->Power(i));
                add(r + "BaseCurve", l->BaseCurve(i));
                add(r + "CYL", l->CYL(i));
                add(r + "AX", l->AX(i));
                add(r + "Addition", l->Addition(i));
                add(r + "SIZ", l->SIZ(i));
            }
        }
    }
    k = 0;
    for (const auto& e : *c.HOCHO()) {
        const QString p = QStringLiteral("HOCHO%1.").arg(++k);
        add(p + "STORE_CD", e->STORE_CD());
        add(p + "HISTORY_NO", e->HISTORY_NO());
        add(p + "EXAM_DT", e->EXAM_DT());
        add(p + "DENPYO_NO", e->DENPYO_NO());
        add(p + "USE_PUR", e->USE_PUR());
        add(p + "WEAR_EAR", e->WEAR_EAR());
        add(p + "SALES_CD", e->SALES_CD());
        add(p + "INTRODUCER_CD", e->INTRODUCER_CD());
        add(p + "CLERK_CD", e->CLERK_CD());
        add(p + "TORI_TENPO_CD", e->TORI_TENPO_CD());
        add(p + "DOCTOR_CD", e->DOCTOR_CD());
        add(p + "SERIAL_NO_R", e->SERIAL_NO_R());
        add(p + "SERIAL_NO_L", e->SERIAL_NO_L());
        add(p + "KARTE_NO", e->KARTE_NO());
        add(p + "HOSHO_KIGEN", e->HOSHO_KIGEN());
        add(p + "REMARKS1", e->REMARKS1());
        add(p + "REMARKS2", e->REMARKS2());
        add(p + "REMARKS3", e->REMARKS3());
        int n = 0;
        for (const auto& l : *e->AUDIOGRAM()) {
            const QString q = p + QStringLiteral("LINE%1.").arg(++n);
            add(q + "KIND", l->KIND());
            // Both dimensions count from 1, and Points comes from the audiogram line class. If
            // that number changes, the snapshot and FillCustomer follow it together.
            for (int s = 1; s <= 2; ++s)
                for (int i = 1; i <= CustStoreC17::Points; ++i) {
                    add(q + QStringLiteral("KIDO%1_%2").arg(s).arg(i), l->KIDO(s, i));
                    add(q + QStringLiteral("KODO%1_%2").arg(s).arg(i), l->KODO(s, i));
                }
        }
    }
    // The four purchase collections have one type, so a single loop reads them under different
    // name prefixes. The array holds shared pointers, which keep the collections alive while the
    // loop runs.
    const std::pair<const char*, std::shared_ptr<CustStoreC10>> purchases[] = {
        {"URIAGE_GLASS", c.URIAGE_GLASS()}, {"URIAGE_CONTACT", c.URIAGE_CONTACT()},
        {"URIAGE_OTHER", c.URIAGE_OTHER()}, {"URIAGE_HOCHO", c.URIAGE_HOCHO()}};
    for (const auto& [name, records] : purchases) {
        // The total is taken for an empty collection too, so each purchase kind leaves at least
        // this one entry in the snapshot.
        add(QStringLiteral("%1.SumAMT").arg(name), records->SumAMT().ToString());
        k = 0;
        for (const auto& r : *records) {
            const QString p = QStringLiteral("%1%2.").arg(name).arg(++k);
            add(p + "STORE_CD", r->STORE_CD());
            add(p + "UNIQUE_KEY", r->UNIQUE_KEY());
            add(p + "URIAGE_KIND", r->URIAGE_KIND());
            add(p + "HISTORY_NO", r->HISTORY_NO());
            add(p + "SALE_DT", r->SALE_DT());
            add(p + "DENPYO_NO", r->DENPYO_NO());
            add(p + "INTRODUCER_CD", r->INTRODUCER_CD());
            add(p + "TORI_TENPO_CD", r->TORI_TENPO_CD());
            add(p + "CHARGE_CD", r->CHARGE_CD());
            int n = 0;
            for (const auto& l : *r->URIAGE()) {
                const QString q = p + QStringLiteral("LINE%1.").arg(++n);
                add(q + "GOODS_KBN", l->GOODS_KBN());
                add(q + "GOODS_NM", l->GOODS_NM());
                add(q + "GOODS_CD", l->GOODS_CD());
                add(q + "MAKER", l->MAKER());
                add(q + "BUNRUI", l->BUNRUI());
                add(q + "QTY", l->QTY());
                add(q + "TANKA", l->TANKA());
                add(q + "AMT", l->AMT());
                add(q + "NEBIKI", l->NEBIKI());
                add(q + "SUBTOTAL", l->SUBTOTAL());
                add(q + "RL_KBN", l->RL_KBN());
            }
        }
    }
    return s;
}

// A customer with every history kind, as the registration screens fill one.
void FillCustomer(CustStoreC1& c, const QString& key)
{
    // The key is also written into every history record below. It must be numeric text, since the
    // tests look the rows up with it as a number in their SQL.
    c.setUNIQUE_KEY(key);
    c.setSTORE_CD(kStore);
    c.setYOBI1(12);
    c.setCUSTOMER_NO("000000001234");
    c.setKANA_NM("ヤマダ　タロウ");
    c.setKANJI_NM("山田　太郎");
    c.setSEX(emMan);
    // Month and day have no leading zeros here. The snapshot is taken from the getter before the
    // save, so the loaded date must come back in whatever form the getter gives at that point.
    c.setBIRTHDAY("1970/1/2");
    c.setFIRST_VISIT_DT("2019/04/01");
    c.setNEWEST_VISIT_DT("2021/06/30");
    c.setHOME_TEL("03-1234-5678");
    c.setPORTABLE_TEL("090-1111-2222");
    c.setCONTACT_TEL("045-000-0000");
    c.setCONTACT_KBN(2);
    // The apostrophe would end an SQL text literal if it reached the statement as it stands, so
    // this value and the quoted remark further down show that text survives the writing unchanged.
    c.setCONTACT_REMARKS("勤務先 O'Neil");
    c.setE_MAIL("taro@example.jp");
    // The blanks around the code pass through the setter before the snapshot is taken. Whether
    // they are kept or dropped there, the loaded value has to agree with it.
    c.setZIP_CD(" 100-0001 ");
    c.setADDRESS(1, "東京都千代田区");
    c.setADDRESS(2, "千代田1-1");
    c.setADDRESS(3, "様方");
    c.setYOBI2(7);
    c.setYOBI3(1.5);
    c.setYOBI4(-2.25);
    c.setYOBI5("Y5");
    c.setYOBI6("Y6");
    c.setBARCD("B123");
    for (int i = 1; i <= 16; ++i) {
        // everyBaseColumnRoundTrips lists the flags left unset by these same patterns, so a change
        // here needs the same change there. Purchase flags 1, 3, 5 and so on up to 15 are set.
        c.setBUY_FLG(i, i % 2 == 1);
        // The remainder runs 1, 2, 3, 4, 0, so the texts include "0", which has to be stored as a
        // value and not as Null.
        c.setFREE(i, QString::number(i % 5));
        c.setFREE17(i, i % 3 == 0);
        c.setFREE18(i, i % 4 == 0);
        c.setFREE19(i, i == 16);
        c.setEVENT_FLG(i, QString::number(i % 2));
    }
    // The customer's family key is its own key. As familyAndMirror shows for such a customer, a
    // new save then sends the add-in mirror no family update.
    c.setFAMILY_KEY(key);
    c.setFAMILY_KBN("1");
    c.setFAMILY_CD("3");
    c.setLICENSE_YEAR("2027");
    c.setDM_SEND_FLG(1);
    c.setREMARKS("備考 'quoted'");
    c.setLYRA_KEY("777");
    c.setLYRA_LINK(1);
    c.setJPEG_PATH("0001234.jpg");
    c.setAREA_CD("12");
    c.setKARUTE_NO("K-01");
    c.setSYOKAN("所見です");

    // Two examinations give the load an order to keep and a last page to stop at. The loop number
    // goes into the dates and slip numbers: 2020/01/15 with 101, then 2020/02/15 with 102.
    for (int h = 1; h <= 2; ++h) {
        auto e = c.GLASS()->Add(kStore, key, h, QStringLiteral("2020/0%1/15").arg(h), QStringLiteral("10%1").arg(h),
                                h, "40", "1", "5", "12", "12", 1.2f, 1.0f, 1.5f, "BR", "GR", 25, 30, 10, 20,
                                "特注 right", "特注 left", "2", "1", "3", "4", "5", "6", "眼鏡備考");
        // Add alone does not make an examination one that the save writes. These setters fill the
        // fields Add does not take and also mark the record as changed.
        e->setYOBI1(3);
        e->setYOBI2("4");
        e->setYOBI3("y3");
        // The loop number makes the two examinations differ in a lens value: "-1.50" in the first
        // and "-2.50" in the second. Lines mixed up between examinations would therefore be
        // noticed.
        e->KENGAN_DOSU()->Add("1", "1.2", "1.0", "1.5", "-1.25", QStringLiteral("-%1.50").arg(h), "-0.50", "-0.75",
                              "90", "180", "2.00", "2.25", "1", "0.5", "2", "3", "0.5", "1", emIN, emUP, "32",
                              "31.5", "30", "29.5", "2", "-1");
        // This line stops after the first lens values, so the arguments left out take their
        // defaults and those defaults must survive the round trip as well.
        e->KENGAN_DOSU()->Add("2", "0.8", "0.9", "", "+1.00", "+0.75");
    }
    auto k = c.CONTACT()->Add(kStore, key, 1, "2020/03/01", "201", 2, "7", "8", "9", "12", 1.0f, 0.8f, 1.2f,
                              7.8f, 7.7f, 7.6f, 7.5f, 90, 180, "CL備考");
    // As with the eyeglasses, setting a member after Add is what gets the contact lens examination
    // written.
    k->setYOBI1(5);
    k->setYOBI2("6");
    k->setYOBI3("c3");
    k->KENGAN_DOSU()->Add("1", "1.0", "1.0", "1.2", "8.6", "8.7", "-3.00", "-3.25", "-0.75", "-1", "90", "170",
                          "1", "1.25", "14", "14.2");
    auto r = c.HOCHO()->Add(kStore, key, 1, "2020/04/01", "301", 2, 1, "123", "4", "5", "6", "12", "SR-1", "SL-1",
                            "KT-9", "2023/04/01", "r1", "r2", "r3");
    r->setKARTE_NO("KT-10");  // a record made by Add is written once a member changed
    QStringList kidoR, kidoL, kodoR, kodoL;
    // The four lists need one entry for each point. For point 1 they get "15", "21", "1" and "41".
    for (int i = 1; i <= CustStoreC17::Points; ++i) {
        kidoR << QString::number(10 + i * 5);
        // Point 3 holds "*" in place of a number, so these values must be carried as text and not
        // converted on the way to the table and back.
        kidoL << (i == 3 ? QStringLiteral("*") : QString::number(20 + i));
        // Points with an even number are left empty, and the gaps must stay at their own positions
        // when the audiogram is read back.
        kodoR << (i % 2 ? QString::number(i) : QString());
        kodoL << QString::number(40 + i);
    }
    r->AUDIOGRAM()->Add("1", kidoR, kidoL, kodoR, kodoL);

    auto addLines = [](const std::shared_ptr<CustStoreC11>& record, int n) {
        for (int i = 1; i <= n; ++i) {
            auto l = record->URIAGE()->Add(QString::number(i), QStringLiteral("商品%1").arg(i),
                                           QStringLiteral("49%1").arg(i), "2", "1000", "2000", "3", "メーカー", i % 3 + 1);
            l->setNEBIKI(QString::number(100 * i));
        }
    };
    // The number after the key is the purchase kind stored in CSALE_KIND: 1 eyeglasses, 2 contact
    // lenses, 3 other goods, 4 hearing aids. The next number is the history number, here that of
    // the first examination.
    addLines(c.URIAGE_GLASS()->Add(kStore, key, 1, 1, "2020/01/15", "101", "5", "12", "12"), 2);
    addLines(c.URIAGE_GLASS()->Add(kStore, key, 1, 9, "2020/01/20", "109", "5", "12", "12"), 1);   // no examination
    addLines(c.URIAGE_CONTACT()->Add(kStore, key, 2, 1, "2020/03/01", "201", "8", "12", "9"), 1);
    addLines(c.URIAGE_HOCHO()->Add(kStore, key, 4, 1, "2020/04/01", "301", "5", "12", "6"), 1);
    addLines(c.URIAGE_OTHER()->Add(kStore, key, 3, 1, "2020/05/01", "401", "5", "12", "12"), 3);
    addLines(c.URIAGE_OTHER()->Add(kStore, key, 3, 2, "2020/06/01", "402", "5", "12", "12"), 1);
    // This is the slip number of the contact lens examination and purchase. Snapshot includes it,
    // so the loaded customer must arrive at 201 as well.
    c.setDENPYO_NO("201");
}

class FailingBeryl : public Outside::BerylC2 {
public:
    // Any result other than 0 makes the save fail, which is what mirrorFailureFailsTheSave relies
    // on.
    int Execute() override { return 1; }
};

// An add-in mirror that writes down every call it gets, with "+con" when
// it held the save's connection at the time.
class RecordingBeryl : public Outside::BerylC2 {
public:
    // The log is held by reference, so the list must outlive every mirror object. The tests
    // declare it before they register the factory.
    explicit RecordingBeryl(QStringList& log) : m_log(log) {}
    // The base class is still whole while this body runs, so DBCon can be read here. A plain "end"
    // shows that the connection was taken away before the mirror was released.
    ~RecordingBeryl() override { m_log << (DBCon ? "end+con" : "end"); }
    int FamilyUpdate(const QVariant& familyKey, const QVariant& uniqueKey) override
    {
        // The family key comes first and the customer second: "FamilyUpdate 6001 6002" means
        // customer 6002 goes to family 6001.
        note("FamilyUpdate " + familyKey.toString() + " " + uniqueKey.toString());
        return 0;
    }
    int FamilyCnt_Update(const QVariant& familyKey) override
    {
        note("FamilyCnt_Update " + familyKey.toString());
        return 0;
    }
    int Execute() override
    {
        note("Execute");
        return 0;
    }

private:
    void note(const QString& call) { m_log << (DBCon ? call + "+con" : call); }
    QStringList& m_log;
};

} // namespace

class tst_StoreSave : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row. The tests rely on a
    // fixture built anew, since one of them drops a table and several insert the same parameter
    // row.
    void init()
    {
        m_db = ShopTest::TestDb::forEngine(ShopTest::engineOfRun());
        // No database object means the run asked for an engine that is not available. QSKIP leaves
        // init at once, so the settings below never use a null m_db.
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
        // The settings are built from the connection string of the database just made, so m_db has
        // to exist first. The customer objects call GetCustomer without being handed a connection.
        m_settings = std::make_unique<ShopTest::TestSettings>(m_db->connectionString(), m_db->connectionString(),
                                                              QStringLiteral("1"));
        // The service must be in place before a test touches a customer, because the tests read
        // the messages of a save from it.
        m_msgs = std::make_unique<Platform::ScriptedMessageService>();
    }
    // The members are released in the reverse order of init, so the database goes last, after the
    // settings that point to it. Resetting an empty pointer does nothing, so this also suits a
    // test that was skipped.
    void cleanup()
    {
        m_msgs.reset();
        m_settings.reset();
        m_db.reset();
    }

    void roundTrip()
    {
        Ado::Connection& cn = m_db->connection();
        CustStoreC1 created;
        FillCustomer(created, "5001");
        // The snapshot is taken before the save. A total or other calculated property must
        // therefore already be right on the filled object and not first appear when the rows are
        // written.
        const QStringList set = Snapshot(created);
        QCOMPARE(Save(created, 0), 0);

        CustStoreC1 loaded;
        // GetCustomer returns 1 when it found the customer and 0 when it did not, unlike Save,
        // where 0 means success.
        QCOMPARE(loaded.GetCustomer("5001"), 1);
        CompareSnapshots(Snapshot(loaded), set);
        // After a load each current page stands on the last record: the second of two eyeglass
        // examinations, the only contact lens and hearing aid ones, and the second purchase of
        // other goods.
        QCOMPARE(loaded.GlassCurrentPage(), 2);
        QCOMPARE(loaded.ContactCurrentPage(), 1);
        QCOMPARE(loaded.HochoCurrentPage(), 1);
        QCOMPARE(loaded.UriageCurrentPage(), 2);
        // The derived values went into the base row.
        QCOMPARE(loaded.BUY_TIMES(), 2 + 1 + 1 + 2);
        // These figures depend on the lens values in FillCustomer: -3.25 and -1 stand on its
        // contact lens line and 2.25 on its eyeglass lines. Changing those inputs can change what
        // is expected here.
        QCOMPARE(loaded.F_DEGREE_SUM(), -3.25f);
        QCOMPARE(loaded.N_DEGREE_SUM(), 2.25f);
        QCOMPARE(loaded.CYL_SUM(), -1.0f);
        // The first purchase of other goods has three lines and the second has one, each net of
        // discount: 1900 + 1800 + 1700 + 1900 = 7300.
        QCOMPARE(loaded.OTH_AMT_SUM(), Currency::FromInteger(1900 + 1800 + 1700 + 1900));
        // The eyeglass total of 5600 takes in the purchase with history number 9, which has no
        // examination: 1900 + 1800 for the first purchase and 1900 for that one.
        QCOMPARE(loaded.GL_AMT_SUM(), Currency::FromInteger(1900 + 1800 + 1900));
        // Filling the records from the database must not leave them marked as changed, since that
        // mark stands for an edit made after the load.
        for (const auto& e : *loaded.GLASS())
            QCOMPARE(e->ChangeDataFLG(), false);
        QCOMPARE(m_msgs->Count(), 0);

        // Revisit: edit every kind of history, remove a purchase line.
        loaded.setKANJI_NM("山田　次郎");
        loaded.setSEX(emWoman);
        loaded.setBIRTHDAY("1971/12/31");
        loaded.setEVENT_FLG(3, "1");
        loaded.GLASS()->Item(2)->KENGAN_DOSU()->Item(1)->setSPH(2, "-4.00");
        loaded.GLASS()->Item(1)->setREMARKS("変更");
        loaded.CONTACT()->Item(1)->setVKerat(2, "7.9");
        loaded.HOCHO()->Item(1)->AUDIOGRAM()->Item(1)->setKODO(2, 5, "*");
        // The setter called on the new record is needed as well as Add, because a record that was
        // only added is not written.
        loaded.HOCHO()->Add(kStore, "5001", loaded.HOCHO()->NewHistoryNo(), "2021/01/01", "302")->setREMARKS1("new");
        const auto other = loaded.URIAGE_OTHER()->Item("1");
        other->URIAGE()->Remove(2);
        other->URIAGE()->Item(2)->setMAKER("変更メーカー");
        loaded.URIAGE_CONTACT()->Item(1)->setCHARGE_CD("99");
        // Clearing a text must replace the stored findings, not leave the old ones behind. The
        // comparison accepts either an empty text or Null on the reload.
        loaded.setSYOKAN("");
        // Taken after the last edit, so totals such as Total_S must already reflect the removed
        // line and agree with what the reload works out.
        const QStringList edited = Snapshot(loaded);
        QCOMPARE(Save(loaded, 1), 0);

        CustStoreC1 reloaded;
        QCOMPARE(reloaded.GetCustomer("5001"), 1);
        CompareSnapshots(Snapshot(reloaded), edited);
        const auto lines = reloaded.URIAGE_OTHER()->Item("1")->URIAGE();
        QCOMPARE(lines->Count(), 2);
        QCOMPARE(lines->Item(1)->GOODS_NM(), QStringLiteral("商品1"));
        QCOMPARE(lines->Item(2)->GOODS_NM(), QStringLiteral("商品3"));
        // The rows are read directly because the objects number their lines by position and would
        // hide a gap. After the removal the stored numbers must be 1 and 2, not 1 and 3.
        auto rs = cn.Query("Select CSALE_LINE_NO From CSALE Where CSALE_UNIQUE_KEY=5001 And CSALE_KIND=3 "
                           "And CSALE_HISTORY_NO=1 Order By CSALE_LINE_NO");
        QStringList numbers;
        for (; !rs.Eof(); rs.MoveNext())
            numbers << rs.Fields(0).Text();
        QCOMPARE(numbers, QStringList({"1", "2"}));
        // A save with 1 must end with a single base row for the key, not a second one next to the
        // first.
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=5001"), 1L);
    }

    // Every column of the base row: a filled customer leaves only the
    // columns it has no value for Null, and loaded and saved again it writes
    // the row it was loaded from, column by column of the table.
    void everyBaseColumnRoundTrips()
    {
        CustStoreC1 created;
        FillCustomer(created, "5010");
        QCOMPARE(Save(created, 0), 0);
        const QMap<QString, QString> first = BaseRow(5010);
        const QStringList columns = ShopSchema::Columns(QStringLiteral("CBASE"));
        // A key that was not found gives an empty map, so this also proves that the row exists. It
        // further ties the table catalogue to the columns the database really has.
        QCOMPARE(first.size(), columns.size());
        QStringList nulls;
        // A null text stands for a Null column. A name missing from the map would read as null
        // too, which is why the sizes are compared first.
        for (const QString& column : columns)
            if (first.value(column).isNull())
                nulls << column;
        // A flag not set is written Null (FillCustomer sets the odd
        // purchase flags, every third FREE_17, every fourth FREE_18 and
        // FREE_19 16 only); every other column holds a value.
        QStringList unsetFlags;
        // The names are collected in the order of the table's columns, because the two lists are
        // compared entry by entry. The loops give 8, 11, 12 and 15 names, 46 in all.
        for (int i = 1; i <= 16; ++i)
            if (i % 2 == 0)
                unsetFlags << QStringLiteral("CUBS_BUY%1_FLG").arg(i);
        for (int i = 1; i <= 16; ++i)
            if (i % 3 != 0)
                unsetFlags << QStringLiteral("CUBS_FREE_17_%1").arg(i);
        for (int i = 1; i <= 16; ++i)
            if (i % 4 != 0)
                unsetFlags << QStringLiteral("CUBS_FREE_18_%1").arg(i);
        for (int i = 1; i <= 15; ++i)
            unsetFlags << QStringLiteral("CUBS_FREE_19_%1").arg(i);
        QCOMPARE(nulls, unsetFlags);

        CustStoreC1 loaded;
        QCOMPARE(loaded.GetCustomer("5010"), 1);
        QCOMPARE(Save(loaded, 1), 0);
        const QMap<QString, QString> second = BaseRow(5010);
        for (const QString& column : columns) {
            // This column may differ between the two saves, so it is left out. The loop holds all
            // others to their first value.
            if (column == QLatin1String("CUBS_UPD_DATE"))
                continue;
            // QString treats a null and an empty text as equal, so a column that changed between
            // the two would pass. The message gives the column with its new and old value.
            QVERIFY2(second.value(column) == first.value(column),
                     qPrintable(column + ": " + second.value(column) + " <> " + first.value(column)));
        }
        QCOMPARE(m_msgs->Count(), 0);
    }

    // A customer without a recorded sex is written back with 0.
    void sexNoneKept()
    {
        CustStoreC1 c;
        c.setUNIQUE_KEY("5002");
        c.setSTORE_CD(kStore);
        c.setYOBI1(12);
        c.setKANA_NM("テスト");
        c.setSEX(emNon);
        QCOMPARE(Save(c, 0), 0);
        CustStoreC1 loaded;
        QCOMPARE(loaded.GetCustomer("5002"), 1);
        QCOMPARE(loaded.SEX(), int(emNon));
        QCOMPARE(Save(loaded, 1), 0);
        // The table is checked as well as the object, since a stored Null could also be read back
        // as no sex. The condition matches only a real 0.
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=5002 And CUBS_SEX=0"), 1L);
    }

    // In these rows the expected origin follows yobi1 as a three-digit store code and is empty
    // when that is the working store. For a shop 012, 12 gives "" and 0 gives "000"; for head
    // office 000, 12 gives "012" and 0 gives "".
    void exchangeQueue_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("workStore");
        QTest::addColumn<QString>("storeCd");
        QTest::addColumn<int>("yobi1");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("origin");
        QTest::newRow("shop, own customer") << "1" << "012" << "012" << 12 << "2" << "";
        QTest::newRow("shop, customer of no shop") << "1" << "012" << "012" << 0 << "2" << "000";
        QTest::newRow("head office") << "2" << "000" << "012" << 12 << "1" << "012";
        QTest::newRow("head office, own store") << "2" << "000" << "000" << 0 << "1" << "";
    }
    void exchangeQueue()
    {
        QFETCH(QString, area);
        QFETCH(QString, workStore);
        QFETCH(QString, storeCd);
        QFETCH(int, yobi1);
        QFETCH(QString, direction);
        QFETCH(QString, origin);
        // The area decides the direction written to the queue, so it has to be set before the save
        // runs.
        m_settings->set("area", area);
        CustStoreC1 c;
        c.setUNIQUE_KEY("5003");
        c.setSTORE_CD(storeCd);
        c.setYOBI1(yobi1);
        c.setKANA_NM("キュー");
        c.setWorkStore(workStore);
        QCOMPARE(Save(c, 0, workStore), 0);
        auto rs = m_db->connection().Query(
            "Select MTRN_STORE_NO, MTRN_HT_KBN, MTRN_KBN, MTRN_MOTO_STORE From CMENTE_T Where MTRN_UNIQUE_KEY=5003");
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields("MTRN_STORE_NO").Text(), workStore);
        QCOMPARE(rs.Fields("MTRN_HT_KBN").Text(), direction);
        QCOMPARE(rs.Fields("MTRN_KBN").Text(), QStringLiteral("1"));
        QCOMPARE(rs.Fields("MTRN_MOTO_STORE").Text(), origin);
        // Moving on must reach the end at once: one save leaves exactly one queue row.
        rs.MoveNext();
        QVERIFY(rs.Eof());

        CustStoreC1 quiet;
        quiet.setUNIQUE_KEY("5004");
        quiet.setSTORE_CD(storeCd);
        // With this switched off the save itself still succeeds and only the queue row is left
        // out. The second key keeps the count apart from the row written above.
        quiet.setCreateMenteTRN(false);
        QCOMPARE(Save(quiet, 0, workStore), 0);
        QCOMPARE(m_db->count("CMENTE_T", "MTRN_UNIQUE_KEY=5004"), 0L);
    }

    void mirrorFailureFailsTheSave()
    {
        // Parameter 1090 with value 1 turns the add-in mirror on. Without this row the save would
        // not call Execute and the test could not fail the save through it.
        m_db->connection().Execute("Insert Into GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) Values (1090, 'addin', '1')");
        int executed = 0;
        // The registration makes the factory return this mirror under the given name while the
        // variable lives, so it has to stay in scope during the save.
        Outside::ScopedRegistration<Outside::BerylC2> fake(QStringLiteral("Beryl.BerylC2"), [&executed] {
            struct Counting : FailingBeryl {
                explicit Counting(int& n) : n(n) {}
                // The call is counted before the failure is returned, which lets the test show
                // that the mirror was asked exactly once and not tried again.
                int Execute() override { ++n; return FailingBeryl::Execute(); }
                int& n;
            };
            return std::make_shared<Counting>(executed);
        });
        CustStoreC1 c;
        FillCustomer(c, "5005");
        QCOMPARE(Save(c, 0), -1);
        QCOMPARE(executed, 1);
        QCOMPARE(m_msgs->Last().code, QStringLiteral("11015"));
        QCOMPARE(m_msgs->Last().source, QStringLiteral("CustStoreC1:Update Method"));
        // The mirror runs inside the save's transaction, so its failure takes back the rows
        // already written for the customer.
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=5005"), 0L);
    }

    // A statement that cannot be built ends the save before the customer's
    // rows are deleted: an examination row early in the save, or the
    // exchange-queue row at its very end.
    void builderFailureRunsNothing_data()
    {
        QTest::addColumn<bool>("badHistoryNumber");
        QTest::newRow("examination row") << true;
        QTest::newRow("exchange-queue row") << false;
    }
    void builderFailureRunsNothing()
    {
        QFETCH(bool, badHistoryNumber);
        CustStoreC1 c;
        FillCustomer(c, "5006");
        QCOMPARE(Save(c, 0), 0);
        // FillCustomer writes 9 purchase lines. The check that there are some matters, because an
        // unchanged count of 0 would prove nothing later on.
        const long lines = m_db->count("CSALE", "CSALE_UNIQUE_KEY=5006");
        QVERIFY(lines > 0);

        // With the add-in on, the mirror hears nothing of a failed save
        // either, though the customer moves to another family.
        m_db->connection().Execute("Insert Into GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) Values (1090, 'addin', '1')");
        QStringList mirror;
        Outside::ScopedRegistration<Outside::BerylC2> recording(
            QStringLiteral("Beryl.BerylC2"), [&mirror] { return std::make_shared<RecordingBeryl>(mirror); });
        CustStoreC1 loaded;
        QCOMPARE(loaded.GetCustomer("5006"), 1);
        // A move to another family would normally be reported to the mirror and lead to recounts,
        // so an empty mirror log at the end means something.
        loaded.setFAMILY_KEY("5001");
        if (badHistoryNumber) {
            // "2x" is no number, so no row can be built from it. The remark set next marks the
            // added record as changed, so that the save does try to write it.
            loaded.CONTACT()->Add(kStore, "5006", 2, "2021/01/01", "x")->setHISTORY_NO("2x");
            loaded.CONTACT()->Item(2)->setREMARKS("changed");
        } else {
            // The exchange queue cannot be looked up.
            m_db->connection().Execute("Drop Table CMENTE_T");
        }
        // The steps of Save are done by hand here because the tables have to be looked at before
        // the rollback. Afterwards the old rows would be back even if the save had deleted them.
        Ado::Connection& cn = m_db->connection();
        cn.BeginTrans();
        loaded.setDBCon(&cn);
        loaded.setSyoriKBN(1);
        loaded.setWorkStore(kStore);
        QCOMPARE(loaded.Update(), -1);
        QCOMPARE(m_db->count("CSALE", "CSALE_UNIQUE_KEY=5006"), lines);
        // The base row must still carry the old family key 5006, so the move to 5001 was not
        // written either.
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=5006 And CUBS_FAMILY_KEY=5006"), 1L);
        cn.RollbackTrans();
        QVERIFY(m_msgs->Codes().contains(QStringLiteral("11015")));
        // Even a mirror that was created and released without a call would have left an "end", so
        // the empty list shows that none was made.
        QCOMPARE(mirror, QStringList());
    }

    // Joining a family recounts it; leaving one recounts the family left.
    // The add-in mirror gets the same family updates and the save's
    // connection only for the recounts and its Execute.
    void familyAndMirror()
    {
        m_db->connection().Execute("Insert Into GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) Values (1090, 'addin', '1')");
        QStringList mirror;
        Outside::ScopedRegistration<Outside::BerylC2> recording(
            QStringLiteral("Beryl.BerylC2"), [&mirror] { return std::make_shared<RecordingBeryl>(mirror); });
        // A QCOMPARE that fails in here returns from the lambda and not from the test. The failure
        // is recorded, but the statements after the call still run.
        auto saveNew = [&](const QString& key, const QString& familyKey) {
            CustStoreC1 c;
            c.setUNIQUE_KEY(key);
            c.setSTORE_CD(kStore);
            c.setKANA_NM("カゾク");
            c.setFAMILY_KEY(familyKey);
            QCOMPARE(Save(c, 0), 0);
        };
        saveNew("6001", "6001");
        saveNew("6003", "6003");
        // Both customers are their own family, so the mirror gets no family call. "end" without
        // "+con" shows that the connection was withdrawn after Execute.
        QCOMPARE(mirror, QStringList({"Execute+con", "end", "Execute+con", "end"}));
        mirror.clear();
        saveNew("6002", "6001");
        QCOMPARE(mirror, QStringList({"FamilyUpdate 6001 6002", "Execute+con", "end"}));
        // The count leaves out the customer whose key the family bears: with 6002 joined to 6001
        // it is 1, not 2.
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=6001 And CUBS_FAMILY_CNT=1"), 1L);
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=6002 And CUBS_FAMILY_KEY=6001"), 1L);

        mirror.clear();
        {
            CustStoreC1 moving;
            QCOMPARE(moving.GetCustomer("6002"), 1);
            moving.setFAMILY_KEY("6003");
            QCOMPARE(Save(moving, 1), 0);
        }
        // The move is announced first, without the connection. Then the family left is recounted
        // before the one joined, and Execute comes last. The order is part of what is checked.
        QCOMPARE(mirror, QStringList({"FamilyUpdate 6003 6002", "FamilyCnt_Update 6001+con",
                                      "FamilyCnt_Update 6003+con", "Execute+con", "end"}));
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=6001 And CUBS_FAMILY_CNT=0"), 1L);
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=6003 And CUBS_FAMILY_CNT=1"), 1L);
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=6002 And CUBS_FAMILY_KEY=6003"), 1L);
    }

    // Purchases of eyeglasses, contact lenses and hearing aids whose
    // examination is not written survive the save with their lines.
    void purchasesWithoutExaminationKept()
    {
        CustStoreC1 c;
        c.setUNIQUE_KEY("5009");
        c.setSTORE_CD(kStore);
        c.setKANA_NM("コウニュウ");
        c.GLASS()->Add(kStore, "5009", 1, "2020/01/01");   // added, never changed: not written
        for (int kind : {1, 2, 4}) {
            // The collection is built on its own and handed over whole by the setter for its kind,
            // which replaces the one the customer had.
            const auto record = std::make_shared<CustStoreC10>();
            auto r = record->Add(kStore, "5009", kind, 1, "2020/01/15", QString::number(100 + kind));
            // The lines carry no discount, so a purchase totals 1000 + 500 = 1500, the figure
            // expected of each kind after loading.
            r->URIAGE()->Add("1", "品", "1", "1", "1000", "1000", "", "", 0);
            r->URIAGE()->Add("2", "品2", "2", "1", "500", "500", "", "", 0);
            if (kind == 1)
                c.setURIAGE_GLASS(record);
            else if (kind == 2)
                c.setURIAGE_CONTACT(record);
            else
                c.setURIAGE_HOCHO(record);
        }
        QCOMPARE(Save(c, 0), 0);
        QCOMPARE(Save(c, 1), 0);   // a second save deletes the rows first, then writes them again
        // Three kinds with two lines each make 6 rows. Fewer would mean lines lost with the
        // missing examination, and 12 that the second save added to the first.
        QCOMPARE(m_db->count("CSALE", "CSALE_UNIQUE_KEY=5009"), 6L);
        CustStoreC1 loaded;
        QCOMPARE(loaded.GetCustomer("5009"), 1);
        QCOMPARE(loaded.GLASS()->Count(), 0);
        for (const auto& purchases : {loaded.URIAGE_GLASS(), loaded.URIAGE_CONTACT(), loaded.URIAGE_HOCHO()}) {
            QCOMPARE(purchases->Count(), 1);
            QCOMPARE(purchases->Item(1)->URIAGE()->Count(), 2);
            QCOMPARE(purchases->SumAMT(), Currency::FromInteger(1500));
        }
        QCOMPARE(loaded.GL_AMT_SUM(), Currency::FromInteger(1500));
        QCOMPARE(loaded.HO_AMT_SUM(), Currency::FromInteger(1500));
    }

    void deleteMarksTheBaseRow()
    {
        CustStoreC1 c;
        FillCustomer(c, "5007");
        QCOMPARE(Save(c, 0), 0);
        CustStoreC1 loaded;
        QCOMPARE(loaded.GetCustomer("5007"), 1);
        // Delete works on a transaction opened by the caller, so the connection and the working
        // store have to be set on the object before the call, and the commit is made here.
        Ado::Connection& cn = m_db->connection();
        cn.BeginTrans();
        loaded.setDBCon(&cn);
        loaded.setWorkStore(kStore);
        QCOMPARE(loaded.Delete(), 0);
        cn.CommitTrans();
        // The base row stays in the table with its flag at 2, and the examination rows stay too.
        // Only the mark makes the load below report the customer as not found.
        QCOMPARE(m_db->count("CBASE", "CUBS_UNIQUE_KEY=5007 And CUBS_DATA_FLG=2"), 1L);
        QVERIFY(m_db->count("CGLASBS", "GLS_UNIQUE_KEY=5007") > 0);
        // The queue tells the two events apart by this value: 2 for the deletion, where
        // exchangeQueue expects 1 for a save.
        QCOMPARE(m_db->count("CMENTE_T", "MTRN_UNIQUE_KEY=5007 And MTRN_KBN=2"), 1L);
        CustStoreC1 gone;
        QCOMPARE(gone.GetCustomer("5007"), 0);
    }

    void reloadsDropUnsavedEdits()
    {
        CustStoreC1 c;
        FillCustomer(c, "5008");
        QCOMPARE(Save(c, 0), 0);
        CustStoreC1 loaded;
        // With emBaseOnly the histories and the findings stay empty although they are stored, so
        // the calls that follow can load them one kind at a time.
        QCOMPARE(loaded.GetCustomer("5008", emBaseOnly), 1);
        QCOMPARE(loaded.GLASS()->Count(), 0);
        QCOMPARE(loaded.SYOKAN(), QString());
        // These single loads return 0 on success, the opposite of GetCustomer, which returns 1.
        QCOMPARE(loaded.GetHocho("5008"), 0);
        QCOMPARE(loaded.HOCHO()->Count(), 1);
        // The added record exists in memory only. The next load has to empty the collection before
        // filling it, or the count would be 2 or more.
        loaded.HOCHO()->Add(kStore, "5008", 2);
        QCOMPARE(loaded.GetHocho("5008"), 0);
        QCOMPARE(loaded.HOCHO()->Count(), 1);
        QCOMPARE(loaded.HochoCurrentPage(), 1);
        // The purchases of the same kind come with the examinations, without a call to GetSale.
        QCOMPARE(loaded.URIAGE_HOCHO()->Count(), 1);
        QCOMPARE(loaded.GetGlass("5008"), 0);
        QCOMPARE(loaded.GLASS()->Count(), 2);
        QCOMPARE(loaded.URIAGE_GLASS()->Count(), 2);
        QCOMPARE(loaded.GetContact("5008"), 0);
        QCOMPARE(loaded.CONTACT()->Count(), 1);
        QCOMPARE(loaded.GetSale("5008"), 0);
        QCOMPARE(loaded.URIAGE_OTHER()->Count(), 2);
        QCOMPARE(loaded.UriageCurrentPage(), 2);
        CustStoreC1 none;
        QCOMPARE(none.GetCustomer("9999"), 0);
        // A key that is not a number is answered like an unknown one, with 0.
        QCOMPARE(none.GetCustomer("12A"), 0);
    }

private:
    // Names the first property that differs.
    static void CompareSnapshots(const QStringList& actual, const QStringList& expected)
    {
        // Walking to the shorter length keeps at() within both lists and reports the differing
        // entry before the sizes are compared. A failure returns from this helper only, so the
        // calling test goes on.
        for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
            QCOMPARE(actual.at(i), expected.at(i));
        QCOMPARE(actual.size(), expected.size());
    }

    // The stored base row of a key by column (upper case), Null as a null text.
    QMap<QString, QString> BaseRow(qint64 key)
    {
        // The key is a number type, so joining it to the statement can add nothing but digits and
        // a sign.
        Ado::Recordset rs = m_db->connection().Query(
            QStringLiteral("Select * From CBASE Where CUBS_UNIQUE_KEY=") + QString::number(key));
        QMap<QString, QString> row;
        // A missing row gives an empty map, which callers notice by its size.
        if (rs.Eof())
            return row;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Ado::Field f = rs.Fields(i);
            // Names are put in upper case because engines differ in the case they return, and the
            // tests look columns up in upper case.
            row.insert(f.Name().toUpper(), f.IsNull() ? QString() : f.Text());
        }
        return row;
    }

    // Saves on the test's connection in a transaction of its own, as the
    // registration screen does: commit on 0, roll back otherwise.
    int Save(CustStoreC1& c, int syoriKbn, const QString& workStore = kStore)
    {
        // A syoriKbn of 0 saves a new customer and 1 saves over a stored one. The working store is
        // passed separately since it need not be the customer's own.
        return ShopTest::SaveCustomer(m_db->connection(), c, syoriKbn, workStore);
    }

    // Members are destroyed in reverse order of declaration, so this order matches cleanup: the
    // database outlives the settings and the message service.
    std::unique_ptr<ShopTest::TestDb> m_db;
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc file has to be included after it for the test to link.
QTEST_MAIN(tst_StoreSave)
#include "tst_storesave.moc"
