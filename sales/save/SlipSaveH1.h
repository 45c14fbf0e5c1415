#pragma once
// The shared state of one slip save: the parameters of the page being
// saved, held once per thread and read by every class of the library, the
// save connection, and the notices collected while the save transaction is
// open. Private to SlipSaveLib.

#include "Ado.h"
#include "ComError.h"
#include "SaleTran.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace SlipSaveLib::detail {

using Common::Currency;

struct SlipSaveH1 {
    std::unique_ptr<Ado::Connection> connection;
    QString shopCd;  // termcd of the settings

    QString Gyoumu = QStringLiteral("01");
    QString SyoriKBN = QStringLiteral("0");
    QString Recept = QStringLiteral("0");
    QString SinkiSairai = QStringLiteral("0");
    QString InqNo;
    double uniqKey = 0;
    QDateTime SlipDate = SaleTranLib::ZeroDateTime();
    QString InqNoAutoSaiban = QStringLiteral("1");
    QString AiteShopCD, KanaName, KanjiName, HomeTelNo, RenrakuTelNo, Sex;
    qint16 Age = 0;
    QString GaitoNasi = QStringLiteral("0");
    Currency TaoreTax, TaoreNotTax;
    QString TaoreFlg;
    double CubsUniqKey = 0;
    std::shared_ptr<SaleTranLib::SaleTranC1> TranH;
    std::shared_ptr<SaleTranLib::SaleTranC3> TranM;
    std::shared_ptr<SaleTranLib::SaleTranC5> Nyukin;

    // While a save transaction is open, messages wait here and are shown
    // once it has ended, so that no message box holds the transaction (and
    // with it the counters every terminal draws from) open.
    bool deferNotices = false;
    QList<std::function<void()>> notices;
};

// The state of this thread.
SlipSaveH1& H1();

// Shows a message by code now, or after the save transaction.
void Notice(const QString& code, const QString& source);
// Shows the database error of the exception being handled (call inside a
// catch block) with the save connection's errors, now or after the save
// transaction. A failure raised without an exception: see Failure().
void ReportCurrent(const QString& code, const QString& source);
// The same for a failure found by the code (a missing row, an unknown code).
void ReportFailure(const QString& code, const QString& source, const QString& description);
// Shows the collected notices, in order.
void ShowNotices();

// The save connection; raises when there is none.
Ado::Connection& Cn();
// The header of the page (item 1 of TranH); raises when there is none.
SaleTranLib::SaleTranC2& Header();

// Literals of the typed renderer for the value kinds of the sales tables.
QString Lit(const QString& text);
QString Lit(const Currency& money);
QString LitKey(double key);
QString LitInt(qint64 n);
// A date-time; Null for an invalid one. keepZero false writes the zero
// date-time as Null.
QString LitDate(const QDateTime& d, bool keepZero = true);
QString LitNow();

// The sub-shop code of every row the save writes.
inline const QString kShopSub = QStringLiteral("00");
// The key of the first row (by key) of the page's slip number at a shop in
// a header table whose columns start with prefix (RJZANH "JH", RUKAKEH "UH").
std::optional<double> FirstKeyOfSlip(const QString& table, const QString& prefix, const QString& shop);
// The condition naming one row of a header or line table: shop, sub-shop
// and key.
QString WhereShopKey(const QString& prefix, const QString& shop, double key);

// One value of a row to insert: the column's name as written in the code
// and the value's literal.
struct RowValue {
    template <qsizetype N>
    RowValue(const char (&name)[N], QString value) : column(name, N - 1), literal(std::move(value))
    {
    }
    QLatin1String column;
    QString literal;
};

// INSERT INTO table (...) VALUES (...) with the columns named in values,
// in the table's column order (from the catalogue). A name the table does
// not hold raises.
void InsertRow(const QString& table, std::initializer_list<RowValue> values);

// The plain decimal text of a slip key.
QString KeyText(double key);

} // namespace SlipSaveLib::detail
