/*
 * Keeps the preview in step with the studio state: it marks the chosen mock-up and orientation and
 * hands the canvas the products to draw. A click on a segment writes to the state and marks
 * nothing itself; the state's signals lead to _refresh(), which reads everything again and updates
 * label, segments and canvas together. Products come from the catalogue provider once a show event
 * has found one, and from the state before that or when the catalogue is empty. Colours take a
 * separate path, _restyle(), run at construction and on palette changes.
 */
#include "views/restaurant/studio/studio_preview_panel.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/catalog_provider.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_preview_canvas.h"
#include "views/restaurant/studio/studio_preview_content.h"
#include "views/restaurant/studio/studio_preview_segment.h"
#include "views/restaurant/studio/studio_state.h"

namespace {

// Writes the alpha too, as #AARRGGBB, a form Qt style sheets read; the plain name() would drop it.
QString css(const QColor& c)
{
    return c.name(QColor::HexArgb);
}

} // namespace

StudioPreviewPanel::StudioPreviewPanel(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("StudioPreviewPanel"));
    // A QWidget subclass needs this attribute for a style sheet to paint its background. The
    // object name set above is what the selector in _restyle() matches.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* dot = new QWidget(this);
    dot->setObjectName(QStringLiteral("studioPreviewDot"));
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: #15803D; border-radius: 4px;"));
    _title = new QLabel(QStringLiteral("APERÇU EN DIRECT"), this);
    _frameLabel = new QLabel(this);
    _frameLabel->setObjectName(QStringLiteral("studioPreviewFrameLabel"));
    _frameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleRow->addWidget(dot);
    titleRow->addWidget(_title);
    titleRow->addStretch(1);
    titleRow->addWidget(_frameLabel);
    column->addLayout(titleRow);

    // The order has to follow the values of StudioPreviewMode, because _refresh() compares a
    // segment's index with int(mode).
    const struct {
        const char* label;
        StudioPreviewMode mode;
    } modes[] = {{"Accueil Borne", StudioPreviewMode::attract},
                 {"Catalogue Menu", StudioPreviewMode::catalog},
                 {"Écran TV", StudioPreviewMode::tv}};
    for (const auto& m : modes) {
        auto* segment = new StudioPreviewSegment(QString::fromUtf8(m.label), QString());
        // A copy for the lambda, which outlives this local table.
        const StudioPreviewMode mode = m.mode;
        connect(segment, &QAbstractButton::clicked, this, [this, mode] { _state.setPreviewMode(mode); });
        _modes << segment;
    }
    _modeBar = _bar(_modes, 36);
    _modeBar->setObjectName(QStringLiteral("studioPreviewModes"));
    column->addWidget(_modeBar);

    auto* portrait = new StudioPreviewSegment(QStringLiteral("9:16 Totem"), QStringLiteral("smartphone"));
    auto* landscape = new StudioPreviewSegment(QStringLiteral("16:9 Paysage"), QStringLiteral("smartphone"), true);
    connect(portrait, &QAbstractButton::clicked, this, [this] { _state.setLandscapePreview(false); });
    connect(landscape, &QAbstractButton::clicked, this, [this] { _state.setLandscapePreview(true); });
    // Portrait comes first: _refresh() reaches the two by index, 0 for portrait and 1 for
    // landscape.
    _orientations << portrait << landscape;
    _orientationBar = _bar(_orientations, 32);
    _orientationBar->setObjectName(QStringLiteral("studioPreviewOrientation"));
    column->addWidget(_orientationBar);

    _canvas = new StudioPreviewCanvas(state, this);
    column->addWidget(_canvas, 1);

    // Connected once the segments and the canvas exist, since _refresh() uses them without
    // checking for null.
    connect(&state, &VisualIdentityStudioState::draftChanged, this, &StudioPreviewPanel::_refresh);
    connect(&state, &VisualIdentityStudioState::textChanged, this, &StudioPreviewPanel::_refresh);
    connect(&state, &VisualIdentityStudioState::previewChanged, this, &StudioPreviewPanel::_refresh);
    connect(&state, &VisualIdentityStudioState::catalogChanged, this, &StudioPreviewPanel::_refresh);
    _restyle();
    _refresh();
}

// The segments arrive without a parent; the bar becomes their owner, and the equal stretch shares
// its width between them. The margin of 1 keeps them off the border that the style sheet draws
// around the bar.
QWidget* StudioPreviewPanel::_bar(const QList<StudioPreviewSegment*>& segments, int height)
{
    auto* bar = new QWidget(this);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(height);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    for (StudioPreviewSegment* segment : segments) {
        segment->setParent(bar);
        row->addWidget(segment, 1);
    }
    return bar;
}

void StudioPreviewPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The provider is looked up from this widget at show time, and again at a later show if none
    // was found.
    _followCatalog();
}

void StudioPreviewPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Our own style sheet changes the palette too.
    if (event->type() == QEvent::PaletteChange && !_restyling)
        _restyle();
}

void StudioPreviewPanel::_followCatalog()
{
    // Already connected: a second connection would run _refresh() twice for each change. The
    // QPointer reads null once the provider is destroyed, so the next show looks for one again.
    if (_catalog)
        return;
    RootHolders* holders = RootHolders::of(this);
    if (!holders)
        return;
    _catalog = &holders->catalog();
    connect(_catalog, &CatalogProvider::changed, this, &StudioPreviewPanel::_refresh);
    _refresh();
}

void StudioPreviewPanel::_restyle()
{
    // Setting the sheet can send a PaletteChange back to changeEvent(). The flag keeps that from
    // calling this method over and over, and the rollback resets it on return.
    const QScopedValueRollback guard(_restyling, true);
    const QColor border = AppTheme::borderOf(this);
    setStyleSheet(QStringLiteral("#StudioPreviewPanel { background: %1; }"
                                 "#studioPreviewModes, #studioPreviewOrientation { background: %2; border: 1px solid %3;"
                                 " border-radius: 9px; }")
                      .arg(css(AppTheme::tableHeaderOf(this)), css(AppTheme::surfaceOf(this)), css(border)));
    _title->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; font-size: 13px;").arg(css(AppTheme::textOf(this))));
    _frameLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(css(AppTheme::textMutedOf(this))));
    const QColor muted = AppTheme::textMutedOf(this);
    for (StudioPreviewSegment* segment : std::as_const(_modes))
        segment->setLook({StudioLook::accent(this), Qt::white, muted});
    const QColor blue = AppTheme::accentBlueOf(this);
    // The current orientation gets a 16 % tint of the blue under blue ink, lighter than the
    // current mode, which has the accent under white.
    QColor tint = blue;
    tint.setAlphaF(0.16f);
    for (StudioPreviewSegment* segment : std::as_const(_orientations))
        segment->setLook({tint, blue, muted});
}

void StudioPreviewPanel::_refresh()
{
    const StudioPreviewMode mode = _state.previewMode();
    const bool landscape = _state.landscapePreview();
    _frameLabel->setText(StudioPreviewContent::frameLabel(mode, landscape));
    for (int i = 0; i < _modes.size(); ++i)
        _modes.at(i)->setCurrent(i == int(mode));
    _orientations.at(0)->setCurrent(!landscape);
    _orientations.at(1)->setCurrent(landscape);
    // The calling board has a single format, so the orientation bar is hidden in that mode. The
    // choice stays in the state and applies again when the user returns to a kiosk mock-up.
    _orientationBar->setVisible(mode != StudioPreviewMode::tv);
    // Only the first four are drawn. Keeping no share of the holder's list spares it a copy of
    // the whole catalogue at each product it changes in place (the live stock does often).
    const QList<Product>& held = _catalog ? _catalog->productList() : _state.products();
    // An empty catalogue counts as no catalogue: the state's products step in.
    const QList<Product>& source = held.isEmpty() ? _state.products() : held;
    QList<Product> shown;
    shown.reserve(4);
    // A list of 120 products gives the canvas 4, a list of 2 gives it 2, and an empty one gives it
    // an empty list.
    for (qsizetype i = 0; i < std::min<qsizetype>(4, source.size()); ++i)
        shown.append(source.at(i));
    _canvas->setPreviewProducts(shown);
}
