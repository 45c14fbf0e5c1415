#pragma once
// The goods-lines control of the slip form (ocxGoods), as its host drives it.

#include "SlipControlHost.h"

#include "Currency.h"
#include "Sjis.h"

#include <QList>
#include <QWidget>

namespace SlipControlsApi {

// One goods-line side record the control keeps in the host's collection.
struct SlipGoodsC2 {
    QString MeisaiCode;
    Common::Currency HyojiMny;
    Common::Currency DiscMny;
};
using GoodsInf = std::shared_ptr<QList<SlipGoodsC2>>;

class SlipGoodsU1 : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Business code as a number: decides the line kinds offered.
    virtual void setGyoumu(long gyoumu) = 0;
    // Tax mode of the slip: 1 amounts net, tax as one line; 2 included.
    virtual void setTaxFlg(int taxFlg) = 0;
    // setEnabled (QWidget) switches input on and off.
    // 0 goods not yet confirmed, 1 confirmed.
    virtual int Kakutei() const = 0;
    virtual void setKakutei(int kakutei) = 0;
    virtual void setTranH(TranHPtr tranH) = 0;
    virtual void setTranM(TranMPtr tranM) = 0;
    virtual void setButtonEnabled(Platform::FuncKeyBar* bar) = 0;
    virtual void setLineDelFncNo(int key) = 0;
    virtual void setSansyoFncNo(int key) = 0;
    virtual void setKakuteiFncNo(int key) = 0;
    // Goods code of the ordered-frame placeholder.
    virtual void setMakerToriFrmCd(const QString& code) = 0;
    // The host's collection; filled with one record per goods line at
    // Requery when it is empty.
    virtual void setOtherInf(GoodsInf inf) = 0;
    virtual void setProb_NextFlg(bool notFirstPage) = 0;
    virtual void setProb_EndFlg(bool end) = 0;
    virtual void setProb_TaxMny(long tax) = 0;
    virtual void setProb_TotalMny(long total) = 0;
    // Redraws the lines from TranM.
    virtual void Requery() = 0;
    // Clears the entry fields of the current line.
    virtual void FieldClear() = 0;
    // Length of a text in bytes of the shop's code page (a full-width
    // character counts 2).
    virtual qint32 prfn_LenB_32(const QString& StrArg) const { return Common::LenB(StrArg); }

signals:
    void DenpyoCalk();   // a line changed: recompute
    void NextControl();  // goods entry finished
    void GoodsEdit();    // goods editing starts
};

} // namespace SlipControlsApi
