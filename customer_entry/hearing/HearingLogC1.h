#pragma once
// The entry of the hearing-aid history component: the customer form hands
// over the in-memory customer and the two names, opens the window in mode
// 0 (new), 1 (revisit) or 2 (reference) with ShowHocho, hears through
// AddinFormHide that the window was put away, and unloads it with FormClose.
// The customer, the names and the mode are the component's, not the
// object's: every entry object shares them (SharedHearingState).

#include "HearingLogF1.h"

#include <QObject>
#include <QPointer>

namespace HearingLogLib {

class HearingLogC1 : public QObject {
    Q_OBJECT
public:
    // Reads the settings "area", "prtbtn" and "termcd" (as "000").
    HearingLogC1();
    ~HearingLogC1() override;

    void setKanaNM(const QString& v) { m_state->kanaNM = v; }
    void setKanjiNM(const QString& v) { m_state->kanjiNM = v; }
    CustStoreLib::CustStoreC1* Obj_CUST() const { return m_state->customer; }
    void setObj_CUST(CustStoreLib::CustStoreC1* customer) { m_state->customer = customer; }
    void setObj_CUST_Reset(CustStoreLib::CustStoreC1* customer) { m_state->customer = customer; }

    // How the take-over reads a saved slip (the inventory link unless set),
    // and the slip check it uses (null: a HearingLogC2 on the settings, made
    // with the window).
    void setSlipSummary(SlipSummaryFactory factory) { m_state->slipSummary = std::move(factory); }
    void setRetailCheck(std::shared_ptr<HochoRetailCheck> check) { m_state->retailCheck = std::move(check); }

    // Shows the window (made at the first call) in the mode; returns 0.
    qint32 ShowHocho(qint16 Syori_Kbn);
    // Unloads the window when there is one.
    void FormClose();

    HearingLogF1* window() const { return m_form; }
    QString TermCD() const { return m_state->termCd; }

signals:
    void AddinFormHide();

private:
    std::shared_ptr<HearingState> m_state;
    QPointer<HearingLogF1> m_form;
};

} // namespace HearingLogLib
