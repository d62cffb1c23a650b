/*
 * Switches between a busy page and a scrolling page of three cards, following the state's loading
 * flag. The cards are built once and given the same state, so they stay alive, and their accessors
 * valid, while the busy page shows.
 */
#include "views/restaurant/studio/studio_catalog_tab.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "views/restaurant/studio/studio_catalog_dishes.h"
#include "views/restaurant/studio/studio_catalog_glyphs.h"
#include "views/restaurant/studio/studio_catalog_upsell.h"
#include "views/restaurant/studio/studio_state.h"

StudioCatalogTab::StudioCatalogTab(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("StudioCatalogTab"));
    _pages = new QStackedLayout(this);

    _progress = new QWidget(this);
    _progress->setObjectName(QStringLiteral("studioCatalogProgress"));
    auto* center = new QVBoxLayout(_progress);
    auto* bar = new QProgressBar(_progress);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(220);
    bar->setAccessibleName(QStringLiteral("Chargement du catalogue"));
    center->addStretch(1);
    center->addWidget(bar, 0, Qt::AlignCenter);
    center->addStretch(1);
    _pages->addWidget(_progress);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("studioCatalogScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    // With the body resized to the viewport and no horizontal bar, the cards have to wrap or
    // shrink to the width they get.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(_scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    _upsell = new StudioCatalogUpsellCard(_state, body);
    column->addWidget(_upsell);
    _glyphs = new StudioCatalogGlyphCard(_state, body);
    column->addWidget(_glyphs);
    _dishes = new StudioCatalogDishSection(_state, body);
    column->addWidget(_dishes);
    // Spare height goes below the cards instead of stretching them.
    column->addStretch(1);
    _scroll->setWidget(body);
    _pages->addWidget(_scroll);

    const auto follow = [this] { _pages->setCurrentWidget(_state.isLoading() ? _progress : static_cast<QWidget*>(_scroll)); };
    connect(&_state, &VisualIdentityStudioState::loadingChanged, this, follow);
    // The signal only reports later changes, so the first page is chosen here from the flag as it
    // stands.
    follow();
}

bool StudioCatalogTab::showsProgress() const
{
    return _pages->currentWidget() == _progress;
}
