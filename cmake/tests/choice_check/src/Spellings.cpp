// The other spellings of a plain list, number box or Qt dialog: each is
// refused; the lines between them (holding, finding and casting to a
// pointer, a scope after a colon, a comparison) pass.
#include <QComboBox>

using Combo = QComboBox;
using Held = QComboBox*;
typedef QSpinBox Box;

void spell(QWidget* parent, bool top)
{
    auto* wrapped = new Wrap<QComboBox>(parent);
    auto* printing = new CentredDialog<QPrintDialog>(parent);
    auto owned = std::make_unique<Wrap<QTabBar>>(parent);
    const auto insert = top ? QComboBox::InsertAtTop : QComboBox::NoInsert;
    auto* split = new
        QComboBox(parent);
    QComboBox* found = parent->findChild<QComboBox*>();
    auto* preview = new QPrintPreviewDialog(parent);
    auto* pages = new QPrintPreviewWidget(parent);
    auto* cast = qobject_cast<QComboBox*>(found);
    QWidget* named = factory.create("QComboBox", parent);
    if (parent->focusPolicy() == Qt::WheelFocus) return;
    parent->setFocusPolicy(Qt::FocusPolicy(0xf));
    parent->setFocusPolicy(static_cast<Qt::FocusPolicy>(15));
    parent->setFocusPolicy((Qt::FocusPolicy)15);
    (void)insert;
}
