// The focus as the rules of a window's fields see it: moves inside the
// window are told, a box over the window or another program in front is
// no move; the grid's focus events follow the same rule.
#include "FlexGrid.h"
#include "FocusMoves.h"
#include "FormDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using Platform::FlexGrid;
using Platform::FocusMoves;

namespace {

// A form with two fields and a grid.
class Form : public QWidget {
public:
    Form()
    {
        auto* lay = new QVBoxLayout(this);
        a = new QLineEdit(this);
        a->setObjectName(QStringLiteral("txtA"));
        b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("txtB"));
        grid = new FlexGrid(this);
        grid->setObjectName(QStringLiteral("grdDetail"));
        grid->setRows(2);
        grid->setCols(2);
        lay->addWidget(a);
        lay->addWidget(b);
        lay->addWidget(grid);
    }
    QLineEdit* a;
    QLineEdit* b;
    FlexGrid* grid;
};

QString NameOf(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("-");
}

// A box over the window, as a window manager shows one: it takes the
// activation and the focus; while it is open, what happens does; then it
// closes and the window under it is active again.
template <class F>
void BoxOver(QWidget* window, F&& whileOpen)
{
    QWidget box;
    auto* ok = new QLineEdit(&box);
    box.show();
    QApplication::setActiveWindow(&box);
    ok->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), ok);
    whileOpen();
    box.hide();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// The focus events of one field that its rules hear: "in" and "out".
class Told : public QObject {
public:
    Told(QWidget* field, Platform::FocusDetour::PopUps popUps) : m_detour(popUps) { field->installEventFilter(this); }
    QStringList told;
    std::function<void(const QString&)> onTold;
    void leftMeanwhile(QWidget* field, std::function<void()> left) { m_detour.WhenLeftMeanwhile(field, std::move(left)); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
            !m_detour.IsDetour(static_cast<QFocusEvent*>(event))) {
            told << (event->type() == QEvent::FocusIn ? QStringLiteral("in") : QStringLiteral("out"));
            if (onTold)
                onTold(told.last());
        }
        return false;
    }

private:
    Platform::FocusDetour m_detour;
};

} // namespace

class tst_FocusMoves : public QObject {
    Q_OBJECT

private slots:
    // What the window's rules hear for each way the focus goes: "from>to".
    void onlyMovesInsideTheWindowAreTold_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("a move inside the window") << "move" << QStringList{"txtA>txtB"};
        QTest::newRow("a box over the window") << "box" << QStringList{};
        QTest::newRow("another program in front") << "program" << QStringList{};
        QTest::newRow("a box, the focus moved meanwhile") << "box, moved" << QStringList{"txtA>txtB"};
        QTest::newRow("a box, then a move") << "box, then move" << QStringList{"txtA>txtB"};
        QTest::newRow("the field's menu") << "menu" << QStringList{};
    }
    void onlyMovesInsideTheWindowAreTold()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, told);
        Form form;
        QStringList heard;
        auto* moves = new FocusMoves(form.a);
        connect(moves, &FocusMoves::moved, &form,
                [&heard](QWidget* from, QWidget* to) { heard << NameOf(from) + QLatin1Char('>') + NameOf(to); });
        Platform::Testing::FormDriver d(&form);
        d.focus(QStringLiteral("txtA"));
        d.settle();
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.last(), QStringLiteral("->txtA"));  // the window's first focus comes afresh
        heard.clear();

        if (way == u"move") {
            d.focus(QStringLiteral("txtB"));
        } else if (way == u"box") {
            QWidget* a = form.a;
            BoxOver(&form, [moves, a] { QCOMPARE(moves->away(), a); });
        } else if (way == u"program") {
            QApplication::setActiveWindow(nullptr);
            QCOMPARE(moves->away(), form.a);
            QApplication::setActiveWindow(&form);
        } else if (way == u"box, moved") {
            QLineEdit* b = form.b;
            BoxOver(&form, [b] { b->setFocus(); });
        } else if (way == u"menu") {
            QMenu menu;
            menu.addAction(QStringLiteral(" "));
            menu.popup(form.a->mapToGlobal(QPoint(5, 5)));
            QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(&menu));
            menu.hide();
            d.settle();
            if (QApplication::activeWindow() != &form)
                QApplication::setActiveWindow(&form);
        } else {
            BoxOver(&form, [] {});
            d.focus(QStringLiteral("txtB"));
        }
        d.settle();
        QCOMPARE(heard, told);
        QCOMPARE(moves->away(), nullptr);
        QCOMPARE(QApplication::focusWidget(), way.endsWith(u"move") || way.endsWith(u"moved")
                                                  ? static_cast<QWidget*>(form.b)
                                                  : static_cast<QWidget*>(form.a));
    }

    // The grid tells its focus coming and going as the form sees it: a box
    // over the grid is neither.
    void gridFocusEventsSkipABoxOverTheWindow()
    {
        Form form;
        QSignalSpy got(form.grid, &FlexGrid::GotFocus);
        QSignalSpy lost(form.grid, &FlexGrid::LostFocus);
        Platform::Testing::FormDriver d(&form);
        d.focus(QStringLiteral("grdDetail"));
        QCOMPARE(got.count(), 1);
        QCOMPARE(lost.count(), 0);

        BoxOver(&form, [] {});
        d.settle();
        QVERIFY(d.hasFocus(QStringLiteral("grdDetail")));
        QCOMPARE(got.count(), 1);
        QCOMPARE(lost.count(), 0);

        // Another program in front, and back.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&form);
        QCOMPARE(got.count(), 1);
        QCOMPARE(lost.count(), 0);

        d.focus(QStringLiteral("txtA"));
        QCOMPARE(lost.count(), 1);
        d.focus(QStringLiteral("grdDetail"));
        QCOMPARE(got.count(), 2);
    }

    // A failed save puts the focus on a field while its box is still up:
    // the grid did leave, and hears so once the window has the focus back.
    void gridLeftWhileABoxWasUpHearsItsLeaving()
    {
        Form form;
        QSignalSpy lost(form.grid, &FlexGrid::LostFocus);
        Platform::Testing::FormDriver d(&form);
        d.focus(QStringLiteral("grdDetail"));

        QLineEdit* a = form.a;
        BoxOver(&form, [a] { a->setFocus(); });
        d.settle();
        QVERIFY(d.hasFocus(QStringLiteral("txtA")));
        QCOMPARE(lost.count(), 1);

        // Told once: nothing more when the focus goes on, nor after another
        // box over the field.
        BoxOver(&form, [] {});
        d.focus(QStringLiteral("txtB"));
        d.settle();
        QCOMPARE(lost.count(), 1);

        // A box that gives the focus back to the grid itself is no leaving.
        QSignalSpy got(form.grid, &FlexGrid::GotFocus);
        d.focus(QStringLiteral("grdDetail"));
        QCOMPARE(got.count(), 1);
        BoxOver(&form, [] {});
        d.settle();
        QCOMPARE(lost.count(), 1);
        QCOMPARE(got.count(), 1);
    }

    // The leaving of a field comes before the entry of the field the focus
    // went to, whichever way it went: the field entered switches on the
    // keys the field left switches off. A part of the window that follows
    // the moves hears them as the part left before the part entered (the
    // part entered began following first), and both before the field's own
    // focus-in.
    void leavingIsToldBeforeTheEntry_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("told");
        const QStringList moved{"part left: txtA>txtC", "part entered: txtA>txtC", "txtC in"};
        QTest::newRow("a move") << "move" << QStringList{"txtA out"} + moved;
        QTest::newRow("a box, the focus moved meanwhile") << "box" << QStringList{"txtA left"} + moved;
        QTest::newRow("another program, the focus moved meanwhile")
            << "program" << QStringList{"txtA left"} + moved;
        QTest::newRow("a box, back at the field") << "box, back" << QStringList{};
    }
    void leavingIsToldBeforeTheEntry()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, told);
        QWidget form;
        auto* lay = new QVBoxLayout(&form);
        auto* left = new QWidget(&form);
        auto* entered = new QWidget(&form);
        lay->addWidget(left);
        lay->addWidget(entered);
        auto* a = new QLineEdit(left);
        a->setObjectName(QStringLiteral("txtA"));
        auto* c = new QLineEdit(entered);
        c->setObjectName(QStringLiteral("txtC"));
        (new QVBoxLayout(left))->addWidget(a);
        (new QVBoxLayout(entered))->addWidget(c);
        QStringList heard;
        for (QWidget* part : {entered, left}) {
            const QString name = part == left ? QStringLiteral("part left: ") : QStringLiteral("part entered: ");
            connect(new FocusMoves(part), &FocusMoves::moved, &form, [&heard, name](QWidget* from, QWidget* to) {
                heard << name + NameOf(from) + QLatin1Char('>') + NameOf(to);
            });
        }
        Told fieldA(a, Platform::FocusDetour::PopUps::Move);
        Told fieldC(c, Platform::FocusDetour::PopUps::Move);
        fieldA.leftMeanwhile(a, [&heard] { heard << QStringLiteral("txtA left"); });
        fieldA.onTold = [&heard](const QString& e) { heard << QStringLiteral("txtA ") + e; };
        fieldC.onTold = [&heard](const QString& e) { heard << QStringLiteral("txtC ") + e; };
        Platform::Testing::FormDriver d(&form);
        d.focus(QStringLiteral("txtA"));
        d.settle();
        heard.clear();

        if (way == u"move") {
            d.focus(QStringLiteral("txtC"));
        } else if (way == u"box") {
            BoxOver(&form, [c] { c->setFocus(); });
        } else if (way == u"program") {
            QApplication::setActiveWindow(nullptr);
            c->setFocus();
            QApplication::setActiveWindow(&form);
        } else {
            BoxOver(&form, [] {});
        }
        d.settle();
        QCOMPARE(heard, told);
        QCOMPARE(QApplication::focusWidget(), way.endsWith(u"back") ? static_cast<QWidget*>(a) : c);

        // Told once: the next move is a move of its own.
        if (way.endsWith(u"back"))
            return;
        heard.clear();
        d.focus(QStringLiteral("txtA"));
        QCOMPARE(heard, (QStringList{"txtC out", "part entered: txtC>txtA", "part left: txtC>txtA", "txtA in"}));
    }

    // A field that counts its pop-ups as part of it (a combo box's own
    // list, its menu) is not left for them, nor for a box or another
    // program; by default a pop-up's focus events stay moves.
    void popUpsOfAFieldThatCountsThemAsItsOwn_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("left");  // the field's rules hear it leave and come back
        for (const char* way : {"list", "menu"}) {
            QTest::addRow("%s, part of the field", way) << true << way << false;
            QTest::addRow("%s, a move", way) << false << way << true;
        }
        QTest::newRow("box, part of the field") << true << "box" << false;
        QTest::newRow("another program, part of the field") << true << "program" << false;
        QTest::newRow("a move") << true << "move" << true;
    }
    void popUpsOfAFieldThatCountsThemAsItsOwn()
    {
        QFETCH(bool, own);
        QFETCH(QString, way);
        QFETCH(bool, left);
        Form form;
        auto* combo = new QComboBox(&form);
        combo->setObjectName(QStringLiteral("cmbKind"));
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        combo->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* menu = new QMenu(&form);
        menu->addAction(QStringLiteral(" "));
        connect(combo, &QWidget::customContextMenuRequested, menu,
                [menu, combo](const QPoint& at) { menu->popup(combo->mapToGlobal(at)); });
        form.layout()->addWidget(combo);
        Told heard(combo, own ? Platform::FocusDetour::PopUps::Detour : Platform::FocusDetour::PopUps::Move);
        Platform::Testing::FormDriver d(&form);
        d.focus(QStringLiteral("cmbKind"));
        QCOMPARE(heard.told, QStringList{"in"});
        heard.told.clear();

        if (way == u"list") {
            combo->showPopup();
            d.settle();
            QVERIFY(combo->view()->hasFocus());
            d.key(Qt::Key_Escape);
        } else if (way == u"menu") {
            QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(5, 5), combo->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(combo, &asked);
            QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(menu));
            menu->hide();
        } else if (way == u"box") {
            BoxOver(&form, [] {});
        } else if (way == u"program") {
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(&form);
        } else {
            d.focus(QStringLiteral("txtA"));
            d.focus(QStringLiteral("cmbKind"));
        }
        d.settle();
        // The offscreen screen activates a pop-up as a window of its own and
        // leaves it the active one once it has gone; a real screen keeps
        // the window under it active.
        if (QApplication::activeWindow() != &form)
            QApplication::setActiveWindow(&form);
        d.settle();
        QVERIFY(d.hasFocus(QStringLiteral("cmbKind")));
        // (The list's focus goes out twice as it opens: to the pop-up, then
        // to the list inside it.)
        if (left) {
            QVERIFY(heard.told.size() >= 2);
            QCOMPARE(heard.told.first(), QStringLiteral("out"));
            QCOMPARE(heard.told.last(), QStringLiteral("in"));
        } else {
            QCOMPARE(heard.told, QStringList());
        }
    }
};

QTEST_MAIN(tst_FocusMoves)
#include "tst_focusmoves.moc"
