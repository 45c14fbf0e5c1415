#pragma once
// State shared by everything of the family and referral list in one
// process: the last value set wins, as the host opens one list at a time.

#include "Keys.h"
#include "Ado.h"
#include "CreateNamed.h"
#include "SysCommon.h"

#include <QString>

#include <memory>

namespace CustStoreLib { class CustStoreC1; }

namespace ReferrersLib {

struct ReferrersH1 {
    static inline std::shared_ptr<SysCommon::SysCommonC1> puob_Message;
    static inline std::shared_ptr<SysCommon::SysCommonC2> puob_SysParm;
    // The host's connection, for every statement of the list and its reports.
    static inline Ado::Connection* puob_DBCon = nullptr;
    static inline std::shared_ptr<CustStoreLib::CustStoreC1> puob_CustBase;
    static inline Common::CustomerKey pukey_FamilyKey;
    static inline Common::CustomerKey pukey_UniqueKey;
    // The customer who referred this one (0 none).
    static inline Common::CustomerKey pukey_IntUniqueKey{0};
    static inline QString pust_KanjiMei;
    // System parameter 1090: "1" when the add-in database is in use.
    static inline QString pust_AddinKbn;
    // True while the report being printed has data.
    static inline bool publ_PrintFlg = false;

    // Makes a component by its programmatic name. One that cannot be made
    // raises the error again with its number, the source "CreateObject
    // Function" and the name on the first line of the description, for the
    // caller's own handling.
    template <class T>
    static std::shared_ptr<T> CreateObject(const QString& progId);

    // Reads parameter 1090 into pust_AddinKbn; false when it could not be read.
    static bool funcGetSysStatus();
    static void pus_DBRelease() { puob_DBCon = nullptr; }
    static bool AddinOn();
};

template <class T>
std::shared_ptr<T> ReferrersH1::CreateObject(const QString& progId)
{
    return Outside::CreateNamed<T>(progId);
}

// Titles of the messages.
inline const QString kTitleList = QStringLiteral("家族・紹介一覧表");
inline const QString kTitleFamily = QStringLiteral("家族一覧表");
inline const QString kTitleReferral = QStringLiteral("紹介一覧表");

// Shows a message of the catalogue with a title through the common services.
void MsgDsp(const QString& code, const QString& title);

} // namespace ReferrersLib
