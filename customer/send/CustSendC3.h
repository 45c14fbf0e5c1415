#pragma once
// Copy of one customer picture between the shop's picture folder and head
// office's, a share of the head-office database server.
//
// Shop: <PictureRoot>/Dat/JPG/, the folder the customer screens keep their
// pictures in (setting "PictureRoot"; when unset, the program's folder up
// to and including its first "Mizar").
// Head office: the share that system parameter 2120 names on the server of
// the head-office connection string ("DBPARMS"): 2120 "PICT\JPG\" on the
// server HQ is \\HQ\PICT\JPG. This machine reaches it where the setting
// "ShareRoot" mounts the shares of each server (Platform::Settings::
// ShareFolder): <ShareRoot>/HQ/PICT/JPG. Without the parameter, or when
// that folder is not there, head office has no picture folder and every
// copy fails.
//
// A picture name is the text a customer row keeps, without ".JPG": a file
// name, maybe below a folder ("202401\1234_001", "001\1234_001"), '\' or
// '/' between the parts. A name that would lead out of the picture folders
// (absolute, a drive, "..") or holds a control character, and a picture
// file or folder that is a link leading out of them, is refused: reported,
// nothing copied, and answered as a picture that is not there, so that the
// customer's rows go on without it and one such row never stops a send.

#include "SysCommon.h"

#include <QString>

namespace CustSendLib {

class CustSendC3 {
public:
    // Parameter 2120 of the shop database ("DBPARMC").
    CustSendC3();
    // Parameter 2120 through a given reader.
    explicit CustSendC3(SysCommon::SysCommonC2& parms);

    // Shop -> head office. 0 copied or already there; 1 no such picture at
    // the shop, or the name or file refused (reported); -1 failed (message
    // shown): also when a picture folder is not available.
    long FileSend(const QString& FileName);
    // Head office -> shop, with the same answers.
    long FileRecv(const QString& FileName);

    const QString& ShopFolder() const { return m_shopFolder; }
    const QString& HonbuFolder() const { return m_honbuFolder; }
    // The share's name, "\\server\share..."; empty without parameter 2120.
    const QString& RemoteName() const { return m_remoteName; }

    // False for a name that would lead out of a picture folder or holds a
    // control character.
    static bool IsPictureName(const QString& name);

private:
    void create(SysCommon::SysCommonC2& parms);
    // Finds the share's folder on this machine: 0, or -1 when it is not there.
    long PrfNetConnect(const QString& remoteName);
    long copy(const QString& from, const QString& to, const QString& name, const char* source);
    long refuse(const QString& name, const char* why, const char* source);

    SysCommon::SysCommonC1 m_msg;
    QString m_shopFolder;    // ends with '/', or empty when unknown
    QString m_honbuFolder;   // ends with '/', or empty when the share is not there
    QString m_remoteName;
};

} // namespace CustSendLib
