// The shared classes' own place: a plain list passes here.
#include <QComboBox>

QComboBox* make(QWidget* parent)
{
    return new QComboBox(parent);
}
