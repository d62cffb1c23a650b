/*
 * Supplies the help texts for the scale, the customer display and the sending of tickets by
 * e-mail. Each function builds a new vector and returns it by value, and the catalogue moves the
 * entries into its single list. The titles are lookup keys as well as headings, so a title and the
 * row label it explains have to change together. The bodies are shown as written and play no part
 * in the search.
 */
#include "views/settings/settings_help_catalog_groups.h"

// The weighing scale, the customer display and the e-mail tabs.
namespace SettingsHelpGroups {

std::vector<SettingsHelpEntry> scaleAndDisplay()
{
    // The alias table maps a differently worded row to "Préfixe EAN-13 Balance (défaut : 20)", so
    // renaming that title means changing the alias too. The two port titles differ before their
    // parentheses: "Port Série VFD ou Pont TCP" reaches the display's entry, but "Port Série"
    // alone matches neither, because what follows it is not a parenthesis.
    return {
        entry("Activer la balance connectée",
              "Relie la caisse à la balance branchée sur ce poste : le poids lu est appliqué aux articles vendus au poids lors de leur ajout au ticket."),
        entry("Protocole de communication",
              "Format des trames envoyées par la balance : il doit être celui réglé dans la balance pour que la caisse lise correctement le poids."),
        entry("Port Série / COM ou Pont TCP (ex: COM3, /dev/ttyUSB0, 192.168.1.60:4001)",
              "Emplacement de la balance : port série ou USB de l'ordinateur, ou adresse IP et port d'un pont série-réseau lorsque la balance est raccordée par le réseau."),
        entry("Vitesse en bauds",
              "Vitesse de la liaison série avec la balance ; elle doit être identique à celle configurée dans la balance (souvent 9600 bauds)."),
        entry("Préfixe EAN-13 Balance (défaut : 20)",
              "Deux premiers chiffres des étiquettes EAN-13 imprimées par la balance : un code scanné qui commence par ce préfixe est lu comme un article avec son poids."),
        entry("Activer l'afficheur client",
              "Envoie à l'afficheur placé face au client le message d'accueil, puis le nom et le prix de chaque article ajouté et le total de la vente."),
        entry("Port Série VFD ou Pont TCP (ex: COM4, /dev/ttyUSB1, 192.168.1.61:4002)",
              "Emplacement de l'afficheur client : port série ou USB de l'ordinateur, ou adresse IP et port d'un pont série-réseau qui le relie au poste."),
        entry("Message d'accueil - Ligne 1 (Max 20 car.)",
              "Première ligne affichée au client lorsque la caisse est au repos, par exemple le nom de l'enseigne ; au-delà de 20 caractères le texte est coupé."),
        entry("Message d'accueil - Ligne 2 (Max 20 car.)",
              "Seconde ligne du message de repos de l'afficheur client, par exemple un mot de bienvenue ou une offre ; elle est limitée à 20 caractères."),
    };
}

std::vector<SettingsHelpEntry> email()
{
    // The examples in parentheses may be left out of a row label: "Mot de passe SMTP" still finds
    // its entry. "Adresse e-mail" finds neither address, since "expéditeur" or "destinataire"
    // comes next. The port and SSL texts both describe the pairing of 465 and 587, so they need to
    // stay in step.
    return {
        entry("Proposer l'envoi du ticket électronique par e-mail",
              "Ajoute à la fin de la vente la possibilité d'envoyer le ticket au client par e-mail, en plus ou à la place du ticket papier."),
        entry("Serveur SMTP Host (ex: smtp.gmail.com, smtp.office365.com)",
              "Nom du serveur d'envoi de votre messagerie par lequel la caisse expédie les tickets électroniques et les e-mails de test."),
        entry("Port SMTP (465 SSL / 587 STARTTLS)",
              "Port du serveur d'envoi : 465 pour une connexion chiffrée dès l'ouverture, 587 pour une connexion qui passe en chiffré avec STARTTLS."),
        entry("Sécurité SSL / TLS directe (Port 465)",
              "Chiffre la connexion au serveur d'envoi dès son ouverture, comme le demande le port 465 ; le changer fait passer un port 465 à 587, et inversement."),
        entry("Adresse e-mail expéditeur (Identifiant SMTP)",
              "Adresse qui apparaît comme expéditeur des tickets envoyés ; elle sert aussi d'identifiant de connexion au serveur d'envoi."),
        entry("Mot de passe SMTP (ou Mot de passe d'application)",
              "Mot de passe du compte d'envoi, ou mot de passe d'application lorsque votre messagerie l'exige ; il reste masqué à l'écran."),
        entry("Adresse e-mail destinataire du test",
              "Adresse qui reçoit l'e-mail de test envoyé depuis cet onglet, pour vérifier le serveur, le port et l'identifiant avant de servir les clients."),
    };
}

} // namespace SettingsHelpGroups
