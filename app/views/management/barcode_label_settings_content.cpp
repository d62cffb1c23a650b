/*
 * Builds the chip half of the settings column and defines the title and text-direction helpers
 * that both halves use. Chips are made by addChip() and then tagged with a key and a value; the
 * click handler reads both tags to edit the state, and redraw() reads them to decide which chips
 * are checked. A new kind of option therefore needs a row here plus a branch for its key in both
 * of those places.
 */
#include "views/management/barcode_label_settings_pane.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/barcode_label_settings_look.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/cart_panel_support.h"

// The content half of the settings column: the presets, the elements and the look choices.

using namespace CartViews;
using namespace BarcodeLabelLook;
using Element = BarcodeLabelState::Element;

namespace {

struct ElementChip {
    QString text;
    Element element;
};

// The list order is the order of the chips on screen. The enum value goes into the button's object
// name and its chipValue, so renumbering Element changes the names that chip() looks up.
const QList<ElementChip>& elementChips()
{
    static const QList<ElementChip> chips = {
        {QStringLiteral("Nom Boutique"), Element::shopName},
        {QStringLiteral("Nom Produit"), Element::productName},
        {QStringLiteral("Réf SKU"), Element::ref},
        {QStringLiteral("Préfixe \"RÉF:\""), Element::refPrefix},
        {QStringLiteral("Code-barres"), Element::barcode},
        {QStringLiteral("Chiffres EAN-13"), Element::eanDigits},
        {QStringLiteral("Prix TTC"), Element::price},
    };
    return chips;
}

} // namespace

namespace BarcodeLabelLook {

// Puts U+200E, the invisible left-to-right mark, at both ends. The result no longer equals the
// input, so anything that compares or reuses a text must keep the raw one, as addChip() does in
// labelChipText.
QString leftToRight(const QString& text)
{
    return QChar(0x200E) + text + QChar(0x200E);
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 800;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

} // namespace BarcodeLabelLook

QWidget* BarcodeLabelSettingsPane::buildContentSection()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(sectionTitle(QStringLiteral("MODÈLES RAPIDES :"), box));
    auto* presets = new QWidget(box);
    auto* presetFlow = new ComboBuilderFlowLayout(presets, 6);
    for (const BarcodeLabelPresets::Preset& p : BarcodeLabelPresets::all()) {
        QPushButton* chip = addChip(presetFlow, QStringLiteral("barcodeLabelPreset_") + p.id, p.chipLabel);
        // The tags can follow addChip() because its click handler reads them at click time, not
        // when it is connected.
        chip->setProperty(chipKey, QStringLiteral("preset"));
        chip->setProperty(chipValue, p.id);
    }
    column->addWidget(presets);

    column->addWidget(sectionTitle(QStringLiteral("ÉLÉMENTS À INCLURE (RÉORGANISATION DYNAMIQUE) :"), box));
    auto* elements = new QWidget(box);
    auto* elementFlow = new ComboBuilderFlowLayout(elements, 6);
    for (const ElementChip& e : elementChips()) {
        QPushButton* chip = addChip(elementFlow, QStringLiteral("barcodeLabelElement_%1").arg(int(e.element)), e.text);
        chip->setProperty(chipKey, QStringLiteral("element"));
        // Stored as an int; the click handler and redraw() cast it back to Element.
        chip->setProperty(chipValue, int(e.element));
    }
    column->addWidget(elements);

    column->addWidget(buildChoiceRow(QStringLiteral("Alignement :"), QStringLiteral("align"),
                                     {{QStringLiteral("Centré"), QStringLiteral("center")}, {QStringLiteral("Gauche"), QStringLiteral("left")},
                                      {QStringLiteral("Droite"), QStringLiteral("right")}}));
    // Here the label and the stored value are the same word, so rewording a chip also changes what
    // lands in barHeightMode.
    QList<std::pair<QString, QString>> bars;
    for (const char* mode : {"Automatique", "Compact", "Moyen", "Grand"})
        bars.append({QString::fromLatin1(mode), QString::fromLatin1(mode)});
    column->addWidget(buildChoiceRow(QStringLiteral("Hauteur barres :"), QStringLiteral("bar"), bars));
    column->addWidget(buildChoiceRow(QStringLiteral("Style du prix :"), QStringLiteral("style"),
                                     {{QStringLiteral("Badge Noir"), QStringLiteral("badge")}, {QStringLiteral("Bordé"), QStringLiteral("bordered")},
                                      {QStringLiteral("Texte Pur"), QStringLiteral("plain")}}));
    column->addWidget(buildChoiceRow(QStringLiteral("Bordure étiquette :"), QStringLiteral("border"),
                                     {{QStringLiteral("Sans Cadre"), QStringLiteral("off")}, {QStringLiteral("Avec Cadre"), QStringLiteral("on")}}));
    // The symbol is read once, when the row is built. With "€" the values are "€ TTC", "€" and "€
    // HT", and a chip shows as checked only when currencySuffix equals its value exactly.
    const QString s = _currencySymbol;
    column->addWidget(buildChoiceRow(QStringLiteral("Mention devise :"), QStringLiteral("suffix"),
                                     {{s + QStringLiteral(" TTC"), s + QStringLiteral(" TTC")}, {s, s}, {s + QStringLiteral(" HT"), s + QStringLiteral(" HT")}}));
    return box;
}

// Each pair holds the shown label, then the value written to the state. Names count from 0: key
// "align" gives barcodeLabel_align_0 to "Centré", so reordering the choices moves the names to
// other chips.
QWidget* BarcodeLabelSettingsPane::buildChoiceRow(const QString& title, const QString& key, const QList<std::pair<QString, QString>>& choices)
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(sectionTitle(title, box));
    auto* chips = new QWidget(box);
    auto* flow = new ComboBuilderFlowLayout(chips, 6);
    for (int i = 0; i < choices.size(); ++i) {
        QPushButton* chip = addChip(flow, QStringLiteral("barcodeLabel_%1_%2").arg(key).arg(i), choices.at(i).first);
        chip->setProperty(chipKey, key);
        chip->setProperty(chipValue, choices.at(i).second);
    }
    column->addWidget(chips);
    return box;
}
