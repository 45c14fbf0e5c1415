#pragma once
// The free-items control of the slip form (ocxFree).

#include "SlipControlHost.h"

#include <QWidget>

namespace SlipControlsApi {

class SlipFreeU1 : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Coded items 1 to 4 and free texts 1 and 2.
    virtual int Free_Num(int n) const = 0;
    virtual void setFree_Num(int n, int v) = 0;
    virtual QString Free_Str(int n) const = 0;
    virtual void setFree_Str(int n, const QString& v) = 0;
    virtual void Set_Label() = 0;
    virtual void Set_Init_Val() = 0;
    // Checks the coded items; Ret 0 all valid, 1 an invalid code.
    virtual void Requery() = 0;
    virtual long Ret() const = 0;
    // The control has items to enter.
    virtual bool ContEnabled() const = 0;
    // 0 input, 1 no input.
    virtual void setInputState(long state) = 0;
    // 0 the control takes input, 1 it does not.
    virtual long InputState() const { return isEnabled() ? 0 : 1; }
    virtual void setSansyoFncNo(int key) = 0;
    virtual void setButtonEnabled(Platform::FuncKeyBar* bar) = 0;

signals:
    void NextControl();
};

} // namespace SlipControlsApi
