/*
 * Fits the shared HistoryViewer to contact lenses. contactDesign gathers the window size,
 * headings, line positions, table names and cell plan before the base constructor runs; the
 * constructor then adjusts what the base has built. The overrides supply number formats, captions
 * and the opening arrangement. m_kind chooses between sales and examinations, so it has to be set
 * before the window opens.
 */
#include "CustEntryF3.h"

#include "Ado.h"
#include "Format.h"

#include <QLabel>

namespace CustEntryLib {

namespace {

// The examination layout as the window is designed; the keys place a
// slightly different one.
constexpr int kDesignGridLeft = 3255;
const std::vector<int> kDesignLines = {4590, 6690, 7785, 8625, 9450, 10260, 11085, 11430, 11400, 11415, 11415};

HistoryViewer::Design contactDesign()
{
    HistoryViewer::Design d;
    d.height = 10710;
    d.cols = 12;
    d.codeList = 45;
    d.examTitle = QStringLiteral("検眼コンタクト");
    d.gridTop = 2295;
    d.examGridLeft = 3240;
    d.examGridWidth = 8740;
    auto h = [](const char* name, int el, int ew, const char* ec, int sl, int sw, const char* sc, int top = 1965) {
        return HistoryViewer::Heading{QString::fromUtf8(name), el, ew, QString::fromUtf8(ec), sl, sw,
                                      QString::fromUtf8(sc), top};
    };
    // Every heading has two places and captions, first for examinations, then for sales:
    // lbl_EXAM_DT stands at 3255 as 検眼日 and at 110 as 売上日. The last three have no examination
    // caption.
    d.headings = {h("lbl_EXAM_DT", 3255, 1365, "検眼日", 110, 1365, "売上日"),
                  h("lbl_SIGHT", 4605, 2100, "視力", 1475, 2450, "商品分類"),
                  h("lbl_BC", 6705, 1095, "BC", 3910, 1630, "商品コード"),
                  h("lbl_P", 7815, 825, "P", 5550, 2950, "商品名"),
                  h("lbl_SIZ", 8640, 825, "SIZ", 8505, 385, "RL"),
                  h("lbl_C", 9465, 810, "C", 8900, 610, "数量"),
                  h("lbl_AX", 10275, 825, "AX", 9520, 1275, "単価"),
                  h("lbl_ADD", 11115, 810, "ADD", 10800, 1485, "金額"),
                  h("lbl_NEBIKI", 8925, 1075, "", 12285, 1325, "値引", 1950),
                  h("lbl_BUNRUI", 10590, 585, "", 13625, 585, "分類"),
                  h("lbl_MAKER", 11415, 570, "", 14210, 570, "ﾒｰｶｰ")};
    d.examLines = {4590, 6690, 7785, 8625, 9450, 10260, 11085, 11085, 11085, 11085, 11085};
    d.salesLines = {1475, 1925, 3925, 5550, 8505, 8900, 9520, 10800, 12275, 13615, 14180};
    d.lineTop = 2280;
    d.detailTable = QStringLiteral("CCNTDTL");
    d.examTable = QStringLiteral("CCNTBS");
    d.prefix = QStringLiteral("CNT");
    d.filterColumns = {QStringLiteral("CNT_SIGHT_1"), QStringLiteral("CNT_SIGHT_2"), QStringLiteral("CNT_SIGHT_3")};
    for (const char* eye : {"_1", "_2"})
        for (const char* v : {"BC", "P", "C", "AX", "SIZ", "ADD"})
            d.filterColumns << QStringLiteral("CNT_") + QString::fromLatin1(v) + QString::fromLatin1(eye);
    d.cells = {{2, QStringLiteral("CNT_SIGHT_1"), QStringLiteral("CNT_SIGHT_2"), 1},
               {4, QString(), QStringLiteral("CNT_SIGHT_3"), 1}};
    // These kinds pair with the patterns in prfn_DosuFormat: BC and ADD take kind 1 with two
    // decimals, AX kind 5 without decimals. The order here also fixes the columns, 6 to 11.
    const char* values[6] = {"BC", "P", "SIZ", "C", "AX", "ADD"};
    const int kinds[6] = {1, 2, 3, 4, 5, 1};
    for (int i = 0; i < 6; ++i)
        d.cells.push_back({6 + i, QStringLiteral("CNT_") + QString::fromLatin1(values[i]) + QStringLiteral("_1"),
                           QStringLiteral("CNT_") + QString::fromLatin1(values[i]) + QStringLiteral("_2"), kinds[i]});
    d.loadsPlaceFirst = false;
    return d;
}

} // namespace

CustEntryF3::CustEntryF3(CustEntryH1& module) : HistoryViewer(QStringLiteral("CustEntryF3"), module, contactDesign())
{
    lbl_KenganSyu->move(Platform::TwipsToPixels(7815), lbl_KenganSyu->y());
    Label2_1 = place(new QLabel(QStringLiteral("様")), this, QStringLiteral("Label2_1"), 14520, 960, 300, 255);
}

// Kind n takes patterns[n - 1], whose sections are for positive, negative and zero values. A zero
// of kind 2 therefore shows +0.00, while a zero of kind 4 shows only blanks. A kind outside 1 to 5
// gives an empty text.
QString CustEntryF3::prfn_DosuFormat(int kind, const QString& number) const
{
    static const QString patterns[5] = {QStringLiteral("0.00;;   "), QStringLiteral("+0.00;-0.00;+0.00"),
                                        QStringLiteral("0.0;;   "), QStringLiteral("+0.00;-0.00;   "),
                                        QStringLiteral("0;;   ")};
    return kind >= 1 && kind <= 5 ? Common::Format(number, patterns[kind - 1]) : QString();
}

QString CustEntryF3::classText(const Ado::Field& cls) const
{
    return cls.Text();
}

// The trimmed copy only decides whether there is a name; a blank one gets no lone 様, any other
// keeps its own spacing.
QString CustEntryF3::kanjiCaption(const QString& name) const
{
    return name.trimmed().isEmpty() ? QString() : name + QStringLiteral("  様");
}

// Examinations open with the grid at 3255, not at the 3240 that contactDesign gives as
// examGridLeft.
void CustEntryF3::openingLayout()
{
    if (m_kind == 6)
        prsb_TitleSet();
    else
        placeLayout(true, kDesignGridLeft, kDesignLines);
}

} // namespace CustEntryLib
