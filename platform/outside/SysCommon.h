#pragma once
// Stand-in for the product family's common services component.
//   SysCommonC1  messages by five-digit code and database-error display
//   SysCommonC2  system parameters by number (value in NAIYO)
//   SysCommonC3  business date
//   SysCommonC6  computer name
// Messages are shown through the message service (MessageService.h), so a
// test can answer them and read what was shown.

#include "Ado.h"
#include "ComError.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace Outside { class LazyConnection; }

namespace SysCommon {

// Answers of message boxes.
enum MsgAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class SysCommonC1 {
public:
    virtual ~SysCommonC1() = default;
    // Shows the message stored under code (five-digit text; a number is
    // accepted too) titled with title; buttons as the message box styles
    // (0 OK, 1 OK/Cancel, 4 Yes/No, +256 second button default). Returns the
    // answer (MsgAnswer). A code missing from the catalogue raises.
    virtual int MSGDSP(const QVariant& code, const QVariant& buttons = {}, const QString& title = {});
    // Shows a database error: the message under code, the source naming the
    // failing procedure ("Object.procedure"), the provider errors and the
    // error set by ErrObject. Returns the answer. An empty code shows the
    // errors alone; a code missing from the catalogue raises.
    virtual int DBERRDSP(const QVariant& code, const Ado::Errors& errors,
                         const QVariant& buttons = {}, const QString& source = {});
    // The current run-time error, handed over for the DBERRDSP that follows.
    virtual void setErrObject(long number, const QString& description, const QString& source = {});
    void setErrObject(const Platform::ComError& e) { setErrObject(e.Number(), e.Description(), e.Source()); }

protected:
    long m_errNumber = 0;
    QString m_errDescription;
    QString m_errSource;
};

// System parameters of the shop database (table GSYSPARM: PARM_NO,
// PARM_NAIYO). Reads on a connection of its own, opened at the first call.
class SysCommonC2 {
public:
    // The shop database named by the settings.
    SysCommonC2();
    // Another database (tests, tools).
    explicit SysCommonC2(const QString& connectionString);
    virtual ~SysCommonC2();
    SysCommonC2(const SysCommonC2&) = delete;
    SysCommonC2& operator=(const SysCommonC2&) = delete;

    // Reads on a caller's open connection (inside its transaction, if one
    // is open) instead of one of its own; null goes back to its own.
    void setConnection(Ado::Connection* cn);

    // -1 (true) when no parameter can be read at all (no settings, no
    // database), else 0.
    virtual qint16 ErrFlag();
    // 0 when the parameter exists (its value then in NAIYO), otherwise 1;
    // -1 when the parameters cannot be read. NAIYO is empty unless 0.
    virtual int GetSysParm(qint16 number);
    virtual QString NAIYO() const { return m_naiyo; }
    // As GetSysParm, for a reader whose caller fails when the parameters
    // cannot be read: 0 found, 1 absent; unreadable raises LastError(), or,
    // with no database to read at all, an error saying so.
    int GetSysParmOrRaise(qint16 number);
    // The error that ended the last GetSysParm answering -1, and the errors
    // its connection listed then (the connection's own list is cleared for
    // its other users); none when there was no database to read at all.
    const std::optional<Platform::ComError>& LastError() const { return m_lastError; }
    const Ado::Errors& LastErrors() const { return m_lastErrors; }
    // GetSysParm for a caller whose own error handling takes a failed read:
    // true when the parameter exists (its value in NAIYO), false when it
    // does not; raises UnreadParameters (SysParmError.h) when the
    // parameters cannot be read.
    bool Found(qint16 number);

protected:
    QString m_naiyo;
    std::optional<Platform::ComError> m_lastError;
    Ado::Errors m_lastErrors;

private:
    std::unique_ptr<Outside::LazyConnection> m_cn;
};

// The shop's business date: the system clock's date (Common::Clock, which
// tests can set).
class SysCommonC3 {
public:
    virtual ~SysCommonC3() = default;
    // Reads the business date; 0 when read.
    virtual int funcKihyobi();
    virtual QDate KIHYOBI() const { return m_kihyobi; }

protected:
    QDate m_kihyobi;
};

// The computer's name: $SHOP_COMPUTERNAME when set (several terminals on
// one machine, tests), else the host name.
class SysCommonC6 {
public:
    virtual ~SysCommonC6() = default;
    virtual QString ComputerName() const;
};

} // namespace SysCommon
