#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "utils/json_text.h"

// One cross reference of a part group: a maker's reference and how close to the original it is.
struct AftermarketRef {
    QString brand = QStringLiteral("OEM");
    QString ref;
    QString tier = QStringLiteral("Qualité OE");

    static AftermarketRef fromJson(const QVariantMap& map);
    // "brand", "ref", "tier".
    JsonText::OrderedObject toJson() const;
};

// One kind of part for one vehicle, with its OEM and aftermarket references: what the parts
// service, the answer cache and the built-in catalogue all answer with.
struct CompatiblePartGroup {
    QString id = QStringLiteral("part");
    QString category = QStringLiteral("all");
    QString partName = QStringLiteral("Pièce Compatible");
    QString mountingPosition = QStringLiteral("Véhicule");
    QString montageSystem = QStringLiteral("Montage OE");
    bool multipleMontagesWarning = false;
    QStringList oemRefs;
    QList<AftermarketRef> aftermarketRefs;
    QString specs;
    QStringList upsellCategories;
    bool hasConsigne = false;
    double consigneAmount = 0;
    double typicalPriceMad = 250;
    QStringList genericCatalogRefs;
    QString compatibleVehiclesSummary;

    // Lenient for texts and numbers; a reference list given as anything but a list throws
    // RecordFormatError, so that a lookup discards the whole answer.
    static CompatiblePartGroup fromJson(const QVariantMap& map);
    // The 18 keys in their fixed order.
    JsonText::OrderedObject toJson() const;

    // The canonical code of the id: the service's snake_case ids and the catalogue's codes of the
    // same part give one code; any other id is its own code.
    QString groupCode() const;
    static QString groupCodeOf(const QString& id);
    // The family a category text belongs to, or the text unchanged when it names none.
    static QString normalizeDisplayCategory(const QString& category);
};
