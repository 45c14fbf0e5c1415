#pragma once
// The table writers of a slip save. Each is made for one save with the
// save's request and context (SlipSaveH1.h), works on the connection of that
// context, inside the transaction SlipSaveC1.Update began, and never
// begins, commits or rolls back. Members answer 0 when done and -1
// after a failure they have reported (database-error message 11015 with
// "SlipSaveLib.<class> <member>"); the caller then rolls the page back.
//
// Every row is read, changed and deleted by its shop, its sub-code and its
// key; where a slip number leads to a row, the row is looked up under the
// shop that holds it and the first by key is taken.

#include "Keys.h"
#include "SlipSaveRequest.h"

#include <QString>

namespace SlipSaveLib {

namespace detail { class SaveContext; }

// What every writer holds: the request and the context of its save.
class SlipSaveWriter {
public:
    SlipSaveWriter(const SlipSaveRequest& request, detail::SaveContext& save) : m_r(request), m_save(save) {}

protected:
    const SlipSaveRequest& m_r;
    detail::SaveContext& m_save;
};

// The inquiry row RINQ of the slip number.
class SlipSaveC2 : public SlipSaveWriter {
public:
    using SlipSaveWriter::SlipSaveWriter;
    qint32 InsRINQ();
    qint32 DelRINQ();
};

// The slip page: header RTRANH and lines RTRANM.
class SlipSaveC3 : public SlipSaveWriter {
public:
    SlipSaveC3(const SlipSaveRequest& request, detail::SaveContext& save);
    qint32 InsRTRAN();
    qint32 DelRTRAN();

private:
    qint32 PrfInsTranH();
    qint32 PrfInsTranM();
    QString m_termcd;
    QString m_kigyo;
};

// The order balance RJZANH / RJZANM.
class SlipSaveC4 : public SlipSaveWriter {
public:
    using SlipSaveWriter::SlipSaveWriter;
    qint32 InsRJZANH();
    qint32 InsRJZANM(const QString& gyoumu);
    qint32 UpdRJZANH(const QString& gyoumu, qint16 syoriKbn);
    qint32 DelRJZAN();

private:
    qint16 prf_MaxRirekiNo(Common::SlipKey& key, qint16& rireki);
};

// The receivable RUKAKEH / RUKAKEM.
class SlipSaveC5 : public SlipSaveWriter {
public:
    using SlipSaveWriter::SlipSaveWriter;
    qint32 InsRUKAKEH();
    qint32 InsRUKAKEM(const QString& gyoumu);
    qint32 UpdRUKAKEH(const QString& gyoumu, qint16 syoriKbn);
    qint32 DelRUKAKE();
};

// The slip key and slip number counters of RSYSTEM. A key is drawn by
// raising the counter and reading it back inside the save transaction, so
// two terminals never draw the same counter value and a save that is
// rolled back gives its step back. A shop database without its counter row
// gets the row from the first save that needs it, both counters at their
// start (key counter 0, slip number counter "00000"); that first save
// leaves them there, and the next save, finding key 000000 taken, has the
// key check move the counter past it.
class SlipSaveC6 : public SlipSaveWriter {
public:
    using SlipSaveWriter::SlipSaveWriter;
    // The next slip key: termcd followed by the counter as drawn, six digits
    // at least; no key after a failure.
    Common::SlipKey GetUniqKey();
    // 0: the key counter stands past the key drawn (GetUniqKey advanced it).
    qint32 UpdUniqKey();
    // The slip number the page keeps: the one the slip already shows, else
    // a newly drawn one.
    QString GetInqNo(const QString& current);
    // Raises the five-digit slip number counter by one.
    qint32 UpdInqNo();

private:
    bool m_drawn = false;
    bool m_started = false;  // this save added the counter row
};

} // namespace SlipSaveLib
