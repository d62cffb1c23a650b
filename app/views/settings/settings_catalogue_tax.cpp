/*
 * Builds the tax part of the catalogue tab: the VAT regime switch, the exemption for counter
 * sales, the business-day cutoff, the rates per service channel and the cash-payment alerts.
 * buildFiscal() lays the column out from top to bottom, reaching buildChannels() through a live
 * block and buildCashRules() directly. Controls start from the window's draft and their callbacks
 * write back to that draft, not to the stored settings. What appears or vanishes with a choice is
 * either a live block whose builder runs again or a widget shown and hidden in place.
 */
#include "views/settings/settings_catalogue_tab.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_sales_boxes.h"
#include "views/settings/settings_sales_live_block.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

// The order of the calls is the order on screen, since each row is appended to `column`. Rows that
// depend on another row need a live block or a captured pointer, because this method itself does
// not run again when a switch moves.
void SettingsCatalogueTab::buildFiscal(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Fiscalité Marocaine & Enrichissement Web"), this));
    const SettingsRows::SwitchRow vatOff = SettingsRows::switchRow(
        QStringLiteral("Désactiver totalement la TVA (Régime forfaitaire / sans TVA)"), draft().isVatDisabled,
        [this](bool on) {
            // The draft is written first so that vatMoved() works on the new regime. The regime
            // goes through setVatDisabled() rather than a plain field write, unlike the
            // counter-sale switch below.
            draft().setVatDisabled(on);
            vatMoved();
        },
        this, std::nullopt, QStringLiteral("settingsVatDisabledRow"));
    _vatOff = vatOff.toggle;
    column->addWidget(vatOff.row);
    column->addWidget(SettingsBoxes::note(QStringLiteral("Idéal pour les établissements marocains au régime forfaitaire/auto-entrepreneur : passe tous les articles "
                                                         "au montant HT (0% TVA) localement et dans Kavri ERP (Dolibarr). La désactivation rétablit "
                                                         "automatiquement la TVA par défaut (20%)."),
                                          this));
    // The block keeps this builder and runs it on a rebuild, so the test on vatChanged() is made
    // afresh each time. When the VAT settings are unchanged the builder adds nothing and the block
    // stays empty, still holding its place in the column for a later notice.
    _noticeBlock = new SettingsLiveBlock(
        [this](QVBoxLayout* c, QWidget* into) {
            if (draft().vatChanged())
                c->addWidget(SettingsBoxes::infoBox(QStringLiteral("sync"), draft().pendingNotice(), AppTheme::accentBlueOf(this),
                                                    QStringLiteral("settingsVatPendingNotice"), into));
        },
        this);
    column->addWidget(_noticeBlock);

    // Created before the switch because the switch's callback captures its pointer, yet added to
    // the column after the switch and its note, so it appears below them. Both are given the tab
    // as parent, which keeps the pointer valid for as long as the switch can call back.
    QFrame* passagerWarning = SettingsBoxes::infoBox(
        QStringLiteral("warning"),
        QStringLiteral("Attention CGI Art. 89 : l'exonération TVA sur Client Passager ne s'applique qu'aux entreprises non assujetties (Forfait / Auto-Entrepreneur)."),
        AppTheme::accentOrangeOf(this), QStringLiteral("settingsPassagerWarning"), this);
    column->addWidget(SettingsRows::switchRow(QStringLiteral("Exonérer de TVA les ventes comptoir (Client Passager)"), draft().removeVatForPassager,
                                              [this, passagerWarning](bool on) {
                                                  // Written straight to the draft with no vatMoved():
                                                  // this choice concerns counter sales only and leaves
                                                  // the regime and the default rate alone.
                                                  draft().removeVatForPassager = on;
                                                  passagerWarning->setVisible(on);
                                              },
                                              this, std::nullopt, QStringLiteral("settingsPassagerRow"))
                          .row);
    column->addWidget(SettingsBoxes::note(QStringLiteral("Exonère automatiquement la TVA (0% TVA, aucun HT/TVA sur la facture ni dans Kavri) pour les ventes "
                                                         "au Client Passager (Comptoir), même lorsque la TVA est activée pour les clients en compte / sociétés."),
                                          this));
    column->addWidget(passagerWarning);
    // Sets the starting state from the draft; the callback above only deals with later changes, so
    // without this line the warning would show even with the exemption off.
    passagerWarning->setVisible(draft().removeVatForPassager);

    // The callback stores the clamped hour and also returns it, the value of the assignment, so
    // the stepper learns what was really kept. Asked for 13 it stores and returns 12, and asked
    // for -1 it stores and returns 0.
    QWidget* cutoff = SettingsRows::stepperRow(QStringLiteral("Heure de coupure journée commerciale (sessions nuit) :"), draft().businessDayCutoffHour,
                                               QStringLiteral("h"),
                                               [this](qint64 wanted) { return draft().businessDayCutoffHour = std::clamp<qint64>(wanted, 0, 12); }, this);
    cutoff->setObjectName(QStringLiteral("settingsCutoffRow"));
    column->addWidget(cutoff);
    column->addWidget(SettingsBoxes::note(QStringLiteral("Les sessions caisse ouvertes avant minuit restent ouvertes après 00h00 jusqu'à clôture manuelle "
                                                         "(ex. 5h = journée commerciale 05h00 → 05h00)."),
                                          this));

    // Wrapped in a live block so that the channel card can come and go at this place, between the
    // cutoff note and the cash rules, without building the rest of the column again.
    _channelBlock = new SettingsLiveBlock([this](QVBoxLayout* c, QWidget* into) { buildChannels(c, into); }, this);
    column->addWidget(_channelBlock);
    buildCashRules(column);
    addSwitch(column, this, QStringLiteral("Recherche automatique des photos sur Internet si manquantes"), &SettingsCatalogueDraft::autoFetchOnlineImages,
              QStringLiteral("settingsAutoImagesRow"));
    column->addWidget(SettingsBoxes::note(QStringLiteral("Télécharge automatiquement la photo du produit via son code-barres EAN (Open Food Facts / Catalogues "
                                                         "mondiaux) lors de l'ajout ou scan."),
                                          this));
}

// Runs again on every rebuild of _channelBlock, so it must read the mode and the draft afresh and
// put its widgets under `into`, not under the tab.
void SettingsCatalogueTab::buildChannels(QVBoxLayout* column, QWidget* into)
{
    const PosOperatingMode mode = _dialog.draft().posOperatingMode;
    // Returning early leaves the block empty. A restaurant with VAT disabled gets no card, nor
    // does any mode other than the two named here even with VAT on; the rates already in the draft
    // are not cleared.
    if ((mode != PosOperatingMode::restaurant && mode != PosOperatingMode::fastFood) || draft().isVatDisabled)
        return;
    const bool on = draft().useServiceChannelVat;
    const SettingsBoxes::Card card =
        SettingsBoxes::card(QStringLiteral("receipt_long"), QStringLiteral("TVA par canal de service (Optionnel)"), QStringLiteral("settingsChannelVatCard"), on, into);
    card.column->addWidget(SettingsRows::switchRow(QStringLiteral("Appliquer des taux TVA par canal (Sur Place / À Emporter / Livraison)"), on,
                                                   [this](bool value) {
                                                       draft().useServiceChannelVat = value;
                                                       // The rate rows below depend on `on`, which was read
                                                       // when the card was built, so the card has to be
                                                       // built again for them to appear or go.
                                                       _channelBlock->rebuild();
                                                   },
                                                   card.frame, QStringLiteral("Remplace le taux TVA article selon le canal de commande choisi en caisse ou borne."),
                                                   QStringLiteral("settingsChannelVatRow"))
                               .row);
    if (on) {
        auto* divider = new QFrame(card.frame);
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::borderOf(this))));
        card.column->addWidget(divider);
        struct Channel {
            const char* label;
            double SettingsCatalogueDraft::*rate;
            const char* key;
        };
        // Ties each label to the draft field it edits through a member pointer, so one loop body
        // serves all the rows. A further channel needs a rate field in the draft and a line here.
        const Channel channels[] = {
            { "TVA Sur Place :", &SettingsCatalogueDraft::dineInVatRate, "settingsDineInVatBox" },
            { "TVA À Emporter :", &SettingsCatalogueDraft::takeawayVatRate, "settingsTakeawayVatBox" },
            { "TVA Livraison :", &SettingsCatalogueDraft::deliveryVatRate, "settingsDeliveryVatBox" },
        };
        for (const Channel& channel : channels) {
            // Copied out of the local array because the callback below outlives both the loop and
            // the array; capturing `channel` by reference would leave it dangling.
            auto member = channel.rate;
            const double rate = draft().*member;
            // The options and the selected value are worked out from the same standard rates and
            // the same current rate; change both calls together or the selection may match no
            // option.
            const SettingsRows::DropdownRow row = SettingsRows::dropdownRow(
                SettingsRows::rateDropdownOptions(SettingsCatalogueDraft::standardRates(), rate), QString::fromUtf8(channel.label),
                SettingsRows::rateDropdownValue(SettingsCatalogueDraft::standardRates(), rate),
                [this, member](const QString& chosen) {
                    // An empty choice keeps the rate already in the draft and skips the rebuild.
                    if (chosen.isEmpty())
                        return;
                    draft().*member = SettingsCatalogueDraft::readRateChoice(chosen, 10.0);
                    _channelBlock->rebuild();
                },
                card.frame);
            row.box->setObjectName(QString::fromLatin1(channel.key));
            card.column->addWidget(row.row);
        }
    }
    column->addWidget(card.frame);
}

void SettingsCatalogueTab::buildCashRules(QVBoxLayout* column)
{
    // The symbol is joined into the texts once, when the card is built. With "DH" the first label
    // reads "Alerte espèces > 5 000 DH en B2B (CGI Art. 11)".
    const QString symbol = _dialog.settings().currencySymbol();
    const SettingsBoxes::Card card = SettingsBoxes::card(QStringLiteral("account_balance"), QStringLiteral("Conformité Fiscale Marocaine (CGI — Paiements Espèces)"),
                                                         QStringLiteral("settingsCashRulesCard"), false, this);
    // Each switch edits one boolean of the draft through the member pointer. The amounts 5 000 and
    // 20 000 occur here only as wording, so editing these texts changes what the operator reads
    // and not when an alert is raised.
    addSwitch(card.column, card.frame, QStringLiteral("Alerte espèces > 5 000 ") + symbol + QStringLiteral(" en B2B (CGI Art. 11)"),
              &SettingsCatalogueDraft::warnCashLimit5000B2b, QStringLiteral("settings_cgi_cash_5000_switch"),
              QStringLiteral("Avertit le caissier lors d'un règlement espèces supérieur à 5 000 ") + symbol
                  + QStringLiteral(" TTC pour une société B2B (limite de déductibilité fiscale)."));
    addSwitch(card.column, card.frame, QStringLiteral("Alerte / Garde-fou espèces ≥ 20 000 ") + symbol + QStringLiteral(" (CGI Art. 193)"),
              &SettingsCatalogueDraft::warnOrBlockCashLimit20000, QStringLiteral("settings_cgi_cash_20000_switch"),
              QStringLiteral("Signale le risque d'amende de 6% sur les encaissements espèces de 20 000 ") + symbol
                  + QStringLiteral(" TTC ou plus (privilégier chèque, virement ou TPE)."));
    addSwitch(card.column, card.frame, QStringLiteral("Suivi du droit de timbre espèces 0,25% (CGI Art. 252)"), &SettingsCatalogueDraft::trackCashStampDuty025,
              QStringLiteral("settings_cgi_stamp_025_switch"),
              QStringLiteral("Calcule et ventile la base du droit de timbre de 0,25% sur les quittances/factures réglées en espèces dans les exports comptables."));
    column->addWidget(card.frame);
}
