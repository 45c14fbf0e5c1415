/*
 * Joins a Japanese-era list, a masked date box, and an age label with its unit into one field, and
 * turns the era plus the typed digits into a date and an age. Keys in the era list pass from
 * EraCombo to the owner and become Gengou events, while the date box calls the inner hooks, where
 * Enter may run CheckDate. CheckDate and CheckAge read both boxes through prf_DateCheck, which
 * rewrites them through writeDate. Positions live as twips in four rectangles, which are changed
 * first and reach the widgets through placeParts. The saved colour, appearance and enabled state
 * bring the look back after a read-only spell.
 */
#include "InputFieldU4.h"

#include "Clock.h"
#include "ComError.h"
#include "Era.h"
#include "Format.h"
#include "InputFieldH1.h"
#include "KeyCodes.h"
#include "MaskEdit.h"
#include "NumericText.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "SelectOnEntry.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <utility>

namespace InputFieldCtl {

using Platform::PixelsToTwips;
using Platform::TwipsToPixels;

namespace {

// What dt_Date returns when the boxes hold no readable date. It is a valid QDate, so a caller has
// to compare with it; isValid does not tell the two cases apart.
const QDate kZeroDate(1899, 12, 30);

// A part refuses a negative size or a selection before "none"; the error
// goes back to whoever set it, and nothing is kept.
[[noreturn]] void refuseValue()
{
    throw Platform::ComError(Platform::errInvalidPropertyValue, QStringLiteral("プロパティの値が不正です。"),
                             QStringLiteral("InputFieldCtl"));
}

QFont designFont()
{
    // The serif hint lets Qt choose another serif face where this one is not installed.
    QFont f(QStringLiteral("IPAMincho"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(12);
    return f;
}

// A date as the field recognises it: western text, or an era text.
std::optional<QDate> recognise(const QString& text)
{
    // Western text is tried first, so a text that both readers would accept counts as western.
    if (Common::IsDate(text))
        return Common::ParseDateText(text);
    return Common::ParseEraDate(text);
}

} // namespace

// ---------------------------------------------------------------- era box

EraCombo::EraCombo(InputFieldU4* owner, QWidget* parent)
    : Platform::ChoiceList(parent), m_owner(owner)
{
    // Without a line edit the box can show a text outside its entries only as the placeholder,
    // which is what setFreeText relies on.
    setEditable(false);
    // The open list gets its keys at the view, not at the box, so without this filter they would
    // bypass the owner's handlers.
    view()->installEventFilter(this);
    // focusOutEvent stays silent for a detour; this callback raises the event if the focus turns
    // out to have left for good.
    m_detour.WhenLeftMeanwhile(this, [this] { emit m_owner->GengouLostFocus(); });
}

// Shows an era that is not among the entries. The index has to be -1, because Qt draws the
// placeholder only while no entry is current. Going from one free text to another leaves the index
// at -1 and so raises no GengouChange.
void EraCombo::setFreeText(const QString& text)
{
    setCurrentIndex(-1);
    setPlaceholderText(text);
}

QString EraCombo::eraText() const
{
    // With no current entry the placeholder is the era, and it is empty if none was set.
    return currentIndex() >= 0 ? currentText() : placeholderText();
}

void EraCombo::keyPressEvent(QKeyEvent* event)
{
    // The base class is not called, so the combo's own key handling, such as searching by a typed
    // letter, does not take place; eraKeyDown decides what each key does.
    m_owner->eraKeyDown(event);
}

void EraCombo::keyReleaseEvent(QKeyEvent* event)
{
    m_owner->eraKeyUp(event);
}

void EraCombo::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();   // nothing is typed into the era box
}

// Raises GengouGotFocus only for a real arrival. Coming back from the box's own list clears
// m_inList and stays silent, and so does the end of a detour.
void EraCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // Back from the box's own list, however it closed: the box never left.
    if (std::exchange(m_inList, false))
        return;
    if (!m_detour.IsDetour(event))
        emit m_owner->GengouGotFocus();
}

void EraCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Into the box's own list as it opens (the list takes the focus once
    // as a pop-up, then for its view).
    if (m_inList || (event->reason() == Qt::PopupFocusReason && view()->isVisible())) {
        // Stays set until the focus returns to the box, so the second loss of focus, to the view,
        // is silent as well.
        m_inList = true;
        return;
    }
    if (!m_detour.IsDetour(event))
        emit m_owner->GengouLostFocus();
}

// Takes the keys meant for the open list. Qt asks with a ShortcutOverride before it sends the
// press, so a key passes here twice: first to be claimed, then to be handled by eraListKeyDown.
bool EraCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
                              event->type() != QEvent::ShortcutOverride))
        return QComboBox::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key but Esc comes here as a key press, Enter included
        // (which the list would take as its own at once).
        if (key->key() == Qt::Key_Escape)
            return false;
        // Accepting the override makes Qt deliver the key as an ordinary press instead of running
        // a shortcut.
        key->accept();
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        m_owner->eraKeyUp(key);
        return true;
    }
    // False, which eraListKeyDown returns for Esc only, lets the list handle the key itself.
    return m_owner->eraListKeyDown(key);
}

void EraCombo::takeListEntry()
{
    // The highlighted row is read before the list closes; -1 means nothing was highlighted, and
    // the era then stays as it is.
    const int row = view()->currentIndex().row();
    hidePopup();
    if (row < 0)
        return;
    setCurrentIndex(row);
    // setCurrentIndex does not emit activated, so it is sent by hand. The host gets GengouChange
    // first, if the entry differs, and then GengouClick, as after a mouse choice.
    emit activated(row);
}

void EraCombo::mouseDoubleClickEvent(QMouseEvent* event)
{
    QComboBox::mouseDoubleClickEvent(event);
    emit m_owner->GengouDblClick();
}

void EraCombo::wheelEvent(QWheelEvent* event)
{
    event->ignore();   // the era changes by the arrow keys or a click only
}

// ---------------------------------------------------------------- field

InputFieldU4::InputFieldU4(QWidget* parent)
    : QWidget(parent)
{
    // The base version is named on purpose: the class's own setFont would go on to the child
    // widgets, which do not exist yet.
    QWidget::setFont(designFont());
    m_era = new EraCombo(this, this);
    m_era->setObjectName(QStringLiteral("cmb_Tab2_Geng_1"));
    // Gengo_ListIndex counts in this order: 0 昭和, 1 平成, 2 令和, 3 大正, 4 明治. It is not the order of
    // time, and changing it would change what an index set by a host means.
    m_era->addItems({QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和"),
                     QStringLiteral("大正"), QStringLiteral("明治")});
    m_era->setCurrentIndex(0);
    m_era->setFont(designFont());

    m_date = new MaskEdit(this, this);
    m_date->setObjectName(QStringLiteral("msk_Tab2_Data_1"));
    m_date->setFont(designFont());
    // Keeps the input method away from a box that takes digits; innerImeCommit filters whatever is
    // committed all the same.
    m_date->setAttribute(Qt::WA_InputMethodEnabled, false);

    m_age = new QLabel(QStringLiteral("999"), this);
    m_age->setObjectName(QStringLiteral("lbl_Tab2_Nenrei_1"));
    m_age->setFont(designFont());
    m_age->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_unit = new QLabel(QStringLiteral("才"), this);
    m_unit->setObjectName(QStringLiteral("lbl_Tab2_sai1"));
    m_unit->setFont(designFont());
    // Uses the rectangles as first initialised. Measuring by font is left to prs_SizeSet, which
    // runs from applyFont.
    placeParts();

    setTabOrder(m_era, m_date);
    // Focus given to the field as a whole lands on the era box, the first of the two tab stops.
    setFocusProxy(m_era);
    setFocusPolicy(Qt::StrongFocus);

    m_readOnlyBackColor = QApplication::palette().color(QPalette::Button);
    // Gives setReadOnly(false) a colour to restore even if read-only was never switched on.
    m_savedBackColor = m_date->backColor();

    // Connected after the list is filled and entry 0 chosen, so building the field raises no
    // GengouChange.
    connect(m_era, &QComboBox::currentIndexChanged, this, [this] { emit GengouChange(); });
    connect(m_era, &QComboBox::activated, this, [this] { emit GengouClick(); });
    connect(m_era->view()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit GengouScroll(); });
    connect(m_date, &MaskEdit::ValidationError, this,
            [this](QString& text, int& pos) { emit DateValidationError(text, pos); });
    // At 96 dots an inch one pixel is 15 twips, so this is 184 by 60 pixels.
    resize(TwipsToPixels(2760), TwipsToPixels(900));
}

// Selects the whole text of a line edit or an editable combo and does not move the focus. For the
// era box, which has no line edit, it does nothing.
void InputFieldU4::pusb_SetFocus(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->setSelection(0, int(e->text().size()));
    } else if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit()) {
        c->lineEdit()->selectAll();
    }
}

// ---- the two texts and the date

QString InputFieldU4::Gengou_Text() const
{
    return m_era->eraText();
}

void InputFieldU4::setGengou_Text(const QString& era)
{
    applyEra(era);
    markChanged("Gengou_Text");
}

// Shows an era without marking a property, so writeDate can use it and leave the marking to its
// caller. A name found in the list becomes the current entry; another text, the empty one
// included, is shown as free text.
void InputFieldU4::applyEra(const QString& era)
{
    const int i = m_era->findText(era);
    if (i >= 0) {
        // Drops an earlier free text, which would otherwise show again as soon as the index went
        // back to -1.
        m_era->setPlaceholderText(QString());
        m_era->setCurrentIndex(i);
    } else {
        m_era->setFreeText(era);
    }
}

QString InputFieldU4::DateText() const
{
    // Joined without a space, as ParseEraDate is given it: 昭和 and 50年04月01日 make 昭和50年04月01日.
    return Gengou_Text() + m_date->Text();
}

QString InputFieldU4::ClipText() const
{
    return m_date->ClipText();
}

void InputFieldU4::setClipText(const QString& text)
{
    m_date->setMaskedText(text);
    markChanged("ClipText");
}

QString InputFieldU4::displayFormat() const
{
    return m_format;
}

// Shows a date in both boxes, the era name in one and the rest, in m_format, in the other. It
// marks nothing, since a check comes through here as well as the property setters.
void InputFieldU4::writeDate(const QDate& date)
{
    QString era = Common::Format(date, QStringLiteral("ggg"));
    const QString format = displayFormat();
    QString text = Common::Format(date, format);
    // The calendar names no era before the first one begins. A date of the
    // first era's first year before its first day (明治01年01月01日) is shown
    // in that era, as it was typed and as it reads back, not under no era
    // with its western year cut to the mask's two places.
    const qsizetype ee = format.indexOf(QLatin1String("ee"));
    if (era.isEmpty() && ee >= 0) {
        const Common::Era& first = Common::Eras().front();
        // Era years count from 1. If the first era starts in 1868, a date in 1868 gives 1868 -
        // 1868 + 1 = 1, while one in 1867 gives 0 and stays without an era.
        const int eraYear = date.year() - first.start.year() + 1;
        if (eraYear >= 1) {
            // The text is put together around ee, because the year has to be supplied by hand:
            // format ee/mm/dd with 1 January of that year gives 01 followed by /01/01. Nothing is
            // formatted when ee stands first, as an empty format would give the general date and
            // not an empty text.
            era = first.name;
            text = (ee > 0 ? Common::Format(date, format.left(ee)) : QString())
                   + QString::number(eraYear).rightJustified(2, u'0') + Common::Format(date, format.mid(ee + 2));
        }
    }
    applyEra(era);
    // With MaskFormatDisp off, an empty box has no mask while the focus is elsewhere. It must be
    // back before the text is laid into it.
    if (m_date->Mask().isEmpty() && !m_mask.isEmpty())
        m_date->setMask(m_mask);
    m_date->setMaskedText(text);
}

// Reads the boxes as they stand and rewrites nothing, unlike prf_DateCheck.
QDate InputFieldU4::dt_Date() const
{
    return Common::ParseEraDate(DateText()).value_or(kZeroDate);
}

void InputFieldU4::setDt_Date(const QDate& date)
{
    writeDate(date);
    markChanged("dt_Date");
}

void InputFieldU4::setDateText(const QString& value)
{
    if (value.isEmpty()) {
        // The text is emptied while no mask is in force, and the mask the box had, or none, then
        // goes back. The era is left alone.
        const QString mask = m_date->Mask();
        m_date->setMask(QString());
        m_date->setText(QString());
        m_date->setMask(mask);
        markChanged("DateText");
        return;
    }
    // A text that is no date leaves both boxes unchanged, but the property is still marked.
    if (const auto d = recognise(value))
        writeDate(*d);
    markChanged("DateText");
}

QString InputFieldU4::Age() const
{
    return m_age->text();
}

void InputFieldU4::setAge(const QString& age)
{
    // Only a number reaches the label: 45 is shown as given, while a blank or abc clears it.
    const bool ok = !age.trimmed().isEmpty() && Common::IsNumeric(age);
    m_age->setText(ok ? age : QString());
    markChanged("Age");
}

// Takes one of the fixed shapes and stores the date format that belongs to it. A mask that is
// refused or matches no shape leaves everything as it was and marks nothing.
void InputFieldU4::setMask(const QString& mask)
{
    // A leading era name is refused, as is any shape but the four below.
    QString rest = mask;
    if (!mask.trimmed().isEmpty() && !mask.startsWith(QLatin1Char('#'))) {
        const int hash = int(mask.indexOf(QLatin1Char('#')));
        if (hash > 0) {
            // For 昭和##年##月##日 the head is 昭和, which is an entry of the list, so the method ends
            // here.
            const QString head = mask.left(hash);
            for (int i = 0; i < m_era->count(); ++i)
                if (m_era->itemText(i).trimmed() == head)
                    return;
        }
    }
    // Each mask is paired with the format writeDate uses to fill it. Separators and widths must
    // agree place by place: ##/##/## takes two digits each for ee, mm and dd.
    static const QList<QPair<QString, QString>> shapes = {
        {QString(), QString()},
        {QStringLiteral("##年##月##日"), QStringLiteral("ee年mm月dd日")},
        {QStringLiteral("##/##/##"), QStringLiteral("ee/mm/dd")},
        {QStringLiteral("##-##-##"), QStringLiteral("ee-mm-dd")},
    };
    for (const auto& [shape, format] : shapes) {
        if (rest != shape)
            continue;
        m_mask = mask;
        m_format = format;
        // With MaskFormatDisp off the mask is only kept; the box gets it when it is entered empty
        // or when a date is written.
        if (m_maskFormatDisp)
            m_date->setMask(mask);
        // An empty mask also clears the typed text, whatever MaskFormatDisp says.
        if (mask.isEmpty()) {
            m_date->setMask(QString());
            m_date->setText(QString());
        }
        markChanged("Mask");
        return;
    }
}

void InputFieldU4::setMaskFormatDisp(bool on)
{
    m_maskFormatDisp = on;
    if (on) {
        m_date->setMask(m_mask);
    } else {
        // Switching off takes a typed date away with the mask. From then on the mask shows in an
        // empty box only while it has the focus.
        m_date->setMask(QString());
        m_date->setText(QString());
    }
    markChanged("MaskFormatDisp");
}

// Reads era and digits as a date and, on success, writes them back in normal form. On failure the
// boxes keep what was typed, so the clerk can correct it.
std::optional<QDate> InputFieldU4::prf_DateCheck()
{
    QString dateText = m_date->Text();
    // Places not yet filled hold the prompt character, which is no part of a date; it is removed
    // before the text is read.
    dateText.remove(m_date->PromptChar());
    const auto d = Common::ParseEraDate(Gengou_Text() + dateText);
    if (!d)
        return std::nullopt;
    writeDate(*d);
    return d;
}

int InputFieldU4::pufn_Age(const QDate& birthDay) const
{
    // Counted up to today, so the same birth date gives another result on a later day. Callers
    // have to be ready for a negative age when the date is still to come.
    return Common::Age(birthDay, Common::Clock::Today());
}

long InputFieldU4::pufn_PutAndCalcAge(const QString& sDate) const
{
    const auto d = recognise(sDate);
    // 0 stands both for a text that is no date and for an age below one year.
    return d ? long(pufn_Age(*d)) : 0L;
}

// Checks the date box and brings the age label up to date. A birth date still to come passes here
// and only clears the label, whereas CheckAge refuses it.
bool InputFieldU4::CheckDate()
{
    // With EmptyChk on, an empty box fails the check; with it off, the box passes. The age label
    // is not touched either way.
    if (m_date->ClipText().trimmed().isEmpty())
        return !m_emptyChk;
    // The age is taken from the date recognised, not read back from the
    // rewritten boxes: without a mask they hold the general date form,
    // which does not read back under an era name.
    const auto d = prf_DateCheck();
    if (!d)
        return false;
    const int age = pufn_Age(*d);
    m_age->setText(age >= 0 ? QString::number(age) : QString());
    return true;
}

// Follows the path of CheckDate but fails when the age is below 0. By then prf_DateCheck has
// already rewritten the boxes, while the label keeps its former text.
bool InputFieldU4::CheckAge()
{
    if (m_date->ClipText().trimmed().isEmpty())
        return !m_emptyChk;
    const auto d = prf_DateCheck();
    if (!d)
        return false;
    const long age = long(pufn_Age(*d));
    if (age > -1) {
        m_age->setText(QString::number(age));
        return true;
    }
    return false;
}

// ---- keys

void InputFieldU4::eraKeyDown(QKeyEvent* event)
{
    int keyCode = Platform::VirtualKeyOf(event);
    int shift = Platform::ShiftStateOf(event);
    InputFieldH1::prf_KeyDelCheck(keyCode, shift, 1);
    bool change = false, toDate = false;
    // These are Windows virtual-key codes: 40 and 38 are Down and Up, 9 Tab, 13 Enter, 112, 115
    // and 116 F1, F4 and F5, 122 and 123 F11 and F12, 33 and 34 Page Up and Page Down. Another key
    // becomes 0, and the host is not told of it.
    switch (keyCode) {
    case 40: case 38: change = true; break;
    case 9: break;
    case 13: case 112: case 115: case 116: toDate = true; break;
    case 122: case 123: case 33: case 34: break;
    default: keyCode = 0; break;
    }
    // The focus is in the date box before the host hears of the key, so a
    // handler sees where the clerk now types and may move the focus itself.
    if (toDate)
        m_date->setFocus(Qt::TabFocusReason);
    if (keyCode != 0)
        emit GengouKeyDown(keyCode, shift);
    // The code is tested again because a handler may have set it to 0 to keep the era where it is.
    // The new index is held inside the list: Up at 0 stays at 0, and Down from a free text, index
    // -1, goes to 0.
    if (keyCode != 0 && change) {
        // With Alt the arrow drops the list down, as a drop-down list does.
        if (event->modifiers() & Qt::AltModifier)
            m_era->showPopup();
        else
            m_era->QComboBox::setCurrentIndex(std::clamp(m_era->currentIndex() + (keyCode == 40 ? 1 : -1),
                                                         0, m_era->count() - 1));
    }
    // Of the keys in this box only Enter raises a key-press event. The handler gets a local copy,
    // and what it leaves there is not looked at.
    if (Platform::KeyAsciiOf(event) == 13) {
        int ch = 13;
        emit GengouKeyPress(ch);
    }
    // Function keys go on to the form (the function-key bar has seen them).
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F24)
        event->ignore();
    else
        event->accept();
}

// Handles a key pressed while the list is open. True means the key is used up; false leaves it to
// the list.
bool InputFieldU4::eraListKeyDown(QKeyEvent* event)
{
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    // Esc closes the list and leaves the era as it was.
    if (key == Qt::Key_Escape)
        return false;
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        int keyCode = Platform::VirtualKeyOf(event);
        int shift = Platform::ShiftStateOf(event);
        InputFieldH1::prf_KeyDelCheck(keyCode, shift, 1);
        emit GengouKeyDown(keyCode, shift);
        // The key may have been cleared, or a handler may have closed the list; in both cases the
        // highlight stays and the key counts as used.
        if (keyCode == 0 || !m_era->view()->isVisible())
            return true;
        if (alt) {
            // With Alt the arrow closes the list again, taking the entry.
            m_era->takeListEntry();
            return true;
        }
        // The arrow moves along the list, as it moves the era in the box.
        QAbstractItemView* list = m_era->view();
        // Held inside the list as in eraKeyDown: with five entries, Down on row 4 stays on row 4.
        const int row = std::clamp(list->currentIndex().row() + (keyCode == 40 ? 1 : -1), 0, m_era->count() - 1);
        // Only the highlight moves. The box's own index, and with it GengouChange, waits for
        // takeListEntry.
        list->setCurrentIndex(list->model()->index(row, m_era->modelColumn()));
        return true;
    }
    const bool goesOn = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                        key == Qt::Key_Backtab || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                        (key >= Qt::Key_F1 && key <= Qt::Key_F24);
    if (!goesOn)
        return true;        // nothing is typed into the era box
    // A key that goes on from the box takes the entry arrowed to, and then
    // is the box's key: Enter and F1, F4, F5 go on to the date box, Tab to
    // the next field, the function keys to the form.
    m_era->takeListEntry();
    // The same key as a new event for the box, with its native codes, text and modifiers, so
    // eraKeyDown sees what it would have seen with the list closed.
    QKeyEvent again(QEvent::KeyPress, key, event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                    event->isAutoRepeat(), event->count());
    // Sent only after the list has closed and the entry is taken, so a GengouKeyDown handler
    // already reads the new era. sendEvent delivers before it returns, so a local event is enough.
    QApplication::sendEvent(m_era, &again);
    return true;
}

void InputFieldU4::eraKeyUp(QKeyEvent* event)
{
    event->accept();
    // A key held down repeats its press, not its release.
    if (event->isAutoRepeat())
        return;
    int keyCode = Platform::VirtualKeyOf(event);
    int shift = Platform::ShiftStateOf(event);
    InputFieldH1::prf_KeyDelCheck(keyCode, shift, 1);
    // The keys of eraKeyDown without 33 and 34: Page Up and Page Down raise GengouKeyDown but no
    // GengouKeyUp.
    switch (keyCode) {
    case 40: case 13: case 9: case 38: case 112: case 115: case 116: case 122: case 123: break;
    default: keyCode = 0; break;
    }
    if (keyCode != 0)
        emit GengouKeyUp(keyCode, shift);
}

void InputFieldU4::innerKeyDown(int& keyCode, int shift)
{
    // The host hears the key first; the check and the move to the next field come after it.
    emit DateKeyDown(keyCode, shift);
    if (keyCode != 13)
        return;
    // A failed check ends here without a Tab, so the focus stays in the field. With EnterErrCheck
    // off the date is not looked at and Enter goes straight on.
    if (m_enterErrCheck && !CheckDate()) {
        // The text is selected before the message appears, so the clerk can type over the wrong
        // date once it is closed.
        TextHanten();
        if (m_errMsgDisp)
            InputFieldH1::MsgBox(m_errMsgString, m_errMsgIcon, m_errMsgTitle);
        emit EnterCheckErr();
        return;
    }
    if (m_enterSendTabKey) {
        m_date->update();
        InputFieldH1::pus_SendTabKey();
        m_date->yieldAfterKey();
    }
}

void InputFieldU4::innerKeyPress(int& keyAscii)
{
    emit DateKeyPress(keyAscii);
}

void InputFieldU4::innerKeyUp(int& keyCode, int shift)
{
    emit DateKeyUp(keyCode, shift);
}

void InputFieldU4::innerImeCommit(QString& text)
{
    // The box takes digits only; an input method has nothing more to add.
    QString digits;
    // Compared with 0 to 9 rather than through QChar::isDigit, which also accepts full-width
    // digits. Those are dropped here: １２3 leaves only 3.
    for (const QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digits += c;
    text = digits;
}

void InputFieldU4::innerGotFocus()
{
    // An empty box that shows no mask elsewhere gets it on entry, so the clerk sees the places to
    // fill. innerLostFocus takes it away again.
    if (!m_maskFormatDisp && m_date->ClipText().trimmed().isEmpty())
        m_date->setMask(m_mask);
    // A filled box is selected to be typed over; in an empty one typing starts at the first place.
    if (!m_date->ClipText().trimmed().isEmpty())
        Platform::SelectOnEntry(m_date, [this] { pusb_SetFocus(m_date); });
    else
        m_date->setCursorPosition(0);
    emit DateGotFocus();
}

bool InputFieldU4::innerValidate()
{
    // Stays false when no handler is connected, so the focus may then leave.
    bool cancel = false;
    emit DateValidate(cancel);
    return !cancel;
}

void InputFieldU4::innerLostFocus()
{
    // The counterpart of innerGotFocus: a box left empty goes back to blank without its mask,
    // while one with digits keeps both.
    if (!m_maskFormatDisp && m_date->ClipText().trimmed().isEmpty()) {
        m_date->setMask(QString());
        m_date->setText(QString());
    }
    emit DateLostFocus();
}

// Selects the date for typing over. It does nothing when there is no text, or when the field is
// switched off or read-only, since both clear m_ownEnabled.
void InputFieldU4::TextHanten()
{
    if (m_date->Text().isEmpty() || !m_ownEnabled || !m_date->isEnabled())
        return;
    // The focus comes first, because innerGotFocus sets a selection or cursor position of its own.
    m_date->setFocus();
    m_date->setSelection(0, int(m_date->Text().size()));
}

// ---- read-only, enabling and colours

void InputFieldU4::paintBoxes(const QColor& back)
{
    // Leaves m_savedBackColor alone, so the read-only colour can be shown without losing the one
    // to go back to.
    m_date->setLook(m_date->border(), back, m_date->foreColor());
    m_era->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; }").arg(back.name()));
}

// Blocks input without disabling the Qt widgets, so they keep their colours and are not drawn
// greyed. The date box blocks itself; the era box has to lose its focus policy and its mouse
// events.
void InputFieldU4::setOwnEnabled(bool value)
{
    m_ownEnabled = value;
    m_date->setInputBlocked(!value);
    m_era->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
    m_era->setAttribute(Qt::WA_TransparentForMouseEvents, !value);
    // The focus policy governs only Tab and clicks to come, so a focus already in the era box has
    // to be taken away.
    if (!value && m_era->hasFocus())
        m_era->clearFocus();
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void InputFieldU4::applyDateLook()
{
    // The border style decides first: 0 means no border whatever the appearance. Otherwise
    // appearance 0 is flat and 1 is 3D.
    const int border = m_dateBorderStyle == 0 ? InnerEdit::borderNone
                       : m_dateAppearance == 0 ? InnerEdit::borderFlat
                                               : InnerEdit::border3D;
    m_date->setLook(border, m_date->backColor(), m_date->foreColor());
}

void InputFieldU4::setReadOnly(bool value)
{
    const bool was = m_readOnly;
    m_readOnly = value;
    if (value) {
        // Only the switch from off to on notes what to give back; a second
        // switch-on would otherwise note the read-only look and lose it.
        if (!was) {
            m_savedBackColor = m_date->backColor();
            m_savedAppearance = m_dateAppearance;
            m_savedEnabled = m_ownEnabled;
        }
        paintBoxes(m_readOnlyBackColor);
        // Set directly, because setDate_Appearance refuses while m_readOnly is on.
        m_dateAppearance = 0;
        applyDateLook();
        setOwnEnabled(false);
    } else {
        // Switched off, also when it was off: the values kept to restore
        // come back (those the last switch-on noted, else the field's own
        // from its creation and from the lets that keep them).
        paintBoxes(m_savedBackColor);
        m_dateAppearance = m_savedAppearance ? 1 : 0;
        applyDateLook();
        setOwnEnabled(m_savedEnabled);
    }
    // Both are marked, since the switch also changes whether the field takes input.
    markChanged("Enabled");
    markChanged("ReadOnly");
}

void InputFieldU4::setReadOnlyBackColor(const QColor& color)
{
    m_readOnlyBackColor = color;
    if (m_readOnly)
        paintBoxes(color);
    markChanged("ReadOnlyBackColor");
}

void InputFieldU4::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The constructor sets the design font before the parts exist.
    if (m_unit)
        m_sync.changed(*this, event);
}

// While read-only, the field's own state and m_savedEnabled stay as they are, so switching
// read-only off brings back the state noted when it was switched on.
void InputFieldU4::setEnabled(bool value)
{
    m_sync.ownEnabled(*this, value);
    if (m_readOnly)
        return;
    setOwnEnabled(value);
    m_savedEnabled = value;
    markChanged("Enabled");
}

int InputFieldU4::Date_Appearance() const
{
    return m_dateAppearance;
}

// Ignored while read-only, when the box is held flat. Only 1 gives 3D, and 2 becomes 0; the border
// style, by contrast, takes each nonzero value as 1.
void InputFieldU4::setDate_Appearance(int value)
{
    if (m_readOnly)
        return;
    m_dateAppearance = value == 1 ? 1 : 0;
    applyDateLook();
    markChanged("Date_Appearance");
}

void InputFieldU4::setDate_BorderStyle(int value)
{
    m_dateBorderStyle = value != 0 ? 1 : 0;
    applyDateLook();
    markChanged("Date_BorderStyle");
}

void InputFieldU4::setAppearance(int value)
{
    if (m_readOnly)
        return;
    // Chooses between a flat and a sunken frame around the whole field; paintEvent draws it only
    // while the border style is not 0.
    m_appearance = value == 1 ? 1 : 0;
    update();
    markChanged("Appearance");
}

void InputFieldU4::setBorderStyle(int value)
{
    m_borderStyle = value != 0 ? 1 : 0;
    update();
    markChanged("BorderStyle");
}

QColor InputFieldU4::BackColor() const
{
    return palette().color(QPalette::Window);
}

void InputFieldU4::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // A child widget does not paint its Window colour unless it fills its own background.
    setAutoFillBackground(true);
    markChanged("BackColor");
}

void InputFieldU4::Refresh()
{
    m_era->update();
    m_date->update();
    m_age->update();
    m_unit->update();
    update();
}

// The colour of the form the field stands on, or of the application when there is no parent. It is
// the default for saved colours in both ReadProperties and WriteProperties, which therefore
// follows the form.
QColor InputFieldU4::ambientBackColor() const
{
    return parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                          : QApplication::palette().color(QPalette::Window);
}

QColor InputFieldU4::ambientForeColor() const
{
    return parentWidget() ? parentWidget()->palette().color(QPalette::WindowText)
                          : QApplication::palette().color(QPalette::WindowText);
}

QFont InputFieldU4::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void InputFieldU4::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_borderStyle != 0) {
        QPainter painter(this);
        // drawRect with a thin pen reaches one pixel past the given size at the right and bottom.
        // For a field 184 pixels wide the rectangle is 183 wide, and its lines fall on pixels 0
        // and 183.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        if (m_appearance == 0) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawRect(r);
        } else {
            // Dark lines at the top and left with light ones at the bottom and right make the
            // field look sunken.
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
    }
    emit Paint();
}

void InputFieldU4::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit Resize();
}

void InputFieldU4::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit Show();
}

void InputFieldU4::raiseMouse(int kind, QMouseEvent* event)
{
    int button = 0;
    // A move has no button of its own, so the buttons held are reported; a press or release
    // reports the one that changed.
    const Qt::MouseButtons b = kind == InnerEdit::mouseMove ? event->buttons() : Qt::MouseButtons(event->button());
    // The bits add up: a move with left and right held reports 3.
    if (b & Qt::LeftButton) button |= 1;
    if (b & Qt::RightButton) button |= 2;
    if (b & Qt::MiddleButton) button |= 4;
    int shift = Platform::ShiftStateOf(event->modifiers());
    double x = double(PixelsToTwips(qRound(event->position().x())));
    double y = double(PixelsToTwips(qRound(event->position().y())));
    switch (kind) {
    case InnerEdit::mouseDown: emit MouseDown(button, shift, x, y); break;
    case InnerEdit::mouseMove: emit MouseMove(button, shift, x, y); break;
    default: emit MouseUp(button, shift, x, y); break;
    }
}

void InputFieldU4::mousePressEvent(QMouseEvent* event) { raiseMouse(InnerEdit::mouseDown, event); }
void InputFieldU4::mouseMoveEvent(QMouseEvent* event) { raiseMouse(InnerEdit::mouseMove, event); }
void InputFieldU4::mouseReleaseEvent(QMouseEvent* event) { raiseMouse(InnerEdit::mouseUp, event); }

QColor InputFieldU4::DateGengo_BackColor() const
{
    return m_date->backColor();
}

void InputFieldU4::setDateGengo_BackColor(const QColor& color)
{
    paintBoxes(color);
    // Also becomes the colour setReadOnly(false) restores, so a colour set during a read-only
    // spell remains after it.
    m_savedBackColor = color;
    markChanged("DateGengo_BackColor");
}

QColor InputFieldU4::Age_BackColor() const
{
    return m_age->palette().color(QPalette::Window);
}

void InputFieldU4::setAge_BackColor(const QColor& color)
{
    // Number and unit are two labels but share one colour, so Age_BackColor can read it from the
    // number alone.
    for (QLabel* l : {m_age, m_unit}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, color);
        l->setPalette(p);
    }
    markChanged("Age_BackColor");
}

QColor InputFieldU4::ForeColor() const
{
    return m_date->foreColor();
}

void InputFieldU4::setForeColor(const QColor& color)
{
    m_date->setLook(m_date->border(), m_date->backColor(), color);
    // Labels draw with WindowText, while a combo may take Text or ButtonText depending on the
    // style, so the three roles get the same colour.
    for (QWidget* w : {static_cast<QWidget*>(m_era), static_cast<QWidget*>(m_age), static_cast<QWidget*>(m_unit)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, color);
        p.setColor(QPalette::WindowText, color);
        p.setColor(QPalette::ButtonText, color);
        w->setPalette(p);
    }
    markChanged("ForeColor");
    m_date->update();
}

void InputFieldU4::setFont(const QFont& f)
{
    // The control's own font, set below, comes back here through its
    // QWidget: it is being applied already.
    if (m_applyingFont)
        return;
    applyFont(f);
    markChanged("Font");
}

void InputFieldU4::applyFont(const QFont& f)
{
    // While this is set, setFont ignores calls caused by the assignments below. It is put back on
    // every way out, an exception included.
    const QScopedValueRollback<bool> applying(m_applyingFont, true);
    QWidget::setFont(f);
    for (QWidget* w : {static_cast<QWidget*>(m_era), static_cast<QWidget*>(m_date),
                       static_cast<QWidget*>(m_age), static_cast<QWidget*>(m_unit)})
        w->setFont(f);
    // Has to follow the fonts, because it measures with font() and asks the era box for its size
    // hint.
    prs_SizeSet();
}

void InputFieldU4::setFontSize(double size)
{
    QFont f = font();
    f.setPointSizeF(size);
    // Goes straight to applyFont, so only FontSize is marked and not Font.
    applyFont(f);
    markChanged("FontSize");
}

QString InputFieldU4::Date_Format() const { return m_date->Format(); }
void InputFieldU4::setDate_Format(const QString& f)
{
    m_date->setFormat(f);
    markChanged("Date_Format");
}

int InputFieldU4::MaxLength() const
{
    // 32767 is QLineEdit's own upper limit and stands for no limit; the host sees and sets that as
    // 0.
    return m_date->maxLength() >= 32767 ? 0 : m_date->maxLength();
}

void InputFieldU4::setMaxLength(int value)
{
    m_date->setMaxLength(value > 0 ? value : 32767);
    markChanged("MaxLength");
}

// ---- layout

void InputFieldU4::placeParts()
{
    // The step from twips to pixels for all four parts. Setters change a rectangle and then call
    // this; a rectangle changed without it shows no effect.
    auto put = [](QWidget* w, const TwipRect& r) {
        w->setGeometry(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width), TwipsToPixels(r.height));
    };
    put(m_era, m_eraRect);
    put(m_date, m_dateRect);
    put(m_age, m_ageRect);
    put(m_unit, m_unitRect);
}

double InputFieldU4::TextWidth(const QString& str) const
{
    return double(PixelsToTwips(QFontMetrics(font()).horizontalAdvance(str)));
}

double InputFieldU4::TextHeight(const QString& str) const
{
    (void)str;
    // The height of one line in the field's font, whatever the text.
    return double(PixelsToTwips(QFontMetrics(font()).height()));
}

// Measures the parts anew for the current font and replaces their widths and heights, including
// those a host has set. The two pitches are kept.
void InputFieldU4::prs_SizeSet()
{
    // The era box is as wide as " 昭和   " in the new font, its drop-down
    // button included.
    m_eraRect.width = TextWidth(QStringLiteral(" 昭和   "));
    // A list box is as high as its font makes it.
    m_eraRect.height = double(PixelsToTwips(m_era->sizeHint().height()));
    // An empty box is made wide enough for a whole date; otherwise the text now shown, plus two
    // spaces, sets the width.
    const QString sample = m_date->Text().isEmpty() ? QStringLiteral(" ##年##月##日 ") : m_date->Text() + QStringLiteral("  ");
    // With the era box at 0, 1035 wide, and a pitch of 200, the date box starts at 1235.
    m_dateRect.left = m_eraRect.width + m_eraRect.left + m_datePitch;
    m_dateRect.height = m_eraRect.height;
    m_dateRect.width = TextWidth(sample);
    const double number = TextWidth(QStringLiteral(" 999 "));
    m_ageRect.top = m_eraRect.height + m_eraRect.top + m_agePitch;
    m_ageRect.height = m_eraRect.height;
    m_ageRect.width = number;
    // Needs the new top and width of the number, so it comes after them.
    placeUnitLabel(60);
    m_unitRect.height = m_eraRect.height;
    m_unitRect.width = number;
    placeParts();
}

void InputFieldU4::placeUnitLabel(double gap)
{
    // The unit follows the number on the same line: left 690, width 450 and gap 60 put it at 1200.
    m_unitRect.left = m_ageRect.left + m_ageRect.width + gap;
    m_unitRect.top = m_ageRect.top;
    placeParts();
}

void InputFieldU4::setGengouToDatePitch(int twips)
{
    // A negative pitch is passed over in silence, as is a height below 1; a negative width raises
    // an error through refuseValue.
    if (twips < 0)
        return;
    m_datePitch = twips;
    m_dateRect.left = m_eraRect.left + m_eraRect.width + twips;
    placeParts();
    markChanged("GengouToDatePitch");
}

void InputFieldU4::setGengouToAgePitch(int twips)
{
    if (twips < 0)
        return;
    m_agePitch = twips;
    m_ageRect.top = m_unitRect.top = m_eraRect.top + m_eraRect.height + twips;
    placeParts();
    markChanged("GengouToAgePitch");
}

int InputFieldU4::Gengo_Width() const { return qRound(m_eraRect.width); }

void InputFieldU4::setGengo_Width(int twips)
{
    if (twips < 0)
        refuseValue();
    m_eraRect.width = twips;
    // The date box moves along and keeps its pitch: at left 0, width 1200 and pitch 200 it starts
    // at 1400.
    m_dateRect.left = m_eraRect.left + m_eraRect.width + m_datePitch;
    placeParts();
    markChanged("Gengo_Width");
}

int InputFieldU4::Date_Width() const { return qRound(m_dateRect.width); }

void InputFieldU4::setDate_Width(int twips)
{
    if (twips < 0)
        refuseValue();
    m_dateRect.width = twips;
    placeParts();
    markChanged("Date_Width");
}

int InputFieldU4::Date_Height() const { return qRound(m_dateRect.height); }

void InputFieldU4::setDate_Height(int twips)
{
    if (twips < 1)
        return;
    m_dateRect.height = twips;
    placeParts();
    markChanged("Date_Height");
}

void InputFieldU4::setDate_Visible(bool on)
{
    m_dateVisible = on;
    m_date->setVisible(on);
    markChanged("Date_Visible");
}

int InputFieldU4::Age_Width() const { return qRound(m_ageRect.width); }

void InputFieldU4::setAge_Width(int twips)
{
    if (twips < 0)
        refuseValue();
    m_ageRect.width = twips;
    // Called after the number has its new width, from which the unit's left edge is worked out.
    placeUnitLabel(60);
    m_unitRect.width = twips;
    placeParts();
    markChanged("Age_Width");
}

int InputFieldU4::Age_Left() const { return qRound(m_ageRect.left); }

void InputFieldU4::setAge_Left(int twips)
{
    m_ageRect.left = twips;
    placeUnitLabel(60);
    markChanged("Age_Left");
}

int InputFieldU4::Age_Top() const { return qRound(m_ageRect.top); }

void InputFieldU4::setAge_Top(int twips)
{
    m_ageRect.top = m_unitRect.top = twips;
    placeParts();
    markChanged("Age_Top");
}

int InputFieldU4::Age_Height() const { return qRound(m_ageRect.height); }

void InputFieldU4::setAge_Height(int twips)
{
    if (twips < 1)
        return;
    m_ageRect.height = m_unitRect.height = twips;
    // Takes the pitch from where the number stands, so the next prs_SizeSet keeps that place: top
    // 560 below an era box 360 high at top 0 gives 200.
    m_agePitch = qRound(m_ageRect.top - (m_eraRect.height + m_eraRect.top));
    placeParts();
    markChanged("Age_Height");
}

void InputFieldU4::setAge_Visible(bool on)
{
    m_ageVisible = on;
    m_age->setVisible(on);
    m_unit->setVisible(on);
    markChanged("Age_Visible");
}

QString InputFieldU4::Gengo_List(int index) const
{
    return index >= 0 && index < m_era->count() ? m_era->itemText(index) : QString();
}

void InputFieldU4::setGengo_List(int index, const QString& era)
{
    // An index outside the list is ignored; nothing is appended and nothing is marked.
    if (index >= 0 && index < m_era->count()) {
        m_era->setItemText(index, era);
        markChanged("Gengo_List");
    }
}

int InputFieldU4::Gengo_ListIndex() const { return m_era->currentIndex(); }

void InputFieldU4::setGengo_ListIndex(int index)
{
    // -1 is allowed and means no entry. Anything lower is an error for the caller, while an index
    // past the end is ignored.
    if (index < -1)
        refuseValue();
    if (index <= m_era->count() - 1) {
        m_era->setCurrentIndex(index);
        markChanged("Gengo_ListIndex");
    }
}

int InputFieldU4::Gengo_ListCount() const { return m_era->count(); }

// ---- saved design data

void InputFieldU4::ReadProperties(const Platform::PropertyBag& bag)
{
    // Held until the method returns, as several calls below are setters that also mark properties
    // as changed.
    const Reading reading(this);
    using Platform::OleColor;
    auto read = [&bag](const QString& key, const QVariant& def) { return bag.ReadProperty(key, def); };
    auto key = [](const char* k) { return QString::fromUtf8(k); };
    setAge_BackColor(read(key("Age_BackColor"), ambientBackColor()).value<QColor>());
    m_agePitch = read(key("GengouToAgePitch"), 200).toInt();
    // A first value from the pitch; the saved Age_Top, read further down, replaces it.
    m_ageRect.top = m_unitRect.top = m_agePitch + m_eraRect.height;
    m_ageRect.height = m_unitRect.height = read(key("Age_Height"), 315.0).toDouble();
    setAge_Visible(read(key("Age_Visible"), true).toBool());
    m_ageRect.left = read(key("Age_Left"), 690.0).toDouble();
    m_ageRect.width = m_unitRect.width = read(key("Age_Width"), 450.0).toDouble();
    // Right after loading the unit label stands 50 to the right; every
    // later placement uses 60.
    m_unitRect.left = m_ageRect.width + m_ageRect.left + 50;
    m_causesValidation = read(key("CausesValidation"), true).toBool();
    m_dateAppearance = read(key("Date_Appearance"), 1).toInt() == 1 ? 1 : 0;
    m_dateBorderStyle = read(key("Date_BorderStyle"), 1).toInt() != 0 ? 1 : 0;
    applyDateLook();
    m_dateRect.height = read(key("Date_Height"), 360.0).toDouble();
    setDate_Visible(read(key("Date_Visible"), true).toBool());
    m_dateRect.width = read(key("Date_Width"), 1560.0).toDouble();
    const QColor boxes = read(key("DateGengo_BackColor"), ambientBackColor()).value<QColor>();
    paintBoxes(boxes);
    m_date->setFormat(read(key("Date_Format"), QString()).toString());
    m_mask = read(key("Mask"), QString()).toString();
    m_maskFormatDisp = read(key("MaskFormatDisp"), false).toBool();
    const QString dateText = read(key("DateText"), QString()).toString();
    m_date->setMask(QString());
    // The saved text goes in while no mask is in force, and the mask is then laid over it. With
    // MaskFormatDisp off the box gets neither here.
    if (m_maskFormatDisp) {
        m_date->setText(dateText);
        m_date->setMask(m_mask);
    }
    setOwnEnabled(read(key("Enabled"), true).toBool());
    // Kept apart from Enabled: a field saved while read-only has Enabled off, and this value tells
    // setReadOnly(false) whether to let input in again.
    m_savedEnabled = read(key("prblEnabeld"), true).toBool();
    m_errMsgDisp = read(key("ErrMsgDisp"), false).toBool();
    m_errMsgIcon = read(key("ErrMsgIcon"), 0).toInt();
    m_errMsgString = read(key("ErrMsgString"), QString()).toString();
    m_errMsgTitle = read(key("ErrMsgTitle"), QString()).toString();
    const QFont f = read(key("Font"), ambientFont()).value<QFont>();
    // The fonts are set one by one and not through applyFont, whose prs_SizeSet would overwrite
    // the saved widths and positions.
    QWidget::setFont(f);
    for (QWidget* w : {static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_era), static_cast<QWidget*>(m_age),
                       static_cast<QWidget*>(m_unit)})
        w->setFont(f);
    setForeColor(read(key("ForeColor"), ambientForeColor()).value<QColor>());
    m_eraRect.width = read(key("Gengo_Width"), 1035.0).toDouble();
    (void)read(key("Gengo_ListCount"), 0);       // the design list stays
    setGengou_Text(read(key("Gengo_Text"), QStringLiteral("昭和")).toString());
    m_datePitch = read(key("GengouToDatePitch"), 200).toInt();
    m_dateRect.left = m_datePitch + m_eraRect.width;
    m_emptyChk = read(key("EmptyChk"), true).toBool();
    m_enterErrCheck = read(key("EnterErrCheck"), false).toBool();
    m_enterSendTabKey = read(key("EnterSendTabKey"), false).toBool();
    // The flag only: the read-only look comes from the colours and Enabled.
    m_readOnly = read(key("prblReadOnly"), false).toBool();
    m_readOnlyBackColor = read(key("prlgRoBackColor"), OleColor(Platform::vbButtonFace)).value<QColor>();
    m_savedBackColor = read(key("prlgTextBackColor"), OleColor(Platform::vbWindowBackground)).value<QColor>();
    m_savedAppearance = read(key("prinAppearance"), 1).toInt();
    // The same flag under a second key; of the two values read, this later one stands.
    m_maskFormatDisp = read(key("prbl_MaskDisp"), false).toBool();
    // Has its own key because m_mask was filled directly above, without setMask, which would
    // otherwise have chosen the format.
    m_format = read(key("prst_FormatString"), QString()).toString();
    m_appearance = read(key("Appearance"), 1).toInt() == 1 ? 1 : 0;
    m_borderStyle = read(key("BorderStyle"), 0).toInt() != 0 ? 1 : 0;
    setBackColor(read(key("BackColor"), ambientBackColor()).value<QColor>());
    m_age->setText(read(key("Age"), QStringLiteral("999")).toString());
    m_ageRect.top = m_unitRect.top = read(key("Age_Top"), 560.0).toDouble();
    m_clipControls = read(key("ClipControls"), false).toBool();
    setMaxLength(read(key("MaxLength"), 0).toInt());
    // The rectangles were filled without moving anything, so the parts are placed once, when all
    // values are in.
    placeParts();
    update();
}

void InputFieldU4::WriteProperties(Platform::PropertyBag& bag) const
{
    using Platform::OleColor;
    // Keys and defaults here have to agree with those in ReadProperties; a default changed on one
    // side only could load as another value than the one saved.
    auto write = [&bag](const QString& key, const QVariant& v, const QVariant& def) { bag.WriteProperty(key, v, def); };
    auto key = [](const char* k) { return QString::fromUtf8(k); };
    write(key("Age_BackColor"), Age_BackColor(), ambientBackColor());
    write(key("GengouToAgePitch"), m_agePitch, 200);
    write(key("Age_Height"), float(m_ageRect.height), 315.0);
    write(key("Age_Visible"), m_ageVisible, true);
    write(key("Age_Left"), float(m_ageRect.left), 690.0);
    write(key("Age_Width"), float(m_ageRect.width), 450.0);
    write(key("BackColor"), BackColor(), ambientBackColor());
    write(key("CausesValidation"), m_causesValidation, true);
    write(key("Date_Appearance"), m_dateAppearance, 1);
    write(key("Date_BorderStyle"), m_dateBorderStyle, 1);
    write(key("Date_Height"), float(m_dateRect.height), 360.0);
    write(key("Date_Visible"), m_dateVisible, true);
    write(key("Date_Width"), float(m_dateRect.width), 1560.0);
    write(key("DateGengo_BackColor"), DateGengo_BackColor(), ambientBackColor());
    write(key("MaskFormatDisp"), m_maskFormatDisp, false);
    write(key("Mask"), m_mask, QString());
    write(key("Date_Format"), m_date->Format(), QString());
    write(key("DateText"), m_date->Text(), QString());
    write(key("prblEnabeld"), m_savedEnabled, true);
    write(key("Enabled"), m_ownEnabled, true);
    write(key("ErrMsgDisp"), m_errMsgDisp, false);
    write(key("ErrMsgIcon"), m_errMsgIcon, 0);
    write(key("ErrMsgString"), m_errMsgString, QString());
    write(key("ErrMsgTitle"), m_errMsgTitle, QString());
    write(key("Font"), font(), ambientFont());
    write(key("ForeColor"), ForeColor(), ambientForeColor());
    write(key("Gengo_Width"), float(m_eraRect.width), 1035.0);
    // Stored without naming a default, so the era is in the bag even when it is 昭和, the value
    // ReadProperties falls back on.
    bag.Set(key("Gengo_Text"), Gengou_Text());
    write(key("Gengo_ListCount"), m_era->count(), 0);
    if (m_era->count() > 0) {
        for (int i = 0; i < m_era->count(); ++i)
            write(QStringLiteral("List_%1").arg(i), m_era->itemText(i), QString());
        write(key("Gengo_ListIndex"), m_era->currentIndex(), 0);
    }
    write(key("GengouToDatePitch"), m_datePitch, 200);
    write(key("EmptyChk"), m_emptyChk, true);
    write(key("EnterErrCheck"), m_enterErrCheck, false);
    write(key("EnterSendTabKey"), m_enterSendTabKey, false);
    write(key("prblReadOnly"), m_readOnly, false);
    write(key("prlgRoBackColor"), m_readOnlyBackColor, OleColor(Platform::vbButtonFace));
    write(key("prlgTextBackColor"), m_savedBackColor, OleColor(Platform::vbWindowBackground));
    write(key("prinAppearance"), m_savedAppearance, 1);
    write(key("prbl_MaskDisp"), m_maskFormatDisp, false);
    write(key("prst_FormatString"), m_format, QString());
    write(key("Appearance"), m_appearance, 1);
    write(key("BorderStyle"), m_borderStyle, 0);
    write(key("ClipControls"), m_clipControls, false);
    write(key("MaxLength"), MaxLength(), 0);
    write(key("Age"), m_age->text(), QStringLiteral("999"));
    write(key("Age_Top"), float(m_ageRect.top), 560.0);
}

} // namespace InputFieldCtl
