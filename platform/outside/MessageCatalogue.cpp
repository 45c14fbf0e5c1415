/*
 * Loads the message texts from the tab-separated resource :/outside/messages.tsv and looks them up
 * by code. The first call of Instance parses the resource through Parse; later calls share that
 * one constant object and only read it. Find and Text match a code exactly, so a code in another
 * form has to go through Normalise first.
 */
#include "MessageCatalogue.h"

#include "ComError.h"

#include "Resources.h"

#include <QFile>
#include <algorithm>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function where it is used and
// does not work inside one.
void outsideInitResources() {
    Q_INIT_RESOURCE(outside);
}

namespace SysCommon {

const MessageCatalogue& MessageCatalogue::Instance() {
    // Runs once, even when several threads arrive together. When it throws, nothing is kept and
    // the next call loads again.
    static const MessageCatalogue catalogue = [] {
        outsideInitResources();
        QFile f(QStringLiteral(":/outside/messages.tsv"));
        if (!f.open(QIODevice::ReadOnly))
            throw Platform::ComError(Platform::errObjectRequired,
                                     QStringLiteral("メッセージ定義が読み込めません。"),
                                     QStringLiteral("SysCommon.SysCommonC1"));
        return Parse(f.readAll());
    }();
    return catalogue;
}

MessageCatalogue MessageCatalogue::Parse(const QByteArray& tsv) {
    MessageCatalogue c;
    const QStringList lines = QString::fromUtf8(tsv).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() < 3) continue;
        MessageEntry e;
        e.code = cols[0].trimmed();
        e.buttons = cols[1].trimmed().toInt();
        // Whatever follows the second tab belongs to the text, so a text may hold tabs itself.
        e.text = cols.mid(2).join(QLatin1Char('\t'));
        // An entry ends with its line, so a line break inside a text is written as backslash and
        // n.
        e.text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        // When a code occurs twice, the later line wins.
        c.m_entries.insert(e.code, e);
    }
    return c;
}

std::optional<MessageEntry> MessageCatalogue::Find(const QString& code) const {
    auto it = m_entries.constFind(code);
    if (it == m_entries.constEnd()) return std::nullopt;
    return *it;
}

QString MessageCatalogue::Text(const QString& code) const {
    auto it = m_entries.constFind(code);
    return it == m_entries.constEnd() ? QString() : it->text;
}

QStringList MessageCatalogue::Codes() const {
    QStringList codes = m_entries.keys();
    std::sort(codes.begin(), codes.end());
    return codes;
}

QString MessageCatalogue::Normalise(const QVariant& code) {
    if (!code.isValid() || code.isNull()) return {};
    switch (code.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(code.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        double d = code.toDouble();
        // 11001.0 gives "11001"; 11001.5 is no code and gives an empty text.
        if (d != static_cast<double>(static_cast<qint64>(d))) return {};
        return QString::number(static_cast<qint64>(d));
    }
    default:
        break;
    }
    QString s = code.toString().trimmed();
    for (QChar ch : s)
        if (!ch.isDigit()) return {};
    return s;
}

} // namespace SysCommon
