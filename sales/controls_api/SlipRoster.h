#pragma once
// The roster call-up of the slip program: Main_Meibo answers 3 when it
// shows nothing, any other value when its search window will report
// through MainMeiboEnd. SlipRosterLib's SlipRosterC1 is used behind this.

#include <QObject>
#include <QString>

namespace SlipControlsApi {

class SlipRoster : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual long Main_Meibo(long toriCd, long kbn) = 0;
    virtual void setBusinesCd(const QString& gyoumu) = 0;
    virtual QString CUSTOM_MEI() const = 0;
    virtual QString KANA_MEI() const = 0;
    virtual QString HOME_TEL() const = 0;
    virtual QString CONNECT_TEL() const = 0;
    virtual QString BIRTH_DT() const = 0;
    virtual QString CUSTOMER_NO() const = 0;
    virtual QString STORE_NM() const = 0;
    virtual QString STORE_NO() const = 0;
    virtual QString INQ_NO() const = 0;
    virtual QString SEX() const = 0;
    virtual int AGE() const = 0;
    virtual double UniqKey() const = 0;

signals:
    void MainMeiboEnd(long& retValue);
};

} // namespace SlipControlsApi
