/*
 * Shows catalogue messages and database errors through the message service, and supplies system
 * parameters, the business date and the computer name. A message code is first resolved to its
 * catalogue entry, which gives the text and the buttons used when the caller names none. A
 * database error may arrive in two parts: setErrObject keeps the run-time error, and the next
 * DBERRDSP merges it with the connection's error list and then forgets it. Parameter reads answer
 * by number, and the readers that raise are built on that answer and on the error kept beside it.
 */
#include "SysCommon.h"

#include "Clock.h"
#include "MessageCatalogue.h"
#include "MessageService.h"
#include "ShopDatabase.h"
#include "SysParmError.h"
#include "SqlValue.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSysInfo>

namespace SysCommon {
namespace {

// Looks the code up in its normalised form, but the error for an unknown code quotes it as the
// caller passed it. member ends the error's source, so the failure names the display method that
// was called.
MessageEntry entryOf(const QVariant& code, const char* member) {
    const QString c = MessageCatalogue::Normalise(code);
    if (auto e = MessageCatalogue::Instance().Find(c)) return *e;
    throw Platform::ComError(Platform::errInvalidArgument,
                             QStringLiteral("メッセージ番号 %1 は登録されていません。").arg(code.toString()),
                             QStringLiteral("SysCommon.SysCommonC1.") + QLatin1String(member));
}

// The caller's buttons win only when they convert to a number. An absent, null, blank or
// non-numeric value falls back to the catalogue's buttons, while an explicit 0 is kept and means a
// plain OK box.
int buttonsOf(const QVariant& buttons, const MessageEntry& e) {
    if (!buttons.isValid() || buttons.isNull()) return e.buttons;
    if (buttons.typeId() == QMetaType::QString && buttons.toString().trimmed().isEmpty()) return e.buttons;
    bool ok = false;
    int b = buttons.toInt(&ok);
    return ok ? b : e.buttons;
}

// A procedure's name ("Object.procedure") passed where a title stands.
bool isProcedureName(const QString& title) {
    // At least one dot is required: "Slip.Save" counts as a procedure, "Slip" stays a title. Only
    // ASCII letters, digits and underscores match, so a Japanese title is never taken for a
    // procedure.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
    return name.match(title).hasMatch();
}

} // namespace

// A caller that names its procedure instead of the screen gets the
// program's title over the box and the procedure on its source line.
int SysCommonC1::MSGDSP(const QVariant& code, const QVariant& buttons, const QString& title) {
    const MessageEntry e = entryOf(code, "MSGDSP");
    if (isProcedureName(title))
        return Platform::MessageService::Current().SourceBox(e.text, buttonsOf(buttons, e), QString(), e.code,
                                                             title);
    return Platform::MessageService::Current().MsgBox(e.text, buttonsOf(buttons, e), title, e.code);
}

// Builds one text from the catalogue message, the source, the handed-over error and the provider
// errors, in that order, and logs the details before the box is shown.
int SysCommonC1::DBERRDSP(const QVariant& code, const Ado::Errors& errors, const QVariant& buttons,
                          const QString& source) {
    // A display without a code shows the errors alone.
    const MessageEntry e = MessageCatalogue::Normalise(code).isEmpty() ? MessageEntry{} : entryOf(code, "DBERRDSP");
    QString text = e.text;
    QStringList details;
    if (!source.isEmpty()) details << QStringLiteral("発生場所：") + source;
    // Either part is enough to count as handed over, so an error with number 0 but a description
    // is still shown.
    const bool errObject = m_errNumber != 0 || !m_errDescription.isEmpty();
    if (errObject)
        details << QStringLiteral("エラー：%1 : %2").arg(m_errNumber).arg(m_errDescription);
    for (const Ado::Error& err : errors) {
        // The error object is mostly the collection's own failure: its cause is said once.
        if (errObject && err.Number == m_errNumber && err.Description == m_errDescription) continue;
        details << QStringLiteral("%1 : %2").arg(err.Number).arg(err.Description);
    }
    // The blank line separates a message from its details; without a message the text starts with
    // the first detail.
    if (!details.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + details.join(QLatin1Char('\n'));
    // Support staff read database errors from the log as well.
    qWarning().noquote() << "DBERRDSP" << e.code << source << details.join(QStringLiteral(" / "));
    // Titled with the program's title; the failing procedure is on its line.
    const int answer = Platform::MessageService::Current().ErrorBox(text, buttonsOf(buttons, e), QString(), e.code,
                                                                    source);
    // The handed-over error belongs to one display only; left in place it would appear again under
    // the next, unrelated failure. A code missing from the catalogue raises before this point, so
    // the error then stays for the following display.
    m_errNumber = 0;
    m_errDescription.clear();
    m_errSource.clear();
    return answer;
}

void SysCommonC1::setErrObject(long number, const QString& description, const QString& source) {
    m_errNumber = number;
    m_errDescription = description;
    m_errSource = source;
}

SysCommonC2::SysCommonC2()
    : m_cn(std::make_unique<Outside::LazyConnection>(Outside::LazyConnection::ShopOfSettings{})) {}

SysCommonC2::SysCommonC2(const QString& connectionString)
    : m_cn(std::make_unique<Outside::LazyConnection>(connectionString)) {}

SysCommonC2::~SysCommonC2() = default;

void SysCommonC2::setConnection(Ado::Connection* cn) { m_cn->Use(cn); }

// Tries to get the connection, opening it if need be, and answers in the -1 for true convention.
qint16 SysCommonC2::ErrFlag() {
    return m_cn->TryGet("SysCommonC2") ? 0 : -1;
}

// The value and the errors of the previous read are dropped first, so a result of 1 or -1 never
// leaves an older parameter's value in NAIYO.
int SysCommonC2::GetSysParm(qint16 number) {
    m_naiyo.clear();
    m_lastError.reset();
    m_lastErrors.Clear();
    Ado::Connection* cn = m_cn->TryGet("SysCommonC2");
    if (!cn) {
        m_lastError = m_cn->Failure();
        return -1;
    }
    try {
        Ado::Recordset rs = cn->Query(QStringLiteral("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO = ") +
                                        Ado::Sql::Integer(number));
        if (rs.Eof()) return 1;
        m_naiyo = rs.Fields(0).Text();
        return 0;
    } catch (const Platform::ComError& e) {
        qWarning().noquote() << "SysCommonC2: parameter" << number << "unreadable:" << e.Description();
        // The list is copied before it is cleared, as the connection may be a caller's and its
        // next user should not find this failure there.
        m_lastError = e;
        m_lastErrors = cn->errors();
        cn->errors().Clear();
        return -1;
    }
}

// Both 0 and 1 are ordinary answers and pass through; only -1 is turned into an exception.
int SysCommonC2::GetSysParmOrRaise(qint16 number) {
    const int found = GetSysParm(number);
    if (found >= 0) return found;
    throw UnreadParameters(*this);
}

bool SysCommonC2::Found(qint16 number) { return GetSysParmOrRaise(number) == 0; }

// KIHYOBI is a null date until this has been called, and it keeps the date read then even when the
// clock passes midnight.
int SysCommonC3::funcKihyobi() {
    m_kihyobi = Common::Clock::Today();
    return 0;
}

// The variable is read at each call and counts as unset when empty; only the host name is cached.
QString SysCommonC6::ComputerName() const {
    const QString env = qEnvironmentVariable("SHOP_COMPUTERNAME");
    if (!env.isEmpty()) return env;
    static const QString host = QSysInfo::machineHostName();  // asked of the system once
    return host;
}

} // namespace SysCommon
