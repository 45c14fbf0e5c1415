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

#include <optional>

namespace SysCommon {

// Answers of message boxes, as the old runtime numbered them.
enum MsgAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class SysCommonC1 {
public:
    virtual ~SysCommonC1() = default;
    // Shows the message stored under code (five-digit text; a number is
    // accepted too) titled with title; buttons as the old message box styles
    // (0 OK, 1 OK/Cancel, 4 Yes/No, +256 second button default). Returns the
    // answer (MsgAnswer). A code missing from the catalogue raises.
    virtual int MSGDSP(const QVariant& code, const QVariant& buttons = {}, const QString& title = {});
    // Shows a database error: the message under code, the source naming the
    // failing procedure ("Object.procedure"), the provider errors and the
    // error set by ErrObject. Returns the answer.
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

class SysCommonC2 {
public:
    virtual ~SysCommonC2() = default;
    // 0 when the parameter exists (its value then in NAIYO), otherwise 1;
    // -1 when the parameters cannot be read.
    virtual int GetSysParm(qint16 number);
    virtual QString NAIYO() const { return m_naiyo; }

protected:
    QString m_naiyo;
};

} // namespace SysCommon
