#include "CustEntryU1.h"

#include "MasterLib.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace CustEntryLib {

namespace {

constexpr int kChoiceRow = 420, kChoicePitch = 480;
const QString kChoiceFocus = QStringLiteral("background: #FFBA75;");
const QString kChoiceIdle = QStringLiteral("background: #E0E0E0;");
constexpr quint32 kBackColor = 0xEED9A2u;
constexpr quint32 kForeColor = Platform::vbButtonText;

QRect choiceRect(int left, int top, int width, int height)
{
    return {Platform::TwipsToPixels(left), Platform::TwipsToPixels(top), Platform::TwipsToPixels(width),
            Platform::TwipsToPixels(height)};
}

} // namespace

CustEntryU1::CustEntryU1(QWidget* parent) : QFrame(parent)
{
    m_backColor = Platform::OleColor(kBackColor);
    m_foreColor = Platform::OleColor(kForeColor);
    applyLook();
    setFocusPolicy(Qt::TabFocus);
    lbl_Free[0] = new QLabel(this);
    lbl_Free[0]->setObjectName(QStringLiteral("lbl_Free_0"));
    lbl_Free[0]->setGeometry(choiceRect(120, 60, 4200, kChoiceRow));
    // Four rows of four choices.
    for (int i = 1; i <= 16; ++i) {
        const int left = 120 + ((i - 1) % 4) * 3600, top = 60 + kChoicePitch * (1 + (i - 1) / 4);
        auto* b = new QCheckBox(this);
        b->setObjectName(QStringLiteral("chk_Free_%1").arg(i));
        b->setGeometry(choiceRect(left, top, 300, kChoiceRow));
        b->installEventFilter(this);
        chk_Free[std::size_t(i - 1)] = b;
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbl_Free_%1").arg(i));
        l->setGeometry(choiceRect(left + 330, top, 3200, kChoiceRow));
        l->installEventFilter(this);
        l->setStyleSheet(kChoiceIdle);
        lbl_Free[std::size_t(i)] = l;
        // The program put the focus elsewhere while a box was up: the box
        // was left all the same.
        m_boxDetour[std::size_t(i - 1)].WhenLeftMeanwhile(b, [l] { l->setStyleSheet(kChoiceIdle); });
    }
}

void CustEntryU1::applyLook()
{
    setFrameShape(m_borderStyle == 0 ? QFrame::NoFrame : QFrame::Box);
    QPalette p = palette();
    p.setColor(QPalette::Window, m_backColor);
    p.setColor(QPalette::WindowText, m_foreColor);
    setPalette(p);
    setAutoFillBackground(m_backStyle != 0);
}

QFont CustEntryU1::ambientFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(); }

void CustEntryU1::setBackColor(const QColor& color)
{
    m_backColor = color;
    applyLook();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void CustEntryU1::setForeColor(const QColor& color)
{
    m_foreColor = color;
    applyLook();
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void CustEntryU1::setEnabled(bool enabled)
{
    QFrame::setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void CustEntryU1::setFont(const QFont& font)
{
    QFrame::setFont(font);
    emit PropertyChanged(QStringLiteral("Font"));
}

void CustEntryU1::setBackStyle(qint16 style)
{
    m_backStyle = style;
    applyLook();
    emit PropertyChanged(QStringLiteral("BackStyle"));
}

void CustEntryU1::setBorderStyle(qint16 style)
{
    m_borderStyle = style;
    applyLook();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void CustEntryU1::setItemNo(qint32 itemNo)
{
    m_itemNo = itemNo;
    emit PropertyChanged(QStringLiteral("ItemNo"));
}

void CustEntryU1::ReadProperties(const Platform::PropertyBag& bag)
{
    const auto read = [&bag](const char* key, const QVariant& def) { return bag.ReadProperty(QString::fromLatin1(key), def); };
    m_backColor = read("BackColor", Platform::OleColor(kBackColor)).value<QColor>();
    m_foreColor = read("ForeColor", Platform::OleColor(kForeColor)).value<QColor>();
    QFrame::setEnabled(read("Enabled", true).toBool());
    QFrame::setFont(read("Font", ambientFont()).value<QFont>());
    m_backStyle = qint16(read("BackStyle", 1).toInt());
    m_borderStyle = qint16(read("BorderStyle", 1).toInt());
    m_itemNo = read("ItemNo", 0).toInt();
    applyLook();
}

void CustEntryU1::WriteProperties(Platform::PropertyBag& bag) const
{
    const auto write = [&bag](const char* key, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QString::fromLatin1(key), v, def);
    };
    write("BackColor", m_backColor, Platform::OleColor(kBackColor));
    write("ForeColor", m_foreColor, Platform::OleColor(kForeColor));
    write("Enabled", isEnabled(), true);
    write("Font", font(), ambientFont());
    write("BackStyle", m_backStyle, 1);
    write("BorderStyle", m_borderStyle, 1);
    write("ItemNo", m_itemNo, 0);
}

qint16 CustEntryU1::Value(int index) const
{
    return index >= 1 && index <= 16 && box(index)->isChecked() ? 1 : 0;
}

void CustEntryU1::setValue(int index, qint16 value)
{
    if (index >= 1 && index <= 16)
        box(index)->setChecked(value == 1);
}

QString CustEntryU1::Caption() const { return lbl_Free[0]->text(); }
void CustEntryU1::setCaption(const QString& caption) { lbl_Free[0]->setText(caption); }

void CustEntryU1::SetItemName(Outside::MasterLibC6* define)
{
    // Each start begins with the item as designed: no titles, every box
    // open. Without definitions that can be read it stays so.
    lbl_Free[0]->clear();
    for (int b = 1; b <= 16; ++b) {
        choice(b)->clear();
        choice(b)->setProperty("Tag", QString());
        for (QWidget* w : {static_cast<QWidget*>(choice(b)), static_cast<QWidget*>(box(b))}) {
            w->setVisible(true);
            w->setEnabled(true);
        }
    }
    QFrame::setEnabled(true);
    if (!define || define->DBStatus() != 0)
        return;
    const bool found = define->GetDEFINE(m_itemNo) == 0;
    if (found)
        lbl_Free[0]->setText(define->H_ITEM_NM());
    if (define->GetDETAIL_All(m_itemNo) == 0) {
        if (found && define->H_ITEM_USE() == 1) {
            for (int r = 1; r <= 16; ++r) {
                const int c = define->DetailNumber(r).toInt();
                if (c > 16)
                    break;
                if (c <= 0)
                    continue;
                choice(c)->setText(define->DetailName(r).toString().trimmed());
                choice(c)->setProperty("Tag", QString::number(c));
            }
        } else {
            for (int b = 1; b <= 16; ++b) {
                choice(b)->setVisible(false);
                box(b)->setVisible(false);
            }
            QFrame::setEnabled(false);
        }
    }
    bool any = false;
    for (int b = 1; b <= 16; ++b) {
        const bool named = !choice(b)->property("Tag").toString().isEmpty() && !choice(b)->text().isEmpty();
        choice(b)->setEnabled(named);
        box(b)->setEnabled(named);
        any = any || named;
    }
    if (!any)
        QFrame::setEnabled(false);
}

// Coming into the item rests on its last box that takes input. The item
// stands before its boxes in the order of the form, so Shift+Tab reaches it
// only from its first box: that leaves the item backwards.
void CustEntryU1::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    if (event->reason() == Qt::BacktabFocusReason) {
        focusPreviousChild();
        return;
    }
    for (int b = 16; b >= 1; --b)
        if (box(b)->isEnabled() && box(b)->isVisibleTo(this)) {
            box(b)->setFocus(Qt::TabFocusReason);
            return;
        }
}

bool CustEntryU1::eventFilter(QObject* watched, QEvent* event)
{
    for (int b = 1; b <= 16; ++b) {
        if (watched == box(b)) {
            if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
                // A box or another program in front leaves the name lit.
                if (!m_boxDetour[std::size_t(b - 1)].IsDetour(static_cast<QFocusEvent*>(event)))
                    choice(b)->setStyleSheet(event->type() == QEvent::FocusIn ? kChoiceFocus : kChoiceIdle);
            } else if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Return && key != Qt::Key_Enter)
                    return false;
                for (int n = b + 1; n <= 16; ++n)
                    if (box(n)->isEnabled() && box(n)->isVisibleTo(this)) {
                        box(n)->setFocus(Qt::TabFocusReason);
                        return true;
                    }
                emit LeaveForward();
                return true;
            }
            return false;
        }
        if (watched == choice(b) && event->type() == QEvent::MouseButtonPress) {
            // The box takes the focus first: a field that refuses to be
            // left keeps the clerk, and the click marks nothing.
            if (box(b)->isEnabled()) {
                box(b)->setFocus(Qt::MouseFocusReason);
                if (box(b)->window()->focusWidget() == box(b))
                    box(b)->toggle();
            }
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace CustEntryLib
