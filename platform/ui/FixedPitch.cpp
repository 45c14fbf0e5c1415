#include "FixedPitch.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace Platform {

QString FixedPitchFamily() { return QStringLiteral("IPAGothic"); }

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
