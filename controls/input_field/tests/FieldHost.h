#pragma once
// A small host form for the field tests: the field under test between two
// plain boxes, so that Enter-as-Tab has somewhere to go, and a log of what
// the host saw in the order it saw it.

#include "FormDriver.h"
#include "MessageService.h"
#include "ScriptedMessageService.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

template <class Field>
struct FieldHost {
    QWidget form;
    QLineEdit* before;
    Field* field;
    QLineEdit* after;
    QStringList log;
    Platform::ScriptedMessageService msgs;

    FieldHost()
    {
        auto* lay = new QVBoxLayout(&form);
        before = new QLineEdit(&form);
        before->setObjectName(QStringLiteral("txt_Before"));
        field = new Field(&form);
        field->setObjectName(QStringLiteral("ocx_Field"));
        after = new QLineEdit(&form);
        after->setObjectName(QStringLiteral("txt_After"));
        lay->addWidget(before);
        lay->addWidget(field);
        lay->addWidget(after);
        QObject::connect(qApp, &QApplication::focusChanged, &form, [this](QWidget*, QWidget* now) {
            if (now == after)
                log << QStringLiteral("focus:after");
        });
    }

    Platform::Testing::FormDriver show()
    {
        Platform::Testing::FormDriver d(&form);
        field->setFocus();
        d.settle();
        return d;
    }
};
