/*
 * Tests a typed power in a fixed order and reports the first rule it breaks: number, range, then
 * step grid. The format string is applied only to a value that passed them all. The text comes
 * back with the code, so an entry out of range may return already divided by 100.
 */
#include "LensPower.h"

#include "Conversions.h"
#include "Format.h"
#include "NumericText.h"

#include <cmath>

namespace InputFieldCtl {

float prf_FloatMod(float a, float b)
{
    // The volatile floats force each step to be rounded to single precision before the next one
    // uses it.
    const volatile float q = a / b;
    const volatile float t = std::trunc(float(q));
    const volatile float m = float(t) * b;
    return a - float(m);
}

bool OnStepGrid(float v, bool additions)
{
    if (prf_FloatMod(v, 0.25f) == 0.0f)
        return true;
    // 2.12 as a float is about 2.1199999, so less 0.12 it falls just short of 2 and would miss the
    // grid; rounding to four places gives 2.
    const double w = Common::RoundHalfEven(std::fabs(double(v)) - 0.12, 4);
    if (prf_FloatMod(float(w), 0.25f) == 0.0f)
        return true;
    const float a = std::fabs(v);
    if (Common::SingleEqual(a, 0.12))
        return true;
    if (additions) {
        for (double x : {0.53, 0.57, 0.76, 0.88, 0.95})
            if (Common::SingleEqual(a, x))
                return true;
    }
    return false;
}

LensPowerResult CheckLensPower(const QString& text, const LensPowerRule& rule)
{
    LensPowerResult r;
    r.text = text;
    if (text.isEmpty())
        return r;
    if (!Common::IsNumeric(text)) {
        r.ret = ERR_NUMERIC;
        return r;
    }
    // "125" is checked as 1.25, so the limits apply to the divided value.
    if (rule.inputMode && !text.contains(QLatin1Char('.')))
        r.text = Common::GeneralNumber(Common::CDbl(text) / 100.0);
    float v = 0;
    try {
        v = Common::CSng(r.text);
    } catch (const Common::ValueError&) {
        // Beyond single precision: certainly outside any range of the field.
        r.ret = ERR_LIMIT;
        return r;
    }
    if (rule.minValue > v || v > rule.maxValue) {
        r.ret = ERR_LIMIT;
        return r;
    }
    if (rule.middleDosuCheck && !OnStepGrid(v, rule.additions)) {
        r.ret = ERR_MIDDLE;
        return r;
    }
    if (!rule.formatString.isEmpty())
        r.text = Common::Format(r.text, rule.formatString);
    r.ret = NONAL;
    return r;
}

QString LensPowerMessage(emCheckRet ret, const LensPowerRule& rule)
{
    switch (ret) {
    case ERR_LIMIT:
        return Common::GeneralNumberSingle(rule.minValue) + QStringLiteral("～")
               + Common::GeneralNumberSingle(rule.maxValue) + QStringLiteral("の範囲で入力して下さい。");
    case ERR_NUMERIC:
        return QStringLiteral("数値として認識できません。");
    case ERR_MIDDLE:
        return QStringLiteral("0.25単位で入力して下さい。");
    default:
        return {};
    }
}

} // namespace InputFieldCtl
