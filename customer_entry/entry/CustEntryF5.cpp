/*
 * Lets the clerk view or change sixteen on/off flags of a customer. The opener sets the mode and
 * the flags, then calls Form_Load, which fills the captions and boxes; the flags stay untouched
 * while the window is open. Every way of closing ends in done, which copies the changeable boxes
 * back into the flags for the opener to read. Callers count the flags from 1, the arrays inside
 * from 0.
 */
#include "CustEntryF5.h"

#include "ComError.h"
#include "MasterLib.h"
#include "OleColor.h"
#include "Sjis.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace CustEntryLib {

namespace {
const quint32 kFocusColour = 0x75BAFF;
const quint32 kPlainColour = 0xE0E0E0;
constexpr int kEventItem = 12;

// The colour shows only on labels with autoFillBackground switched on, as the constructor does for
// the names.
void paint(QLabel* l, quint32 colour)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Platform::OleColor(colour));
    l->setPalette(p);
}
} // namespace

CustEntryF5::CustEntryF5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustEntryF5"));
    setWindowTitle(QStringLiteral("企画No"));
    setModal(true);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(12);
    setFont(f);
    auto* grid = new QGridLayout(this);
    lbl_Kikaku = new QLabel(QStringLiteral("企画No"));
    lbl_Kikaku->setObjectName(QStringLiteral("lbl_Kikaku"));
    grid->addWidget(lbl_Kikaku, 0, 0, 1, 4);
    for (int i = 0; i < 16; ++i) {
        auto* box = new QCheckBox;
        box->setObjectName(QStringLiteral("Chk_Event_%1").arg(i + 1));
        box->installEventFilter(this);
        auto* name = new QLabel(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        name->setObjectName(QStringLiteral("lbl_Event_%1").arg(i + 1));
        name->setAutoFillBackground(true);
        name->setMinimumWidth(120);
        name->installEventFilter(this);
        paint(name, kPlainColour);
        // Two columns of eight, as the campaign numbers run down.
        const int row = 1 + i % 8;
        // Each half takes two grid columns, one for the box and one for its name: i = 8 gives row
        // 1, column 2, with the name 09 in column 3.
        const int column = (i / 8) * 2;
        grid->addWidget(box, row, column);
        grid->addWidget(name, row, column + 1);
        Chk_Event[i] = box;
        lbl_Event[i] = name;
        // The focus put on another box while a window was in front: this
        // box was left all the same.
        m_boxDetour[std::size_t(i)].WhenLeftMeanwhile(box, [name] { paint(name, kPlainColour); });
    }
    auto* esc = new QLabel(QStringLiteral(" ESCキーで終了します。"));
    esc->setObjectName(QStringLiteral("Label18"));
    grid->addWidget(esc, 9, 0, 1, 4);
}

QString CustEntryF5::Event_Flg(int index) const
{
    if (index < 1 || index > 16)
        throw Platform::ComError(9, Platform::SubscriptText(), QStringLiteral("CustEntryF5"));
    return m_flg[index - 1];
}

void CustEntryF5::setEvent_Flg(int index, const QString& v)
{
    if (index < 1 || index > 16)
        throw Platform::ComError(9, Platform::SubscriptText(), QStringLiteral("CustEntryF5"));
    m_flg[index - 1] = v;
}

void CustEntryF5::Form_Load(Outside::MasterLibC6* define)
{
    if (define)
        loadCaptions(*define);
    for (int i = 0; i < 16; ++i) {
        const QString& f = m_flg[i];
        // A flag with any other text leaves its box disabled, and unload skips disabled boxes;
        // that is what keeps such a text unchanged.
        const bool known = f == QLatin1String("1") || f == QLatin1String("0");
        Chk_Event[i]->setChecked(f == QLatin1String("1"));
        Chk_Event[i]->setEnabled(known && m_mode);
    }
    for (auto* box : Chk_Event)
        if (box->isEnabled()) {
            box->setFocus();
            break;
        }
}

// The campaign names: any step that fails leaves the design captions.
void CustEntryF5::loadCaptions(Outside::MasterLibC6& define)
{
    if (define.DBStatus() != 0)
        return;
    if (define.GetDEFINE(kEventItem) != 0)
        return;
    if (!(define.H_ITEM_USE() > 0 && define.H_ZOKUSEI() > 0))
        return;
    // The heading is replaced before the detail rows are read, so a failure there leaves the new
    // heading over the numbered captions.
    lbl_Kikaku->setText(define.H_ITEM_NM());
    if (define.GetDETAIL_All(kEventItem) != 0)
        return;
    // The number in the row, not the row's position, picks the label: a first row numbered 3
    // titles lbl_Event[2]. A number of 0 or less skips its row, while one above 16 ends the
    // reading. Names are cut to 7 bytes.
    for (int r = 1; r <= 16; ++r) {
        const int n = define.DetailNumber(r).toInt();
        if (n > 16)
            break;
        if (n <= 0)
            continue;
        QLabel* l = lbl_Event[n - 1];
        l->setText(Common::LeftB(define.DetailName(r).toString().trimmed(), 7));
        l->setProperty("Tag", QString::number(n));
    }
}

bool CustEntryF5::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 16; ++i) {
        if (watched == Chk_Event[i]) {
            if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
                // Another program in front leaves the name lit.
                if (!m_boxDetour[std::size_t(i)].IsDetour(static_cast<QFocusEvent*>(event)))
                    paint(lbl_Event[i], event->type() == QEvent::FocusIn ? kFocusColour : kPlainColour);
            } else if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                // Enter steps to the next control and leaves the box as it is; returning true
                // keeps the key from the dialog.
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    focusNextChild();
                    return true;
                }
            }
            return false;
        }
        if (watched == lbl_Event[i] && event->type() == QEvent::MouseButtonPress) {
            // A click on the name works like one on the box, and does nothing when the box is
            // disabled.
            if (Chk_Event[i]->isEnabled()) {
                Chk_Event[i]->setFocus();
                Chk_Event[i]->toggle();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CustEntryF5::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        accept();
    else
        event->accept();
}

// Esc and the close box both end here: the boxes the clerk could change
// are written back.
void CustEntryF5::done(int result)
{
    // The flags have to be written before QDialog::done ends the modal display, because the opener
    // reads them afterwards.
    unload();
    QDialog::done(result);
}

void CustEntryF5::unload()
{
    // Outside editable mode nothing is written, and the write-back happens once for each dialog
    // object, however often done is called.
    if (m_unloaded || !m_mode)
        return;
    m_unloaded = true;
    for (int i = 0; i < 16; ++i)
        if (Chk_Event[i]->isEnabled())
            m_flg[i] = Chk_Event[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace CustEntryLib
