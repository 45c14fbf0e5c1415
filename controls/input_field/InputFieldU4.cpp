#include "InputFieldU4.h"

#include "Clock.h"
#include "Era.h"
#include "Format.h"
#include "InputFieldH1.h"
#include "KeyCodes.h"
#include "MaskEdit.h"
#include "NumericText.h"
#include "Twips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>

namespace InputFieldCtl {

using Platform::PixelsToTwips;
using Platform::TwipsToPixels;

namespace {

const QDate kZeroDate(1899, 12, 30);

QFont designFont()
{
    QFont f(QStringLiteral("IPAMincho"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(12);
    return f;
}

// A date as the field recognises it: western text, or an era text.
std::optional<QDate> recognise(const QString& text)
{
    if (Common::IsDate(text))
        return Common::ParseDateText(text);
    return Common::ParseEraDate(text);
}

} // namespace

// ---------------------------------------------------------------- era box

EraCombo::EraCombo(InputFieldU4* owner, QWidget* parent)
    : QComboBox(parent), m_owner(owner)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
}

void EraCombo::setFreeText(const QString& text)
{
    setCurrentIndex(-1);
    setPlaceholderText(text);
}

QString EraCombo::eraText() const
{
    return currentIndex() >= 0 ? currentText() : placeholderText();
}

void EraCombo::keyPressEvent(QKeyEvent* event)
{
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

void EraCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    emit m_owner->GengouGotFocus();
}

void EraCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    emit m_owner->GengouLostFocus();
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
    QWidget::setFont(designFont());
    m_era = new EraCombo(this, this);
    m_era->setObjectName(QStringLiteral("cmb_Tab2_Geng_1"));
    m_era->addItems({QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和"),
                     QStringLiteral("大正"), QStringLiteral("明治")});
    m_era->setCurrentIndex(0);
    m_era->setFont(designFont());
    m_era->setGeometry(0, 0, TwipsToPixels(1000), TwipsToPixels(360));

    m_date = new MaskEdit(this, this);
    m_date->setObjectName(QStringLiteral("msk_Tab2_Data_1"));
    m_date->setFont(designFont());
    m_date->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_date->setGeometry(TwipsToPixels(1200), 0, TwipsToPixels(1560), TwipsToPixels(360));

    m_age = new QLabel(QStringLiteral("999"), this);
    m_age->setObjectName(QStringLiteral("lbl_Tab2_Nenrei_1"));
    m_age->setFont(designFont());
    m_age->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_age->setGeometry(TwipsToPixels(510), TwipsToPixels(560), TwipsToPixels(450), TwipsToPixels(315));
    m_unit = new QLabel(QStringLiteral("才"), this);
    m_unit->setObjectName(QStringLiteral("lbl_Tab2_sai1"));
    m_unit->setFont(designFont());
    m_unit->setGeometry(TwipsToPixels(1020), TwipsToPixels(560), TwipsToPixels(360), TwipsToPixels(315));

    setTabOrder(m_era, m_date);
    setFocusProxy(m_era);
    setFocusPolicy(Qt::StrongFocus);

    m_readOnlyBackColor = QApplication::palette().color(QPalette::Button);
    m_savedBackColor = m_date->backColor();

    connect(m_era, &QComboBox::currentIndexChanged, this, [this] { emit GengouChange(); });
    connect(m_era, &QComboBox::activated, this, [this] { emit GengouClick(); });
    connect(m_date, &MaskEdit::ValidationError, this,
            [this](QString& text, int& pos) { emit DateValidationError(text, pos); });
    resize(TwipsToPixels(2760), TwipsToPixels(900));
}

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
    const int i = m_era->findText(era);
    if (i >= 0) {
        m_era->setPlaceholderText(QString());
        m_era->setCurrentIndex(i);
    } else {
        m_era->setFreeText(era);
    }
}

QString InputFieldU4::DateText() const
{
    return Gengou_Text() + m_date->Text();
}

QString InputFieldU4::ClipText() const
{
    return m_date->ClipText();
}

void InputFieldU4::setClipText(const QString& text)
{
    m_date->setMaskedText(text);
}

QString InputFieldU4::displayFormat() const
{
    return m_format;
}

void InputFieldU4::writeDate(const QDate& date)
{
    setGengou_Text(Common::Format(date, QStringLiteral("ggg")));
    if (m_date->Mask().isEmpty() && !m_mask.isEmpty())
        m_date->setMask(m_mask);
    m_date->setMaskedText(Common::Format(date, displayFormat()));
}

QDate InputFieldU4::dt_Date() const
{
    return Common::ParseEraDate(DateText()).value_or(kZeroDate);
}

void InputFieldU4::setDt_Date(const QDate& date)
{
    writeDate(date);
}

void InputFieldU4::setDateText(const QString& value)
{
    if (value.isEmpty()) {
        const QString mask = m_date->Mask();
        m_date->setMask(QString());
        m_date->setText(QString());
        m_date->setMask(mask);
        return;
    }
    if (const auto d = recognise(value))
        writeDate(*d);
}

QString InputFieldU4::Age() const
{
    return m_age->text();
}

void InputFieldU4::setAge(const QString& age)
{
    const bool ok = !age.trimmed().isEmpty() && Common::IsNumeric(age);
    m_age->setText(ok ? age : QString());
}

void InputFieldU4::setMask(const QString& mask)
{
    // A leading era name is refused, as is any shape but the four below.
    QString rest = mask;
    if (!mask.trimmed().isEmpty() && !mask.startsWith(QLatin1Char('#'))) {
        const int hash = int(mask.indexOf(QLatin1Char('#')));
        if (hash > 0) {
            const QString head = mask.left(hash);
            for (int i = 0; i < m_era->count(); ++i)
                if (m_era->itemText(i).trimmed() == head)
                    return;
        }
    }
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
        if (m_maskFormatDisp)
            m_date->setMask(mask);
        if (mask.isEmpty()) {
            m_date->setMask(QString());
            m_date->setText(QString());
        }
        return;
    }
}

void InputFieldU4::setMaskFormatDisp(bool on)
{
    m_maskFormatDisp = on;
    if (on) {
        m_date->setMask(m_mask);
    } else {
        m_date->setMask(QString());
        m_date->setText(QString());
    }
}

bool InputFieldU4::prf_DateCheck()
{
    if (m_date->ClipText().trimmed().isEmpty())
        return true;
    QString dateText = m_date->Text();
    dateText.remove(m_date->PromptChar());
    const auto d = Common::ParseEraDate(Gengou_Text() + dateText);
    if (!d)
        return false;
    writeDate(*d);
    return true;
}

int InputFieldU4::pufn_Age(const QDate& birthDay) const
{
    return Common::Age(birthDay, Common::Clock::Today());
}

long InputFieldU4::pufn_PutAndCalcAge(const QString& sDate) const
{
    const auto d = recognise(sDate);
    return d ? long(pufn_Age(*d)) : 0L;
}

bool InputFieldU4::CheckDate()
{
    if (m_date->ClipText().trimmed().isEmpty())
        return !m_emptyChk;
    if (!prf_DateCheck())
        return false;
    const QDate d = dt_Date();
    const int age = pufn_Age(d);
    m_age->setText(age >= 0 ? QString::number(age) : QString());
    return true;
}

bool InputFieldU4::CheckAge()
{
    if (m_date->ClipText().trimmed().isEmpty())
        return !m_emptyChk;
    if (!prf_DateCheck())
        return false;
    const long age = pufn_PutAndCalcAge(DateText());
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
    switch (keyCode) {
    case 40: case 38: change = true; break;
    case 9: break;
    case 13: case 112: case 115: case 116: toDate = true; break;
    case 122: case 123: case 33: case 34: break;
    default: keyCode = 0; break;
    }
    if (keyCode != 0)
        emit GengouKeyDown(keyCode, shift);
    if (keyCode != 0) {
        if (change)
            m_era->QComboBox::setCurrentIndex(std::clamp(m_era->currentIndex() + (keyCode == 40 ? 1 : -1),
                                                         0, m_era->count() - 1));
        if (toDate)
            m_date->setFocus(Qt::TabFocusReason);
    }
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

void InputFieldU4::eraKeyUp(QKeyEvent* event)
{
    int keyCode = Platform::VirtualKeyOf(event);
    int shift = Platform::ShiftStateOf(event);
    InputFieldH1::prf_KeyDelCheck(keyCode, shift, 1);
    switch (keyCode) {
    case 40: case 13: case 9: case 38: case 112: case 115: case 116: case 122: case 123: break;
    default: keyCode = 0; break;
    }
    if (keyCode != 0)
        emit GengouKeyUp(keyCode, shift);
    event->accept();
}

void InputFieldU4::innerKeyDown(int& keyCode, int shift)
{
    emit DateKeyDown(keyCode, shift);
    if (keyCode != 13)
        return;
    if (m_enterErrCheck && !CheckDate()) {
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
    for (const QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digits += c;
    text = digits;
}

void InputFieldU4::innerGotFocus()
{
    if (!m_maskFormatDisp && m_date->ClipText().trimmed().isEmpty())
        m_date->setMask(m_mask);
    if (!m_date->ClipText().trimmed().isEmpty())
        pusb_SetFocus(m_date);
    else
        m_date->setCursorPosition(0);
    emit DateGotFocus();
}

void InputFieldU4::innerLostFocus()
{
    bool cancel = false;
    emit DateValidate(cancel);
    if (cancel) {
        m_date->setFocus();
        return;
    }
    if (!m_maskFormatDisp && m_date->ClipText().trimmed().isEmpty()) {
        m_date->setMask(QString());
        m_date->setText(QString());
    }
    emit DateLostFocus();
}

void InputFieldU4::TextHanten()
{
    if (m_date->Text().isEmpty() || !m_ownEnabled || !m_date->isEnabled())
        return;
    m_date->setFocus();
    m_date->setSelection(0, int(m_date->Text().size()));
}

// ---- read-only, enabling and colours

void InputFieldU4::paintBoxes(const QColor& back)
{
    m_date->setLook(m_date->border(), back, m_date->foreColor());
    m_era->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; }").arg(back.name()));
}

void InputFieldU4::setOwnEnabled(bool value)
{
    m_ownEnabled = value;
    m_date->setInputBlocked(!value);
    m_era->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
    m_era->setAttribute(Qt::WA_TransparentForMouseEvents, !value);
    if (!value && m_era->hasFocus())
        m_era->clearFocus();
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void InputFieldU4::setReadOnly(bool value)
{
    const bool was = m_readOnly;
    m_readOnly = value;
    if (value) {
        // Only the switch from off to on remembers what to give back.
        if (!was) {
            m_savedBackColor = m_date->backColor();
            m_savedAppearance = Date_Appearance();
            m_savedEnabled = m_ownEnabled;
        }
        paintBoxes(m_readOnlyBackColor);
        m_date->setLook(InnerEdit::borderFlat, m_date->backColor(), m_date->foreColor());
        setOwnEnabled(false);
    } else if (was) {
        paintBoxes(m_savedBackColor);
        m_date->setLook(m_savedAppearance ? InnerEdit::border3D : InnerEdit::borderFlat, m_date->backColor(),
                        m_date->foreColor());
        setOwnEnabled(m_savedEnabled);
    }
}

void InputFieldU4::setReadOnlyBackColor(const QColor& color)
{
    m_readOnlyBackColor = color;
    if (m_readOnly)
        paintBoxes(color);
}

void InputFieldU4::setEnabled(bool value)
{
    if (m_readOnly)
        return;
    setOwnEnabled(value);
    m_savedEnabled = value;
}

int InputFieldU4::Date_Appearance() const
{
    return m_date->border() == InnerEdit::borderFlat ? 0 : 1;
}

void InputFieldU4::setDate_Appearance(int value)
{
    if (m_readOnly)
        return;
    m_date->setLook(value == 1 ? InnerEdit::border3D : InnerEdit::borderFlat, m_date->backColor(),
                    m_date->foreColor());
}

QColor InputFieldU4::DateGengo_BackColor() const
{
    return m_date->backColor();
}

void InputFieldU4::setDateGengo_BackColor(const QColor& color)
{
    paintBoxes(color);
    m_savedBackColor = color;
}

QColor InputFieldU4::Age_BackColor() const
{
    return m_age->palette().color(QPalette::Window);
}

void InputFieldU4::setAge_BackColor(const QColor& color)
{
    for (QLabel* l : {m_age, m_unit}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, color);
        l->setPalette(p);
    }
}

QColor InputFieldU4::ForeColor() const
{
    return m_date->foreColor();
}

void InputFieldU4::setForeColor(const QColor& color)
{
    m_date->setLook(m_date->border(), m_date->backColor(), color);
    for (QWidget* w : {static_cast<QWidget*>(m_era), static_cast<QWidget*>(m_age), static_cast<QWidget*>(m_unit)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, color);
        p.setColor(QPalette::WindowText, color);
        p.setColor(QPalette::ButtonText, color);
        w->setPalette(p);
    }
}

void InputFieldU4::setFont(const QFont& f)
{
    QWidget::setFont(f);
    for (QWidget* w : {static_cast<QWidget*>(m_era), static_cast<QWidget*>(m_date),
                       static_cast<QWidget*>(m_age), static_cast<QWidget*>(m_unit)})
        w->setFont(f);
    prs_SizeSet();
}

void InputFieldU4::setFontSize(double size)
{
    QFont f = font();
    f.setPointSizeF(size);
    setFont(f);
}

QString InputFieldU4::Date_Format() const { return m_date->Format(); }
void InputFieldU4::setDate_Format(const QString& f) { m_date->setFormat(f); }

int InputFieldU4::MaxLength() const
{
    return m_date->maxLength() >= 32767 ? 0 : m_date->maxLength();
}

void InputFieldU4::setMaxLength(int value)
{
    m_date->setMaxLength(value > 0 ? value : 32767);
}

// ---- layout

void InputFieldU4::prs_SizeSet()
{
    const QFontMetrics fm(font());
    const int arrow = m_era->sizeHint().width() - QFontMetrics(m_era->font()).horizontalAdvance(m_era->currentText());
    // The era box is as wide as " 昭和   " (plus its drop-down button here).
    m_era->resize(fm.horizontalAdvance(QStringLiteral(" 昭和   ")) + std::max(arrow / 2, 0), m_era->height());
    const QString sample = m_date->Text().isEmpty() ? QStringLiteral(" ##年##月##日 ") : m_date->Text() + QStringLiteral("  ");
    m_date->setGeometry(m_era->x() + m_era->width() + TwipsToPixels(m_datePitch), m_date->y(),
                        fm.horizontalAdvance(sample), m_era->height());
    const int number = fm.horizontalAdvance(QStringLiteral(" 999 "));
    m_age->setGeometry(m_age->x(), m_era->y() + m_era->height() + TwipsToPixels(m_agePitch), number, m_era->height());
    placeUnitLabel(60);
    m_unit->resize(number, m_era->height());
}

void InputFieldU4::placeUnitLabel(int gap)
{
    m_unit->move(m_age->x() + m_age->width() + TwipsToPixels(gap), m_age->y());
}

void InputFieldU4::setGengouToDatePitch(int twips)
{
    if (twips < 0)
        return;
    m_datePitch = twips;
    m_date->move(m_era->x() + m_era->width() + TwipsToPixels(twips), m_date->y());
}

void InputFieldU4::setGengouToAgePitch(int twips)
{
    if (twips < 0)
        return;
    m_agePitch = twips;
    const int top = m_era->y() + m_era->height() + TwipsToPixels(twips);
    m_age->move(m_age->x(), top);
    m_unit->move(m_unit->x(), top);
}

int InputFieldU4::Gengo_Width() const { return PixelsToTwips(m_era->width()); }

void InputFieldU4::setGengo_Width(int twips)
{
    m_era->resize(TwipsToPixels(twips), m_era->height());
    m_date->move(m_era->x() + m_era->width() + TwipsToPixels(m_datePitch), m_date->y());
}

int InputFieldU4::Date_Width() const { return PixelsToTwips(m_date->width()); }
void InputFieldU4::setDate_Width(int twips) { m_date->resize(TwipsToPixels(twips), m_date->height()); }
int InputFieldU4::Date_Height() const { return PixelsToTwips(m_date->height()); }

void InputFieldU4::setDate_Height(int twips)
{
    if (twips >= 1)
        m_date->resize(m_date->width(), TwipsToPixels(twips));
}

void InputFieldU4::setDate_Visible(bool on)
{
    m_dateVisible = on;
    m_date->setVisible(on);
}

int InputFieldU4::Age_Width() const { return PixelsToTwips(m_age->width()); }

void InputFieldU4::setAge_Width(int twips)
{
    m_age->resize(TwipsToPixels(twips), m_age->height());
    placeUnitLabel(60);
    m_unit->resize(m_age->width(), m_unit->height());
}

int InputFieldU4::Age_Left() const { return PixelsToTwips(m_age->x()); }

void InputFieldU4::setAge_Left(int twips)
{
    m_age->move(TwipsToPixels(twips), m_age->y());
    placeUnitLabel(60);
}

int InputFieldU4::Age_Top() const { return PixelsToTwips(m_age->y()); }

void InputFieldU4::setAge_Top(int twips)
{
    m_age->move(m_age->x(), TwipsToPixels(twips));
    m_unit->move(m_unit->x(), m_age->y());
}

int InputFieldU4::Age_Height() const { return PixelsToTwips(m_age->height()); }

void InputFieldU4::setAge_Height(int twips)
{
    if (twips < 1)
        return;
    m_age->resize(m_age->width(), TwipsToPixels(twips));
    m_unit->resize(m_unit->width(), m_age->height());
    m_agePitch = PixelsToTwips(m_age->y() - (m_era->height() + m_era->y()));
}

void InputFieldU4::setAge_Visible(bool on)
{
    m_ageVisible = on;
    m_age->setVisible(on);
    m_unit->setVisible(on);
}

QString InputFieldU4::Gengo_List(int index) const
{
    return index >= 0 && index < m_era->count() ? m_era->itemText(index) : QString();
}

void InputFieldU4::setGengo_List(int index, const QString& era)
{
    if (index >= 0 && index < m_era->count())
        m_era->setItemText(index, era);
}

int InputFieldU4::Gengo_ListIndex() const { return m_era->currentIndex(); }

void InputFieldU4::setGengo_ListIndex(int index)
{
    if (index <= m_era->count() - 1 && index >= -1)
        m_era->setCurrentIndex(index);
}

int InputFieldU4::Gengo_ListCount() const { return m_era->count(); }

} // namespace InputFieldCtl
