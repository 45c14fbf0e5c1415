#pragma once
// The purchases of a customer, one collection (CustStoreC10) per sale kind:
// purchase records (CustStoreC11, all CSALE rows of one history number)
// with their lines (CustStoreC13, one CSALE row each) in a CustStoreC12.
// Lines carry no number of their own: a line's number is its position.

#include "Currency.h"
#include "StoreCollection.h"
#include "StoreRowTypes.h"
#include "Keys.h"

#include <QString>

#include <memory>

namespace CustStoreLib {

using Common::Currency;

// One purchase line. Every effective set marks the line changed.
class CustStoreC13 {
public:
    bool ChangeDataFLG() const { return m_changed; }
    void setChangeDataFLG(bool v) { m_changed = v; }
    // 1, 2 or 3; anything else is held as 0.
    qint32 RL_KBN() const { return m_rlKbn; }
    void setRL_KBN(qint32 v);
    // Position in the three-entry right/left list; -1 for none.
    qint32 RL_KBN_ListIndex() const;
    // Money: held in the general number format, read "#,##0".
    QString AMT() const;
    void setAMT(const QString& v);
    QString TANKA() const;
    void setTANKA(const QString& v);
    QString QTY() const;
    void setQTY(const QString& v);
    QString BUNRUI() const { return m_bunrui; }
    void setBUNRUI(const QString& v);
    QString MAKER() const { return m_maker; }
    void setMAKER(const QString& v);
    QString GOODS_CD() const { return m_goodsCd; }
    void setGOODS_CD(const QString& v);
    QString GOODS_NM() const { return m_goodsNm; }
    void setGOODS_NM(const QString& v);
    QString GOODS_KBN() const;
    void setGOODS_KBN(const QString& v);
    // Computed: AMT less NEBIKI (AMT alone without a discount), in Currency,
    // as plain decimal text; empty when AMT is not numeric. What was set is
    // only compared to decide whether a set is a change.
    QString SUBTOTAL() const;
    void setSUBTOTAL(const QString& v);
    QString NEBIKI() const;
    void setNEBIKI(const QString& v);

private:
    QString m_goodsKbn, m_goodsNm, m_goodsCd, m_maker, m_bunrui, m_qty, m_tanka, m_amt, m_nebiki, m_subtotal;
    qint32 m_rlKbn = 0;
    bool m_changed = false;
};

// The lines of one purchase record, addressed by position.
class CustStoreC12 : public StoreCollection<CustStoreC13> {
public:
    // A new line, set through its rules and left unchanged, appended at the
    // end. Failures reach the caller.
    std::shared_ptr<CustStoreC13> Add(const QString& GOODS_KBN, const QString& GOODS_NM, const QString& GOODS_CD,
                                      const QString& QTY, const QString& TANKA, const QString& AMT,
                                      const QString& BUNRUI, const QString& MAKER, qint32 RL_KBN);
    // The sum of the numeric line subtotals; 0 without lines.
    Currency SumAMT() const;
};

// One purchase record.
class CustStoreC11 {
public:
    CustStoreC11();

    // True when a line reports a change or a header value of the record was
    // changed since the flag was last cleared.
    bool ChangeDataFLG() const;
    void setChangeDataFLG(bool v);
    QString CHARGE_CD() const { return m_charge; }
    void setCHARGE_CD(const QString& v);
    QString TORI_TENPO_CD() const { return m_toriTenpo; }
    void setTORI_TENPO_CD(const QString& v);
    QString INTRODUCER_CD() const { return m_introducer; }
    void setINTRODUCER_CD(const QString& v);
    QString DENPYO_NO() const { return m_denpyo; }
    void setDENPYO_NO(const QString& v);
    QString SALE_DT() const;
    void setSALE_DT(const QString& v);
    std::shared_ptr<CustStoreC12> URIAGE() const { return m_lines; }
    void setURIAGE(std::shared_ptr<CustStoreC12> lines) { m_lines = std::move(lines); }
    qint32 HISTORY_NO() const { return m_historyNo; }
    void setHISTORY_NO(qint32 v) { m_historyNo = v; }
    qint32 URIAGE_KIND() const { return m_kind; }
    void setURIAGE_KIND(qint32 v) { m_kind = v; }
    // The customer's key; the property takes and gives it as text.
    QString UNIQUE_KEY() const { return m_uniqueKey.text(); }
    void setUNIQUE_KEY(const QString& v);
    Common::CustomerKey UniqueKey() const { return m_uniqueKey; }
    QString STORE_CD() const { return m_store; }
    void setSTORE_CD(const QString& v) { m_store = v; }

private:
    QString m_store;
    Common::CustomerKey m_uniqueKey;
    qint32 m_kind = 0, m_historyNo = 0;
    QString m_saleDt, m_denpyo, m_introducer, m_toriTenpo, m_charge;
    std::shared_ptr<CustStoreC12> m_lines;
    bool m_changed = false;
};

// The purchase records of one sale kind, keyed by history number as text.
class CustStoreC10 : public StoreCollection<CustStoreC11> {
public:
    // A new unchanged record under the key of its history number; a number
    // already held raises the duplicate-key error and adds nothing.
    std::shared_ptr<CustStoreC11> Add(const QString& STORE_CD, const QString& UNIQUE_KEY, qint32 URIAGE_KIND,
                                      qint32 HISTORY_NO, const QString& SALE_DT = {}, const QString& DENPYO_NO = {},
                                      const QString& INTRODUCER_CD = {}, const QString& TORI_TENPO_CD = {},
                                      const QString& CHARGE_CD = {});
    // The total of every record's lines, changed or not.
    Currency SumAMT() const;
    qint32 NewHistoryNo() const;
    qint32 SearchDenpyoNo(const QString& stDenpyoNo) const;

    // Rebuilds the collection from the CSALE rows of one sale kind, one
    // record per run of rows with the same history number. 0 done; -1 after
    // a shown failure, keeping the records completed before it.
    qint32 SetDatas(const Rows::Table& rows);
};

} // namespace CustStoreLib
