#pragma once
// The INI files the customer screens read: those of other programs, read
// as the system reads every such file (a missing file, section or key gives
// the default).

#include "IniFile.h"

#include <QString>

namespace CustEntryLib::CustEntryH4 {

inline QString puf_GetIniString(const QString& file, const QString& section, const QString& key, const QString& def)
{
    return Runtime::GetIniString(file, section, key, def);
}

} // namespace CustEntryLib::CustEntryH4
