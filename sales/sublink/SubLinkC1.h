#pragma once
// SubLinkC1: the read-only summary of one saved sales slip for the customer
// screens: date, sales category, staff, the customer as written on the
// slip, the right and left lens with their processing, the frame and the
// other goods with prices, discounts and quantities. It reads on a
// connection of its own and never shows a goods dialog.
//
//   SubLinkLib::SubLinkC1 slip;
//   if (slip.Connect_Status() == 0 && slip.GetCmIF(shop, "00", inqNo) == 0)
//       history.lens = slip.LnzR_Goods_nm();

#include "Ado.h"
#include "Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace SysCommon { class SysCommonC1; }

namespace SubLinkLib {

using Common::Currency;

// An ordered list of values, each under a text key; positions from 1. A
// key given twice raises (error 457); a position or key not held raises
// (error 5).
template <class T>
class KeyedList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    const T& Item(int position) const;
    const T& Item(const QString& key) const;
    const QStringList& Keys() const { return m_keys; }
    void Add(const T& item, const QString& key);

private:
    QList<T> m_items;
    QStringList m_keys;
};

class SubLinkC1 {
public:
    SubLinkC1();
    ~SubLinkC1();
    SubLinkC1(const SubLinkC1&) = delete;
    SubLinkC1& operator=(const SubLinkC1&) = delete;

    // 0 the own connection is open, -1 not.
    qint16 Connect_Status() const { return m_status; }
    // 0 read, 1 no slip of that number (sale or delivery, else order
    // taking), -1 no customer row, no connection, or an error (message
    // 51204 shown).
    qint16 GetCmIF(const QString& storeCd, const QString& storeSubCd, const QString& inqNo);

    QString Sales_Date() const { return d.salesDate; }
    QString Hanbai_Kubun() const { return d.hanbai; }
    QString Kanji_name() const { return d.kanji; }
    QString Kana_name() const { return d.kana; }
    QString Home_Telno() const { return d.homeTel; }
    QString Renraku_Telno() const { return d.renrakuTel; }
    QString Sex() const { return d.sex; }
    QString Age() const { return d.age; }
    QString Tanto_cd_1() const { return d.tanto[0]; }
    QString Tanto_cd_2() const { return d.tanto[1]; }
    QString Tanto_cd_3() const { return d.tanto[2]; }

    struct Lens {
        QString item, kbn, goodsCd, goodsNm;
        std::shared_ptr<KeyedList<QString>> kakou = std::make_shared<KeyedList<QString>>();
        qint16 sensyoku = 0, material = 0, focus = 0;
        Currency kouri, nebiki, qty;
    };
    QString LnzR_Item_cd() const { return d.lens[0].item; }
    QString LnzR_Goods_kbn() const { return d.lens[0].kbn; }
    QString LnzR_Goods_cd() const { return d.lens[0].goodsCd; }
    QString LnzR_Goods_nm() const { return d.lens[0].goodsNm; }
    std::shared_ptr<KeyedList<QString>> LnzR_Kakou() const { return d.lens[0].kakou; }
    QString LnzR_SenSyoku_cd() const { return QString::number(d.lens[0].sensyoku); }
    QString LnzR_Material_cd() const { return QString::number(d.lens[0].material); }
    QString LnzR_Focus_cd() const { return QString::number(d.lens[0].focus); }
    Currency LnzR_Kouri_mny() const { return d.lens[0].kouri; }
    Currency LnzR_Nebiki_mny() const { return d.lens[0].nebiki; }
    QString LnzL_Item_cd() const { return d.lens[1].item; }
    QString LnzL_Goods_kbn() const { return d.lens[1].kbn; }
    QString LnzL_Goods_cd() const { return d.lens[1].goodsCd; }
    QString LnzL_Goods_nm() const { return d.lens[1].goodsNm; }
    std::shared_ptr<KeyedList<QString>> LnzL_Kakou() const { return d.lens[1].kakou; }
    QString LnzL_SenSyoku_cd() const { return QString::number(d.lens[1].sensyoku); }
    QString LnzL_Material_cd() const { return QString::number(d.lens[1].material); }
    QString LnzL_Focus_cd() const { return QString::number(d.lens[1].focus); }
    Currency LnzL_Kouri_mny() const { return d.lens[1].kouri; }
    Currency LnzL_Nebiki_mny() const { return d.lens[1].nebiki; }
    QString Frm_Item_cd() const { return d.frmItem; }
    QString Frm_Goods_kbn() const { return d.frmKbn; }
    QString Frm_Goods_cd() const { return d.frmGoodsCd; }
    QString Frm_Goods_nm() const { return d.frmGoodsNm; }
    Currency Frm_Kouri_mny() const { return d.frmKouri; }
    Currency Frm_Nebiki_mny() const { return d.frmNebiki; }
    std::shared_ptr<KeyedList<QString>> Etc_Item_cd() const { return d.etcItem; }
    std::shared_ptr<KeyedList<QString>> Etc_Goods_kbn() const { return d.etcKbn; }
    std::shared_ptr<KeyedList<QString>> Etc_Goods_cd() const { return d.etcGoodsCd; }
    std::shared_ptr<KeyedList<QString>> Etc_Goods_nm() const { return d.etcGoodsNm; }
    // The whole unit prices before discount, as plain numbers.
    std::shared_ptr<KeyedList<double>> Etc_Kouri_mny() const { return d.etcKouri; }
    std::shared_ptr<KeyedList<Currency>> Etc_Nebiki_mny() const { return d.etcNebiki; }
    QString RL_Kubun() const { return d.rlKubun; }
    Currency LnzR_Qty() const { return d.lens[0].qty; }
    Currency LnzL_Qty() const { return d.lens[1].qty; }
    Currency Frm_Qty() const { return d.frmQty; }
    std::shared_ptr<KeyedList<QString>> Etc_Meisai_cd() const { return d.etcMeisai; }
    std::shared_ptr<KeyedList<Currency>> Etc_Qty() const { return d.etcQty; }
    std::shared_ptr<KeyedList<QString>> Etc_RL_Kubun() const { return d.etcRl; }
    QString Free1_Str() const { return d.free1; }

private:
    struct Data {
        QString salesDate, hanbai, kanji, kana, homeTel, renrakuTel, sex, age;
        QString tanto[3];
        Lens lens[2];  // right (sides 0 and 1), left (side 2)
        QString frmItem, frmKbn, frmGoodsCd, frmGoodsNm;
        Currency frmKouri, frmNebiki, frmQty;
        std::shared_ptr<KeyedList<QString>> etcItem, etcKbn, etcGoodsCd, etcGoodsNm, etcMeisai, etcRl;
        std::shared_ptr<KeyedList<double>> etcKouri;
        std::shared_ptr<KeyedList<Currency>> etcNebiki, etcQty;
        QString rlKubun, free1;
    };

    void prf_Clear();
    void prf_LensRead(Ado::Recordset& line, int side);
    void prf_FrameRead(Ado::Recordset& line);
    void prf_EtcRead(Ado::Recordset& line, const QString& rlKubun);

    Data d;
    qint16 m_status = -1;
    std::unique_ptr<Ado::Connection> m_cn;
    std::unique_ptr<SysCommon::SysCommonC1> m_msg;
    QString m_historyKind;
    qint16 m_entries = 0;
};

} // namespace SubLinkLib
