#include "QtPickList.h"

#include "CentredDialog.h"
#include "ChoiceList.h"

#include <QApplication>
#include <QInputDialog>

#include <algorithm>

namespace Platform {

int QtPickList(const QString& title, const QStringList& rows, int current) {
    if (rows.isEmpty()) return -1;
    const ActivationBack back;
    CentredDialog<QInputDialog> dlg(BoxOwner());
    MarkServiceBox(&dlg);
    dlg.setWindowTitle(title);
    dlg.setLabelText(QStringLiteral("選択してください"));
    // Every row in sight at once, as a list.
    dlg.setOption(QInputDialog::UseListViewForComboBoxItems);
    dlg.setComboBoxItems(rows);
    dlg.setComboBoxEditable(false);
    dlg.setTextValue(rows.value(current, rows.first()));
    int wide = 0;
    for (const QString& row : rows)
        wide = std::max(wide, dlg.fontMetrics().horizontalAdvance(row));
    dlg.resize(std::clamp(wide + 80, 320, 1000), 360);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("キャンセル"));
    // Qt's dialog, under the same wheel rule as every list of ours.
    Platform::KeepWheelToFocus(&dlg);
    if (dlg.exec() != QDialog::Accepted) return -1;
    return static_cast<int>(rows.indexOf(dlg.textValue()));
}

} // namespace Platform
