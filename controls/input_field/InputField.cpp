#include "InputField.h"

#include <QEvent>
#include <QWidget>

namespace InputFieldCtl {

InputField* AsInputField(QWidget* w)
{
    return dynamic_cast<InputField*>(w);
}

bool CausesValidationAt(QWidget* to)
{
    for (QWidget* w = to; w; w = w->parentWidget()) {
        if (InputField* field = AsInputField(w))
            return field->CausesValidationOf(to);
        if (w->isWindow())
            break;
    }
    return true;
}

void WidgetSync::changed(InputField& field, QEvent* event)
{
    if (m_busy)
        return;
    QWidget* w = field.widget();
    if (event->type() == QEvent::EnabledChange) {
        // Only a change made on the field itself; a disabled parent leaves
        // the field's own state alone.
        const bool off = w->testAttribute(Qt::WA_ForceDisabled);
        if (off == m_widgetOff)
            return;
        m_widgetOff = off;
        m_busy = true;
        field.setEnabled(!off);
        m_busy = false;
    } else if (event->type() == QEvent::FontChange && w->testAttribute(Qt::WA_SetFont)) {
        m_busy = true;
        field.setFont(w->font());
        m_busy = false;
    }
}

void WidgetSync::ownEnabled(InputField& field, bool value)
{
    if (m_busy || !value || !m_widgetOff)
        return;
    m_busy = true;
    m_widgetOff = false;
    field.widget()->QWidget::setEnabled(true);
    m_busy = false;
}

} // namespace InputFieldCtl
