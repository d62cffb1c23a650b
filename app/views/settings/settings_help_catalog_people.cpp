/*
 * Supplies the help texts for the ERP connection, the employee accounts with their permissions,
 * and the manager approvals. The functions hold no state: each returns its entries in order, and
 * the catalogue appends them to its list once, when it is first used. A row reaches its text
 * through the title alone, so rewording a title here without its row label can send that row to
 * another entry, its subtitle or the generic sentence. Where a third argument is given, it becomes
 * the entry's tip.
 */
#include "views/settings/settings_help_catalog_groups.h"

// The ERP connection of the data tab, then the users and security tab.
namespace SettingsHelpGroups {

// These are among the later groups in the list, so a title from an earlier group that is a prefix
// of a row's key wins over the entries here, unless the row matches its own title exactly. Keeping
// label and title identical avoids depending on that order.
std::vector<SettingsHelpEntry> erp()
{
    // Titles without a qualifier also serve longer labels: the key "auto-synchronisation (min)"
    // starts with "auto-synchronisation" and takes its help, while the heading keeps the row's own
    // wording. The reverse is stricter. "Clé API Kavri" finds its entry because only "(User
    // Token)" is missing, but "ID Client Passager" does not match "ID Client Passager Kavri", as
    // the missing word is not in parentheses.
    return {
        entry("API REST URL", "Adresse web complète de votre serveur Kavri ERP / Dolibarr (ex. : https://erp.monmagasin.ma/api/index.php)."),
        entry("Clé API Kavri (User Token)",
              "Jeton de sécurité personnel généré dans votre compte ERP pour autoriser cette caisse à lire le catalogue et envoyer les ventes."),
        entry("Auto-synchronisation",
              "Fréquence à laquelle la caisse synchronise automatiquement les ventes hors-ligne et les nouveaux produits avec votre serveur ERP."),
        entry("Autoriser HTTP local (Serveur Kavri / Dolibarr sur réseau LAN privé sans HTTPS)",
              "Autorise la connexion à un serveur ERP installé sur un PC local en http:// (sans certificat SSL). À activer uniquement sur réseau privé."),
        entry("ID Entrepôt de vente", "Identifiant de l'entrepôt ERP rattaché à cette boutique pour imputer correctement les sorties de stock."),
        entry("ID Compte Caisse Espèces", "Identifiant du compte trésorerie « Caisse Espèces » dans l'ERP où sont crédités les paiements en liquide."),
        entry("ID Compte Bancaire (Carte/TPE)", "Identifiant du compte bancaire dans l'ERP où sont crédités les règlements par carte bancaire / TPE."),
        entry("ID Client Passager Kavri",
              "Identifiant du tiers générique « Client Passager » dans l'ERP utilisé pour enregistrer les ventes comptoir sans client nominatif."),
    };
}

// The first two entries explain the account itself and the others one permission each. Several of
// these permissions have a counterpart in security(), which describes when a manager's PIN is
// asked for, so a change to what an action covers usually touches both texts.
std::vector<SettingsHelpEntry> operators()
{
    // Both void texts here mention billiards, as do their counterparts in security(): cancelling a
    // whole order goes with cancelling a session, and removing a line goes with pausing the timer.
    // Only the entry for cancelling a complete order has a tip. Shortcut names such as "(F2 / F3)"
    // are part of the title and so of the key; if the shortcuts change, the title and the row
    // label must follow together.
    return {
        entry("Nom & Prénom / Identifiant",
              "Nom de l'employé affiché sur l'écran de connexion PIN, sur ses tickets de vente et dans les rapports par serveur/caissier."),
        entry("Compte actif (autorisé à se connecter au POS)",
              "Active ou suspend l'accès de cet employé sans supprimer son historique de ventes. Désactivez-le lorsqu'un employé quitte l'entreprise."),
        entry("Annuler une commande complète (Vider le panier)",
              "Autorise cet utilisateur à vider un panier ou annuler une table entière sans demander le code PIN d'un responsable.",
              "Retirez cette permission aux caissiers pour empêcher la suppression discrète de commandes."),
        entry("Supprimer une ligne d'article du ticket",
              "Autorise cet utilisateur à retirer un article déjà scanné ou envoyé en cuisine (et à mettre en pause un chrono billard)."),
        entry("Modifier manuellement le prix unitaire d'un article",
              "Autorise cet utilisateur à changer le prix de vente d'un produit directement dans le panier."),
        entry("Appliquer une remise d'article ou remise globale",
              "Autorise cet utilisateur à accorder des remises (jusqu'au seuil configuré) et à ajuster le montant d'une partie de billard."),
        entry("Dépasser le seuil maximum de remise fixé",
              "Autorise cet utilisateur à appliquer une remise supérieure au pourcentage maximum autorisé aux caissiers."),
        entry("Effectuer des remboursements / retours d'articles",
              "Autorise cet utilisateur à créer des avoirs, rembourser un ticket et réintégrer des articles retournés en stock."),
        entry("Mettre en attente et reprendre des commandes (F2 / F3)",
              "Permet de mettre un client en attente pour encaisser la personne suivante puis reprendre son ticket en 1 clic."),
        entry("Ouvrir le tiroir caisse sans vente (Touche No-Sale)",
              "Autorise l'ouverture manuelle du tiroir-caisse en dehors d'un encaissement (ex. : pour faire de la monnaie)."),
        entry("Effectuer des mouvements d'espèces (Cash In / Out)",
              "Autorise l'enregistrement d'apports de monnaie ou de sorties d'espèces (ex. : payer un livreur/fournisseur depuis la caisse)."),
        entry("Consulter le rapport X (lecture en cours de journée)",
              "Permet d'afficher le chiffre d'affaires et les encaissements en cours de journée sans clôturer la caisse."),
        entry("Clôturer la journée de caisse et imprimer le rapport Z",
              "Autorise l'utilisateur à effectuer la clôture définitive de la journée (Rapport Z) et à consulter l'historique des clôtures."),
        entry("Accéder au panneau de configuration & Management",
              "Ouvre l'accès au Back-Office : gestion des articles, catégories, stocks, clients, fournisseurs et statistiques."),
        entry("Gérer les comptes utilisateurs et permissions",
              "Permet de créer, modifier ou désactiver les comptes employés et leurs codes PIN. Réservé au propriétaire / Administrateur."),
        entry("Modifier la configuration du POS et matériels",
              "Donne accès à l'écran Paramètres (imprimantes, TVA, ERP, Plan de Salle, Module Billard, mises à jour). Réservé à l'Administrateur."),
        entry("Consulter les prix d'achat, marges et profits",
              "Affiche les coûts d'achat et bénéfices dans le catalogue et les statistiques. Masqué aux employés pour garder vos marges confidentielles."),
        entry("Effectuer les transferts inter-boutiques et inventaires",
              "Autorise les comptages d'inventaire, régularisations de stock et transferts de marchandises entre plusieurs boutiques."),
    };
}

// Describes the approvals as settings of the till, whereas operators() describes what one employee
// may do. The titles in the two groups are worded differently, so neither group's entries stand in
// for the other's in the lookup.
std::vector<SettingsHelpEntry> security()
{
    // Six titles share the opening "Exiger la validation Responsable", so a label cut down to
    // those words matches none of them: the rest of each title goes on with "pour" or "sur", not
    // with a parenthesis. The label must run at least up to the qualifier, as in "Exiger la
    // validation Responsable pour supprimer un article scanné". In the last entry, the body is
    // where the user learns that 0 turns the automatic lock off.
    return {
        entry("Exiger la validation Responsable pour vider / annuler la commande complète (Void Order)",
              "Demande systématiquement un code PIN Responsable/Admin lorsqu'un caissier tente de vider un ticket ou d'annuler une session billard."),
        entry("Exiger la validation Responsable pour supprimer un article scanné (Void Item)",
              "Demande un code PIN Responsable/Admin lorsqu'un caissier supprime une ligne déjà saisie ou met en pause un chronomètre billard."),
        entry("Exiger la validation Responsable pour modifier manuellement le prix unitaire",
              "Empêche toute modification de prix sur la caisse sans validation PIN d'un Responsable/Admin."),
        entry("Exiger la validation Responsable sur remise supérieure au seuil",
              "Demande un code PIN Responsable dès que le pourcentage de remise dépasse la limite autorisée aux caissiers."),
        entry("Exiger la validation Responsable pour les remboursements et retours (Refunds)",
              "Sécurise tous les retours et remboursements clients par un code PIN Responsable/Admin."),
        entry("Exiger la validation Responsable pour ouvrir manuellement le tiroir sans vente (No-Sale)",
              "Demande un code PIN Responsable avant toute ouverture du tiroir-caisse en dehors d'une vente."),
        entry("Verrouiller automatiquement le poste après chaque vente validée (Lock after sale)",
              "Reverrouille la caisse dès qu'un ticket est payé : l'employé suivant doit taper son propre code PIN ou passer son badge NFC avant de vendre.",
              "Idéal lorsque plusieurs serveurs partagent la même caisse au comptoir."),
        entry("Délai d'inactivité avant verrouillage automatique du poste",
              "Nombre de minutes sans toucher l'écran avant que la caisse se verrouille automatiquement (0 = désactivé)."),
    };
}

} // namespace SettingsHelpGroups
