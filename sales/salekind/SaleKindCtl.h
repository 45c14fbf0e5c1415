#pragma once
// The sales category field of the slip form (ocxHanKbn): a caption and a
// drop-down list of the categories of the sales-category table (RHKBN),
// each entry carrying its code. The list is loaded by Clear, on a
// connection opened for that load only; the code is set by the form
// (Hanbai_kbn) or by the clerk's choice, and Enter takes the chosen code
// and raises NextControl. Leaving the list with no entry shown sets the
// code -1 and keeps the focus in the list.

#include "SaleKindU1.h"  // the interface, sales/controls_api

#include "OwnConnection.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QVariant>

class QAbstractItemView;
class QComboBox;
class QKeyEvent;
class QLabel;

namespace Platform { class PropertyBag; }

namespace SaleKindCtl {

class SaleKindU1 : public SlipControlsApi::SaleKindU1 {
    Q_OBJECT
    // The code as a designer's property browser lists it, with the help
    // line it shows for it (the class info under the property's name).
    Q_PROPERTY(int Hanbai_kbn READ Hanbai_kbn WRITE setHanbai_kbn)
    Q_CLASSINFO("Hanbai_kbn", "販売区分を指定します。　１：外商販売　２：店頭販売　３：社員販売")
public:
    explicit SaleKindU1(QWidget* parent = nullptr);

    // ---- the slip form's members ----
    int Hanbai_kbn() const override { return m_code; }
    // Stores the code, then shows its entry (Requery).
    void setHanbai_kbn(int code) override;
    // Empties the list and loads it again; the code stays as it was.
    void Clear() override;
    qint16 Requery() override { return ShowCode(); }
    int ListCount() const override;

    // Shows the entry of the current code: 0 an entry carries it, 1 none.
    qint16 ShowCode();
    // Appends the categories of the table: an empty result, or -1 after a
    // database error.
    QVariant PRFGetList();
    // The connection of one load, opened by the settings; a failure is
    // told ("11004") and the load goes on to fail at its read.
    static Runtime::OwnConnection Connect();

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

    // Whether the control, inner box included, takes input; the setter
    // marks the member as changed (so does QWidget::setEnabled through the
    // slip form's interface, when the control's own state changes).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabled(bool enabled);

    // First placement in a designer: the surface 2050 by 450 twips, the
    // inner box 2000 wide, and the first entry selected when there is one.
    void InitProperties();
    // Design data of the host form.
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

    // ---- appearance ----
    // Each setter marks its member as changed (PropertyChanged).
    // The surface: its colours, back style (0 transparent, 1 opaque),
    // border style (0 none, 1 fixed single), appearance (0 flat, 1 3D) and
    // the icon its pointer 99 shows.
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int Appearance() const { return m_appearance; }
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& icon);
    // The font: read from the inner box, set on the surface and the box.
    QFont Font() const;
    void setFont(const QFont& font);
    double FontSize() const;
    void setFontSize(double points);
    // The inner box: its pointer (MousePointer.h), input method (2 and 3
    // off, any other mode on), help number, size in twips and colours.
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    int IMEMode() const { return m_imeMode; }
    void setIMEMode(int mode);
    qint32 WhatsThisHelpID() const { return m_whatsThisHelpID; }
    void setWhatsThisHelpID(qint32 id);
    int cmb_Height() const;
    void setCmb_Height(int twips);
    int cmb_Width() const;
    void setCmb_Width(int twips);
    QColor Cmb_BackColor() const;
    void setCmb_BackColor(const QColor& color);
    QColor Cmb_ForeColor() const;
    void setCmb_ForeColor(const QColor& color);
    void Refresh();

    QComboBox* box() const { return Cmb_Hanbai_Kbn; }

signals:
    void Change();
    // Declared for the host's interface; the control never raises Click,
    // KeyDown, MouseDown or MouseUp.
    void Click();
    void DblClick();
    void DropDown();
    void KeyDown(int& keyCode, int& shift);
    void KeyUp(int& keyCode, int& shift);
    // Mouse events: the button and shift bits (1 left, 2 right, 4 middle;
    // 1 Shift, 2 Ctrl, 4 Alt) and the place in twips. MouseMove is raised
    // over the surface itself, not over the inner box.
    void MouseDown(int& button, int& shift, double& x, double& y);
    void MouseMove(int& button, int& shift, double& x, double& y);
    void MouseUp(int& button, int& shift, double& x, double& y);
    // The control was resized; its parts keep their places.
    void Resize();
    // A member's setter ran: the host keeps the control's settings.
    void PropertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter in the box or its open list: the chosen code, then NextControl.
    void enterKey();
    // A key let go in the box or its open list: KeyUp, once for a held key.
    void keyReleased(QKeyEvent* k);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor ambientBackColor() const;
    QColor ambientForeColor() const;
    QFont ambientFont() const;
    void applySurfacePointer();

    bool m_ownEnabled = true;  // the control's own Enabled, apart from its parents'
    bool m_settingEnabled = false;
    int m_code = 0;
    int m_newIndex = -1;
    int m_backStyle = 1;
    int m_borderStyle = 1;
    int m_appearance = 1;
    int m_surfacePointer = 0;
    QPixmap m_mouseIcon;
    int m_mousePointer = 0;
    int m_imeMode = 3;
    qint32 m_whatsThisHelpID = 0;
    QLabel* xLabel1;
    QComboBox* Cmb_Hanbai_Kbn;
    QAbstractItemView* m_listView = nullptr;  // the box's open list
};

} // namespace SaleKindCtl
