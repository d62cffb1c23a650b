/*
 * Holds one fixed table that gives each product field its name as text and the column headers
 * understood as that field. Both public functions read it through entryOf, so a field's name and
 * synonyms always come from the same entry. The entries follow the enum's order, because the enum
 * value itself is the index.
 */
#include "core/services/csv_product_field.h"

#include <QHash>

namespace {

struct FieldEntry {
    const char* name;
    QStringList synonyms;
};

// Looks the entry up by position: costPriceHt has the value 6, so it reads the seventh entry. A
// field inserted in the enum needs its entry at the same place, or the fields after it read a
// neighbour's synonyms.
const FieldEntry& entryOf(CsvProductField field)
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const std::array<FieldEntry, 13> entries = { {
        { "label", { "label", "designation", "nom", "name", "libelle", "produit", "article", "title", "intitule" } },
        { "ref", { "ref", "reference", "sku", "code_article", "code_produit", "code" } },
        { "barcode", { "barcode", "code_barres", "code_barre", "codebarres", "ean", "ean13", "ean_13", "upc", "gtin" } },
        { "category", { "category", "categorie", "rayon", "famille", "groupe", "department" } },
        { "priceTtc", { "price_ttc", "prix_ttc", "prix_vente_ttc", "prix_vente", "pv_ttc", "pu_ttc", "prix", "price", "tarif" } },
        { "vatRate", { "vat_rate", "taux_tva", "tva", "tva_tx", "vat", "tax", "taxe" } },
        { "costPriceHt", { "cost_price_ht", "prix_achat_ht", "prix_achat", "cost_price", "cost", "cout", "pmp", "pa_ht", "achat" } },
        { "stockReel", { "stock_reel", "stock", "stock_actuel", "quantite", "qte", "qty", "inventaire" } },
        { "minStockAlert", { "min_stock_alert", "seuil_min", "seuil_alerte", "seuil", "stock_min", "min_stock", "alerte" } },
        { "priceWholesale", { "price_wholesale", "prix_gros", "prix_gros_ttc", "tarif_gros", "wholesale", "gros" } },
        { "packBarcode", { "pack_barcode", "code_pack", "barcode_pack", "ean_pack", "code_barres_pack", "code_barre_pack" } },
        { "packQty", { "pack_qty", "qte_pack", "quantite_pack", "colisage", "unites_pack", "qty_pack" } },
        { "packPriceTtc", { "pack_price_ttc", "prix_pack_ttc", "prix_pack", "prix_carton", "pack_price" } },
    } };
    return entries.at(std::size_t(field));
}

} // namespace

QString enumName(CsvProductField field)
{
    return QString::fromLatin1(entryOf(field).name);
}

const QStringList& csvProductFieldSynonyms(CsvProductField field)
{
    return entryOf(field).synonyms;
}
