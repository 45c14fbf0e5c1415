#include "PickDialog.h"

#include "CentredDialog.h"
#include "Format.h"
#include "ComError.h"
#include "NumericText.h"
#include "SelectOnEntry.h"
#include "ShopDatabase.h"
#include "SysCommon.h"
#include "Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>

namespace GoodsPickLib {

PickDialog::PickDialog(const QString& name, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("商品選択"));
    // A sizable window with its close box (a close there cancels) and room
    // to grow; no minimize button, which would hide a modal dialog and
    // leave nothing of the program to answer.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);
    MSFlexGrid1 = new Platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedRows(0);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setRows(0);
    // Columns beyond the grid's width carry data for the dialog, not for
    // the eye: no horizontal scrolling.
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = MSFlexGrid1->font();
    f.setPointSize(11);
    MSFlexGrid1->setFont(f);
    txt_Count = new QLineEdit(this);
    txt_Count->setObjectName(QStringLiteral("txt_Count"));
    txt_Count->setMaxLength(4);
    // A picture box 15 twips wide standing over the grid, in the button
    // face's colour; it has no behaviour.
    Picture1 = new QFrame(MSFlexGrid1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::NoFrame);
    Picture1->setFocusPolicy(Qt::NoFocus);
    Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Button);
}

void PickDialog::fixedBorder()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Down the whole grid at the end of the name's column: what a list holds
// beyond it is the dialog's, not the clerk's.
void PickDialog::placePicture1()
{
    const int frame = MSFlexGrid1->frameWidth();
    Picture1->setGeometry(frame + Platform::TwipsToPixels(5150), frame, Platform::TwipsToPixels(15),
                          std::max(0, MSFlexGrid1->height() - 2 * frame));
    Picture1->raise();
}

PickDialog::~PickDialog() = default;

int PickDialog::connect(const QString& source, int commandTimeout)
{
    m_cn.reset();
    try {
        m_cn = Outside::OpenConnection(Outside::ShopConnectionString());
        m_cn->CommandTimeout = commandTimeout;
        return 0;
    } catch (const Platform::ComError&) {
        m_cn.reset();
        SysCommon::SysCommonC1().MSGDSP(QStringLiteral("11002"), {}, source);
        return -1;
    }
}

int PickDialog::exec()
{
    // The dialogs live as long as the program and belong to no window: the
    // one they open over is the one in front when they are called.
    m_owner = Platform::BoxOwner();
    return QDialog::exec();
}

void PickDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window system shows the window again on its own when it comes
    // back from the minimised state: the dialog is still open, and opening
    // it once more would load its lists again over the clerk's work and
    // replace its connection.
    if (event->spontaneous())
        return;
    opening();
    standOverOwner();
}

void PickDialog::standOverOwner()
{
    if (layout())
        layout()->activate();
    Platform::CentreOver(this, m_owner);
}

void PickDialog::finish()
{
    m_closing = true;
    done(QDialog::Accepted);
    m_closing = false;
}

void PickDialog::installPreview()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool PickDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSFlexGrid1 && event->type() == QEvent::Resize)
        placePicture1();
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && previewKey(w, static_cast<QKeyEvent*>(event)))
            return true;
    }
    if (watched == txt_Count && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool back = m_countDetour.IsDetour(static_cast<QFocusEvent*>(event));
        if (event->type() == QEvent::FocusIn && !back)
            countGotFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void PickDialog::closeEvent(QCloseEvent* event)
{
    if (!m_closing && isVisible())
        closedBySystem();
    event->accept();
}

void PickDialog::reject()
{
    // Esc is handled before the controls see it; anything else that asks
    // the dialog to go away is the window manager's close.
    if (!m_closing && isVisible())
        closedBySystem();
    else
        QDialog::reject();
}

void PickDialog::numberBoxFollowsRow()
{
    if (MSFlexGrid1->Rows() > 0)
        txt_Count->setText(QStringLiteral("%1").arg(MSFlexGrid1->Row() + 1, 4, 10, QLatin1Char('0')));
}

void PickDialog::digitTyped(int& keyAscii)
{
    if (keyAscii < '0' || keyAscii > '9')
        return;
    m_typedDigit = 1;
    txt_Count->setText(QString(QChar(keyAscii)));
    keyAscii = 0;
    txt_Count->setFocus(Qt::OtherFocusReason);
    // On a window not yet active the focus arrives later (and finds the
    // flag still set); the caret goes after the digit now either way.
    if (m_typedDigit == 1) {
        txt_Count->deselect();
        txt_Count->setCursorPosition(txt_Count->text().size());
    }
}

void PickDialog::countGotFocus()
{
    if (m_typedDigit == 1) {
        m_typedDigit = 0;
        txt_Count->deselect();
        txt_Count->setCursorPosition(txt_Count->text().size());
    } else {
        Platform::SelectOnEntry(txt_Count);
    }
}

bool PickDialog::countEnter()
{
    const QString t = txt_Count->text();
    if (!Common::IsNumeric(t))
        return false;
    // Any number the clerk typed, with decimals too, is written as a row
    // number ("1.5" is "0002").
    const QString wanted = Common::Format(t, QStringLiteral("0000"));
    txt_Count->setText(wanted);
    for (int r = 0; r < MSFlexGrid1->Rows(); ++r) {
        if (MSFlexGrid1->TextMatrix(r, 0) == wanted) {
            m_currentRow = r;
            selectWholeRow(r);
            MSFlexGrid1->setTopRow(r);
            return true;
        }
    }
    return false;
}

void PickDialog::selectWholeRow(int row)
{
    if (MSFlexGrid1->Rows() == 0)
        return;
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
}

void PickDialog::fitGridWidth(int rows, int designTwips)
{
    MSFlexGrid1->setFixedWidth(Platform::TwipsToPixels(rows < 16 ? designTwips - 240 : designTwips));
}

QString NumberText(const QVariant& v)
{
    const QString s = v.isNull() ? QString() : Ado::Field::TextOf(v);
    return Common::IsNumeric(s) ? s : QStringLiteral("0");
}

} // namespace GoodsPickLib
