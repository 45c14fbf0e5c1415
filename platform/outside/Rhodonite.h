#pragma once
// The XML export of a saved page ("Rhodonite.RhodoniteC1"): the caller names
// the page by its number and the customer's kana name and asks for one
// export kind. The exported file's format belongs to the exporter, which is
// not part of this system: the stand-in registered here writes nothing and
// answers 0. A caller that hands it more (the slip save, its lines)
// extends this interface; see Factory.h for a class registered as its
// extension and asked for as this interface.

#include <QString>

namespace Ado { class Connection; }

namespace Outside {

inline const QString kRhodoniteC1 = QStringLiteral("Rhodonite.RhodoniteC1");

class RhodoniteC1 {
public:
    virtual ~RhodoniteC1() = default;
    // The connection of the save in progress, where the caller hands one
    // (the slip save does, the reception does not).
    Ado::Connection* DBConnection = nullptr;
    QString Kana_name;
    QString SlipNo;
    // Exports SlipNo as the kind asks (3 a reception); a negative answer
    // means the page must not be saved.
    virtual qint32 puf_ExportXML(qint32 kind) = 0;
};

// Registers the stand-in under kRhodoniteC1 unless something is registered
// already.
void RegisterRhodonite();

} // namespace Outside
