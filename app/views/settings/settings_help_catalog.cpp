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
        entry("Port TCP", "Port réseau sur lequel le terminal de paiement écoute les demandes de la caisse (souvent 8888 selon le fabricant du TPE)."),
        entry("Taux de TVA par défaut", "Taux de TVA appliqué aux nouveaux articles et aux lignes libres lorsque l'article ne précise pas son propre taux."),
        entry("Nom de la station / caisse", "Nom sous lequel ce terminal apparaît auprès des autres postes du réseau local et sur les bons envoyés en cuisine."),
        entry("Adresse IP du Poste Maître (Optionnel)",
              "Adresse du poste principal sur le réseau local. Laissez vide pour que ce terminal le trouve automatiquement par découverte."),
        entry("Tarif soirée / nuit (0 = identique)",
              "Tarif horaire appliqué automatiquement à partir de l'heure de soirée configurée. Si une partie commence avant et finit après, le calcul sépare automatiquement les minutes jour et nuit.",
              "Laissez 0 si vous appliquez un tarif unique toute la journée."),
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
