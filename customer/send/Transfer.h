#pragma once
// What the send and the receive share: the customer tables in the order
// they travel, the prepared procedure call, the progress text and the
// error report of a failed step.

#include "Ado.h"
#include "CustSendTypes.h"
#include "Keys.h"
#include "SysCommon.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace CustSendLib::Internal {

// One customer table as the exchange moves it.
struct CustomerTable {
    const char* table;
    const char* prefix;       // of <prefix>UNIQUE_KEY and <prefix>STORE_NO
    const char* sendMember;   // error source of the send step
    const char* recvMember;   // error source of the receive step
    const char* recvProc;     // procedure of the shop database
    bool hocho;               // sent and taken only when the hearing-aid switch is on
    bool base;                // CBASE: one row, no earlier rows to clear
    // The send clears the customer's earlier rows at head office first: in
    // the staging copy of this store ("CGLSBS_T") or, for the further
    // tables, in the table itself for every store. Empty: nothing to clear.
    const char* sendClear;
    bool sendClearAllStores;
    // The receive clears the shop's earlier rows of the customer first.
    bool recvClear;
};

// CBASE, the histories, CSYOKN and the five further tables, in order.
const QList<CustomerTable>& CustomerTables();

// A prepared call "{? = call NAME (?,...)}": parameter 0 the return value,
// then one input parameter per value.
class ProcCall {
public:
    bool prepared() const { return m_prepared; }
    void prepare(Ado::Connection& cn, const QString& procedure, int values);
    void setConnection(Ado::Connection& cn) { m_cmd.ActiveConnection = &cn; }
    int count() const { return static_cast<int>(m_cmd.Parameters.size()) - 1; }
    // Value i, 1-based as the procedure's parameters.
    void set(int i, const QVariant& v) { m_cmd.Parameters[i].Value = v; }
    void clearValues();
    void execute() { m_cmd.Execute(); }
    const QString& text() const { return m_cmd.CommandText; }

private:
    Ado::Command m_cmd;
    bool m_prepared = false;
};

// The values of the current row, in field order.
QList<QVariant> RowValues(const Ado::Recordset& rs);

// A customer's key in a statement of the exchange. Every row moved belongs
// to a customer: no key raises Platform::ComError (errTypeMismatch), as key
// text that is not a whole number always has, and the step fails.
QString KeyLiteral(Common::CustomerKey key);

// The position of a field name (case ignored); raises when it is missing.
int FieldIndex(const QStringList& names, const char* name);

// "1,234件／　5,678件中" (zero shows as nothing).
QString CountText(long done, long total);
// "0件／　0件中", the text of an empty run.
QString EmptyCountText();

// The two database-error messages of a failed step: head office first,
// then the shop.
void ReportFailure(SysCommon::SysCommonC1& msg, const QString& code, const QString& source,
                   const Ado::Connection* headOffice, const Ado::Connection* shop);

// True when the system parameter exists and holds exactly value.
bool SysParmIs(SysCommon::SysCommonC2& parms, qint16 number, const QString& value);

void SetCaption(Label* label, const QString& text);
void LetMessagesRun();

// Opens an exchange connection to the database named by a common setting
// ("DBPARMC" the shop, "DBPARMS" head office): 10 s to connect, no command
// time-out, as a whole day's run may take long.
void OpenExchange(Ado::Connection& cn, const QString& setting);

} // namespace CustSendLib::Internal
