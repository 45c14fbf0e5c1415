/*
 * Lays out the list window and turns key presses and closing into signals; it reads no data
 * itself. Its life runs as a cycle around m_loaded: ShowModeless raises Load before the window
 * becomes visible, so a handler can fill the grids first, and Unload hides the window and raises
 * UnloadEvent. After an Unload the next ShowModeless raises Load again.
 */
#include "ReferrersF1.h"

#include "FlexGrid.h"
#include "FuncKeyBar.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ReferrersLib {

namespace {

QLabel* CaptionBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(100);
    l->setAutoFillBackground(true);
    return l;
}

QLabel* ValueBox(const QString& name, QWidget* parent, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(align);
    l->setMinimumWidth(200);
    return l;
}

} // namespace

ReferrersF1::ReferrersF1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReferrersF1"));
    setWindowTitle(QStringLiteral("紹介者一覧"));
    resize(1024, 768);

    auto* top = new QVBoxLayout(this);
    // The grids stand 120 twips from the window's left edge.
    const QMargins margins = top->contentsMargins();
    // At 15 twips to the pixel this is 8 pixels. The other three margins keep the style's values.
    top->setContentsMargins(Platform::TwipsToPixels(120), margins.top(), margins.right(), margins.bottom());
    auto* names = new QHBoxLayout;
    lbl_Kanji_Mei = ValueBox(QStringLiteral("lbl_Kanji_Mei"), this);
    lbl_Ins_Kana_Mei = ValueBox(QStringLiteral("lbl_Ins_Kana_Mei"), this);
    names->addWidget(CaptionBox(QStringLiteral("lblKokyakumei"), QStringLiteral("顧 客 名"), this));
    names->addWidget(lbl_Kanji_Mei, 1);
    names->addSpacing(24);
    names->addWidget(CaptionBox(QStringLiteral("lblSyokaimei"), QStringLiteral("紹介者名"), this));
    names->addWidget(lbl_Ins_Kana_Mei, 1);
    top->addLayout(names);

    // grid and total are references to the member pointers, so each call creates the widgets and
    // sets the members in one go. The order of the calls is the order down the window.
    auto addList = [&](const QString& captionName, const QString& caption, const QString& gridName,
                       Platform::FlexGrid*& grid, const QString& totalCaptionName, QLabel*& total,
                       const QString& totalName) {
        auto* c = new QLabel(caption, this);
        c->setObjectName(captionName);
        top->addWidget(c);
        grid = new Platform::FlexGrid(this);
        grid->setObjectName(gridName);
        // Equal stretch shares the spare height between both grids; AlignLeft keeps a grid at its
        // own width instead of stretching it across the window.
        top->addWidget(grid, 1, Qt::AlignLeft);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(CaptionBox(totalCaptionName, QStringLiteral("合　計"), this));
        total = ValueBox(totalName, this, Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(total);
        top->addLayout(row);
    };
    addList(QStringLiteral("Label1"), QStringLiteral("＜家族一覧＞"), QStringLiteral("grdFamily"), grdFamily,
            QStringLiteral("xLabel1"), lblFGokei, QStringLiteral("lblFGokei"));
    addList(QStringLiteral("Label2"), QStringLiteral("＜紹介一覧＞"), QStringLiteral("grdSyokai"), grdSyokai,
            QStringLiteral("xLabel2"), lblSGokei, QStringLiteral("lblSGokei"));

    FuncKeyBar = new Platform::FuncKeyBar(this);
    FuncKeyBar->setObjectName(QStringLiteral("FuncKeyBar"));
    FuncKeyBar->setGyoumu(QStringLiteral("家族・紹介者一覧"));
    top->addWidget(FuncKeyBar);
    connect(FuncKeyBar, &Platform::FuncKeyBar::KeyClick, this, [this](int key) {
        // The signal takes a reference, so it needs a variable; what a handler writes into it is
        // dropped.
        qint16 k = static_cast<qint16>(key);
        emit F1FuncKeyBarKeyClick(k);
    });
}

void ReferrersF1::ShowModeless()
{
    if (!m_loaded) {
        // Set before Load is raised: a handler that calls Unload would otherwise be turned away by
        // its guard, and the window would show after all.
        m_loaded = true;
        emit Load();
    }
    // The load handler may have closed the window again.
    if (m_loaded) show();
}

void ReferrersF1::Unload()
{
    // m_unloading stops a second entry while hide or a handler of UnloadEvent is still running.
    if (!m_loaded || m_unloading) return;
    m_unloading = true;
    hide();
    m_loaded = false;
    qint16 fresh = 0;
    // The handler's value is not read back, so the unloading cannot be cancelled.
    emit UnloadEvent(fresh);
    m_unloading = false;
}

void ReferrersF1::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window as key 12 does.
    event->accept();
    Unload();
}

} // namespace ReferrersLib
