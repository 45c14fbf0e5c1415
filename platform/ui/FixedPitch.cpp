#include "FixedPitch.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace Platform {

QString FixedPitchFamily() { return QStringLiteral("IPAGothic"); }

QString IpaFamilyOf(const QString& windowsName)
{
    const QString name = windowsName.trimmed();
    const bool ms = name.startsWith(QStringLiteral("ＭＳ")) || name.startsWith(QStringLiteral("MS "), Qt::CaseInsensitive);
    if (!ms) return QString();
    const bool gothic = name.contains(QStringLiteral("ゴシック")) || name.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive);
    const bool mincho = name.contains(QStringLiteral("明朝")) || name.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive);
    if (!gothic && !mincho) return QString();
    // "ＭＳ Ｐゴシック", "MS PGothic" and "ＭＳ ＵＩ Gothic" are the proportional faces.
    const bool proportional = name.contains(QStringLiteral("Ｐ")) || name.contains(QStringLiteral("ＵＩ"))
        || name.contains(QStringLiteral("MS P"), Qt::CaseInsensitive) || name.contains(QStringLiteral("UI "), Qt::CaseInsensitive);
    if (gothic) return proportional ? QStringLiteral("IPAPGothic") : FixedPitchFamily();
    return proportional ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho");
}

void MapWindowsFontNames()
{
    static const bool mapped = [] {
        const QStringList names = {
            QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐゴシック"),
            QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("ＭＳ ＵＩ Gothic"), QStringLiteral("MS Gothic"),
            QStringLiteral("MS Mincho"), QStringLiteral("MS PGothic"), QStringLiteral("MS PMincho"),
            QStringLiteral("MS UI Gothic"),
        };
        for (const QString& name : names)
            QFont::insertSubstitution(name, IpaFamilyOf(name));
        return true;
    }();
    (void)mapped;
}

QFont FixedPitchFont(double pointSize)
{
    QFont f(FixedPitchFamily());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInchY();
    const int half = std::max(3, int(std::lround(pointSize * dpi / 72.0 / 2.0)));
    f.setPixelSize(2 * half);
    return f;
}

double CellWidth(const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(QString(100, u'0')) / 100.0;
}

QString FitWhole(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width + 1e-6) return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        if (metrics.horizontalAdvance(text.left(end)) > width + 1e-6) break;
        fits = end;
    }
    return text.left(fits);
}

} // namespace Platform
