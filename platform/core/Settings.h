#pragma once
// The per-user settings store of the application "Pelion", one INI file:
//   $SHOP_SETTINGS if set (tests, several terminals on one machine),
//   otherwise <user config dir>/Pelion/Pelion.ini
// Sections "Mizar\Common" and "Mizar\Customize". The system only reads them.
// Key names are matched whatever their case.

#include <QString>
#include <QStringList>

namespace Platform {

class Settings {
public:
    // The value of key in section, or defaultValue when it is not set.
    static QString Get(const QString& section, const QString& key, const QString& defaultValue = {});
    // Shorthand for section "Mizar\Common".
    static QString Common(const QString& key, const QString& defaultValue = {});
    // Shorthand for section "Mizar\Customize".
    static QString Customize(const QString& key, const QString& defaultValue = {});

    // The folder on this machine where a network share's path lies. The
    // setting "ShareRoot" names the folder under which the shares of each
    // server are mounted, one folder per server, so that
    // \\server\share\path lies at <ShareRoot>/server/share/path
    // ('\\' or '/' between the parts; one separator at the end is
    // ignored). Empty when ShareRoot is not set, or when remoteName is not
    // two separators, a server, a share and maybe a path, or has a part
    // that would lead out of the folder or cannot name one: "." or "..",
    // an empty part, a colon (a drive) or a control character. Whether the
    // folder is there is the caller's question.
    static QString ShareFolder(const QString& remoteName);

    // The file in use.
    static QString FilePath();
    // Forget what was read, so that the next Get reads the file again
    // (tests that switch $SHOP_SETTINGS).
    static void Reload();
};

} // namespace Platform
