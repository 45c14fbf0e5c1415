/*
 * Holds the line to head office as one open database connection. DialUp opens the database named
 * by the setting DBPARMS and HangUp, which the destructor also runs, closes it; RegisterPyrite
 * makes the class available through the factory. SqliteFileOf lets DialUp tell a missing SQLite
 * file from a database worth opening.
 */
#include "Pyrite.h"

#include "Ado.h"
#include "ComError.h"
#include "Factory.h"
#include "Settings.h"

#include <QFileInfo>

#include <mutex>

namespace Outside {

namespace {
const qint16 kNoNumber = 1;
const qint16 kNoAnswer = 3;
} // namespace

QString SqliteFileOf(const QString& connectionString)
{
    const QString cs = connectionString.trimmed();
    if (!cs.contains(u'=')) return cs;
    QString provider, source;
    for (const QString& part : cs.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0) continue;
        // Keys and provider are compared in lower case, but the path keeps its case:
        // "Provider=SQLite;Data Source=/d/Ho.db" gives "/d/Ho.db".
        const QString key = part.left(eq).trimmed().toLower();
        if (key == u"provider") provider = part.mid(eq + 1).trimmed().toLower();
        else if (key == u"data source") source = part.mid(eq + 1).trimmed();
    }
    return provider.startsWith(u"sqlite") ? source : QString();
}

HeadOfficeLine::HeadOfficeLine() = default;
HeadOfficeLine::~HeadOfficeLine() { HangUp(); }

bool HeadOfficeLine::IsUp() const { return m_line && m_line->State() == Ado::adStateOpen; }

qint32 HeadOfficeLine::DialUp(qint16& reason)
{
    reason = 0;
    if (IsUp()) return 0;
    const QString number = Platform::Settings::Common(QStringLiteral("DBPARMS")).trimmed();
    if (number.isEmpty()) {
        reason = kNoNumber;
        return -1;
    }
    // Opening a SQLite file that is not there would make an empty one.
    const QString file = SqliteFileOf(number);
    if (!file.isEmpty() && file != u":memory:" && !QFileInfo(file).isFile()) {
        reason = kNoAnswer;
        return -1;
    }
    // Handed to m_line only once it is open, so a failed dial-up never leaves a half-made line
    // there.
    auto line = std::make_unique<Ado::Connection>();
    try {
        line->Open(number);
    } catch (const Platform::ComError&) {
        reason = kNoAnswer;
        return -1;
    }
    m_line = std::move(line);
    return 0;
}

void HeadOfficeLine::HangUp()
{
    if (!m_line) return;
    try {
        m_line->Close();
    } catch (const Platform::ComError&) {
        // A line that is already gone is down.
    }
    m_line.reset();
}

void RegisterPyrite()
{
    // Makes the test and the registration one step for callers on several threads.
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Factory::IsRegistered(kPyriteC1))
        Factory::Register<PyriteC1>(kPyriteC1, [] { return std::make_shared<HeadOfficeLine>(); });
}

} // namespace Outside
