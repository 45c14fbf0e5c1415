#pragma once
// What the roster call-up's classes and screens share: the
// database connection, the message and store-master components, the
// parameters read at the screen's load, the result code of the call-up and
// the customer of the last pick.

#include "Ado.h"
#include "Keys.h"

#include <QString>

#include <memory>

namespace SysCommon { class SysCommonC1; }
namespace Outside { class MasterLibC2; class PyriteC1; }

namespace SlipRosterLib {

// The customer of the last pick, as the match list showed it.
struct RosterPick {
    QString pust_CUSTOM_MEI, pust_SEX, pust_HOME_TEL, pust_BIRTH_DT, pust_CUSTOMER_NO, pust_STORE_NM, pust_STORE_NO,
        pust_INQ_NO, pust_KANA_MEI, pust_CONNECT_TEL;
    qint16 puin_AGE = 0;
    Common::CustomerKey pudb_UniqKey;   // none before the first pick; a Double at the UniqKey property
};

struct RosterState {
    std::unique_ptr<Ado::Connection> puob_Connection;
    std::shared_ptr<SysCommon::SysCommonC1> puob_SysMsg;
    std::shared_ptr<Outside::MasterLibC2> puob_StoreMst;
    QString pust_HonSitenKbn;     // system parameter 1200, "" when missing
    bool pubo_CstmEx = false;     // customer-number mode
    qint32 pulg_RetValue = 0;     // the result code of the call-up
    qint16 puin_TaTenFlg = 0;     // 1: the list came from head office for a shop screen
    std::shared_ptr<Outside::PyriteC1> puob_Pyrite;
    qint16 puin_DialUp = 0;       // 1 while the list holds the dial-up line
    qint16 puin_Area = 0;         // setting area as a number
    RosterPick pick;
};

// The call-up's state, one object for the program.
RosterState& State();

// The message component: the state's, else one made for the call.
SysCommon::SysCommonC1& Messages();

// Opens the connection by the area rule ("1" DBPARMC, else DBPARMS): 0, or
// -1 after showing 11004.
qint32 PufDBconnect();
// Closes the connection; never reports.
void PusDBclose();
// Hangs up the dial-up line the list holds (puin_DialUp 1) and releases the
// dial-up component.
void PusHangUpList();

} // namespace SlipRosterLib
