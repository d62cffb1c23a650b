/*
 * Builds the body of the restaurant settings tab from top to bottom and fills in its first blocks:
 * trade mode, station role, satellite screens and the LAN address. Each builder reads the dialog's
 * working copy to decide what looks selected and appends its widgets to one shared column. A click
 * on a card writes the choice back into that working copy and calls refreshState(), so the widgets
 * hold no state of their own that must be kept in step. The builders called here but not defined
 * here add to the same column under the same scheme.
 */
#include "views/settings/settings_restaurant_tab.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "config/app_theme.h"
#include "views/restaurant/connected_screens_hub_dialog.h"
#include "views/restaurant/visual_identity_studio_dialog.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_choice_card.h"
#include "views/settings/settings_data_look.h"
#include "views/settings/settings_data_standby_section.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_kitchen_printers_section.h"
#include "views/settings/settings_restaurant_parts.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;
using namespace SettingsRestaurantParts;

namespace {

// One row of the trade mode table. The texts are raw bytes from string literals, so they live as
// long as the program and are turned into QString only when a card is made.
struct ModeCard {
    PosOperatingMode mode;
    const char* icon;
    const char* title;
    const char* subtitle;
};

// The cards appear in the order of these rows. A new mode needs only a row here, plus a branch in
// chooseMode() if it has to preset other settings.
const ModeCard kModes[] = {
    { PosOperatingMode::retail, "storefront", "Commerce & Retail", "Vente directe, scan code-barres, tickets de caisse standard" },
    { PosOperatingMode::supermarket, "shopping_cart", "Supermarché / Supérette",
      "Passage caisse rapide, scan code-barres, balances poids-prix & vue standard" },
    { PosOperatingMode::autoParts, "car_repair", "Pièces Auto & Atelier Garage",
      "Châssis VIN 17 car., Catalogue Véhicules, Ordres de Réparation (OR) & Consignes" },
    { PosOperatingMode::restaurant, "restaurant", "Restaurant & Hospitality", "Plans de salle, tables, envoi cuisine, suivi commandes & split bill" },
    { PosOperatingMode::fastFood, "fastfood", "Fast-Food / Café Comptoir",
      "Service rapide comptoir, numéros d'appel, sur place, à emporter & livraison" },
};

} // namespace

SettingsRestaurantTab::SettingsRestaurantTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : SettingsRebuiltTab(QStringLiteral("settingsRestaurantTab"), KeptFocus::anyControl, parent)
    , _dialog(dialog)
{
    // Called from this constructor and not from the base one: while the base is being constructed,
    // a virtual call would not reach this class's buildBody(), and _dialog, which the builders
    // read, would not be bound yet.
    start();
}

SettingsRestaurantTab::~SettingsRestaurantTab() = default;

QWidget* SettingsRestaurantTab::buildBody()
{
    auto [body, column] = newBody(QStringLiteral("settingsRestaurantBody"));
    // The order of these calls is the order of the blocks on screen, since each one appends to the
    // end of the column.
    buildModes(column, body);
    buildRoles(column, body);
    buildSatellites(column, body);
    // The master's address makes sense only on a station that is not the master itself. The test
    // runs at build time, so a change of role must be followed by a rebuild, which the role cards
    // do.
    if (_dialog.draft().deviceRole != DeviceRole::masterPos)
        buildLan(column, body);
    buildFloor(column, body);
    buildAccess(column, body);
    buildWaiterPay(column, body);
    buildWorkflow(column, body);
    buildService(column, body);
    buildBilliard(column, body);
    buildKds(column, body);
    // This section lives outside the class and cannot call refreshState() itself, so it is handed
    // a callback that does.
    column->addWidget(buildKitchenPrintersSection(_dialog, [this] { refreshState(); }, body));
    buildKiosk(column, body);
    column->addWidget(buildHotStandbyFailoverSection(_dialog, body));
    buildWebhooks(column, body);
    return body;
}

void SettingsRestaurantTab::buildModes(QVBoxLayout* column, QWidget* body)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Mode de Fonctionnement Global"), body));
    column->addWidget(lead(QStringLiteral("Sélectionnez l'expérience principale de votre terminal de vente :"), body));
    QList<SettingsChoiceCard*> cards;
    for (const ModeCard& m : kModes) {
        const PosOperatingMode mode = m.mode;
        // Titles and subtitles go through fromUtf8 because they hold accented letters: the "é" of
        // "Supermarché" is two bytes in UTF-8, and fromLatin1 would show them as two wrong
        // characters. Icon names are plain ASCII.
        cards.append(card(QString::fromLatin1(m.icon), QString::fromUtf8(m.title), QString::fromUtf8(m.subtitle),
                          QStringLiteral("settingsRestaurantModeCard_") + enumName(mode), _dialog.draft().posOperatingMode == mode,
                          [this, mode] { chooseMode(mode); }, body));
    }
    addCardGrid(column, body, cards, 520);
}

// Stores the mode and the settings that follow from it, then rebuilds, because the floor plan
// switch and the workflow cards further down show values changed here.
void SettingsRestaurantTab::chooseMode(PosOperatingMode mode)
{
    SettingsWorkingCopy& d = _dialog.draft();
    d.posOperatingMode = mode;
    // Overwrites whatever the floor plan switch held: choosing restaurant turns it on, and retail
    // or any other mode turns it off. The user can still flip the switch afterwards.
    d.useFloorPlans = mode == PosOperatingMode::restaurant;
    if (mode == PosOperatingMode::fastFood) {
        // The same six flags as the pay-first card in buildWorkflow() sets; keep both lists alike.
        // Other modes leave them alone, so going from fastFood to retail keeps
        // payFirstFastFoodMode true.
        d.payFirstFastFoodMode = true;
        d.keepKitchenOrderAfterPayment = true;
        d.autoSendToKitchenOnPayment = true;
        d.autoPrintKitchenTicketOnPayment = true;
        d.showDineInCounterOnTv = true;
        d.showPaidBadgeOnKds = true;
    }
    refreshState();
}

void SettingsRestaurantTab::buildRoles(QVBoxLayout* column, QWidget* body)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Rôle de ce Terminal dans l'Écosystème"), body));
    column->addWidget(lead(QStringLiteral("Choisissez le rôle de ce poste de caisse sur le réseau local. Les écrans Serveur, Cuisine (KDS), Borne "
                                          "et TV s'installent via leurs applications dédiées de la Suite Kavri :"),
                           body));
    const struct {
        DeviceRole role;
        const char* icon;
        const char* title;
        const char* subtitle;
        const char* key;
    } roles[] = {
        { DeviceRole::masterPos, "dns", "Caisse Principale (Master)",
          "Base de données SQLite locale, serveur mesh LAN pour les caisses secondaires et les apps satellites (Waiter, KDS, Borne, TV).",
          "settingsRestaurantRoleMaster" },
        { DeviceRole::secondaryPos, "point_of_sale", "Caisse Secondaire (Multi-Caisse)",
          "Ligne de caisse magasin autonome hors-ligne avec tiroir propre, synchro Hub LAN & Z Global.", "settingsRestaurantRoleSecondary" },
    };
    QList<SettingsChoiceCard*> cards;
    for (const auto& r : roles) {
        // The click handler outlives this local array, so it captures a copy of the role and not
        // the row.
        const DeviceRole role = r.role;
        cards.append(card(QString::fromLatin1(r.icon), QString::fromUtf8(r.title), QString::fromUtf8(r.subtitle), QString::fromLatin1(r.key),
                          _dialog.draft().deviceRole == role,
                          [this, role] {
                              // Goes through chooseRole() instead of assigning deviceRole
                              // directly, so the working copy handles the change itself.
                              _dialog.draft().chooseRole(role);
                              refreshState();
                          },
                          body));
    }
    addCardGrid(column, body, cards, 560, 12);
}

void SettingsRestaurantTab::buildSatellites(QVBoxLayout* column, QWidget* body)
{
    QFrame* box = SettingsDataLook::block(QStringLiteral("settingsRestaurantSatellites"), body);
    QVBoxLayout* inner = SettingsDataLook::blockColumn(box);
    inner->addWidget(SettingsDataLook::title(QStringLiteral("Écrans Satellites & Identité Visuelle (Suite Kavri) :"), box));
    const QColor accent = AppTheme::accentBlueOf(body);
    QPushButton* hub = SettingsDataLook::button(QStringLiteral("Gérer les Écrans Connectés (LAN)"), QStringLiteral("settingsRestaurantHubButton"), accent, false, box);
    hub->setIcon(glyphIcon(QStringLiteral("devices"), accent, 20));
    connect(hub, &QPushButton::clicked, this, [this] { ConnectedScreensHubDialog::show(&_dialog); });
    QPushButton* studio = SettingsDataLook::button(QStringLiteral("Studio Visuel Borne & TV"), QStringLiteral("settingsRestaurantStudioButton"), accent, false, box);
    studio->setIcon(glyphIcon(QStringLiteral("palette"), accent, 20));
    connect(studio, &QPushButton::clicked, this, &SettingsRestaurantTab::openStudio);
    inner->addWidget(buttonRow(580, { hub, studio }, box));
    column->addWidget(box);
}

void SettingsRestaurantTab::openStudio()
{
    VisualIdentityStudioDialog::show(&_dialog);
}

void SettingsRestaurantTab::buildLan(QVBoxLayout* column, QWidget* body)
{
    auto* section = new QWidget(body);
    section->setObjectName(QStringLiteral("settingsRestaurantLanSection"));
    auto* inner = new QVBoxLayout(section);
    // The section is a nested widget with its own layout; without zeroed margins its content would
    // sit indented against the neighbouring blocks.
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(10);
    inner->addWidget(SettingsRows::sectionHeader(QStringLiteral("Connexion Réseau Local (LAN Mesh)"), section));
    // The field is given the address of masterServerIp in the working copy, so there is no
    // separate step here that reads the text back.
    inner->addWidget(SettingsRows::boundTextField(QStringLiteral("Adresse IP du Poste Maître (Optionnel) :"), &_dialog.draft().masterServerIp,
                                                  QStringLiteral("settingsRestaurantMasterIp"), section)
                         .row);
    inner->addWidget(lead(QStringLiteral("Le terminal tentera de découvrir automatiquement le Master via UDP broadcast (Port 8090)."), section));
    column->addWidget(section);
}
