// The focus frame: a combo box, an option button, a check box and a tab
// strip that the program's keys (not Tab) brought the focus to show the
// frame; without the focus, or disabled, they show none.

#include "FocusFrame.h"
#include "FormDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

using Platform::Testing::FormDriver;

class tst_FocusFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Platform::InstallFocusFrame(qApp); }
    void frameFollowsTheFocus();
};

namespace {

// Whether the frame's colour stands on the left edge of the widget.
bool framed(QWidget* w)
{
    const QImage image = w->grab().toImage();
    for (int x = 0; x < 3; ++x)
        if (image.pixelColor(x, image.height() / 2) == Platform::FocusFrameColor())
            return true;
    return false;
}

} // namespace

void tst_FocusFrame::frameFollowsTheFocus()
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("cmb_Sex"));
    combo->addItems({QStringLiteral("男"), QStringLiteral("女")});
    auto* option = new QRadioButton(QStringLiteral("昭和"));
    option->setObjectName(QStringLiteral("opt_Era"));
    auto* check = new QCheckBox(QStringLiteral("メガネ"));
    check->setObjectName(QStringLiteral("chk_Buy"));
    auto* off = new QComboBox;
    off->setObjectName(QStringLiteral("cmb_Off"));
    off->setEnabled(false);
    auto* tabs = new QTabBar;
    tabs->setObjectName(QStringLiteral("tab_Control"));
    tabs->addTab(QStringLiteral("基本"));
    tabs->addTab(QStringLiteral("自由"));
    for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(option), static_cast<QWidget*>(check), static_cast<QWidget*>(off)})
        column->addWidget(w);
    column->addWidget(tabs, 0, Qt::AlignLeft);
    form.resize(240, 200);
    FormDriver d(&form);
    const QList<QWidget*> fields{combo, option, check, tabs};
    for (QWidget* target : fields) {
        // As a screen moves on after Enter: the focus set by the program.
        target->setFocus(Qt::OtherFocusReason);
        d.settle();
        QVERIFY(target->hasFocus());
        for (QWidget* w : fields)
            QVERIFY2(framed(w) == (w == target), qPrintable(target->objectName() + QStringLiteral(" / ") + w->objectName()));
        QVERIFY(!framed(off));
    }
}

QTEST_MAIN(tst_FocusFrame)
#include "tst_focusframe.moc"
