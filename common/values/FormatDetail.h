#pragma once
// Internal: the general path of Format for text, without the short ways
// taken for the commonest patterns, so that tests can hold the two to the
// same answers.

#include <QString>

namespace Common::Detail {

QString FormatGeneral(const QString& text, const QString& pattern);

} // namespace Common::Detail
