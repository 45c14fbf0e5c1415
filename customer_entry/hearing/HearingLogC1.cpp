/*
 * Builds the window on the first show, reuses it later, and unloads it before deletion.
 * Constructing another entry object rereads the settings into the state they all share. The
 * window's Hide signal is relayed as AddinFormHide.
 */
#include "HearingLogC1.h"

#include "Format.h"
#include "Settings.h"

namespace HearingLogLib {

HearingLogC1::HearingLogC1() : m_state(SharedHearingState())
{
    m_state->area = Platform::Settings::Common(QStringLiteral("area"));
    m_state->prtBtn = Platform::Settings::Common(QStringLiteral("prtbtn"));
    m_state->termCd = Common::Format(Platform::Settings::Common(QStringLiteral("termcd")), QStringLiteral("000"));
    // A factory set earlier through another entry object survives, since the state is shared.
    if (!m_state->slipSummary)
        m_state->slipSummary = &NewSubLinkSummary;
}

HearingLogC1::~HearingLogC1()
{
    if (m_form)
        m_form->unload();
    delete m_form;
}

qint32 HearingLogC1::ShowHocho(qint16 Syori_Kbn)
{
    // Stored before the window is built, so its constructor already finds the new mode.
    m_state->syoriKbn = Syori_Kbn;
    if (!m_form) {
        m_form = new HearingLogF1(m_state);
        connect(m_form, &HearingLogF1::Hide, this, &HearingLogC1::AddinFormHide);
    }
    m_form->show();
    m_form->move(0, 0);
    // What the window shows now is what a confirmed key 12 returns to.
    m_form->keepSnapshot();
    m_form->doActivate();
    return 0;
}

void HearingLogC1::FormClose()
{
    if (!m_form)
        return;
    m_form->unload();
    delete m_form;
    // Null makes the next ShowHocho build and connect a new window.
    m_form = nullptr;
}

} // namespace HearingLogLib
