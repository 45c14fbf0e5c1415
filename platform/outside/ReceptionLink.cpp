/*
 * Reads one reception row of URECEPT into a ReceptionVisitor and builds the two UPDATE statements
 * that write a customer back to such a row. The statements are only returned as text; running
 * them, and choosing the connection and transaction, is left to the caller. Both builders share
 * the helpers for telephone numbers and kana, so a slip and a registration store these in the same
 * form.
 */
#include "ReceptionLink.h"

#include "Conversions.h"
#include "Kana.h"
#include "MasterLib.h"
#include "NumericText.h"
#include "Sjis.h"
#include "SqlValue.h"
#include "TableCatalogue.h"
#include "Trim.h"

#include <QDate>

namespace Outside {
namespace {

// Derived from MasterReader to reach its protected readRow, whose answers (0, 1, -1) ReadReception
// passes on.
class ReceptionRow : public MasterReader {
public:
    explicit ReceptionRow(Ado::Connection* cn)
    {
        if (cn)
            setConnection(cn);
    }
    int Read(const QString& inqNo)
    {
        return readRow(QStringLiteral("SELECT * FROM URECEPT WHERE RC_INQ_NO = ") + Ado::Sql::Text(inqNo));
    }
};

// A whole number column read as text; 0 when it holds none.
qint32 number(const QString& text)
{
    return qint32(Common::Fix(Common::NumericValue(text).value_or(0)));
}

// A telephone number as the reception keeps it, and its last four digits.
QString tel(const QString& t) { return Ado::Sql::Text(Common::LeftB(Common::Trim(t), 14)); }
QString tel4(const QString& t) { return Ado::Sql::Text(Common::RightB(Common::Trim(t), 4)); }

// A key of 0 counts as no customer, just like a key that is not set.
bool hasCustomer(const Common::CustomerKey& key) { return key && key.value() != 0; }

// A kana name as the reception's kana column holds it. A name that fits
// goes as it is; a longer one (the slip's kana takes 60 bytes, the column
// fewer characters) is cut on its half-width form, as the reception screen
// counts its own kana, and never between a kana and its voicing mark.
QString kanaColumn(const QString& kana)
{
    // Taken once from the table's schema, so the cut follows the declared length of the column.
    static const int n = ShopSchema::Table(QStringLiteral("URECEPT")).Find(QStringLiteral("RC_KNAME"))->length;
    const QString t = Common::Trim(kana);
    if (t.size() <= n)
        return t;
    // Katakana comes first because hiragana has no half-width form. Narrowing can lengthen a name:
    // a voiced kana such as ガ becomes two characters, ｶ and its mark.
    const QString narrow = Common::ToNarrow(Common::ToKatakana(t));
    if (narrow.size() <= n)
        return narrow;
    qsizetype cut = n;
    const auto isMark = [](QChar c) { return c.unicode() == 0xFF9E || c.unicode() == 0xFF9F; };
    // narrow.at(cut) is the first character dropped. With n = 4 and ｱｲｳｶﾞ that is the mark at
    // index 4, so cut moves to 3 and ｱｲｳ remains. The index is in range because narrow is longer
    // than n here.
    while (cut > 0 && isMark(narrow.at(cut)))
        --cut;  // the mark of the last kana kept falls beyond: that kana goes too
    return narrow.left(cut);
}

} // namespace

qint32 ReadReception(const QString& inqNo, ReceptionVisitor& out, Ado::Connection* cn)
{
    // Cleared before anything can fail, so after an answer of 1 or -1 the caller finds an empty
    // visitor and not the previous one.
    out = {};
    const QString no = inqNo.trimmed();
    // An empty number is answered as "none" without asking the database.
    if (no.isEmpty())
        return 1;
    ReceptionRow row(cn);
    const int r = row.Read(no);
    if (r != 0)
        return r;
    out.KanaName = row.Value(QStringLiteral("RC_KNAME")).trimmed();
    out.KanjiName = row.Value(QStringLiteral("RC_NAME")).trimmed();
    out.Sex = number(row.Value(QStringLiteral("RC_SEX")));
    out.BirthDay = row.Value(QStringLiteral("RC_BIRTHDAY")).trimmed();
    out.HomeTel = row.Value(QStringLiteral("RC_TEL")).trimmed();
    out.PortableTel = row.Value(QStringLiteral("RC_CARRY_TEL")).trimmed();
    out.ContactTel = row.Value(QStringLiteral("RC_CONNECT_TEL")).trimmed();
    out.ContactKind = number(row.Value(QStringLiteral("RC_CONNECT_CLS")));
    out.ContactRemarks = row.Value(QStringLiteral("RC_CONNECT_RMKS")).trimmed();
    out.VisitDate = row.Value(QStringLiteral("RC_COME_DATE")).trimmed();
    out.VisitTime = row.Value(QStringLiteral("RC_COME_TIME")).trimmed();
    // Kept as read, with its outer blanks, unlike the texts around it.
    out.Remarks = row.Value(QStringLiteral("RC_REMARKS"));
    out.ReceptStaff = row.Value(QStringLiteral("RC_RECEPT_CLARK")).trimmed();
    out.ReserveDate = row.Value(QStringLiteral("RC_RSV_DT")).trimmed();
    out.ReserveTime = row.Value(QStringLiteral("RC_RSV_TIME")).trimmed();
    out.ReserveStaff = row.Value(QStringLiteral("RC_RSV_CLARK")).trimmed();
    out.CustomerNo = row.Value(QStringLiteral("RC_CM_NO")).trimmed();
    out.StoreCd = row.Value(QStringLiteral("RC_STORE_CD")).trimmed();
    // A stored 0 is turned into an unset key below, so callers need only test whether there is
    // one.
    out.UniqueKey = Common::CustomerKey::fromText(row.Value(QStringLiteral("RC_CM_UNIQUE")));
    if (!hasCustomer(out.UniqueKey))
        out.UniqueKey = {};
    return 0;
}

// Sets only what a slip knows; columns such as the birthday or the mobile number are not named and
// keep their values. A number without a reception matches no row, so the statement then changes
// nothing.
QString SlipReceptionUpdateText(const SlipCustomer& c)
{
    QString s = QStringLiteral("UPDATE URECEPT SET RC_KNAME = ") + Ado::Sql::Text(kanaColumn(c.KanaName));
    s += QStringLiteral(", RC_NAME = ") + Ado::Sql::Text(Common::Trim(c.KanjiName));
    s += QStringLiteral(", RC_SEX = ") + Ado::Sql::Integer(c.Sex);
    // An age of 0 or less is written as NULL, not as a number.
    s += QStringLiteral(", RC_AGE = ") + (c.Age > 0 ? Ado::Sql::Integer(c.Age) : Ado::Sql::Null());
    s += QStringLiteral(", RC_TEL = ") + tel(c.HomeTelNo) + QStringLiteral(", RC_TEL_4 = ") + tel4(c.HomeTelNo);
    s += QStringLiteral(", RC_CONNECT_TEL = ") + tel(c.RenrakuTelNo);
    // A slip without a registered customer (a name typed anew clears its
    // key) keeps the link the reception has.
    if (hasCustomer(c.CubsUniqKey))
        s += QStringLiteral(", RC_CM_UNIQUE = ") + Ado::Sql::Key(c.CubsUniqKey) + QStringLiteral(", RC_PROC_KBN = 2");
    // Trimmed as in ReadReception, so both meet the same row.
    s += QStringLiteral(" WHERE RC_INQ_NO = ") + Ado::Sql::Text(c.InqNo.trimmed());
    return s;
}

// Writes the link to the customer without testing the key, unlike SlipReceptionUpdateText, so the
// caller must hand over the key of a customer already registered.
QString RegisteredReceptionUpdateText(const RegisteredCustomer& c)
{
    // Text that is not a date in exactly this form gives an invalid date, and RC_BIRTH_MD is then
    // set to NULL.
    const QDate birth = QDate::fromString(c.BirthDay.trimmed(), QStringLiteral("yyyy/MM/dd"));
    QString s = QStringLiteral("UPDATE URECEPT SET RC_CM_UNIQUE = ") + Ado::Sql::Key(c.UniqueKey);
    s += QStringLiteral(", RC_PROC_KBN = 2");
    s += QStringLiteral(", RC_CM_NO = ") +
         (Common::IsNumeric(c.CustomerNo) ? Ado::Sql::Text(c.CustomerNo.trimmed().left(20)) : Ado::Sql::Null());
    s += QStringLiteral(", RC_KNAME = ") + Ado::Sql::Text(kanaColumn(c.KanaName));
    s += QStringLiteral(", RC_NAME = ") + Ado::Sql::Text(Common::Trim(c.KanjiName));
    s += QStringLiteral(", RC_SEX = ") + Ado::Sql::Integer(c.Sex);
    s += QStringLiteral(", RC_BIRTHDAY = ") + Ado::Sql::Date(birth);
    // Month and day as one number: 1985/03/07 gives "0307" and is stored as 307, 1985/12/25 as
    // 1225.
    s += QStringLiteral(", RC_BIRTH_MD = ") +
         (birth.isValid() ? Ado::Sql::Integer(birth.toString(QStringLiteral("MMdd")).toInt()) : Ado::Sql::Null());
    // The age is text here, so 0 is written as 0 and only text that is no number becomes NULL.
    s += QStringLiteral(", RC_AGE = ") + (Common::IsNumeric(c.Age) ? Ado::Sql::Integer(number(c.Age)) : Ado::Sql::Null());
    s += QStringLiteral(", RC_TEL = ") + tel(c.HomeTel) + QStringLiteral(", RC_TEL_4 = ") + tel4(c.HomeTel);
    s += QStringLiteral(", RC_CARRY_TEL = ") + tel(c.PortableTel);
    s += QStringLiteral(", RC_CONNECT_TEL = ") + tel(c.ContactTel);
    s += QStringLiteral(", RC_CONNECT_CLS = ") + Ado::Sql::Integer(c.ContactKind);
    s += QStringLiteral(", RC_CONNECT_RMKS = ") + Ado::Sql::TextOrNull(Common::Trim(c.ContactRemarks));
    // Without a key the column is left out, so one stored earlier stays.
    if (!c.LyraKey.trimmed().isEmpty())
        s += QStringLiteral(", RC_LYRA_KEY = ") + Ado::Sql::Text(c.LyraKey.trimmed().left(20));
    // The flag tells "no remarks handed over" from "remarks emptied": when it is set, even an
    // empty text replaces the stored remarks.
    if (c.RemarksGiven)
        s += QStringLiteral(", RC_REMARKS = ") + Ado::Sql::Text(Common::Trim(c.Remarks));
    s += QStringLiteral(" WHERE RC_INQ_NO = ") + Ado::Sql::Text(c.SlipNo.trimmed());
    return s;
}

} // namespace Outside
