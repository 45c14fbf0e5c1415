#include "InputMethodOff.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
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

InputMethodOffFilter* filterOf(QWidget* field)
{
    for (QObject* child : field->children())
        if (auto* filter = dynamic_cast<InputMethodOffFilter*>(child))
            return filter;
    return nullptr;
}

// A field that has the focus is asked again at once: the input method
// first asked as the focus came, perhaps before the field set its mode.
void tellInputMethod(QWidget* field)
{
    if (field->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

} // namespace

void SwitchInputMethodOff(QWidget* field)
{
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (!filterOf(field))
        field->installEventFilter(new InputMethodOffFilter(field));
    tellInputMethod(field);
}

void SwitchInputMethodOn(QWidget* field)
{
    delete filterOf(field);
    field->setAttribute(Qt::WA_InputMethodEnabled, true);
    tellInputMethod(field);
}

} // namespace Platform
