#pragma once
// Addresses by postal code. The postal data is a text file named by the
// setting "ZipData" (section "Mizar\Common"), one address a line, fields
// separated by tabs: the seven-digit postal code, the area code, and the
// three parts of the address (prefecture and city, district, the rest).
// Lines beginning with "#" are comments.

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
    // The whole address of a postal code of seven digits, or of the first
    // address whose code begins with three digits; empty when unknown. The
    // address found is then in the members below. kind is 1 (the whole
    // address).
    QString GetAddressName(const QString& zip, int kind = 1);
    QString YubinNo() const { return m_found.zip; }
    QString AreaCD() const { return m_found.area; }
    // Address line 1 to 3 and its length in characters.
    QString Address(int part) const;
    int AddressLen(int part) const { return int(Address(part).size()); }

private:
    struct Entry {
        QString zip, area;
        std::array<QString, 3> parts;
    };
    void read(const QString& path);
    QList<Entry> m_entries;
    Entry m_found;
    bool m_fail = false;
};

} // namespace CustEntryLib
