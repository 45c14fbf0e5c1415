#pragma once
// A caption on a raised, coloured cell: the captions of the petty cash
// screen's fields and grid columns (the label 70 twips inside its panel).

#include "CaptionCell.h"

namespace PettyCashApp {

class PettyCashU1 : public Platform::CaptionCell {
    Q_OBJECT
public:
    explicit PettyCashU1(QWidget* parent = nullptr) : CaptionCell(70, parent) {}
};

} // namespace PettyCashApp
