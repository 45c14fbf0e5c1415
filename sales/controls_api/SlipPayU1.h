#pragma once
// The payment-lines control of the slip form (ocxInMny).

#include "SlipControlHost.h"

#include "Currency.h"

#include <QWidget>

namespace SlipControlsApi {

class SlipPayU1 : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // 4 receivable payment, 7 payment on an order.
    virtual void setGyoumu(long gyoumu) = 0;
    // 0 input, 1 no input.
    virtual void setInputState(long state) = 0;
    virtual void setNyukinZan(Common::Currency v) = 0;
    virtual void setTotal_NyukinZan(Common::Currency v) = 0;
    virtual void setKzeiMny(Common::Currency v) = 0;
    virtual void setNotKzeiMny(Common::Currency v) = 0;
    virtual void setLineDelFncNo(int key) = 0;
    virtual void setSansyoFncNo(int key) = 0;
    // The register key (1 unless set) and the confirm-payment key (7).
    virtual void setUpdateFncNo(int) {}
    virtual void setKakuteiFncNo(int) {}
    virtual int KakuteiFncNo() const { return 7; }
    // "1" the payment lines are confirmed, "0" not.
    virtual QString KakuteiFlg() const { return QStringLiteral("0"); }
    virtual void setKakuteiFlg(const QString&) {}
    virtual void setProtctLine(int lines) = 0;
    virtual void setEndFlg(bool end) = 0;
    virtual bool EndFlg() const { return false; }
    virtual void setProb_EndFlg(bool end) = 0;
    virtual void setProb_NextFlg(bool notFirstPage) = 0;
    virtual void setTranH(TranHPtr tranH) = 0;
    virtual void setTranM(TranMPtr tranM) = 0;
    virtual void setNyukin_History(NyukinPtr hist) = 0;
    virtual void setButtonEnabled(Platform::FuncKeyBar* bar) = 0;
    // "" no write-off, "1" or "9" the two kinds; set "" to reset.
    virtual QString TaoreFlg() const = 0;
    virtual void setTaoreFlg(const QString& flg) = 0;
    virtual Common::Currency TaoreTax() const = 0;
    virtual Common::Currency TaoreNotTax() const = 0;
    virtual void Requery() = 0;
    virtual void MeisaiClr() = 0;
    virtual void FieldClear() = 0;
    // Whether the money kinds are loaded; a list whose load failed is loaded
    // again first (a failure shown by the control). A slip is not saved on a
    // list that failed: its cash could not be entered.
    virtual bool KinsyuReady() { return true; }

signals:
    void DenpyoCalk();
    void NextControl();
    void InMnyEdit();
};

} // namespace SlipControlsApi
