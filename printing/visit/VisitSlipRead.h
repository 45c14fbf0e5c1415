#pragma once
// The reads of the visit slips, without widgets: the statement of each read
// is built here and run here, on the connection the slip hands in (its own,
// or the reception's open one). The slip keeps the text of each statement
// it runs for its support log, and reads the rows one at a time.

#include "Ado.h"
#include "Rows.h"
#include "Keys.h"

#include <QString>
#include <QVariant>

namespace VisitSlipRead {

// The rows of one statement, handed over one at a time.
using Rows = Records::Rows;

// Runs one statement built below on the connection given.
Rows Open(Ado::Connection& cn, const QString& statement);

// The reception row of a reception number (digits only).
QString Reception(const QString& inqNo);

// A system parameter, as the glasses slip reads it and as the attribute
// band reads it.
QString SystemParameter(int number);
QString BandSystemParameter(int number);

// The goods kinds sold per eye: all of them (contact lenses), or all but
// the special-order kind (glasses).
QString LensItems();
QString GlassLensItems();

// The latest examination of a customer in a shop.
QString LatestGlassHistory(const QString& store, Common::CustomerKey key);
QString LatestContactHistory(const QString& store, Common::CustomerKey key);

// The glasses sold with an examination: the special-order goods by eye,
// the frame, and the start of the lens sale up to its open list of goods
// kinds (lensItems, comma separated, is added).
QString SpecialOrderGoods(const QString& store, Common::CustomerKey key, qint32 history, qint16 special);
QString FrameGoods(const QString& store, Common::CustomerKey key, qint32 history, qint16 frame);
QString GlassLensSale(const QString& store, Common::CustomerKey key, qint32 history, const QString& lensItems);
// The contact lenses sold with an examination, up to the same open list.
QString ContactLensSale(const QString& store, Common::CustomerKey key, qint32 history, const QString& lensItems);

// The lens sale completed for lenses of both eyes, of the right eye and of
// the left eye.
enum class LensEye { Both, Right, Left };
QString LensSaleOfEye(const QString& lensSale, LensEye eye);

// The examination values and the prescription lines of an examination.
QString GlassExamination(const QString& store, Common::CustomerKey key, qint32 history);
QString GlassPrescriptions(const QString& store, Common::CustomerKey key, qint32 history);
QString ContactExamination(const QString& store, Common::CustomerKey key, qint32 history);
QString ContactPrescriptions(const QString& store, Common::CustomerKey key, qint32 history);

// The customer base row of the attribute band (no key reads key 0).
QString CustomerBase(Common::CustomerKey key);

} // namespace VisitSlipRead
