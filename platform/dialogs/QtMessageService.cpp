#include "QtMessageService.h"

#include "CentredDialog.h"
#include "ChoiceList.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVector>

namespace Platform {
namespace {

struct ButtonSpec {
    int answer;
    const char* text;
    QMessageBox::ButtonRole role;
};

QVector<ButtonSpec> buttonsOf(int style) {
    switch (ButtonSet(style)) {
    case vbOKCancel:
        return {{vbOK, "OK", QMessageBox::AcceptRole}, {vbCancel, "キャンセル", QMessageBox::RejectRole}};
    case vbAbortRetryIgnore:
        return {{vbAbort, "中止(&A)", QMessageBox::RejectRole},
                {vbRetry, "再試行(&R)", QMessageBox::AcceptRole},
                {vbIgnore, "無視(&I)", QMessageBox::AcceptRole}};
    case vbYesNoCancel:
        return {{vbYes, "はい(&Y)", QMessageBox::YesRole},
                {vbNo, "いいえ(&N)", QMessageBox::NoRole},
                {vbCancel, "キャンセル", QMessageBox::RejectRole}};
    case vbYesNo:
        return {{vbYes, "はい(&Y)", QMessageBox::YesRole}, {vbNo, "いいえ(&N)", QMessageBox::NoRole}};
    case vbRetryCancel:
        return {{vbRetry, "再試行(&R)", QMessageBox::AcceptRole}, {vbCancel, "キャンセル", QMessageBox::RejectRole}};
    default:
        return {{vbOK, "OK", QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString titleOr(const QString& title) {
    if (!title.isEmpty()) return title;
    if (const QWidget* front = BoxOwner(); front && !front->windowTitle().isEmpty())
        return front->windowTitle();
    QString app = QGuiApplication::applicationDisplayName();
    return app.isEmpty() ? QCoreApplication::applicationName() : app;
}

} // namespace

int QtMessageService::MsgBox(const QString& text, int buttons, const QString& title, const QString& /*code*/) {
    return show(text, buttons, title, QString());
}

int QtMessageService::SourceBox(const QString& text, int buttons, const QString& title, const QString& /*code*/,
                                const QString& source) {
    return show(text, buttons, title, source);
}

int QtMessageService::show(const QString& text, int buttons, const QString& title, const QString& source) {
    const ActivationBack back;
    CentredDialog<QMessageBox> box(iconOf(buttons), titleOr(title), text, QMessageBox::NoButton, BoxOwner());
    MarkServiceBox(&box);
    // The procedure that shows the box, for support staff: small, under the text.
    if (!source.isEmpty()) {
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(QStringLiteral("<span style=\"font-size:small; color:#505050\">発生場所：%1</span>")
                                   .arg(source.toHtmlEscaped()));
    }
    // A short message under a long title: the box is as wide as its title,
    // which the title bar would cut otherwise. The box fixes its own size
    // from its layout as it is shown, so the room goes into the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins m = grid->contentsMargins();
        grid->addItem(new QSpacerItem(TitledWidth(&box) - m.left() - m.right(), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    const int defaultAnswer = DefaultAnswer(buttons);
    const int escapeAnswer = EscapeAnswer(buttons);
    QVector<QPair<QAbstractButton*, int>> made;
    for (const ButtonSpec& b : buttonsOf(buttons)) {
        QPushButton* pb = box.addButton(QString::fromUtf8(b.text), b.role);
        made.append({pb, b.answer});
        if (b.answer == defaultAnswer) box.setDefaultButton(pb);
        if (b.answer == escapeAnswer) box.setEscapeButton(pb);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& m : made)
        if (m.first == clicked) return m.second;
    return escapeAnswer ? escapeAnswer : defaultAnswer;
}

QString QtMessageService::InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                   bool* cancelled) {
    const ActivationBack back;
    CentredDialog<QInputDialog> dlg(BoxOwner());
    MarkServiceBox(&dlg);
    dlg.setWindowTitle(titleOr(title));
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("キャンセル"));
    // Qt's dialog, under the same wheel rule as every list of ours.
    Platform::KeepWheelToFocus(&dlg);
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (cancelled) *cancelled = !ok;
    return ok ? dlg.textValue() : QString();
}

void QtMessageService::Beep() {
    QApplication::beep();
}

void QtMessageService::UseInProgram() {
    static QtMessageService s;
    MessageService::SetProgramService(&s);
}

} // namespace Platform
