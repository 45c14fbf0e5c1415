#pragma once
// The enumerations of the customer header's interface: the values the host
// passes to its properties (SlipCustU1.h). The properties themselves take
// the 16-bit numbers, since the business kind also takes 23 and 24.

#include <QtGlobal>

// The meta-object compiler does not read identifiers of Japanese letters.
#ifndef Q_MOC_RUN
namespace SlipCustCtl {

// The enumerations of the interface (values as the host passes them).
enum class Gyoumu_U1 : qint16 { お買上 = 1, お承り = 2, お渡し = 3, 入金 = 4, お戻し = 5, 承り取消 = 6 };
enum class Syori_kbn_U1 : qint16 { 通常 = 0, 訂正 = 1, 削除 = 2 };
enum class UpdateFlag_U1 : qint16 { 通常 = 0, 訂正 = 1 };
enum class DeleteFlag_U1 : qint16 { 通常 = 0, 削除 = 1 };
enum class Recept_U1 : qint16 { 無し = 0, 有り = 1 };
enum class SinkiSairai_U1 : qint16 { 新規 = 0, 再来 = 1 };
enum class Inq_no_Saiban_U1 : qint16 { 採番無し = 0, 採番実施 = 1 };
enum class Nyukin_Kind_U1 : qint16 { 売掛入金 = 0, 受注入金 = 1 };
enum class Sex_U1 : qint16 { 不明 = 0, 男性 = 1, 女性 = 2 };

} // namespace SlipCustCtl
#endif
