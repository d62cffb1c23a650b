/*
 * Declares the tab widget that stacks a progress page and a scrolled page of cards over one shared
 * state.
 */
#pragma once

#include <QWidget>

class QProgressBar;
class QScrollArea;
class QStackedLayout;
class StudioCatalogDishSection;
class StudioCatalogGlyphCard;
class StudioCatalogUpsellCard;
class VisualIdentityStudioState;

// The studio's "Catalogue & Badges" tab: catalogue visuals, category glyphs and dish badges. It
// edits the studio's state only.
class StudioCatalogTab : public QWidget {
    Q_OBJECT

public:
    explicit StudioCatalogTab(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    bool showsProgress() const;
    StudioCatalogUpsellCard* upsellCard() const { return _upsell; }
    StudioCatalogGlyphCard* glyphCard() const { return _glyphs; }
    StudioCatalogDishSection* dishSection() const { return _dishes; }

private:
    // Held by reference and not owned: the state must outlive the tab, and the three cards receive
    // the same one.
    VisualIdentityStudioState& _state;
    QStackedLayout* _pages = nullptr;
    QWidget* _progress = nullptr;
    QScrollArea* _scroll = nullptr;
    StudioCatalogUpsellCard* _upsell = nullptr;
    StudioCatalogGlyphCard* _glyphs = nullptr;
    StudioCatalogDishSection* _dishes = nullptr;
};
