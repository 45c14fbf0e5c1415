/*
 * Opens and closes the one database connection of a reception, measures and cuts text by its
 * Shift-JIS bytes, shows error boxes and gives a new reception its number. NumberAndInsert ties
 * these together: it takes a number, lets the caller's insert write the row, and after a failure
 * rolls back and tries again on the same connection. PufDBconnect has to succeed first, and the
 * caller has to have begun the transaction.
 */
#include "ReceptionH1.h"

#include "ComError.h"
#include "Conversions.h"
#include "ReceptionParts.h"
#include "MessageService.h"
#include "OwnConnection.h"
#include "ReceptionRecords.h"
#include "Settings.h"
#include "SysCommon.h"
#include "Kana.h"
#include "Sjis.h"
#include "Trim.h"

#include <algorithm>
#include <optional>

namespace ReceptionLib {

void ShowErrorBox(long number, const QString& source, const QString& description, const QString& title)
{
    Platform::MsgBox(QString::number(number) + QLatin1Char(':') + source + QLatin1Char('\n') + description,
                     Platform::vbOKOnly, title);
}

void ShowErrorBox(const std::exception& e, const QString& title)
{
    if (const auto* ce = dynamic_cast<const Platform::ComError*>(&e))
        ShowErrorBox(ce->Number(), ce->Source(), ce->Description(), title);
    else if (const auto* ve = dynamic_cast<const Common::ValueError*>(&e))
        // A conversion of the reception's own code fails under its name.
        ShowErrorBox(ve->Number(), QString::fromLatin1(kSource), ve->Description(), title);
    else
        ShowErrorBox(0, QString(), QString::fromUtf8(e.what()), title);
}

void SetErrObject(SysCommon::SysCommonC1& sys, const Platform::ComError& e, const Ado::Errors& errors)
{
    // Stays the exception's own number when no entry carries the same description; otherwise the
    // first match wins.
    long number = e.Number();
    for (const Ado::Error& entry : errors)
        if (entry.Description == e.Description()) {
            number = entry.Number;
            break;
        }
    sys.setErrObject(number, e.Description(), e.Source());
}

int ReceptionH1::PufDBconnect(int kind)
{
    try {
        const QString cs = Platform::Settings::Common(kind == 1 ? QStringLiteral("DBPARMC") : QStringLiteral("DBPARMS"));
        KIGYO = Platform::Settings::Common(QStringLiteral("KIGYO"));
        // Assigned before Open, so that the catch below finds the connection and can discard it
        // when Open or the prtbtn conversion fails.
        cn = Runtime::NewConnection();
        cn->Open(cs);
        // An Integer: text that is no number, or beyond the type, fails the start.
        prtbtn = Common::CInt(Platform::Settings::Common(QStringLiteral("prtbtn")));
        return 0;
    } catch (const std::exception& e) {
        // Nothing of a failed start stays open.
        prs_DBclose();
        ShowErrorBox(e, QStringLiteral("ReceptionH1.PufDBconnect"));
        return -1;
    }
}

void ReceptionH1::prs_DBclose()
{
    // Does nothing without a connection, so it may be called twice. Uncommitted work is rolled
    // back, and an error on the way is swallowed so that the pointer is still reset.
    if (cn) {
        try {
            if (cn->State() == Ado::adStateOpen) {
                if (cn->InTransaction())
                    cn->RollbackTrans();
                cn->Close();
            }
        } catch (const std::exception&) {
        }
        cn.reset();
    }
}

QString ReceptionH1::pufGetMaxP1InqNo()
{
    try {
        // The number is only read, not reserved: two terminals can get the same one, which is why
        // NumberAndInsert retries a failed insert.
        return ReceptionRecords::NextReservationNo(*cn);
    } catch (const Platform::ComError& e) {
        // The messages are made for this box; messages that cannot be made
        // raise on, under their name, to the caller's own box.
        const std::shared_ptr<SysCommon::SysCommonC1> sys = CreateObject<SysCommon::SysCommonC1>(kSysCommonC1);
        SetErrObject(*sys, e, cn->errors());
        sys->DBERRDSP(QStringLiteral("11001"), cn->errors(), {}, QStringLiteral("ReceptionC2.pufGetMaxP1InqNo"));
        return {};
    }
}

QVariant ReceptionH1::puf_AnsiStrConv(const QVariant& StrArg, int flag)
{
    // The type of the result follows the flag: bytes for 128, text otherwise. For 64 the argument
    // has to hold bytes, not text.
    if (flag == 128)
        return Common::ToSjis(StrArg.toString());
    if (flag == 64)
        return Common::FromSjis(StrArg.toByteArray());
    return Common::StrConv(StrArg.toString(), flag);
}

long ReceptionH1::puf_AnsiLenB(const QString& StrArg) { return Common::LenB(StrArg); }

// A negative length counts as 0: n = -3 asks for 0 bytes.
QString ReceptionH1::puf_AnsiLeftB(const QString& StrArg, long n) { return Common::LeftB(StrArg, int(std::max(0L, n))); }

QString ReceptionH1::puf_AnsiRightB(const QString& StrArg, long n) { return Common::RightB(StrArg, int(std::max(0L, n))); }

QString NumberAndInsert(ReceptionH1& m, ReceptMaster& master, SysCommon::SysCommonC1& sys,
                        const std::function<void(const QString& no)>& insert,
                        const std::function<void()>& wait)
{
    Ado::Connection& cn = *m.cn;
    for (int attempt = 1; attempt <= 20; ++attempt) {
        const bool last = attempt == 20;
        QString no;
        if (m.inMenu == menuReserve) {
            no = m.pufGetMaxP1InqNo();
            // Leaves before the rollback below, with the caller's transaction still open.
            if (no.isEmpty())
                return {};
        } else if (master.Numbering(1) == 0) {
            // When Numbering fails, the number stays empty: the insert is skipped and the attempt
            // counts as failed.
            no = master.InqNo();
        }
        std::optional<Platform::ComError> error;
        if (!no.isEmpty()) {
            try {
                insert(no);
                // Returns with the transaction still open, so the row is not yet committed.
                return no;
            } catch (const Platform::ComError& e) {
                error = e;
            }
        }
        // Start the attempt over on a clean transaction.
        const Ado::Errors errors = cn.errors();
        // The errors were copied first because the rollback can change the connection's list. The
        // rollback also undoes a counter raised by master in this transaction.
        try {
            cn.RollbackTrans();
            cn.BeginTrans();
        } catch (const Platform::ComError&) {
        }
        // Attempt 20 ends here without waiting, so wait runs 19 times at most. Without an insert
        // error, as when only the numbering failed, no error object is set before the message.
        if (last) {
            if (error)
                SetErrObject(sys, *error, errors);
            sys.DBERRDSP(QStringLiteral("11015"), errors, {}, QString::fromLatin1(kSource));
            return {};
        }
        wait();
    }
    return {};
}

} // namespace ReceptionLib
