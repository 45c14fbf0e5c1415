#include "PropertyBag.h"

#include <QColor>
#include <QFont>

namespace Platform {

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Float: case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

bool SameValue(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (isNumber(a) && isNumber(b)) {
        // Booleans are -1 and 0 as numbers, so True equals -1.
        auto num = [](const QVariant& v) { return v.typeId() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble(); };
        return num(a) == num(b);
    }
    if (a.typeId() == QMetaType::QColor && b.typeId() == QMetaType::QColor)
        return a.value<QColor>().rgba() == b.value<QColor>().rgba();
    if (a.typeId() == QMetaType::QFont && b.typeId() == QMetaType::QFont)
        return a.value<QFont>() == b.value<QFont>();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.typeId() == b.typeId() && a.toString() == b.toString();
    return a == b;
}

int PropertyBag::indexOf(const QString& name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).first == name)
            return i;
    return -1;
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    const int i = indexOf(name);
    return i >= 0 ? m_items.at(i).second : defaultValue;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    const int i = indexOf(name);
    if (defaultValue.isValid() && SameValue(value, defaultValue)) {
        if (i >= 0)
            m_items.removeAt(i);
        return;
    }
    Set(name, value);
}

void PropertyBag::Set(const QString& name, const QVariant& value)
{
    const int i = indexOf(name);
    if (i >= 0)
        m_items[i].second = value;
    else
        m_items.append({name, value});
}

bool PropertyBag::Contains(const QString& name) const
{
    return indexOf(name) >= 0;
}

QStringList PropertyBag::Names() const
{
    QStringList names;
    for (const auto& item : m_items)
        names << item.first;
    return names;
}

} // namespace Platform
