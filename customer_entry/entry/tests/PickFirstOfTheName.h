#pragma once
// While the list of customers of a name is open, the clerk picks its first
// line with the arrow and Enter. The poll watches for the list until it
// shows; start it before the key that opens the list.

#include "CustLookupF1.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QtTest/qtestkeyboard.h>
#include <QTimer>

namespace CustEntryTest {

inline void pickFirstOfTheName(QTimer& poll)
{
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* w = qobject_cast<CustLookupLib::CustLookupF1*>(QApplication::activeModalWidget());
        if (!w)
            return;
        poll.stop();
        QTest::keyClick(w->list(), Qt::Key_Down);
        QTest::keyClick(w->list(), Qt::Key_Return);
    });
    poll.start(5);
}

} // namespace CustEntryTest
