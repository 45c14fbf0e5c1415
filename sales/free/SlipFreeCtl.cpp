/*
 * Runs a block of six free fields on a slip: four list codes and two short texts, with titles
 * taken from the item definitions. Set_Label and Set_Init_Val fill the fields and show or hide
 * them by use flag. Enter and Tab lead through moveOn to the next shown field and, past the last
 * one, to NextControl; a code has to pass codeCheck first. The list key arrives in keyClick from
 * the key bar handed over in setButtonEnabled. Codes written by the program leave the names beside
 * them alone, so Requery brings the two in line and leaves its result in m_ret.
 */
#include "SlipFreeCtl.h"

#include "Conversions.h"
#include "Format.h"
#include "FuncKeyBar.h"
#include "InputMethodOff.h"
#include "KeyCodes.h"
#include "MasterCtlU5.h"
#include "MasterLibFreeDef.h"
#include "PropertyBag.h"
#include "SelectOnEntry.h"
#include "Settings.h"
#include "Sjis.h"
#include "TextGate.h"
#include "SysCommon.h"
#include "Trim.h"
#include "Twips.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace SlipFreeCtl {

using Platform::TwipsToPixels;

namespace {

// Pads a code with leading zeros to four digits: 7 becomes 0007.
QString code4(qint32 v) { return Common::Format(v, QStringLiteral("0000")); }

void placeAt(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace

SlipFreeU1::SlipFreeU1(QWidget* parent) : SlipControlsApi::SlipFreeU1(parent)
{
    const QFont font(QStringLiteral("ＭＳ ゴシック"), 12);
    setFont(font);
    resize(TwipsToPixels(4650), TwipsToPixels(2745));
    MenuPOP = new QMenu(this);
    MenuPOP->setObjectName(QStringLiteral("MenuPOP"));
    MenuPOP->addAction(QStringLiteral(" "))->setObjectName(QStringLiteral("MenuPOPSUB"));
    const int codeTops[] = {30, 435, 840, 1245};
    for (int i = 0; i < 6; ++i) {
        lblTitle[i] = new QLabel(this);
        lblTitle[i]->setObjectName(QStringLiteral("lblTitle%1").arg(i + 1));
        lblTitle[i]->setFrameShape(QFrame::Panel);
        lblTitle[i]->setFrameShadow(QFrame::Raised);
        placeAt(lblTitle[i], 30, i < 4 ? codeTops[i] : (i == 4 ? 1815 : 2220), 1470, 360);
    }
    for (int i = 0; i < 4; ++i) {
        auto* f = new SlipCodeField::MasterCtlU5(this);
        f->setObjectName(QStringLiteral("ocx_InNum%1").arg(i + 1));
        placeAt(f, i == 3 ? 1605 : 1600, codeTops[i], 2955, 360);
        // The fields get lists 61 to 64. CodeCheck and ShowSansyo use this number while Set_Label,
        // Set_Init_Val and Requery use m_itemNo, so the two must name the same item.
        f->setFreeItemNo(61 + i);
        // Added after the field's own filter, so this one runs first; it stops the context menu
        // and leaves the other events to the field.
        f->codeBox()->installEventFilter(this);
        // Once the code is edited the name no longer belongs to it.
        connect(f, &SlipCodeField::MasterCtlU5::Change, this, [f] { f->setNameCaption(QString()); });
        connect(f, &SlipCodeField::MasterCtlU5::KeyDown, this, [this, i](int& code, int shift) {
            if (code != Platform::vkReturn && code != Platform::vkTab)
                return;
            // Shift+Tab goes back along the tab order, without the check,
            // as in every other field of the slip.
            if (code == Platform::vkTab && (shift & Platform::shiftShift)) {
                // The code field consumes every Tab itself, so the step back has to be made here.
                focusNextPrevChild(false);
                return;
            }
            if (codeCheck(i))
                moveOn();
            else
                ocx_InNum[i]->SelectCode();
        });
        connect(f, &SlipCodeField::MasterCtlU5::KeyPress, this, [f](int& a) {
            if ((a >= '0' && a <= '9') || a == Platform::vkBack)
                return;
            // A minus is let in only as the first character: with 12 in the box it is dropped,
            // unless the 12 is wholly selected and so replaced.
            if (a == '-' && (f->CodeText().isEmpty() || f->SelCodeText().size() == f->CodeText().size()))
                return;
            a = 0;
        });
        connect(f, &SlipCodeField::MasterCtlU5::MouseDown, this, [this](int button) {
            if (button == 2)
                MenuPOP->popup(QCursor::pos());
        });
        // The list key is on only while a code field has the focus. Going from one code field to
        // another turns it off and then on, as the old field loses the focus before the new one
        // gets it.
        connect(f, &SlipCodeField::MasterCtlU5::GotFocus, this, [this] {
            if (Prev_ToolBar)
                Prev_ToolBar->setButtonEnabled(m_sansyoFncNo, true);
        });
        connect(f, &SlipCodeField::MasterCtlU5::LostFocus, this, [this] {
            if (Prev_ToolBar)
                Prev_ToolBar->setButtonEnabled(m_sansyoFncNo, false);
        });
        ocx_InNum[i] = f;
    }
    for (int i = 0; i < 2; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txt_InStr%1").arg(i + 1));
        placeAt(t, 1605, i == 0 ? 1815 : 2220, 2500, 360);
        t->setMaxLength(20);
        t->setContextMenuPolicy(Qt::NoContextMenu);
        t->installEventFilter(this);
        // A paste, a drop or a commit goes through the key filter as typed
        // characters, cut where typing stops.
        InputFieldCtl::TextGate::Put(t, InputFieldCtl::PasteRule::asTyped);
        txt_InStr[i] = t;
    }
    // One company keeps a short number in the first free text.
    if (Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000011")) {
        txt_InStr[0]->setMaxLength(12);
        Platform::SwitchInputMethodOff(txt_InStr[0]);
    }
    for (int i = 0; i < 3; ++i)
        setTabOrder(fieldAtTab(i), fieldAtTab(i + 1));
    setTabOrder(txt_InStr[0], txt_InStr[1]);
    setFocusProxy(ocx_InNum[0]);
}

// ---- members --------------------------------------------------------------------

bool SlipFreeU1::codeValue(int n, qint16* out) const
{
    const QString t = Common::Trim(ocx_InNum[n]->CodeText());
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        return false;
    *out = qint16(v);
    return true;
}

// An empty box and a typed 0000 both read as 0, so the caller cannot tell them apart.
int SlipFreeU1::Free_Num(int n) const
{
    if (ocx_InNum.at(n - 1)->CodeText().isEmpty())
        return 0;
    // A code that is no 16-bit number (a lone minus) reads as none; the
    // check before the save refuses it.
    qint16 v = 0;
    return codeValue(n - 1, &v) ? v : 0;
}

// 0 empties the box, the reverse of Free_Num. The old name stays beside the new code until Requery
// is called.
void SlipFreeU1::setFree_Num(int n, int v)
{
    ocx_InNum.at(n - 1)->setCodeText(v == 0 ? QString() : code4(v));
    emit PropertyChanged(QStringLiteral("FreeNum%1").arg(n));
}

QString SlipFreeU1::Free_Str(int n) const { return txt_InStr.at(n - 1)->text(); }

void SlipFreeU1::setFree_Str(int n, const QString& v)
{
    txt_InStr.at(n - 1)->setText(v);
    emit PropertyChanged(QStringLiteral("FreeStr%1").arg(n));
}

void SlipFreeU1::setSansyoFncNo(int key)
{
    m_sansyoFncNo = key;
    emit PropertyChanged(QStringLiteral("SansyoFncNo"));
}

// Note the sense: 0 opens the fields and 1 closes them. Another value leaves them as they are but
// is still kept in m_enabledText, which WriteProperties saves.
void SlipFreeU1::setInputState(long state)
{
    m_enabledText = QString::number(state);
    if (state == 0)
        setEnabled(true);
    else if (state == 1)
        setEnabled(false);
}

// Despite its name this binds the key bar: Prev_ToolBar is handed to FollowKeyBar with the new
// bar, and key presses go to keyClick.
void SlipFreeU1::setButtonEnabled(Platform::FuncKeyBar* bar)
{
    Platform::FollowKeyBar(Prev_ToolBar, bar, this, [this](int key) { keyClick(key); });
}

void SlipFreeU1::Set_Label()
{
    m_contEnabled = false;
    // Two readers, so that looking up the default code's name in codes leaves the item's row in
    // items alone; its title is still read after that lookup.
    MasterLibFreeDef items, codes;
    for (int i = 0; i < 6; ++i) {
        const qint16 item = qint16(m_itemNo[i].toInt());
        if (i >= 4) {
            QLineEdit* t = txt_InStr[i - 4];
            // The text is emptied even when its item turns out to be undefined, whereas an
            // undefined code item leaves its field untouched. In both cases title and visibility
            // stay as they were.
            t->clear();
            if (items.GetFreeItem(item) != 0)
                continue;
            lblTitle[i]->setText(items.ItemTitle());
            const bool used = items.UseFlag() != 0;
            t->setVisible(used);
            lblTitle[i]->setVisible(used);
            // Adds to what the code items set before, so one used item among the six is enough to
            // make it true.
            m_contEnabled = m_contEnabled || used;
            continue;
        }
        auto* f = ocx_InNum[i];
        if (items.GetFreeItem(item) != 0)
            continue;
        f->setCodeText(QString());
        f->setNameCaption(QString());
        if (items.UseFlag() != 0) {
            // Only the name of the default code is shown here and the box stays empty;
            // Set_Init_Val is what writes the code itself.
            if (codes.GetFreeCode(item, items.DefaultCode()) == 0)
                f->setNameCaption(codes.FreeCodeName());
            f->setCodeText(QString());
            lblTitle[i]->setText(items.ItemTitle());
            f->setVisible(true);
            lblTitle[i]->setVisible(true);
            m_contEnabled = true;
        } else {
            f->setVisible(false);
            lblTitle[i]->setVisible(false);
        }
    }
}

// Puts the default codes in place, for example 3 as 0003. Unlike Set_Label it does not empty the
// free texts and does not touch m_contEnabled.
void SlipFreeU1::Set_Init_Val()
{
    MasterLibFreeDef items, codes;
    for (int i = 0; i < 6; ++i) {
        const qint16 item = qint16(m_itemNo[i].toInt());
        if (items.GetFreeItem(item) != 0)
            continue;
        const bool used = items.UseFlag() != 0;
        if (i < 4) {
            auto* f = ocx_InNum[i];
            if (used) {
                if (codes.GetFreeCode(item, items.DefaultCode()) == 0)
                    f->setNameCaption(codes.FreeCodeName());
                // A default of 0 means no code, so the box is left empty as in setFree_Num.
                f->setCodeText(items.DefaultCode() == 0 ? QString() : code4(items.DefaultCode()));
                lblTitle[i]->setText(items.ItemTitle());
            }
            f->setVisible(used);
            lblTitle[i]->setVisible(used);
        } else {
            lblTitle[i]->setText(items.ItemTitle());
            txt_InStr[i - 4]->setVisible(used);
            lblTitle[i]->setVisible(used);
        }
    }
}

// Checks the four codes in order, hidden fields included, and stops at the first bad one with the
// focus on it and m_ret at 1. The fields after it are then neither checked nor renamed. No message
// is shown here, so the caller has to look at m_ret.
void SlipFreeU1::Requery()
{
    MasterLibFreeDef codes;
    for (int i = 0; i < 4; ++i) {
        auto* f = ocx_InNum[i];
        if (f->CodeText().isEmpty()) {
            f->setNameCaption(QString());
            continue;
        }
        qint16 v = 0;
        const bool number = codeValue(i, &v);
        if (number)
            f->setCodeText(code4(v));
        // A list that cannot be read gives -1 and is refused just like an unknown code.
        if (number && codes.GetFreeCode(qint16(m_itemNo[i].toInt()), v) == 0) {
            f->setNameCaption(codes.FreeCodeName());
            continue;
        }
        m_ret = 1;
        f->setFocus();
        f->SelectCode();
        return;
    }
    m_ret = 0;
}

// ---- keys ------------------------------------------------------------------------

QWidget* SlipFreeU1::fieldAtTab(int tab) const
{
    if (tab >= 0 && tab < 4)
        return ocx_InNum[tab];
    if (tab == 4 || tab == 5)
        return txt_InStr[tab - 4];
    return nullptr;
}

int SlipFreeU1::tabOf(const QWidget* w) const
{
    for (int t = 0; t < 6; ++t) {
        QWidget* f = fieldAtTab(t);
        // The focus sits on the line edit inside a code field, not on the field itself, hence the
        // ancestor test.
        if (w && (w == f || f->isAncestorOf(w)))
            return t;
    }
    return -1;
}

// Starts from the field that has the focus and does nothing when none of the six has it. From the
// second code with the third and fourth hidden, t passes over 2 and 3 and stops at 4, the first
// free text.
void SlipFreeU1::moveOn()
{
    const int from = tabOf(QApplication::focusWidget());
    if (from < 0)
        return;
    for (int t = from + 1; t < 6; ++t) {
        QWidget* f = fieldAtTab(t);
        // isHidden tells whether the field itself was hidden, so the search also works while the
        // slip around it is not shown.
        if (!f->isHidden() && f->isEnabled()) {
            f->setFocus();
            return;
        }
    }
    emit NextControl();
}

// An empty code passes, as the field may be left blank. A good one is rewritten with its zeros, 12
// as 0012, but its name is not filled in here.
bool SlipFreeU1::codeCheck(int n)
{
    auto* f = ocx_InNum[n];
    if (Common::Trim(f->CodeText()).isEmpty())
        return true;
    qint16 v = 0;
    if (codeValue(n, &v) && f->CodeCheck(v) == 0) {
        f->setCodeText(code4(v));
        return true;
    }
    SysCommon::SysCommonC1 sys;
    sys.MSGDSP(QStringLiteral("50008"), 0, kSource);
    // Comes after the message, which may have taken the focus; the key handler then selects the
    // refused code.
    f->setFocus();
    return false;
}

void SlipFreeU1::keyClick(int key)
{
    if (key != m_sansyoFncNo)
        return;
    QWidget* focus = QApplication::focusWidget();
    const int t = tabOf(focus);
    // Only tabs 0 to 3 have a list; in the free texts the key does nothing.
    if (t < 0 || t > 3)
        return;
    auto* f = ocx_InNum[t];
    if (f->ShowSansyo() == 0) {
        // Pads the chosen number like a typed one. This raises no Change, so the name ShowSansyo
        // has just set stays.
        qint16 v = 0;
        if (codeValue(t, &v))
            f->setCodeText(code4(v));
        moveOn();
    } else if (Prev_ToolBar) {
        // Nothing was chosen, so the clerk stays in the field. The list taking the focus can have
        // turned the key off through LostFocus, so it is turned on again.
        Prev_ToolBar->setButtonEnabled(m_sansyoFncNo, true);
    }
}

bool SlipFreeU1::eventFilter(QObject* watched, QEvent* event)
{
    auto* t = qobject_cast<QLineEdit*>(watched);
    const bool freeText = t && (t == txt_InStr[0] || t == txt_InStr[1]);
    if (event->type() == QEvent::ContextMenu && t)
        return true;  // no edit menu in the fields
    if (!freeText)
        return SlipControlsApi::SlipFreeU1::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int code = Platform::VirtualKeyOf(k);
        if (k->key() == Qt::Key_Backtab || (code == Platform::vkTab && (k->modifiers() & Qt::ShiftModifier)))
            return false;  // Shift+Tab goes back along the tab order
        if (code == Platform::vkReturn || code == Platform::vkTab) {
            moveOn();
            // Consumed, or Tab would move the focus a second time after moveOn.
            return true;
        }
        // Backspace and keys without text, such as the arrows, pass even when the field is full.
        if (code == Platform::vkBack || k->text().isEmpty())
            return false;
        // True swallows the key. The text is measured as it stands before the key is added, by
        // LenB and not by the character count that setMaxLength uses.
        return Common::LenB(t->text()) >= 20;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // A box over the slip or another program in front is no leaving:
        // the text is selected whole only when the field is entered.
        Platform::FocusDetour& detour = m_textDetours[t == txt_InStr[0] ? 0 : 1];
        // IsDetour stands first so that it is called for focus-out events as well; behind the
        // FocusIn test it would never see the field being left.
        if (!detour.IsDetour(static_cast<QFocusEvent*>(event)) && event->type() == QEvent::FocusIn &&
            !t->text().isEmpty())
            Platform::SelectOnEntry(t);
    }
    return false;
}

// ---- design data -----------------------------------------------------------------

void SlipFreeU1::ReadProperties(const Platform::PropertyBag& bag)
{
    // These defaults match the ones in WriteProperties; change them only in pairs, or a property
    // missing from the bag reads back as another value.
    m_enabledText = bag.ReadProperty(QStringLiteral("Enabled"), QStringLiteral("0")).toString();
    m_sansyoFncNo = bag.ReadProperty(QStringLiteral("SansyoFncNo"), QStringLiteral("4")).toInt();
    for (int i = 0; i < 4; ++i)
        ocx_InNum[i]->setCodeText(bag.ReadProperty(QStringLiteral("FreeNum%1").arg(i + 1), QString()).toString());
    for (int i = 0; i < 2; ++i)
        txt_InStr[i]->setText(bag.ReadProperty(QStringLiteral("FreeStr%1").arg(i + 1), QString()).toString());
}

void SlipFreeU1::WriteProperties(Platform::PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabledText, QStringLiteral("0"));
    // Saved as the text in the box and not through Free_Num, so leading zeros come back as they
    // were.
    for (int i = 0; i < 4; ++i)
        bag.WriteProperty(QStringLiteral("FreeNum%1").arg(i + 1), ocx_InNum[i]->CodeText(), QString());
    for (int i = 0; i < 2; ++i)
        bag.WriteProperty(QStringLiteral("FreeStr%1").arg(i + 1), txt_InStr[i]->text(), QString());
    bag.WriteProperty(QStringLiteral("SansyoFncNo"), QString::number(m_sansyoFncNo), QStringLiteral("4"));
}

} // namespace SlipFreeCtl
