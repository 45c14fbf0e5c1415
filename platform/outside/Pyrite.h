#pragma once
// The dial-up line from a shop terminal to head office ("Pyrite.PyriteC1"),
// which a shop terminal raises before it reads head office's database and
// ends when it is done with it.
//
// The stand-in registered here has no modem: its line is the head-office
// database named by the setting DBPARMS. Dialling opens a connection to
// that database and holds it while the line is up; hanging up closes it.
// The reasons of a failed dial-up:
//   1  no head-office database in the settings (DBPARMS empty)
//   3  head office does not answer: the database cannot be opened, or it
//      is a SQLite file that does not exist (none is ever created here)

#include <QString>

#include <memory>

namespace Ado { class Connection; }

namespace Outside {

inline const QString kPyriteC1 = QStringLiteral("Pyrite.PyriteC1");

class PyriteC1 {
public:
    virtual ~PyriteC1() = default;
    // 0 when the line is up (also when it was up already); otherwise
    // non-zero, with the reason, 1 to 5, in reason.
    virtual qint32 DialUp(qint16& reason) = 0;
    // Ends the line; nothing when it is down.
    virtual void HangUp() = 0;
};

// The stand-in over the head-office database.
class HeadOfficeLine : public PyriteC1 {
public:
    HeadOfficeLine();
    ~HeadOfficeLine() override;
    qint32 DialUp(qint16& reason) override;
    void HangUp() override;
    bool IsUp() const;

private:
    std::unique_ptr<Ado::Connection> m_line;
};

// The SQLite file a connection string names; empty for another engine.
QString SqliteFileOf(const QString& connectionString);

// Registers the stand-in under its name unless something is registered
// already.
void RegisterPyrite();

} // namespace Outside
