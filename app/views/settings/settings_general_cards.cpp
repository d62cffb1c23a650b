/*
 * Builds the business mode, language and skin cards of the general tab and carries out what is
 * picked on them. Choosing a mode edits the dialog's draft only, whereas the preset button writes
 * to the stored settings at once and then reloads the draft from them. Language and skin clicks
 * are handed to the dialog. Work that may replace the tab is queued until the click has been
 * handled, and it reaches the dialog directly instead of going through the tab. refreshModes()
 * derives the selected card and the preset title from the draft, so it has to follow each change
 * of mode.
 */
#include "views/settings/settings_general_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_choice_card.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_general_rules.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// One row of the mode table. The texts are plain pointers to literals: buildModes() reads the icon
// name as Latin-1 and the title and subtitle as UTF-8, so accents belong in the last two only.
struct ModeCard {
    PosOperatingMode mode;
    const char* icon;
    const char* title;
    const char* subtitle;
};

// The order here is the order on screen, two cards to a row. The stretch that buildModes() adds
// after its loop counts on an odd number of entries; with an even number it would take a third of
// a full last row.
const ModeCard kModes[] = {
    { PosOperatingMode::retail, "storefront", "Commerce Général / Retail", "Vente directe, scan code-barres & gestion de stock" },
    { PosOperatingMode::supermarket, "shopping_cart", "Supermarché / Supérette",
      "Passage caisse ultra-rapide, balances poids-prix, vue standard & multi-paniers" },
    { PosOperatingMode::autoParts, "car_repair", "Pièces Auto & Atelier Garage",
      "Châssis VIN 17 car., Catalogue Véhicules, Ordres de Réparation (OR) & Consignes" },
    { PosOperatingMode::restaurant, "restaurant", "Restaurant & Café", "Plans de salle, tables, écran cuisine (KDS) & variantes" },
    { PosOperatingMode::fastFood, "fastfood", "Fast-Food / Comptoir", "Service rapide comptoir, numéros d'appel, sur place, à emporter & KDS" },
};

// The miniatures show each skin whatever skin is in force.
const QColor kDarkGround(0x0E, 0x14, 0x1D);
const QColor kDarkAccent(0x4A, 0xDE, 0x80);
const QColor kLightAccent(0x1D, 0x4E, 0xD8);
// The two bar colours are chosen by the lightness of the miniature's ground: this one goes on a
// light ground, the next on a dark one.
const QColor kLightBar(0xCB, 0xD5, 0xE1);
const QColor kDarkBar(0x33, 0x41, 0x55);

// The name serves both as object name and as style sheet selector, so it must be usable after a
// "#". If the two differed, the box would lose its background and border; naming it also keeps
// them off the widgets inside.
QFrame* borderedBox(const QString& name, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                           .arg(name, colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    return box;
}

// Wrapping lets a long sentence break over several lines instead of forcing the card to its full
// width.
QLabel* mutedLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

} // namespace

void SettingsGeneralTab::buildModes(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Mode Métier & Secteur d'Activité"), this));
    // Lives outside the loop because an odd index reuses the row opened by the even one before it:
    // cards 0 and 1 share a row, 2 and 3 the next, and 4 opens a third alone. After the loop it
    // still points to that last row.
    QWidget* pair = nullptr;
    for (int i = 0; i < int(std::size(kModes)); ++i) {
        const ModeCard& m = kModes[i];
        if (i % 2 == 0) {
            pair = SettingsRows::responsiveRow(520, this);
            column->addWidget(pair);
        }
        auto* card = new SettingsChoiceCard(QString::fromLatin1(m.icon), QString::fromUtf8(m.title), QString::fromUtf8(m.subtitle), pair);
        card->setObjectName(QStringLiteral("settingsModeCard_") + enumName(m.mode));
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        const PosOperatingMode mode = m.mode;
        connect(card, &SettingsChoiceCard::clicked, this, [this, mode] { chooseMode(mode); });
        static_cast<QBoxLayout*>(pair->layout())->addWidget(card, 1);
        // refreshModes() goes through this list to move the selection, so a card left out of it
        // would never appear selected.
        _modeCards.append({ mode, card });
    }
    // The last card keeps half the row beside an empty half.
    static_cast<QBoxLayout*>(pair->layout())->addStretch(1);

    QFrame* presets = borderedBox(QStringLiteral("settingsPresetsBox"), this);
    auto* presetsColumn = new QVBoxLayout(presets);
    presetsColumn->setContentsMargins(14, 12, 14, 12);
    QWidget* row = SettingsRows::responsiveRow(480, presets);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _presetTitle = new QLabel(presets);
    _presetTitle->setObjectName(QStringLiteral("settingsPresetTitle"));
    _presetTitle->setWordWrap(true);
    _presetTitle->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent; border: none;").arg(colourText(AppTheme::textOf(this))));
    texts->addWidget(_presetTitle);
    texts->addWidget(mutedLine(QStringLiteral("Configure automatiquement l'affichage caisse, le scanner, la balance et les options métier."), presets));
    static_cast<QBoxLayout*>(row->layout())->addLayout(texts, 1);
    auto* apply = new QPushButton(QStringLiteral("Appliquer préréglages métier"), row);
    apply->setObjectName(QStringLiteral("apply_metier_preset_button"));
    // In a QDialog push buttons are auto-default, so Enter pressed in a text field could trigger
    // this one, and it stores settings straight away.
    apply->setAutoDefault(false);
    styleButton(apply, AppTheme::surfaceOf(this), AppTheme::accentBlueOf(this), 44, AppTheme::accentBlueOf(this), true);
    connect(apply, &QPushButton::clicked, this, &SettingsGeneralTab::applyMetierPreset);
    row->layout()->addWidget(apply);
    presetsColumn->addWidget(row);
    column->addWidget(presets);
    // Needs both the cards and the preset title, hence its place at the end. It gives the first
    // selection and the title's first text.
    refreshModes();
}

// Changes the draft only; nothing is stored here. Picking a mode also settles the options that go
// with it, before the cards are repainted.
void SettingsGeneralTab::chooseMode(PosOperatingMode mode)
{
    SettingsWorkingCopy& d = _dialog.draft();
    d.posOperatingMode = mode;
    // Assigned for each mode, not just switched on: going from restaurant to retail turns the
    // floor plans off again.
    d.useFloorPlans = mode == PosOperatingMode::restaurant;
    // Fast food turns on six counter and kitchen options. The other modes leave these six as they
    // stand, so a choice made by hand is not overwritten.
    if (mode == PosOperatingMode::fastFood) {
        d.payFirstFastFoodMode = true;
        d.keepKitchenOrderAfterPayment = true;
        d.autoSendToKitchenOnPayment = true;
        d.autoPrintKitchenTicketOnPayment = true;
        d.showDineInCounterOnTv = true;
        d.showPaidBadgeOnKds = true;
    }
    refreshModes();
}

void SettingsGeneralTab::refreshModes()
{
    const PosOperatingMode mode = _dialog.draft().posOperatingMode;
    // Goes through all the cards, not just the new one, so that the card selected before is
    // cleared. as_const keeps the loop from detaching the shared list.
    for (const auto& [cardMode, card] : std::as_const(_modeCards))
        card->setSelected(cardMode == mode);
    _presetTitle->setText(QStringLiteral("Préréglages recommandés (") + SettingsGeneralRules::presetLabel(mode) + QLatin1Char(')'));
}

// Works on the mode in the draft, which need not have been saved yet, but stores the preset
// immediately. The draft is then reloaded, and the tab is redrawn with a message for success or
// refusal.
void SettingsGeneralTab::applyMetierPreset()
{
    playClick(this);
    SettingsProvider& settings = _dialog.settings();
    const PosOperatingMode mode = _dialog.draft().posOperatingMode;
    SettingsResult result;
    if (mode == PosOperatingMode::fastFood) {
        // Fast food is built in two steps: the restaurant preset first, then an update for what
        // differs, such as floor plans and covers being off. The reverse order would let the
        // preset overwrite the update.
        result = settings.applyMetierPreset(BusinessMode::restaurant);
        // The second step runs only after the first has succeeded, so a refusal of the preset
        // keeps its own message in `result`.
        if (result.success) {
            SettingsUpdate u;
            u.posOperatingMode = PosOperatingMode::fastFood;
            u.useFloorPlans = false;
            u.requireCoversOnTableOpen = false;
            // These six flags are the ones chooseMode() sets for fast food. Keep both lists in
            // step, or picking the mode and applying its preset would give different settings.
            u.payFirstFastFoodMode = true;
            u.keepKitchenOrderAfterPayment = true;
            u.autoSendToKitchenOnPayment = true;
            u.autoPrintKitchenTicketOnPayment = true;
            u.showDineInCounterOnTv = true;
            u.showPaidBadgeOnKds = true;
            result = settings.saveSettings(u);
        }
    } else {
        // The other modes are converted through their name, not their number, so a mode needs a
        // name that businessModeFromString() understands.
        result = settings.applyMetierPreset(businessModeFromString(enumName(mode)));
    }
    // A preset refused half-way has stored part of its values: the drafts take them all the
    // same, so that "Enregistrer" does not put the previous ones back, and the refusal is said.
    _dialog.draft().reloadPresetValues(settings);
    if (!result.success) {
        playError(this);
        QPointer<QuillonSettingsDialog> dialog(&_dialog);
        // The sentence built below adds its own full stop after the reason: "Disque plein." is cut
        // to "Disque plein", which avoids two stops in a row.
        QString reason = result.message;
        if (reason.endsWith(u'.'))
            reason.chop(1);
        const QString message = QStringLiteral("Les préréglages métier n'ont pas pu être tous enregistrés : ") + reason
            + QStringLiteral(". Vérifiez l'espace disque puis réessayez.");
        // The dialog is the context object, so Qt drops the queued call if the dialog is destroyed
        // first. The lambda carries its own copy of the message and uses nothing of the tab, which
        // redrawTab() replaces.
        QMetaObject::invokeMethod(
            dialog,
            [dialog, message] {
                dialog->redrawTab();
                dialog->showMessage(message, true, 5000);
            },
            Qt::QueuedConnection);
        return;
    }
    const QString label = SettingsGeneralRules::presetLabel(mode);
    // Redrawn once this click is over: the redraw replaces this tab and its button.
    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    QMetaObject::invokeMethod(
        dialog,
        [dialog, label] {
            dialog->redrawTab();
            dialog->showMessage(QStringLiteral("Préréglages métier « ") + label + QStringLiteral(" » appliqués."), false);
        },
        Qt::QueuedConnection);
}

void SettingsGeneralTab::buildLanguage(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Langue de l'Interface (FR / العربية RTL)"), this));
    QFrame* card = borderedBox(QStringLiteral("settings_locale_selector"), this);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 12, 14, 12);
    cardColumn->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->addWidget(iconLabel(QStringLiteral("translate"), 22, AppTheme::accentBlueOf(this), card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Langue d'affichage & sens de lecture"), card);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent; border: none;").arg(colourText(AppTheme::textOf(this))));
    texts->addWidget(title);
    texts->addWidget(mutedLine(QStringLiteral("Aperçu immédiat en direct · Enregistré sur validation (annulé sur Annuler)."), card));
    head->addLayout(texts, 1);
    cardColumn->addLayout(head);
    QWidget* options = SettingsRows::responsiveRow(340, card);
    // Anything other than exactly "ar", an empty code included, counts as French, so one of the
    // two cards is selected in every case.
    const bool arabic = _dialog.draft().appLocaleCode == u"ar";
    auto* fr = new SettingsChoiceCard(QString(), QStringLiteral("Français (LTR)"), QStringLiteral("Gauche à droite · Standard"), options);
    fr->setObjectName(QStringLiteral("settings_locale_fr_btn"));
    fr->setSelected(!arabic);
    auto* ar = new SettingsChoiceCard(QString(), QStringLiteral("العربية (RTL)"), QStringLiteral("يمين إلى يسار · واجهة عربية"), options);
    ar->setObjectName(QStringLiteral("settings_locale_ar_btn"));
    ar->setSelected(arabic);
    QuillonSettingsDialog* dialog = &_dialog;
    // Queued so that the card has finished handling its click before the locale changes. The tab
    // is the context, so the call is dropped if the tab goes first, and the lambda itself needs
    // just the dialog.
    connect(fr, &SettingsChoiceCard::clicked, this, [dialog] { dialog->selectAppLocale(QStringLiteral("fr")); }, Qt::QueuedConnection);
    connect(ar, &SettingsChoiceCard::clicked, this, [dialog] { dialog->selectAppLocale(QStringLiteral("ar")); }, Qt::QueuedConnection);
    options->layout()->addWidget(fr);
    options->layout()->addWidget(ar);
    cardColumn->addWidget(options);
    column->addWidget(card);
}

void SettingsGeneralTab::buildSkins(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Thème & Apparence (Skin)"), this));
    QWidget* row = SettingsRows::responsiveRow(480, this);
    // Taken from the currency in the draft, saved or not: with "EUR" drafted, the sample reads
    // "120,00 €". It is read once, while the cards are built.
    const QString symbol = SettingsGeneralRules::activeCurrencySymbol(_dialog.draft().currency, _dialog.settings());
    // Carries the skin's own accent and ground, because the AppTheme colours are those of the
    // theme now in force.
    struct Skin {
        bool dark;
        const char* key;
        const char* icon;
        const char* title;
        const char* subtitle;
        QColor accent;
        QColor background;
    };
    const Skin skins[] = {
        { true, "settingsSkinDark", "dark_mode", "Mode Sombre", "Atelier Slate Sombre & Contraste Pro", kDarkAccent, kDarkGround },
        { false, "settingsSkinLight", "light_mode", "Mode Clair", "Blanc Épuré & Slate Haute Lisibilité", kLightAccent, QColor(Qt::white) },
    };
    QuillonSettingsDialog* dialog = &_dialog;
    for (const Skin& skin : skins) {
        auto* card = new SettingsChoiceCard(QString::fromLatin1(skin.icon), QString::fromUtf8(skin.title), QString::fromUtf8(skin.subtitle), row);
        card->setObjectName(QString::fromLatin1(skin.key));
        card->setSelected(_dialog.draft().isDarkMode == skin.dark);
        // The miniature of the skin: its ground, an accent square, a bar and a sample amount.
        auto* mini = new QFrame(card);
        mini->setObjectName(QStringLiteral("settingsSkinMini"));
        mini->setFixedHeight(48);
        // The ground comes from the skin being shown, but the border from the current theme, since
        // it has to stand out on the card around it.
        mini->setStyleSheet(QStringLiteral("#settingsSkinMini { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                .arg(colourText(skin.background), colourText(AppTheme::borderOf(this))));
        auto* miniRow = new QHBoxLayout(mini);
        miniRow->setContentsMargins(10, 8, 10, 8);
        miniRow->setSpacing(8);
        auto* square = new QLabel(mini);
        square->setFixedSize(22, 22);
        square->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px; border: none;").arg(colourText(skin.accent)));
        // White has a lightness of 1.0 and gets the light bar. The dark ground, with channels from
        // 14 to 29, has about 0.08 and gets the dark one.
        const bool lightGround = skin.background.lightnessF() > 0.5;
        auto* bar = new QLabel(mini);
        bar->setFixedHeight(8);
        bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px; border: none;").arg(colourText(lightGround ? kLightBar : kDarkBar)));
        auto* amount = new QLabel(QStringLiteral("120,00 ") + symbol, mini);
        amount->setObjectName(QStringLiteral("settingsSkinAmount"));
        amount->setFont(figuresFont(amount->font(), 13, true));
        amount->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(colourText(skin.accent)));
        miniRow->addWidget(square);
        // The bar takes the spare width, which pushes the amount to the far end of the miniature.
        miniRow->addWidget(bar, 1);
        miniRow->addWidget(amount);
        // Mouse events over the miniature have to reach the card, which emits clicked. The loop
        // runs once the three labels exist, as findChildren() would miss one added later.
        for (QLabel* l : mini->findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        mini->setAttribute(Qt::WA_TransparentForMouseEvents);
        card->extraArea()->addWidget(mini);
        // `skin` refers to an array that is gone when this method returns, so the handler captures
        // a copy of the flag.
        const bool dark = skin.dark;
        connect(card, &SettingsChoiceCard::clicked, this, [dialog, dark] { dialog->selectDarkMode(dark); }, Qt::QueuedConnection);
        static_cast<QBoxLayout*>(row->layout())->addWidget(card, 1);
    }
    column->addWidget(row);
}
