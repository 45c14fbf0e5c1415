#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

namespace Platform {
namespace {

struct Store {
    QMutex mutex;
    bool loaded = false;
    QString path;
    // "section\key" in lower case -> value
    QHash<QString, QString> values;
};

Store& store() {
    static Store s;
    return s;
}

QString normalise(const QString& section, const QString& key) {
    QString s = section;
    s.replace('/', '\\');
    return (s + '\\' + key).toLower();
}

void load(Store& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    s.path = qEnvironmentVariable("SHOP_SETTINGS");
    if (s.path.isEmpty()) {
        s.path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                     .filePath(QStringLiteral("Pelion/Pelion.ini"));
    }
    if (!QFileInfo::exists(s.path)) return;
    QSettings ini(s.path, QSettings::IniFormat);
    // QSettings writes a backslash in a group name as "/" in its keys.
    for (const QString& k : ini.allKeys()) {
        QString section = k.section('/', 0, -2);
        QString key = k.section('/', -1);
        s.values.insert(normalise(section, key), ini.value(k).toString());
    }
}

} // namespace

QString Settings::Get(const QString& section, const QString& key, const QString& defaultValue) {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    load(s);
    auto it = s.values.constFind(normalise(section, key));
    return it == s.values.constEnd() ? defaultValue : *it;
}

QString Settings::Common(const QString& key, const QString& defaultValue) {
    return Get(QStringLiteral("Mizar\\Common"), key, defaultValue);
}

QString Settings::Customize(const QString& key, const QString& defaultValue) {
    return Get(QStringLiteral("Mizar\\Customize"), key, defaultValue);
}

QString Settings::FilePath() {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    load(s);
    return s.path;
}

void Settings::Reload() {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    s.loaded = false;
}

} // namespace Platform
