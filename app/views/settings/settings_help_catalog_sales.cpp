/*
 * Supplies the help texts for sounds, search, the basket, payment and closing, and then for
 * prices, stock and VAT. The two functions are independent and are not adjacent in the catalogue,
 * which puts the card terminal group between them. Each returns its vector by value and entry()
 * converts the literals from UTF-8, so the accented text must reach the compiler's output in that
 * encoding. Titles are matched against row labels, while bodies and tips are only displayed.
 */
#include "views/settings/settings_help_catalog_groups.h"

namespace SettingsHelpGroups {

// This group comes near the front of the list, so its titles are tried before those of most other
// groups when a label has no exact match or alias. A short title added here can therefore capture
// longer labels that belong to a later group.
std::vector<SettingsHelpEntry> salesAndPayment()
{
    // "Navigation" shows how far a short title reaches: a label such as "Navigation au clavier",
    // with no entry of its own, would start with that key and could get the text about the touch
    // click. "Article" alone matches neither of the two article sounds, since no parenthesis
    // follows it. Entries with a third argument carry advice on when to use the setting, kept
    // apart from the body so that it can be shown separately. Guillemets inside bodies and tips
    // stay as typed; only titles and labels have them straightened for the lookup.
    return {
        entry("Effets sonores",
              "Interrupteur général des sons de la caisse (clics tactiles, bip d'ajout produit, alerte d'erreur ou de temps billard écoulé)."),
        entry("Navigation",
              "Joue un léger clic tactile lorsque vous appuyez sur les boutons et onglets de la caisse pour confirmer chaque appui au doigt."),
        entry("Article ajouté au panier", "Émet un bip court à chaque fois qu'un article est ajouté ou scanné dans le ticket en cours."),
        entry("Article introuvable",
              "Émet une alerte sonore distincte lorsqu'un code-barres scanné n'existe pas dans le catalogue afin d'alerter immédiatement le caissier."),
        entry("Mode de recherche par défaut",
              "Choisit sur quel critère la barre de recherche filtre vos articles en priorité : Tous les champs, Nom, Référence/Code ou Code-barres.",
              "« Tous » est le plus pratique car il trouve un article aussi bien par son nom que par sa référence ou son code-barres."),
        entry("Afficher les filtres de recherche",
              "Affiche un bouton de filtre rapide à côté de la barre de recherche pour restreindre ponctuellement la recherche au nom, au code ou au code-barres."),
        entry("Ligne distincte pour chaque article scanné",
              "Si activé, scanner deux fois le même produit crée 2 lignes séparées au lieu d'augmenter la quantité (2×) sur une seule ligne.",
              "Laissez désactivé pour garder des tickets compacts, sauf si vous devez noter un numéro de série/IMEI ou une remarque par unité."),
        entry("Bloquer les ventes en cas de stock négatif",
              "Empêche de vendre un article dont le stock est à 0 (sauf articles de type Service / plats préparés). Utile pour éviter les écarts d'inventaire.",
              "Recommandé pour les boutiques et pièces auto ; généralement désactivé dans les cafés/restaurants."),
        entry("Mode opérateur unique",
              "Désactive l'écran de verrouillage et le changement d'employé : un seul utilisateur reste connecté en permanence sur la caisse.",
              "Activez-le uniquement si vous êtes seul à tenir la caisse. Si des employés utilisent le POS, gardez-le DÉSACTIVÉ pour que chaque caissier utilise son propre code PIN."),
        entry("Afficher l'aperçu du ticket après chaque vente (Fenêtre modale)",
              "Ouvre une fenêtre récapitulative avec la monnaie à rendre et le bouton Imprimer après chaque encaissement.",
              "Désactivez-le en heure de pointe si vous préférez un encaissement instantané (surtout avec impression directe activée)."),
        entry("Imprimer automatiquement le ticket après encaissement (Impression directe)",
              "Envoie immédiatement le ticket à l'imprimante thermique dès que le paiement est validé, sans clic supplémentaire."),
        entry("Afficher le récapitulatif des articles sur l'écran de paiement",
              "Montre la liste des produits du panier directement dans la fenêtre de paiement pour une dernière vérification visuelle avant d'encaisser."),
        entry("Regrouper les articles identiques sur le ticket",
              "Fusionne automatiquement les lignes identiques (ex. : 2× Espresso sur une seule ligne) sur le ticket imprimé pour économiser du papier."),
        entry("Autoriser les remises par ligne d'article",
              "Permet d'accorder une réduction sur un produit précis du panier (en plus ou à la place d'une remise globale sur tout le ticket)."),
        entry("Type de remise par défaut",
              "Choisit le mode présélectionné à l'ouverture de la fenêtre Remise : Pourcentage (%) ou Montant fixe (ex. : -10 DH)."),
        entry("Disposition des modes de paiement",
              "Organise les boutons Espèces / Carte / Ticket Resto / Crédit sur 1 seule ligne (compact) ou 2 lignes (boutons plus larges sur petits écrans)."),
        entry("Confirmation avant encaissement par raccourci clavier",
              "Demande une confirmation avant de valider un paiement déclenché au clavier afin d'éviter les encaissements accidentels."),
        entry("Échéance de paiement par défaut",
              "Nombre de jours accordés par défaut pour les ventes à crédit (Compte Client) avant qu'une facture soit considérée en retard."),
        entry("Comptage à l'aveugle lors de la clôture",
              "Masque le montant théorique attendu dans le tiroir lors de la clôture Z : le caissier doit compter et saisir l'argent réel présent avant de voir l'écart.",
              "Très recommandé pour responsabiliser les caissiers et détecter immédiatement les erreurs de caisse."),
        entry("Réinitialiser la numérotation des tickets à la clôture Z",
              "Remet le compteur de numéros de commande à #001 à chaque début de nouvelle journée de caisse (pratique en snack/café pour l'appel client)."),
    };
}

// The default rate, the full exemption, the walk-in exemption and the rates per channel all
// describe ways of arriving at the VAT of a sale. Their texts set each case apart from the others,
// so a change to one rule calls for rereading all of them. The warehouse entry likewise overlaps
// with "ID Entrepôt de vente" in erp(), which explains the same link between sales and stock.
std::vector<SettingsHelpEntry> catalogueAndVat()
{
    // Case is ignored but accents count: "TVA à emporter" finds "TVA À Emporter", while "TVA A
    // Emporter" does not match it. A unit after the title does no harm: "TVA Livraison (%) :"
    // loses its final colon, its key "tva livraison (%)" starts with "tva livraison", and the
    // heading reads "TVA Livraison (%)". The tip on manual price changes names the « Utilisateurs
    // & Sécurité » tab in plain text, so it has to be edited by hand if that tab is renamed.
    return {
        entry("Taux de TVA par défaut",
              "Pourcentage de TVA appliqué automatiquement aux nouveaux articles créés (ex. : 20 % commerce standard, 10 % restauration Maroc, 0 % exonéré)."),
        entry("Les prix affichés incluent la taxe (TTC)",
              "Indique que les prix enregistrés dans votre catalogue sont déjà TTC (prix final payé par le client), comme habituellement en magasin et café."),
        entry("Autoriser la modification manuelle du prix sur la caisse",
              "Permet au vendeur de changer exceptionnellement le prix d'un article dans le panier (ex. : prix négocié ou article au poids libre).",
              "Vous pouvez sécuriser cette option avec le code PIN Responsable dans « Utilisateurs & Sécurité »."),
        entry("Seuil d'alerte stock faible",
              "Quantité minimale en dessous de laquelle un produit apparaît en alerte orange « Stock faible » pour vous rappeler de recommander."),
        entry("Entrepôt Kavri pour décrément stock (idwarehouse)",
              "Identifiant numérique de l'entrepôt ERP dont le stock est automatiquement diminué à chaque vente validée sur cette caisse."),
        entry("Désactiver totalement la TVA (Régime forfaitaire / sans TVA)",
              "Passe toute la caisse à 0 % de TVA : aucune TVA n'est calculée ni affichée sur les tickets et rapports Z. Conçu pour les auto-entrepreneurs et régimes forfaitaires."),
        entry("Exonérer de TVA les ventes comptoir (Client Passager)",
              "Applique 0 % de TVA uniquement pour les ventes rapides au « Client Passager », tout en conservant la TVA normale sur les factures clients nominatifs / entreprises B2B."),
        entry("Appliquer des taux TVA par canal (Sur Place / À Emporter / Livraison)",
              "Adapte automatiquement le taux de TVA d'une commande selon que le client consomme Sur Place, prend À Emporter ou commande en Livraison."),
        entry("TVA Sur Place", "Taux de TVA appliqué automatiquement aux commandes consommées sur place (tables du café / restaurant)."),
        entry("TVA À Emporter", "Taux de TVA appliqué automatiquement aux commandes prises au comptoir à emporter."),
        entry("TVA Livraison", "Taux de TVA appliqué automatiquement aux commandes en livraison."),
        entry("Recherche automatique des photos sur Internet si manquantes",
              "Lorsqu'un produit n'a pas encore d'image, Kavri POS peut proposer automatiquement une photo illustrée pour rendre la grille tactile plus visuelle."),
    };
}

} // namespace SettingsHelpGroups
