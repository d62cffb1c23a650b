/*
 * Builds the sales and payment tab as one column of headed sections whose controls start from the
 * window's draft and write back to it as soon as they change. Two groups also react to each other:
 * the sound rows are drawn again when their master switch or the options button is used, and the
 * two receipt switches are set again from the draft after either one changes. The draft, not the
 * widgets, decides what is shown, so handlers update it before they redraw. The card terminal
 * section is a widget of its own that works on the same draft.
 */
#include "views/settings/settings_sales_tab.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_help_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_sales_boxes.h"
#include "views/settings/settings_sales_live_block.h"
#include "views/settings/settings_sales_terminal_card.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

// Sections are appended in display order, so moving a call moves its rows. The window is held by
// reference and has to outlive the tab, because the handlers reach the draft through it.
SettingsSalesTab::SettingsSalesTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsSalesTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(8);
    buildSounds(column);
    buildArticles(column);
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Opérateurs"), this));
    addSwitch(column, QStringLiteral("Mode opérateur unique"), &SettingsSalesDraft::singleUser, QStringLiteral("settingsSingleUserRow"));
    buildPayment(column);
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Clôture de Caisse & Numérotation"), this));
    addSwitch(column, QStringLiteral("Comptage à l'aveugle lors de la clôture"), &SettingsSalesDraft::blindCloseEnabled,
              QStringLiteral("settingsBlindCloseRow"));
    addSwitch(column, QStringLiteral("Réinitialiser la numérotation des tickets à la clôture Z"), &SettingsSalesDraft::resetOrderNumberOnDayClose,
              QStringLiteral("settingsResetOrderNumberRow"), QStringLiteral("Remet le compteur journalier des tickets à 1 après chaque clôture Z"));
    buildSecurity(column);
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Terminal de Paiement Électronique (TPE / CMI)"), this));
    // The card is given the window as well as its parent, because its background answers must
    // still reach the draft once this tab is gone.
    column->addWidget(new SettingsSalesTerminalCard(dialog, this));
    column->addStretch(1);
}

SettingsSalesTab::~SettingsSalesTab() = default;

// Asks the window on each call and keeps no copy here, so edits survive when the tab is replaced
// by another.
SettingsSalesDraft& SettingsSalesTab::draft() const
{
    return _dialog.draft().sales;
}

// The pointer to member names one bool of the draft and serves both ways: it gives the switch its
// first state and tells the handler where to write. With &SettingsSalesDraft::singleUser, turning
// the switch off stores false in draft().singleUser. The handler captures it by value because it
// runs long after this call has returned. The column must already be installed on a widget, since
// that widget becomes the parent of the row.
ToggleSwitch* SettingsSalesTab::addSwitch(QVBoxLayout* column, const QString& label, bool SettingsSalesDraft::*member, const QString& key,
                                          const std::optional<QString>& subtitle)
{
    const SettingsRows::SwitchRow row = SettingsRows::switchRow(
        label, draft().*member, [this, member](bool on) { draft().*member = on; }, column->parentWidget(), subtitle, key);
    column->addWidget(row.row);
    return row.toggle;
}

// Beside its switch, the master row carries a button that folds the detail rows, so it is laid out
// by hand here instead of going through addSwitch.
void SettingsSalesTab::buildSounds(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Opérations de base"), this));
    auto* master = new QWidget(this);
    master->setObjectName(QStringLiteral("settingsSoundsRow"));
    master->setMinimumHeight(48);
    auto* line = new QHBoxLayout(master);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(8);
    const QString label = QStringLiteral("Effets sonores");
    auto* title = new QLabel(label, master);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: 14px;").arg(colourText(AppTheme::textOf(this))));
    line->addWidget(title);
    line->addWidget(SettingsHelpDialog::bulb(label, std::nullopt, false, master), 0, Qt::AlignVCenter);
    line->addStretch(1);
    auto* toggle = new ToggleSwitch(master);
    toggle->setObjectName(QStringLiteral("settingsSoundsMasterSwitch"));
    toggle->setAccessibleName(label);
    // Set before toggled is connected: the handler uses _soundGroup, which does not exist yet at
    // this point.
    toggle->setChecked(draft().soundsMaster);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    _audioButton = new QPushButton(master);
    _audioButton->setObjectName(QStringLiteral("settingsSoundsOptionsButton"));
    _audioButton->setAutoDefault(false);
    _audioButton->setFlat(true);
    _audioButton->setMinimumHeight(44);
    _audioButton->setCursor(Qt::PointingHandCursor);
    _audioButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 700; border: none; padding: 0 8px; }"
                                               "QPushButton:focus { border: 2px solid %1; border-radius: 8px; }")
                                    .arg(colourText(AppTheme::accentBlueOf(this))));
    line->addWidget(_audioButton, 0, Qt::AlignVCenter);
    column->addWidget(master);

    // The block runs this builder once from its own constructor, before _soundGroup is assigned,
    // so the builder must not use that member.
    _soundGroup = new SettingsLiveBlock(
        [this](QVBoxLayout* group, QWidget* into) {
            // Adding no row is what folds the group, as the block hides when its column is empty.
            if (!draft().view.audioExpanded)
                return;
            group->setContentsMargins(24, 0, 0, 0);
            struct Sound {
                const char* label;
                bool SettingsSalesDraft::*member;
                const char* key;
            };
            const Sound sounds[] = {
                { "Navigation", &SettingsSalesDraft::soundNavigation, "settingsSoundNavigationRow" },
                { "Article ajouté au panier", &SettingsSalesDraft::soundItemAdded, "settingsSoundItemAddedRow" },
                { "Article introuvable", &SettingsSalesDraft::soundItemNotFound, "settingsSoundItemNotFoundRow" },
            };
            const bool live = draft().soundsMaster;
            for (const Sound& sound : sounds) {
                auto member = sound.member;
                std::function<void(bool)> handler;
                // While the master is off the rows get an empty function, so nothing here writes
                // to the three sound values: they keep their state and show it again unchanged
                // once the master is back on. The member pointer is copied out of the array first
                // because the array is gone when the handler runs.
                if (live)
                    handler = [this, member](bool on) { draft().*member = on; };
                group->addWidget(SettingsRows::switchRow(QString::fromUtf8(sound.label), draft().*member, handler, into, std::nullopt,
                                                         QString::fromLatin1(sound.key))
                                     .row);
            }
        },
        this);
    column->addWidget(_soundGroup);

    const auto showButton = [this] {
        _audioButton->setText(draft().view.audioExpanded ? QStringLiteral("Masquer les options audio") : QStringLiteral("Afficher les options audio"));
    };
    showButton();
    // The draft is written first because the rebuild reads soundsMaster to choose whether the rows
    // get a handler.
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) {
        draft().soundsMaster = on;
        _soundGroup->rebuild();
    });
    connect(_audioButton, &QPushButton::clicked, this, [this, showButton] {
        playClick(this);
        // The folded state lives in the draft's view, so it is found again after a tab switch. It
        // has to flip before the label and the rows are redrawn, as both read it.
        draft().view.audioExpanded = !draft().view.audioExpanded;
        showButton();
        _soundGroup->rebuild();
    });
}

void SettingsSalesTab::buildArticles(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Articles & Panier"), this));
    // The first list holds the values kept in the draft and the last one the French text shown for
    // them, so a label can be reworded without touching stored values. An empty choice becomes
    // "Name", which keeps the draft from holding an empty search mode.
    const SettingsRows::DropdownRow search = SettingsRows::dropdownRow(
        { QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Barcode"), QStringLiteral("All") },
        QStringLiteral("Mode de recherche par défaut"), draft().defaultSearch,
        [this](const QString& chosen) { draft().defaultSearch = chosen.isEmpty() ? QStringLiteral("Name") : chosen; }, this,
        { { QStringLiteral("Name"), QStringLiteral("Désignation (Nom)") },
          { QStringLiteral("Code"), QStringLiteral("Référence (SKU)") },
          { QStringLiteral("Barcode"), QStringLiteral("Code-barres") },
          { QStringLiteral("All"), QStringLiteral("Tous (Nom, Réf & Code-barres)") } });
    search.box->setObjectName(QStringLiteral("settingsDefaultSearchBox"));
    column->addWidget(search.row);
    addSwitch(column, QStringLiteral("Afficher les filtres de recherche"), &SettingsSalesDraft::showSearchOptions, QStringLiteral("settingsSearchOptionsRow"));
    // Read once, while the tab is built, from the currency text in the window's draft, so a change
    // not yet saved already counts: with EUR typed there, the second choice below reads "Montant
    // fixe (€)".
    const QString symbol = SettingsSalesDraft::activeCurrencySymbol(_dialog.draft().currency, _dialog.settings());
    const SettingsRows::DropdownRow discount = SettingsRows::dropdownRow(
        { QStringLiteral("Percentage"), QStringLiteral("Amount") }, QStringLiteral("Type de remise par défaut"), draft().defaultDiscountType,
        [this](const QString& chosen) { draft().defaultDiscountType = chosen.isEmpty() ? QStringLiteral("Percentage") : chosen; }, this,
        { { QStringLiteral("Percentage"), QStringLiteral("Pourcentage (%)") },
          { QStringLiteral("Amount"), QStringLiteral("Montant fixe (") + symbol + QLatin1Char(')') } });
    discount.box->setObjectName(QStringLiteral("settingsDiscountTypeBox"));
    column->addWidget(discount.row);
    addSwitch(column, QStringLiteral("Ligne distincte pour chaque article scanné"), &SettingsSalesDraft::separateRowForEachItem,
              QStringLiteral("settingsSeparateRowsRow"));
    addSwitch(column, QStringLiteral("Bloquer les ventes en cas de stock négatif"), &SettingsSalesDraft::preventNegativeInventory,
              QStringLiteral("settingsPreventNegativeRow"));
}

void SettingsSalesTab::buildPayment(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Encaissement & Ticket de Caisse"), this));
    // Sets both switches from the draft. Signals are blocked meanwhile, otherwise setChecked would
    // emit toggled and run the handlers below again from inside themselves. It looks up _preview
    // and _autoPrint when called, so it must not run before both have been assigned further down.
    const auto showPair = [this] {
        const QSignalBlocker a(_preview);
        const QSignalBlocker b(_autoPrint);
        _preview->setChecked(draft().displayReceiptPrintDialog);
        _autoPrint->setChecked(draft().autoPrintReceiptAfterSale);
    };
    // The handler lets the draft apply the rule that preview and direct print exclude each other,
    // then copies the outcome to both switches. Turning the preview on while direct print is on
    // therefore also moves the other switch to off.
    const SettingsRows::SwitchRow preview = SettingsRows::switchRow(
        QStringLiteral("Afficher l'aperçu du ticket après chaque vente (Fenêtre modale)"), draft().displayReceiptPrintDialog,
        [this, showPair](bool on) {
            draft().setReceiptPreview(on);
            showPair();
        },
        this, QStringLiteral("Ouvre la fenêtre modale d'aperçu du ticket avant d'imprimer"), QStringLiteral("settingsReceiptPreviewRow"));
    _preview = preview.toggle;
    column->addWidget(preview.row);
    const SettingsRows::SwitchRow autoPrint = SettingsRows::switchRow(
        QStringLiteral("Imprimer automatiquement le ticket après encaissement (Impression directe)"), draft().autoPrintReceiptAfterSale,
        [this, showPair](bool on) {
            draft().setAutoPrint(on);
            showPair();
        },
        this, QStringLiteral("Imprime directement sur l'imprimante sans afficher la fenêtre modale"), QStringLiteral("settingsAutoPrintRow"));
    _autoPrint = autoPrint.toggle;
    column->addWidget(autoPrint.row);
    addSwitch(column, QStringLiteral("Afficher le récapitulatif des articles sur l'écran de paiement"), &SettingsSalesDraft::showItemsOnPaymentForm,
              QStringLiteral("settingsItemsOnPaymentRow"));
    // The number travels as text in the dropdown: choosing "2" stores 2, and a text that is no
    // integer stores 0, the automatic layout.
    const SettingsRows::DropdownRow rows = SettingsRows::dropdownRow(
        { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") }, QStringLiteral("Disposition des modes de paiement"),
        QString::number(draft().numberOfPaymentTypeRows),
        [this](const QString& chosen) { draft().numberOfPaymentTypeRows = SettingsSalesDraft::readInteger(chosen, 0); }, this,
        { { QStringLiteral("0"), QStringLiteral("Automatique") }, { QStringLiteral("1"), QStringLiteral("1 ligne") }, { QStringLiteral("2"), QStringLiteral("2 lignes") } });
    rows.box->setObjectName(QStringLiteral("settingsPaymentRowsBox"));
    column->addWidget(rows.row);
    // The callback stores the clamped value and returns it, so the row learns what was accepted: a
    // request for -1 day stores and returns 0. The explicit qint64 is needed because std::max
    // cannot deduce one type from an int 0 and a qint64.
    QWidget* due = SettingsRows::stepperRow(QStringLiteral("Échéance de paiement par défaut"), draft().defaultDueDateDays, QStringLiteral("jours"),
                                            [this](qint64 wanted) { return draft().defaultDueDateDays = std::max<qint64>(0, wanted); }, this);
    due->setObjectName(QStringLiteral("settingsDueDateRow"));
    column->addWidget(due);
    addSwitch(column, QStringLiteral("Regrouper les articles identiques sur le ticket"), &SettingsSalesDraft::mergeItemsOnReceipt,
              QStringLiteral("settingsMergeItemsRow"));
    addSwitch(column, QStringLiteral("Autoriser les remises par ligne d'article"), &SettingsSalesDraft::singleItemDiscountAllowed,
              QStringLiteral("settingsLineDiscountRow"));
    addSwitch(column, QStringLiteral("Confirmation avant encaissement par raccourci clavier"), &SettingsSalesDraft::shortcutKeysPaymentConfirmation,
              QStringLiteral("settingsShortcutConfirmRow"));
}

// Edits no draft value; the card explains where these policies are set and offers a button that
// goes there.
void SettingsSalesTab::buildSecurity(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Politiques de sécurité & Appel Responsable"), this));
    const SettingsBoxes::Card card = SettingsBoxes::card(QStringLiteral("shield"), QStringLiteral("Supervision Caisse, Seuils de Remise & Annulations"),
                                                         QStringLiteral("settingsSecurityCard"), false, this);
    QWidget* row = SettingsRows::responsiveRow(640, card.frame);
    auto* text = new QLabel(QStringLiteral("Les politiques d'appel responsable (annulations, suppression de ligne, modification de prix, seuil de remise, "
                                           "remboursements, ouverture tiroir et PIN maître) sont centralisées dans Utilisateurs & Sécurité."),
                            row);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; background: transparent; border: none;").arg(colourText(AppTheme::textMutedOf(this))));
    // Adding with a stretch factor needs the QBoxLayout interface, so the cast relies on
    // responsiveRow installing a layout of that kind.
    static_cast<QBoxLayout*>(row->layout())->addWidget(text, 1);
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut in a
    // button's text.
    auto* open = new QPushButton(QStringLiteral("Configurer dans Utilisateurs && Sécurité"), row);
    open->setObjectName(QStringLiteral("settingsOpenSecurityButton"));
    open->setAutoDefault(false);
    styleButton(open, AppTheme::surfaceOf(this), AppTheme::accentBlueOf(this), 44, AppTheme::accentBlueOf(this), true);
    row->layout()->addWidget(open);
    card.column->addWidget(row);
    column->addWidget(card.frame);
    // The delayed call captures this guarded pointer and not the tab, and uses the window as its
    // context. If the window is destroyed before the timer fires, nothing is called on it.
    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    // After the click returns: the move replaces this tab.
    connect(open, &QPushButton::clicked, this, [dialog] {
        QTimer::singleShot(0, dialog, [dialog] {
            if (dialog)
                dialog->navigateToTab(QuillonSettingsDialog::kUsersTab, 1);
        });
    });
}
