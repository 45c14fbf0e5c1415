// The focus as the rules of a window's fields see it: moves inside the
// window are told, a box over the window or another program in front is
// no move; the grid's focus events follow the same rule.
#include "FlexGrid.h"
#include "FocusMoves.h"
#include "FormDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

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
};

QTEST_MAIN(tst_FocusMoves)
#include "tst_focusmoves.moc"
