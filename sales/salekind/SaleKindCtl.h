#pragma once
// The sales category field of the slip form (ocxHanKbn): a caption and a
// drop-down list of the categories of the sales-category table (RHKBN),
// each entry carrying its code. The list is loaded by Clear, on a
// connection opened for that load only; the code is set by the form
// (Hanbai_kbn) or by the clerk's choice, and Enter takes the chosen code
// and raises NextControl. Leaving the list with no entry shown sets the
// code -1 and keeps the focus in the list.

#include "SaleKindU1.h"  // the interface, sales/controls_api

#include <QVariant>

class QComboBox;
class QLabel;

namespace Platform { class PropertyBag; }

namespace SaleKindCtl {

class SaleKindU1 : public SlipControlsApi::SaleKindU1 {
    Q_OBJECT
public:
    explicit SaleKindU1(QWidget* parent = nullptr);

    // ---- the slip form's members ----
    int Hanbai_kbn() const override { return m_code; }
    // Stores the code, then shows its entry (Requery).
    void setHanbai_kbn(int code) override;
    // Empties the list and loads it again; the code stays as it was.
    void Clear() override;
    void Requery() override { ShowCode(); }
    int ListCount() const override;

    // Shows the entry of the current code: 0 an entry carries it, 1 none.
    qint16 ShowCode();
    // Appends the categories of the table: an empty result, or -1 after a
    // database error.
    QVariant PRFGetList();

    // ---- the list as the design interface offers it ----
    QString List(int index) const;
    void setList(int index, const QString& text);
    void AddItem(const QString& text, const QVariant& index = {});
    qint32 ItemData(int index = 0) const;
    void setItemData(int index, qint32 value);
    int ListIndex() const;
    void setListIndex(int index);
    int NewIndex() const { return m_newIndex; }
    QString Text() const;
    void setText(const QString& text);
    int Style() const { return 2; }

    // Design data of the host form.
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

    QComboBox* box() const { return Cmb_Hanbai_Kbn; }

signals:
    void Change();
    void DblClick();
    void DropDown();
    void KeyUp(int& keyCode, int& shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_code = 0;
    int m_newIndex = -1;
    QLabel* lblTitle;
    QComboBox* Cmb_Hanbai_Kbn;
};

} // namespace SaleKindCtl
