#include "InputMethodOff.h"

#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QWidget>

namespace Platform {

namespace {

class InputMethodOffFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::InputMethod)
            return true;
        if (event->type() != QEvent::InputMethodQuery)
            return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (!(query->queries() & Qt::ImEnabled))
            return false;
        // The field answers the other questions itself.
        QInputMethodQueryEvent rest(query->queries() & ~Qt::InputMethodQueries(Qt::ImEnabled));
        if (rest.queries()) {
            QCoreApplication::sendEvent(watched, &rest);
            for (int bit = 0; bit < 32; ++bit) {
                const auto q = Qt::InputMethodQuery(1u << bit);
                if (rest.queries() & q)
                    query->setValue(q, rest.value(q));
            }
        }
        query->setValue(Qt::ImEnabled, false);
        query->accept();
        return true;
    }
};

} // namespace

void SwitchInputMethodOff(QWidget* field)
{
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(new InputMethodOffFilter(field));
}

} // namespace Platform
