#pragma once
// A test add-in of the customer screens that keeps what it heard, one line
// per notice: "page+ kind page history", "line- kind page history line", ...

#include "ComError.h"
#include "CustomerLists.h"

#include <QStringList>

struct AddInLog : Outside::AgateC1 {
    QStringList heard;
    void SetCustBase(std::shared_ptr<CustStoreLib::CustStoreC1>) override {}
    std::shared_ptr<CustStoreLib::CustStoreC1> CustData() override { return nullptr; }
    void Initialize() override {}
    qint32 ShowAddin(qint16) override { return 0; }
    void CloseAddin() override {}
    bool AddinSave(qint32) override { return true; }
    bool AddinDelete() override { return true; }
    void GoodsLineAdded(qint16 k, qint16 p, qint16 h) override { heard << QStringLiteral("line+ %1 %2 %3").arg(k).arg(p).arg(h); }
    void GoodsLineDeleted(qint16 k, qint16 p, qint16 h, qint16 l) override
    {
        heard << QStringLiteral("line- %1 %2 %3 %4").arg(k).arg(p).arg(h).arg(l);
    }
    void HistoryAdded(qint16 k, qint16 p, qint16 h) override { heard << QStringLiteral("page+ %1 %2 %3").arg(k).arg(p).arg(h); }
    void HistoryDeleted(qint16 k, qint16 p, qint16 h) override { heard << QStringLiteral("page- %1 %2 %3").arg(k).arg(p).arg(h); }
    void HistoryClosing(qint16 k) override { heard << QStringLiteral("close %1").arg(k); }
};

// An add-in that fails on one kind of notice ("line+", "line-", "page+",
// "page-") and hears the others.
struct FailingAddIn : AddInLog {
    QString failing;
    void failOn(const char* notice) const
    {
        if (failing == QLatin1String(notice))
            throw Platform::ComError(5, QStringLiteral("アドインが応答しません。"));
    }
    void GoodsLineAdded(qint16 k, qint16 p, qint16 h) override
    {
        failOn("line+");
        AddInLog::GoodsLineAdded(k, p, h);
    }
    void GoodsLineDeleted(qint16 k, qint16 p, qint16 h, qint16 l) override
    {
        failOn("line-");
        AddInLog::GoodsLineDeleted(k, p, h, l);
    }
    void HistoryAdded(qint16 k, qint16 p, qint16 h) override
    {
        failOn("page+");
        AddInLog::HistoryAdded(k, p, h);
    }
    void HistoryDeleted(qint16 k, qint16 p, qint16 h) override
    {
        failOn("page-");
        AddInLog::HistoryDeleted(k, p, h);
    }
};
