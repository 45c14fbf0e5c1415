#pragma once
// The saved design data of one control on a host form: one named value per
// property. A control reads each key with its default and writes each key
// against the same default; a value equal to its default is not stored, so
// a form's data holds only what differs. Host forms built in code can fill
// a bag by hand (Set) and hand it to a control's ReadProperties.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Platform {

class PropertyBag {
public:
    // The stored value, or defaultValue when the key is absent.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores value under name, or removes the key when value equals
    // defaultValue. Keys keep the order of their first writing.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});
    // Stores value whatever it is (design data written by hand).
    void Set(const QString& name, const QVariant& value);

    bool Contains(const QString& name) const;
    // The stored keys in order.
    QStringList Names() const;
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    int indexOf(const QString& name) const;

    QList<QPair<QString, QVariant>> m_items;
};

// Whether two property values are the same setting: numbers by value
// (16-bit, 32-bit and single-precision figures compare with doubles),
// colours and fonts by what they show.
bool SameValue(const QVariant& a, const QVariant& b);

} // namespace Platform
