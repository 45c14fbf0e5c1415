#pragma once
// The INI files of other programs, read as the system reads every such
// file, and where those programs lie.

#include <QString>

namespace Runtime {

// A key of an INI file: the value with blanks and enclosing quotes removed,
// cut to 127 bytes; the default when the file, section or key is missing or
// the value is empty. Section and key names are matched whatever their
// case; the file is Shift-JIS (UTF-8 accepted).
QString GetIniString(const QString& file, const QString& section, const QString& key, const QString& def);

// A file of the drive that holds the programs, path given from the drive's
// root ("Mizar/App/Recept/Nprinter.ini"): under $SHOP_DRIVE_ROOT when set,
// else under the file system's root.
QString DriveFile(const QString& path);

} // namespace Runtime
