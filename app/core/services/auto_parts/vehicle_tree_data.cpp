/*
 * Turns a flat table into a three-level tree: makes, the models of each make and the engine labels
 * of each model. Each row holds one model, and the function walks the rows once from top to
 * bottom, opening a new make when the make text differs from the one added last. The grouping
 * therefore rests on the order of the table: rows of one make have to stand together. The result
 * keeps the table's order at each level and is built afresh on every call.
 */
#include "auto_parts_service.h"

#include <initializer_list>

namespace {

struct TreeRow {
    // Repeated in full on each row of the same make. It is compared as text, so another spelling
    // or letter case would start a separate make.
    const char* make;
    // Stays one entry even where the text joins several vehicles with a slash; nothing splits it.
    const char* model;
    // Only a view of an array that the compiler creates for the inner braces of the table. That
    // array lives as long as the table because both are initialised together; a row assigned later
    // from a temporary list would be left pointing at dead storage.
    std::initializer_list<const char*> engines;
};

// The makes and models most seen at the counter, for picking a vehicle without network.
const TreeRow kBuiltInTree[] = {
    { "DACIA", "Logan II / MCV II", { "1.5 dCi 75 ch", "1.5 dCi 90 ch", "1.2 16V 75 ch", "0.9 TCe 90 ch" } },
    { "DACIA", "Sandero II / Stepway II", { "1.5 dCi 75 ch", "1.5 dCi 90 ch Stepway", "1.5 Blue dCi 95 ch" } },
    { "DACIA", "Logan I / Sandero I", { "1.5 dCi 65/70 ch", "1.5 dCi 85 ch", "1.4 MPI 75 ch" } },
    { "DACIA", "Dokker / Lodgy", { "1.5 dCi 75/85 ch", "1.5 dCi 90/110 ch" } },
    { "DACIA", "Duster I / II", { "1.5 dCi 85/90 ch 4x2", "1.5 dCi 110/115 ch 4x2/4x4" } },
    { "RENAULT", "Clio IV / V", { "1.5 dCi 75 ch (K9K)", "1.5 dCi 90 ch (K9K)", "1.5 Blue dCi 85/100/115 ch", "1.2 16V 75 ch" } },
    { "RENAULT", "Clio III / Symbol", { "1.5 dCi 70/85 ch (K9K)", "1.5 dCi 105 ch", "1.2 16V 75 ch" } },
    { "RENAULT", "Megane III / IV", { "1.5 dCi 90/110/115 ch (K9K)", "1.6 dCi 130 ch (R9M)", "1.9 dCi 130 ch" } },
    { "RENAULT", "Kangoo I / II", { "1.5 dCi 75/90/110 ch (K9K)", "1.9 D 65 ch (F8Q)" } },
    { "RENAULT", "Captur / Kadjar", { "1.5 dCi 90/110/115 ch" } },
    { "RENAULT", "Master III / Trafic III", { "2.3 dCi 125/135/150 ch", "1.6 dCi / 2.0 dCi" } },
    { "PEUGEOT", "208 I / II", { "1.6 HDi 75/92 ch (DV6)", "1.6 BlueHDi 75/100 ch", "1.5 BlueHDi 100 ch (DV5)", "1.2 PureTech 82 ch" } },
    { "PEUGEOT", "308 I / II / III", { "1.6 HDi 90/92/112/115 ch", "1.6 BlueHDi 120 ch", "1.5 BlueHDi 130 ch", "2.0 HDi 150 ch" } },
    { "PEUGEOT", "Partner I (M59)", { "1.9 D 70 ch (DW8)", "2.0 HDi 90 ch (DW10)", "1.6 HDi 75/90 ch" } },
    { "PEUGEOT", "Partner II / Rifter (B9/K9)", { "1.6 HDi 75/90/92 ch (DV6)", "1.6 BlueHDi 100 ch", "1.5 BlueHDi 100/130 ch" } },
    { "PEUGEOT", "2008 / 3008 / 5008", { "1.6 e-HDi / BlueHDi 92/100/120 ch", "1.5 BlueHDi 130 ch", "2.0 BlueHDi 150/180 ch" } },
    { "CITROËN", "C3 II / C3 III", { "1.6 HDi 75/92 ch", "1.6 BlueHDi 75/100 ch", "1.5 BlueHDi 100 ch", "1.2 PureTech 82 ch" } },
    { "CITROËN", "Berlingo I (M59)", { "1.9 D 70 ch (DW8)", "2.0 HDi 90 ch" } },
    { "CITROËN", "Berlingo II / III (B9/K9)", { "1.6 HDi 75/90/92 ch", "1.6 BlueHDi 100 ch", "1.5 BlueHDi 100/130 ch" } },
    { "CITROËN", "C-Elysée / C4", { "1.6 HDi 92/115 ch", "1.5 BlueHDi 100 ch" } },
    { "VOLKSWAGEN", "Passat B6 / B7 / B8 (3C / 3G)", { "2.0 TDI 140 ch (CBAB / BKP)", "1.9 TDI 105 ch (BXE / BKC / BLS)", "1.6 TDI 105/120 ch (CAYC / DCXA)", "2.0 TDI 150/170/190 ch (CRLB / CBBB)" } },
    { "VOLKSWAGEN", "Golf V / VI / VII / VIII", { "1.6 TDI 90/105/110/115 ch", "2.0 TDI 110/140/150 ch", "1.9 TDI 105 ch (BXE / BKC)" } },
    { "VOLKSWAGEN", "Caddy III / IV / V", { "1.6 TDI 75/102 ch", "2.0 TDI 102/140 ch", "1.9 TDI 105 ch" } },
    { "VOLKSWAGEN", "Polo IV / V / VI", { "1.2 TDI 75 ch", "1.4 / 1.6 TDI 80/90/95 ch", "1.0 MPI / TSI" } },
    { "VOLKSWAGEN", "Tiguan / Touran / Touareg", { "2.0 TDI 140/150/190 ch", "3.0 V6 TDI 240/262/286 ch" } },
    { "AUDI", "A3 (8P / 8V / 8Y)", { "1.6 TDI 105/110/116 ch", "2.0 TDI 140/150/184 ch", "1.9 TDI 105 ch" } },
    { "AUDI", "A4 (B7 / B8 / B9)", { "2.0 TDI 136/143/150/177/190 ch" } },
    { "AUDI", "Q3 / Q5 / Q7", { "2.0 TDI 140/150/177/190 ch", "3.0 V6 TDI 240/272/286 ch" } },
    { "SEAT", "Ibiza IV / V", { "1.2 TDI 75 ch", "1.6 TDI 90/95/105 ch", "1.0 MPI / TSI" } },
    { "SEAT", "Leon II / III / IV", { "1.6 TDI 105/115 ch", "2.0 TDI 140/150/184 ch", "1.9 TDI 105 ch" } },
    { "SEAT", "Ateca / Arona", { "1.6 TDI 115 ch", "2.0 TDI 150 ch" } },
    { "SKODA", "Octavia II / III / IV", { "1.6 TDI 105/115 ch", "2.0 TDI 140/150 ch", "1.9 TDI 105 ch" } },
    { "SKODA", "Fabia / Superb / Kodiaq", { "1.4 / 1.6 TDI 90/105 ch", "2.0 TDI 140/150/190 ch" } },
    { "MERCEDES-BENZ", "Classe A (W176/W177) / CLA / GLA", { "A 180 d (1.5 dCi OM607/OM608)", "A 200 d / 220 d (OM651/OM654)" } },
    { "MERCEDES-BENZ", "Classe C (W204/W205) / Classe E / GLC", { "220 CDI / 220 d (OM651 170 ch / OM654 194 ch)" } },
    { "MERCEDES-BENZ", "Sprinter / Vito", { "313 / 315 / 316 CDI (2.1 CDI OM651)" } },
    { "HYUNDAI", "i10 / Grand i10 / i20", { "1.0 MPI 66 ch", "1.2 MPI 84 ch", "1.1 / 1.4 CRDi" } },
    { "HYUNDAI", "Accent / i30 / Elantra", { "1.6 CRDi 128/136 ch", "1.4 / 1.6 MPI" } },
    { "HYUNDAI", "Tucson / Santa Fe", { "1.6 CRDi 115/136 ch", "1.7 CRDi 115/141 ch", "2.0 CRDi 136/185 ch" } },
    { "KIA", "Picanto / Rio / Ceed", { "1.0 MPI 67 ch", "1.2 MPI 84 ch", "1.4 / 1.6 CRDi" } },
    { "KIA", "Sportage / Sorento", { "1.6 CRDi 136 ch", "1.7 CRDi 115/141 ch", "2.0 CRDi 136/185 ch" } },
    { "TOYOTA", "Yaris / Corolla / Auris", { "1.4 D-4D 90 ch", "1.0 / 1.33 VVT-i", "1.5 / 1.8 Hybrid" } },
    { "TOYOTA", "Hilux / RAV4 / Prado", { "2.4 D-4D 150 ch", "2.5 D-4D 144 ch", "2.8 D-4D 204 ch" } },
    { "FIAT", "Doblo / Fiorino / Tipo / Punto", { "1.3 MultiJet 75/85/90/95 ch", "1.6 MultiJet 105/120 ch" } },
    { "FIAT", "Ducato III", { "2.3 MultiJet 120/130/140 ch" } },
    { "FORD", "Fiesta / Focus / Kuga", { "1.5 TDCi 75/95/120 ch", "1.6 TDCi 95/115 ch", "2.0 TDCi 140/150 ch" } },
    { "FORD", "Transit / Ranger", { "2.2 TDCi 100/125/155 ch", "2.0 EcoBlue 130/170 ch" } },
};

} // namespace

// The first five rows share a make, so row one adds an entry and the next four add their models to
// it. Row six has another make and opens the second entry.
VehicleTree AutoPartsService::builtInVehicleTree()
{
    VehicleTree tree;
    for (const TreeRow& row : kBuiltInTree) {
        // Read as UTF-8 because the table contains accented letters, which a Latin-1 reading would
        // turn into two wrong characters each.
        const QString make = QString::fromUtf8(row.make);
        // The empty test has to come first, since last() needs at least one element. Only the
        // latest make is examined, so a make that came back further down the table would get a
        // second entry instead of joining its first.
        if (tree.isEmpty() || tree.last().first != make)
            tree.append({ make, {} });
        // One new list per model, in row order. A label that occurs under two models is held in
        // both, and a row without engines would give a model with an empty list.
        QStringList engines;
        for (const char* engine : row.engines)
            engines.append(QString::fromUtf8(engine));
        // The check above has made sure that the last entry is this row's make, so the model goes
        // there without a search.
        tree.last().second.append({ QString::fromUtf8(row.model), engines });
    }
    return tree;
}
