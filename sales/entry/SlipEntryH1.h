#pragma once
// What every window of the slip program shares: the business and the
// processing kind it was started for, the slip values of the shop, the
// roster's last answer and the customer it chose, the result of the
// ordered-frame transfer, and the main slip number of a slip of several
// pages. One SlipEntryH1 is made by the program's start and handed to the
// start form, the slip form and the transfer dialog; nothing is global.

#include "Currency.h"

#include <QString>

namespace Outside { class SysValues; }

namespace SlipEntryApp {

inline const QString kTitle = QStringLiteral("伝票入力");

struct SlipEntryH1 {
    QString pust_Gyoumu;      // "01" sale .. "07", "23", "24"
    QString pust_SyoriKbn;    // "0" new, "1" correction, "2" deletion
    QString pust_Recept;
    QString pust_AzukariKbn;  // "1" register link and deposit, "2" no deposit
    QString pust_HanbaiKbn;
    QString pust_TantouKbn;
    QString pust_PrintKbn;    // "1" prints the voucher after registration
    QString pust_FrmToriCd;   // goods code of the ordered-frame placeholder
    int puin_SmallGoods = 0;  // 1 offers key 8 in a new sale
    int puin_MeiboMode = 0;   // 0 chosen, 2 end, 3 nothing shown, 4 roster shown
    QString pust_MeiboSel;

    // The customer chosen in the roster.
    QString pust_CustomMei, pust_Sex, pust_HomeTel, pust_BirthDt, pust_CustomerNo, pust_StoreNm, pust_StoreNo,
        pust_InqNo, pust_KanaMei, pust_ConnectTel, pust_Age;
    double pudb_UniqKey = 0;

    // The frame chosen in the ordered-frame transfer (empty code: none).
    QString pust_FrmGoodsCd, pust_FrmGoodsNm, pust_FrmItemCd;
    Common::Currency pucy_FrmSiirePrc, pucy_FrmKouriPrc;

    // The main slip number and end flag of the slip's pages (every page
    // record reads and writes these).
    QString pust_MainInqno;
    bool pub_EndFlg = false;
    // The checkout shows the amounts of the slip just registered.
    bool pub_KaikeiBackup = false;

    // Copies the shop's slip values (LoadValues first).
    void pus_GetSysValue(Outside::SysValues& values);
};

// The command line: the first two characters the business, the last one
// the processing kind ("010": "01" and "0"; "01": "01" and "1"). Either
// one missing is empty.
struct StartKinds {
    QString gyoumu;
    QString syori;
};
StartKinds ParseCommandLine(const QString& commandLine);

// Name of a business in captions ("お買上"), empty for codes without one.
QString GyoumuName(const QString& gyoumu);
// Name on the menu ("入金入力"), empty for codes without one.
QString GyoumuMenuName(const QString& gyoumu);
// " 訂正", " 削除" or nothing.
QString SyoriSuffix(const QString& syori);
// The slip form's caption for a business and processing kind
// ("お承り 訂正・伝票入力"), empty for codes without a name.
QString SlipCaption(const QString& gyoumu, const QString& syori);
// A processing kind the save has writers for ("0", "1", "2").
bool IsSavedKind(const QString& syori);

// Shows a message of the catalogue titled "伝票入力".
void pus_MsgDsp(const QString& code);

// What a second start shows when the first instance has a slip form open
// under openCaption: empty when nothing is to be shown (the same kind is
// open, or no slip form is), else the text of the box.
QString PrevInstanceMessage(const QString& gyoumu, const QString& syori, const QString& openCaption);

} // namespace SlipEntryApp
