#pragma once
// The sales-category control of the slip form (ocxHanKbn).

#include <QWidget>

namespace SlipControlsApi {

class SaleKindU1 : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The chosen category code; setting selects the entry of that code.
    virtual int Hanbai_kbn() const = 0;
    virtual void setHanbai_kbn(int code) = 0;
    // Empties the list and reloads it from the sales-category table.
    virtual void Clear() = 0;
    virtual void Requery() = 0;

signals:
    void NextControl();
};

} // namespace SlipControlsApi
