#pragma once
// The text field: names, remarks, codes and other free text, with a limit
// counted in Shift-JIS bytes, an optional restriction to half-width
// alphanumerics or digits, Enter as Tab and the read-only display.

#include "FieldBase.h"

namespace InputFieldCtl {

class InputFieldU1 : public FieldBase {
    Q_OBJECT
    Q_PROPERTY(int iImeEisuu READ iImeEisuu WRITE setIImeEisuu)
public:
    // iImeEisuu: 0 none, 1 half-width alphanumeric, 2 digits only.
    enum ImeEisuu_style_u1 { ImeEisuuNone = 0, ImeEisuuAlnum = 1, ImeEisuuDigits = 2 };

    explicit InputFieldU1(QWidget* parent = nullptr);

    int iImeEisuu() const { return m_iImeEisuu; }
    // 1 and 2 empty the text and fix the input method off; 0 frees it;
    // any other value is ignored.
    void setIImeEisuu(int value);
    // Ignored while iImeEisuu > 0.
    void setIMEMode(int mode) override;
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& ch);

    // Selects the whole text when it is not empty and the box is enabled
    // and not locked.
    void TextHanten();

    void ReadProperties(const Platform::PropertyBag& bag) override;
    void WriteProperties(Platform::PropertyBag& bag) const override;

signals:
    // Declared for the hosts that handle it; the field never raises it.
    void Resize();

protected:
    void innerKeyDown(int& keyCode, int shift) override;
    void innerKeyPress(int& keyAscii) override;
    void innerImeCommit(QString& text) override;
    bool innerPaste() override;
    void innerAfterPaste() override;
    void innerGotFocus() override;
    void innerLostFocus() override;

private:
    bool prf_PasteCheck() const;
    bool acceptsChar(const QString& before, int selLength, QChar ch) const;
    void prs_EnterKeyProc() override;
    void cutToMaxLength();
    QString admittedCommit(const QString& text) const;
    void typeIn(const QString& text);

    int m_iImeEisuu = 0;
    int prinImeMode = -1;
    QString m_passwordChar;
    bool m_typing = false;  // text going in as typed keys
};

} // namespace InputFieldCtl
