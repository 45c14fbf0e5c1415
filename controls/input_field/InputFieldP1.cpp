#include "InputFieldP1.h"

#include "ChoiceList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace InputFieldCtl {

namespace {

int intProperty(const QObject* o, const char* name)
{
    const QVariant v = o->property(name);
    return v.isValid() ? v.toInt() : 0;
}

// Only a property the control declares is written: a name it lacks would
// otherwise become a loose value on the object.
void writeProperty(QObject* o, const char* name, const QVariant& value)
{
    if (o->metaObject()->indexOfProperty(name) >= 0)
        o->setProperty(name, value);
}

} // namespace

InputFieldP1::InputFieldP1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputFieldP1"));
    setWindowTitle(QStringLiteral("InputFieldP1"));
    auto* layout = new QVBoxLayout(this);

    cmb_PusbKeyDelFlg = new Platform::ChoiceList(this);
    cmb_PusbKeyDelFlg->setObjectName(QStringLiteral("cmb_PusbKeyDelFlg"));
    const char* const items[] = {"チェック無し", "CtrlVキー_CtrlFキー", "SHIFTキー", "ALTキー"};
    for (int i = 0; i < 4; ++i)
        cmb_PusbKeyDelFlg->addItem(QString::fromUtf8(items[i]), i);
    layout->addWidget(cmb_PusbKeyDelFlg);

    Fra_iImeEisuu = new QGroupBox(QStringLiteral("iImeEisuu"), this);
    Fra_iImeEisuu->setObjectName(QStringLiteral("Fra_iImeEisuu"));
    auto* frame = new QVBoxLayout(Fra_iImeEisuu);
    Opt_iImeEisuu0 = new QRadioButton(QStringLiteral("0:設定無し"), Fra_iImeEisuu);
    Opt_iImeEisuu1 = new QRadioButton(QStringLiteral("1:英数字"), Fra_iImeEisuu);
    Opt_iImeEisuu2 = new QRadioButton(QStringLiteral("2:数字のみ"), Fra_iImeEisuu);
    int n = 0;
    for (QRadioButton* o : {Opt_iImeEisuu0, Opt_iImeEisuu1, Opt_iImeEisuu2}) {
        o->setObjectName(QStringLiteral("Opt_iImeEisuu%1").arg(n++));
        frame->addWidget(o);
        connect(o, &QRadioButton::clicked, this, &InputFieldP1::markChanged);
    }
    Opt_iImeEisuu0->setChecked(true);
    layout->addWidget(Fra_iImeEisuu);

    chk_EnterSendTabKey = new QCheckBox(QStringLiteral("EnterSendTabKey"), this);
    chk_EnterSendTabKey->setObjectName(QStringLiteral("chk_EnterSendTabKey"));
    chkReadOnly = new QCheckBox(QStringLiteral("ReadOnly"), this);
    chkReadOnly->setObjectName(QStringLiteral("chkReadOnly"));
    layout->addWidget(chk_EnterSendTabKey);
    layout->addWidget(chkReadOnly);
    connect(chk_EnterSendTabKey, &QCheckBox::clicked, this, &InputFieldP1::markChanged);
    connect(chkReadOnly, &QCheckBox::clicked, this, &InputFieldP1::markChanged);
    connect(cmb_PusbKeyDelFlg, &QComboBox::activated, this, &InputFieldP1::markChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Close, this);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &InputFieldP1::ApplyChanges);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void InputFieldP1::SelectionChanged(const QList<QObject*>& selected)
{
    m_selected.clear();
    for (QObject* o : selected)
        m_selected.append(o);
    m_changed = false;
    QObject* first = m_selected.isEmpty() ? nullptr : m_selected.first().data();
    if (!first)
        return;
    chkReadOnly->setChecked(first->property("ReadOnly").toBool());
    chk_EnterSendTabKey->setChecked(first->property("EnterSendTabKey").toBool());
    cmb_PusbKeyDelFlg->setCurrentIndex(0);
    const int found = cmb_PusbKeyDelFlg->findData(intProperty(first, "PusbKeyDelFlg"));
    if (found >= 0)
        cmb_PusbKeyDelFlg->setCurrentIndex(found);
    const int ime = intProperty(first, "iImeEisuu");
    (ime == 1 ? Opt_iImeEisuu1 : ime == 2 ? Opt_iImeEisuu2 : Opt_iImeEisuu0)->setChecked(true);
}

void InputFieldP1::ApplyChanges()
{
    QObject* first = m_selected.isEmpty() ? nullptr : m_selected.first().data();
    if (!first)
        return;
    writeProperty(first, "ReadOnly", chkReadOnly->isChecked());
    writeProperty(first, "EnterSendTabKey", chk_EnterSendTabKey->isChecked() ? -1 : 0);
    writeProperty(first, "PusbKeyDelFlg", cmb_PusbKeyDelFlg->currentData().toInt());
    writeProperty(first, "iImeEisuu", Opt_iImeEisuu1->isChecked() ? 1 : Opt_iImeEisuu2->isChecked() ? 2 : 0);
    m_changed = false;
}

} // namespace InputFieldCtl
