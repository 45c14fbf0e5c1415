#include "FuncKeyBar.h"
#include "FixedPitch.h"

#include "Clock.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Platform {

namespace {

QFont barFont(int pointSize, bool bold = false)
{
    QFont f(QStringLiteral("IPAGothic"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

bool validKey(int key) { return key >= 1 && key <= FuncKeyBar::kKeys; }

// A processing title that already begins with the business title (the
// customer screens' "顧客登録（新規）" under "顧客登録") is shown alone, so
// that the bar reads the title once; the business title keeps its text.
void ShowTitleOnce(QLabel* title, const QLabel* syori)
{
    title->setHidden(!title->text().isEmpty() && syori->text().startsWith(title->text()));
}

} // namespace

FuncKeyBar::FuncKeyBar(QWidget* parent)
    : QWidget(parent)
{
    MapWindowsFontNames();
    setObjectName(QStringLiteral("FuncKeyBar"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    auto* top = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lbl_Gyoumu"));
    m_title->setFont(barFont(14, true));
    m_syori = new QLabel(this);
    m_syori->setObjectName(QStringLiteral("lbl_Syori"));
    m_syori->setFont(barFont(12));
    m_store = new QLabel(this);
    m_store->setObjectName(QStringLiteral("lbl_TenpoName"));
    m_store->setFont(barFont(11));
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("lbl_WorkDate"));
    m_date->setFont(barFont(11));
    top->addWidget(m_title);
    top->addSpacing(16);
    top->addWidget(m_syori);
    top->addStretch(1);
    top->addWidget(m_store);
    top->addSpacing(16);
    top->addWidget(m_date);
    outer->addLayout(top);

    auto* keys = new QHBoxLayout;
    keys->setSpacing(3);
    for (int i = 0; i < kKeys; ++i) {
        if (i > 0 && i % 4 == 0)
            keys->addSpacing(10);
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmd_Func%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        b->setFont(barFont(10));
        b->setFocusPolicy(Qt::NoFocus);
        // Twelve keys of one width, whatever their captions, sharing the
        // width of the bar: a narrow screen (the roster) shows all twelve,
        // a caption too long for its key going on two lines.
        b->setMinimumWidth(0);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setMinimumHeight(34);
        const int key = i + 1;
        connect(b, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        m_buttons[size_t(i)] = b;
        keys->addWidget(b, 1);
    }
    outer->addLayout(keys);

    m_guide = new QLabel(this);
    m_guide->setObjectName(QStringLiteral("lbl_Guide"));
    m_guide->setFont(barFont(10));
    outer->addWidget(m_guide);

    updateDate();
    // The application's filters are called in turn while a key is delivered,
    // and a filter installed meanwhile moves the others along: a bar made by
    // a key's action (a window the key opens) starts listening after that
    // key, so that the bar that acts is not called a second time.
    if (s_pressing > 0)
        QTimer::singleShot(0, this, [this] { qApp->installEventFilter(this); });
    else
        qApp->installEventFilter(this);
}

FuncKeyBar::~FuncKeyBar()
{
    qApp->removeEventFilter(this);
}

QSize FuncKeyBar::sizeHint() const
{
    // Keys of 72 pixels, 3 between keys and 10 more between groups of four.
    constexpr int designed = kKeys * 72 + (kKeys - 1) * 3 + 2 * 10 + 4;
    const QSize s = QWidget::sizeHint();
    return QSize(std::max(s.width(), designed), s.height());
}

QString FuncKeyBar::ButtonCaption(int key) const
{
    return validKey(key) ? m_captions[size_t(key - 1)] : QString();
}

void FuncKeyBar::setButtonCaption(int key, const QString& caption)
{
    if (!validKey(key))
        return;
    m_captions[size_t(key - 1)] = caption;
    showCaption(key - 1);
}

void FuncKeyBar::showCaption(int index)
{
    // "01 更新" stands on one line; a caption too long for its key goes on
    // two, the number above the name.
    QPushButton* b = m_buttons[size_t(index)];
    const QString& caption = m_captions[size_t(index)];
    QString shown = caption;
    const int blank = int(caption.indexOf(QLatin1Char(' ')));
    QStyleOptionButton opt;
    opt.initFrom(b);
    const int needed = b->style()
                           ->sizeFromContents(QStyle::CT_PushButton, &opt,
                                              QSize(b->fontMetrics().horizontalAdvance(caption), 1), b)
                           .width();
    if (blank > 0 && needed > b->width())
        shown = caption.left(blank) + QLatin1Char('\n') + caption.mid(blank + 1);
    // A key is pressed by its function key, never by a mnemonic: an "&" in
    // a caption ("09 発行ﾒ&ｺ") is shown as written.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    b->setText(shown);
}

void FuncKeyBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < kKeys; ++i)
        showCaption(i);
}

bool FuncKeyBar::ButtonEnabled(int key) const
{
    return validKey(key) && m_buttons[size_t(key - 1)]->isEnabled();
}

void FuncKeyBar::setButtonEnabled(int key, bool enabled)
{
    if (validKey(key))
        m_buttons[size_t(key - 1)]->setEnabled(enabled);
}

QString FuncKeyBar::gyoumu() const { return m_title->text(); }
void FuncKeyBar::setGyoumu(const QString& title)
{
    m_title->setText(title);
    ShowTitleOnce(m_title, m_syori);
}
QString FuncKeyBar::syori() const { return m_syori->text(); }
void FuncKeyBar::setSyori(const QString& title)
{
    m_syori->setText(title);
    ShowTitleOnce(m_title, m_syori);
}
QString FuncKeyBar::TenpoName() const { return m_store->text(); }
void FuncKeyBar::setTenpoName(const QString& name) { m_store->setText(name); }
QString FuncKeyBar::GuideText() const { return m_guide->text(); }
void FuncKeyBar::setGuideText(const QString& text) { m_guide->setText(text); }

QDate FuncKeyBar::WorkDate() const
{
    return m_workDate.isValid() ? m_workDate : Common::Clock::Today();
}

void FuncKeyBar::setWorkDate(const QDate& date)
{
    m_workDate = date;
    updateDate();
}

void FuncKeyBar::updateDate()
{
    m_date->setText(WorkDate().toString(QStringLiteral("yyyy/MM/dd")));
}

bool FuncKeyBar::pressKey(int key)
{
    if (!validKey(key) || !isEnabled() || !ButtonEnabled(key))
        return false;
    emit KeyClick(key);
    return true;
}

bool FuncKeyBar::inMyWindow(QObject* receiver) const
{
    auto* w = qobject_cast<QWidget*>(receiver);
    return w && w->window() == window();
}

bool FuncKeyBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const int qtKey = ke->key();
    if (qtKey < Qt::Key_F1 || qtKey > Qt::Key_F12)
        return false;
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    if (!inMyWindow(watched))
        return false;
    // The same press handed on to a parent after its first receiver ignored it.
    if (m_lastReceiver && m_lastKey == qtKey && watched != m_lastReceiver) {
        for (QObject* o = m_lastReceiver->parent(); o; o = o->parent())
            if (o == watched)
                return false;
    }
    m_lastReceiver = watched;
    m_lastKey = qtKey;
    if (!m_clearPending) {
        m_clearPending = true;
        scheduleClear();
    }
    // The bar acts first, as a form that previews its keys; the key then goes
    // on to the focused control.
    ++m_pressing;
    ++s_pressing;
    pressKey(qtKey - Qt::Key_F1 + 1);
    --s_pressing;
    --m_pressing;
    if (m_pressing == 0 && m_clearDeferred) {
        m_clearDeferred = false;
        scheduleClear();
    }
    return false;
}

void FuncKeyBar::scheduleClear()
{
    QTimer::singleShot(0, this, [this] {
        if (m_pressing > 0) {
            m_clearDeferred = true;
            return;
        }
        m_lastReceiver = nullptr;
        m_lastKey = 0;
        m_clearPending = false;
    });
}

void FuncKeyBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ShowToParent)
        updateDate();
}

} // namespace Platform
