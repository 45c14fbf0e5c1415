#pragma once
// The two ways the system reports an error it has caught:
//  - a database error goes to the common services: the error is handed to
//    SysCommonC1.ErrObject and DBERRDSP shows the message of a code with the
//    failing procedure ("Object.procedure") and the connection's errors;
//  - any other unexpected error shows a message box "<number> : <description>"
//    titled "<Object>:<procedure> <Kind>" (Kind: Function, Event, Sub,
//    Method or Property).

#include "Ado.h"
#include "ComError.h"

#include <QString>
#include <QVariant>

#include <exception>

namespace SysCommon { class SysCommonC1; }

namespace Runtime {

enum class ProcKind { Function, Event, Sub, Method, Property };

// "Object.procedure"
QString DbErrorSource(const QString& object, const QString& procedure);
// "Object:procedure Kind"
QString ErrorTitle(const QString& object, const QString& procedure, ProcKind kind);

// The error object of a failure the database layer raised. The layer
// raises every engine failure under one number (errDatabase) and lists the
// cause in the connection's errors under the provider's own number; handed
// to ErrObject as raised, the box would give the one cause under both
// numbers. The error object takes the number of the entry whose text it
// carries, so that the box, which leaves out an entry the error object
// repeats, says the cause once. Any other error comes back as it is.
Platform::ComError DbErrObject(const Platform::ComError& error, const Ado::Errors& errors);

// The error being handled, called inside a catch: a ComError as it was
// raised, a value conversion's error (overflow, type mismatch) with its
// number and words, any other exception as number 0 with its text; the
// last two under source.
Platform::ComError CaughtError(const QString& source = {});

// Reports a database error through sys (a new SysCommonC1 created by its
// programmatic name when sys is null). Returns DBERRDSP's answer. Messages
// that cannot be made raise out of the report, named as CreateNamed names
// them, in place of the box.
int ReportDbError(const QVariant& code, const QString& source, const Ado::Errors& errors,
                  const Platform::ComError& error, const QVariant& buttons = {},
                  SysCommon::SysCommonC1* sys = nullptr);

// Shows the message box of an unexpected error.
int ReportError(const QString& object, const QString& procedure, ProcKind kind, long number,
                const QString& description);
int ReportError(const QString& object, const QString& procedure, ProcKind kind, const Platform::ComError& error);
// Any exception: a ComError and a value conversion's error keep their
// number; others report number 0 with their what() text.
int ReportError(const QString& object, const QString& procedure, ProcKind kind, const std::exception& error);

} // namespace Runtime
