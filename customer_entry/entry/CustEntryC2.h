#pragma once
// The reading of what the input method last converted in a text field: the
// kana the clerk typed before the conversion was taken. The customer form
// reads it after each conversion in the kanji name to fill the kana name.
// The field's text gate keeps the reading; this class hears of each
// conversion the field took and keeps its reading until the next one.

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

namespace CustEntryLib {

class CustEntryC2 : public QObject {
    Q_OBJECT
public:
    explicit CustEntryC2(QObject* parent = nullptr) : QObject(parent) {}

    // The field whose conversions are read; it gets a text gate (as typed)
    // when it has none. A null field leaves the old one in place.
    void setTarget(QLineEdit* field);
    QLineEdit* Target() const;
    // The reading of the last conversion taken in the field; "" when none
    // was taken since the field was set, or the input method gave none.
    QString ResultRead() const { return m_reading; }

signals:
    // A conversion was taken in the field (ResultRead holds its reading).
    void Converted();

private:
    QPointer<QLineEdit> m_target;
    QMetaObject::Connection m_link;
    QString m_reading;
};

} // namespace CustEntryLib
