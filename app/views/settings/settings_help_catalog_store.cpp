/*
 * Builds two lists of French help texts, one for the shop's identity and this till's own settings,
 * one for the link to the bank card terminal. Each call assembles its list afresh from literals
 * and returns it by value, so the two functions share no state and can be called in any order.
 * Several texts state behaviour and values that other code decides, so a change there has to be
 * carried into the wording here by hand.
 */
#include "views/settings/settings_help_catalog_groups.h"

// The general tab's store identity and station rows, then the card terminal's.
namespace SettingsHelpGroups {

// The scanner row is the one entry here with a third text, practical advice on when to switch the
// listener off. The ICE row promises a 15-digit number and a Modulo-97 check, and the currency row
// names DH, EUR and USD, so these must stay in step with what the till accepts.
std::vector<SettingsHelpEntry> companyAndStation()
{
    // The texts are plain narrow literals with accented letters, so their bytes depend on the
    // encoding the compiler assumes for this source.
    return {
        entry("Raison sociale",
              "Nom officiel de votre établissement, imprimé en tête des tickets, factures et devis, et utilisé pour nommer la base de données du magasin."),
        entry("Adresse", "Adresse postale de votre établissement affichée sur les tickets de caisse, pré-additions et factures."),
        entry("Téléphone", "Numéro de téléphone du magasin imprimé sous l'adresse sur les tickets, les factures et les devis remis aux clients."),
        entry("Email", "Adresse e-mail officielle de votre établissement affichée sur les relevés et documents clients."),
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
    };
}

// "Devise monétaire" here is the numeric code sent to the terminal, such as 504 for MAD, while
// "Devise principale" in the other list is the currency shown on prices and tickets. The two
// titles must stay distinct.
std::vector<SettingsHelpEntry> cardTerminal()
{
    // No entry in this list passes a third text.
    return {
        entry("Mode de liaison TPE",
              "Choisit comment la caisse communique avec le terminal bancaire : Manuel (vous tapez le montant sur le TPE), Réseau TCP/IP ou Câble Série/USB (protocole Concert/CMI)."),
        entry("Adresse IP du TPE",
              "Adresse IP locale fixe attribuée à votre terminal de paiement bancaire sur le réseau Wi-Fi ou Ethernet (ex. : 192.168.1.50)."),
        entry("Port TCP",
              "Port réseau utilisé par le terminal TPE pour recevoir les montants depuis la caisse (souvent 8888 ou fourni par votre banque/CMI)."),
        entry("Devise monétaire",
              "Code devise envoyé au terminal bancaire lors d'une transaction automatique (ex. : 504 pour MAD Dirham Marocain, 978 pour EUR)."),
        entry("Délai d'attente client (sec)",
              "Temps maximum (en secondes) pendant lequel la caisse attend que le client passe sa carte et saisisse son code sur le TPE avant d'annuler."),
        entry("Port Série / USB", "Port COM Windows (ex. : COM3) ou chemin USB macOS/Linux sur lequel le terminal TPE est branché par câble."),
        entry("Vitesse (Bauds)", "Vitesse de communication série réglée dans votre terminal TPE (le plus souvent 9600 ou 115200 bauds)."),
    };
}

} // namespace SettingsHelpGroups
