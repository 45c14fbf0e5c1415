#pragma once
// Whether a sales slip holds hearing-aid goods: a line of the slip in
// RTRANM whose goods class is the hearing-aid class of the settings.

#include <QString>

#include <memory>

namespace Ado { class Connection; }

namespace CustEntryLib {

class CustEntryC4 {
public:
    // The registration's instance: its own connection to the database of
    // connectionString, no command time-out. A connection that cannot be
    // opened raises, and the instance is not made.
    CustEntryC4(const QString& connectionString, const QString& hochoBunrui);
    // An instance on a connection handed to it (not owned).
    CustEntryC4(Ado::Connection* cn, const QString& hochoBunrui);
    // Closes its own connection.
    ~CustEntryC4();
    CustEntryC4(const CustEntryC4&) = delete;
    CustEntryC4& operator=(const CustEntryC4&) = delete;

    // A connection set here replaces the one in use; its own is let go.
    void setObjConnect(Ado::Connection* cn);
    Ado::Connection* ObjConnect() const { return m_cn; }

    // True when a line of slip sInqKey carries the hearing-aid class; an
    // empty slip number is no hearing-aid slip and reads nothing. A failing
    // query raises.
    bool ExistHochoRetail(const QString& sInqKey) const;

private:
    std::unique_ptr<Ado::Connection> m_own;
    Ado::Connection* m_cn;
    QString m_bunrui;
};

} // namespace CustEntryLib
