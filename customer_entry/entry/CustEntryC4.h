#pragma once
// Whether a sales slip holds hearing-aid goods: a line of the slip in
// RTRANM whose goods class is the hearing-aid class of the settings.

#include <QString>

namespace Ado { class Connection; }

namespace CustEntryLib {

class CustEntryC4 {
public:
    // cn is the screens' connection (not owned); hochoBunrui the goods
    // class of hearing aids.
    CustEntryC4(Ado::Connection* cn, const QString& hochoBunrui) : m_cn(cn), m_bunrui(hochoBunrui) {}

    void setObjConnect(Ado::Connection* cn) { m_cn = cn; }
    Ado::Connection* ObjConnect() const { return m_cn; }

    // True when a line of slip sInqKey carries the hearing-aid class; an
    // empty slip number is no hearing-aid slip and reads nothing. A failing
    // query raises.
    bool ExistHochoRetail(const QString& sInqKey) const;

private:
    Ado::Connection* m_cn;
    QString m_bunrui;
};

} // namespace CustEntryLib
