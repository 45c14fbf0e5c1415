#pragma once
// The procedures a slip save shares between its classes: the context of
// one save (its connection, the shop, the key the page is written under
// and the notices held while its transaction is open), passed by reference
// to every writer and step of that save, and the row writing of the sales
// tables. Private to SlipSaveLib.

#include "Ado.h"
#include "ComError.h"
#include "Keys.h"
#include "SaleTran.h"
#include "SlipSaveRequest.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace SlipSaveLib::detail {

using Common::Currency;
using Common::SlipKey;

// One save: created with its SlipSaveC1, owned by it, and used by nothing
// else.
class SaveContext {
public:
    explicit SaveContext(QString shop) : shopCd(std::move(shop)) {}

    std::unique_ptr<Ado::Connection> connection;
    QString shopCd;  // termcd of the settings
    // The key the page is written under: drawn for a new slip, the
    // header's for a slip saved before.
    SlipKey uniqKey;

    // While the save transaction is open, messages wait here and are shown
    // once it has ended, so that no message box holds the transaction (and
    // with it the counters every terminal draws from) open.
    bool deferNotices = false;
    QList<std::function<void()>> notices;

    // The rows written without waiting for the engine's answer
    // (Ado::Connection::Send), by the number of each send: the message code
    // and source their writer reports a failure with.
    struct SentRow {
        QString code;
        QString source;
    };
    QHash<int, SentRow> sentRows;
    bool sentFailureShown = false;

    // Writes a row whose answer no step reads before the next write, without
    // waiting for it where the engine allows; a failure is reported later
    // with code and source, as the writer would have reported it at once.
    void Send(const QString& sql, const QString& code, const QString& source);
    // Reads the answers of the rows sent before a step that waits for the
    // engine, shows a message or calls another component. False when a row
    // sent failed (its writer's message is then due) or the answers could
    // not be read (the message of code and source): nothing more may run.
    bool Settle(const QString& code, const QString& source);

    // Shows now, or after the save transaction. Once a row sent has failed,
    // its writer's message is the one message shown, in place of any other.
    void Deliver(std::function<void()> show);
    // Shows a message by code now, or after the save transaction.
    void Notice(const QString& code, const QString& source);
    // Shows the database error of the exception being handled (call inside
    // a catch block) with the save connection's errors, now or after the
    // save transaction.
    void ReportCurrent(const QString& code, const QString& source);
    // The same for a failure found by the code where nothing raised an
    // error (an unknown code, a row the step looks for that is not there):
    // the error object is empty, the box names no cause of its own.
    void ReportUnraised(const QString& code, const QString& source);
    // The same with the error the step's own operation would have raised.
    void ReportError(const QString& code, const QString& source, const Platform::ComError& error);
    // Shows the collected notices, in order.
    void ShowNotices();
    // The save connection; raises when there is none.
    Ado::Connection& Cn();
};

// The header of the page (item 1 of its headers); raises when there is none.
SaleTranLib::SaleTranC2& Header(const SlipSaveRequest& request);

// A slip key as stored (a number, or numeric text); no key for Null.
SlipKey ReadKey(const QVariant& value);
// Key 0 is no key to the save: a new record holds it.
inline bool IsKey(const SlipKey& key) { return key && key.value() != 0; }

// Literals of the typed renderer for the value kinds of the sales tables.
QString Lit(const QString& text);
QString Lit(const Currency& money);
QString LitInt(qint64 n);
// A date-time; Null for an invalid one. keepZero false writes the zero
// date-time as Null.
QString LitDate(const QDateTime& d, bool keepZero = true);
QString LitNow();

// The sub-shop code of every row the save writes.
inline const QString kShopSub = QStringLiteral("00");
// The key of the first row (by key) of a slip number at a shop in a header
// table whose columns start with prefix (RJZANH "JH", RUKAKEH "UH").
std::optional<SlipKey> FirstKeyOfSlip(SaveContext& save, const QString& inqNo, const QString& table,
                                      const QString& prefix, const QString& shop);
// The condition naming one row of a header or line table: shop, sub-shop
// and key.
QString WhereShopKey(const QString& prefix, const QString& shop, const SlipKey& key);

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

// INSERT INTO table (...) VALUES (...) on the save's connection with the
// columns named in values, in the table's column order (from the
// catalogue). A name the table does not hold raises. The row is sent
// without waiting for its answer (SaveContext::Send); a failure is
// reported with message 11015 and source.
void InsertRow(SaveContext& save, const QString& source, const QString& table, std::initializer_list<RowValue> values);

} // namespace SlipSaveLib::detail
