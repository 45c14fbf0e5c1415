#pragma once
// The free-items control of the slip form (ocxFree): four coded items (the
// free items 61 to 64, codes of their lists shown with four digits and the
// code's name) and two free texts (items 65 and 66). Which items are shown,
// their captions, default codes and code names come from the free-item
// definitions; Enter and Tab walk the shown fields and after the last one
// the control raises NextControl; Shift+Tab goes back along the tab order
// without a check. Requery checks the codes before a save
// (Ret 1 on a rejected code, which then has the focus).

#include "SlipFreeU1.h"  // the interface, sales/controls_api

#include "FocusMoves.h"

#include <array>

#include <QPointer>

#include <array>

class QLabel;
class QLineEdit;
class QMenu;

namespace Platform { class PropertyBag; }
namespace SlipCodeField { class MasterCtlU5; }

namespace SlipFreeCtl {

// The input switch: InputState is the control's Enabled, 0 taking input and
// 1 taking none; it stays a long, any other value changes nothing else.
// (The meta-object compiler does not read identifiers of Japanese letters.)
#ifndef Q_MOC_RUN
enum enum_Enabled_SlipFreeU1 { 入力 = 0, 入力不可 = 1 };
#endif

inline const QString kSource = QStringLiteral("SlipFree");

class SlipFreeU1 : public SlipControlsApi::SlipFreeU1 {
    Q_OBJECT
public:
    explicit SlipFreeU1(QWidget* parent = nullptr);

    // ---- the slip form's members ----
    // Coded items 1 to 4: 0 empties the code; read back, an empty code is 0.
    int Free_Num(int n) const override;
    void setFree_Num(int n, int v) override;
    QString Free_Str(int n) const override;
    void setFree_Str(int n, const QString& v) override;
    void Set_Label() override;
    void Set_Init_Val() override;
    void Requery() override;
    long Ret() const override { return m_ret; }
    bool ContEnabled() const override { return m_contEnabled; }
    // 0 input, 1 no input, any other value only kept.
    void setInputState(long state) override;
    long InputState() const override { return isEnabled() ? 0 : 1; }
    void setSansyoFncNo(int key) override;
    void setButtonEnabled(Platform::FuncKeyBar* bar) override;

    QString EnabledText() const { return m_enabledText; }
    int SansyoFncNo() const { return m_sansyoFncNo; }

    // Design data of the host form.
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

signals:
    // A member's let ran ("FreeNum1" to "FreeNum4", "FreeStr1", "FreeStr2",
    // "SansyoFncNo"): the host keeps the control's settings.
    void PropertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* fieldAtTab(int tab) const;
    int tabOf(const QWidget* w) const;
    void moveOn();
    bool codeCheck(int n);
    void keyClick(int key);
    // The code of field n as a 16-bit number; false for a code that is none.
    bool codeValue(int n, qint16* out) const;

    QString m_enabledText = QStringLiteral("0");
    int m_sansyoFncNo = 4;
    long m_ret = 0;
    bool m_contEnabled = false;
    const std::array<QString, 6> m_itemNo{QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("63"),
                                          QStringLiteral("64"), QStringLiteral("65"), QStringLiteral("66")};
    QPointer<Platform::FuncKeyBar> Prev_ToolBar;
    std::array<SlipCodeField::MasterCtlU5*, 4> ocx_InNum{};
    std::array<QLineEdit*, 2> txt_InStr{};
    std::array<QLabel*, 6> lblTitle{};
    // The right button's menu on the code fields: it keeps the edit menu
    // (with its paste) away; its one item does nothing.
    QMenu* MenuPOP = nullptr;
    std::array<Platform::FocusDetour, 2> m_textDetours;
};

} // namespace SlipFreeCtl
