/*
 * Fits the general history viewer to eyeglasses by handing it a filled-in design of captions,
 * positions, tables and columns. The constructor passes that design to the base class, and the
 * class itself adds only number formatting and the sales title. The kind stored with a cell in the
 * design is a number prfn_DosuFormat understands, so the two must change together.
 */
#include "CustEntryF2.h"

#include "Format.h"

namespace CustEntryLib {

namespace {

HistoryViewer::Design glassesDesign()
{
    HistoryViewer::Design d;
    d.height = 10695;
    d.cols = 17;
    d.codeList = 43;
    d.examTitle = QStringLiteral("検眼メガネ");
    d.gridTop = 2280;
    d.examGridLeft = 1080;
    d.examGridWidth = 12860;
    // Takes one heading in both views: left, width and caption for the examination, then the same
    // for sales. The last two headings have an empty sales caption and repeat their examination
    // position.
    auto h = [](const char* name, int el, int ew, const char* ec, int sl, int sw, const char* sc) {
        return HistoryViewer::Heading{QString::fromUtf8(name), el, ew, QString::fromUtf8(ec), sl, sw,
                                      QString::fromUtf8(sc)};
    };
    d.headings = {h("lbl_EXAM_DT", 1110, 1365, "検眼日", 110, 1365, "売上日"),
                  h("lbl_SIGHT", 2475, 2055, "矯正視力", 1475, 2450, "商品分類"),
                  h("lbl_SPH", 4545, 1080, "SHP", 3910, 1630, "商品コード"),
                  h("lbl_CYL", 5640, 825, "CYL", 5550, 2950, "商品名"),
                  h("lbl_AX", 6465, 840, "AX", 8505, 385, "RL"),
                  h("lbl_ADD", 7305, 810, "ADD", 8900, 610, "数量"),
                  h("lbl_P", 8115, 810, "P", 9520, 1275, "単価"),
                  h("lbl_B", 8925, 825, "B", 10800, 1485, "金額"),
                  h("lbl_HEN", 9750, 840, "偏心", 12285, 1325, "値引"),
                  h("lbl_WAY", 10590, 825, "方向", 13625, 585, "分類"),
                  h("lbl_PD", 11415, 825, "PD", 14210, 570, "ﾒｰｶｰ"),
                  h("lbl_NPD", 12240, 840, "NPD", 12240, 840, ""),
                  h("lbl_Hight", 13080, 765, "高さ", 13080, 765, "")};
    d.examLines = {2475, 4560, 5640, 6450, 7305, 8115, 8925, 9750, 10575, 11415, 12240, 13065};
    // Twelve positions like examLines; the last one is repeated to fill the twelfth.
    d.salesLines = {1475, 1925, 3925, 5550, 8505, 8900, 9520, 10800, 12275, 13615, 14180, 14180};
    d.detailTable = QStringLiteral("CGLASDTL");
    d.examTable = QStringLiteral("CGLASBS");
    d.prefix = QStringLiteral("GLS");
    d.filterColumns = {QStringLiteral("GLS_SIGHT_1"), QStringLiteral("GLS_SIGHT_2"), QStringLiteral("GLS_SIGHT_3")};
    const char* values[11] = {"S", "C", "AX", "ADD", "P1", "B1", "HEN1", "P_WAY1", "PD", "NPD", "EYE_POINT"};
    // The eye is the outer loop, so the eleven "_1" columns come before the eleven "_2" ones; with
    // the three sight columns that makes 25.
    for (const char* eye : {"_1", "_2"})
        for (const char* v : values)
            d.filterColumns << QStringLiteral("GLS_") + QString::fromLatin1(v) + QString::fromLatin1(eye);
    d.directionColumns = {QStringLiteral("GLS_P_WAY1_1"), QStringLiteral("GLS_P_WAY1_2")};
    // Runs parallel to values, so an entry added to one needs its partner in the other. P_WAY1 has
    // kind 0, for which prfn_DosuFormat gives no text.
    const int kinds[11] = {2, 3, 4, 1, 1, 4, 1, 0, 5, 5, 6};
    d.cells = {{2, QStringLiteral("GLS_SIGHT_1"), QStringLiteral("GLS_SIGHT_2"), 1},
               {4, QString(), QStringLiteral("GLS_SIGHT_3"), 1}};
    // Index 7, P_WAY1, lands in column 6 + 7 = 13, the one centred below; reordering values means
    // changing centredCol too.
    for (int i = 0; i < 11; ++i)
        d.cells.push_back({6 + i, QStringLiteral("GLS_") + QString::fromLatin1(values[i]) + QStringLiteral("_1"),
                           QStringLiteral("GLS_") + QString::fromLatin1(values[i]) + QStringLiteral("_2"), kinds[i]});
    d.centredCol = 13;
    d.loadsPlaceFirst = true;
    return d;
}

} // namespace

CustEntryF2::CustEntryF2(CustEntryH1& module) : HistoryViewer(QStringLiteral("CustEntryF2"), module, glassesDesign()) {}

// Kinds count from 1 and the array from 0, so kind 2 takes patterns[1]. Kinds 2 and 3 differ only
// in the last section, signed zero against blanks. The range test keeps other kinds out of the
// array.
QString CustEntryF2::prfn_DosuFormat(int kind, const QString& number) const
{
    static const QString patterns[6] = {QStringLiteral("0.00;;   "),         QStringLiteral("+0.00;-0.00;+0.00"),
                                        QStringLiteral("+0.00;-0.00;   "), QStringLiteral("0;;   "),
                                        QStringLiteral("0.0;;   "),          QStringLiteral("+0.0;-0.0;   ")};
    return kind >= 1 && kind <= 6 ? Common::Format(number, patterns[kind - 1]) : QString();
}

QString CustEntryF2::salesTitle() const
{
    return m_uriFlg == 1 ? QStringLiteral("売上その他履歴") : QStringLiteral("売上眼鏡履歴");
}

} // namespace CustEntryLib
