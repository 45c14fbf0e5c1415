#pragma once
// Addresses by postal code. The postal data is a text file named by the
// setting "ZipData" (section "Mizar\Common"), one address a line, fields
// separated by tabs: the postal code (seven digits, or written with a "-"
// after the third), the area code, and the three parts of the address
// (prefecture and city, district, the rest). Lines beginning with "#" are
// comments.

#include <QString>
#include <QStringList>

#include <array>

namespace CustEntryLib {

class OlivineC1 {
public:
    // Reads the file of the settings (a missing file: FailFlg).
    OlivineC1();
    // Reads a given file (tests, tools).
    explicit OlivineC1(const QString& path);

    // True when the postal data could not be read.
    bool FailFlg() const { return m_fail; }
    // -1 when the postal data cannot be read, 0 when it can.
    qint16 DBStatus() const { return m_fail ? -1 : 0; }
    // The whole address of a postal code of seven digits, or of the first
    // address whose code begins with three digits; empty when unknown. The
    // address found is then in the members below. kind is 1 (the whole
    // address).
    QString GetAddressName(const QString& zip, int kind = 1);
    // The key the customer screens hand over before the address choice
    // (their numbering's address key).
    void setAddressKey(const QString& key) { m_addressKey = key; }
    QString AddressKey() const { return m_addressKey; }
    // The address choice: a window over all addresses, in which the clerk
    // finds one by the start of its postal code or of its address; it
    // opens on `typed` (the digits the clerk has typed so far, or
    // nothing). True when one was chosen, which is then the current
    // address; false when the window was closed without a choice (the
    // current address stays).
    bool AddressDsp(const QString& typed = {});
    // The postal code as the postal data writes it.
    QString YubinNo() const { return m_found.zip; }
    QString AreaCD() const { return m_found.area; }
    // Address line 1 to 3 and its length in characters.
    QString Address(int part) const;
    int AddressLen(int part) const { return int(Address(part).size()); }
    // The city (with its prefecture) and the district of the current address.
    QString CityName() const { return m_found.parts[0]; }
    QString TikuName() const { return m_found.parts[1]; }

private:
    struct Entry {
        QString zip, area;
        QString digits;  // the postal code without its separator
        std::array<QString, 3> parts;
    };
    void read(const QString& path);
    QList<Entry> m_entries;
    Entry m_found;
    bool m_fail = false;
    QString m_addressKey;
};

} // namespace CustEntryLib
