/*
 * Builds the dish list and keeps it in step with the studio's state, which holds the query, the
 * category, the visible count and the draft. User actions write to that state rather than to the
 * rows; its signals then call redraw(), which filters the products, cuts them to the visible count
 * and refreshes chips, rows and footer together. A catalogue change rebuilds the chips first,
 * because redraw() is what marks and styles them. redraw() ends in fitList(), which sizes the list
 * to its rows, and a change of width calls fitList() again since the wrapping of the pills decides
 * the row height.
 */
#include "views/restaurant/studio/studio_catalog_dishes.h"

#include <algorithm>

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "views/restaurant/studio/studio_catalog_dish_delegate.h"
#include "views/restaurant/studio/studio_catalog_dish_model.h"
#include "views/restaurant/studio/studio_catalog_filter.h"
#include "views/restaurant/studio/studio_catalog_look.h"
#include "views/restaurant/studio/studio_catalog_photo.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/widgets/cart_panel_support.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/literal_ampersands.h"
#include "views/widgets/product_image_widget_source.h"

using namespace CartViews;

// The state is held by reference and must outlive the section. The widgets are owned through their
// Qt parents, so the plain pointers kept in the members need no deletion.
StudioCatalogDishSection::StudioCatalogDishSection(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("studioDishSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    _head = new QGridLayout();
    _head->setSpacing(10);
    _headTexts = new QWidget(this);
    auto* texts = new QVBoxLayout(_headTexts);
    texts->setContentsMargins(0, 0, 0, 0);
    _title = StudioCatalogLook::boldText(QString(), 16, _headTexts);
    _title->setObjectName(QStringLiteral("studioDishHeader"));
    _title->setWordWrap(true);
    texts->addWidget(_title);
    texts->addWidget(StudioCatalogLook::mutedText(QStringLiteral("Attribuez un badge typographique (POPULAIRE, NOUVEAU, SIGNATURE, ÉPICÉ) ou "
                                                                 "importez une photo plat"),
                                                  _headTexts));
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("studioDishSearch"));
    _search->setPlaceholderText(QStringLiteral("Rechercher un plat..."));
    _search->setMinimumHeight(44);
    _search->setText(_state.productQuery());
    auto* lens = new QAction(_search);
    lens->setIcon(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 20));
    _search->addAction(lens, QLineEdit::LeadingPosition);
    _clear = new QAction(_search);
    _clear->setObjectName(QStringLiteral("studioDishSearchClear"));
    _clear->setToolTip(QStringLiteral("Effacer la recherche"));
    _clear->setIcon(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 20));
    _search->addAction(_clear, QLineEdit::TrailingPosition);
    // QLineEdit::clear() does not emit textEdited, so the connection below would miss it; the
    // state has to be told here.
    connect(_clear, &QAction::triggered, this, [this] {
        _search->clear();
        _state.setProductQuery(QString());
    });
    // textEdited fires for the user's typing only. The setText() in redraw() therefore does not
    // echo the query back into the state, as it would with textChanged.
    connect(_search, &QLineEdit::textEdited, this, [this](const QString& text) { _state.setProductQuery(text); });
    column->addLayout(_head);
    // Needs both _headTexts and _search to exist. _wide starts out true, so the two sit side by
    // side until a resize says otherwise.
    placeSearch();

    auto* chipScroll = new QScrollArea(this);
    chipScroll->setObjectName(QStringLiteral("studioDishChips"));
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(66);
    _chips = new QWidget(chipScroll);
    _chipRow = new QHBoxLayout(_chips);
    _chipRow->setContentsMargins(0, 0, 0, 8);
    _chipRow->setSpacing(8);
    chipScroll->setWidget(_chips);
    column->addWidget(chipScroll);

    _error = new QLabel(this);
    _error->setObjectName(QStringLiteral("studioDishError"));
    _error->setWordWrap(true);
    _error->setStyleSheet(QStringLiteral("color: #DC2626; font-weight: 600;"));
    _error->hide();
    column->addWidget(_error);

    _model = new StudioCatalogDishModel(this);
    _delegate = new StudioCatalogDishDelegate(this);
    _list = new QListView(this);
    _list->setObjectName(QStringLiteral("studioDishList"));
    _list->setModel(_model);
    _list->setItemDelegate(_delegate);
    // Holds because rowHeight() takes no index: one height serves every row, and the view can
    // measure a single row instead of all of them. A delegate with rows of differing heights would
    // need this off.
    _list->setUniformItemSizes(true);
    _list->setFrameShape(QFrame::NoFrame);
    // fitList() makes the list as tall as its rows, so there is nothing to scroll inside it.
    _list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setMouseTracking(true);
    _list->viewport()->setAutoFillBackground(false);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    column->addWidget(_list);
    // An empty text hides the label, so the same function both reports an error and clears it.
    const auto fail = [this](const QString& text) {
        _error->setText(text);
        _error->setVisible(!text.isEmpty());
    };
    connect(_delegate, &StudioCatalogDishDelegate::pillTapped, this, &StudioCatalogDishSection::chooseBadge);
    connect(_delegate, &StudioCatalogDishDelegate::thumbnailTapped, this, [this, fail](qint64 id) {
        // Clears the message of an earlier attempt before the import starts; the import gets the
        // same function to report its own.
        fail(QString());
        StudioCatalogPhoto::pickAndImport(this, _state, id, fail);
    });
    connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, this, [this] {
        // The delegate paints from its cached pixmaps, so a repaint alone would show the old
        // pictures. The whole cache goes, as the handler does not look at which image changed.
        _delegate->dropThumbnails();
        _list->viewport()->update();
    });

    _empty = new QWidget(this);
    _empty->setObjectName(QStringLiteral("studioDishEmpty"));
    auto* emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->setContentsMargins(0, 28, 0, 28);
    emptyColumn->addWidget(iconLabel(QStringLiteral("search"), 40, AppTheme::textMutedOf(this), _empty), 0, Qt::AlignHCenter);
    QLabel* emptyText = StudioCatalogLook::mutedText(QStringLiteral("Aucun plat ne correspond à votre recherche."), _empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    column->addWidget(_empty);

    _footer = new QWidget(this);
    _footer->setObjectName(QStringLiteral("studioDishFooter"));
    auto* footerRow = new QHBoxLayout(_footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->setSpacing(10);
    _counter = new QLabel(_footer);
    _counter->setObjectName(QStringLiteral("studioDishCounter"));
    _counter->setFont(figuresFont(font(), 14));
    _counter->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textMutedOf(this).name()));
    footerRow->addWidget(_counter, 1);
    _more = new QPushButton(QStringLiteral("Afficher plus (+40)"), _footer);
    _more->setObjectName(QStringLiteral("studioDishMore"));
    styleButton(_more, Qt::transparent, AppTheme::accentBlueOf(this), 44, AppTheme::accentBlueOf(this), true);
    // The step is added to the state's count, and redraw() caps the result. With 95 matches, a
    // count of 40 goes to 80; a count of 120 shows 95 rows and hides the footer.
    connect(_more, &QPushButton::clicked, this, [this] { _state.setVisibleProductCount(_state.visibleProductCount() + 40); });
    footerRow->addWidget(_more);
    _all = new QPushButton(_footer);
    _all->setObjectName(QStringLiteral("studioDishAll"));
    styleButton(_all, AppTheme::accentBlueOf(this), Qt::white, 44, std::nullopt, true);
    // _matching is read at the click, so it is the number of matches found by the latest redraw().
    connect(_all, &QPushButton::clicked, this, [this] { _state.setVisibleProductCount(_matching); });
    footerRow->addWidget(_all);
    column->addWidget(_footer);

    connect(&_state, &VisualIdentityStudioState::productListChanged, this, &StudioCatalogDishSection::redraw);
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioCatalogDishSection::redraw);
    // Fresh chips have no selected mark, pill style or minimum width until redraw() gives them
    // these, so the order matters here and in the first fill below.
    connect(&_state, &VisualIdentityStudioState::catalogChanged, this, [this] {
        redrawChips();
        redraw();
    });
    redrawChips();
    redraw();
}

// Finds a chip by its "category" property rather than its text, which may carry a glyph and
// altered ampersands. Returns null when no chip stands for the category, so callers must check.
QPushButton* StudioCatalogDishSection::chip(const QString& category) const
{
    for (QPushButton* each : _chips->findChildren<QPushButton*>(QStringLiteral("studioDishChip")))
        if (each->property("category").toString() == category && each->parent() == _chips)
            return each;
    return nullptr;
}

void StudioCatalogDishSection::redrawChips()
{
    while (QLayoutItem* item = _chipRow->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // takeAt() hands over the layout item but not its widget. Unparenting at once keeps
            // the old chip out of the findChildren() calls in chip() and redraw(), while
            // deleteLater() lets any event it is still handling finish.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const auto addChip = [this](const QString& text, const QString& category, const QString& glyph) {
        // Qt reads a single ampersand in a button's text as a shortcut mark, hence the converted
        // text for display; the accessible name keeps the words as they came, without the glyph.
        const QString shown = literalAmpersands(text);
        auto* button = new QPushButton(glyph.isEmpty() ? shown : CartViews::glyphBeforeWords(glyph, shown, QStringLiteral("  ")), _chips);
        button->setObjectName(QStringLiteral("studioDishChip"));
        button->setProperty("category", category);
        button->setAccessibleName(text);
        useIconFallback(button);
        button->setProperty("hasGlyph", !glyph.isEmpty());
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, [this, category] {
            // The first chip carries an empty category, which becomes no filter at all rather than
            // a search for products with an empty category.
            _state.setSelectedCategory(category.isEmpty() ? std::nullopt : std::optional<QString>(category));
        });
        _chipRow->addWidget(button);
    };
    addChip(QStringLiteral("Toutes les catégories"), QString(), QString());
    // "Tous" heads the catalogue's list; "Toutes les catégories" already stands for it.
    for (const QString& name : _state.categories())
        if (name != QStringLiteral("Tous"))
            addChip(name, name, _state.draft().iconForCategory(name).text());
    // Takes up the spare width, so that a few chips stay together at the left.
    _chipRow->addStretch(1);
}

// Edits a copy of the draft and hands it back whole; the rows follow through draftChanged, not
// from here.
void StudioCatalogDishSection::chooseBadge(qint64 productId, const QString& key)
{
    RestaurantVisualIdentity next = _state.draft();
    QMap<qint64, QString> badges = next.productBadges;
    // A dish holds at most one badge. If dish 7 has key "a", choosing "a" again removes the entry,
    // while "b" replaces it. Removing from a dish without a badge changes nothing in the map.
    if (key.isEmpty() || badges.value(productId) == key)
        badges.remove(productId);
    else
        badges.insert(productId, key);
    next.productBadges = badges;
    _state.setDraft(next);
}

void StudioCatalogDishSection::redraw()
{
    const QList<Product> matching = StudioCatalogFilter::matching(_state.products(), _state.productQuery(), _state.selectedCategory());
    _matching = int(matching.size());
    // Keeps the count between 0 and the number of matches: 95 matches and a visible count of 40
    // give 40, while 12 matches give 12.
    const int shown = std::min(_matching, std::max(0, _state.visibleProductCount()));
    _title->setText(QStringLiteral("Badges Merchandising & Visuels Plats (") + QString::number(_matching) + QStringLiteral(")"));
    // setText() moves the cursor to the end, so it runs only when the state's query differs from
    // the field, not after each typed letter.
    if (_search->text() != _state.productQuery())
        _search->setText(_state.productQuery());
    _clear->setVisible(!_state.productQuery().isEmpty());

    const QColor primary = QColor::fromRgba(_state.draft().primaryColor());
    const QColor ink = QColor::fromRgba(KavriColorUtils::contrastInkOn(_state.draft().primaryColor()));
    // No category becomes an empty string, which equals the property of the "Toutes les
    // catégories" chip and so selects it.
    const QString selected = _state.selectedCategory().value_or(QString());
    for (QPushButton* each : _chips->findChildren<QPushButton*>(QStringLiteral("studioDishChip"))) {
        const bool on = each->property("category").toString() == selected;
        each->setProperty("selected", on);
        StudioCatalogLook::stylePill(each, on, primary, ink, 44);
        // The row scrolls sideways: a chip keeps its whole name, in the bold face of the chosen
        // chip, and its glyph (drawn in the icon font, wider than the text font measures it),
        // rather than shrinking to the row's width.
        each->setMinimumWidth(0);
        // Applies the style just set, so that the font read next is the one the chip will be drawn
        // with.
        each->ensurePolished();
        QFont bold = each->font();
        bold.setBold(true);
        // Extra width of the bold face. A text of 100 px that needs 108 px in bold gives 8; with a
        // size hint of 130 the chip gets at least 146 px, or 162 with a glyph. An already bold
        // chip gives 0.
        const int growth = QFontMetrics(bold).horizontalAdvance(each->text()) - each->fontMetrics().horizontalAdvance(each->text());
        each->setMinimumWidth(each->sizeHint().width() + std::max(0, growth) + (each->property("hasGlyph").toBool() ? 24 : 8));
    }

    _model->setRows(matching.mid(0, shown), _state.draft().productBadges);
    _list->setVisible(shown > 0);
    _empty->setVisible(shown == 0);
    _footer->setVisible(shown < _matching);
    _counter->setText(StudioCatalogFilter::counterText(shown, _matching));
    _all->setText(QStringLiteral("Tout afficher (") + QString::number(_matching) + QStringLiteral(")"));
    fitList();
}

// Sets the list's fixed height from its row count, so it must run after the model has its rows and
// whenever the width changes.
void StudioCatalogDishSection::fitList()
{
    // Has to come before rowHeight(), which depends on this width. The floor of 200 covers a list
    // that is still very narrow.
    _delegate->setRowWidth(std::max(200, _list->width()));
    // Counts at least one row, so an empty list still gets a valid height. For example, 40 rows of
    // 150 px make 6002 px.
    _list->setFixedHeight(std::max(1, _model->rowCount()) * _delegate->rowHeight() + 2);
    // Makes the view lay its rows out again instead of keeping positions from the former width.
    _list->doItemsLayout();
}

void StudioCatalogDishSection::placeSearch()
{
    // removeWidget() only takes the widgets out of the grid; they stay children of the section and
    // can be placed again.
    _head->removeWidget(_headTexts);
    _head->removeWidget(_search);
    if (_wide) {
        _search->setFixedWidth(250);
        _head->addWidget(_headTexts, 0, 0);
        _head->addWidget(_search, 0, 1, Qt::AlignTop);
    } else {
        // setFixedWidth() in the other branch set both the minimum and the maximum, so both must
        // be lifted for the field to fill its own line.
        _search->setMinimumWidth(0);
        _search->setMaximumWidth(QWIDGETSIZE_MAX);
        _head->addWidget(_headTexts, 0, 0);
        _head->addWidget(_search, 1, 0);
    }
}

void StudioCatalogDishSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= 540;
    // The grid is rearranged only when the width crosses 540 px, not at each step of a resize.
    if (wide != _wide) {
        _wide = wide;
        placeSearch();
    }
    // fitList() changes the list's height and with it possibly the section's. Reacting to width
    // alone keeps such a resize from starting another fit.
    if (event->size().width() != event->oldSize().width())
        fitList();
}
