/*
 * Pins the wording of a chosen set of help entries by comparing the catalogue with a table of
 * expected texts. The test looks up each row by exact title, then compares body and tip character
 * for character, so a changed accent, space or full stop is a failure. It works on the catalogue
 * list directly, with no window, database or label resolution involved. A deliberate change to one
 * of these texts therefore has to be made in the catalogue and in the table together.
 */
#include <gtest/gtest.h>

#include "views/settings/settings_help_catalog.h"

namespace {

// Finds an entry by exact title, without the normalising that label lookup uses: asking for
// "Adresse" cannot return a longer title that merely starts with that word. If two entries had the
// same title, the first in list order would be returned.
const SettingsHelpEntry* catalogueEntry(const QString& title)
{
    // The address of the element is handed to the caller, so entries() must give access to a list
    // that outlives this call. A list returned by value would leave the pointer dangling.
    for (const SettingsHelpEntry& e : SettingsHelpCatalog::entries())
        if (e.title == title)
            return &e;
    // Null means that no entry has this title, and the caller has to check for it before reading
    // body or tip.
    return nullptr;
}

} // namespace

// The comparison runs from the table to the catalogue. An entry that has no row here is not looked
// at, so a new help text is covered only once a row is added for it. The order of the rows is
// free, because lookup goes by title and not by position.
TEST(SettingsHelpCatalogList, QuotedTextsAreWordForWord)
{
    // Plain character pointers let the rows be written as bare literals, and they are turned into
    // QString only when compared.
    struct Quoted {
        // Serves both as the lookup key and as the text printed with a failure, so it must match
        // the catalogue title exactly.
        const char* title;
        const char* body;
        // Null states that the entry must have no tip at all, which is not the same as an empty
        // tip.
        const char* tip;
    };
    // Long texts are split into neighbouring literals, which the language joins with nothing in
    // between, so the space at the end of a piece is part of the expected text. Without it, "Ces
    // informations " and "apparaissent" would run together. The comma between body and tip matters
    // as much: if it were lost, the two would fuse into one body and the tip would become null.
    const Quoted quoted[] = {
        { "Identité Société & Mentions Légales",
          "Regroupe le nom de votre établissement, vos coordonnées et vos identifiants fiscaux marocains (ICE, RC, IF, Patente). Ces informations "
          "apparaissent automatiquement en haut des tickets de caisse, factures, devis et relevés clients.",
          "Renseignez au minimum la Raison sociale, l'Adresse, le Téléphone et l'ICE pour des tickets conformes." },
        { "Adresse", "Adresse postale de votre établissement affichée sur les tickets de caisse, pré-additions et factures.", nullptr },
        { "Bloquer les ventes en cas de stock négatif",
          "Empêche de vendre un article dont le stock est à 0 (sauf articles de type Service / plats préparés). Utile pour éviter les écarts d'inventaire.",
          "Recommandé pour les boutiques et pièces auto ; généralement désactivé dans les cafés/restaurants." },
        { "Comptage à l'aveugle lors de la clôture",
          "Masque le montant théorique attendu dans le tiroir lors de la clôture Z : le caissier doit compter et saisir l'argent réel présent avant de "
          "voir l'écart.",
          "Très recommandé pour responsabiliser les caissiers et détecter immédiatement les erreurs de caisse." },
        { "Tarif soirée / nuit (0 = identique)",
          "Tarif horaire appliqué automatiquement à partir de l'heure de soirée configurée. Si une partie commence avant et finit après, le calcul sépare "
          "automatiquement les minutes jour et nuit.",
          "Laissez 0 si vous appliquez un tarif unique toute la journée." },
        // Operators and their rights.
        { "Nom & Prénom / Identifiant",
          "Nom de l'employé affiché sur l'écran de connexion PIN, sur ses tickets de vente et dans les rapports par serveur/caissier.", nullptr },
        { "Email", "Adresse e-mail officielle de votre établissement affichée sur les relevés et documents clients.", nullptr },
        { "Compte actif (autorisé à se connecter au POS)",
          "Active ou suspend l'accès de cet employé sans supprimer son historique de ventes. Désactivez-le lorsqu'un employé quitte l'entreprise.", nullptr },
        { "Permissions Caisse & Ventes",
          "Définit ce que l'utilisateur sélectionné est autorisé à faire directement en caisse (annuler une commande, modifier un prix, accorder une "
          "remise, faire un retour).",
          nullptr },
        { "Tiroir Caisse & Rapports de Clôture",
          "Contrôle les droits financiers sensibles de l'utilisateur : ouvrir le tiroir sans vente, enregistrer un apport/prélèvement d'espèces, voir le "
          "rapport X ou clôturer le Z.",
          nullptr },
        { "Administration & Supervision",
          "Donne ou retire l'accès aux fonctions de gestion : panneau Back-Office, création d'utilisateurs, modification des paramètres, consultation des "
          "marges et inventaires.",
          nullptr },
        { "Annuler une commande complète (Vider le panier)",
          "Autorise cet utilisateur à vider un panier ou annuler une table entière sans demander le code PIN d'un responsable.",
          "Retirez cette permission aux caissiers pour empêcher la suppression discrète de commandes." },
        { "Supprimer une ligne d'article du ticket",
          "Autorise cet utilisateur à retirer un article déjà scanné ou envoyé en cuisine (et à mettre en pause un chrono billard).", nullptr },
        { "Modifier manuellement le prix unitaire d'un article", "Autorise cet utilisateur à changer le prix de vente d'un produit directement dans le panier.",
          nullptr },
        { "Appliquer une remise d'article ou remise globale",
          "Autorise cet utilisateur à accorder des remises (jusqu'au seuil configuré) et à ajuster le montant d'une partie de billard.", nullptr },
        { "Dépasser le seuil maximum de remise fixé",
          "Autorise cet utilisateur à appliquer une remise supérieure au pourcentage maximum autorisé aux caissiers.", nullptr },
        { "Effectuer des remboursements / retours d'articles",
          "Autorise cet utilisateur à créer des avoirs, rembourser un ticket et réintégrer des articles retournés en stock.", nullptr },
        { "Mettre en attente et reprendre des commandes (F2 / F3)",
          "Permet de mettre un client en attente pour encaisser la personne suivante puis reprendre son ticket en 1 clic.", nullptr },
        { "Ouvrir le tiroir caisse sans vente (Touche No-Sale)",
          "Autorise l'ouverture manuelle du tiroir-caisse en dehors d'un encaissement (ex. : pour faire de la monnaie).", nullptr },
        { "Effectuer des mouvements d'espèces (Cash In / Out)",
          "Autorise l'enregistrement d'apports de monnaie ou de sorties d'espèces (ex. : payer un livreur/fournisseur depuis la caisse).", nullptr },
        { "Consulter le rapport X (lecture en cours de journée)",
          "Permet d'afficher le chiffre d'affaires et les encaissements en cours de journée sans clôturer la caisse.", nullptr },
        { "Clôturer la journée de caisse et imprimer le rapport Z",
          "Autorise l'utilisateur à effectuer la clôture définitive de la journée (Rapport Z) et à consulter l'historique des clôtures.", nullptr },
        { "Accéder au panneau de configuration & Management",
          "Ouvre l'accès au Back-Office : gestion des articles, catégories, stocks, clients, fournisseurs et statistiques.", nullptr },
        { "Gérer les comptes utilisateurs et permissions",
          "Permet de créer, modifier ou désactiver les comptes employés et leurs codes PIN. Réservé au propriétaire / Administrateur.", nullptr },
        { "Modifier la configuration du POS et matériels",
          "Donne accès à l'écran Paramètres (imprimantes, TVA, ERP, Plan de Salle, Module Billard, mises à jour). Réservé à l'Administrateur.", nullptr },
        { "Consulter les prix d'achat, marges et profits",
          "Affiche les coûts d'achat et bénéfices dans le catalogue et les statistiques. Masqué aux employés pour garder vos marges confidentielles.",
          nullptr },
        { "Effectuer les transferts inter-boutiques et inventaires",
          "Autorise les comptages d'inventaire, régularisations de stock et transferts de marchandises entre plusieurs boutiques.", nullptr },
        // Store security rules.
        { "Appel Responsable & Validation Caisse (Supermarché / Grande Boutique)",
          "Force la demande du code PIN d'un Responsable/Administrateur avant certaines opérations sensibles, même si le caissier clique dessus.",
          "Idéal pour éviter les erreurs de saisie et sécuriser la caisse contre les annulations abusives." },
        { "Exiger la validation Responsable pour vider / annuler la commande complète (Void Order)",
          "Demande systématiquement un code PIN Responsable/Admin lorsqu'un caissier tente de vider un ticket ou d'annuler une session billard.", nullptr },
        { "Exiger la validation Responsable pour supprimer un article scanné (Void Item)",
          "Demande un code PIN Responsable/Admin lorsqu'un caissier supprime une ligne déjà saisie ou met en pause un chronomètre billard.", nullptr },
        { "Exiger la validation Responsable pour modifier manuellement le prix unitaire",
          "Empêche toute modification de prix sur la caisse sans validation PIN d'un Responsable/Admin.", nullptr },
        { "Exiger la validation Responsable sur remise supérieure au seuil",
          "Demande un code PIN Responsable dès que le pourcentage de remise dépasse la limite autorisée aux caissiers.", nullptr },
        { "Exiger la validation Responsable pour les remboursements et retours (Refunds)",
          "Sécurise tous les retours et remboursements clients par un code PIN Responsable/Admin.", nullptr },
        { "Exiger la validation Responsable pour ouvrir manuellement le tiroir sans vente (No-Sale)",
          "Demande un code PIN Responsable avant toute ouverture du tiroir-caisse en dehors d'une vente.", nullptr },
        { "Verrouillage de Poste & Sécurité Caisse",
          "Verrouille automatiquement l'écran de caisse après chaque vente ou après quelques minutes d'inactivité afin qu'aucune personne non autorisée ne "
          "touche à la caisse.",
          nullptr },
        { "Verrouiller automatiquement le poste après chaque vente validée (Lock after sale)",
          "Reverrouille la caisse dès qu'un ticket est payé : l'employé suivant doit taper son propre code PIN ou passer son badge NFC avant de vendre.",
          "Idéal lorsque plusieurs serveurs partagent la même caisse au comptoir." },
        { "Délai d'inactivité avant verrouillage automatique du poste",
          "Nombre de minutes sans toucher l'écran avant que la caisse se verrouille automatiquement (0 = désactivé).", nullptr },
        { "Code PIN Maître Superviseur (Secours)",
          "Code de secours Administrateur permettant d'autoriser une action urgente ou de débloquer la caisse si aucun autre responsable n'est disponible.",
          nullptr },
    };
    // A difference in wording is recorded and the loop goes on, so one run can report several
    // changed texts. A missing title ends the test at that row.
    for (const Quoted& q : quoted) {
        // The literals are read as UTF-8 because the titles carry accents: é takes two bytes there
        // but is one character in the QString being compared.
        const SettingsHelpEntry* e = catalogueEntry(QString::fromUtf8(q.title));
        // Has to be an assertion and not an expectation, since the next two lines read through the
        // pointer.
        ASSERT_NE(e, nullptr) << q.title;
        EXPECT_EQ(e->body, QString::fromUtf8(q.body)) << q.title;
        // Compares presence as well as text. The "Adresse" row has a null tip and so expects
        // nullopt, and a tip added to that entry would fail; the "Tarif soirée" row expects its
        // sentence, and an entry without a tip would fail. The null case is handled apart because
        // fromUtf8 on a null pointer gives an empty string, and an optional holding an empty
        // string is not equal to nullopt.
        EXPECT_EQ(e->tip, q.tip ? std::optional<QString>(QString::fromUtf8(q.tip)) : std::nullopt) << q.title;
    }
}
