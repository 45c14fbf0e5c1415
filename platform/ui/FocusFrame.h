#pragma once
// The focus at the counter is moved by Enter and the function keys, that
// is by the program, and the standard style marks combo boxes, option
// buttons and check boxes only after a Tab. The focus frame style draws a
// plain frame round each of them (round the current tab of a tab strip)
// while it holds the focus, however the focus came there, so that a clerk
// sees where the next key goes.

#include <QColor>
#include <QProxyStyle>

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

} // namespace Platform
