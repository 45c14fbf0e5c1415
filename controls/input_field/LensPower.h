#pragma once
// The value check of the lens power field: the number test, hundredths
// input, the closed range and the grid of quarter steps with the 0.12
// steps above them. Pure functions, so that they can be fed any text.

#include <QString>

namespace InputFieldCtl {

enum emCheckRet { NO_DATA = 0, NONAL = 1, ERR_LIMIT = -1, ERR_NUMERIC = -2, ERR_MIDDLE = -3 };

struct LensPowerRule {
    float minValue = 0.0f;
    float maxValue = 999.0f;
    bool inputMode = true;        // a text without "." is read in hundredths
    bool middleDosuCheck = false; // the step grid
    bool additions = false;       // the five extra values of the addition check
    QString formatString;
};

struct LensPowerResult {
    emCheckRet ret = NO_DATA;
    QString text;                 // the text as the check leaves it
};

// a - trunc(a / b) * b, every step in single precision.
float prf_FloatMod(float a, float b);
// Whether a value lies on the step grid (|v| a multiple of 0.25, or 0.12
// above one; with additions also 0.53, 0.57, 0.76, 0.88 and 0.95).
bool OnStepGrid(float v, bool additions);
// Runs the check on text.
LensPowerResult CheckLensPower(const QString& text, const LensPowerRule& rule);
// The message of a failed check ("" for the others).
QString LensPowerMessage(emCheckRet ret, const LensPowerRule& rule);

} // namespace InputFieldCtl
