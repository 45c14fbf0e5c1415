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
// Made within a line after a brace or another statement, as a temporary or
// under another name of a wrapper: refused; casting, sizing, relating the
// classes, testing a policy and comparing a class name pass.
void later(QWidget* parent, QWidget* w, QPrinter& printer)
{
    guard(QStringLiteral("x"), [&] { QPrintDialog dialog(&m_printer, this); dialog.exec(); });
    QTimer::singleShot(0, this, [this] { QComboBox probe(this); probe.show(); });
    auto* cast = static_cast<QComboBox*>(w);
    if (QPrintDialog(&printer, parent).exec() != QDialog::Accepted) return;
    const auto* meta = &QComboBox::staticMetaObject;
    QPageSetupDialog(&printer, parent).exec();
    const auto size = sizeof(QComboBox);
    auto dialog = QPrintDialog(&printer, parent);
    auto* found = qobject_cast<QComboBox*>(w);
    auto box = QComboBox(parent);
    QVERIFY2((w->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus, "the wheel gives no focus");
    w->setFocusPolicy(Qt::FocusPolicy::WheelFocus);
    QVERIFY(qstrcmp(w->metaObject()->className(), "QComboBox") != 0);
    using enum Qt::FocusPolicy;
    w->setFocusPolicy(WheelFocus);
    static_assert(std::derived_from<Platform::ChoiceList, QComboBox>);
    auto shared = QSharedPointer<QComboBox>::create(parent);
    QSharedPointer<QComboBox> kept;
    auto given = std::allocate_shared<QComboBox>(alloc, parent);
    QFileDialog::saveFileContent(bytes, QStringLiteral("list.csv"));
}
struct Row { QLabel caption; QComboBox choice; };
template <std::derived_from<QComboBox> List>
void f(QWidget* p) { QComboBox local(p); }
using EraBox = Wrap<QComboBox>;
using Kept = QSharedPointer<QComboBox>;
using Pages = Platform::Held<QTabWidget>;
