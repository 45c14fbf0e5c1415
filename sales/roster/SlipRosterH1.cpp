/*
 * Opens, closes and releases what the roster call-up shares: connection, message component and
 * dial-up line. Each function works on the one object State() returns, so a caller passes nothing
 * in.
 */
#include "SlipRosterH1.h"

#include "CreateNamed.h"
#include "MasterLib.h"
#include "OwnConnection.h"
#include "Pyrite.h"
#include "SysCommon.h"

namespace SlipRosterLib {

RosterState& State()
{
    // One for the program: the call-up runs on the interface thread.
    static RosterState state;
    return state;
}

SysCommon::SysCommonC1& Messages()
{
    RosterState& s = State();
    // Made on first use and then kept, unless the state already holds one.
    if (!s.puob_SysMsg)
        s.puob_SysMsg = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    return *s.puob_SysMsg;
}

qint32 PufDBconnect()
{
    RosterState& s = State();
    // Dropped first, so a failed open leaves no connection behind.
    s.puob_Connection.reset();
    // No command time-out of its own: the provider's default stays.
    Runtime::OwnConnection own =
        Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer, 30, Runtime::kProviderCommandTimeout);
    if (!own) {
        Messages().MSGDSP(QStringLiteral("11004"), {}, QStringLiteral("SlipRosterH1.PufDBconnect"));
        return -1;
    }
    s.puob_Connection = std::move(own.connection);
    return 0;
}

void PusDBclose()
{
    RosterState& s = State();
    try {
        if (s.puob_Connection) s.puob_Connection->Close();
    } catch (...) {
    }
    // Outside the try, so a throwing Close still releases it.
    s.puob_Connection.reset();
}

void PusHangUpList()
{
    RosterState& s = State();
    if (s.puin_DialUp == 1) {
        try {
            if (s.puob_Pyrite) s.puob_Pyrite->HangUp();
        } catch (...) {
        }
        // Cleared even when HangUp throws.
        s.puin_DialUp = 0;
    }
    s.puob_Pyrite.reset();
}

} // namespace SlipRosterLib
