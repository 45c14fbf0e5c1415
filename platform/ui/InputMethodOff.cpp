#include "InputMethodOff.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QWidget>

namespace Platform {

namespace {

// Stays on the field once installed, switched on and off, so that the
// field's other filters keep their order.
class InputMethodOffFilter : public QObject {
public:
    using QObject::QObject;
    bool off = true;
    StrayCommit commit = StrayCommit::dropped;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!off)
            return false;
        if (event->type() == QEvent::InputMethod) {
            auto* ime = static_cast<QInputMethodEvent*>(event);
            if (commit == StrayCommit::toTheField && !ime->commitString().isEmpty() &&
                !ime->preeditString().isEmpty()) {
                // The commit alone goes on, without a composition to show.
                QInputMethodEvent alone;
                alone.setCommitString(ime->commitString(), ime->replacementStart(), ime->replacementLength());
                QCoreApplication::sendEvent(watched, &alone);
                return true;
            }
            return commit == StrayCommit::dropped || ime->commitString().isEmpty();
        }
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

void SwitchInputMethodOff(QWidget* field, StrayCommit commit)
{
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    InputMethodOffFilter* filter = filterOf(field);
    if (!filter) {
        filter = new InputMethodOffFilter(field);
        field->installEventFilter(filter);
    }
    filter->off = true;
    filter->commit = commit;
    tellInputMethod(field);
}

void SwitchInputMethodOn(QWidget* field)
{
    if (InputMethodOffFilter* filter = filterOf(field))
        filter->off = false;
    field->setAttribute(Qt::WA_InputMethodEnabled, true);
    tellInputMethod(field);
}

} // namespace Platform
