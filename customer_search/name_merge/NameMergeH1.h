#pragma once
// The small helpers of the customer merge program: texts measured, cut and
// filled in Shift-JIS bytes, values read from the rows as numbers or text,
// the whole text of a field selected, and the program's connection closed.

#include "Conversions.h"
#include "Format.h"
#include "Sjis.h"

#include <QString>
#include <QVariant>

#include <cmath>
#include <memory>

class QWidget;
namespace Ado { class Connection; }
namespace SysCommon { class SysCommonC1; }

namespace NameMergeApp::NameMergeH1 {

// The text's length in Shift-JIS bytes.
inline long puf_AnsiLenB(const QString& text) { return Common::LenB(text); }
// The first n bytes of the text, the last n bytes; a character is never cut.
inline QString puf_AnsiLeftB(const QString& text, long n) { return Common::LeftB(text, int(n)); }
inline QString puf_AnsiRightB(const QString& text, long n) { return Common::RightB(text, int(n)); }

// A value as a whole number (rounded half to even, a text trimmed first);
// 0 when it is no number or does not fit.
inline long puf_Num(const QVariant& value)
{
    const std::optional<double> n = Common::NumericValueOf(value);
    if (!n || !std::isfinite(*n)) return 0;
    try {
        return Common::CLng(*n);
    } catch (const Common::ValueError&) {
        return 0;
    }
}

// A value as text; "" for Null and what has no text.
inline QString puf_Str(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return {};
    return Common::FormatValue(value);
}

// A value as a number; 0 when it is no number.
inline double puf_Dbl(const QVariant& value)
{
    const std::optional<double> n = Common::NumericValueOf(value);
    return n && std::isfinite(*n) ? *n : 0.0;
}

// A text box's whole text selected (start 0, the text's length); any other
// control as it is.
void pus_SelectAll(QWidget* control);

// The messages released, the connection closed when it is open, and
// released.
void pus_DBClose(std::shared_ptr<SysCommon::SysCommonC1>& messages, std::unique_ptr<Ado::Connection>& connection);

} // namespace NameMergeApp::NameMergeH1
