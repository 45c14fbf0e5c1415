/*
 * Provides the message, key-filter, Shift-JIS length, date and number helpers shared by the
 * definition screen and its value dialogs. Messages go through one services object held in a
 * static pointer, filled at program start or else by the first call that needs it. The date
 * helpers build on one another: puf_DateConv tries the text as it stands, then brings six or eight
 * characters to eight digits through puf_DateDigits and puf_Year2to4 and has the layout of
 * puf_DateSlash parsed again.
 */
#include "CondDefH1.h"

#include "Conversions.h"
#include "CreateNamed.h"
#include "Era.h"
#include "Format.h"
#include "FuncKeyBar.h"
#include "Guard.h"
#include "InputFieldH1.h"
#include "NumericText.h"
#include "Screen.h"
#include "SelectOnEntry.h"
#include "Trim.h"
#include "MessageService.h"
#include "Sjis.h"
#include "SysCommon.h"

#include "Ado.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace CondPickApp {

QFont Gothic(double points)
{
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPointSizeF(points);
    return f;
}

namespace {

std::shared_ptr<SysCommon::SysCommonC1>& commonServices()
{
    static std::shared_ptr<SysCommon::SysCommonC1> held;
    return held;
}

} // namespace

SysCommon::SysCommonC1& puob_SysCommon()
{
    std::shared_ptr<SysCommon::SysCommonC1>& held = commonServices();
    if (!held) held = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    return *held;
}

bool pus_StartCommonServices()
{
    return Runtime::Guard(
        QStringLiteral("CondDefH1"), QStringLiteral("Main"),
        [] {
            // The slot is assigned only after the creation has returned, so an exception leaves it
            // as it was and puob_SysCommon can still try again.
            commonServices() = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
        },
        Runtime::ProcKind::Sub);
}

void pus_MsgDsp(const QString& code)
{
    puob_SysCommon().MSGDSP(code, {}, kSource);
}

void pus_SendTab(QWidget* window)
{
    // The screen that holds the field moves on along its fields, the way
    // its Tab goes.
    for (QWidget* w = window ? window : QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* screen = qobject_cast<Platform::Screen*>(w)) {
            // The nearest Screen up the parent chain makes the move, and the return keeps an outer
            // one from moving as well. Without such a parent nothing happens.
            screen->nextControl();
            return;
        }
}

int puf_AnsiLenB(const QString& text) { return Common::LenB(text); }
int puf_AnsiLenB2(const QString& text) { return puf_AnsiLenB(text); }
QString puf_AnsiLeftB(const QString& text, int n) { return Common::LeftB(text, n); }
QString puf_AnsiRightB(const QString& text, int n) { return Common::RightB(text, n); }

bool puf_KeyDownCheck(int& keyCode, int shift, int mode)
{
    return InputFieldCtl::InputFieldH1::prf_KeyDelCheck(keyCode, shift, mode);
}

void pus_KeyBarEnabled(int key, bool enabled, Platform::FuncKeyBar* bar) { bar->setButtonEnabled(key, enabled); }

void pus_SelectAll(QLineEdit* field)
{
    // A full-width character counts two bytes, so the length can run past the text; QLineEdit ends
    // the selection at the last character.
    Platform::SelectOnEntry(field, [field] { field->setSelection(0, puf_AnsiLenB(field->text())); });
}

void pus_SelectAll2(QWidget* control)
{
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box) return;
    Platform::SelectOnEntry(box, [box] { box->setSelection(0, int(box->text().size())); });
}

bool pus_KeyPressNumeric(const QLineEdit* field, int& key, int maxLen)
{
    // A digit typed over a fully selected field replaces it. With maxLen 4 and "1234" selected,
    // allow is 5 and 4 <= 4 passes; with nothing selected, 4 <= 3 refuses the digit.
    const int allow = field->selectedText().size() == maxLen ? maxLen + 1 : maxLen;
    if (key >= '0' && key <= '9') {
        if (puf_AnsiLenB(field->text()) <= allow - 1) return true;
    } else if (key == 8 || key == 13) {
        return true;
    }
    key = 0;
    Platform::Beep();
    return false;
}

void pus_KeyPress01(const QLineEdit* field, int& key, int maxLen)
{
    const bool digit01 = key == '0' || key == '1';
    // In an empty box even Backspace is set to 0; only the two digits pass.
    if (field->text().isEmpty()) {
        if (!digit01) key = 0;
        return;
    }
    if (key == 8) return;
    if (!digit01 || (field->text().size() >= maxLen && !field->hasSelectedText())) key = 0;
}

int puf_DateCheck(const QString& text, int mode)
{
    const auto d = Common::ParseDateText(text);
    std::optional<QDate> date = d;
    if (!date) date = Common::ParseEraDate(text, Common::EraYears::WithinEra);
    if (!date) return 21001;
    // Mode 1 answers before the range test, so 21068 comes only from the other modes.
    if (mode == 1) return Common::EraName(*date).isEmpty() ? 21001 : 0;
    if (*date < QDate(1753, 1, 1) || *date > QDate(9999, 12, 31)) return 21068;
    return 0;
}

QString puf_DateSlash(const QString& eight) { return Common::Format(eight, QStringLiteral("@@@@/@@/@@")); }

QString puf_DateDigits(const QString& text)
{
    // Eight characters are always cut as yy?mm?dd: eight plain digits such as "20240131" would
    // become "204031". Callers test for plain digits first, as puf_DateConv does.
    if (text.size() == 8) return text.mid(0, 2) + text.mid(3, 2) + text.mid(6, 2);
    if (text.size() == 10) return text.mid(0, 4) + text.mid(5, 2) + text.mid(8, 2);
    return text;
}

QString puf_Year2to4(const QString& six)
{
    const QString t = Common::LTrim(six);
    if (t.size() != 6) return {};
    const int yy = t.left(2).toInt();
    // Years 90 to 99 go to 19xx and the rest to 20xx: "900101" becomes "19900101", "891231"
    // becomes "20891231".
    return (yy >= 90 ? QStringLiteral("19") : QStringLiteral("20")) + t;
}

int puf_DateConv(QString& text)
{
    const QString first = text.left(10);
    if (first.trimmed().isEmpty()) return -1;
    std::optional<QDate> d = Common::ParseDateText(first);
    if (!d) {
        // The second attempt uses the whole trimmed text, not its first ten characters. "240131"
        // becomes "20240131" and is parsed as "2024/01/31".
        const QString t = text.trimmed();
        const auto allDigits = [](const QString& s) {
            if (s.isEmpty()) return false;
            for (QChar c : s)
                if (!c.isDigit()) return false;
            return true;
        };
        QString eight;
        if (t.size() == 6 && allDigits(t)) eight = puf_Year2to4(t);
        else if (t.size() == 8 && allDigits(t)) eight = t;
        else if (t.size() == 8) {
            const QString six = puf_DateDigits(t);
            if (allDigits(six)) eight = puf_Year2to4(six);
        }
        if (eight.size() == 8) d = Common::ParseDateText(puf_DateSlash(eight));
    }
    if (!d) return -1;
    text = d->toString(QStringLiteral("yyyy/MM/dd"));
    return 0;
}

std::optional<QDate> YmdDate(const QString& ymd)
{
    if (ymd.size() != 8) return std::nullopt;
    // Each character is tested because toInt also accepts a sign or a leading blank, which would
    // let "2024+1 1" through as a date.
    for (QChar c : ymd)
        if (!c.isDigit()) return std::nullopt;
    const QDate d(ymd.left(4).toInt(), ymd.mid(4, 2).toInt(), ymd.mid(6, 2).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

void pus_SetGengo(QComboBox* eras, QLineEdit* year, const QString& ymd)
{
    const auto d = YmdDate(ymd);
    // A text that is no date leaves both controls as they are; nothing is cleared here.
    if (!d) return;
    year->setText(QString::number(Common::EraYear(*d)));
    const int i = eras->findText(Common::EraName(*d));
    eras->setCurrentIndex(i < 0 ? 0 : i);
}

qint16 puf_Num(const QString& text)
{
    const QString t = text.trimmed();
    if (!Common::IsNumeric(t)) return 0;
    // Rounded first: 32767.5 goes to 32768, which no 16-bit number holds.
    try {
        return Common::CInt(Common::CDbl(t));
    } catch (const Common::ValueError&) {
        return 0;
    }
}

double puf_Dbl(const QString& text)
{
    const QString t = text.trimmed();
    if (!Common::IsNumeric(t)) return 0;
    return Common::CDbl(t);
}

QString puf_Str(const QVariant& value) { return Ado::Field::TextOf(value); }

void pus_Empty(int) {}

} // namespace CondPickApp
