#include "OlivineC1.h"

#include "Settings.h"

#include <QFile>
#include <QTextStream>

namespace CustEntryLib {

OlivineC1::OlivineC1() { read(Platform::Settings::Common(QStringLiteral("ZipData"))); }

OlivineC1::OlivineC1(const QString& path) { read(path); }

void OlivineC1::read(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_fail = true;
        return;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() < 3)
            continue;
        Entry e;
        e.zip = cells.at(0).trimmed();
        e.area = cells.at(1).trimmed();
        for (int i = 0; i < 3; ++i)
            e.parts[i] = i + 2 < cells.size() ? cells.at(i + 2).trimmed() : QString();
        m_entries.append(e);
    }
}

QString OlivineC1::Address(int part) const
{
    return part >= 1 && part <= 3 ? m_found.parts[part - 1] : QString();
}

QString OlivineC1::GetAddressName(const QString& zip, int)
{
    m_found = Entry{};
    const QString digits = QString(zip).remove(QLatin1Char('-')).trimmed();
    if (digits.size() != 7 && digits.size() != 3)
        return {};
    for (const Entry& e : std::as_const(m_entries)) {
        if (digits.size() == 7 ? e.zip == digits : e.zip.startsWith(digits)) {
            m_found = e;
            return e.parts[0] + e.parts[1] + e.parts[2];
        }
    }
    return {};
}

} // namespace CustEntryLib
