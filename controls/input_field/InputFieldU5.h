#pragma once
// The lens power field: signed decimal values such as dioptres, axes and
// distances, with a key filter, a value check on Enter (range, number and
// the grid of quarter steps), messages on request and display rules.

#include "InnerEdit.h"
#include "InputField.h"
#include "LensPower.h"

#include <QWidget>

namespace Platform {
class PropertyBag;
}

namespace InputFieldCtl {

class InputFieldU5 : public QWidget, public InputField, protected InnerEditOwner {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    // The setting the property page reads and writes by name.
    Q_PROPERTY(bool EnterSendTabKey READ EnterSendTabKey WRITE setEnterSendTabKey)
public:
    explicit InputFieldU5(QWidget* parent = nullptr);

    QString Text() const { return m_box->text(); }
    void setText(const QString& text) { m_box->setText(text); markChanged("Text"); }
    // The box's own limit in characters (0 none).
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int value) { m_maxLength = std::max(value, 0); markChanged("MaxLength"); }
    float MaxValue() const { return m_rule.maxValue; }
    void setMaxValue(float value);
    float MinValue() const { return m_rule.minValue; }
    void setMinValue(float value);
    bool InputComma() const { return m_inputComma; }
    void setInputComma(bool on) { m_inputComma = on; markChanged("InputComma"); }
    bool InputMinus() const { return m_inputMinus; }
    void setInputMinus(bool on) { m_inputMinus = on; markChanged("InputMinus"); }
    bool InputPlus() const { return m_inputPlus; }
    void setInputPlus(bool on) { m_inputPlus = on; markChanged("InputPlus"); }
    bool InputMode() const { return m_rule.inputMode; }
    void setInputMode(bool on) { m_rule.inputMode = on; markChanged("InputMode"); }
    bool InputAdd() const { return m_inputAdd; }
    void setInputAdd(bool on) { m_inputAdd = on; markChanged("InputAdd"); }
    bool ErrMsgDsp() const { return m_errMsgDsp; }
    void setErrMsgDsp(bool on) { m_errMsgDsp = on; markChanged("ErrMsgDsp"); }
    bool MiddleDosuCheck() const { return m_rule.middleDosuCheck; }
    void setMiddleDosuCheck(bool on) { m_rule.middleDosuCheck = on; markChanged("MiddleDosuCheck"); }
    bool EnterSendTabKey() const { return m_enterSendTabKey; }
    void setEnterSendTabKey(bool on) { m_enterSendTabKey = on; markChanged("EnterSendTabKey"); }
    QString FormatString() const { return m_rule.formatString; }
    void setFormatString(const QString& pattern) { m_rule.formatString = pattern; markChanged("FormatString"); }
    bool OutputZero() const { return m_outputZero; }
    void setOutputZero(bool on) { m_outputZero = on; markChanged("OutputZero"); }
    // Never saved: marks nothing.
    void setNoUseDisableColor(bool on) { m_noUseDisableColor = on; }
    QWidget* widget() override { return this; }
    bool Enabled() const override { return m_ownEnabled; }
    void setEnabled(bool value) override;
    int Alignment() const;
    void setAlignment(int value);
    QColor BackColor() const { return m_box->backColor(); }
    void setBackColor(const QColor& c) { m_box->setLook(m_box->border(), c, m_box->foreColor()); markChanged("BackColor"); }
    QColor ForeColor() const { return m_box->foreColor(); }
    void setForeColor(const QColor& c) { m_box->setLook(m_box->border(), m_box->backColor(), c); markChanged("ForeColor"); }
    int BorderStyle() const { return m_box->border() == InnerEdit::borderNone ? 0 : 1; }
    void setBorderStyle(int value);
    QFont Font() const override { return m_box->font(); }
    void setFont(const QFont& font) override { m_box->setFont(font); markChanged("Font"); }

    // Selects the whole text (no test of content or state).
    void TextHanten();
    emCheckRet InputCheck();
    // The same check that also takes the addition values 0.53, 0.57, 0.76,
    // 0.88 and 0.95.
    emCheckRet InputCheck_ADD();
    // Repaints and applies FormatString and OutputZero to the text.
    void Refresh();

    // The saved design data of the field on its host form. Enabled goes to
    // the control alone, so a field saved disabled keeps its box's colours.
    void ReadProperties(const Platform::PropertyBag& bag) override;
    void WriteProperties(Platform::PropertyBag& bag) const override;

    InnerEdit* box() const { return m_box; }

signals:
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int& shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int& shift);
    void MouseDown(int& button, int& shift, double& x, double& y);
    void MouseMove(int& button, int& shift, double& x, double& y);
    void MouseUp(int& button, int& shift, double& x, double& y);
    // A saved setting was set (its name): the host form keeps it; reading
    // the saved design data marks nothing.
    void PropertyChanged(const QString& name);

protected:
    void innerKeyDown(int& keyCode, int shift) override;
    void innerKeyPress(int& keyAscii) override;
    void innerKeyUp(int& keyCode, int shift) override;
    void innerImeCommit(QString& text) override;
    void innerClick() override { emit Click(); }
    void innerDblClick() override { emit DblClick(); }
    void innerMouse(int kind, int button, int shift, double x, double y) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void markChanged(const char* name)
    {
        if (!m_reading)
            emit PropertyChanged(QString::fromLatin1(name));
    }
    bool m_reading = false;

    int prf_KeyCheck(int k) const;
    emCheckRet runCheck(bool additions);
    bool isZero() const;
    void setOwnEnabled(bool value);
    void raiseLengthFloor();

    InnerEdit* m_box;
    LensPowerRule m_rule;
    int m_maxLength = 3;
    bool m_inputComma = true;
    bool m_inputMinus = true;
    bool m_inputPlus = true;
    bool m_inputAdd = true;
    bool m_errMsgDsp = false;
    bool m_enterSendTabKey = false;
    bool m_outputZero = true;
    bool m_noUseDisableColor = false;
    bool m_ownEnabled = true;
    WidgetSync m_sync;
};

} // namespace InputFieldCtl
