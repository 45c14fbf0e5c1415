/*
 * Turns caught exceptions into reports along two paths. Inside a catch block, CaughtError converts
 * the active exception to a ComError, DbErrObject can renumber it from the connection's error
 * list, and ReportDbError hands it to the common services object. The ReportError overloads all
 * end in the one taking a number and description, which opens the message box.
 */
#include "ErrorReport.h"

#include "Conversions.h"
#include "CreateNamed.h"
#include "MessageService.h"
#include "SysCommon.h"

namespace Runtime {

QString DbErrorSource(const QString& object, const QString& procedure) {
    return object + QLatin1Char('.') + procedure;
}

QString ErrorTitle(const QString& object, const QString& procedure, ProcKind kind) {
    // Indexed by the value of ProcKind, so the order must match the enum: ProcKind::Sub is 2 and
    // picks "Sub".
    static const char* const names[] = {"Function", "Event", "Sub", "Method", "Property"};
    return object + QLatin1Char(':') + procedure + QLatin1Char(' ') +
           QLatin1String(names[static_cast<int>(kind)]);
}

Platform::ComError DbErrObject(const Platform::ComError& error, const Ado::Errors& errors) {
    if (error.Number() != Platform::errDatabase)
        return error;
    // The last entry of that text: the failure that raised comes last.
    for (int i = errors.Count() - 1; i >= 0; --i)
        if (errors.Item(i).Description == error.Description())
            return Platform::ComError(errors.Item(i).Number, error.Description(), error.Source());
    // Reached when the list is empty or no entry has exactly the same text; the number stays
    // errDatabase.
    return error;
}

Platform::ComError CaughtError(const QString& source) {
    try {
        // Rethrows the active exception so the handlers can sort it by type; with none active,
        // this ends in std::terminate.
        throw;
    } catch (const Platform::ComError& e) {
        return e;
    } catch (const Common::ValueError& e) {
        return Platform::ComError(e.Number(), e.Description(), source);
    } catch (const std::exception& e) {
        return Platform::ComError(0, QString::fromLocal8Bit(e.what()), source);
    } catch (...) {
        return Platform::ComError(0, QString(), source);
    }
}

int ReportDbError(const QVariant& code, const QString& source, const Ado::Errors& errors,
                  const Platform::ComError& error, const QVariant& buttons, SysCommon::SysCommonC1* sys) {
    // Keeps an object created here alive until the return; a caller's sys is only borrowed.
    std::shared_ptr<SysCommon::SysCommonC1> own;
    if (!sys) {
        own = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
        sys = own.get();
    }
    // Must come before DBERRDSP, which is not passed the error itself.
    sys->setErrObject(error);
    return sys->DBERRDSP(code, errors, buttons, source);
}

int ReportError(const QString& object, const QString& procedure, ProcKind kind, long number,
                const QString& description) {
    return Platform::ErrorMsgBox(number, description, ErrorTitle(object, procedure, kind));
}

int ReportError(const QString& object, const QString& procedure, ProcKind kind, const Platform::ComError& error) {
    return ReportError(object, procedure, kind, error.Number(), error.Description());
}

int ReportError(const QString& object, const QString& procedure, ProcKind kind, const std::exception& error) {
    // The cast pointer's static type selects the ComError overload, so this does not call itself
    // again.
    if (const auto* com = dynamic_cast<const Platform::ComError*>(&error))
        return ReportError(object, procedure, kind, *com);
    // A conversion of the value rules (overflow, type mismatch) keeps its
    // own number as well.
    if (const auto* value = dynamic_cast<const Common::ValueError*>(&error))
        return ReportError(object, procedure, kind, value->Number(), value->Description());
    return ReportError(object, procedure, kind, 0, QString::fromLocal8Bit(error.what()));
}

} // namespace Runtime
