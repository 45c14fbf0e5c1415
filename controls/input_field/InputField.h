#pragma once
// What every input field offers its host, whatever its kind: the widget it
// is, its own enabled state and font, and its saved design data. A host
// that holds fields of several kinds works through this interface.
//
// Disabling a field, or setting its font, through its QWidget (a panel's
// loop over its children, a host that only knows QWidget*) runs the field's
// own setEnabled and setFont, so that the field's state and the widget's
// never part: WidgetSync does that from the field's changeEvent.

#include <QFont>

class QEvent;
class QWidget;

namespace Platform { class PropertyBag; }

namespace InputFieldCtl {

class InputField {
public:
    virtual ~InputField() = default;

    virtual QWidget* widget() = 0;
    virtual bool Enabled() const = 0;
    virtual void setEnabled(bool value) = 0;
    virtual QFont Font() const = 0;
    virtual void setFont(const QFont& font) = 0;
    virtual void ReadProperties(const Platform::PropertyBag& bag) = 0;
    virtual void WriteProperties(Platform::PropertyBag& bag) const = 0;
    // Whether the focus coming to `part` (the field or a widget inside it)
    // lets the control it leaves validate first: the CausesValidation of
    // that part. A field without the setting always does.
    virtual bool CausesValidationOf(const QWidget* part) const { (void)part; return true; }
};

// The input field a widget is, or null.
InputField* AsInputField(QWidget* w);

// Whether the focus coming to `to` lets the control it leaves validate
// first: the CausesValidation of the field `to` belongs to; a widget of no
// field always does.
bool CausesValidationAt(QWidget* to);

// Keeps a field's own state in step with changes made on its QWidget.
class WidgetSync {
public:
    // From the field's changeEvent: QWidget::setEnabled on the field runs
    // the field's setEnabled; QWidget::setFont runs its setFont.
    void changed(InputField& field, QEvent* event);
    // From the field's own setEnabled(true): lifts a disabling made on the
    // QWidget, which would otherwise keep the field grey.
    void ownEnabled(InputField& field, bool value);

private:
    bool m_busy = false;
    bool m_widgetOff = false;
};

} // namespace InputFieldCtl
