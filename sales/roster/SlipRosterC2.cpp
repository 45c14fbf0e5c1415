#include "SlipRosterC2.h"

#include "SlipRosterF2.h"
#include "SlipRosterH1.h"

#include "Clock.h"
#include "ComError.h"
#include "CreateNamed.h"
#include "OwnConnection.h"
#include "Pyrite.h"
#include "Settings.h"
#include "SysCommon.h"

#include <QDebug>

namespace SlipRosterLib {

namespace {
const QString kShowSource = QStringLiteral("SlipRosterC2.Show Method");
// The search ended without a list after saying why itself.
const QString kStopped = QStringLiteral("-");
} // namespace

SlipRosterC2::SlipRosterC2() : prfrm_SlipRosterF2(std::make_unique<SlipRosterF2>())
{
    Outside::RegisterPyrite();
    connect(prfrm_SlipRosterF2.get(), &SlipRosterF2::Unload, this, [this] { prfrm_SlipRosterF2_Unload(); });
}

SlipRosterC2::~SlipRosterC2() = default;

void SlipRosterC2::Show()
{
    m_wait.emplace();
    // The pointer comes back however Show ends.
    struct EndWait {
        SlipRosterC2& c;
        ~EndWait() { c.endWait(); }
    } restore{*this};
    RosterState& s = State();
    QString code;
    try {
        bool ok = false;
        const QString area = Platform::Settings::Common(QStringLiteral("area")).trimmed();
        s.puin_Area = qint16(area.toInt(&ok));
        // An area that is no number searches nothing.
        code = ok ? prf_GaitouSearch() : QStringLiteral("21034");
    } catch (const Platform::ComError& e) {
        // A failure outside the fill steps (reading the list back, the
        // dial-up line not made): the search ends without a list. The box
        // holds the connection's errors; the cause goes to the log.
        qWarning().noquote() << "SlipRosterC2.Show:" << e.Number() << e.Source() << e.Description();
        if (s.puob_Connection) Messages().DBERRDSP(QStringLiteral("21064"), s.puob_Connection->errors());
        prs_HangUp();
        code = kStopped;
    }
    endWait();
    if (code.isEmpty()) {
        s.pulg_RetValue = 0;
        return;
    }
    if (code != kStopped) Messages().MSGDSP(QStringLiteral("21034"), {}, kShowSource);
    s.pulg_RetValue = -1;
}

qint32 SlipRosterC2::PufWorkInsert(bool /*boRpt*/, const QString& stHonbu)
{
    RosterState& s = State();
    if (!s.puob_Connection) return -1;
    // A failed fill shows its 21064 under the hourglass, then the pointer
    // comes back.
    const qint32 n = SlipRosterLib::PufWorkInsert(*s.puob_Connection, m_c, s.puin_Area, s.pust_HonSitenKbn, stHonbu,
                                                  ListTerminal(), Messages());
    endWait();
    return n;
}

QString SlipRosterC2::prf_GaitouSearch()
{
    RosterState& s = State();
    if (!m_c.TaTenSrc || s.puin_Area != 1) {
        const qint32 n = PufWorkInsert(false, m_c.TaTenSrc ? QStringLiteral("Honbu") : QString());
        if (n > 0) {
            prs_ListShow();
            return {};
        }
        return QStringLiteral("21034");
    }

    // A store terminal searches head office over the dial-up line.
    s.puob_Pyrite = Outside::CreateNamed<Outside::PyriteC1>(Outside::kPyriteC1);
    prin_DialUp = 0;
    if (prf_DialUp() != 0) {
        s.puob_Pyrite.reset();
        return kStopped;
    }
    std::unique_ptr<Ado::Connection> prob_HonbuCon = Runtime::NewConnection();
    try {
        prob_HonbuCon->Open(Platform::Settings::Common(QStringLiteral("DBPARMS")));
    } catch (const Platform::ComError&) {
        Messages().MSGDSP(QStringLiteral("11004"), {}, kShowSource);
        prs_HangUp();
        s.puob_Pyrite.reset();
        return kStopped;
    }
    QString code;
    const qint32 n = s.puob_Connection ? HonbuWorkInsert(*s.puob_Connection, *prob_HonbuCon, m_c, ListTerminal(), Messages())
                                       : -1;
    endWait();
    prob_HonbuCon.reset();
    if (n > 0) {
        // The line stays up for the list, which hangs up when it closes.
        if (prin_DialUp == 1) s.puin_DialUp = 1;
        prs_ListShow();
    } else {
        code = QStringLiteral("21034");
        prs_HangUp();
        s.puob_Pyrite.reset();
    }
    return code;
}

qint32 SlipRosterC2::prf_DialUp()
{
    try {
        if (prin_DialUp != 0) return 0;
        if (Platform::Settings::Get(QStringLiteral("Mizar\\COMMON"), QStringLiteral("AREA")) != u"1") return 0;
        qint16 reason = 0;
        if (State().puob_Pyrite->DialUp(reason) == 0) {
            prin_DialUp = 1;
            return 0;
        }
        static const QStringList kReasons = {QStringLiteral("11030"), QStringLiteral("11031"), QStringLiteral("11032"),
                                             QStringLiteral("11033"), QStringLiteral("11034")};
        if (reason >= 1 && reason <= 5) Messages().MSGDSP(kReasons.at(reason - 1));
        return -1;
    } catch (...) {
        return -1;
    }
}

void SlipRosterC2::prs_HangUp()
{
    if (prin_DialUp == 1) {
        try {
            if (State().puob_Pyrite) State().puob_Pyrite->HangUp();
        } catch (...) {
        }
        prin_DialUp = 0;
    }
}

void SlipRosterC2::prs_ListShow()
{
    RosterState& s = State();
    const QList<RosterRow> rows = ReadList(*s.puob_Connection, ListTerminal(), Common::Clock::Today());
    prfrm_SlipRosterF2->prs_GridInit(AreaNames(s.pust_HonSitenKbn));
    prfrm_SlipRosterF2->prs_GridSet(rows);
    endWait();
    prfrm_SlipRosterF2->show();
}

void SlipRosterC2::prfrm_SlipRosterF2_Unload()
{
    emit ShowEnd(State().pulg_RetValue);
}

} // namespace SlipRosterLib
