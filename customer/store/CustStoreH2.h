#pragma once
// Dioptre helpers shared by the examination records, their collections and
// the customer object.

#include <QString>

namespace CustStoreLib::CustStoreH2 {

// Of two dioptre texts the one of larger magnitude, as plain decimal text
// ("+2.00" -> "2"); the first on a tie; a text that is not numeric counts
// as 0; empty when neither is numeric. An error inside is shown and gives
// the empty text.
QString puf_MaxDosu(QString first, QString second);

// Far, near and cylinder power of one prescription line for a purpose of
// use (emUsePurpose). Outputs are written only at the end, by purpose:
// 1 far and cylinder, 2 the far power into near and cylinder, 3 all three,
// anything else nothing. An arithmetic error raises and leaves them as
// they were.
void pus_CalcDegree(int usePurpose,
                    float sphereR, float sphereL,
                    float cylR, float cylL,
                    float addR, float addL,
                    float& farPower, float& nearPower, float& cylPower);

// The first count Shift-JIS bytes of a text.
QString puf_AnsiLeftB(const QString& text, int count);

} // namespace CustStoreLib::CustStoreH2
