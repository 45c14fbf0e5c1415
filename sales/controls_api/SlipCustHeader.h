#pragma once
// The customer header of the slip form (ocxCustom) as the form drives it:
// the slip number, the customer fields, and the loading of an earlier
// transaction of that number into the shared slip. SlipCustCtl's
// SlipCustU1 is placed behind this interface.

#include "SlipControlHost.h"

#include "Currency.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace SlipControlsApi {


// The customer of the slip's last kept page, which the header may take
// over for the next page.
struct PrevPageCustomer {
    QString KanaName;
    QString KanjiName;
    QString HomeTelNo;
    QString RenrakuTelNo;
    qint16 sex = 0;
    qint32 Age = 0;
};
using PrevPageInfo = std::function<std::optional<PrevPageCustomer>()>;

class SlipCustHeader : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void setGyoumu(long gyoumu) = 0;
    virtual void setSyori_kbn(long syori) = 0;
    virtual void setRecept(long recept) = 0;
    virtual void setTranH(TranHPtr tranH) = 0;
    virtual void setTranM(TranMPtr tranM) = 0;
    virtual void setNyukinHist(NyukinPtr hist) = 0;
    virtual void setButtonEnabled(Platform::FuncKeyBar* bar) = 0;
    virtual void setBusinesCd(const QString& gyoumu) = 0;
    virtual void setSinkiSairai(int v) = 0;

    virtual QString Inq_no() const = 0;
    // "--1" while the host handles Requery or Requery2: drop the number.
    virtual void setInq_no(const QString& v) = 0;
    virtual QString Kana_name() const = 0;
    virtual void setKana_name(const QString& v) = 0;
    virtual QString Kanji_name() const = 0;
    virtual void setKanji_name(const QString& v) = 0;
    virtual QString Tel_no() const = 0;
    virtual void setTel_no(const QString& v) = 0;
    virtual QString Renraku_tel_no() const = 0;
    virtual void setRenraku_tel_no(const QString& v) = 0;
    virtual long sex() const = 0;
    virtual void setSex(long v) = 0;
    virtual QString Age() const = 0;
    virtual void setAge(const QString& v) = 0;
    virtual bool GaitouNashi() const = 0;
    // Business code of the loaded transaction ("01" .. "07", "23", "24").
    virtual QString Gyoumu_cd() const = 0;
    virtual int InqNoAutoSaiban() const = 0;
    virtual QString Main_inqno() const = 0;
    virtual void setMain_inqno(const QString& v) = 0;
    virtual QString CstmNo() const = 0;
    virtual double CubsUniqKey() const = 0;
    // The key of a kept page shown again.
    virtual void setCubsUniqKey(double v) = 0;
    virtual QString Tantou() const = 0;
    virtual Common::Currency KzeiMny() const = 0;
    virtual Common::Currency NotKzeiMny() const = 0;
    virtual int Lock_CountSel() const = 0;
    // Clears the fields when clear is true.
    virtual void Screen_Init(bool clear) = 0;
    // The slip number stays locked; the customer fields take input again.
    virtual void prob_event() = 0;
    // The host's kept pages, asked for the last one when needed.
    virtual void setPrevPageInf(PrevPageInfo pages) = 0;

signals:
    void NextTantou();    // customer fields done
    void NextUpdate();    // a transaction loaded that goes straight to the checkout
    void NextGoods();
    void Requery();       // an earlier transaction was loaded into the slip
    void Requery2();      // the customer fields were filled in
    void fmkaikei();      // first of every Enter in the slip number
    void NashiRequery();  // no matching customer
};

} // namespace SlipControlsApi
