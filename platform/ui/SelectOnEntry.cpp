#include "SelectOnEntry.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

namespace Platform {
namespace {

// Waits for the release of the click that gave the box the focus. It
// watches the whole application, as the release may reach another widget
// (the press that moved the focus was not on the box), so that it never
// outlives that click and a later click keeps its caret.
class ClickRelease : public QObject {
public:
    ClickRelease(QWidget* box, std::function<void()> select)
        : QObject(box), m_box(box), m_select(std::move(select))
    {
        qApp->installEventFilter(this);
    }
    bool waiting() const { return m_waiting; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        qApp->removeEventFilter(this);
        m_waiting = false;
        // After the box has taken the release, as a press inside the text
        // may still act on it.
        QMetaObject::invokeMethod(m_box, [box = m_box, select = m_select] {
            if (box && box->hasFocus()) select();
        }, Qt::QueuedConnection);
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_box;
    std::function<void()> m_select;
    bool m_waiting = true;
};

template <class Box>
void selectOnEntry(Box* box, const std::function<void()>& select)
{
    if (!box) return;
    std::function<void()> run = select ? select : [b = QPointer<Box>(box)] {
        if (b) b->selectAll();
    };
    run();
    if (!(QApplication::mouseButtons() & Qt::LeftButton)) return;
    // One wait for the click, however often the focus rules select.
    for (QObject* child : box->children())
        if (auto* wait = dynamic_cast<ClickRelease*>(child); wait && wait->waiting()) return;
    new ClickRelease(box, std::move(run));
}

} // namespace

void SelectOnEntry(QLineEdit* box, const std::function<void()>& select)
{
    selectOnEntry(box, select);
}

void SelectOnEntry(QPlainTextEdit* box, const std::function<void()>& select)
{
    selectOnEntry(box, select);
}

} // namespace Platform
