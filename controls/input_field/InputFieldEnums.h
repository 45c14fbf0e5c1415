#pragma once
// The setting values of the input fields. Each field's interface repeats
// the shared ones under its own suffix (_u1 text, _u2 number, _u3 date, _u4
// era date); the suffixed names below are those copies.

#include "MousePointer.h"

namespace InputFieldCtl {

// PusbKeyDelFlg: which modifier keys the field swallows.
enum PusbKeyDelFlg_style { KeyDelNone = 0, KeyDelCtrlVFH = 1, KeyDelShift = 2, KeyDelAlt = 3 };
// EnterSendTabKey: Enter moves on as Tab does (-1) or not (0).
enum EnterSendTabKey_style { EnterStays = 0, EnterMovesOn = -1 };
enum Alignment_style { AlignLeftJustify = 0, AlignRightJustify = 1, AlignCenterJustify = 2 };
enum Appearance_style { AppearanceFlat = 0, Appearance3D = 1 };
enum BorderStyle_style { BorderNone = 0, BorderFixedSingle = 1 };
enum ScrollBars_style { ScrollNone = 0, ScrollHorizontal = 1, ScrollVertical = 2, ScrollBoth = 3 };
// IMEMode: on this platform only on (every mode but 2 and 3) or off.
enum IMEMode_style {
    IMENoControl = 0, IMEOn = 1, IMEOff = 2, IMEDisable = 3, IMEHiragana = 4, IMEKatakana = 5,
    IMEKatakanaHalf = 6, IMEAlphaFull = 7, IMEAlpha = 8, IMEHangulFull = 9, IMEHangul = 10,
};
// Flag settings stored as -1 (on) and 0 (off).
enum FormatKanmaFlg_style_u2 { KanmaOff = 0, KanmaOn = -1 };
enum FormatZEROFlg_style { ZeroFillOff = 0, ZeroFillOn = -1 };
enum MainasuInFlg_style_u2 { MinusRefused = 0, MinusAllowed = -1 };
// The date field's rewrite with or without slashes, and the empty date.
enum HensyuKBN_style_u3 { HensyuSlash = 1, HensyuNoSlash = 2 };
enum prMinyuryoku_style_u3 { EmptyAllowed = -1, EmptyRefused = 0 };

// MousePointer: the pointer over the field, 既定値 0 to サイズ全方向 15, and
// ユーザー定義 99 for the field's own MouseIcon.
using MousePointer_style = Platform::MousePointerStyle;

using PusbKeyDelFlg_style_u1 = PusbKeyDelFlg_style;
using PusbKeyDelFlg_style_u2 = PusbKeyDelFlg_style;
using PusbKeyDelFlg_style_u3 = PusbKeyDelFlg_style;
using EnterSendTabKey_style_u1 = EnterSendTabKey_style;
using EnterSendTabKey_style_u2 = EnterSendTabKey_style;
using EnterSendTabKey_style_u3 = EnterSendTabKey_style;
using EnterSendTabKey_style_u4 = EnterSendTabKey_style;
using Alignment_style_u1 = Alignment_style;
using Alignment_style_u2 = Alignment_style;
using Alignment_style_u3 = Alignment_style;
using Appearance_style_u1 = Appearance_style;
using Appearance_style_u2 = Appearance_style;
using Appearance_style_u3 = Appearance_style;
using Appearance_style_u4 = Appearance_style;
using BorderStyle_style_u1 = BorderStyle_style;
using BorderStyle_style_u2 = BorderStyle_style;
using BorderStyle_style_u3 = BorderStyle_style;
using ScrollBars_style_u2 = ScrollBars_style;
using ScrollBars_style_u3 = ScrollBars_style;
using IMEMode_style_u1 = IMEMode_style;
using IMEMode_style_u2 = IMEMode_style;
using IMEMode_style_u3 = IMEMode_style;
using FormatZEROFlg_style_u2 = FormatZEROFlg_style;
using FormatZEROFlg_style_u3 = FormatZEROFlg_style;
using MousePointer_style_u1 = MousePointer_style;
using MousePointer_style_u2 = MousePointer_style;
using MousePointer_style_u3 = MousePointer_style;

} // namespace InputFieldCtl
