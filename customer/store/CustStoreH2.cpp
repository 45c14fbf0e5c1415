#include "CustStoreH2.h"

#include "StoreValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CustStoreLib::CustStoreH2 {

QString puf_MaxDosu(QString first, QString second)
{
    try {
        if (first.isEmpty() && second.isEmpty())
            return {};
        const auto pick = [&](const QString&) {
            const bool firstNumeric = Val::IsNum(first);
            const bool secondNumeric = Val::IsNum(second);
            if (!firstNumeric && !secondNumeric)
                return QString();
            const double a = firstNumeric ? Val::Dbl(first) : 0.0;
            const double b = secondNumeric ? Val::Dbl(second) : 0.0;
            return Val::General(std::fabs(b) > std::fabs(a) ? b : a);
        };
        // The pick depends on the two texts alone, and the totals of a save
        // ask for the same pairs again and again. The key is the length of
        // the first text, then both texts: one key per pair.
        if (first.size() > 0xFFFF)
            return pick(first);
        QString pair;
        pair.reserve(1 + first.size() + second.size());
        pair += QChar(char16_t(first.size()));
        pair += first;
        pair += second;
        thread_local Val::Remembered answers;
        return answers(pair, pick);
    } catch (const Platform::ComError& e) {
        Val::MessageBox(QString::number(e.Number()) + ":" + e.Description(), "CustStoreH2.puf_MaxDosu");
    } catch (const std::exception& e) {
        Val::MessageBox(QString::number(Platform::errInvalidArgument) + ":" + QString::fromUtf8(e.what()),
                        "CustStoreH2.puf_MaxDosu");
    }
    return {};
}

namespace {

// Transposes a mixed-sign sphere and cylinder when that gives a pair that
// is not (negative sphere, positive cylinder).
void Transpose(float& s, float& c)
{
    if ((s > 0 && c < 0) || (s < 0 && c > 0)) {
        const float s2 = s + c;
        const float c2 = -c;
        if (s2 < 0 && c2 > 0)
            return;
        s = s2;
        c = c2;
    }
}

// The value of larger magnitude; the second (left) on equal magnitudes.
double Larger(double right, double left)
{
    return std::fabs(right) > std::fabs(left) ? right : left;
}

} // namespace

void pus_CalcDegree(int usePurpose,
                    float sphereR, float sphereL,
                    float cylR, float cylL,
                    float addR, float addL,
                    float& farPower, float& nearPower, float& cylPower)
{
    float sR = sphereR, cR = cylR, sL = sphereL, cL = cylL;
    Transpose(sR, cR);
    Transpose(sL, cL);
    const float far = static_cast<float>(Larger(sR, sL));
    const double nearSum = Larger(static_cast<double>(sR) + addR, static_cast<double>(sL) + addL);
    if (std::isinf(nearSum) || std::fabs(nearSum) > std::numeric_limits<float>::max())
        Val::RaiseOverflow();
    const float near = static_cast<float>(nearSum);
    const float cyl = std::max(std::fabs(cR), std::fabs(cL));
    if (std::isinf(far) || std::isinf(cyl))
        Val::RaiseOverflow();

    switch (usePurpose) {
    case 1:
        farPower = far;
        cylPower = cyl;
        break;
    case 2:
        nearPower = far;
        cylPower = cyl;
        break;
    case 3:
        farPower = far;
        nearPower = near;
        cylPower = cyl;
        break;
    default:
        break;
    }
}

QString puf_AnsiLeftB(const QString& text, int count)
{
    return Val::LeftB(text, count);
}

} // namespace CustStoreLib::CustStoreH2
