#include "ChoiceList.h"

#include <QWheelEvent>

namespace Platform {

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent)
{
    // A click or a key brings the clerk in; the wheel never does.
    setFocusPolicy(Qt::StrongFocus);
}

void ChoiceList::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace Platform
