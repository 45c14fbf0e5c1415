#pragma once
// Line kinds as the checkout compares them: as texts, so that "1" or "10"
// is no goods line.

#include <QString>

namespace SlipTotalCtl::Kinds {

inline bool InRange(const QString& s, const char* lo, const char* hi)
{
    return s >= QLatin1String(lo) && s <= QLatin1String(hi);
}
inline bool Is(const QString& s, const char* v) { return s == QLatin1String(v); }
inline bool IsGoods(const QString& kind) { return InRange(kind, "01", "09"); }
inline bool IsMain(const QString& kind) { return InRange(kind, "01", "03"); }
// The kinds that end a segment of lines a discount spreads over.
inline bool EndsSegment(const QString& kind) { return Is(kind, "91") || Is(kind, "52") || Is(kind, "51"); }

} // namespace SlipTotalCtl::Kinds
