#pragma once
// GoodsPickC1: choice of one goods of the goods master, with the eye side
// and any add-on and special processing. GOODS_SELECT with a goods code
// reads that goods (the shop's goods first, then the goods master); without
// one it shows the goods selection dialog. Either way the processing
// dialogs may follow before it returns. The properties give the goods
// record of the thread (GoodsRecord.h) after the call.
//
//   GoodsPickLib::GoodsPickC1 pick;
//   if (pick.GOODS_SELECT() == 0) line.goods = pick.GOODS_CD();

#include "GoodsRead.h"
#include "GoodsRecord.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;

namespace Outside { class MasterLibC1; }

namespace GoodsPickLib {

class GoodsPickC1 {
public:
    GoodsPickC1();
    ~GoodsPickC1();

    // 0 goods taken, 1 no goods of that code, 2 a dialog was cancelled,
    // -1 a dialog could not reach the database or the goods went away.
    // Errors of the read by code reach the caller.
    qint32 GOODS_SELECT(const QString& goodsCd = {});
    // The read by code alone, never with a dialog (readers that only want
    // the goods' values): 0 found, 1 not.
    qint32 GOODS_READ(const QString& goodsCd);

    // The goods master reader of the last read by code that needs it
    // further (the add-on dialog); empty otherwise.
    std::shared_ptr<Outside::MasterLibC1> puob_MasterLibC1;

    QString ITEM_CODE() const { return Record().ITEM_CODE; }
    QString SIIRE_CD() const { return Record().SIIRE_CD; }
    QString GOODS_NM() const { return Record().GOODS_NM; }
    QString SIYO_NM() const { return Record().SIYO_NM; }
    QString MAKER_GOODS_NM() const { return Record().MAKER_GOODS_NM; }
    QString GOODS_CD() const { return Record().GOODS_CD; }
    Currency SIIRE_PRC() const { return Record().SIIRE_PRC; }
    Currency S_ADD1_PRC() const { return Record().S_ADD1_PRC; }
    Currency S_ADD2_PRC() const { return Record().S_ADD2_PRC; }
    Currency HYOJYUN_PRC() const { return Record().HYOJYUN_PRC; }
    Currency H_ADD1_PRC() const { return Record().H_ADD1_PRC; }
    Currency H_ADD2_PRC() const { return Record().H_ADD2_PRC; }
    Currency KOURI_PRC() const { return Record().KOURI_PRC; }
    Currency K_ADD1_PRC() const { return Record().K_ADD1_PRC; }
    Currency K_ADD2_PRC() const { return Record().K_ADD2_PRC; }
    Currency OROSI_PRC() const { return Record().OROSI_PRC; }
    Currency O_ADD1_PRC() const { return Record().O_ADD1_PRC; }
    Currency O_ADD2_PRC() const { return Record().O_ADD2_PRC; }
    QString FUKA1_FLG() const { return Record().FUKA1_FLG; }
    QString FUKA2_FLG() const { return Record().FUKA2_FLG; }
    qint16 MATERIAL_CD() const { return Record().MATERIAL_CD; }
    qint16 FOCUS_CD() const { return Record().FOCUS_CD; }
    qint16 SUM1_CD() const { return Record().SUM1_CD; }
    qint16 SUM2_CD() const { return Record().SUM2_CD; }
    qint16 KENSAKU_GRP() const { return Record().KENSAKU_GRP; }
    Currency YOBI_NUM1() const { return Record().YOBI_NUM[0]; }
    Currency YOBI_NUM2() const { return Record().YOBI_NUM[1]; }
    Currency YOBI_NUM3() const { return Record().YOBI_NUM[2]; }
    Currency YOBI_NUM4() const { return Record().YOBI_NUM[3]; }
    Currency YOBI_NUM5() const { return Record().YOBI_NUM[4]; }
    QString YOBI_STR1() const { return Record().YOBI_STR[0]; }
    QString YOBI_STR2() const { return Record().YOBI_STR[1]; }
    QString YOBI_STR3() const { return Record().YOBI_STR[2]; }
    QString YOBI_STR4() const { return Record().YOBI_STR[3]; }
    QString YOBI_STR5() const { return Record().YOBI_STR[4]; }
    QDateTime UPDATE_DT() const { return Record().UPDATE_DT; }
    qint16 RL_KBN() const { return Record().RL_KBN; }
    QString TAX_FREE() const { return Record().TAX_FREE; }
    QString Bc_kbn() const { return Record().Bc_kbn; }
    QString ADD_1() const { return Record().ADD_1; }
    QString ADD_2() const { return Record().ADD_2; }
    // Entries 1 to 10; another index raises (subscript out of range).
    QString KAKOU(qint32 i) const;
    QString KAKOU_CODE(qint32 i) const;
    Currency K_SIIRE_PRC(qint32 i) const;
    Currency K_KOURI_PRC(qint32 i) const;
    qint32 KAKOU_COUNT() const { return Record().KAKOU_COUNT; }
    QString SYOUSAI_NM() const { return Record().SYOUSAI_NM; }
    qint32 BRAND_CD() const { return Record().BRAND_CD; }
    qint32 MAKER_CD() const { return Record().MAKER_CD; }
    // The status text as a whole number; a text that is not one raises.
    qint32 STATUS_CD() const;

private:
    qint32 prfn_GOODS_CD(const QString& goodsCd, bool dialogs);
};

// Shows a dialog of the library modally. Tests install a script that runs
// once the dialog is up, inside its modal loop (nullptr removes it).
using DialogScript = std::function<void(QDialog* dialog)>;
void SetDialogScript(DialogScript script);
int ShowModal(QDialog* dialog);

// The dialogs of the thread, created on first use.
class GoodsPickF1;
class GoodsPickF2;
class GoodsPickF3;
GoodsPickF1& F1();
GoodsPickF2& F2();
GoodsPickF3& F3();

} // namespace GoodsPickLib
