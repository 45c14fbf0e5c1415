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
    // Shows the entry of the current code: 0 when an entry carries it, 1
    // when none does.
    virtual qint16 Requery() = 0;
    // The number of categories the list offers after Clear: 0 when the
    // sales-category table has none (the form then takes the field out of
    // the entry, since no code can be chosen). A field that keeps no list
    // answers -1.
    virtual int ListCount() const { return -1; }

signals:
    void NextControl();
};

} // namespace SlipControlsApi
