/*
 * Listens to one field's text gate at a time and passes each commit on as a stored reading plus a
 * signal.
 */
#include "CustEntryC2.h"

#include "TextGate.h"

#include <QLineEdit>

namespace CustEntryLib {

QLineEdit* CustEntryC2::Target() const { return m_target.data(); }

void CustEntryC2::setTarget(QLineEdit* field)
{
    if (!field)
        return;
    disconnect(m_link);
    m_target = field;
    m_reading.clear();
    InputFieldCtl::TextGate* gate = InputFieldCtl::TextGate::Of(field);
    if (!gate)
        gate = InputFieldCtl::TextGate::Put(field, InputFieldCtl::PasteRule::asTyped);
    m_link = connect(gate, &InputFieldCtl::TextGate::committed, this, [this](const QString&, const QString& reading) {
        // Stored before the signal, since a directly connected slot may call ResultRead at once.
        m_reading = reading;
        emit Converted();
    });
}

} // namespace CustEntryLib
