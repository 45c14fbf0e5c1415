#pragma once
// The family and referral window: the family grid and the referral grid
// with their totals, the customer's and the referrer's names, and the
// function-key bar. It only raises its events; the component fills it and
// answers its keys.

#include <QWidget>

class QLabel;

namespace Platform { class FlexGrid; class FuncKeyBar; }

namespace ReferrersLib {

class ReferrersF1 : public QWidget {
    Q_OBJECT
public:
    explicit ReferrersF1(QWidget* parent = nullptr);

    Platform::FuncKeyBar* FuncKeyBar = nullptr;
    Platform::FlexGrid* grdFamily = nullptr;
    Platform::FlexGrid* grdSyokai = nullptr;
    QLabel* lbl_Kanji_Mei = nullptr;
    QLabel* lbl_Ins_Kana_Mei = nullptr;
    QLabel* lblFGokei = nullptr;
    QLabel* lblSGokei = nullptr;

    // Unloads the window: raises Unload with a fresh 0 and hides it.
    void Unload();
    bool Loaded() const { return m_loaded; }
    // Shows the window; the first show raises Load.
    void ShowModeless();

signals:
    void Load();
    void UnloadEvent(qint16& cancel);
    void F1FuncKeyBarKeyClick(qint16& key);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_loaded = false;
    bool m_unloading = false;
};

} // namespace ReferrersLib
