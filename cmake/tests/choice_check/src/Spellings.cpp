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

// Held through a smart pointer, in an array of pointers or a list of them, asked about, related or named in a comment: passes.
QPointer<QComboBox> m_kind;
std::unique_ptr<QComboBox> m_owned;
QScopedPointer<QSpinBox> m_count;
std::shared_ptr<QComboBox> m_shared;
std::weak_ptr<QTabBar> m_seen;
QSharedPointer<QComboBox> m_kept;
std::array<QComboBox*, 2> m_pair;
class KindBox : public Wrap<QComboBox> {
    mutable QComboBox m_plain;
    QComboBox* m_held, *m_other;
    QComboBox* m_first, m_second;
    QComboBox* m_none = nullptr, m_value;
};
QComboBox lists[3];
std::array<QComboBox, 2> pair;
#define PLAIN_LIST QComboBox
void hold(QWidget* w, QComboBox *x, QComboBox &y, void* buffer)
{
    const bool list = w->inherits("QComboBox");
    static_assert(std::is_base_of_v<QWidget, QComboBox>);
    w->setFocusPolicy(Qt::StrongFocus); // never Qt::WheelFocus
    /* a plain new QComboBox would take the wheel */
    auto* placed = new (buffer) QComboBox(w);
    w->setProperty("focusPolicy", 15);
    /* nor would
       new QTabBar(w) */
    (void)list;
}
