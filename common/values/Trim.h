#pragma once
// Trim: only the ASCII blank (U+0020) is removed; tabs,
// line ends and the full-width blank "　" stay, unlike QString::trimmed().

#include <QString>

namespace Common {

QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

} // namespace Common
