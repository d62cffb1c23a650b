/*
 * Shows the catalogue's categories as a flow of tiles, with the glyph the draft gives to each, and
 * opens the picker from a clicked tile. The card keeps no copy of the data: it reads the shared
 * studio state, and a change of draft or catalogue discards the header and tiles and builds them
 * again. The picker works on that same state, so its choice reaches the tiles through the state's
 * signals. Lookups by category rely on properties stored on the tiles.
 */
#include "views/restaurant/studio/studio_catalog_glyphs.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/restaurant/studio/studio_catalog_glyph_picker.h"
#include "views/restaurant/studio/studio_catalog_look.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"

using namespace CartViews;

StudioCatalogGlyphCard::StudioCatalogGlyphCard(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    _card = StudioCatalogLook::fillWithCard(this);
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioCatalogGlyphCard::redraw);
    connect(&_state, &VisualIdentityStudioState::catalogChanged, this, &StudioCatalogGlyphCard::redraw);
    redraw();
}

void StudioCatalogGlyphCard::redraw()
{
    // The cast is unchecked: the section card's layout has to be a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(_card->layout());
    // Both pointers are null on the first pass, which the constructor runs.
    for (QWidget* old : {_header, _tiles}) {
        if (!old)
            continue;
        // Hiding and detaching take the old widget out of the column at once, while deleteLater
        // leaves the actual deletion to the event loop, so a signal still being delivered from it
        // does not lose its sender.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    const QStringList& categories = _state.categories();
    _header = StudioLook::sectionHeader(QStringLiteral("tune"),
                                        QStringLiteral("Pictogrammes Vectoriels des Catégories (") + QString::number(categories.size())
                                            + QStringLiteral(")"),
                                        QStringLiteral("Sélectionnez une catégorie pour personnaliser son icône vectorielle sur la barre "
                                                       "latérale de la Borne"),
                                        this);
    column->addWidget(_header);
    _tiles = new QWidget(this);
    _tiles->setObjectName(QStringLiteral("studioGlyphTiles"));
    // An empty catalogue gets one line of text and no tile, so tile() then finds nothing and
    // returns null.
    if (categories.isEmpty()) {
        auto* line = new QVBoxLayout(_tiles);
        line->setContentsMargins(0, 0, 0, 0);
        QLabel* none = StudioCatalogLook::mutedText(QStringLiteral("Aucune catégorie dans le catalogue."), _tiles);
        none->setObjectName(QStringLiteral("studioGlyphNone"));
        line->addWidget(none);
        column->addWidget(_tiles);
        return;
    }
    const QColor primary = QColor::fromRgba(_state.draft().primaryColor());
    auto* flow = new ComboBuilderFlowLayout(_tiles, 10);
    for (const QString& name : categories) {
        const IconGlyph glyph = _state.draft().iconForCategory(name);
        // A button reads "&" as a shortcut mark, so the name is passed through literalAmpersands
        // for display only; the property and the accessible name keep it raw.
        auto* tile = new QPushButton(glyph.text() + QStringLiteral("  ") + literalAmpersands(name) + QStringLiteral("  ") + iconText(QStringLiteral("edit")), _tiles);
        tile->setObjectName(QStringLiteral("studioGlyphTile"));
        tile->setProperty("category", name);
        tile->setProperty("glyph", glyph.text());
        tile->setAccessibleName(name);
        useIconFallback(tile);
        tile->setMinimumHeight(48);
        tile->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; padding: 6px 14px; "
                                           "font-weight: 600; } QPushButton:focus { border: 2px solid %4; }")
                                .arg(colourText(withAlpha(primary, 0.10)), AppTheme::textOf(this).name(), colourText(withAlpha(primary, 0.45)),
                                     AppTheme::accentBlueOf(this).name()));
        // The name is captured by value, because the list it comes from may be replaced before the
        // click.
        connect(tile, &QPushButton::clicked, this, [this, name] { openPicker(name); });
        flow->addWidget(tile);
    }
    column->addWidget(_tiles);
}

QPushButton* StudioCatalogGlyphCard::tile(const QString& category) const
{
    if (!_tiles)
        return nullptr;
    // The search covers the current container only, so tiles detached by an earlier redraw are not
    // found.
    for (QPushButton* each : _tiles->findChildren<QPushButton*>(QStringLiteral("studioGlyphTile")))
        if (each->property("category").toString() == category)
            return each;
    return nullptr;
}

QString StudioCatalogGlyphCard::tileGlyph(const QString& category) const
{
    QPushButton* found = tile(category);
    // A null string means that no tile exists for the category.
    return found ? found->property("glyph").toString() : QString();
}

void StudioCatalogGlyphCard::openPicker(const QString& category)
{
    // The window is the parent, not this card's tiles, so a redraw while the picker is open leaves
    // it alive. open() returns at once and the dialog deletes itself on closing.
    QPointer<StudioCatalogGlyphPicker> picker = new StudioCatalogGlyphPicker(_state, category, window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->open();
}
