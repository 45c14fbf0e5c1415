#pragma once
// The imports of the customer screens: a saved sales slip, a reception
// record, a lens order and the pictures of a slip number, pulled into the
// shared customer object of the module (never into the database), and the
// link records that the customer's save hands to the reception and slip
// side inside its own transaction.
//
//   switch (CustEntryH3::puf_GetRetailData(module, slipNo, 1, 0)) {
//   case 0:  show the examination at GlassCurrentPage;  break;
//   case -2: case -3: empty the slip number field;      break;
//   }
//
// Every import either changes the customer object as a whole or not at
// all: it reads and checks first, builds the new entries apart, and only
// then puts them into the customer.

#include "CustEntryH1.h"

#include <QString>

namespace Ado { class Connection; }
namespace Outside {
class CustInfoReader;
class ReceptCustUpdate;
class LastVisitInfo;
class CustLinkUpdate;
}

namespace CustEntryLib::CustEntryH3 {

// Takes the slip into the history of its sale kind (1 eyeglasses, 2
// contact lenses, 3 other goods, 4 hearing aids) with its goods lines.
//   kind: 0 any kind; 1 to 4 refuse a slip of another kind (20048).
//   historyNo: 0 finds the slip in the history of its kind (question
//     22006 when it is there) or makes a new entry; another value
//     overwrites the entry at the kind's current page (for kind 3 the
//     value is the position of the sale record replaced).
// Answers 0 imported (the entry at the kind's current page, its sale record
// the last of the kind's sales), 1 no such slip or a slip without goods, -1
// no slip reader, a failed read, a kind outside 1 to 4 or a failure
// (shown), -2 another kind than asked, -3 the clerk declined to take a slip
// already in the history again. Only 0 changes the customer object; a
// slip read (whatever the answer after it) leaves its free text 1 in
// m.pust_Free1Str.
qint32 puf_GetRetailData(CustEntryH1& m, const QString& denpyoNo, qint32 kind, qint32 historyNo);

// Copies what the reception recorded for the slip number into the base
// record, read by the reception reader of the slip the screens were opened
// with: 0 copied, 1 no record for the number, -1 failure.
qint32 puf_GetReceptData(CustEntryH1& m, Outside::CustInfoReader* reader, const QString& denpyoNo);

// Takes the lens order of the slip number into the eyeglass history (an
// entry of its own when the number is no sales slip). historyNo as for the
// slip import. 0 done or no order, -3 declined (22006), -1 failure.
qint32 puf_GetOrderData(CustEntryH1& m, const QString& denpyoNo, qint32 historyNo);

// Has the goods-picture component fetch the pictures of the slip number
// (an eyeglass entry of its own when the number is no sales slip and no
// examination carries it). 0 done or nothing to do, -1 failure.
qint32 puf_GetGebutsuData(CustEntryH1& m, const QString& denpyoNo);

// Records a face picture of a visit without a sales slip: a new eyeglass
// entry whose picture name is "yyyymm\<key>_<history>". 0 done or nothing
// to do, -1 failure.
qint32 puf_GetLyraData(CustEntryH1& m, const QString& denpyoNo);

// The link records of the save, on its connection and inside its
// transaction, in the order SetCustLink1, SetVisitLink, SetCustLink2:
// 0 written (or, for the visit record, not needed), -1 failure. The
// reception link and reader are those the slip was read with; the visit
// and slip links are made at their first use and kept by the caller.
qint32 pus_SetCustLink1(CustEntryH1& m, Outside::ReceptCustUpdate* link, Ado::Connection& cn, const QString& denpyoNo,
                        Common::CustomerKey uniqueKey);
qint32 pus_SetVisitLink(CustEntryH1& m, std::shared_ptr<Outside::LastVisitInfo>& visitLink,
                        const Outside::CustInfoReader* custInfo, Ado::Connection& cn);
qint32 pus_SetCustLink2(CustEntryH1& m, std::shared_ptr<Outside::CustLinkUpdate>& custLink, Ado::Connection& cn,
                        const QString& denpyoNo);

// The longest beginning of the text of at most limit Shift-JIS bytes,
// never splitting a character.
QString prf_CutByte(const QString& text, int limit);

// A picture name taken from data ("yyyymm\<digits>_<ddd>", the month folder
// and the file name without ".JPG"): true only in exactly that shape.
bool IsPictureName(const QString& name);
// The file of a picture name in a picture folder ("<folder>/yyyymm/<key>_<ddd>.JPG");
// empty when the name has another shape, so that text from data never
// leads out of the folder. slipToo also takes a slip number (digits only),
// the name of a slip's goods picture.
QString PictureFile(const QString& folder, const QString& name, bool slipToo = false);

} // namespace CustEntryLib::CustEntryH3
