#pragma once
// CustCallU2: the caption panel of a roster item, a raised face with a
// sunken frame and the caption inside (the label 100 twips inside its
// frame). Its properties (Caption, UcBackColor, BackColor, Font, Alignment)
// come from the design data, defaulting to the container's colour and
// font, left and "Label"; each change is reported by PropertyChanged.

#include "CaptionCell.h"

namespace CustCallApp {

class CustCallU2 : public Platform::CaptionCell {
    Q_OBJECT
public:
    explicit CustCallU2(QWidget* parent = nullptr) : CaptionCell(100, parent) {}
};

} // namespace CustCallApp
