/*
 * Joins a code box and a sunken name label, and turns the box's key, mouse and focus events into
 * signals through one event filter. The key signals carry their value by reference and the filter
 * reads it back right after the emit, so handlers must be connected directly. CodeCheck and
 * ShowSansyo each open a fresh reader on the list numbered m_item, so that number has to be set
 * before either is called.
 */
#include "MasterCtlU5.h"

#include "KeyCodes.h"
#include "MasterLib.h"
#include "TextGate.h"
#include "Twips.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace SlipCodeField {

using Platform::TwipsToPixels;

MasterCtlU5::MasterCtlU5(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(TwipsToPixels(90));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("txtCode"));
    m_code->setFixedWidth(TwipsToPixels(650));
    m_code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_code->setContextMenuPolicy(Qt::NoContextMenu);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblName"));
    m_name->setFrameShape(QFrame::Panel);
    m_name->setFrameShadow(QFrame::Sunken);
    row->addWidget(m_code);
    row->addWidget(m_name, 1);
    setFocusProxy(m_code);
    m_code->installEventFilter(this);
    // A paste or commit reaches the code as typed keys, through the key
    // events the placing control filters; a paste is taken whole or not at all.
    InputFieldCtl::TextGate::Put(m_code, InputFieldCtl::PasteRule::whole);
    // Typing changes the code; a code the program writes raises nothing.
    connect(m_code, &QLineEdit::textEdited, this, [this] { emit Change(); });
}

QString MasterCtlU5::CodeText() const { return m_code->text(); }
// setText does not raise textEdited, so no Change follows and a handler that clears the name on
// Change is not run.
void MasterCtlU5::setCodeText(const QString& text) { m_code->setText(text); }
QString MasterCtlU5::SelCodeText() const { return m_code->selectedText(); }
QString MasterCtlU5::NameCaption() const { return m_name->text(); }
void MasterCtlU5::setNameCaption(const QString& name) { m_name->setText(name); }

void MasterCtlU5::setForeColor(const QColor& color)
{
    QPalette p = m_code->palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::Disabled, QPalette::Text, color);
    m_code->setPalette(p);
}

// Reduces the reader's answer to fixed values: -3 from GetDETAIL comes back as -1, and 5 as 1.
int MasterCtlU5::CodeCheck(int code)
{
    Outside::MasterLibC6 list;
    if (list.DBStatus() != 0)
        return -1;
    const int r = list.GetDETAIL(m_item, code);
    return r == 0 ? 0 : (r < 0 ? -1 : 1);
}

void MasterCtlU5::SelectCode()
{
    m_code->setFocus();
    m_code->selectAll();
}

int MasterCtlU5::ShowSansyo()
{
    Outside::MasterLibC6 list;
    if (list.DBStatus() != 0)
        return -1;
    const int r = list.GetDETAIL_List(m_item);
    if (r != 0)
        return r;
    // Reached only after a choice, so a list closed without one leaves both code and name as they
    // were.
    m_code->setText(list.D_DETAIL_NO());
    m_name->setText(list.D_DETAIL_NM().trimmed());
    return 0;
}

bool MasterCtlU5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_code)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        int code = Platform::VirtualKeyOf(k);
        const int shift = Platform::ShiftStateOf(k);
        if (code == Platform::vkReturn || code == Platform::vkTab) {
            // The key is consumed whatever the handler does with the code, so the focus stays here
            // unless the handler moves it.
            emit KeyDown(code, shift);
            return true;  // the placing control moves on itself
        }
        emit KeyDown(code, shift);
        if (code == 0)
            return true;
        int ascii = Platform::KeyAsciiOf(k);
        if (ascii != 0) {
            // Only 0 is acted on. Another character put in the variable does not change what is
            // typed, as the box still gets the original event.
            emit KeyPress(ascii);
            if (ascii == 0)
                return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
        // Any button but the right one is reported as 1.
        emit MouseDown(static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? 2 : 1);
        return false;
    case QEvent::FocusIn:
        emit GotFocus();
        return false;
    case QEvent::FocusOut:
        emit LostFocus();
        return false;
    default:
        return false;
    }
}

} // namespace SlipCodeField
