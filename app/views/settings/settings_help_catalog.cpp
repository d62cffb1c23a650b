#include "views/settings/settings_help_catalog.h"

#include <QHash>
#include <QRegularExpression>

namespace {

SettingsHelpEntry entry(const char* title, const char* body, const char* tip = nullptr)
{
    SettingsHelpEntry e { QString::fromUtf8(title), QString::fromUtf8(body), std::nullopt };
    if (tip)
        e.tip = QString::fromUtf8(tip);
    return e;
}

std::vector<SettingsHelpEntry> buildEntries()
{
    return {
        entry("Identité Société & Mentions Légales",
              "Regroupe le nom de votre établissement, vos coordonnées et vos identifiants fiscaux marocains (ICE, RC, IF, Patente). "
              "Ces informations apparaissent automatiquement en haut des tickets de caisse, factures, devis et relevés clients.",
              "Renseignez au minimum la Raison sociale, l'Adresse, le Téléphone et l'ICE pour des tickets conformes."),
        entry("Mode Métier & Secteur d'Activité",
              "Choisit le métier de ce poste (commerce, supermarché, pièces auto, restaurant, fast-food) : l'écran de caisse et les options proposées s'adaptent à ce métier."),
        entry("Poste de Caisse & Matériel",
              "Nom et rôle de ce poste dans le magasin, devise affichée et périphériques de base (douchette, tiroir-caisse) utilisés à la caisse."),
        entry("Thème & Apparence (Skin)",
              "Choisit l'apparence de toute l'application : sombre pour limiter l'éblouissement, clair pour une lecture maximale en pleine lumière."),
        entry("Spécifications Techniques",
              "Résume la version installée, son numéro de build et les technologies utilisées par la caisse : base de données locale, connexion ERP et pilotes matériels."),
        entry("Mises à Jour Automatiques (macOS & Windows)",
              "Recherche les nouvelles versions de Kavri POS au démarrage puis régulièrement, et propose de les installer depuis la barre d'en-tête ou cet écran."),
        entry("Raison sociale",
              "Nom officiel de votre établissement, imprimé en tête des tickets, factures et devis, et utilisé pour nommer la base de données du magasin."),
        entry("Adresse", "Adresse postale de votre établissement affichée sur les tickets de caisse, pré-additions et factures."),
        entry("Téléphone", "Numéro de téléphone du magasin imprimé sous l'adresse sur les tickets, les factures et les devis remis aux clients."),
        entry("Email", "Adresse e-mail de contact du magasin, imprimée sur les factures et proposée comme destinataire des tests d'envoi de tickets."),
        entry("ICE (Maroc)",
              "Identifiant Commun de l'Entreprise à 15 chiffres, obligatoire sur les factures au Maroc ; la caisse vérifie sa clé de contrôle Modulo-97."),
        entry("RC", "Numéro du Registre de Commerce de votre société, imprimé avec les autres mentions légales sur les tickets et les factures."),
        entry("IF", "Identifiant Fiscal attribué par la Direction Générale des Impôts, imprimé avec les mentions légales des tickets et factures."),
        entry("Patente", "Numéro de patente (taxe professionnelle) de l'établissement, imprimé avec les mentions légales des tickets et des factures."),
        entry("Nom du poste", "Nom de ce poste de caisse tel qu'il apparaît sur les tickets, les rapports de clôture et le réseau local du magasin."),
        entry("Devise principale", "Devise dans laquelle les prix, les totaux et les tickets sont affichés (DH, EUR ou USD)."),
        entry("Lecteur Code-barres USB/Bluetooth (Listener Clavier HID)",
              "Écoute les codes saisis très rapidement par une douchette USB ou Bluetooth en mode clavier et ajoute l'article scanné au ticket.",
              "Désactivez-le si aucune douchette n'est branchée et que des saisies clavier rapides sont prises pour des scans."),
        entry("Impulsion automatique tiroir-caisse RJ11 (ESC/POS)",
              "Envoie l'impulsion d'ouverture au tiroir-caisse branché sur l'imprimante de tickets (prise RJ11) lorsque le paiement le demande."),
        entry("Démarrage automatique au lancement du système (Windows / macOS)",
              "Lance Kavri POS automatiquement à l'ouverture de la session de l'ordinateur, pour que la caisse soit prête dès l'allumage."),
        entry("Bloquer les ventes en cas de stock négatif",
              "Empêche de vendre un article dont le stock est à 0 (sauf articles de type Service / plats préparés). Utile pour éviter les écarts d'inventaire.",
              "Recommandé pour les boutiques et pièces auto ; généralement désactivé dans les cafés/restaurants."),
        entry("Comptage à l'aveugle lors de la clôture",
              "Masque le montant théorique attendu dans le tiroir lors de la clôture Z : le caissier doit compter et saisir l'argent réel présent avant de voir l'écart.",
              "Très recommandé pour responsabiliser les caissiers et détecter immédiatement les erreurs de caisse."),
        entry("Port TCP",
              "Port réseau utilisé par le terminal TPE pour recevoir les montants depuis la caisse (souvent 8888 ou fourni par votre banque/CMI)."),
        entry("Taux de TVA par défaut",
              "Pourcentage de TVA appliqué automatiquement aux nouveaux articles créés (ex. : 20 % commerce standard, 10 % restauration Maroc, 0 % exonéré)."),
        entry("Nom de la station / caisse", "Nom sous lequel ce terminal apparaît auprès des autres postes du réseau local et sur les bons envoyés en cuisine."),
        entry("Adresse IP du Poste Maître (Optionnel)",
              "Adresse du poste principal sur le réseau local. Laissez vide pour que ce terminal le trouve automatiquement par découverte."),
        entry("Tarif soirée / nuit (0 = identique)",
              "Tarif horaire appliqué automatiquement à partir de l'heure de soirée configurée. Si une partie commence avant et finit après, le calcul sépare automatiquement les minutes jour et nuit.",
              "Laissez 0 si vous appliquez un tarif unique toute la journée."),
        entry("Opérations de base",
              "Regroupe les réglages de confort au quotidien sur l'écran de vente, notamment les retours sonores lors des clics, scans de produits ou alertes d'erreur."),
        entry("Articles & Panier",
              "Définit comment les produits sont recherchés, ajoutés au panier et contrôlés vis-à-vis du stock disponible lors d'une vente en caisse."),
        entry("Opérateurs",
              "Contrôle la gestion des caissiers et serveurs sur ce poste : soit un seul opérateur connecté en continu, soit un changement rapide entre plusieurs employés par code PIN ou badge NFC.",
              "Si vous avez plusieurs vendeurs ou serveurs, laissez « Mode opérateur unique » désactivé pour suivre qui a encaissé chaque ticket."),
        entry("Encaissement & Ticket de Caisse",
              "Détermine ce qui se passe au moment du paiement : affichage des articles, types de remises autorisées, disposition des moyens de paiement, aperçu du ticket et impression automatique."),
        entry("Clôture de Caisse & Numérotation",
              "Gère les règles de fin de journée (Rapport Z) : comptage à l'aveugle pour contrôler les caissiers et remise à zéro éventuelle des numéros de tickets."),
        entry("Politiques de sécurité & Appel Responsable",
              "Centralise les actions sensibles nécessitant le code PIN d'un Responsable ou Administrateur (annulations, remises élevées, retours, ouverture du tiroir sans vente).",
              "Tous les détails fins se règlent dans l'onglet « Utilisateurs & Sécurité »."),
        entry("Terminal de Paiement Électronique (TPE / CMI)",
              "Permet de connecter directement votre terminal carte bancaire (CMI / Ingenico / Verifone) à la caisse pour envoyer automatiquement le montant à payer sans erreur de saisie manuelle.",
              "Si votre TPE n'est pas relié par câble ou réseau, laissez le mode « Manuel »."),
        entry("Effets sonores",
              "Interrupteur général des sons de la caisse (clics tactiles, bip d'ajout produit, alerte d'erreur ou de temps billard écoulé)."),
        entry("Navigation",
              "Joue un léger clic tactile lorsque vous appuyez sur les boutons et onglets de la caisse pour confirmer chaque appui au doigt."),
        entry("Article ajouté au panier",
              "Émet un bip court à chaque fois qu'un article est ajouté ou scanné dans le ticket en cours."),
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
        entry("Réinitialiser la numérotation des tickets à la clôture Z",
              "Remet le compteur de numéros de commande à #001 à chaque début de nouvelle journée de caisse (pratique en snack/café pour l'appel client)."),
        entry("Mode de liaison TPE",
              "Choisit comment la caisse communique avec le terminal bancaire : Manuel (vous tapez le montant sur le TPE), Réseau TCP/IP ou Câble Série/USB (protocole Concert/CMI)."),
        entry("Adresse IP du TPE",
              "Adresse IP locale fixe attribuée à votre terminal de paiement bancaire sur le réseau Wi-Fi ou Ethernet (ex. : 192.168.1.50)."),
        entry("Devise monétaire",
              "Code devise envoyé au terminal bancaire lors d'une transaction automatique (ex. : 504 pour MAD Dirham Marocain, 978 pour EUR)."),
        entry("Délai d'attente client (sec)",
              "Temps maximum (en secondes) pendant lequel la caisse attend que le client passe sa carte et saisisse son code sur le TPE avant d'annuler."),
        entry("Port Série / USB",
              "Port COM Windows (ex. : COM3) ou chemin USB macOS/Linux sur lequel le terminal TPE est branché par câble."),
        entry("Vitesse (Bauds)",
              "Vitesse de communication série réglée dans votre terminal TPE (le plus souvent 9600 ou 115200 bauds)."),
        entry("Mode d'Affichage du Catalogue POS",
              "Choisit la façon dont les articles s'affichent à l'écran : par grandes tuiles de catégories (tactile rapide), directement tous les produits, ou en vue hybride."),
        entry("Configuration des Articles & Taxes Kavri",
              "Définit les règles de prix (TTC ou HT), le taux de TVA par défaut, les seuils d'alerte de stock bas et l'entrepôt utilisé lors des ventes."),
        entry("Fiscalité Marocaine & Enrichissement Web",
              "Configure le régime TVA adapté au Maroc (forfaitaire sans TVA, exonération client comptoir ou taux par canal Sur Place / À Emporter) ainsi que la récupération automatique des photos produits."),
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
        entry("TVA Sur Place",
              "Taux de TVA appliqué automatiquement aux commandes consommées sur place (tables du café / restaurant)."),
        entry("TVA À Emporter",
              "Taux de TVA appliqué automatiquement aux commandes prises au comptoir à emporter."),
        entry("TVA Livraison",
              "Taux de TVA appliqué automatiquement aux commandes en livraison."),
        entry("Recherche automatique des photos sur Internet si manquantes",
              "Lorsqu'un produit n'a pas encore d'image, Kavri POS peut proposer automatiquement une photo illustrée pour rendre la grille tactile plus visuelle."),
        // Tab 7, database and sync.
        entry("Connexion Kavri ERP Sync",
              "Relie votre caisse locale à votre serveur Kavri ERP / Dolibarr pour synchroniser automatiquement les produits, prix, stocks, clients, ventes et règlements en temps réel."),
        entry("Boutique & Caisse Rattachées (Multi-Boutiques)",
              "Associe ce poste de caisse à un entrepôt, un compte espèces et un compte bancaire précis dans l'ERP lorsque vous exploitez plusieurs magasins ou plusieurs caisses."),
        entry("API REST URL",
              "Adresse web complète de votre serveur Kavri ERP / Dolibarr (ex. : https://erp.monmagasin.ma/api/index.php)."),
        entry("Clé API Kavri (User Token)",
              "Jeton de sécurité personnel généré dans votre compte ERP pour autoriser cette caisse à lire le catalogue et envoyer les ventes."),
        entry("Auto-synchronisation",
              "Fréquence à laquelle la caisse synchronise automatiquement les ventes hors-ligne et les nouveaux produits avec votre serveur ERP."),
        entry("Autoriser HTTP local (Serveur Kavri / Dolibarr sur réseau LAN privé sans HTTPS)",
              "Autorise la connexion à un serveur ERP installé sur un PC local en http:// (sans certificat SSL). À activer uniquement sur réseau privé."),
        entry("ID Entrepôt de vente", "Identifiant de l'entrepôt ERP rattaché à cette boutique pour imputer correctement les sorties de stock."),
        entry("ID Compte Caisse Espèces",
              "Identifiant du compte trésorerie « Caisse Espèces » dans l'ERP où sont crédités les paiements en liquide."),
        entry("ID Compte Bancaire (Carte/TPE)",
              "Identifiant du compte bancaire dans l'ERP où sont crédités les règlements par carte bancaire / TPE."),
        entry("ID Client Passager Kavri",
              "Identifiant du tiers générique « Client Passager » dans l'ERP utilisé pour enregistrer les ventes comptoir sans client nominatif."),
        entry("Sauvegarde, Restauration & Maintenance SQLite",
              "Permet d'exporter une copie de sécurité complète de votre base de données locale (ventes, articles, clients, tables) ou de restaurer une sauvegarde précédente.",
              "Faites une sauvegarde avant toute grosse modification ou changement d'ordinateur."),
        entry("Gestion Locale du Catalogue & Données",
              "Outils avancés pour nettoyer le cache local, forcer une resynchronisation complète ou vérifier l'intégrité des données stockées sur cet ordinateur."),
        entry("Zone Critique : Réinitialisation d'Usine",
              "Efface définitivement toutes les données locales de cette caisse (ventes, produits locaux, tables, historique) pour repartir à zéro. Action réservée à l'Administrateur.",
              "N'utilisez cette option que lors d'une réinstallation complète ou d'un changement d'établissement."),
    };
}

// The trailing run of ":" and "*" with the white space around it.
const QRegularExpression& trailingMarks()
{
    static const QRegularExpression pattern(QStringLiteral("\\s*[:*][:*\\s]*$"));
    return pattern;
}

struct Index {
    std::vector<QString> keys; // in list order
    QHash<QString, int> byKey;
};

const Index& normalizedIndex()
{
    static const Index index = [] {
        Index built;
        const auto& list = SettingsHelpCatalog::entries();
        for (int i = 0; i < int(list.size()); ++i) {
            const QString key = SettingsHelpCatalog::_normalize(list[size_t(i)].title);
            built.keys.push_back(key);
            built.byKey.insert(key, i);
        }
        return built;
    }();
    return index;
}

SettingsHelpEntry titled(const SettingsHelpEntry& found, const QString& displayTitle)
{
    return { displayTitle.isEmpty() ? found.title : displayTitle, found.body, found.tip };
}

} // namespace

const std::vector<SettingsHelpEntry>& SettingsHelpCatalog::entries()
{
    static const std::vector<SettingsHelpEntry> list = buildEntries();
    return list;
}

QString SettingsHelpCatalog::_normalize(const QString& text)
{
    QString key = text;
    key.replace(QChar(0x2019), QLatin1Char('\''));
    key.replace(QChar(0x00AB), QLatin1Char('"'));
    key.replace(QChar(0x00BB), QLatin1Char('"'));
    key.remove(trailingMarks());
    return key.simplified().toLower();
}

QString SettingsHelpCatalog::displayTitle(const QString& label)
{
    QString title = label;
    title.remove(trailingMarks());
    return title.trimmed();
}

SettingsHelpEntry SettingsHelpCatalog::resolve(const QString& label, const std::optional<QString>& fallbackSubtitle)
{
    const QString title = displayTitle(label);
    const QString key = _normalize(label);
    const Index& index = normalizedIndex();
    const auto& list = entries();
    if (const auto exact = index.byKey.constFind(key); exact != index.byKey.constEnd())
        return titled(list[size_t(*exact)], title);
    for (size_t i = 0; i < index.keys.size(); ++i) {
        const QString& candidate = index.keys[i];
        if (key.startsWith(candidate) || candidate.startsWith(key))
            return titled(list[i], title);
    }
    if (fallbackSubtitle && !fallbackSubtitle->trimmed().isEmpty())
        return { title, fallbackSubtitle->trimmed(), std::nullopt };
    return { title,
             QStringLiteral("Permet de personnaliser le comportement de « ") + title + QStringLiteral(" » dans votre caisse Kavri POS."),
             std::nullopt };
}
