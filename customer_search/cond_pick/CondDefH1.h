#pragma once
// What the definition screen and its value dialogs share: the state of one
// editing session, and the small rules of key filtering, dates and numbers
// they all apply.

#include <QDate>
#include <QFont>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QLineEdit;
class QComboBox;
class QWidget;

namespace Platform { class FuncKeyBar; }
namespace SysCommon { class SysCommonC1; }

namespace CondPickApp {

class CondDefC1;
class CondMasters;

inline const QString kSource = QStringLiteral("選択条件定義");

// The state the definition screen and the value dialogs share while the
// screen is open.
struct CondDefH1 {
    CondDefC1* table = nullptr;
    CondMasters* masters = nullptr;
    std::function<qint16()> chosenItem;   // item of the current chosen line
    // Makes the chosen line of an item current and highlighted again.
    std::function<void(qint16)> choiceReselect;
    QString termcd;
    qint16 puin_CondNo = 0;       // item of the open dialog
    QString pust_CondName;        // its name, the dialogs' title
    bool publ_NoCheck = false;    // removal running: the exit checks stay quiet
    bool publ_CheckNG = false;    // a field check failed in the open dialog
    bool publ_LoadNG = false;     // the screen's load failed
    qint16 puin_FocusNo = -2;     // item of the chosen line when a field took the focus
    // Decimal input settings of the decimal dialog.
    QString pust_NumMask;
    int pulg_NumMaskLen = 0;
    float pusg_NumMax = 0;
    float pusg_NumMin = 0;
    bool publ_NumPoint = true;
    QString pust_NumFormat;
};

// The program's common services ("SysCommon.SysCommonC1"), made by their
// name as the program starts and held for its life: every coded message of
// the definition screen and its dialogs. Made by their name here when the
// start has made none (a screen made on its own).
SysCommon::SysCommonC1& puob_SysCommon();
// The start's making of them: false when they cannot be made, after the
// start's error box titled "CondDefH1:Main Sub" has named them; the
// program then ends.
bool pus_StartCommonServices();

// Shows a coded message with the screen's source.
void pus_MsgDsp(const QString& code);

// Moves the focus on from the field that holds it to the next field, as a
// Tab keystroke does (the value dialogs' Enter). Given a window, from the
// field that window would move on from: a dialog on its way to the front,
// before the focus has reached it.
void pus_SendTab(QWidget* window = nullptr);

// Lengths and parts of a text in Shift-JIS bytes (the two lengths are one).
int puf_AnsiLenB(const QString& text);
int puf_AnsiLenB2(const QString& text);
QString puf_AnsiLeftB(const QString& text, int n);
QString puf_AnsiRightB(const QString& text, int n);

// The key-down filter, a key code and its shift state (1 Shift, 2 Ctrl,
// 4 Alt): mode 1 catches Ctrl with V, F or H, mode 2 Shift with any key but
// Tab, mode 3 Alt with any key; a caught key's code becomes 0 and the
// answer is true. Any other mode catches nothing.
bool puf_KeyDownCheck(int& keyCode, int shift, int mode);
// Enables or disables a key of a key bar.
void pus_KeyBarEnabled(int key, bool enabled, Platform::FuncKeyBar* bar);
// Key filters; a refused key is set to 0.
bool pus_KeyPressNumeric(const QLineEdit* field, int& key, int maxLen);
void pus_KeyPress01(const QLineEdit* field, int& key, int maxLen);
// The whole text of a box selected: from 0 over its length in bytes.
void pus_SelectAll(QLineEdit* field);
// The same for a plain text box, over its length in characters; any other
// control, or none, is left alone.
void pus_SelectAll2(QWidget* control);

// 0 valid, 21001 no date (mode 1: no era either), 21068 out of 1753..9999.
int puf_DateCheck(const QString& text, int mode);
// A typed or stored date made "YYYY/MM/DD"; 0, or -1 with the text as it was.
int puf_DateConv(QString& text);
QString puf_Year2to4(const QString& six);
// Eight digits laid out "@@@@/@@/@@".
QString puf_DateSlash(const QString& eight);
// The digits of a date written yy?mm?dd (eight characters) or yyyy?mm?dd
// (ten), without the separators; any other length unchanged.
QString puf_DateDigits(const QString& text);
// yyyymmdd as a date; empty when no date.
std::optional<QDate> YmdDate(const QString& ymd);
// Era and era year of a stored yyyymmdd into a combo and box.
void pus_SetGengo(QComboBox* eras, QLineEdit* year, const QString& ymd);

// "ＭＳ ゴシック" at a size in points, the face the condition screens'
// lists and fields are designed in.
QFont Gothic(double points);

// A value as a 16-bit whole number (rounded, a half to the even one); 0
// when it is no number or beyond the 16-bit range.
qint16 puf_Num(const QString& text);
double puf_Dbl(const QString& text);
// A value's text; empty for Null.
QString puf_Str(const QVariant& value);
// Does nothing (the key 12 of some value dialogs calls it).
void pus_Empty(int itemNo);

} // namespace CondPickApp
