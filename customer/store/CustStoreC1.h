#pragma once
// The in-memory customer: the base record (one CBASE row) as properties,
// the eyeglass, contact-lens and hearing-aid histories and the purchases of
// each sale kind as collections, the free comment, and values derived from
// the histories. The registration screens load it once (GetCustomer), hand
// the same object and its collections to the history screens, and save
// (Update) or delete (Delete) it on their own connection and transaction.

#include "CustStoreContact.h"
#include "CustStoreEnums.h"
#include "CustStoreGlass.h"
#include "CustStoreHocho.h"
#include "CustStoreSale.h"

#include "Keys.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Ado { class Connection; }
namespace CustLookupLib { class CustLookupC1; class KeyedRow; }
namespace CustUpdateLib { class CustUpdateC3; class BaseRow; }
namespace SysCommon { class SysCommonC1; }
namespace Outside { class BerylC2; }

namespace CustStoreLib {

class CustStoreC1 {
public:
    CustStoreC1();
    ~CustStoreC1();
    CustStoreC1(const CustStoreC1&) = delete;
    CustStoreC1& operator=(const CustStoreC1&) = delete;

    // The caller's connection with its transaction begun; used by Update
    // and Delete, never opened, closed or committed here.
    void setDBCon(Ado::Connection* connection) { m_dbCon = connection; }
    Ado::Connection* DBCon() const { return m_dbCon; }

    // ---- loading and saving -------------------------------------------
    // 1 loaded, 0 no live customer under the key, -1 error (reported).
    qint32 GetCustomer(Common::CustomerKey UniqueKey, emReadMode ReadMode = emALL);
    // Reload one history with its purchases, dropping unsaved edits; 0 done,
    // -1 after a shown error.
    qint32 GetGlass(Common::CustomerKey UniqueKey);
    qint32 GetContact(Common::CustomerKey UniqueKey);
    qint32 GetHocho(Common::CustomerKey UniqueKey);
    qint32 GetSale(Common::CustomerKey UniqueKey);
    // The same by the key as decimal text, as callers outside hand it over:
    // text that is not a whole number finds no customer and no rows.
    qint32 GetCustomer(const QString& UniqueKey, emReadMode ReadMode = emALL);
    qint32 GetGlass(const QString& UniqueKey);
    qint32 GetContact(const QString& UniqueKey);
    qint32 GetHocho(const QString& UniqueKey);
    qint32 GetSale(const QString& UniqueKey);
    // Writes the whole customer through the caller's connection: 0 written;
    // -1 when a statement could not be built, the writer failed or the
    // add-in mirror refused (reported; the caller rolls back). Errors of a
    // failing statement are raised.
    qint32 Update();
    // Marks the customer deleted: 0 done, -1 after a report.
    qint32 Delete();

    // ---- histories ----------------------------------------------------
    // A get creates an empty collection when none is held; a set stores
    // the reference it is given (also none).
    std::shared_ptr<CustStoreC2> GLASS() const;
    void setGLASS(std::shared_ptr<CustStoreC2> v) { m_glass = std::move(v); }
    std::shared_ptr<CustStoreC6> CONTACT() const;
    void setCONTACT(std::shared_ptr<CustStoreC6> v) { m_contact = std::move(v); }
    std::shared_ptr<CustStoreC14> HOCHO() const;
    void setHOCHO(std::shared_ptr<CustStoreC14> v) { m_hocho = std::move(v); }
    std::shared_ptr<CustStoreC10> URIAGE_GLASS() const { return Uriage(m_uriageGlass); }
    void setURIAGE_GLASS(std::shared_ptr<CustStoreC10> v) { m_uriageGlass = std::move(v); }
    std::shared_ptr<CustStoreC10> URIAGE_CONTACT() const { return Uriage(m_uriageContact); }
    void setURIAGE_CONTACT(std::shared_ptr<CustStoreC10> v) { m_uriageContact = std::move(v); }
    std::shared_ptr<CustStoreC10> URIAGE_OTHER() const { return Uriage(m_uriageOther); }
    void setURIAGE_OTHER(std::shared_ptr<CustStoreC10> v) { m_uriageOther = std::move(v); }
    std::shared_ptr<CustStoreC10> URIAGE_HOCHO() const { return Uriage(m_uriageHocho); }
    void setURIAGE_HOCHO(std::shared_ptr<CustStoreC10> v) { m_uriageHocho = std::move(v); }

    // Positions the history screens show (set by the loads to the newest).
    qint32 GlassCurrentPage() const { return m_glassPage; }
    void setGlassCurrentPage(qint32 v) { m_glassPage = v; }
    qint32 ContactCurrentPage() const { return m_contactPage; }
    void setContactCurrentPage(qint32 v) { m_contactPage = v; }
    qint32 HochoCurrentPage() const { return m_hochoPage; }
    void setHochoCurrentPage(qint32 v) { m_hochoPage = v; }
    qint32 UriageCurrentPage() const { return m_uriagePage; }
    void setUriageCurrentPage(qint32 v) { m_uriagePage = v; }

    // ---- derived values -----------------------------------------------
    // The slip number of the newest dated examination (eyeglass wins a tie).
    QString NewestDenpyoNo() const;
    // Strongest sphere, addition and cylinder of the eyeglass and
    // contact-lens histories, formatted.
    QString Total_S() const;
    QString Total_ADD() const;
    QString Total_C() const;
    // Full years since BIRTHDAY; 0 without a birthday.
    qint32 Age() const;
    QString OTH_AMT_SUM_Str() const;
    // The number of purchases the save writes: every examination and
    // hearing-aid record that is written, and every other-goods purchase.
    qint32 BUY_TIMES() const;
    void setBUY_TIMES(qint32 v) { m_buyTimes = v; }

    // ---- base record --------------------------------------------------
    QString STORE_CD() const { return m_storeCd; }
    void setSTORE_CD(const QString& v) { m_storeCd = v; }
    Common::CustomerKey UniqueKey() const { return m_uniqueKey; }
    void setUniqueKey(Common::CustomerKey v) { m_uniqueKey = v; }
    // The key as decimal text; text that is not a whole number is held as
    // no key (empty), which the save refuses.
    QString UNIQUE_KEY() const { return m_uniqueKey.text(); }
    void setUNIQUE_KEY(const QString& v) { m_uniqueKey = Common::CustomerKey::fromText(v); }
    // The number set when numeric, else the newest examination's, else the
    // one loaded.
    QString DENPYO_NO() const;
    void setDENPYO_NO(const QString& v) { m_denpyoNo = v; }
    QString CUSTOMER_NO() const { return m_customerNo; }
    void setCUSTOMER_NO(const QString& v) { m_customerNo = v; }
    QString KANA_NM() const { return m_kanaNm; }
    void setKANA_NM(const QString& v) { m_kanaNm = v; }
    QString KANJI_NM() const { return m_kanjiNm; }
    void setKANJI_NM(const QString& v) { m_kanjiNm = v; }
    // 0 none, 1 male, 2 female as held; any other value reads 1.
    qint32 SEX() const;
    void setSEX(qint32 v) { m_sex = v; }
    // Dates are held "yyyy/mm/dd"; anything else is held empty.
    QString BIRTHDAY() const { return m_birthday; }
    void setBIRTHDAY(const QString& v);
    QString FIRST_VISIT_DT() const;
    void setFIRST_VISIT_DT(const QString& v);
    QString NEWEST_VISIT_DT() const;
    void setNEWEST_VISIT_DT(const QString& v);
    QString HOME_TEL() const { return m_homeTel; }
    void setHOME_TEL(const QString& v) { m_homeTel = v; }
    QString PORTABLE_TEL() const { return m_portableTel; }
    void setPORTABLE_TEL(const QString& v) { m_portableTel = v; }
    QString CONTACT_TEL() const { return m_contactTel; }
    void setCONTACT_TEL(const QString& v) { m_contactTel = v; }
    qint32 CONTACT_KBN() const { return m_contactKbn; }
    void setCONTACT_KBN(qint32 v) { m_contactKbn = v; }
    QString CONTACT_REMARKS() const { return m_contactRemarks; }
    void setCONTACT_REMARKS(const QString& v) { m_contactRemarks = v; }
    QString E_MAIL() const { return m_eMail; }
    void setE_MAIL(const QString& v) { m_eMail = v; }
    QString ZIP_CD() const { return m_zipCd; }
    void setZIP_CD(const QString& v);
    // Index 1 to 3 (address lines and care-of); another raises error 9.
    QString ADDRESS(qint32 index) const;
    void setADDRESS(qint32 index, const QString& v);
    qint32 YOBI1() const { return m_yobi1; }
    void setYOBI1(qint32 v) { m_yobi1 = v; }
    qint32 YOBI2() const { return m_yobi2; }
    void setYOBI2(qint32 v) { m_yobi2 = v; }
    double YOBI3() const { return m_yobi3; }
    void setYOBI3(double v) { m_yobi3 = v; }
    double YOBI4() const { return m_yobi4; }
    void setYOBI4(double v) { m_yobi4 = v; }
    QString YOBI5() const { return m_yobi5; }
    void setYOBI5(const QString& v) { m_yobi5 = v; }
    QString YOBI6() const { return m_yobi6; }
    void setYOBI6(const QString& v) { m_yobi6 = v; }
    QString BARCD() const { return m_barcd; }
    void setBARCD(const QString& v) { m_barcd = v; }
    // Index 1 to 16; a set outside is ignored, a get outside reads False ("0" for FREE).
    bool BUY_FLG(qint32 lgIndex) const;
    void setBUY_FLG(qint32 lgIndex, bool v);
    QString FREE(qint32 lgIndex) const;
    void setFREE(qint32 lgIndex, const QString& v);
    // The representative's unique key; no key: not in a family.
    Common::CustomerKey FamilyKey() const { return m_familyKey; }
    void setFamilyKey(Common::CustomerKey v) { m_familyKey = v; }
    QString FAMILY_KEY() const { return m_familyKey.text(); }
    void setFAMILY_KEY(const QString& v) { m_familyKey = Common::CustomerKey::fromText(v); }
    // The held kind when numeric, else "1".
    QString FAMILY_KBN() const;
    void setFAMILY_KBN(const QString& v) { m_familyKbn = v; }
    QString FAMILY_CD() const { return m_familyCd; }
    void setFAMILY_CD(const QString& v);
    qint32 FAMILY_CNT() const { return m_familyCnt; }
    void setFAMILY_CNT(qint32 v) { m_familyCnt = v; }
    // Index 1 to 16; another raises error 9.
    bool FREE17(qint32 index) const;
    void setFREE17(qint32 index, bool v);
    bool FREE18(qint32 index) const;
    void setFREE18(qint32 index, bool v);
    bool FREE19(qint32 index) const;
    void setFREE19(qint32 index, bool v);
    QString LICENSE_YEAR() const { return m_licenseYear; }
    void setLICENSE_YEAR(const QString& v);
    float F_DEGREE_SUM() const { return m_fDegreeSum; }
    void setF_DEGREE_SUM(float v) { m_fDegreeSum = v; }
    float N_DEGREE_SUM() const { return m_nDegreeSum; }
    void setN_DEGREE_SUM(float v) { m_nDegreeSum = v; }
    float CYL_SUM() const { return m_cylSum; }
    void setCYL_SUM(float v) { m_cylSum = v; }
    Currency GL_AMT_SUM() const { return m_glAmtSum; }
    void setGL_AMT_SUM(Currency v) { m_glAmtSum = v; }
    Currency CL_AMT_SUM() const { return m_clAmtSum; }
    void setCL_AMT_SUM(Currency v) { m_clAmtSum = v; }
    Currency OTH_AMT_SUM() const { return m_othAmtSum; }
    void setOTH_AMT_SUM(Currency v) { m_othAmtSum = v; }
    Currency HO_AMT_SUM() const { return m_hoAmtSum; }
    void setHO_AMT_SUM(Currency v) { m_hoAmtSum = v; }
    // 0 or 1 as held; any other value reads 1.
    qint32 DM_SEND_FLG() const;
    void setDM_SEND_FLG(qint32 v) { m_dmSendFlg = v; }
    QString REMARKS() const { return m_remarks; }
    void setREMARKS(const QString& v) { m_remarks = v; }
    // Index 1 to 16; another raises error 9.
    QString EVENT_FLG(qint32 index) const;
    void setEVENT_FLG(qint32 index, const QString& v);
    QString LYRA_KEY() const { return m_lyraKey; }
    void setLYRA_KEY(const QString& v) { m_lyraKey = v; }
    qint32 LYRA_LINK() const { return m_lyraLink; }
    void setLYRA_LINK(qint32 v) { m_lyraLink = v; }
    QString JPEG_PATH() const { return m_jpegPath; }
    void setJPEG_PATH(const QString& v) { m_jpegPath = v; }
    // Numeric text held "0000"; read back only when numeric.
    QString AREA_CD() const;
    void setAREA_CD(const QString& v);
    QString KARUTE_NO() const { return m_karuteNo; }
    void setKARUTE_NO(const QString& v) { m_karuteNo = v; }
    QString SYOKAN() const { return m_syokan; }
    void setSYOKAN(const QString& v) { m_syokan = v; }

    // Set by callers when they change the base record; no set here marks it.
    bool ChangeDataFLG() const { return m_changed; }
    void setChangeDataFLG(bool v) { m_changed = v; }
    // The processing kind handed to the writer (0 new, 1 revisit, ...).
    qint32 SyoriKBN() const { return m_syoriKbn; }
    void setSyoriKBN(qint32 v) { m_syoriKbn = v; }
    // True after construction: save and delete queue an exchange-queue row.
    void setCreateMenteTRN(bool v) { m_createMenteTrn = v; }
    // The store code under which save and delete write.
    void setWorkStore(const QString& v) { m_workStore = v; }

    // Every statement text the customer's reader and writer send, as they
    // send it (support staff, the benchmark); an empty function stops it.
    void setTrace(const std::function<void(const QString&)>& trace);

private:
    std::shared_ptr<CustStoreC10> Uriage(std::shared_ptr<CustStoreC10>& held) const;
    void ClearBaseProperty();
    qint32 SetBaseProperty(const CustLookupLib::KeyedRow& row);
    void SetSyokan(const CustLookupLib::KeyedRow& row);
    template <class C, class Base, class Detail>
    void LoadHistory(std::shared_ptr<C>& collection, qint32& page, Base base, Detail detail);
    void LoadGlass(Common::CustomerKey key);
    void LoadContact(Common::CustomerKey key);
    void LoadHocho(Common::CustomerKey key);
    bool LoadSale(Common::CustomerKey key, int kind, std::shared_ptr<CustStoreC10>& collection);
    void ReportDbError(const QString& code, const QString& source, const QString& cause = {});

    // Save steps.
    bool QueueSave();
    void QueueStatements();
    void MirrorFamily();
    CustUpdateLib::BaseRow BaseRowOfCustomer() const;
    // The base row's columns with their properties (CustStoreBase.cpp).
    struct BaseColumn;
    struct BaseField;
    static const std::vector<BaseColumn>& BaseColumns();
    static const std::vector<BaseField>& BaseFields();
    QString ExchangeDirection() const;

    Ado::Connection* m_dbCon = nullptr;
    std::unique_ptr<CustLookupLib::CustLookupC1> m_reader;
    std::unique_ptr<CustUpdateLib::CustUpdateC3> m_writer;
    // Each customer object keeps its own common services object for as long
    // as it lives.
    std::shared_ptr<SysCommon::SysCommonC1> m_sysCommon;
    // The add-in mirror of saves ("Beryl.BerylC2"), when system parameter
    // 1090 is on.
    bool m_addinMirrorOn = false;
    std::shared_ptr<::Outside::BerylC2> m_addinMirror;

    mutable std::shared_ptr<CustStoreC2> m_glass;
    mutable std::shared_ptr<CustStoreC6> m_contact;
    mutable std::shared_ptr<CustStoreC14> m_hocho;
    mutable std::shared_ptr<CustStoreC10> m_uriageGlass, m_uriageContact, m_uriageOther, m_uriageHocho;
    qint32 m_glassPage = 0, m_contactPage = 0, m_hochoPage = 0, m_uriagePage = 0;

    Common::CustomerKey m_familyKeyAtLoad, m_uniqueKey, m_familyKey;
    QString m_denpyoNoAtLoad;
    QString m_storeCd, m_denpyoNo, m_customerNo, m_kanaNm, m_kanjiNm;
    qint32 m_sex = 0;
    QString m_birthday, m_firstVisit, m_newestVisit, m_homeTel, m_portableTel, m_contactTel;
    qint32 m_contactKbn = 0;
    QString m_contactRemarks, m_eMail, m_zipCd;
    std::array<QString, 3> m_address;
    qint32 m_yobi1 = 0, m_yobi2 = 0;
    double m_yobi3 = 0, m_yobi4 = 0;
    QString m_yobi5, m_yobi6, m_barcd;
    std::array<bool, 16> m_buyFlg{}, m_free17{}, m_free18{}, m_free19{};
    std::array<QString, 16> m_free, m_eventFlg;
    QString m_familyKbn, m_familyCd;
    qint32 m_familyCnt = 0;
    QString m_licenseYear;
    qint32 m_buyTimes = 0;
    float m_fDegreeSum = 0, m_nDegreeSum = 0, m_cylSum = 0;
    Currency m_glAmtSum, m_clAmtSum, m_othAmtSum, m_hoAmtSum;
    qint32 m_dmSendFlg = 0;
    QString m_remarks, m_lyraKey;
    qint32 m_lyraLink = 0;
    QString m_jpegPath, m_areaCd, m_karuteNo, m_syokan;
    bool m_changed = false;
    qint32 m_syoriKbn = 0;
    bool m_createMenteTrn = true;
    QString m_workStore;
};

} // namespace CustStoreLib
