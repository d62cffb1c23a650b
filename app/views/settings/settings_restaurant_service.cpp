/*
 * Builds the service, billiard, kitchen display, kiosk and delivery webhook sections of the
 * restaurant tab. The controls are filled from the dialog's draft and write back into it at once;
 * nothing here saves the settings. Simple switches and text fields are bound straight to a draft
 * member, while steppers and drop-downs go through callbacks that clamp or parse first. Where a
 * choice changes what must be shown, the callback also calls refreshState. The exception is the
 * billiard room button, which acts on the restaurant provider immediately, without waiting for a
 * save.
 */
#include "views/settings/settings_restaurant_tab.h"

#include <algorithm>
#include <exception>

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_data_look.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_restaurant_parts.h"
#include "views/settings/settings_restaurant_rules.h"
#include "views/settings/settings_rows.h"

using namespace SettingsRestaurantParts;
namespace Rules = SettingsRestaurantRules;

namespace {

// A stepper named `key` whose handler clamps into `low`..`high`.
QWidget* clampedStepper(const QString& label, qint64 shown, const QString& unit, qint64 low, qint64 high, std::function<void(qint64)> store,
                        const QString& key, QWidget* parent)
{
    // `shown` is displayed as given; the limits apply only in the handler. It returns the value it
    // really stored, so the row can show that instead of what was asked: with limits 5 and 500, a
    // wanted 505 is stored and returned as 500.
    QWidget* row = SettingsRows::stepperRow(label, shown, unit,
                                            [low, high, store](qint64 wanted) {
                                                // std::clamp requires low <= high; a caller passing
                                                // them the other way round has undefined behaviour.
                                                const qint64 held = std::clamp(wanted, low, high);
                                                store(held);
                                                return held;
                                            },
                                            parent);
    row->setObjectName(key);
    return row;
}

} // namespace

// Adds one framed box to `column`. The rows appear in the order of the calls below, with the
// service charge drop-down between the switches.
void SettingsRestaurantTab::buildService(QVBoxLayout* column, QWidget* body)
{
    // The switches keep addresses of members of `r`, so the draft must stay at the same place in
    // memory for as long as these rows exist.
    SettingsRestaurantDraft& r = _dialog.draft().restaurant;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Paramètres de Service Restaurant & Café"), body));
    QFrame* box = SettingsDataLook::block(QStringLiteral("settingsRestaurantServiceBox"), body);
    QVBoxLayout* inner = SettingsDataLook::blockColumn(box);
    // Shortens the plain switches, which need no callback after the value is set. Labels go
    // through fromUtf8 because they hold accents and dashes; the keys are plain ASCII, for which
    // fromLatin1 is enough. The lambda captures by reference and is only used inside this method.
    const auto add = [&](const char* label, const char* subtitle, bool* value, const char* key) {
        inner->addWidget(boundSwitch(QString::fromUtf8(label), QString::fromUtf8(subtitle), value, QString::fromLatin1(key), box));
    };
    add("Mode Café Rapide — Encaissement Espèces 1-clic & sans aperçu bloquant",
        "Optimisé pour les cafés et comptoirs rapides : valide et encaisse en espèces en un geste.", &r.quickBarCashMode, "settingsRestaurantQuickBar");
    add("Retour automatique au Plan de Salle après envoi en cuisine", "Revient directement à la vue des tables dès qu'un bon cuisine ou bar est envoyé.",
        &r.autoReturnToFloorPlanAfterFire, "settingsRestaurantAutoReturn");
    add("Gestion des cours (En attente / Réclamer la suite)",
        "Permet de mettre en attente les plats suivants puis d'envoyer la suite à la cuisine au moment voulu.", &r.enableCourseHoldAndFire,
        "settingsRestaurantCourses");
    add("Activer la saisie des pourboires (Tips)", "Propose l'ajout rapide d'un pourboire lors de l'encaissement en caisse ou sur table.", &r.enableTips,
        "settingsRestaurantTips");
    // The options and the selected value must be computed from the same presets and the same rate,
    // or the selection could name an entry the list lacks.
    const QStringList rates = SettingsRows::rateDropdownOptions(Rules::serviceChargePresets(), r.serviceChargePercent);
    const SettingsRows::DropdownRow charge = SettingsRows::dropdownRow(
        rates, QStringLiteral("Frais de service (%)"), SettingsRows::rateDropdownValue(Rules::serviceChargePresets(), r.serviceChargePercent),
        [this](const QString& choice) {
            // An empty choice is no selection. Without this test readServiceCharge would read it
            // as 0 and wipe the rate.
            if (choice.isEmpty())
                return;
            // The draft is fetched again through the dialog: the callback runs long after `r` has
            // gone out of scope.
            _dialog.draft().restaurant.serviceChargePercent = Rules::readServiceCharge(choice);
            refreshState();
        },
        box, Rules::serviceChargeLabels(rates));
    // The name goes on the drop-down itself, not on the row around it, unlike the steppers, where
    // the row is named.
    charge.box->setObjectName(QStringLiteral("settingsRestaurantServiceCharge"));
    inner->addWidget(charge.row);
    add("Demander le nombre de couverts à l'ouverture d'une table", "Ouvre un sélecteur rapide du nombre de convives à chaque nouvelle table.",
        &r.requireCoversOnTableOpen, "settingsRestaurantCovers");
    add("Afficher les notes cuisine sur le ticket client", "Inclut les précisions de cuisson ou remarques spéciales sur le reçu remis au client.",
        &r.printKitchenNotesOnCustomerReceipt, "settingsRestaurantKitchenNotes");
    add("Passer la table en \"À Débarrasser\" après encaissement",
        "Passe la table en statut nettoyage après paiement au lieu de la libérer immédiatement.", &r.moveTableToCleaningAfterPay,
        "settingsRestaurantCleaning");
    column->addWidget(box);
}

// Shows the module's switch alone while it is off, and the rates, durations and room button once
// it is on. Which of the two is decided while building, so the switch has to trigger a refresh.
void SettingsRestaurantTab::buildBilliard(QVBoxLayout* column, QWidget* body)
{
    SettingsRestaurantDraft& r = _dialog.draft().restaurant;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Module Add-On : Billard, Snooker & Loisirs"), body));
    // The green accent marks the module as active; an invalid QColor asks for no accent.
    QFrame* box = SettingsDataLook::block(QStringLiteral("settingsRestaurantBilliardBox"), body,
                                          r.billiardAddonEnabled ? AppTheme::primaryGreenOf(body) : QColor());
    QVBoxLayout* inner = SettingsDataLook::blockColumn(box);
    inner->addWidget(boundSwitch(QStringLiteral("Activer le module Billard, Snooker & PS5 / VIP"),
                                 QStringLiteral("Ajoute les tables chronométrées (à l'heure, à la partie ou forfait prépayé) sur le Plan de Salle avec "
                                                "encaissement combiné Café + Jeux."),
                                 &r.billiardAddonEnabled, QStringLiteral("settingsRestaurantBilliardEnabled"), box, [this](bool on) {
                                     // Timed tables are shown on the floor plan, so switching the
                                     // module on also switches floor plans on in the draft.
                                     // Switching it off leaves them on, as they may be wanted
                                     // without billiards.
                                     if (on)
                                         _dialog.draft().useFloorPlans = true;
                                     // Runs for both directions, after boundSwitch has written the
                                     // new value, so a rebuild reads the state just chosen.
                                     refreshState();
                                 }));
    // Only the rows are left out. The rates and durations stay in the draft and addTo still sends
    // them, so switching the module off and on again brings back the same numbers.
    if (!r.billiardAddonEnabled) {
        column->addWidget(box);
        return;
    }
    inner->addWidget(divider(box));
    // The symbol of the stored currency: the general tab's unsaved choice is not used.
    const QString symbol = _dialog.settings().currencySymbol();
    // The callbacks below hold the dialog's address by value and ask it for the draft on each
    // change, so they keep no reference to this method's locals.
    QuillonSettingsDialog* owner = &_dialog;
    // Takes a pointer to a member and returns the function that stores into it, so each rate row
    // only has to name its field. Steppers count in whole units while the rates are doubles, hence
    // the conversion.
    const auto money = [owner](double SettingsRestaurantDraft::*member) {
        return [owner, member](qint64 v) { owner->draft().restaurant.*member = double(v); };
    };
    // The same for fields that are already whole numbers; the member's type decides which of the
    // two helpers fits.
    const auto whole = [owner](qint64 SettingsRestaurantDraft::*member) {
        return [owner, member](qint64 v) { owner->draft().restaurant.*member = v; };
    };
    // A stored rate of 62.5 appears as 63, but the draft keeps 62.5 until the stepper is used;
    // only then is a whole number written over it.
    inner->addWidget(clampedStepper(QStringLiteral("Tarif horaire par défaut :"), Rules::shownWhole(r.billiardDefaultHourlyRate), symbol + QStringLiteral("/h"),
                                    5, 500, money(&SettingsRestaurantDraft::billiardDefaultHourlyRate), QStringLiteral("settingsBilliardHourlyRate"), box));
    // The lower limit is 0 here and 5 for the hourly rate, because 0 has a meaning of its own,
    // told in the label.
    inner->addWidget(clampedStepper(QStringLiteral("Tarif soirée / nuit (0 = identique) :"), Rules::shownWhole(r.billiardDefaultNightRate),
                                    symbol + QStringLiteral("/h"), 0, 500, money(&SettingsRestaurantDraft::billiardDefaultNightRate),
                                    QStringLiteral("settingsBilliardNightRate"), box));
    // An hour of the day, so 23 is the highest and midnight is 0, not 24.
    inner->addWidget(clampedStepper(QStringLiteral("Heure de début du tarif soirée :"), r.billiardNightStartHour, QStringLiteral("h"), 0, 23,
                                    whole(&SettingsRestaurantDraft::billiardNightStartHour), QStringLiteral("settingsBilliardNightStart"), box));
    inner->addWidget(clampedStepper(QStringLiteral("Tarif par partie :"), Rules::shownWhole(r.billiardDefaultPerGameRate), symbol, 1, 200,
                                    money(&SettingsRestaurantDraft::billiardDefaultPerGameRate), QStringLiteral("settingsBilliardPerGameRate"), box));
    // 0 is allowed and sets no minimum charge.
    inner->addWidget(clampedStepper(QStringLiteral("Durée minimale facturée :"), r.billiardMinChargeMinutes, QStringLiteral("min"), 0, 120,
                                    whole(&SettingsRestaurantDraft::billiardMinChargeMinutes), QStringLiteral("settingsBilliardMinCharge"), box));
    // The choices are bare numbers, so that readRoundingMinutes can parse them and the stored
    // minutes can select one; the map below supplies the wording. Picking "10" stores 10, and an
    // empty choice stores 5.
    const SettingsRows::DropdownRow rounding = SettingsRows::dropdownRow(
        { QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15") }, QStringLiteral("Palier d'arrondi du temps :"),
        QString::number(r.billiardRoundingMinutes),
        [owner](const QString& choice) { owner->draft().restaurant.billiardRoundingMinutes = Rules::readRoundingMinutes(choice); }, box,
        { { QStringLiteral("1"), QStringLiteral("À la minute (1 min)") },
          { QStringLiteral("5"), QStringLiteral("Par tranche de 5 min") },
          { QStringLiteral("10"), QStringLiteral("Par tranche de 10 min") },
          { QStringLiteral("15"), QStringLiteral("Par tranche de 15 min") } });
    rounding.box->setObjectName(QStringLiteral("settingsBilliardRounding"));
    inner->addWidget(rounding.row);
    // Starts at 1, so this stepper cannot turn the warning off.
    inner->addWidget(clampedStepper(QStringLiteral("Alerte fin de forfait prépayé :"), r.billiardPrepaidWarningMinutes, QStringLiteral("min"), 1, 15,
                                    whole(&SettingsRestaurantDraft::billiardPrepaidWarningMinutes), QStringLiteral("settingsBilliardPrepaidWarning"), box));
    inner->addWidget(SettingsDataLook::note(QStringLiteral("Prêt pour le matériel Phase 2 (Relais lampes Shelly / Ethernet LAN / impulsion monnayeur) : "
                                                           "chaque table stocke déjà sa configuration relais sans réinstallation."),
                                            box));
    // Created without a text because setRunning below receives both wordings, idle and busy, and
    // picks by the flag.
    QPushButton* zone = SettingsDataLook::button(QString(), QStringLiteral("settingsBilliardZoneButton"), AppTheme::primaryGreenOf(body), true, box);
    zone->setIcon(glyphIcon(QStringLiteral("sports_esports"), Qt::white, 20));
    // The flag is read from the draft and not from the button, so a button built again during the
    // creation still shows the busy text.
    SettingsDataLook::setRunning(zone, r.creatingBilliardZone, QStringLiteral("Créer la zone \"Salle Billard\" (4 tables B1–B4)"),
                                 QStringLiteral("Création de la Salle Billard..."));
    connect(zone, &QPushButton::clicked, this, &SettingsRestaurantTab::createBilliardZone);
    inner->addWidget(zone);
    column->addWidget(box);
}

// Creates the billiard room straight away through the restaurant provider, independently of the
// save. The flag in the draft goes up before the work and comes down after it, on success and on a
// caught failure alike, and a refresh follows each change so that the button keeps up with it.
void SettingsRestaurantTab::createBilliardZone()
{
    RootHolders* holders = RootHolders::of(&_dialog);
    SettingsRestaurantDraft& r = _dialog.draft().restaurant;
    // Without the holders there is no provider to call. The flag test drops a second click while a
    // creation is under way, which would otherwise start the preset twice.
    if (!holders || r.creatingBilliardZone)
        return;
    // Must be set before the refresh, as the rebuilt button takes its wording from it.
    r.creatingBilliardZone = true;
    refreshState();
    // Taken before the call so that it turns null if the dialog is destroyed while the preset is
    // being created.
    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    bool created = false;
    try {
        // `created` is set only after this returns, so an exception leaves it false and no success
        // message follows.
        holders->restaurant().createBilliardZonePreset();
        created = true;
    } catch (const std::exception& error) {
        // The floor or tables written before the failure stay; the tab says nothing of its own.
        qWarning().noquote() << "[QuillonSettingsDialog] billiard room failed:" << error.what();
    }
    // Nothing may touch the dialog, the draft or `r` once the dialog is gone, so the flag is not
    // even lowered: it lived in that draft.
    if (!dialog)
        return;
    // Goes through the guarded pointer and not through `r`, whose lifetime depends on the dialog.
    dialog->draft().restaurant.creatingBilliardZone = false;
    refreshState();
    // The message needs both a finished creation and a window still on screen; a dialog that was
    // hidden meanwhile only has its state refreshed.
    if (created && dialog->isVisible())
        dialog->showMessage(QStringLiteral("Zone \"Salle Billard\" prête (tables B1 à B4 créées sur le Plan de Salle)."), false, 4000);
}

// Adds the kitchen rows directly to the column, without a frame around them. No switch here
// reveals or hides other rows, so none of the callbacks refreshes the tab.
void SettingsRestaurantTab::buildKds(QVBoxLayout* column, QWidget* body)
{
    SettingsRestaurantDraft& r = _dialog.draft().restaurant;
    QuillonSettingsDialog* owner = &_dialog;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Cuisine & Système KDS"), body));
    column->addWidget(boundSwitch(QStringLiteral("Signal sonore lors d'un nouveau bon en cuisine"), QStringLiteral("Joue une alerte audio pour avertir la brigade"),
                                  &r.kdsAlertSound, QStringLiteral("settingsRestaurantKdsSound"), body));
    column->addWidget(boundSwitch(QStringLiteral("Impression physique automatique des bons de commande"),
                                  QStringLiteral("Imprime le ticket cuisine ESC/POS en plus de l'affichage numérique KDS"), &r.kitchenAutoPrint,
                                  QStringLiteral("settingsRestaurantKitchenAutoPrint"), body));
    // Each delay on its own: the kitchen display raises a critical delay below the moderate one.
    column->addWidget(clampedStepper(QStringLiteral("Délai d'alerte modérée (Jaune) :"), r.kdsWarningMinutes, QStringLiteral("min"), 1, 60,
                                     [owner](qint64 v) { owner->draft().restaurant.kdsWarningMinutes = v; }, QStringLiteral("settingsKdsWarning"), body));
    // The limits are fixed and do not follow the moderate delay: 60 minutes for yellow with 2 for
    // red can be entered and is stored as such.
    column->addWidget(clampedStepper(QStringLiteral("Délai d'alerte critique (Rouge) :"), r.kdsUrgentMinutes, QStringLiteral("min"), 2, 90,
                                     [owner](qint64 v) { owner->draft().restaurant.kdsUrgentMinutes = v; }, QStringLiteral("settingsKdsUrgent"), body));
    const QStringList codes = Rules::kdsStationCodes();
    // A stored station that is not in the list is shown as "all" without changing the draft; the
    // old code stays there until the user picks something. An empty choice is stored as "all", so
    // the draft never receives an empty station from here.
    const SettingsRows::DropdownRow station = SettingsRows::dropdownRow(
        codes, QStringLiteral("Station de cuisine filtrée par défaut"), codes.contains(r.kdsDefaultStation) ? r.kdsDefaultStation : QStringLiteral("all"),
        [owner](const QString& choice) { owner->draft().restaurant.kdsDefaultStation = choice.isEmpty() ? QStringLiteral("all") : choice; }, body,
        Rules::kdsStationLabels());
    station.box->setObjectName(QStringLiteral("settingsKdsDefaultStation"));
    column->addWidget(station.row);
}

// Puts the studio's entry box first and the kiosk's own settings below it. The box edits nothing
// in the draft; its button only opens the studio.
void SettingsRestaurantTab::buildKiosk(QVBoxLayout* column, QWidget* body)
{
    SettingsRestaurantDraft& r = _dialog.draft().restaurant;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Borne de Commande Client (Kiosk) & Identité Visuelle"), body));
    QFrame* studioBox = SettingsDataLook::block(QStringLiteral("settingsRestaurantStudioBox"), body, AppTheme::accentBlueOf(body));
    QVBoxLayout* studioColumn = SettingsDataLook::blockColumn(studioBox);
    // Texts and button share a row from 560 wide and are stacked below that.
    QWidget* row = SettingsRows::responsiveRow(560, studioBox);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(SettingsDataLook::title(QStringLiteral("Studio Identité Visuelle & Merchandising Borne"), studioBox));
    texts->addWidget(SettingsDataLook::note(QStringLiteral("Logo du restaurant, thèmes Fast-Food/Tacos/Burger, carrousel promos, photos & badges articles, "
                                                           "Upsell panier et bandeau TV."),
                                            studioBox));
    // addLayout with a stretch belongs to QBoxLayout, while layout() returns the base class, hence
    // the cast. The stretch of 1 gives the spare width to the texts, and the button keeps its own
    // size.
    static_cast<QBoxLayout*>(row->layout())->addLayout(texts, 1);
    QPushButton* open = SettingsDataLook::button(QStringLiteral("Ouvrir le Studio"), QStringLiteral("settingsRestaurantOpenStudio"),
                                                 AppTheme::accentBlueOf(body), true, row);
    open->setIcon(glyphIcon(QStringLiteral("palette"), Qt::white, 20));
    // The tab is the receiver, so the connection ends with whichever of the button and the tab
    // goes first.
    connect(open, &QPushButton::clicked, this, &SettingsRestaurantTab::openStudio);
    row->layout()->addWidget(open);
    studioColumn->addWidget(row);
    column->addWidget(studioBox);
    column->addWidget(boundSwitch(QStringLiteral("Exiger le numéro de chevalet / bip table"),
                                  QStringLiteral("Le client saisit son numéro de chevalet pour le service à table"), &r.kioskRequireTentNumber,
                                  QStringLiteral("settingsKioskTentNumber"), body));
    column->addWidget(boundSwitch(QStringLiteral("Autoriser le paiement au comptoir (Paiement en caisse)"),
                                  QStringLiteral("Génère un ticket avec code-barres pour règlement à la caisse principale"), &r.kioskAllowCounterPay,
                                  QStringLiteral("settingsKioskCounterPay"), body));
    // The counter and card switches are independent: neither changes the other, and both can be
    // off in the draft.
    column->addWidget(boundSwitch(QStringLiteral("Autoriser le paiement Carte TPE sur Borne Kiosk"),
                                  QStringLiteral("Active le règlement par terminal TPE directement sur la borne client (désactivé par défaut sans TPE dédié)"),
                                  &r.kioskTpeEnabled, QStringLiteral("settingsKioskTpe"), body));
    QuillonSettingsDialog* owner = &_dialog;
    // The delay cannot go below 15 seconds nor above 300, and it has no "off" value: a wanted 0 is
    // stored as 15.
    column->addWidget(clampedStepper(QStringLiteral("Délai de réinitialisation automatique d'inactivité :"), r.kioskAutoResetSeconds, QStringLiteral("sec"), 15,
                                     300, [owner](qint64 v) { owner->draft().restaurant.kioskAutoResetSeconds = v; }, QStringLiteral("settingsKioskAutoReset"),
                                     body));
}

// The switch has no callback, so both secret fields stay visible and editable while webhooks are
// off, and secrets can be entered before they are enabled.
void SettingsRestaurantTab::buildWebhooks(QVBoxLayout* column, QWidget* body)
{
    SettingsRestaurantDraft& r = _dialog.draft().restaurant;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Webhooks Livraison (Glovo & Yassir)"), body));
    QFrame* box = SettingsDataLook::block(QStringLiteral("settingsRestaurantWebhooksBox"), body);
    QVBoxLayout* inner = SettingsDataLook::blockColumn(box);
    inner->addWidget(boundSwitch(QStringLiteral("Activer les webhooks livraison authentifiés (Glovo & Yassir)"),
                                 QStringLiteral("Reçoit les commandes externes sur /api/webhooks/delivery/glovo et /yassir avec vérification HMAC-SHA256 "
                                                "obligatoire."),
                                 &r.deliveryWebhooksEnabled, QStringLiteral("settingsDeliveryWebhooksEnabled"), box));
    // Bound to the draft's current secret, not to the copy kept from loading. addTo compares the
    // two, so typing here is what makes the secret part of the update.
    inner->addWidget(SettingsRows::boundTextField(QStringLiteral("Secret HMAC Webhook Glovo (stocké chiffré) :"), &r.glovoWebhookSecret,
                                                  QStringLiteral("settings_glovo_webhook_secret"), box, SettingsRows::Entry::secret)
                         .row);
    inner->addWidget(SettingsRows::boundTextField(QStringLiteral("Secret HMAC Webhook Yassir (stocké chiffré) :"), &r.yassirWebhookSecret,
                                                  QStringLiteral("settings_yassir_webhook_secret"), box, SettingsRows::Entry::secret)
                         .row);
    // Text for the user only: this section stores the switch and the secrets, and the signature
    // check itself is not done here.
    inner->addWidget(SettingsDataLook::note(QStringLiteral("Sécurité Fail-Closed : toute requête sans signature valide (en-tête X-Kavri-Signature / "
                                                           "X-Glovo-Signature / X-Yassir-Signature) est rejetée (HTTP 401)."),
                                            box));
    column->addWidget(box);
}
