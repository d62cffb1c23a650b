/*
 * Adds the blocks of the restaurant tab that deal with tables and payment: the floor plan,
 * waiters' access to each other's tables, payment on the waiters' app, and the order and payment
 * workflow. Switches are bound by pointer to fields of the dialog's working copy, while cards
 * write to it in their click handlers. Where a choice changes what else is drawn, the handler
 * calls refreshState() and the builders run again on the new values. Conditions such as a block's
 * tint or a warning are therefore plain tests made once per build, not signals wired between
 * widgets.
 */
#include "views/settings/settings_restaurant_tab.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "views/restaurant/floor_plan_editor_dialog.h"
#include "views/restaurant/waiter_section_assignment_dialog.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_choice_card.h"
#include "views/settings/settings_data_look.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_restaurant_parts.h"
#include "views/settings/settings_rows.h"

using namespace SettingsRestaurantParts;

// The two switches edit the working copy and ask for no rebuild, since nothing else drawn here
// depends on them. chooseMode() also writes useFloorPlans, and its rebuild is what brings this
// switch up to date.
void SettingsRestaurantTab::buildFloor(QVBoxLayout* column, QWidget* body)
{
    SettingsWorkingCopy& d = _dialog.draft();
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Gestion de Salle & Tables"), body));
    column->addWidget(boundSwitch(QStringLiteral("Activer le plan de salle interactif en caisse"),
                                  QStringLiteral("Affiche les salles, tables et statuts (libre, occupé, addition)"), &d.useFloorPlans,
                                  QStringLiteral("settingsRestaurantFloorPlans"), body));
    column->addWidget(boundSwitch(QStringLiteral("Afficher toutes les tables occupées (toutes salles confondues)"),
                                  QStringLiteral("Permet de visualiser en un coup d'œil toutes les tables actives de l'établissement"),
                                  &d.restaurant.showAllOccupiedTables, QStringLiteral("settingsRestaurantAllOccupied"), body));
    const QColor accent = AppTheme::accentBlueOf(body);
    QPushButton* editor = SettingsDataLook::button(QStringLiteral("Ouvrir l'Éditeur de Plans de Salle & Tables"),
                                                   QStringLiteral("settingsRestaurantFloorEditorButton"), accent, false, body);
    editor->setIcon(glyphIcon(QStringLiteral("table_restaurant"), accent, 20));
    // Both act on the stored floor plan at once, whatever the working copy holds.
    connect(editor, &QPushButton::clicked, this, [this] {
        // The lookup can yield null, in which case the click does nothing. It is made at click
        // time, so the builder does not need the holders to exist while the tab is being drawn.
        if (RootHolders* holders = RootHolders::of(&_dialog))
            FloorPlanEditorDialog::openFor(&_dialog, holders->restaurant());
    });
    QPushButton* sections = SettingsDataLook::button(QStringLiteral("Attribuer les Tables aux Serveurs (Sections)"),
                                                     QStringLiteral("settings_open_waiter_sections_btn"), accent, false, body);
    sections->setIcon(glyphIcon(QStringLiteral("restaurant_menu"), accent, 20));
    connect(sections, &QPushButton::clicked, this, [this] {
        // Same guard as for the editor button: without holders no dialog opens. The std::nullopt
        // passes no value for the optional last argument.
        if (RootHolders* holders = RootHolders::of(&_dialog))
            WaiterSectionAssignmentDialog::openFor(&_dialog, holders->restaurant(), std::nullopt);
    });
    column->addWidget(buttonRow(720, { editor, sections }, body));
}

// Offers the access modes as cards of which one is selected, then a box of switches that refine
// the rule. The selected card is worked out by comparing each row with the stored mode, so
// exclusivity comes from there being a single field and not from the cards knowing each other.
void SettingsRestaurantTab::buildAccess(QVBoxLayout* column, QWidget* body)
{
    SettingsRestaurantDraft& r = _dialog.draft().restaurant;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Attribution des Tables & Droits Serveurs (Sections / Rangs)"), body));
    column->addWidget(lead(QStringLiteral("Définissez comment les serveurs voient et interagissent avec les tables attribuées à d'autres serveurs "
                                          "(synchronisé sur Kavri POS & Kavri Waiter — Administrateurs et Managers conservent toujours un accès complet) :"),
                           body));
    // The array is local to this call and its rows are gone once the method returns, so nothing
    // that runs later may refer to them. The keys become object names and are written out in full
    // here, unlike the mode cards, which derive theirs from the enum.
    const struct {
        WaiterTableAccessMode mode;
        const char* icon;
        const char* title;
        const char* subtitle;
        const char* key;
    } modes[] = {
        { WaiterTableAccessMode::allAccess, "group", "Accès libre (Tous les serveurs)",
          "Chaque serveur voit et peut ouvrir ou modifier toutes les tables librement.", "settings_waiter_access_all_card" },
        { WaiterTableAccessMode::visibleLocked, "lock", "Plan complet · Tables verrouillées",
          "Tout le plan reste visible, mais les tables attribuées ou occupées par un autre serveur sont verrouillées (🔒) et non interactives.",
          "settings_waiter_access_locked_card" },
        { WaiterTableAccessMode::hideOthers, "visibility_off", "Masquer les tables des autres",
          "Chaque serveur ne voit que ses propres tables attribuées et ses commandes actives ; les autres tables sont masquées.",
          "settings_waiter_access_hidden_card" },
        { WaiterTableAccessMode::ownOrdersOnly, "person", "Commandes privées uniquement",
          "Les serveurs peuvent ouvrir les tables libres, mais les commandes en cours des autres serveurs restent privées et verrouillées.",
          "settings_waiter_access_own_orders_card" },
    };
    QList<SettingsChoiceCard*> cards;
    for (const auto& m : modes) {
        // A copy for the click handler below, which runs long after the row it came from has been
        // destroyed.
        const WaiterTableAccessMode mode = m.mode;
        cards.append(card(QString::fromLatin1(m.icon), QString::fromUtf8(m.title), QString::fromUtf8(m.subtitle), QString::fromLatin1(m.key),
                          r.waiterTableAccessMode == mode,
                          [this, mode] {
                              // Fetches the working copy again at click time instead of using the
                              // reference taken when the block was built.
                              _dialog.draft().restaurant.waiterTableAccessMode = mode;
                              // The rebuild is what moves the selection to the clicked card and
                              // updates the tint of the box below; setting the field alone would
                              // leave both showing the old mode.
                              refreshState();
                          },
                          body));
    }
    addCardGrid(column, body, cards, 520);

    // Decides only the colour of the box. With allAccess the result is false and a default,
    // invalid QColor is passed, meaning no accent; with visibleLocked, hideOthers or ownOrdersOnly
    // the box gets the blue accent. The switches inside are added in both cases, so their values
    // can be seen and edited whatever the mode.
    const bool restricted = r.waiterTableAccessMode != WaiterTableAccessMode::allAccess;
    QFrame* box = SettingsDataLook::block(QStringLiteral("settingsRestaurantAccessBox"), body, restricted ? AppTheme::accentBlueOf(body) : QColor());
    QVBoxLayout* inner = SettingsDataLook::blockColumn(box);
    // These three switches take no callback: no colour, card or row in this block is computed from
    // their values, so flipping one needs no rebuild.
    inner->addWidget(boundSwitch(QStringLiteral("Autoriser les serveurs à ouvrir les tables non assignées"),
                                 QStringLiteral("Activé : les tables sans serveur attribué restent partagées. Désactivé : chaque serveur ne peut ouvrir "
                                                "que les tables de sa section."),
                                 &r.allowOpenUnassignedTables, QStringLiteral("settings_allow_open_unassigned_tables_switch"), box));
    inner->addWidget(boundSwitch(QStringLiteral("Masquer le montant des tables des autres serveurs"),
                                 QStringLiteral("Remplace le total en DH par « 🔒 Serveur » sur les tables verrouillées afin de protéger la confidentialité "
                                                "entre serveurs."),
                                 &r.hideOtherWaitersAmounts, QStringLiteral("settings_hide_other_waiters_amounts_switch"), box));
    inner->addWidget(boundSwitch(QStringLiteral("Autoriser le déblocage ponctuel par PIN Responsable"),
                                 QStringLiteral("Permet à un manager de déverrouiller une table verrouillée sans déconnecter le serveur en poste "
                                                "(remplacement ou coup de main)."),
                                 &r.allowManagerOverrideLockedTable, QStringLiteral("settings_allow_manager_override_locked_table_switch"), box));
    column->addWidget(box);
}

// The main switch governs the whole block: while it is off, the box holds that switch alone, and
// while it is on, a divider, the detail switches and possibly a warning follow. Turning it off
// only stops the details from being drawn. Their values stay in the working copy, so turning it on
// again brings back the earlier choices.
void SettingsRestaurantTab::buildWaiterPay(QVBoxLayout* column, QWidget* body)
{
    SettingsRestaurantDraft& r = _dialog.draft().restaurant;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Encaissement sur App Serveur (Kavri Waiter)"), body));
    column->addWidget(lead(QStringLiteral("Activez cette option pour permettre aux serveurs autorisés d'encaisser une table directement depuis Kavri "
                                          "Waiter (café, terrasse, billard). Tous les tickets sont validés sur cette caisse Master et ventilés par "
                                          "serveur dans le Rapport Z :"),
                           body));
    // Green marks the feature as enabled; the default QColor stands for no accent. Like the rows
    // below, this is settled at build time and relies on the main switch asking for a rebuild.
    QFrame* box = SettingsDataLook::block(QStringLiteral("settingsRestaurantWaiterPayBox"), body,
                                          r.waiterPayEnabled ? AppTheme::primaryGreenOf(body) : QColor());
    QVBoxLayout* inner = SettingsDataLook::blockColumn(box);
    inner->addWidget(boundSwitch(QStringLiteral("Autoriser l'encaissement directement depuis Kavri Waiter"),
                                 QStringLiteral("Affiche le bouton « Encaisser » dans Kavri Waiter (désactivé par défaut pour les restaurants à caissier "
                                                "unique). Diffusé instantanément sur le LAN."),
                                 &r.waiterPayEnabled, QStringLiteral("settings_waiter_pay_enabled_switch"), box, [this](bool on) {
                                     // Runs on each flip of the main switch. Example: with cash,
                                     // card and mixed all false, switching on sets cash to true,
                                     // so the rebuilt box shows cash enabled and no warning. If
                                     // card was already true, nothing is changed and cash stays
                                     // false. Switching off skips the test, since on is false.
                                     SettingsRestaurantDraft& now = _dialog.draft().restaurant;
                                     // Switched on with no tender allowed, it would offer nothing to pay with.
                                     if (on && !now.waiterPayAllowCash && !now.waiterPayAllowCard && !now.waiterPayAllowMixed)
                                         now.waiterPayAllowCash = true;
                                     // Needed in both directions, because the rows below exist
                                     // only in a build made while the feature is enabled.
                                     refreshState();
                                 }));
    if (r.waiterPayEnabled) {
        inner->addWidget(divider(box));
        // Ignores the new value it is passed, as the rebuild reads everything from the working
        // copy.
        const auto redraw = [this](bool) { refreshState(); };
        // Each row names its field by a pointer to member, which lets one loop bind switches to
        // different fields of the same draft. The tender mark is set on the three payment means,
        // the only rows that the warning below depends on. A new means of payment needs that mark,
        // and must also be added to the test in the main switch's callback and to the test for the
        // warning.
        const struct {
            const char* label;
            const char* subtitle;
            bool SettingsRestaurantDraft::*value;
            const char* key;
            bool tender;
        } rows[] = {
            { "Autoriser le paiement en Espèces", "Calcul instantané du rendu monnaie + suivi des espèces serveur à remettre en caisse sur le Rapport Z.",
              &SettingsRestaurantDraft::waiterPayAllowCash, "settings_waiter_pay_cash_switch", true },
            { "Autoriser le paiement par Carte / TPE Portable", "Validation manuelle après encaissement sur TPE sans fil (CMI / NAPS).",
              &SettingsRestaurantDraft::waiterPayAllowCard, "settings_waiter_pay_card_switch", true },
            { "Autoriser le paiement Mixte (Espèces + Carte)", "Permet de régler une même table partiellement en espèces et le solde par carte.",
              &SettingsRestaurantDraft::waiterPayAllowMixed, "settings_waiter_pay_mixed_switch", true },
            { "Imprimer automatiquement le ticket client (Caisse principale)",
              "Pré-coche l'impression du ticket client sur l'imprimante thermique du Master POS à la validation.",
              &SettingsRestaurantDraft::waiterPayAutoPrintReceipt, "settings_waiter_pay_auto_print_switch", false },
            { "Exiger un shift caisse ouvert sur le Master POS",
              "Recommandé : garantit que chaque encaissement serveur est rattaché à une session de caisse et au Rapport Z.",
              &SettingsRestaurantDraft::waiterPayRequireOpenShift, "settings_waiter_pay_require_shift_switch", false },
            { "Autoriser tous les serveurs sans restriction individuelle",
              "Désactivé (recommandé) : seuls les Admins/Gérants et les serveurs ayant le droit « Encaisser sur Kavri Waiter » (onglet "
              "Utilisateurs) peuvent encaisser.",
              &SettingsRestaurantDraft::waiterPayAllowAllWaiters, "settings_waiter_pay_allow_all_waiters_switch", false },
        };
        // The expression r.*row.value picks the row's field in the live draft, and its address is
        // what the switch is bound to. Tender rows get the redraw callback and the others an empty
        // function, so printing or shift options do not cause a rebuild. The explicit
        // std::function is required because a capturing lambda and nullptr have no common type for
        // the conditional operator.
        for (const auto& row : rows)
            inner->addWidget(boundSwitch(QString::fromUtf8(row.label), QString::fromUtf8(row.subtitle), &(r.*row.value),
                                         QString::fromLatin1(row.key), box, row.tender ? std::function<void(bool)>(redraw) : nullptr));
        // Still reachable although the main switch turns cash on by default: with cash as the only
        // means allowed, switching cash off leaves all three false, and the rebuild then shows
        // this note. Allowing any one of them makes the next build leave it out. The code warns
        // here and does not force a value back, so the user can pass through this state while
        // swapping one means for another.
        if (!r.waiterPayAllowCash && !r.waiterPayAllowCard && !r.waiterPayAllowMixed) {
            QLabel* warning = SettingsDataLook::note(QStringLiteral("Activez au moins un moyen de paiement (Espèces, Carte ou Mixte) pour rendre "
                                                                   "l'encaissement disponible sur Kavri Waiter."),
                                                    box, AppTheme::accentOrangeOf(body));
            // The name is set afterwards because, unlike the block and button helpers, this one is
            // not given an object name.
            warning->setObjectName(QStringLiteral("settingsRestaurantWaiterPayWarning"));
            inner->addWidget(warning);
        }
    }
    column->addWidget(box);
}

// Two cards stand for the two values of a single flag, payFirstFastFoodMode, and the switches
// below tune the details. None of this touches posOperatingMode, so a station in restaurant mode
// can take payment first. In the other direction, choosing fastFood in chooseMode() sets the flag,
// and the rebuild then shows the second card as selected.
void SettingsRestaurantTab::buildWorkflow(QVBoxLayout* column, QWidget* body)
{
    SettingsWorkingCopy& d = _dialog.draft();
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Workflow Commande, Paiement & Suivi Cuisine (KDS / TV)"), body));
    column->addWidget(lead(QStringLiteral("Choisissez le moment de l'encaissement et le comportement des commandes actives sur KDS et l'écran d'appel "
                                          "TV (disponible en mode Restaurant comme en mode Fast-Food) :"),
                           body));
    QList<SettingsChoiceCard*> cards;
    // Selected on the negated flag while the other card uses the flag itself, so exactly one of
    // the two is selected in each build.
    cards.append(card(QStringLiteral("table_restaurant"), QStringLiteral("Service à table classique (Payer à la fin)"),
                      QStringLiteral("Les articles sont envoyés en cuisine avant l'addition ; la table est réglée en fin de repas et les tickets payés "
                                     "restent suivis sur KDS."),
                      QStringLiteral("settings_workflow_table_service_card"), !d.payFirstFastFoodMode,
                      [this] {
                          // Clears this flag alone. The five kitchen and TV options that the other
                          // card turns on keep their values, so going to pay-first and back does
                          // not restore what they were before.
                          _dialog.draft().payFirstFastFoodMode = false;
                          refreshState();
                      },
                      body));
    cards.append(card(QStringLiteral("fastfood"), QStringLiteral("Fast-Food / Comptoir (Payer d'abord)"),
                      QStringLiteral("Le client paie d'abord en caisse ; le bon cuisine s'imprime automatiquement et la commande reste suivie sur KDS "
                                     "& TV avec son N° d'appel jusqu'à remise au client."),
                      QStringLiteral("settings_workflow_pay_first_card"), d.payFirstFastFoodMode,
                      [this] {
                          // Picks a full preset and not just the flag: a user who had turned the
                          // paid badge off finds it on again after clicking this card. The list
                          // matches the fastFood branch of chooseMode(), so a flag added to one
                          // belongs in the other too, or the two ways into pay-first would give
                          // different results.
                          SettingsWorkingCopy& now = _dialog.draft();
                          now.payFirstFastFoodMode = true;
                          now.keepKitchenOrderAfterPayment = true;
                          now.autoSendToKitchenOnPayment = true;
                          now.autoPrintKitchenTicketOnPayment = true;
                          now.showDineInCounterOnTv = true;
                          now.showPaidBadgeOnKds = true;
                          // Redraws the cards, the tint of the box and the switches below, which
                          // would otherwise still show the values from before the preset.
                          refreshState();
                      },
                      body));
    addCardGrid(column, body, cards, 520);

    // The blue accent follows the pay-first flag only; the switches in the box are drawn and can
    // be edited under both workflows.
    QFrame* box = SettingsDataLook::block(QStringLiteral("settingsRestaurantWorkflowBox"), body,
                                          d.payFirstFastFoodMode ? AppTheme::accentBlueOf(body) : QColor());
    QVBoxLayout* inner = SettingsDataLook::blockColumn(box);
    // Same table scheme as for the waiters' payment, but the pointers are to members of the
    // working copy itself and not of its restaurant part, so they must be applied to d.
    const struct {
        const char* label;
        const char* subtitle;
        bool SettingsWorkingCopy::*value;
        const char* key;
    } rows[] = {
        { "Conserver les commandes actives sur KDS & TV après paiement",
          "Libère la table ou passe au client suivant sans annuler les plats en cours de préparation en cuisine.",
          &SettingsWorkingCopy::keepKitchenOrderAfterPayment, "settings_keep_kds_after_pay_switch" },
        { "Envoyer automatiquement en cuisine (KDS & TV) à l'encaissement",
          "Transmet immédiatement les articles non encore envoyés vers les postes KDS et l'écran d'appel dès le paiement.",
          &SettingsWorkingCopy::autoSendToKitchenOnPayment, "settings_auto_send_kitchen_pay_switch" },
        { "Imprimer automatiquement le bon cuisine après encaissement",
          "Imprime sans bloquer la caisse les bons de préparation par poste dès que la commande est encaissée.",
          &SettingsWorkingCopy::autoPrintKitchenTicketOnPayment, "settings_auto_print_kitchen_pay_switch" },
        { "Afficher les commandes « Sur Place » (comptoir) sur l'écran TV",
          "Affiche aussi les numéros d'appel Sur Place pris au comptoir (sans table) sur Kavri TV en plus des commandes À Emporter et Livraison.",
          &SettingsWorkingCopy::showDineInCounterOnTv, "settings_show_dinein_tv_switch" },
        { "Afficher le badge « PAYÉ » sur les tickets KDS et bons cuisine",
          "Identifie clairement pour la cuisine et le passe les commandes déjà réglées en caisse.", &SettingsWorkingCopy::showPaidBadgeOnKds,
          "settings_show_paid_badge_kds_switch" },
    };
    // No callback is passed, so a flip edits its own field and redraws nothing. The switches may
    // depart from the preset: after choosing pay-first, turning automatic printing off leaves that
    // card selected, because the selection looks at payFirstFastFoodMode alone.
    for (const auto& row : rows)
        inner->addWidget(boundSwitch(QString::fromUtf8(row.label), QString::fromUtf8(row.subtitle), &(d.*row.value), QString::fromLatin1(row.key), box));
    column->addWidget(box);
}
