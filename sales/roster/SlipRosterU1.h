#pragma once
// SlipRosterU1: a caption on a coloured panel set into a button face, the
// captions of the roster search screen's fields (the label 100 twips inside
// its panel). Freshly placed it shows its design look (light yellow, navy
// "Label1") until its properties are read or set.

#include "CaptionCell.h"

namespace SlipRosterLib {

class SlipRosterU1 : public Platform::CaptionCell {
    Q_OBJECT
public:
    explicit SlipRosterU1(QWidget* parent = nullptr);
};

} // namespace SlipRosterLib
