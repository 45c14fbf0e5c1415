#pragma once
// Building a slip's layout from its table of controls: fields and labels
// with their boxes, fonts and alignment, frames, and rules written as
// "Name: Y, X1 to X2; ..." (horizontal) or "Name: X, Y1 to Y2; ..."
// (vertical).

#include "Report.h"

#include <QRegularExpression>
#include <QString>

namespace VisitSlipLib {

inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

struct SlipLayout {
    Platform::Reports::Section& s;

    Platform::Reports::Control& F(const QString& name, double l, double t, double w, double h, double size,
                                  int align = Platform::Reports::AlignLeft, const QString& text = {},
                                  const QString& face = kMincho, bool bold = false)
    {
        Platform::Reports::Control& c = s.AddField(name, l, t, w, h, align);
        c.Font.Name = face;
        c.Font.Size = size;
        c.Font.Bold = bold;
        c.Text = text;
        c.WordWrap = true;
        return c;
    }
    Platform::Reports::Control& Lbl(const QString& name, const QString& text, double l, double t, double w, double h,
                                    double size, int align = Platform::Reports::AlignLeft)
    {
        Platform::Reports::Control& c = s.AddLabel(name, text, l, t, w, h, align);
        c.Font.Size = size;
        c.WordWrap = true;
        return c;
    }
    Platform::Reports::Control& Box(const QString& name, double l, double t, double w, double h, double weight = 1)
    {
        Platform::Reports::Control& c = s.Add(Platform::Reports::ControlKind::Shape, name, l, t, w, h);
        c.LineWeight = weight;
        return c;
    }
    // Rules: horizontal "Name: Y, X1 to X2", vertical "Name: X, Y1 to Y2".
    void Rules(const QString& spec, bool horizontal)
    {
        static const QRegularExpression item(
            QStringLiteral("\\s*([A-Za-z_0-9]+)\\s*:\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*to\\s*(-?\\d+)"));
        for (const QString& part : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const auto m = item.match(part);
            if (!m.hasMatch()) continue;
            const double at = m.captured(2).toDouble(), a = m.captured(3).toDouble(), b = m.captured(4).toDouble();
            if (horizontal)
                s.AddLine(m.captured(1), a, at, b, at);
            else
                s.AddLine(m.captured(1), at, a, at, b);
        }
    }
    void H(const QString& spec) { Rules(spec, true); }
    // Unnamed rules: "Y: X1-X2; Y1 and Y2: X1-X2" (horizontal) or
    // "X: Y1-Y2 and Y3-Y4; X1, X2: each Y1-Y2" (vertical); named prefix1...
    void Plain(const QString& spec, bool horizontal, const QString& prefix)
    {
        static const QRegularExpression number(QStringLiteral("-?\\d+"));
        static const QRegularExpression range(QStringLiteral("(\\d+)\\s*-\\s*(\\d+)"));
        int n = 0;
        for (const QString& part : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int colon = part.indexOf(QLatin1Char(':'));
            if (colon < 0) continue;
            QList<double> at;
            for (auto it = number.globalMatch(part.left(colon)); it.hasNext();) at << it.next().captured().toDouble();
            for (auto it = range.globalMatch(part.mid(colon + 1)); it.hasNext();) {
                const auto m = it.next();
                const double a = m.captured(1).toDouble(), b = m.captured(2).toDouble();
                for (double p : at) {
                    const QString name = prefix + QString::number(++n);
                    if (horizontal)
                        s.AddLine(name, a, p, b, p);
                    else
                        s.AddLine(name, p, a, p, b);
                }
            }
        }
    }
    void V(const QString& spec) { Rules(spec, false); }
};

} // namespace VisitSlipLib
