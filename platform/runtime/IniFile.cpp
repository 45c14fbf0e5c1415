#include "IniFile.h"

#include "Sjis.h"

#include <QFile>
#include <QStringDecoder>

namespace Runtime {

QString GetIniString(const QString& file, const QString& section, const QString& key, const QString& def)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return def;
    const QByteArray bytes = f.readAll();
    auto decode = QStringDecoder("Shift_JIS");
    QString text = decode.isValid() ? decode(bytes) : QString::fromLocal8Bit(bytes);
    if (decode.hasError()) text = QString::fromUtf8(bytes);
    bool inSection = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            inSection = close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.startsWith(QLatin1Char(';'))) continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
        QString v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                              (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        v = Common::LeftB(v, 127);
        return v.isEmpty() ? def : v;
    }
    return def;
}

QString DriveFile(const QString& path)
{
    QString root = qEnvironmentVariable("SHOP_DRIVE_ROOT");
    if (root.isEmpty()) root = QStringLiteral("/");
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    return root + path;
}

} // namespace Runtime
