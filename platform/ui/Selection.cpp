#include "Selection.h"

#include <QApplication>
#include <QClipboard>

namespace Platform {

namespace {
std::optional<QString>& standIn()
{
    static std::optional<QString> text;
    return text;
}
} // namespace

std::optional<QString> SelectionText()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection())
        return clipboard->text(QClipboard::Selection);
    return standIn();
}

void StandInSelection(const std::optional<QString>& text)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection() && text)
        clipboard->setText(*text, QClipboard::Selection);
    standIn() = text;
}

} // namespace Platform
