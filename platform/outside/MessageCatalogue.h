#pragma once
// The message texts of the common services, by five-digit code. The texts
// are data (data/messages.tsv, compiled in as a resource), not code.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace SysCommon {

struct MessageEntry {
    QString code;
    int buttons = 0;   // style used when the caller gives none
    QString text;
};

class MessageCatalogue {
public:
    static const MessageCatalogue& Instance();

    std::optional<MessageEntry> Find(const QString& code) const;
    // The text of a code, for a message that is part of another one; empty
    // for a code that is not in the catalogue.
    QString Text(const QString& code) const;
    // Every code, sorted.
    QStringList Codes() const;

    // A code as callers pass it ("11001", 11001, " 11001") as text; empty
    // when it is no code.
    static QString Normalise(const QVariant& code);

    // Reads a catalogue in the resource's format (tests of the format).
    static MessageCatalogue Parse(const QByteArray& tsv);

private:
    QHash<QString, MessageEntry> m_entries;
};

} // namespace SysCommon
