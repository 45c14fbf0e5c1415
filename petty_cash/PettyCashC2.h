#pragma once
// The key of a new petty cash slip: the terminal code (three digits)
// followed by the six-digit slip counter of the RSYSTEM row '1', read as a
// number (terminal 001, counter 42: 1000042). Sales slips draw their keys
// from the same counter.
//
// The save draws its key with UniqKeyTake inside the transaction that writes
// the slip: the counter is raised and read back in one step, so that the row
// stays locked until the slip is committed and no other terminal or sales
// save can take the same counter; a save that is rolled back gives its
// counter back.

#include <QString>

#include <optional>

namespace Ado { class Connection; }

namespace PettyCashApp {

class PettyCashC2 {
public:
    void setConnection(Ado::Connection* cn) { m_cn = cn; }

    // Forms the key of the counter as it stands into NewUniqKey, changing
    // nothing; 0, or -1 after message 51013.
    int UniqKeyGet();
    // Draws a key: raises the counter and forms the key of the counter it
    // held. Run it inside the transaction of the slip. 0, or -1 after
    // message 51013.
    int UniqKeyTake();
    // Adds 1 to the counter; -1 (no message) without the counter row.
    int UniqKeyUpd();
    qint64 NewUniqKey() const { return m_key; }

    // The key of a terminal code and a counter; empty when they form none
    // (a terminal code that is no number of at most three digits, a counter
    // outside 0 to 999,999). An empty terminal code counts as 0.
    static std::optional<qint64> FormKey(const QString& termcd, qint64 counter);

private:
    int formFrom(qint64 counter);
    int fail(const QString& why);

    Ado::Connection* m_cn = nullptr;
    qint64 m_key = 0;
};

} // namespace PettyCashApp
