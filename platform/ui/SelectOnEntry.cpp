#include "SelectOnEntry.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace Platform {
namespace {

// Waits for the release of the click that gave a box the focus. It
// watches the whole application, as the release may reach another widget
// (the press that moved the focus was not on the box), so that a wait never
// outlives that click and a later click keeps its caret. One watcher serves
// every box for the life of the application, set to watch as the
// application starts: a filter that came while the application's filters
// were at work on an event (a key whose handler moves the focus) would hand
// that event to the filter at work once more.
class ClickRelease : public QObject {
public:
    static ClickRelease* instance;

    bool waiting(const QWidget* box) const
    {
        return std::any_of(m_waits.begin(), m_waits.end(), [box](const Wait& w) { return w.box == box; });
    }
    void wait(QWidget* box, std::function<void()> select) { m_waits.push_back({box, std::move(select)}); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (m_waits.empty() || event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        // After the box has taken the release, as a press inside the text
        // may still act on it.
        for (Wait& w : std::exchange(m_waits, {}))
            if (w.box)
                QMetaObject::invokeMethod(w.box, [box = w.box, select = std::move(w.select)] {
                    if (box && box->hasFocus()) select();
                }, Qt::QueuedConnection);
        return false;
    }

private:
    struct Wait {
        QPointer<QWidget> box;
        std::function<void()> select;
    };
    std::vector<Wait> m_waits;
};

ClickRelease* ClickRelease::instance = nullptr;

void watchClickReleases()
{
    ClickRelease::instance = new ClickRelease;
    ClickRelease::instance->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(ClickRelease::instance);
}
Q_COREAPP_STARTUP_FUNCTION(watchClickReleases)

template <class Box>
void selectOnEntry(Box* box, const std::function<void()>& select)
{
    if (!box) return;
    std::function<void()> run = select ? select : [b = QPointer<Box>(box)] {
        if (b) b->selectAll();
    };
    run();
    if (!(QApplication::mouseButtons() & Qt::LeftButton) || !ClickRelease::instance) return;
    // One wait for the click, however often the focus rules select.
    if (!ClickRelease::instance->waiting(box))
        ClickRelease::instance->wait(box, std::move(run));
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
