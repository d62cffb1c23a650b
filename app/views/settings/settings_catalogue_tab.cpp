/*
 * Builds the catalogue tab from controls that write straight into the catalogue draft owned by the
 * dialog, so the tab keeps no second copy of the values and stores nothing itself. Plain switches
 * and steppers each change one field and stop there. The VAT rate is different: choosing one can
 * also switch VAT back on, so that path ends in vatMoved(), which brings the dependent parts of
 * the tab in line with the draft. The tiles hold pointers into the draft, which therefore has to
 * outlive them.
 */
#include "views/settings/settings_catalogue_tab.h"

#include <algorithm>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/settings/settings_choice_card.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_sales_live_block.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

namespace {

// The value is the string written to the draft, and the key becomes the card's object name. Value,
// icon and key are read as Latin-1, so they should stay plain ASCII; title and description are
// read as UTF-8 and may carry accents.
struct Tile {
    const char* value;
    const char* icon;
    const char* title;
    const char* description;
    const char* key;
};

// Two tiles of one pair: a tap sets the draft to the tile's value; a draft that is neither value
// selects none.
void addTilePair(QVBoxLayout* column, QWidget* parent, QString* draft, const Tile (&tiles)[2])
{
    QWidget* row = SettingsRows::responsiveRow(560, parent);
    // The cast is not checked at run time: it relies on responsiveRow() giving the row a layout
    // derived from QBoxLayout.
    auto* line = static_cast<QBoxLayout*>(row->layout());
    QList<QPair<SettingsChoiceCard*, QString>> cards;
    for (const Tile& tile : tiles) {
        auto* card = new SettingsChoiceCard(QString::fromLatin1(tile.icon), QString::fromUtf8(tile.title), QString::fromUtf8(tile.description), row);
        card->setObjectName(QString::fromLatin1(tile.key));
        card->setSelected(*draft == QLatin1String(tile.value));
        line->addWidget(card, 1);
        cards.append({ card, QString::fromLatin1(tile.value) });
    }
    // Connecting waits for a second loop because each handler captures a copy of the card list.
    // Connected in the first loop, the first card would know only itself and could not deselect
    // the second.
    for (const auto& [card, value] : cards) {
        // The init captures give the lambda real variables, since structured bindings cannot be
        // captured by plain name before C++20. The draft is captured as a raw pointer, and using
        // the card as context ends the connection with the card.
        QObject::connect(card, &SettingsChoiceCard::clicked, card, [card = card, value = value, draft, cards] {
            playClick(card);
            *draft = value;
            // Both cards are set on each click, so tapping the selected tile again keeps it
            // selected and the pair cannot end up with two selected.
            for (const auto& [other, otherValue] : cards)
                other->setSelected(otherValue == value);
        });
    }
    column->addWidget(row);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The theme colour is written into the style text once, when the label is made; the label does
    // not follow a later theme change by itself.
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 13px; background: transparent; border: none;")
                             .arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

} // namespace

SettingsCatalogueTab::SettingsCatalogueTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsCatalogueTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(8);
    // The order of these calls is the order of the sections on screen, and the stretch after them
    // takes up the spare height below.
    buildDisplayModes(column);
    buildArticles(column);
    buildFiscal(column);
    column->addStretch(1);
}

SettingsCatalogueTab::~SettingsCatalogueTab() = default;

SettingsCatalogueDraft& SettingsCatalogueTab::draft() const
{
    // A const method can hand out a writable draft because the dialog is held by reference.
    // Callbacks that call draft() look it up afresh each time instead of keeping an address.
    return _dialog.draft().catalogue;
}

void SettingsCatalogueTab::addSwitch(QVBoxLayout* column, QWidget* into, const QString& label, bool SettingsCatalogueDraft::*member, const QString& key,
                                     const std::optional<QString>& subtitle)
{
    // The member pointer lets one helper serve different bool fields, reading the start value and
    // writing the change through the same field. The callback does nothing more, so it does not
    // suit isVatDisabled, whose change has to go through setVatDisabled().
    column->addWidget(SettingsRows::switchRow(label, draft().*member, [this, member](bool on) { draft().*member = on; }, into, subtitle, key).row);
}

void SettingsCatalogueTab::buildDisplayModes(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Mode d'Affichage du Catalogue POS"), this));
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("settingsDisplayModesBox"));
    // The selector names this box, so the border and background do not spread to the frames and
    // labels inside it.
    box->setStyleSheet(QStringLiteral("#settingsDisplayModesBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(14, 12, 14, 12);
    inner->setSpacing(10);
    inner->addWidget(caption(QStringLiteral("Navigation dans le catalogue :"), box));
    // The tile values must match the strings kept in the settings. If "direct" were renamed here,
    // a draft loaded with the old word would show neither tile selected.
    addTilePair(inner, box, &draft().catalogDisplayMode,
                { { "categoriesFirst", "layers", "Catégories d'abord",
                    "Affiche les photos et titres des catégories au niveau racine. Cliquer ouvre les produits de la catégorie avec bouton retour.",
                    "settingsTileCategoriesFirst" },
                  { "direct", "grid_view", "Produits directs",
                    "Affiche immédiatement tous les articles sur la grille avec les filtres horizontaux de catégories.", "settingsTileDirect" } });
    auto* divider = new QFrame(box);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(this))));
    inner->addWidget(divider);
    inner->addWidget(caption(QStringLiteral("Disposition visuelle de l'écran de vente :"), box));
    addTilePair(inner, box, &draft().posLayoutMode,
                { { "visual", "view_module", "Mode Visuel (Grille tactile avec photos)",
                    "Grandes cartes illustrées avec vignettes photos et badges de stock, optimisé pour écrans tactiles.", "settingsTileVisual" },
                  { "standard", "view_list", "Mode Standard (Liste compacte & Scan rapide)",
                    "Vue tabulaire dense haute vitesse, optimisée pour lecteurs codes-barres, clavier et comptoirs à grand catalogue.",
                    "settingsTileStandard" } });
    column->addWidget(box);
}

void SettingsCatalogueTab::buildArticles(QVBoxLayout* column)
{
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Configuration des Articles & Taxes Kavri"), this));
    // The rate row sits in a live block so that vatMoved() can have it built again from the draft;
    // buildRate() therefore has to take its values from the draft on each run.
    _rateBlock = new SettingsLiveBlock([this](QVBoxLayout* c, QWidget* into) { buildRate(c, into); }, this);
    column->addWidget(_rateBlock);
    addSwitch(column, this, QStringLiteral("Les prix affichés incluent la taxe (TTC)"), &SettingsCatalogueDraft::pricesIncludeTax,
              QStringLiteral("settingsPricesIncludeTaxRow"));
    // The callback stores the clamped number and returns it, so the row gets the accepted value
    // and not the requested one: asking for 101 stores and returns 100, and -1 gives 0.
    QWidget* low = SettingsRows::stepperRow(QStringLiteral("Seuil d'alerte stock faible :"), draft().lowStockThreshold, QStringLiteral("unités"),
                                            [this](qint64 wanted) { return draft().lowStockThreshold = std::clamp<qint64>(wanted, 0, 100); }, this);
    low->setObjectName(QStringLiteral("settingsLowStockRow"));
    column->addWidget(low);
    // The same pattern with a lower bound of 1, so a request for 0 keeps warehouse 1 and a request
    // for 100 gives 99.
    QWidget* warehouse = SettingsRows::stepperRow(QStringLiteral("Entrepôt Kavri pour décrément stock (idwarehouse) :"), draft().defaultWarehouseId,
                                                  QStringLiteral("(Principal)"),
                                                  [this](qint64 wanted) { return draft().defaultWarehouseId = std::clamp<qint64>(wanted, 1, 99); }, this);
    warehouse->setObjectName(QStringLiteral("settingsWarehouseRow"));
    column->addWidget(warehouse);
    addSwitch(column, this, QStringLiteral("Autoriser la modification manuelle du prix sur la caisse"), &SettingsCatalogueDraft::allowCustomPrice,
              QStringLiteral("settingsCustomPriceRow"));
}

void SettingsCatalogueTab::buildRate(QVBoxLayout* column, QWidget* into)
{
    const double rate = draft().defaultVatRate;
    // The current rate goes to both helpers along with the same standard list, so the options and
    // the selected entry are worked out from the same data.
    const SettingsRows::DropdownRow row = SettingsRows::dropdownRow(
        SettingsRows::rateDropdownOptions(SettingsCatalogueDraft::standardRates(), rate), QStringLiteral("Taux de TVA par défaut :"),
        SettingsRows::rateDropdownValue(SettingsCatalogueDraft::standardRates(), rate),
        [this](const QString& chosen) {
            // An empty choice has to stop here: readRateChoice() would fail to parse it and return
            // its fallback, silently setting the rate to 20 and turning VAT on.
            if (chosen.isEmpty())
                return;
            // With VAT off, choosing "10%" sets the rate to 10 and switches VAT on, which is why
            // vatMoved() has to follow.
            draft().chooseDefaultRate(SettingsCatalogueDraft::readRateChoice(chosen, 20.0));
            vatMoved();
        },
        into);
    row.box->setObjectName(QStringLiteral("settingsDefaultVatBox"));
    column->addWidget(row.row);
}

void SettingsCatalogueTab::vatMoved()
{
    if (_vatOff) {
        // Blocking signals keeps this change from being reported as a user's tap. A handler
        // answering it with setVatDisabled(false) would put a rate of 10 just chosen back to 20.
        const QSignalBlocker quiet(_vatOff);
        _vatOff->setChecked(draft().isVatDisabled);
    }
    // The draft must already hold the new values when the blocks are rebuilt. Unlike the switch,
    // the three blocks are used without a null check, so they must all exist before this method
    // runs.
    _rateBlock->rebuild();
    _noticeBlock->rebuild();
    _channelBlock->rebuild();
}
