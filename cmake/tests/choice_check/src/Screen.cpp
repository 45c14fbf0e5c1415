// A screen with lists, a tab strip and other widgets the wheel turns: the
// plain ones must be refused, naming their file and line; the shared one,
// a comment and pointers pass.
#include "ChoiceList.h"

#include <QComboBox>

class EraBox : public QComboBox {
};

void build(QWidget* parent)
{
    auto* kind = new QComboBox(parent);
    auto* sex = new Platform::ChoiceList(parent);
    QTabBar* tabs = new QTabBar(parent);
    // a plain new QComboBox would take the wheel
    QComboBox* list = sex;
    auto copies = std::make_shared<QSpinBox>();
    auto* pages = new QTabWidget(parent);
    sex->setFocusPolicy(Qt::WheelFocus);
    (void)kind;
    (void)list;
    (void)tabs;
    (void)copies;
    (void)pages;
}

struct FaceBox : QFontComboBox {
};

void ask(QWidget* parent)
{
    CentredDialog<QPrintDialog> printing(parent);
    const QString chosen = QInputDialog::getItem(parent, {}, {}, {});
    auto* font = new ::QFontComboBox(parent);
    (void)font;
}
