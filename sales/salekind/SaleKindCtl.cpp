#include "SaleKindCtl.h"

#include "ChoiceList.h"
#include "ComError.h"
#include "ErrorReport.h"
#include "Conversions.h"
#include "KeyCodes.h"
#include "MousePointer.h"
#include "OleColor.h"
#include "OwnConnection.h"
#include "PropertyBag.h"
#include "SlipRecords.h"
#include "SysCommon.h"
#include "Trim.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>
#include <QSignalBlocker>
#include <QTimer>

namespace SaleKindCtl {

using Platform::TwipsToPixels;

namespace {

const QString kGetList = QStringLiteral("SaleKind.SaleKindB1.PRFGetList");

// The list of a drop-down that tells when it opens.
class DropList : public Platform::ChoiceList {
public:
    explicit DropList(SaleKindU1* owner) : Platform::ChoiceList(owner), m_owner(owner) {}
    void showPopup() override
    {
        QMetaObject::invokeMethod(m_owner, "DropDown");
        QComboBox::showPopup();
    }

private:
    SaleKindU1* m_owner;
};

} // namespace

SaleKindU1::SaleKindU1(QWidget* parent) : SlipControlsApi::SaleKindU1(parent)
{
    const QFont font(QStringLiteral("ＭＳ ゴシック"), 12);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Platform::OleColor(0x00E0E0E0));
    setPalette(p);
    xLabel1 = new QLabel(QStringLiteral("販売区分"), this);
    xLabel1->setObjectName(QStringLiteral("xLabel1"));
    xLabel1->setFont(font);
    xLabel1->setAlignment(Qt::AlignCenter);
    xLabel1->setFrameShape(QFrame::Panel);
    xLabel1->setFrameShadow(QFrame::Raised);
    xLabel1->setGeometry(TwipsToPixels(30), TwipsToPixels(50), TwipsToPixels(1110), TwipsToPixels(360));
    Cmb_Hanbai_Kbn = new DropList(this);
    Cmb_Hanbai_Kbn->setObjectName(QStringLiteral("Cmb_Hanbai_Kbn"));
    Cmb_Hanbai_Kbn->setFont(font);
    Cmb_Hanbai_Kbn->setGeometry(TwipsToPixels(1200), TwipsToPixels(50), TwipsToPixels(2000), TwipsToPixels(360));
    Cmb_Hanbai_Kbn->setContextMenuPolicy(Qt::NoContextMenu);
    Cmb_Hanbai_Kbn->installEventFilter(this);
    // The open list is part of the box: Enter there picks the entry and is
    // the box's Enter, Tab picks it and leaves, a key let go is the box's.
    m_listView = Cmb_Hanbai_Kbn->view();
    m_listView->installEventFilter(this);
    setFocusProxy(Cmb_Hanbai_Kbn);
    Cmb_Hanbai_Kbn->setAttribute(Qt::WA_InputMethodEnabled, false);  // IMEMode 3
    resize(TwipsToPixels(3600), TwipsToPixels(450));
    setMouseTracking(true);
    // The clerk's choice takes the code at once, without a change mark.
    connect(Cmb_Hanbai_Kbn, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_code = qint16(Cmb_Hanbai_Kbn->itemData(index).toInt());
    });
    connect(Cmb_Hanbai_Kbn, &QComboBox::currentTextChanged, this, [this] { emit Change(); });
}

void SaleKindU1::setHanbai_kbn(int code)
{
    m_code = code;
    emit PropertyChanged(QStringLiteral("Hanbai_kbn"));
    ShowCode();
}

void SaleKindU1::Clear()
{
    Cmb_Hanbai_Kbn->clear();
    m_newIndex = -1;
    PRFGetList();
}

int SaleKindU1::ListCount() const { return Cmb_Hanbai_Kbn->count(); }

qint16 SaleKindU1::ShowCode()
{
    for (int i = 0; i < Cmb_Hanbai_Kbn->count(); ++i)
        if (Cmb_Hanbai_Kbn->itemData(i).toInt() == m_code) {
            // Shown by its text: of two entries of one name the first is shown.
            Cmb_Hanbai_Kbn->setCurrentText(Cmb_Hanbai_Kbn->itemText(i));
            Cmb_Hanbai_Kbn->update();
            return 0;
        }
    return 1;
}

Runtime::OwnConnection SaleKindU1::Connect()
{
    // No command time-out of its own: the provider's default stays.
    auto own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer, 30, Runtime::kProviderCommandTimeout);
    if (!own) {
        SysCommon::SysCommonC1 sys;
        sys.MSGDSP(QStringLiteral("11004"), {}, QStringLiteral("SaleKind.SaleKindU1.Connect"));
    }
    return own;
}

QVariant SaleKindU1::PRFGetList()
{
    SysCommon::SysCommonC1 sys;
    auto own = Connect();
    // After a failed opening the load goes on with the connection unopened:
    // the read fails on it with the error of a closed connection.
    if (!own)
        own.connection = Runtime::NewConnection();
    try {
        Records::Rows rows = SlipRecords::OpenSaleKinds(*own.connection);
        int n = 0;
        for (; !rows.Eof(); rows.MoveNext()) {
            const QString name = rows.IsNull(1) ? QString() : Common::Trim(rows.Text(1));
            const QString code = rows.Text(0);
            // The name is listed first: a code that is Null, text or out of
            // range fails the read with its entry already in the list.
            Cmb_Hanbai_Kbn->addItem(name);
            m_newIndex = Cmb_Hanbai_Kbn->count() - 1;
            const qint16 value = Common::CInt(code);
            // The code goes with the entry just added, wherever the list stood.
            Cmb_Hanbai_Kbn->setItemData(m_newIndex, int(value));
            ++n;
        }
        rows.Close();
        Cmb_Hanbai_Kbn->setCurrentIndex(-1);
        if (n == 0)
            sys.MSGDSP(QStringLiteral("50035"), {}, kGetList);
        return {};
    } catch (const std::exception& e) {
        const Ado::Errors& errors = own.connection->State() == Ado::adStateOpen ? own.connection->errors() : own.errors;
        if (const auto* ce = dynamic_cast<const Platform::ComError*>(&e))
            sys.setErrObject(Runtime::DbErrObject(*ce, errors));
        else if (const auto* ve = dynamic_cast<const Common::ValueError*>(&e))
            sys.setErrObject(ve->Number(), ve->Description(), kGetList);
        else
            sys.setErrObject(-1, QString::fromUtf8(e.what()), kGetList);
        // The entries read stay listed, none of them chosen: the box shows
        // nothing until the code is set or the clerk picks one.
        Cmb_Hanbai_Kbn->setCurrentIndex(-1);
        sys.DBERRDSP(QStringLiteral("11001"), errors, {}, kGetList);
        return QVariant::fromValue(qint16(-1));
    }
}

QString SaleKindU1::List(int index) const { return Cmb_Hanbai_Kbn->itemText(index); }

void SaleKindU1::setList(int index, const QString& text)
{
    if (index < 0)
        return;
    if (index >= Cmb_Hanbai_Kbn->count())
        throw Platform::ComError(381, QStringLiteral("インデックスが有効範囲にありません。"), QStringLiteral("SaleKind"));
    Cmb_Hanbai_Kbn->setItemText(index, text);
    emit PropertyChanged(QStringLiteral("List"));
}

void SaleKindU1::AddItem(const QString& text, const QVariant& index)
{
    // The first entry of an empty list is not chosen by being added: the
    // list shows nothing and tells no change.
    const bool wasEmpty = Cmb_Hanbai_Kbn->count() == 0;
    const QSignalBlocker quiet(wasEmpty ? Cmb_Hanbai_Kbn : nullptr);
    if (index.isValid()) {
        // A position beyond the entries is the list's own error.
        const int at = index.toInt();
        if (at < 0 || at > Cmb_Hanbai_Kbn->count())
            throw Platform::ComError(5, Platform::InvalidArgumentText(), QStringLiteral("SaleKind"));
        Cmb_Hanbai_Kbn->insertItem(at, text);
        m_newIndex = at;
    } else {
        Cmb_Hanbai_Kbn->addItem(text);
        m_newIndex = Cmb_Hanbai_Kbn->count() - 1;
    }
    if (wasEmpty)
        Cmb_Hanbai_Kbn->setCurrentIndex(-1);
}

qint32 SaleKindU1::ItemData(int) const
{
    // No entry selected: no code, told as -1.
    const int i = Cmb_Hanbai_Kbn->currentIndex();
    return i < 0 ? -1 : Cmb_Hanbai_Kbn->itemData(i).toInt();
}

void SaleKindU1::setItemData(int index, qint32 value)
{
    if (index < 0 || index >= Cmb_Hanbai_Kbn->count())
        throw Platform::ComError(381, QStringLiteral("インデックスが有効範囲にありません。"), QStringLiteral("SaleKind"));
    Cmb_Hanbai_Kbn->setItemData(index, value);
    emit PropertyChanged(QStringLiteral("ItemData"));
}

int SaleKindU1::ListIndex() const { return Cmb_Hanbai_Kbn->currentIndex(); }

void SaleKindU1::setListIndex(int index)
{
    if (index >= -1 && index < Cmb_Hanbai_Kbn->count())
        Cmb_Hanbai_Kbn->setCurrentIndex(index);
    emit PropertyChanged(QStringLiteral("ListIndex"));
}

QString SaleKindU1::Text() const { return Cmb_Hanbai_Kbn->currentText(); }

void SaleKindU1::setText(const QString& text)
{
    Cmb_Hanbai_Kbn->setCurrentText(text);
    emit PropertyChanged(QStringLiteral("Text"));
}

void SaleKindU1::setEnabled(bool enabled)
{
    m_settingEnabled = true;
    QWidget::setEnabled(enabled);
    m_settingEnabled = false;
    m_ownEnabled = Enabled();
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void SaleKindU1::changeEvent(QEvent* event)
{
    SlipControlsApi::SaleKindU1::changeEvent(event);
    // Set through the QWidget interface: marked when the control's own
    // state changed, not when a parent was enabled or disabled.
    if (event->type() == QEvent::EnabledChange && !m_settingEnabled && Enabled() != m_ownEnabled) {
        m_ownEnabled = Enabled();
        emit PropertyChanged(QStringLiteral("Enabled"));
    }
}

void SaleKindU1::resizeEvent(QResizeEvent* event)
{
    SlipControlsApi::SaleKindU1::resizeEvent(event);
    emit Resize();
}

void SaleKindU1::mouseMoveEvent(QMouseEvent* event)
{
    SlipControlsApi::SaleKindU1::mouseMoveEvent(event);
    // A move over a part (the list, the caption) reaches the surface only
    // because the part does not track the mouse: it is the part's, not the
    // surface's.
    if (childAt(event->position().toPoint()))
        return;
    int button = 0;
    if (event->buttons() & Qt::LeftButton) button |= 1;
    if (event->buttons() & Qt::RightButton) button |= 2;
    if (event->buttons() & Qt::MiddleButton) button |= 4;
    int shift = Platform::ShiftStateOf(event->modifiers());
    double x = double(Platform::PixelsToTwips(qRound(event->position().x())));
    double y = double(Platform::PixelsToTwips(qRound(event->position().y())));
    emit MouseMove(button, shift, x, y);
}

void SaleKindU1::InitProperties()
{
    resize(TwipsToPixels(2050), TwipsToPixels(450));
    Cmb_Hanbai_Kbn->resize(TwipsToPixels(2000), Cmb_Hanbai_Kbn->height());
    if (Cmb_Hanbai_Kbn->count() > 0)
        Cmb_Hanbai_Kbn->setCurrentIndex(0);
}

void SaleKindU1::enterKey()
{
    const int i = Cmb_Hanbai_Kbn->currentIndex();
    // With no entry chosen there is no code to take; the leave rule keeps
    // the focus in the list.
    setHanbai_kbn(i < 0 ? -1 : qint16(Cmb_Hanbai_Kbn->itemData(i).toInt()));
    if (i >= 0)
        emit NextControl();
}

void SaleKindU1::keyReleased(QKeyEvent* k)
{
    // A key held down repeats its press, not its release.
    if (k->isAutoRepeat())
        return;
    int code = Platform::VirtualKeyOf(k);
    int shift = Platform::ShiftStateOf(k);
    emit KeyUp(code, shift);
}

bool SaleKindU1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listView && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyRelease) {
            keyReleased(k);
            return false;
        }
        const bool enter = Platform::VirtualKeyOf(k) == Platform::vkReturn;
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (!enter && !tab)
            return false;
        const int row = m_listView->currentIndex().row();
        if (row >= 0 && row != Cmb_Hanbai_Kbn->currentIndex()) {
            Cmb_Hanbai_Kbn->setCurrentIndex(row);
            // The entry picked is the clerk's choice, as a click on it.
            emit Cmb_Hanbai_Kbn->activated(row);
        }
        Cmb_Hanbai_Kbn->hidePopup();
        if (enter)
            enterKey();
        else
            QCoreApplication::postEvent(Cmb_Hanbai_Kbn, new QKeyEvent(QEvent::KeyPress, k->key(), k->modifiers()));
        return true;
    }
    if (watched != Cmb_Hanbai_Kbn)
        return SlipControlsApi::SaleKindU1::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (Platform::VirtualKeyOf(k) == Platform::vkReturn) {
            enterKey();
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease:
        keyReleased(static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        return false;
    case QEvent::FocusOut: {
        // The list's own pop-up, or a box over the window (another window
        // taking the activation), is no leaving the list.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (Cmb_Hanbai_Kbn->currentText().isEmpty() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason) {
            setHanbai_kbn(-1);
            QTimer::singleShot(0, this, [this] {
                if (Cmb_Hanbai_Kbn->isEnabled() && Cmb_Hanbai_Kbn->isVisible())
                    Cmb_Hanbai_Kbn->setFocus();
            });
        }
        return false;
    }
    default:
        return false;
    }
}

// ---- appearance ------------------------------------------------------------

QColor SaleKindU1::BackColor() const { return palette().color(QPalette::Window); }

void SaleKindU1::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

QColor SaleKindU1::ForeColor() const { return palette().color(QPalette::WindowText); }

void SaleKindU1::setForeColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void SaleKindU1::setBackStyle(int style)
{
    m_backStyle = style;
    // Transparent: the host shows through around the caption and the list.
    setAutoFillBackground(style != 0);
    update();
    emit PropertyChanged(QStringLiteral("BackStyle"));
}

void SaleKindU1::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void SaleKindU1::setMouseIcon(const QPixmap& icon)
{
    m_mouseIcon = icon;
    applySurfacePointer();
    emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void SaleKindU1::applySurfacePointer() { Platform::ApplyMousePointer(this, m_surfacePointer, m_mouseIcon); }

QFont SaleKindU1::Font() const { return Cmb_Hanbai_Kbn->font(); }

void SaleKindU1::setFont(const QFont& font)
{
    QWidget::setFont(font);
    xLabel1->setFont(font);
    Cmb_Hanbai_Kbn->setFont(font);
    emit PropertyChanged(QStringLiteral("Font"));
}

double SaleKindU1::FontSize() const { return Cmb_Hanbai_Kbn->font().pointSizeF(); }

void SaleKindU1::setFontSize(double points)
{
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(xLabel1), static_cast<QWidget*>(Cmb_Hanbai_Kbn)}) {
        QFont f = w->font();
        f.setPointSizeF(points);
        w->setFont(f);
    }
    emit PropertyChanged(QStringLiteral("FontSize"));
}

void SaleKindU1::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    Platform::ApplyMousePointer(Cmb_Hanbai_Kbn, pointer);
    emit PropertyChanged(QStringLiteral("MousePointer"));
}

void SaleKindU1::setIMEMode(int mode)
{
    m_imeMode = mode;
    Cmb_Hanbai_Kbn->setAttribute(Qt::WA_InputMethodEnabled, !(mode == 2 || mode == 3));
    emit PropertyChanged(QStringLiteral("IMEMode"));
}

void SaleKindU1::setWhatsThisHelpID(qint32 id)
{
    m_whatsThisHelpID = id;
    emit PropertyChanged(QStringLiteral("WhatsThisHelpID"));
}

int SaleKindU1::cmb_Height() const { return Platform::PixelsToTwips(Cmb_Hanbai_Kbn->height()); }

void SaleKindU1::setCmb_Height(int twips)
{
    Cmb_Hanbai_Kbn->resize(Cmb_Hanbai_Kbn->width(), TwipsToPixels(twips));
    emit PropertyChanged(QStringLiteral("cmb_Height"));
}

int SaleKindU1::cmb_Width() const { return Platform::PixelsToTwips(Cmb_Hanbai_Kbn->width()); }

void SaleKindU1::setCmb_Width(int twips)
{
    Cmb_Hanbai_Kbn->resize(TwipsToPixels(twips), Cmb_Hanbai_Kbn->height());
    emit PropertyChanged(QStringLiteral("cmb_Width"));
}

QColor SaleKindU1::Cmb_BackColor() const { return Cmb_Hanbai_Kbn->palette().color(QPalette::Base); }

void SaleKindU1::setCmb_BackColor(const QColor& color)
{
    // A drop-down list shows its entry on the button face.
    QPalette p = Cmb_Hanbai_Kbn->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    Cmb_Hanbai_Kbn->setPalette(p);
    emit PropertyChanged(QStringLiteral("Cmb_BackColor"));
}

QColor SaleKindU1::Cmb_ForeColor() const { return Cmb_Hanbai_Kbn->palette().color(QPalette::Text); }

void SaleKindU1::setCmb_ForeColor(const QColor& color)
{
    QPalette p = Cmb_Hanbai_Kbn->palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    Cmb_Hanbai_Kbn->setPalette(p);
    emit PropertyChanged(QStringLiteral("Cmb_ForeColor"));
}

void SaleKindU1::Refresh() { Cmb_Hanbai_Kbn->update(); }

void SaleKindU1::paintEvent(QPaintEvent* event)
{
    SlipControlsApi::SaleKindU1::paintEvent(event);
    if (m_borderStyle == 0)
        return;
    QPainter p(this);
    if (m_appearance == 1) {
        qDrawShadePanel(&p, rect(), palette(), true, 1);
    } else {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

QColor SaleKindU1::ambientBackColor() const
{
    return parentWidget() ? parentWidget()->palette().color(QPalette::Window) : QApplication::palette().color(QPalette::Window);
}

QColor SaleKindU1::ambientForeColor() const
{
    return parentWidget() ? parentWidget()->palette().color(QPalette::WindowText)
                          : QApplication::palette().color(QPalette::WindowText);
}

QFont SaleKindU1::ambientFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(); }

// ---- design data -----------------------------------------------------------

// The keys in their order; where the defaults of reading and writing
// differ, a value equal to the writing default is not stored and reads back
// as the reading default. "Font" and "MousePointer" are written from the
// surface and then from the inner box, the later writing holding, and the
// one value read is applied to both.
void SaleKindU1::ReadProperties(const Platform::PropertyBag& bag)
{
    const auto read = [&bag](const char* key, const QVariant& def) { return bag.ReadProperty(QString::fromLatin1(key), def); };
    resize(TwipsToPixels(read("Width", 4485).toInt()), TwipsToPixels(read("Height", 375).toInt()));
    m_appearance = read("Appearance", 1).toInt();
    setEnabled(read("Enabled", true).toBool());
    QPalette p = palette();
    p.setColor(QPalette::WindowText, read("ForeColor", ambientForeColor()).value<QColor>());
    p.setColor(QPalette::Window, read("BackColor", ambientBackColor()).value<QColor>());
    setPalette(p);
    m_backStyle = read("BackStyle", 1).toInt();
    setAutoFillBackground(m_backStyle != 0);
    m_borderStyle = read("BorderStyle", 0).toInt();
    const int pointer = read("MousePointer", 0).toInt();
    const QFont font = read("Font", ambientFont()).value<QFont>();
    QWidget::setFont(font);
    xLabel1->setFont(font);
    Cmb_Hanbai_Kbn->setFont(font);
    m_mouseIcon = read("MouseIcon", QPixmap()).value<QPixmap>();
    m_surfacePointer = pointer;
    applySurfacePointer();
    m_mousePointer = pointer;
    Platform::ApplyMousePointer(Cmb_Hanbai_Kbn, pointer);
    m_imeMode = read("IMEMode", 3).toInt();
    Cmb_Hanbai_Kbn->setAttribute(Qt::WA_InputMethodEnabled, !(m_imeMode == 2 || m_imeMode == 3));
    Cmb_Hanbai_Kbn->setToolTip(read("ToolTipText", QString()).toString());
    m_whatsThisHelpID = read("WhatsThisHelpID", 0).toInt();
    Cmb_Hanbai_Kbn->resize(TwipsToPixels(read("Cmb_Width", 930).toInt()), Cmb_Hanbai_Kbn->height());
    QPalette b = Cmb_Hanbai_Kbn->palette();
    const QColor fore = read("Cmb_ForeColor", ambientForeColor()).value<QColor>();
    const QColor back = read("Cmb_BackColor", Platform::OleColor(Platform::vbWindowBackground)).value<QColor>();
    b.setColor(QPalette::Text, fore);
    b.setColor(QPalette::ButtonText, fore);
    b.setColor(QPalette::Base, back);
    b.setColor(QPalette::Button, back);
    Cmb_Hanbai_Kbn->setPalette(b);
    QFont f = Cmb_Hanbai_Kbn->font();
    f.setPointSizeF(read("Cmb_FontSize", 12).toDouble());
    Cmb_Hanbai_Kbn->setFont(f);
    m_code = read("Hanbai_kbn", 0).toInt();
    ShowCode();
    update();
}

void SaleKindU1::WriteProperties(Platform::PropertyBag& bag) const
{
    const auto write = [&bag](const char* key, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QString::fromLatin1(key), v, def);
    };
    write("Width", Platform::PixelsToTwips(width()), 5580);
    write("Height", Platform::PixelsToTwips(height()), 375);
    write("Appearance", m_appearance, 1);
    write("Enabled", Enabled(), true);
    write("ForeColor", ForeColor(), Platform::OleColor(Platform::vbWindowText));
    write("BackColor", BackColor(), Platform::OleColor(Platform::vbWindowBackground));
    write("BackStyle", m_backStyle, 0);
    write("BorderStyle", m_borderStyle, 0);
    write("MousePointer", m_surfacePointer, 0);
    write("Font", QWidget::font(), ambientFont());
    write("Font", Cmb_Hanbai_Kbn->font(), ambientFont());
    // No icon is the default: no key.
    if (!m_mouseIcon.isNull())
        write("MouseIcon", m_mouseIcon, QVariant());
    write("MousePointer", m_mousePointer, 0);
    write("IMEMode", m_imeMode, 3);
    write("ToolTipText", Cmb_Hanbai_Kbn->toolTip(), QString());
    write("WhatsThisHelpID", m_whatsThisHelpID, 0);
    write("Cmb_Width", Platform::PixelsToTwips(Cmb_Hanbai_Kbn->width()), 930);
    write("Cmb_Height", Platform::PixelsToTwips(Cmb_Hanbai_Kbn->height()), 360);
    write("Cmb_ForeColor", Cmb_ForeColor(), ambientForeColor());
    write("Cmb_BackColor", Cmb_BackColor(), Platform::OleColor(Platform::vbWindowText));
    write("Cmb_FontSize", Cmb_Hanbai_Kbn->font().pointSizeF(), 12);
    write("Hanbai_kbn", m_code, 0);
}

} // namespace SaleKindCtl
