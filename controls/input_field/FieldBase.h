#pragma once
// The state and members that the text, number and date fields share: the
// key flags, the byte limit, Enter as Tab, modifier-key blocking, the
// read-only display with its interplay with Enabled, and the members that
// only pass through to the inner box.

#include "InnerEdit.h"
#include "InputField.h"
#include "InputFieldEnums.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

namespace Platform {
class PropertyBag;
}

namespace InputFieldCtl {

class FieldBase : public QWidget, public InputField, protected InnerEditOwner {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    // The settings the property page reads and writes by name.
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(int EnterSendTabKey READ EnterSendTabKey WRITE setEnterSendTabKey)
    Q_PROPERTY(int PusbKeyDelFlg READ PusbKeyDelFlg WRITE setPusbKeyDelFlg)
public:
    // PusbKeyDelFlg: 0 no check, 1 Ctrl+V/F/H, 2 Shift, 3 Alt.
    // Alignment: 0 left, 1 right, 2 centre. Appearance: 0 flat, 1 3D.
    // BorderStyle: 0 none, 1 fixed single.

    // Every setter of a setting marks it changed under its name
    // (PropertyChanged), so that the host form's saved data keeps it; a
    // setter that is ignored marks nothing, and neither does reading the
    // saved design data.

    QString Text() const { return m_box->text(); }
    void setText(const QString& text) { m_box->setText(text); markChanged("Text"); }

    int MaxLength() const { return m_maxLength; }
    // 16-bit; outside raises the overflow error and keeps the old value.
    void setMaxLength(long value);
    int PusbKeyDelFlg() const { return m_pusbKeyDelFlg; }
    void setPusbKeyDelFlg(long value);
    // Any non-zero value is on; read back as -1.
    int EnterSendTabKey() const { return m_enterSendTabKey ? -1 : 0; }
    void setEnterSendTabKey(int value) { m_enterSendTabKey = value != 0; markChanged("EnterSendTabKey"); }

    bool ReadOnly() const { return m_readOnly; }
    // Read-only on: the box shows ReadOnlyBackColor and no input reaches the
    // field; off: what the switch to on found comes back. Only a switch from
    // off to on notes what to give back, so switching on twice loses nothing.
    virtual void setReadOnly(bool value);
    QColor ReadOnlyBackColor() const { return m_readOnlyBackColor; }
    void setReadOnlyBackColor(const QColor& color);

    // The control's own enabled state; the inner box stays as it is while
    // read-only, so its text keeps its colour. Ignored while read-only.
    QWidget* widget() override { return this; }
    bool Enabled() const override { return m_ownEnabled; }
    void setEnabled(bool value) override;
    bool Locked() const { return m_box->isReadOnly(); }
    void setLocked(bool value);
    virtual int Appearance() const { return m_appearance; }
    virtual void setAppearance(int value);
    virtual int BorderStyle() const { return m_borderStyle; }
    virtual void setBorderStyle(int value);

    QColor BackColor() const { return m_box->backColor(); }
    virtual void setBackColor(const QColor& color);
    QColor ForeColor() const { return m_box->foreColor(); }
    void setForeColor(const QColor& color);
    int Alignment() const;
    void setAlignment(int value);
    QFont Font() const override { return m_box->font(); }
    void setFont(const QFont& font) override { m_box->setFont(font); markChanged("Font"); }
    double FontSize() const { return m_box->font().pointSizeF(); }
    void setFontSize(double size);
    bool FontBold() const { return m_box->font().bold(); }
    void setFontBold(bool on);
    bool FontItalic() const { return m_box->font().italic(); }
    void setFontItalic(bool on);
    bool FontStrikethru() const { return m_box->font().strikeOut(); }
    void setFontStrikethru(bool on);
    bool FontUnderline() const { return m_box->font().underline(); }
    void setFontUnderline(bool on);
    // 0 none, 1 on, 2 off, 3 off fixed, 4..10 the kana and width modes. On
    // this platform only "input method on or off" can be set: 3 switches it
    // off for the field. 2 is off on entry with the clerk free to switch it
    // on, which the platform cannot start a field in, so 2 leaves it on, as
    // every other mode does.
    int IMEMode() const { return m_imeMode; }
    virtual void setIMEMode(int mode);
    // Pointer over the field (MousePointer.h); 99 shows MouseIcon.
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& icon);
    long WhatsThisHelpID() const { return m_whatsThisHelpID; }
    void setWhatsThisHelpID(long id) { m_whatsThisHelpID = id; markChanged("WhatsThisHelpID"); }
    // Whether the focus coming to this field lets the control it leaves
    // validate first (the era date field's date box asks).
    bool CausesValidation() const { return m_causesValidation; }
    void setCausesValidation(bool on) { m_causesValidation = on; markChanged("CausesValidation"); }
    bool CausesValidationOf(const QWidget*) const override { return m_causesValidation; }
    // The box is one line without scroll bars.
    int ScrollBars() const { return 0; }

    int SelStart() const { return m_box->selStart(); }
    void setSelStart(int v) { m_box->setSelStart(v); markChanged("SelStart"); }
    int SelLength() const { return m_box->selLength(); }
    void setSelLength(int v) { m_box->setSelLength(v); markChanged("SelLength"); }
    QString SelText() const { return m_box->selText(); }
    void setSelText(const QString& v) { m_box->setSelText(v); markChanged("SelText"); }
    void Refresh() { m_box->update(); }

    // The saved design data of the field on its host form.
    void ReadProperties(const Platform::PropertyBag& bag) override = 0;
    void WriteProperties(Platform::PropertyBag& bag) const override = 0;

    // The inner box (tests and hosts that lay it out).
    InnerEdit* box() const { return m_box; }

signals:
    void Change();
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int& shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int& shift);
    void MouseDown(int& button, int& shift, double& x, double& y);
    void MouseMove(int& button, int& shift, double& x, double& y);
    void MouseUp(int& button, int& shift, double& x, double& y);
    // A setting was set (its name): the host form keeps it.
    void PropertyChanged(const QString& name);

protected:
    FieldBase(const QString& innerName, QWidget* parent);

    // The date field's Appearance let leaves the appearance to restore
    // alone; the text field's also takes it as the one to restore.
    virtual bool appearanceLetSetsRestore() const { return true; }
    // The number and date fields lock the box while read-only whatever
    // Locked is set to; the text field ignores Locked then.
    virtual bool lockedForcedWhileReadOnly() const { return false; }
    // The date field's NoUseDisableColor keeps the inner box enabled.
    virtual bool keepInnerEnabled() const { return false; }
    // The date field holds IMEMode, BorderStyle, Alignment, Appearance and
    // MousePointer as 16-bit values: a let outside that range fails with the
    // overflow error and changes nothing.
    virtual bool innerLetsAre16Bit() const { return false; }
    void checkInnerLet(int value) const;

    void markChanged(const char* name)
    {
        if (!m_reading)
            emit PropertyChanged(QString::fromLatin1(name));
    }
    // Held while a field reads its saved design data: nothing is marked.
    class Reading {
    public:
        explicit Reading(FieldBase* field) : m_field(field), m_was(field->m_reading) { field->m_reading = true; }
        ~Reading() { m_field->m_reading = m_was; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        FieldBase* m_field;
        bool m_was;
    };

    // First step of every key-down: clears the key flags and blocks a key
    // that PusbKeyDelFlg forbids (true: the key is gone, the host sees nothing).
    bool prf_KeyDownBlocked(int& keyCode, int shift);
    // The key-down of the text and number fields: blocking, the Ctrl
    // clipboard keys, function and arrow keys, Enter (KeyDown first, then
    // the field's Enter work unless the host zeroed the key), and, when
    // deleteSelection, the removal of a selection before an editing key.
    void runKeyDown(int& keyCode, int shift, bool deleteSelection);
    // Removes the selection before a key that edits; Backspace and Delete
    // then remove nothing more.
    void deleteSelectionBefore(int keyCode);
    virtual void prs_EnterKeyProc() {}
    // Key-up of the text and number fields: the next character needs a
    // key-down of its own.
    void innerKeyUp(int& keyCode, int shift) override;
    void raiseKeyDown(int& keyCode, int& shift);
    void raiseKeyPress(int& keyAscii);
    void raiseKeyUp(int& keyCode, int& shift);
    // Deletes the selection of the inner box; true when there was one.
    bool prs_SelTextDelete();
    // Lets the inner box emit Change to the host unless key handling runs.
    void innerChanged() override;
    void innerClick() override { emit Click(); }
    void innerDblClick() override { emit DblClick(); }
    void innerMouse(int kind, int button, int shift, double x, double y) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    void setOwnEnabled(bool value);
    // The border the box shows for Appearance and BorderStyle.
    void applyLook();
    void applyImeMode(int mode);
    // The host form's font and colours, the defaults of loaded fields.
    QFont ambientFont() const;
    // The six font keys of the saved design data (Font, FontBold,
    // FontItalic, FontSize, FontStrikethru, FontUnderline).
    void ReadFontProperties(const Platform::PropertyBag& bag);
    void WriteFontProperties(Platform::PropertyBag& bag) const;

    InnerEdit* m_box;
    qint16 m_maxLength = 0;
    qint16 m_pusbKeyDelFlg = 0;
    bool m_enterSendTabKey = false;
    bool m_readOnly = false;
    QColor m_readOnlyBackColor;
    QColor m_saveBackColor;
    int m_saveAppearance = 1;       // appearance to restore when read-only ends
    bool m_savedEnabled = true;     // saved as "Enabled2"
    bool m_ownEnabled = true;
    WidgetSync m_sync;
    int m_appearance = 1;
    int m_borderStyle = 1;
    int m_imeMode = 0;
    int m_mousePointer = 0;
    QPixmap m_mouseIcon;
    long m_whatsThisHelpID = 0;
    bool m_causesValidation = true;
    bool m_reading = false;
    // Key flags of one keystroke.
    bool prblKeyDel = false;
    int prinCtrlKey = 0;
    bool prblEnterDone = false;
    bool prblChangeStop = false;
};

} // namespace InputFieldCtl
