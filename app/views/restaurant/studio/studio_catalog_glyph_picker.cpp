/*
 * Shows a dialog of pictogram tiles for one category and writes the choice straight into the
 * studio's draft. The constructor makes a tile for each entry of choices() and marks the one the
 * draft already names. A click on a tile goes to choose(), which stores the key with an "icon:"
 * prefix, while "Automatique" goes to chooseAutomatic(), which drops the category's entry. Both
 * copy the draft, change that one entry, hand the copy back with setDraft() and then accept the
 * dialog.
 */
#include "views/restaurant/studio/studio_catalog_glyph_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. Its order is the order of the tiles.
const QList<StudioCatalogGlyphPicker::Choice>& StudioCatalogGlyphPicker::choices()
{
    // Each key names its tile's object, selects the icon through iconFromKey() and ends up in the
    // draft. After a key is renamed, a draft holding the former one would no longer mark any tile.
    static const QList<Choice> all = {
        {QStringLiteral("burger"), QStringLiteral("Burgers & Sandwichs")},
        {QStringLiteral("tacos"), QStringLiteral("Tacos, Wraps & Kebab")},
        {QStringLiteral("pizza"), QStringLiteral("Pizzas & Italien")},
        {QStringLiteral("grill"), QStringLiteral("Grillades & Viandes")},
        {QStringLiteral("combo"), QStringLiteral("Menus & Formules")},
        {QStringLiteral("salad"), QStringLiteral("Salades, Poke & Bowls")},
        {QStringLiteral("seafood"), QStringLiteral("Poissons & Sushi")},
        {QStringLiteral("starter"), QStringLiteral("Entrées & Soupes")},
        {QStringLiteral("tapas"), QStringLiteral("Frites, Tapas & Snacks")},
        {QStringLiteral("dining"), QStringLiteral("Plats Cuisinés")},
        {QStringLiteral("drinks"), QStringLiteral("Boissons & Cocktails")},
        {QStringLiteral("coffee"), QStringLiteral("Café & Boissons Chaudes")},
        {QStringLiteral("bakery"), QStringLiteral("Boulangerie & Viennoiseries")},
        {QStringLiteral("dessert"), QStringLiteral("Desserts & Glaces")},
    };
    return all;
}

// The base class is initialised before _state, so the title bar's colour comes from the parameter.
// The state is kept by reference and must outlive the dialog. Colours and the current choice are
// read once here; the dialog does not follow later changes of the draft.
StudioCatalogGlyphPicker::StudioCatalogGlyphPicker(VisualIdentityStudioState& state, const QString& category, QWidget* parent)
    : PosDialogShell({QStringLiteral("Pictogramme pour « ") + category + QStringLiteral(" »"), QString(), QStringLiteral("tune"),
                      QColor::fromRgba(state.draft().primaryColor()), 640, std::nullopt, true},
                     parent)
    , _state(state)
    , _category(category)
{
    setObjectName(QStringLiteral("studioGlyphPicker"));
    const QColor primary = QColor::fromRgba(state.draft().primaryColor());
    // Empty when the category has no entry; no tile is then marked as current.
    const QString current = state.draft().categoryEmojis.value(category);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* flow = new ComboBuilderFlowLayout(body, 10);
    flow->setContentsMargins(18, 14, 18, 14);
    for (const Choice& choice : choices()) {
        auto* tile = new QPushButton(body);
        tile->setObjectName(QStringLiteral("studioGlyph_") + choice.key);
        tile->setAccessibleName(choice.label);
        tile->setFixedSize(140, 96);
        auto* stack = new QVBoxLayout(tile);
        stack->setContentsMargins(6, 8, 6, 8);
        stack->setSpacing(4);
        QLabel* glyph = iconLabel(RestaurantVisualIdentity::iconFromKey(choice.key).name, 30, primary, tile);
        // The glyph and the caption lie on top of the button. Without this attribute on both, they
        // would be the widgets under the pointer instead of the tile.
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(glyph, 0, Qt::AlignHCenter);
        auto* caption = new QLabel(choice.label, tile);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600; background: transparent; border: none;")
                                   .arg(AppTheme::textOf(this).name()));
        stack->addWidget(caption, 1);
        // The stored form includes the prefix: the "pizza" tile is current when the draft holds
        // "icon:pizza". A value without the prefix marks no tile.
        const bool on = current == QStringLiteral("icon:") + choice.key;
        tile->setProperty("current", on);
        tile->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 12px; padding: 4px; } QPushButton:focus { border: 2px solid %5; }")
                                .arg(on ? colourText(withAlpha(primary, 0.12)) : colourText(AppTheme::tableHeaderOf(this)),
                                     AppTheme::textOf(this).name(), on ? QStringLiteral("2") : QStringLiteral("1"),
                                     on ? primary.name() : AppTheme::borderOf(this).name(), AppTheme::accentBlueOf(this).name()));
        // The click handler captures its own copy of the key, so each tile keeps the key of its
        // turn in the loop.
        const QString key = choice.key;
        connect(tile, &QPushButton::clicked, this, [this, key] { choose(key); });
        flow->addWidget(tile);
        _tiles.append(tile);
    }
    scroll->setWidget(body);
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(18, 10, 18, 10);
    _automatic = new QPushButton(QStringLiteral("Automatique"), footer);
    _automatic->setObjectName(QStringLiteral("studioGlyphAutomatic"));
    styleButton(_automatic, Qt::transparent, AppTheme::accentBlueOf(this), 48, AppTheme::borderOf(this), true);
    connect(_automatic, &QPushButton::clicked, this, &StudioCatalogGlyphPicker::chooseAutomatic);
    auto* close = new QPushButton(QStringLiteral("Fermer"), footer);
    close->setObjectName(QStringLiteral("studioGlyphClose"));
    styleButton(close, AppTheme::tableHeaderOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this));
    // The draft changes only in the two choose methods, so closing here has nothing to undo.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(_automatic);
    row->addStretch(1);
    row->addWidget(close);
    setFooter(footer);
}

// The search goes through nested children, as the tiles sit inside the scroll area's body. A key
// that is not among the choices gives null.
QPushButton* StudioCatalogGlyphPicker::tile(const QString& key) const
{
    return findChild<QPushButton*>(QStringLiteral("studioGlyph_") + key);
}

// insert() replaces any earlier pictogram of this category and leaves the other categories as they
// are.
void StudioCatalogGlyphPicker::choose(const QString& key)
{
    RestaurantVisualIdentity next = _state.draft();
    QMap<QString, QString> glyphs = next.categoryEmojis;
    glyphs.insert(_category, QStringLiteral("icon:") + key);
    next.categoryEmojis = glyphs;
    _state.setDraft(next);
    // Comes last, so the draft already holds the choice when the dialog reports that it was
    // accepted.
    accept();
}

// Takes the entry out rather than storing an empty value, so the category reads as one that was
// never given a pictogram. Without an entry the map stays the same, yet the draft is still set and
// the dialog accepted.
void StudioCatalogGlyphPicker::chooseAutomatic()
{
    RestaurantVisualIdentity next = _state.draft();
    QMap<QString, QString> glyphs = next.categoryEmojis;
    glyphs.remove(_category);
    next.categoryEmojis = glyphs;
    _state.setDraft(next);
    accept();
}
