/*
 * Builds a fixed-size modal dialog from code and keeps the user's answers in members that the
 * caller reads once it has closed. The print mode is recorded as the choice changes, while the
 * other two answers are worked out only when OK is pressed. OK, Cancel, Esc and the close box each
 * store a return number on their way out. A disabled or hidden group counts as "no", so the two
 * enabling methods have to be called before OK can be pressed.
 */
#include "ListPrintF3.h"

#include "Twips.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ListPrintApp {

namespace {

// Positions and sizes are in twips relative to the parent, so setParent comes first. The parent
// then owns the widget and deletes it.
template <class W>
W* put(W* w, QWidget* parent, const QString& name, int l, int t, int wd, int h)
{
    w->setParent(parent);
    w->setObjectName(name);
    w->setGeometry(Platform::TwipsToPixels(l), Platform::TwipsToPixels(t), Platform::TwipsToPixels(wd),
                   Platform::TwipsToPixels(h));
    return w;
}

} // namespace

ListPrintF3::ListPrintF3(QWidget* parent) : Platform::CentredDialog<QDialog>(parent)
{
    setObjectName(QStringLiteral("ListPrintF3"));
    setWindowTitle(QStringLiteral("印刷モード"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(Platform::TwipsToPixels(5055), Platform::TwipsToPixels(3000));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(12);
    setFont(f);

    auto group = [&](const QString& name, const QString& caption, int l, int t, QRadioButton** opts,
                     const QString& optName, const QString& a, const QString& b, int wa, int wb) {
        auto* g = put(new QGroupBox(caption), this, name, l, t, 2145, 1110);
        auto* bg = new QButtonGroup(g);
        opts[0] = put(new QRadioButton(a), g, optName + QStringLiteral("0"), 615, 345, wa, 270);
        opts[1] = put(new QRadioButton(b), g, optName + QStringLiteral("1"), 615, 720, wb, 270);
        bg->addButton(opts[0], 0);
        bg->addButton(opts[1], 1);
        // The first option is checked before the toggled signals are connected below, so no slot
        // hears of it. The initial m_printMode of 0 has to agree with this choice.
        opts[0]->setChecked(true);
        for (QRadioButton* o : {opts[0], opts[1]}) o->installEventFilter(this);
        return g;
    };
    fra_PrintMode = group(QStringLiteral("fra_PrintMode"), QStringLiteral("印刷モード"), 330, 120, opt_Mode,
                          QStringLiteral("opt_Mode"), QStringLiteral("通常"), QStringLiteral("住所"), 1020, 1020);
    fra_BuyDate = group(QStringLiteral("fra_BuyDate"), QStringLiteral("お買上日 印刷"), 330, 1395, opt_DetePrint,
                        QStringLiteral("opt_DetePrint"), QStringLiteral("する"), QStringLiteral("しない"), 1020, 1170);
    fra_Dosu = group(QStringLiteral("fra_Dosu"), QStringLiteral("度数 印刷"), 2685, 120, opt_DosuPrint,
                     QStringLiteral("opt_DosuPrint"), QStringLiteral("する"), QStringLiteral("しない"), 1125, 1170);
    for (int i = 0; i < 2; ++i)
        connect(opt_Mode[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of option raises toggled twice, once for the button going off and once for
            // the one going on; only the latter is stored.
            if (on) m_printMode = i;
        });
    cmd_OK = put(new QPushButton(QStringLiteral("OK")), this, QStringLiteral("cmd_OK"), 3120, 1485, 1620, 390);
    cmd_Cancel = put(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ")), this, QStringLiteral("cmd_Cancel"), 3120, 1995, 1620, 390);
    // Enter presses the button that has the focus (an option button moves
    // on instead, below); no button is pressed from elsewhere.
    cmd_OK->setAutoDefault(true);
    cmd_Cancel->setAutoDefault(true);
    auto* note = put(new QLabel(QStringLiteral("ESCキーで戻ります。")), this, QStringLiteral("Label1"), 30, 2670, 4995, 315);
    QFont nf(QStringLiteral("IPAGothic"));
    nf.setPointSizeF(11.25);
    nf.setBold(true);
    note->setFont(nf);
    connect(cmd_OK, &QPushButton::clicked, this, &ListPrintF3::cmd_OK_Click);
    connect(cmd_Cancel, &QPushButton::clicked, this, &ListPrintF3::cmd_Cancel_Click);
    QWidget* order[] = {opt_Mode[0], opt_Mode[1], opt_DetePrint[0], opt_DetePrint[1], opt_DosuPrint[0],
                        opt_DosuPrint[1], cmd_OK, cmd_Cancel};
    // Seven links chain the eight widgets. The Enter handling in eventFilter relies on this chain,
    // because focusNextChild follows it.
    for (int i = 0; i + 1 < 8; ++i) setTabOrder(order[i], order[i + 1]);
    opt_Mode[0]->setFocus();
}

void ListPrintF3::setOkaiageEnable(bool on)
{
    fra_BuyDate->setEnabled(on);
    // A button disabled by its own call stays disabled when its group is enabled again, so the
    // buttons are switched together with the group in both directions.
    for (QRadioButton* o : opt_DetePrint) o->setEnabled(on);
}

void ListPrintF3::setDosuEnable(bool on)
{
    fra_Dosu->setVisible(on);
    for (QRadioButton* o : opt_DosuPrint) o->setVisible(on);
    if (!on) {
        // The hidden group began at 120 twips, so OK rises from 1485 to 240 and Cancel from 1995
        // to 750; x is kept.
        cmd_OK->move(cmd_OK->x(), Platform::TwipsToPixels(240));
        cmd_Cancel->move(cmd_Cancel->x(), Platform::TwipsToPixels(750));
    }
}

void ListPrintF3::cmd_OK_Click()
{
    m_formReturn = 2;
    // Until this point both answers hold their initial true, and Cancel leaves them so. They mean
    // something only when FormReturn is 2.
    m_okaiage = fra_BuyDate->isEnabled() && opt_DetePrint[0]->isChecked();
    // isHidden tells whether the group itself was hidden by setDosuEnable, whatever the state of
    // the dialog around it.
    m_dosu = !fra_Dosu->isHidden() && opt_DosuPrint[0]->isChecked();
    // Set before accept, so that a close event arising from it does not turn the 2 into 3.
    m_closing = true;
    accept();
}

void ListPrintF3::cmd_Cancel_Click()
{
    m_formReturn = 3;
    m_closing = true;
    reject();
}

void ListPrintF3::closeEvent(QCloseEvent* event)
{
    if (!m_closing) m_formReturn = 3;
    QDialog::closeEvent(event);
}

void ListPrintF3::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own answer to Esc is a plain reject, which would pass by m_formReturn and
        // m_closing.
        cmd_Cancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Enter on an option moves on as Tab does.
bool ListPrintF3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            // The key is consumed here. Passed on, it would reach the dialog, where Enter clicks
            // the default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ListPrintApp
