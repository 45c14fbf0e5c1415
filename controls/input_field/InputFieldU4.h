#pragma once
// The era date field with age: an era box, a masked box for the year within
// the era, the month and the day, and the age in completed years beside
// them. Positions and sizes are in twips, as the screens give them.

#include "ChoiceList.h"
#include "FocusMoves.h"
#include "InnerEdit.h"
#include "InputField.h"
#include "InputFieldEnums.h"

#include <QComboBox>
#include <QDate>
#include <QWidget>

#include <optional>

class QLabel;

namespace Platform {
class PropertyBag;
}

namespace InputFieldCtl {

class MaskEdit;
class InputFieldU4;

// The era box: takes no typed characters; the era is chosen with the
// arrow keys or the mouse. Its open list is part of the box: the focus
// going into the list and back is no leaving, and the keys there follow
// the box's rules. The wheel turns no era, even in the box: the box's
// changes follow its own key rules.
class EraCombo : public Platform::ChoiceList {
    Q_OBJECT
public:
    EraCombo(InputFieldU4* owner, QWidget* parent);
    // Text shown while no entry of the list is chosen (an era the host set).
    void setFreeText(const QString& text);
    QString eraText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The keys of the open list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class InputFieldU4;
    // Closes the open list; the entry arrowed to there becomes the era,
    // as a click on it would make it.
    void takeListEntry();

    InputFieldU4* m_owner;
    Platform::FocusDetour m_detour;
    // The focus is in the box's own open list.
    bool m_inList = false;
};

class InputFieldU4 : public QWidget, public InputField, protected InnerEditOwner {
    Q_OBJECT
    Q_PROPERTY(QString Text READ DateText WRITE setDateText)
    // The settings the property page reads and writes by name.
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(int EnterSendTabKey READ EnterSendTabKey WRITE setEnterSendTabKey)
public:
    explicit InputFieldU4(QWidget* parent = nullptr);

    // Selects the whole text of a box of this field; the focus stays.
    void pusb_SetFocus(QWidget* box);

    // The era text followed by the date text, literals and prompts as shown.
    QString DateText() const;
    // A date (western "1980/01/02" or era "昭和55年01月02日") is written into
    // both boxes; the empty text clears the date box and keeps its mask.
    void setDateText(const QString& value);
    QString Gengou_Text() const;
    void setGengou_Text(const QString& era);
    // The date the two boxes stand for, or the zero date (1899/12/30).
    QDate dt_Date() const;
    void setDt_Date(const QDate& date);
    QString ClipText() const;
    void setClipText(const QString& text);
    QString Age() const;
    void setAge(const QString& age);
    QString Mask() const { return m_mask; }
    // One of "", "##年##月##日", "##/##/##", "##-##-##"; others are ignored.
    void setMask(const QString& mask);
    bool MaskFormatDisp() const { return m_maskFormatDisp; }
    void setMaskFormatDisp(bool on);
    bool EmptyChk() const { return m_emptyChk; }
    void setEmptyChk(bool on) { m_emptyChk = on; markChanged("EmptyChk"); }

    bool CheckDate();
    bool CheckAge();
    // Age in completed years on the clock's date.
    int pufn_Age(const QDate& birthDay) const;
    // The age for a date text; 0 when it is no date.
    long pufn_PutAndCalcAge(const QString& sDate) const;

    bool ErrMsgDisp() const { return m_errMsgDisp; }
    void setErrMsgDisp(bool on) { m_errMsgDisp = on; markChanged("ErrMsgDisp"); }
    QString ErrMsgString() const { return m_errMsgString; }
    void setErrMsgString(const QString& s) { m_errMsgString = s; markChanged("ErrMsgString"); }
    QString ErrMsgTitle() const { return m_errMsgTitle; }
    void setErrMsgTitle(const QString& s) { m_errMsgTitle = s; markChanged("ErrMsgTitle"); }
    int ErrMsgIcon() const { return m_errMsgIcon; }
    void setErrMsgIcon(int style) { m_errMsgIcon = style; markChanged("ErrMsgIcon"); }
    int EnterSendTabKey() const { return m_enterSendTabKey ? -1 : 0; }
    void setEnterSendTabKey(int value) { m_enterSendTabKey = value != 0; markChanged("EnterSendTabKey"); }
    bool EnterErrCheck() const { return m_enterErrCheck; }
    void setEnterErrCheck(bool on) { m_enterErrCheck = on; markChanged("EnterErrCheck"); }

    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool value);
    QColor ReadOnlyBackColor() const { return m_readOnlyBackColor; }
    void setReadOnlyBackColor(const QColor& color);
    QWidget* widget() override { return this; }
    bool Enabled() const override { return m_ownEnabled; }
    void setEnabled(bool value) override;
    int Date_Appearance() const;
    void setDate_Appearance(int value);
    QColor DateGengo_BackColor() const;
    void setDateGengo_BackColor(const QColor& color);
    QColor Age_BackColor() const;
    void setAge_BackColor(const QColor& color);
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    QFont Font() const override { return font(); }
    void setFont(const QFont& f) override;
    double FontSize() const { return font().pointSizeF(); }
    void setFontSize(double size);
    QString Date_Format() const;
    void setDate_Format(const QString& f);
    int MaxLength() const;
    void setMaxLength(int value);

    // Layout (twips). A negative pitch or a height below 1 is ignored; a
    // negative width fails with the invalid-property-value error (380).
    int GengouToDatePitch() const { return m_datePitch; }
    void setGengouToDatePitch(int twips);
    int GengouToAgePitch() const { return m_agePitch; }
    void setGengouToAgePitch(int twips);
    int Gengo_Width() const;
    void setGengo_Width(int twips);
    int Date_Width() const;
    void setDate_Width(int twips);
    int Date_Height() const;
    void setDate_Height(int twips);
    bool Date_Visible() const { return m_dateVisible; }
    void setDate_Visible(bool on);
    int Age_Width() const;
    void setAge_Width(int twips);
    int Age_Left() const;
    void setAge_Left(int twips);
    int Age_Top() const;
    void setAge_Top(int twips);
    int Age_Height() const;
    void setAge_Height(int twips);
    bool Age_Visible() const { return m_ageVisible; }
    void setAge_Visible(bool on);
    int Date_BorderStyle() const { return m_dateBorderStyle; }
    void setDate_BorderStyle(int value);
    // The date box's: the focus coming to it lets the control it leaves
    // validate first. The era box always does.
    bool CausesValidation() const { return m_causesValidation; }
    void setCausesValidation(bool on) { m_causesValidation = on; markChanged("CausesValidation"); }
    bool CausesValidationOf(const QWidget* part) const override { return part == m_era || m_causesValidation; }

    // The control's own surface: appearance (0 flat, 1 3D), border (0 none,
    // 1 fixed single) and background; the parts keep their own colours.
    int Appearance() const { return m_appearance; }
    void setAppearance(int value);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value);
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    bool ClipControls() const { return m_clipControls; }
    void setClipControls(bool on) { m_clipControls = on; markChanged("ClipControls"); }
    void Refresh();
    // Size of a text in the control's font, in twips.
    double TextHeight(const QString& str) const;
    double TextWidth(const QString& str) const;

    // The saved design data of the field on its host form.
    void ReadProperties(const Platform::PropertyBag& bag) override;
    void WriteProperties(Platform::PropertyBag& bag) const override;

    QString Gengo_List(int index) const;
    void setGengo_List(int index, const QString& era);
    int Gengo_ListIndex() const;
    // -1 chooses none; past the list is ignored; below -1 fails (380).
    void setGengo_ListIndex(int index);
    int Gengo_ListCount() const;
    // The number of eras is fixed: the let does nothing and marks nothing.
    void setGengo_ListCount(int) {}

    // Selects the date box's text and gives it the focus when it has text
    // and the control and the box are enabled.
    void TextHanten();

    EraCombo* eraBox() const { return m_era; }
    MaskEdit* dateBox() const { return m_date; }

signals:
    void MouseDown(int& button, int& shift, double& x, double& y);
    void MouseMove(int& button, int& shift, double& x, double& y);
    void MouseUp(int& button, int& shift, double& x, double& y);
    void Paint();
    void Resize();
    void Show();
    // The focus events of the two boxes are moves of the focus in the
    // window: a box over it, another program in front or the era box's own
    // open list is no leaving; the focus put elsewhere while a box was up
    // is, told when the window has the focus back.
    void GengouGotFocus();
    void GengouClick();
    void GengouChange();
    void GengouDblClick();
    void GengouKeyDown(int& keyCode, int& shift);
    void GengouKeyPress(int& keyAscii);
    void GengouKeyUp(int& keyCode, int& shift);
    void GengouLostFocus();
    // The dropped-down era list scrolled.
    void GengouScroll();
    void DateGotFocus();
    void DateChange();
    void DateKeyDown(int& keyCode, int& shift);
    void DateKeyPress(int& keyAscii);
    void DateKeyUp(int& keyCode, int& shift);
    void DateLostFocus();
    // Declared for the hosts that handle it; the field never raises it.
    void DateScroll();
    // The date box is being left for a control whose CausesValidation is
    // on, before that control has the focus; a host that sets cancel keeps
    // the focus in the date box, as if the clerk never moved it.
    void DateValidate(bool& cancel);
    void DateValidationError(QString& invalidText, int& startPosition);
    void EnterCheckErr();
    // A setting was set (its name): the host form keeps it. A setter that
    // is ignored, and reading the saved design data, mark nothing.
    void PropertyChanged(const QString& name);

protected:
    // The date box.
    void innerKeyDown(int& keyCode, int shift) override;
    void innerKeyPress(int& keyAscii) override;
    void innerKeyUp(int& keyCode, int shift) override;
    void innerImeCommit(QString& text) override;
    void innerGotFocus() override;
    void innerLostFocus() override;
    bool innerValidates(QWidget* to) override { return CausesValidationAt(to); }
    bool innerValidate() override;
    void innerChanged() override { emit DateChange(); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class EraCombo;
    void eraKeyDown(QKeyEvent* event);
    void eraKeyUp(QKeyEvent* event);
    // A key pressed in the era box's open list; true when it was used.
    bool eraListKeyDown(QKeyEvent* event);

    // Recognises era text + date text and rewrites both boxes; the date, or
    // nothing when they are no date. The box must hold entered digits.
    std::optional<QDate> prf_DateCheck();
    QString displayFormat() const;
    void writeDate(const QDate& date);
    void applyEra(const QString& era);
    void applyFont(const QFont& f);
    void markChanged(const char* name)
    {
        if (!m_reading)
            emit PropertyChanged(QString::fromLatin1(name));
    }
    struct Reading {
        explicit Reading(InputFieldU4* f) : field(f), was(f->m_reading) { f->m_reading = true; }
        ~Reading() { field->m_reading = was; }
        InputFieldU4* field;
        bool was;
    };
    // Places the unit label gap twips right of the age label, at its top.
    void placeUnitLabel(double gap);
    void prs_SizeSet();
    void setOwnEnabled(bool value);
    void paintBoxes(const QColor& back);
    void applyDateLook();
    // Puts the parts where their twips say.
    void placeParts();
    QColor ambientBackColor() const;
    QColor ambientForeColor() const;
    QFont ambientFont() const;
    void raiseMouse(int kind, QMouseEvent* event);

    // Positions and sizes of the parts in twips, as the screens give them.
    struct TwipRect {
        double left, top, width, height;
    };
    TwipRect m_eraRect{0, 0, 1000, 360};
    TwipRect m_dateRect{1200, 0, 1560, 360};
    TwipRect m_ageRect{510, 560, 450, 315};
    TwipRect m_unitRect{1020, 560, 360, 315};

    EraCombo* m_era = nullptr;
    MaskEdit* m_date = nullptr;
    QLabel* m_age = nullptr;
    QLabel* m_unit = nullptr;
    QString m_mask;
    QString m_format;
    bool m_maskFormatDisp = false;
    bool m_emptyChk = true;
    bool m_errMsgDisp = false;
    QString m_errMsgString;
    QString m_errMsgTitle;
    int m_errMsgIcon = 0;
    bool m_enterSendTabKey = false;
    bool m_enterErrCheck = false;
    bool m_readOnly = false;
    QColor m_readOnlyBackColor;
    QColor m_savedBackColor;
    int m_savedAppearance = 1;
    bool m_savedEnabled = true;
    bool m_ownEnabled = true;
    WidgetSync m_sync;
    int m_datePitch = 200;
    int m_agePitch = 200;
    bool m_dateVisible = true;
    bool m_ageVisible = true;
    int m_dateAppearance = 1;
    int m_dateBorderStyle = 1;
    bool m_causesValidation = true;
    int m_appearance = 1;
    int m_borderStyle = 0;
    bool m_clipControls = false;
    bool m_reading = false;
    bool m_applyingFont = false;
};

} // namespace InputFieldCtl
