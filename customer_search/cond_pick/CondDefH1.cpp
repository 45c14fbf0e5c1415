#include "CondDefH1.h"

#include "Conversions.h"
#include "CreateNamed.h"
#include "Era.h"
#include "Format.h"
#include "Guard.h"
#include "NumericText.h"
#include "Trim.h"
#include "MessageService.h"
#include "Sjis.h"
#include "SysCommon.h"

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
            commonServices() = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
        },
        Runtime::ProcKind::Sub);
}

void pus_MsgDsp(const QString& code)
{
    puob_SysCommon().MSGDSP(code, {}, kSource);
}

bool pus_KeyPressNumeric(const QLineEdit* field, int& key, int maxLen)
{
    const int allow = field->selectedText().size() == maxLen ? maxLen + 1 : maxLen;
    if (key >= '0' && key <= '9') {
        if (Common::LenB(field->text()) <= allow - 1) return true;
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
    if (mode == 1) return Common::EraName(*date).isEmpty() ? 21001 : 0;
    if (*date < QDate(1753, 1, 1) || *date > QDate(9999, 12, 31)) return 21068;
    return 0;
}

QString puf_Year2to4(const QString& six)
{
    const QString t = Common::LTrim(six);
    if (t.size() != 6) return {};
    const int yy = t.left(2).toInt();
    return (yy >= 90 ? QStringLiteral("19") : QStringLiteral("20")) + t;
}

int puf_DateConv(QString& text)
{
    const QString first = text.left(10);
    if (first.trimmed().isEmpty()) return -1;
    std::optional<QDate> d = Common::ParseDateText(first);
    if (!d) {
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
            const QString six = t.mid(0, 2) + t.mid(3, 2) + t.mid(6, 2);
            if (allDigits(six)) eight = puf_Year2to4(six);
        }
        if (eight.size() == 8) d = YmdDate(eight);
    }
    if (!d) return -1;
    text = d->toString(QStringLiteral("yyyy/MM/dd"));
    return 0;
}

std::optional<QDate> YmdDate(const QString& ymd)
{
    if (ymd.size() != 8) return std::nullopt;
    for (QChar c : ymd)
        if (!c.isDigit()) return std::nullopt;
    const QDate d(ymd.left(4).toInt(), ymd.mid(4, 2).toInt(), ymd.mid(6, 2).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

void pus_SetGengo(QComboBox* eras, QLineEdit* year, const QString& ymd)
{
    const auto d = YmdDate(ymd);
    if (!d) return;
    year->setText(QString::number(Common::EraYear(*d)));
    const int i = eras->findText(Common::EraName(*d));
    eras->setCurrentIndex(i < 0 ? 0 : i);
}

qint16 puf_Num(const QString& text)
{
    const QString t = text.trimmed();
    if (!Common::IsNumeric(t)) return 0;
    const double v = Common::CDbl(t);
    if (v < -32768.5 || v > 32767.5) return 0;
    return Common::CInt(v);
}

double puf_Dbl(const QString& text)
{
    const QString t = text.trimmed();
    if (!Common::IsNumeric(t)) return 0;
    return Common::CDbl(t);
}

} // namespace CondPickApp
