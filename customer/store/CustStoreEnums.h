#pragma once
// Enumerations of the in-memory customer, shared by the customer object,
// its histories and the screens that edit them.

namespace CustStoreLib {

// Eye (or ear) of an indexed per-side property.
enum emRight_Left { emRight = 1, emLeft = 2 };
// Naked-sight and sight indexes: right, left, both eyes.
enum emSight { emRightEye = 1, emLeftEye = 2, emBothEyes = 3 };
// Purpose of use of a prescription; 0 means none.
enum emUsePurpose { emFar = 1, emNear = 2, emBoth = 3 };
// Prism direction.
enum emWAY { emNOT = 0, emIN = 6, emOUT = 7, emUP = 8, emDOWN = 9 };
enum emSex { emNon = 0, emMan = 1, emWoman = 2 };
enum emReadMode { emALL = 0, emBaseOnly = 1 };

} // namespace CustStoreLib
