// A screen with two lists: the plain one must be refused, naming its file
// and line; the shared one, a comment and a pointer pass.
#include "ChoiceList.h"

#include <QComboBox>

class EraBox : public QComboBox {
};

void build(QWidget* parent)
{
    auto* kind = new QComboBox(parent);
    auto* sex = new Platform::ChoiceList(parent);
    // a plain new QComboBox would take the wheel
    QComboBox* list = sex;
    (void)kind;
    (void)list;
}
