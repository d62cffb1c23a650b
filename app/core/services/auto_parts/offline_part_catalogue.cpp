/*
 * Builds the part groups of the built-in catalogue for one vehicle, searches them for a reference,
 * and uses them to complete groups handed in by a caller. All three jobs go through
 * _buildOfflinePartGroups, which detects the platform, reads the matching rows of the tables and
 * turns their texts into QStrings. The search repeats that build for each reference vehicle, while
 * the merge does it once for the vehicle at hand. Groups are built anew on every call, so nothing
 * is shared between calls.
 */
#include "auto_parts_service.h"

#include <QSet>

#include <algorithm>

#include "models/vehicle_platform.h"
#include "offline_part_catalogue_tables.h"

namespace {

using namespace OfflinePartCatalogueTables;

// The literals contain characters such as "é" and "•", which take several bytes in UTF-8; a
// Latin-1 conversion would turn each of them into several wrong characters.
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList texts(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* text : list)
        result.append(utf8(text));
    return result;
}

QList<AftermarketRef> refs(std::initializer_list<Ref> list)
{
    QList<AftermarketRef> result;
    for (const Ref& ref : list)
        result.append({ utf8(ref.brand), utf8(ref.ref), utf8(ref.tier) });
    return result;
}

// Filled by position from a brace list, so the field order must stay in step with every groupOf
// call. The two initializer lists only point at arrays that live as long as the temporary in the
// call, so a GroupText must not be stored; groupOf copies its texts into QStrings before
// returning.
struct GroupText {
    const char* id;
    const char* category;
    const char* partName;
    const char* mountingPosition;
    const char* montageSystem;
    bool warning;
    const char* specs;
    std::initializer_list<const char*> upsell;
    double typicalPrice;
    std::initializer_list<const char*> generic;
};

// Leaves the OEM and aftermarket references unset: the caller adds them afterwards from the
// platform row, through setRefs or from the oil data.
CompatiblePartGroup groupOf(const GroupText& text)
{
    CompatiblePartGroup g;
    g.id = utf8(text.id);
    g.category = utf8(text.category);
    g.partName = utf8(text.partName);
    g.mountingPosition = utf8(text.mountingPosition);
    g.montageSystem = utf8(text.montageSystem);
    g.multipleMontagesWarning = text.warning;
    g.specs = utf8(text.specs);
    g.upsellCategories = texts(text.upsell);
    g.typicalPriceMad = text.typicalPrice;
    g.genericCatalogRefs = texts(text.generic);
    return g;
}

void setRefs(CompatiblePartGroup& group, const FixedRefs& fixed)
{
    group.oemRefs = texts(fixed.oem);
    group.aftermarketRefs = refs(fixed.aftermarket);
}

// The distinct texts of `first` in order, then those of `second` not yet listed.
QStringList unionOf(const QStringList& first, const QStringList& second)
{
    QStringList result;
    // Answers membership while result keeps the order. Texts are compared exactly, so two
    // spellings of one reference, "W75/3" and "W 75/3", would both stay.
    QSet<QString> seen;
    for (const QStringList* list : { &first, &second })
        for (const QString& text : *list)
            if (!seen.contains(text)) {
                seen.insert(text);
                result.append(text);
            }
    return result;
}

// Accepts containment in either direction, so a partial code finds the full reference and a short
// reference finds a longer code: one that normalises to 16546 matches 165467674R. Only the
// reference is normalised here, so code must already be in that form.
bool referencesMatch(const QString& reference, const QString& code)
{
    const QString normalised = AutoPartsService::normalizeCode(reference);
    // QString::contains is true for an empty argument, so without the first test a reference that
    // normalises to nothing would match every code.
    return !normalised.isEmpty() && (normalised.contains(code) || code.contains(normalised));
}

} // namespace

// Each group's place in the returned list is the number passed to fixedRefs: discs come second,
// the battery eleventh. Pads, oil filter and air filter depend on the platform row, the engine oil
// on vehicle.oilSpec, and the other groups carry the same references for every vehicle.
QList<CompatiblePartGroup> AutoPartsService::_buildOfflinePartGroups(const VehicleInfo& vehicle)
{
    const QString platform = VehiclePlatform::detect(vehicle.make, vehicle.model, vehicle.engine);
    // An unknown platform yields the catch-all row, so no error case is needed here. The reference
    // points into a static table and stays valid.
    const PlatformRow& row = platformRow(platform);
    const QString viscosity = vehicle.oilSpec.viscosity;
    const QString norm = vehicle.oilSpec.norm;
    const QString capacity = vehicle.oilSpec.capacityLiters;

    QList<CompatiblePartGroup> groups;
    CompatiblePartGroup pads = groupOf({ "FR-PLAQ-AV", "Freinage", "Plaquettes de frein Avant", "Essieu Avant", "", true,
        "Jeu de 4 plaquettes avant avec témoin d'usure", { "Disques de frein Avant", "Liquide de frein DOT 4" }, 250, { "FR-PLAQ-AV" } });
    pads.montageSystem = utf8(brakeMounting(platform));
    pads.oemRefs = texts(row.padOem);
    pads.aftermarketRefs = refs(row.pads);
    groups.append(pads);

    CompatiblePartGroup discs = groupOf({ "FR-DISQ-AV", "Freinage", "Disques de frein Avant (Jeu de 2)", "Essieu Avant", "Disques Ventilés OE",
        false, "Disques ventilés haute dissipation thermique", { "Plaquettes de frein Avant", "Nettoyant Frein" }, 550, { "FR-DISQ-AV" } });
    setRefs(discs, fixedRefs(2));
    groups.append(discs);

    CompatiblePartGroup oilFilter = groupOf({ "FILT-HUILE", "Filtration", "Filtre à Huile Moteur", "Moteur", "Filtre à huile 1ère monte", false,
        "Clapet anti-retour silicone • Joint inclus", {}, 75, { "FILT-HUILE" } });
    // Set after groupOf, which only takes fixed texts. With viscosity 5W30 the first suggestion
    // reads "Huile Moteur 5W30 5L".
    oilFilter.upsellCategories = { QStringLiteral("Huile Moteur ") + viscosity + QStringLiteral(" 5L"), QStringLiteral("Bouchon / Joint de vidange") };
    oilFilter.oemRefs = texts(row.oilFilterOem);
    oilFilter.aftermarketRefs = refs(row.oilFilter);
    groups.append(oilFilter);

    CompatiblePartGroup air = groupOf({ "FILT-AIR", "Filtration", "Filtre à Air Moteur", "Admission d'air", "Cartouche filtrante haute capacité",
        false, "Média filtrant haute rétention poussières", { "Filtre à Huile", "Filtre à Carburant" }, 95, { "FILT-AIR" } });
    air.oemRefs = texts(row.airOem);
    air.aftermarketRefs = refs(row.air);
    groups.append(air);

    CompatiblePartGroup fuel = groupOf({ "FILT-CARB", "Filtration", "Filtre à Carburant (Gasoil / Essence)", "Circuit d'alimentation",
        "Séparation d'eau haute pression", false, "Filtration 3 microns pour injecteurs Common Rail",
        { "Nettoyant Injecteurs Diesel", "Filtre à Air" }, 160, { "FILT-CARB-DIESEL", "FILT-CARB-ESS", "FILT-CARB-GASOIL" } });
    setRefs(fuel, fixedRefs(5));
    groups.append(fuel);

    CompatiblePartGroup cabin = groupOf({ "FILT-HABITACLE", "Filtration", "Filtre d'Habitacle (Climatisation)", "Habitacle", "Pollen / Charbon actif",
        false, "Protection anti-allergènes et poussières fines", { "Nettoyant Climatisation" }, 110, { "FILT-HABITACLE" } });
    setRefs(cabin, fixedRefs(6));
    groups.append(cabin);

    // The blank texts are filled below from the oil specification. With 5W30 and "4.7 L" the name
    // becomes "Huile Moteur Synthétique 5W30 (Bidon 5L)", the position "Moteur (4.7 L)" and the
    // first OEM reference "OEL-5W30-5L".
    CompatiblePartGroup oil = groupOf({ "OIL-ENGINE", "Huiles & Lubrifiants", "", "", "", false, "", { "Filtre à Huile", "Filtre à Air" }, 420, {} });
    oil.partName = QStringLiteral("Huile Moteur Synthétique ") + viscosity + QStringLiteral(" (Bidon 5L)");
    oil.mountingPosition = QStringLiteral("Moteur (") + capacity + u')';
    oil.montageSystem = QStringLiteral("Homologation ") + norm;
    oil.specs = QStringLiteral("Viscosité: ") + viscosity + QStringLiteral(" • Norme: ") + norm + QStringLiteral(" • Capacité carter: ") + capacity;
    oil.oemRefs = { QStringLiteral("OEL-") + viscosity + QStringLiteral("-5L"), viscosity };
    oil.aftermarketRefs = {
        { QStringLiteral("TotalEnergies"), QStringLiteral("Quartz Ineo ") + viscosity + QStringLiteral(" 5L"), QStringLiteral("Homologué Constructeur") },
        { QStringLiteral("Elf"), QStringLiteral("Evolution Full-Tech ") + viscosity + QStringLiteral(" 5L"), QStringLiteral("1ère Monte Renault/Dacia") },
        { QStringLiteral("Castrol"), QStringLiteral("Edge / Magnatec ") + viscosity + QStringLiteral(" 5L"), QStringLiteral("Premium OE") },
        { QStringLiteral("Liqui Moly"), QStringLiteral("Top Tec ") + viscosity + QStringLiteral(" 5L"), QStringLiteral("Premium Allemand") },
    };
    // The vehicle's own grade comes first, which matters for one such as 0W30 that the three fixed
    // entries do not cover.
    oil.genericCatalogRefs = { QStringLiteral("OIL-") + normalizeCode(viscosity), QStringLiteral("OIL-5W30"), QStringLiteral("OIL-5W40"),
        QStringLiteral("OIL-10W40") };
    groups.append(oil);

    CompatiblePartGroup timing = groupOf({ "DIST-KIT", "Distribution & Courroies", "Kit de Distribution + Pompe à Eau", "Distribution Moteur",
        "Kit Complet (Courroie + Galets + Pompe à eau)", false, "Courroie PTFE haute résistance + Pompe à eau joint métal",
        { "Courroie d'accessoires", "Liquide de Refroidissement 5L" }, 950, { "DIST-KIT-POMPE", "DIST-KIT-COURROIE", "DIST-COURROIE-ACC" } });
    setRefs(timing, fixedRefs(8));
    groups.append(timing);

    CompatiblePartGroup clutch = groupOf({ "EMB-KIT", "Embrayage & Transmission", "Kit d'Embrayage Complet", "Boîte de vitesses",
        "Mécanisme + Disque + Butée", true, "Vérifier volant moteur fixe ou bi-masse selon VIN", { "Volant Moteur Bi-Masse", "Huile Boîte 75W80" },
        1650, { "EMB-KIT-COMPLET", "EMB-VOLANT-MOTEUR", "EMB-BUTEE" } });
    setRefs(clutch, fixedRefs(9));
    groups.append(clutch);

    CompatiblePartGroup suspension = groupOf({ "SUSP-AMORT", "Suspension & Direction", "Amortisseurs Avant & Rotules de Suspension", "Train Avant",
        "Jambe de force McPherson + Triangle", false, "Amortisseurs bitube gaz + Bras de suspension complet",
        { "Coupelles d'amortisseur", "Biellettes de barre stabilisatrice" }, 780, { "SUSP-AMORT-AV", "SUSP-TRIANGLE", "DIR-ROTULE-DIR" } });
    setRefs(suspension, fixedRefs(10));
    groups.append(suspension);

    CompatiblePartGroup battery = groupOf({ "BAT-12V", "Électricité & Batterie", "Batterie de Démarrage 12V 70Ah / 75Ah (Consigne / Échange)",
        "Compartiment Moteur", "Bac L3 (278x175x190 mm) • Borne + à droite", false, "Capacité: 70-74 Ah • Démarrage à froid: 680 A (EN)",
        { "Alternateur", "Démarreur" }, 950, { "BAT-70-75AH", "BAT-60AH", "BAT-START-STOP", "ALL-ALTERNATEUR", "ALL-DEMARREUR" } });
    setRefs(battery, fixedRefs(11));
    // The battery is the one group built here with a deposit; _enrichWithOfflinePlatformRefs
    // carries both fields over to a matching incoming group.
    battery.hasConsigne = true;
    battery.consigneAmount = 150;
    groups.append(battery);
    return groups;
}

// Looks through OEM and aftermarket references only; ids and generic catalogue references are not
// searched. A reference from the shared tables belongs to every reference vehicle, so its group is
// returned once for each of them, told apart by compatibleVehiclesSummary.
QList<CompatiblePartGroup> AutoPartsService::_findOfflineEquivalents(const QString& code)
{
    QList<CompatiblePartGroup> result;
    // Every non-empty reference contains the empty string, so an empty code would otherwise return
    // nearly the whole catalogue.
    if (code.isEmpty())
        return result;
    for (const ReferenceVehicle& reference : referenceVehicles()) {
        VehicleInfo vehicle;
        vehicle.make = utf8(reference.make);
        vehicle.model = utf8(reference.model);
        vehicle.engine = utf8(reference.engine);
        const QString summary = vehicle.make + u' ' + vehicle.model + QStringLiteral(" (") + vehicle.engine + u')';
        for (const CompatiblePartGroup& group : _buildOfflinePartGroups(vehicle)) {
            bool matches = std::any_of(group.oemRefs.cbegin(), group.oemRefs.cend(), [&](const QString& ref) { return referencesMatch(ref, code); });
            matches = matches || std::any_of(group.aftermarketRefs.cbegin(), group.aftermarketRefs.cend(), [&](const AftermarketRef& ref) {
                return referencesMatch(ref.ref, code);
            });
            if (!matches)
                continue;
            CompatiblePartGroup copy = group;
            copy.compatibleVehiclesSummary = summary;
            result.append(copy);
        }
    }
    return result;
}

// Keeps the incoming groups in their order and adds to them. A catalogue group with no incoming
// counterpart is not added, and fields not assigned below, such as price and specs, stay as they
// came in.
QList<CompatiblePartGroup> AutoPartsService::_enrichWithOfflinePlatformRefs(const QList<CompatiblePartGroup>& groups, const VehicleInfo& vehicle)
{
    const QList<CompatiblePartGroup> offline = _buildOfflinePartGroups(vehicle);
    QList<CompatiblePartGroup> result;
    for (const CompatiblePartGroup& incoming : groups) {
        const QString code = incoming.groupCode();
        const auto found = std::find_if(offline.cbegin(), offline.cend(), [&](const CompatiblePartGroup& g) { return g.groupCode() == code; });
        if (found == offline.cend()) {
            result.append(incoming);
            continue;
        }
        CompatiblePartGroup merged = incoming;
        // The id is replaced by the code that paired the two groups, whatever id the incoming
        // group had.
        merged.id = found->groupCode();
        merged.oemRefs = unionOf(incoming.oemRefs, found->oemRefs);
        // Aftermarket references are compared in normalised form and without regard to brand, so
        // one reference under two brands counts as present. Incoming entries are all kept, even
        // repeated ones; only catalogue entries are filtered.
        QSet<QString> present;
        for (const AftermarketRef& ref : incoming.aftermarketRefs)
            present.insert(normalizeCode(ref.ref));
        for (const AftermarketRef& ref : found->aftermarketRefs) {
            const QString key = normalizeCode(ref.ref);
            if (present.contains(key))
                continue;
            present.insert(key);
            merged.aftermarketRefs.append(ref);
        }
        merged.genericCatalogRefs = unionOf(incoming.genericCatalogRefs, found->genericCatalogRefs);
        if (merged.upsellCategories.isEmpty())
            merged.upsellCategories = found->upsellCategories;
        // Either side can switch the deposit on, and an incoming false does not cancel the
        // catalogue's true. An incoming battery with amount 0 thus ends up with a deposit of 150,
        // while a positive incoming amount is kept.
        merged.hasConsigne = incoming.hasConsigne || found->hasConsigne;
        merged.consigneAmount = incoming.consigneAmount > 0 ? incoming.consigneAmount : found->consigneAmount;
        result.append(merged);
    }
    return result;
}
