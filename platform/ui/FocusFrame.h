#pragma once
// The focus at the counter is moved by Enter and the function keys, that
// is by the program, and the standard style marks combo boxes, option
// buttons and check boxes only after a Tab. The focus frame style draws a
// plain frame round each of them (round the current tab of a tab strip)
// while it holds the focus, however the focus came there, so that a clerk
// sees where the next key goes.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

class QApplication;

namespace Platform {

// The colour of the frame.
QColor FocusFrameColor();

class FocusFrameStyle : public QProxyStyle {
public:
    // Wraps the style of the given name (empty: the platform's default).
    explicit FocusFrameStyle(const QString& baseStyle = {});

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Gives the application the focus frame style over its present style.
// Installed by the programs' application object.
void InstallFocusFrame(QApplication* app);

// The frame round the text field that holds the focus. The input fields
// draw their own sunken border, which the style's focus frame does not
// mark; this mark stands over the field (or the widget inside it) that has
// the focus, as the focus frame does on the lists and option buttons, and
// leaves with the focus. A screen keeps it as a member of its own, so that
// it goes before the fields do.
class FocusMark : public QWidget {
public:
    FocusMark(QWidget* screen, const QList<QWidget*>& fields);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* now);

    QList<QPointer<QWidget>> m_fields;
};

} // namespace Platform
