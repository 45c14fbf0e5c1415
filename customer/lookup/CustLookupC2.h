#pragma once
// Duplicate-name check before a new customer is registered: finds the live
// customers of a kana name (and kanji name when given) and lets the user
// pick one of them in the list window CustLookupF1 ("顧客重複一覧").
//
// GetMKana answers
//    0  a listed customer was picked (its values are then in the properties)
//    1  no live customer of that name, or the window was closed with Escape
//    2  the kana name was blank; nothing was searched or shown
//   -1  the check failed (a connection that would not open included)
// Without a connection string in the settings it raises to its caller.
//
// The picked values are kept once per thread and shared by every
// CustLookupC2 of the thread.

#include "CustLookupC1.h"   // emDB_Status

#include <QString>

#include <memory>

namespace Ado { class Connection; }

namespace CustLookupLib {

class CustLookupF1;

// The name the roster makes the duplicate-name check by.
inline const QString kCustLookupC2ProgId = QStringLiteral("CustLookup.CustLookupC2");

class CustLookupC2 {
public:
    // Opens its own connection: "area" 1 uses DBPARMC, anything else
    // DBPARMS. No connection string: unconnected without a message; a
    // connection that cannot be opened: message 11002.
    CustLookupC2();
    ~CustLookupC2();
    CustLookupC2(const CustLookupC2&) = delete;
    CustLookupC2& operator=(const CustLookupC2&) = delete;

    // Shows the list window modally when there are customers of that name.
    // A connection that failed to open answers -1; without any connection
    // string the call raises a Platform::ComError to the caller.
    int GetMKana(const QString& iKanaMei, const QString& iCustomMei);

    QString CUSTOMER_NO() const;
    QString KANA_MEI() const;
    QString SEX() const;
    QString HOME_TEL() const;
    QString STORE_NM() const;
    QString UNIQUE_KEY() const;
    long DBStatus() const;
    QString STORE_CD() const;

    // The list window, while it exists (tests drive it).
    CustLookupF1* window() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Registers CustLookupC2 under kCustLookupC2ProgId unless something is
// registered there already.
void RegisterCustLookupC2();

} // namespace CustLookupLib
