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

namespace Ado { class Connection; class Recordset; }
namespace Platform { class ComError; }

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

    // The key of a terminal code and a counter: the code formatted "000"
    // and filled with blanks to three characters, the counter formatted
    // "000000", the nine characters read as a number (an empty terminal
    // code counts as 0). A terminal code that is no number raises the
    // runtime's type mismatch; a code of more than three digits or a counter
    // outside 0 to 999,999 has no room in the key and raises its overflow
    // (Common::ValueError).
    static qint64 FormKey(const QString& termcd, qint64 counter);

private:
    // Forms the key of the counter row read, less step; 51013 without it.
    int formFrom(const Ado::Recordset& rs, qint64 step);
    template <class F>
    int reported(F&& f);
    // Message 51013 with the error caught (number 0: none).
    int fail(const Platform::ComError& caught);

    Ado::Connection* m_cn = nullptr;
    qint64 m_key = 0;
};

} // namespace PettyCashApp
