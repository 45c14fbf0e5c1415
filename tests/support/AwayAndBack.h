#pragma once
// The focus taken from the field that holds it and given back, as a clerk
// meets it:
//   "box"                the counter's own modal box over the window,
//                        answered; the window gets its activation back
//                        through the event loop;
//   "box, back at once"  a box after which the window is active again at
//                        once;
//   "another program"    another program in front, then the window again.
// The field holds the focus again at the end. The test links
// PlatformDialogs.

#include "FocusTakingMessages.h"
#include "FormDriver.h"
#include "ModalBoxMessages.h"

#include <QApplication>
#include <QStringList>
#include <QtTest>

namespace ShopTest {

inline const QStringList kWaysAway{QStringLiteral("box"), QStringLiteral("box, back at once"),
                                   QStringLiteral("another program")};

inline void AwayAndBack(Platform::Testing::FormDriver& d, const QString& way)
{
    QWidget* field = QApplication::focusWidget();
    QVERIFY(field);
    if (way == u"box") {
        ModalBoxMessages boxes;
        Platform::MessageService::Current().MsgBox(QStringLiteral("確認"));
        QCOMPARE(boxes.Opened(), 1);
    } else if (way == u"box, back at once") {
        FocusTakingMessages boxes;
        Platform::MessageService::Current().MsgBox(QStringLiteral("確認"));
    } else if (way == u"another program") {
        QApplication::setActiveWindow(nullptr);
        d.settle();
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QApplication::setActiveWindow(d.form());
    } else {
        QFAIL("no such way");
    }
    d.settle();
    QCOMPARE(QApplication::focusWidget(), field);
}

} // namespace ShopTest
