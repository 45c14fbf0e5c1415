#include "SaleKindCtl.h"

#include "ComError.h"
#include "Conversions.h"
#include "KeyCodes.h"
#include "OleColor.h"
#include "OwnConnection.h"
#include "PropertyBag.h"
#include "SysCommon.h"
#include "Trim.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace SaleKindCtl {

using Platform::TwipsToPixels;

namespace {

const QString kGetList = QStringLiteral("SaleKind.SaleKindB1.PRFGetList");

// The list of a drop-down that tells when it opens.
class DropList : public QComboBox {
public:
    explicit DropList(SaleKindU1* owner) : QComboBox(owner), m_owner(owner) {}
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
    lblTitle = new QLabel(QStringLiteral("販売区分"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(font);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFrameShape(QFrame::Panel);
    lblTitle->setFrameShadow(QFrame::Raised);
    lblTitle->setGeometry(TwipsToPixels(30), TwipsToPixels(50), TwipsToPixels(1110), TwipsToPixels(360));
    Cmb_Hanbai_Kbn = new DropList(this);
    Cmb_Hanbai_Kbn->setObjectName(QStringLiteral("Cmb_Hanbai_Kbn"));
    Cmb_Hanbai_Kbn->setFont(font);
    Cmb_Hanbai_Kbn->setGeometry(TwipsToPixels(1200), TwipsToPixels(50), TwipsToPixels(2000), TwipsToPixels(360));
    Cmb_Hanbai_Kbn->setContextMenuPolicy(Qt::NoContextMenu);
    Cmb_Hanbai_Kbn->installEventFilter(this);
    setFocusProxy(Cmb_Hanbai_Kbn);
    resize(TwipsToPixels(3600), TwipsToPixels(450));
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

QVariant SaleKindU1::PRFGetList()
{
    SysCommon::SysCommonC1 sys;
    auto own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (!own)
        sys.MSGDSP(QStringLiteral("11004"), {}, QStringLiteral("SaleKind.SaleKindU1.Connect"));
    try {
        if (!own)
            throw Platform::ComError(-1, own.status, kGetList);
        Ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT HK_KBN_CD, HK_KBN_NAME, HK_GDS_KBN FROM  RHKBN "), *own.connection,
                Ado::adOpenDynamic, Ado::adLockOptimistic);
        int n = 0;
        while (!rs.Eof()) {
            const QString name = rs.Fields(1).IsNull() ? QString() : Common::Trim(rs.Fields(1).Text());
            const QString code = rs.Fields(0).Text();
            const qint16 value = Common::CInt(code);  // Null, text or out of range: the read fails
            Cmb_Hanbai_Kbn->addItem(name);
            m_newIndex = Cmb_Hanbai_Kbn->count() - 1;
            // The code goes with the entry just added, wherever the list stood.
            Cmb_Hanbai_Kbn->setItemData(m_newIndex, int(value));
            ++n;
            rs.MoveNext();
        }
        rs.Close();
        Cmb_Hanbai_Kbn->setCurrentIndex(-1);
        if (n == 0)
            sys.MSGDSP(QStringLiteral("50035"), {}, kGetList);
        return {};
    } catch (const std::exception& e) {
        if (const auto* ce = dynamic_cast<const Platform::ComError*>(&e))
            sys.setErrObject(*ce);
        else
            sys.setErrObject(-1, QString::fromUtf8(e.what()), kGetList);
        static const Ado::Errors none;
        sys.DBERRDSP(QStringLiteral("11001"), own.connection ? own.connection->errors() : own.errors, {}, kGetList);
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
}

void SaleKindU1::AddItem(const QString& text, const QVariant& index)
{
    if (index.isValid()) {
        Cmb_Hanbai_Kbn->insertItem(index.toInt(), text);
        m_newIndex = index.toInt();
    } else {
        Cmb_Hanbai_Kbn->addItem(text);
        m_newIndex = Cmb_Hanbai_Kbn->count() - 1;
    }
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
}

int SaleKindU1::ListIndex() const { return Cmb_Hanbai_Kbn->currentIndex(); }

void SaleKindU1::setListIndex(int index)
{
    if (index >= -1 && index < Cmb_Hanbai_Kbn->count())
        Cmb_Hanbai_Kbn->setCurrentIndex(index);
}

QString SaleKindU1::Text() const { return Cmb_Hanbai_Kbn->currentText(); }
void SaleKindU1::setText(const QString& text) { Cmb_Hanbai_Kbn->setCurrentText(text); }

bool SaleKindU1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Cmb_Hanbai_Kbn)
        return SlipControlsApi::SaleKindU1::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (Platform::VirtualKeyOf(k) == Platform::vkReturn) {
            const int i = Cmb_Hanbai_Kbn->currentIndex();
            // With no entry chosen there is no code to take; the leave rule
            // below keeps the focus in the list.
            setHanbai_kbn(i < 0 ? -1 : qint16(Cmb_Hanbai_Kbn->itemData(i).toInt()));
            if (i >= 0)
                emit NextControl();
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        int code = Platform::VirtualKeyOf(k);
        int shift = Platform::ShiftStateOf(k);
        emit KeyUp(code, shift);
        return false;
    }
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        return false;
    case QEvent::FocusOut:
        if (Cmb_Hanbai_Kbn->currentText().isEmpty() && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            setHanbai_kbn(-1);
            QTimer::singleShot(0, this, [this] {
                if (Cmb_Hanbai_Kbn->isEnabled() && Cmb_Hanbai_Kbn->isVisible())
                    Cmb_Hanbai_Kbn->setFocus();
            });
        }
        return false;
    default:
        return false;
    }
}

// ---- design data -----------------------------------------------------------

void SaleKindU1::ReadProperties(const Platform::PropertyBag& bag)
{
    resize(TwipsToPixels(bag.ReadProperty(QStringLiteral("Width"), 4485).toInt()),
           TwipsToPixels(bag.ReadProperty(QStringLiteral("Height"), 375).toInt()));
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    Cmb_Hanbai_Kbn->setToolTip(bag.ReadProperty(QStringLiteral("ToolTipText"), QString()).toString());
    Cmb_Hanbai_Kbn->resize(TwipsToPixels(bag.ReadProperty(QStringLiteral("Cmb_Width"), 930).toInt()),
                           Cmb_Hanbai_Kbn->height());
    QFont f = Cmb_Hanbai_Kbn->font();
    f.setPointSizeF(bag.ReadProperty(QStringLiteral("Cmb_FontSize"), 12).toDouble());
    Cmb_Hanbai_Kbn->setFont(f);
    m_code = bag.ReadProperty(QStringLiteral("Hanbai_kbn"), 0).toInt();
    ShowCode();
}

void SaleKindU1::WriteProperties(Platform::PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("Width"), Platform::PixelsToTwips(width()), 5580);
    bag.WriteProperty(QStringLiteral("Height"), Platform::PixelsToTwips(height()), 375);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("ToolTipText"), Cmb_Hanbai_Kbn->toolTip(), QString());
    bag.WriteProperty(QStringLiteral("Cmb_Width"), Platform::PixelsToTwips(Cmb_Hanbai_Kbn->width()), 930);
    bag.WriteProperty(QStringLiteral("Cmb_Height"), Platform::PixelsToTwips(Cmb_Hanbai_Kbn->height()), 360);
    bag.WriteProperty(QStringLiteral("Cmb_FontSize"), Cmb_Hanbai_Kbn->font().pointSizeF(), 12);
    bag.WriteProperty(QStringLiteral("Hanbai_kbn"), m_code, 0);
}

} // namespace SaleKindCtl
