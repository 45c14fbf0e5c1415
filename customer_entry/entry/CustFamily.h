#pragma once
// The choice of a family's representative for a customer who joins a
// family. The form prepares it (Reset, then the customer's store, own key,
// kana and kanji surnames, area and telephone key, then DBCon) and calls
// SelectFamily; the representative chosen is read from FamilyKey by the
// save. It writes nothing: the family reaches the database with the
// customer's own save.
//
// The representatives offered are the live ones whose kana name starts
// with the customer's kana surname and a blank and whose telephone key is
// the customer's, the customer himself aside; the save then checks the
// kanji surname and the area against the one chosen.

#include <QString>

#include <memory>

namespace Ado { class Connection; }
namespace SysCommon { class SysCommonC1; }

namespace CustEntryLib {

class CustFamily {
public:
    CustFamily();
    ~CustFamily();
    CustFamily(const CustFamily&) = delete;
    CustFamily& operator=(const CustFamily&) = delete;

    // Forgets the customer and the representative chosen before; 0.
    qint16 Reset();

    QString StoreCD;
    QString StoreName;  // the store text of the key bar
    double OwnKey = 0;  // the customer's own unique key (0: a new customer)
    QString KanaSei;    // empty: the kana name has no surname to look for
    QString KanjiSei;
    qint16 AreaCD = 0;  // 0: not given
    QString TelKey;     // last four characters of the home telephone
    Ado::Connection* DBCon = nullptr;

    // Lets the clerk choose the representative from a list: 0 chosen (the
    // key is then in FamilyKey); 1 none chosen, none to choose from or no
    // kana surname (the clerk was told); -1 the customers could not be read
    // (shown).
    qint16 SelectFamily();
    double FamilyKey = 0;

private:
    SysCommon::SysCommonC1& message();

    std::unique_ptr<SysCommon::SysCommonC1> m_message;
};

} // namespace CustEntryLib
