#include "CaretHome.h"

#include <QLineEdit>

#include <algorithm>

namespace Platform {

void CaretHomeWhenEmptied(QLineEdit* box)
{
    // textEdited comes for every edit of the clerk, by key or menu, after Qt
    // has placed the caret, and for no text the screen puts in.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            box->setCursorPosition(0);
    });
}

} // namespace Platform
