#pragma once
// Copy of one customer picture between the shop's picture folder and head
// office's, a shared folder (a mounted network folder in a real shop).
//
// Folders, from the settings (section "Mizar\Common"):
//   shop:        <ProductRoot>/Dat/JPG/  ("ProductRoot"; when unset, the
//                program's folder up to and including its first "Mizar")
//   head office: the folder named by "JPGShare"
// A picture name is the system's own: the unique key, "_" and three digits
// (the eyeglass history number), optionally under one month folder
// "yyyymm" and a backslash, without ".JPG". Any other name is refused, so
// that exchanged data can name no file outside the picture folders.

#include "SysCommon.h"

#include <QString>

namespace CustSendLib {

class CustSendC3 {
public:
    CustSendC3();

    // Shop -> head office. 0 copied or already there, 1 no such picture at
    // the shop, -1 failed (message shown): also when a folder is not
    // available or the name is not a picture name.
    long FileSend(const QString& FileName);
    // Head office -> shop, with the same answers.
    long FileRecv(const QString& FileName);

    const QString& ShopFolder() const { return m_shopFolder; }
    const QString& HonbuFolder() const { return m_honbuFolder; }

    // True for a name the system gives its pictures.
    static bool IsPictureName(const QString& name);

private:
    long copy(const QString& from, const QString& to, const QString& name, const char* source);

    SysCommon::SysCommonC1 m_msg;
    QString m_shopFolder;    // ends with '/', or empty when unknown
    QString m_honbuFolder;   // ends with '/', or empty when not configured
};

} // namespace CustSendLib
