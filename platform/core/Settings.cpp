#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QFile>
#include <QStandardPaths>

#include <utility>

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

// Built in one buffer and lowered in place: settings are read on every
// save, so the lookup key costs one allocation.
QString normalise(const QString& section, const QString& key) {
    QString s;
    s.reserve(section.size() + 1 + key.size());
    for (const QChar c : section) s += c == QLatin1Char('/') ? QLatin1Char('\\') : c;
    s += QLatin1Char('\\');
    s += key;
    return std::move(s).toLower();
}

// A value as written after '=': blanks around it dropped; a value in
// double quotes keeps its blanks and takes \\ and \" as escapes (what
// QSettings writes). An unquoted value is taken literally, so Windows-style
// paths and texts with commas stay as typed.
QString unquote(const QString& raw) {
    const QString v = raw.trimmed();
    if (v.size() < 2 || !v.startsWith(QLatin1Char('"')) || !v.endsWith(QLatin1Char('"'))) return v;
    QString out;
    for (int i = 1; i < v.size() - 1; ++i) {
        QChar c = v[i];
        if (c == QLatin1Char('\\') && i + 1 < v.size() - 1) c = v[++i];
        out += c;
    }
    return out;
}

// Read by hand rather than through QSettings: QSettings takes a backslash in
// a section name ("[Mizar\Common]") as a group separator, splits values at
// commas into lists and unescapes backslashes in unquoted values; the
// settings keep all three as they stand.
void load(Store& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    s.path = qEnvironmentVariable("SHOP_SETTINGS");
    if (s.path.isEmpty()) {
        s.path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                     .filePath(QStringLiteral("Pelion/Pelion.ini"));
    }
    QFile f(s.path);
    if (!f.open(QIODevice::ReadOnly)) return;
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QString section;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = normalise(section, line.left(eq).trimmed());
        // The first of two equal keys counts.
        if (!s.values.contains(key)) s.values.insert(key, unquote(line.mid(eq + 1)));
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

QString Settings::ShareFolder(const QString& remoteName) {
    const QString root = Common(QStringLiteral("ShareRoot"));
    if (root.isEmpty()) return {};
    QString name = remoteName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!name.startsWith(QLatin1String("//"))) return {};
    name.remove(0, 2);
    if (name.endsWith(QLatin1Char('/'))) name.chop(1);
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.size() < 2) return {};   // a server without a share
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return {};
        for (const QChar c : part)
            if (c == QLatin1Char(':') || c.category() == QChar::Other_Control) return {};
    }
    QString folder = QDir::cleanPath(root);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + parts.join(QLatin1Char('/'));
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
