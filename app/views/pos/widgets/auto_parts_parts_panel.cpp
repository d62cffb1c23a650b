/*
 * Shows the parts of the active vehicle with their filters, or a prompt while no vehicle is
 * chosen. The controls hold no data of their own: a click or keystroke writes to the lookup state,
 * whose change signal schedules redraw(), and redraw() sets the widgets from the state. An online
 * search follows the same path, since its handler puts the groups found into the state and the
 * list follows. The pages and chips are found by index, so the order in which they are built
 * matters.
 */
#include "views/pos/widgets/auto_parts_parts_panel.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "providers/catalog_provider.h"
#include "views/pos/widgets/auto_parts_empty_vehicle_prompt.h"
#include "views/pos/widgets/auto_parts_group_card_list.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_filter.h"
#include "views/pos/widgets/auto_parts_panel_look.h"
#include "views/widgets/cart_panel_support.h"

using AutoPartsPanelLook::Fill;

namespace {
// These are page indexes of `_pages` and must follow the order of the addWidget() calls in the
// constructor.
enum Page { PromptPage, PanelPage };
// Page indexes of `_body`, in the order buildBody() adds them.
enum BodyPage { LoadingBody, ListBody, EmptyBody };
} // namespace

// redraw() uses the header and body widgets without null checks, so both are built before the
// signals are connected and the first redraw runs.
AutoPartsPartsPanel::AutoPartsPartsPanel(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _redraw(this, [this] { redraw(); })
{
    setObjectName(QStringLiteral("AutoPartsPartsPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    _pages->addWidget(new AutoPartsEmptyVehiclePrompt(state, _pages));
    auto* panel = new QWidget(_pages);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    column->addWidget(buildBody(), 1);
    _pages->addWidget(panel);
    outer->addWidget(_pages);

    connect(&state, &AutoPartsLookupState::changed, this, [this] { _redraw.schedule(); });
    // Stock matches depend on the catalogue's products, so a change there can alter the counter
    // and the list even when the lookup state stays the same.
    connect(&state.catalog(), &CatalogProvider::changed, this, [this] { _redraw.schedule(); });
    redraw();
}

// Creates the filter line and the category chips. The stock button's text, the chip colours and
// the selected marks are left to redraw().
QWidget* AutoPartsPartsPanel::buildHeader()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    _filter = AutoPartsPanelLook::field(QStringLiteral("autoPartsPartFilter"),
                                        QStringLiteral("Filtrer les pièces de ce véhicule (ex: Plaquettes, Filtre)..."), header);
    connect(_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        // redraw() copies the state's text into the field, which fires this signal again; the
        // comparison stops that echo from going back to the state.
        if (text != _state.partFilter())
            _state.setPartFilter(text);
    });
    // Typing only narrows the groups already loaded, while Enter sends the text to the online
    // search. Blank text does nothing here.
    connect(_filter, &QLineEdit::returnPressed, this, [this] {
        if (!_filter->text().trimmed().isEmpty())
            searchOnline(_filter->text().trimmed());
    });
    line->addWidget(_filter, 1);

    _searchButton = AutoPartsPanelLook::button(QStringLiteral("Chercher Réf."), QStringLiteral("travel_explore"), AppTheme::accentBlueOf(this),
                                               Fill::Solid, 46, header);
    _searchButton->setObjectName(QStringLiteral("autoPartsSearchReference"));
    // Unlike Enter, a click with a blank field asks for tab 2 instead.
    connect(_searchButton, &QPushButton::clicked, this, [this] {
        const QString text = _filter->text().trimmed();
        if (text.isEmpty())
            emit _state.tabRequested(2);
        else
            searchOnline(text);
    });
    line->addWidget(_searchButton);

    _stockToggle = new QPushButton(header);
    _stockToggle->setObjectName(QStringLiteral("autoPartsOnlyInStock"));
    _stockToggle->setCheckable(true);
    CartViews::useIconFallback(_stockToggle);
    // A checkable button has already flipped itself when this runs. The state is flipped from its
    // own value, and redraw() then sets the check mark from the state.
    connect(_stockToggle, &QPushButton::clicked, this, [this] { _state.setOnlyInStock(!_state.onlyInStock()); });
    line->addWidget(_stockToggle);
    column->addLayout(line);

    auto* chips = new QScrollArea(header);
    chips->setObjectName(QStringLiteral("autoPartsCategoryChips"));
    chips->setFrameShape(QFrame::NoFrame);
    chips->setWidgetResizable(true);
    chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chips->setFixedHeight(58);
    auto* strip = new QWidget(chips);
    strip->setAttribute(Qt::WA_TranslucentBackground);
    _chipRow = new QHBoxLayout(strip);
    _chipRow->setContentsMargins(0, 0, 0, 0);
    _chipRow->setSpacing(8);
    const QStringList categories = AutoPartsPanelFilter::categoryChips();
    // The chips must take layout positions 0 to n-1, because redraw() pairs each category with
    // itemAt(i). The stretch therefore comes after them.
    for (int i = 0; i < categories.size(); ++i) {
        auto* chip = new QPushButton(AutoPartsPanelLook::buttonText(categories.at(i)), strip);
        chip->setObjectName(QStringLiteral("autoPartsCategory_%1").arg(i));
        AutoPartsPanelLook::keepWholeText(chip);
        const QString category = categories.at(i);
        connect(chip, &QPushButton::clicked, this, [this, category] { _state.setSelectedCategory(category); });
        _chipRow->addWidget(chip);
    }
    _chipRow->addStretch(1);
    chips->setWidget(strip);
    // QScrollArea::setWidget() turns background filling on for its widget, so it's turned off
    // after that call to keep the strip transparent.
    strip->setAutoFillBackground(false);
    chips->viewport()->setAutoFillBackground(false);
    column->addWidget(chips);
    return header;
}

// Builds the three pages between which redraw() chooses: a busy bar, the card list and a message
// with a button to search wider.
QWidget* AutoPartsPartsPanel::buildBody()
{
    _body = new QStackedWidget(this);
    auto* loading = new QWidget(_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* ring = new QProgressBar(loading);
    ring->setObjectName(QStringLiteral("autoPartsPanelLoading"));
    // An empty range makes the bar show endless activity instead of a percentage.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedWidth(180);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(ring, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    _body->addWidget(loading);

    _list = new AutoPartsGroupCardList(_state, _body);
    _body->addWidget(_list);

    auto* empty = new QWidget(_body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(12);
    _emptyText = new QLabel(empty);
    _emptyText->setObjectName(QStringLiteral("autoPartsPanelEmpty"));
    _emptyText->setAlignment(Qt::AlignCenter);
    _emptyText->setWordWrap(true);
    _emptyText->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    // Starts without text because redraw() writes the searched words into it.
    _widenButton = AutoPartsPanelLook::button(QString(), QStringLiteral("travel_explore"), AppTheme::accentBlueOf(this), Fill::Outline, 48, empty);
    _widenButton->setObjectName(QStringLiteral("autoPartsWidenSearch"));
    // Called without an argument, so the search uses the filter text held in the state.
    connect(_widenButton, &QPushButton::clicked, this, [this] { searchOnline(); });
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(_emptyText);
    emptyColumn->addWidget(_widenButton, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    _body->addWidget(empty);
    return _body;
}

// Brings the whole panel in line with the state. It stops early without a vehicle, then updates
// the header, and last picks one body page: loading first, then the list if any group passes the
// filters, else the message.
void AutoPartsPartsPanel::redraw()
{
    if (!_state.activeVehicle()) {
        _pages->setCurrentIndex(PromptPage);
        return;
    }
    _pages->setCurrentIndex(PanelPage);
    // Setting the text moves the cursor to the end, so it's done only on a difference; otherwise
    // typing in the middle of a word would lose its place.
    if (_filter->text() != _state.partFilter())
        _filter->setText(_state.partFilter());

    const bool only = _state.onlyInStock();
    const QColor green = AppTheme::primaryGreenOf(this);
    _stockToggle->setChecked(only);
    _stockToggle->setText(CartViews::iconText(only ? QStringLiteral("check_box") : QStringLiteral("check_box_outline_blank")) + QStringLiteral("  ")
                          + QStringLiteral("En stock (%1)").arg(AutoPartsPanelFilter::inStockGroupCount(_state)));
    CartViews::styleButton(_stockToggle, only ? CartViews::withAlpha(green, 0.14) : AppTheme::cardOf(this), only ? green : AppTheme::textOf(this), 46,
                           only ? green : AppTheme::borderOf(this), true);

    const QStringList categories = AutoPartsPanelFilter::categoryChips();
    for (int i = 0; i < categories.size(); ++i) {
        auto* chip = qobject_cast<QPushButton*>(_chipRow->itemAt(i)->widget());
        const bool selected = categories.at(i) == _state.selectedCategory();
        CartViews::styleButton(chip, selected ? AppTheme::accentBlueOf(this) : AppTheme::cardOf(this),
                               selected ? QColor(Qt::white) : AppTheme::textOf(this), 40, selected ? AppTheme::accentBlueOf(this) : AppTheme::borderOf(this),
                               selected);
        chip->setProperty("selected", selected);
    }
    updateSearchButton();

    // The header is already up to date here, so filters and chips follow the state during a load
    // too.
    if (_state.isLoading()) {
        _body->setCurrentIndex(LoadingBody);
        return;
    }
    const QList<CompatiblePartGroup> shown = AutoPartsPanelFilter::visibleGroups(_state);
    if (!shown.isEmpty()) {
        _list->setGroups(shown);
        _body->setCurrentIndex(ListBody);
        return;
    }
    // Empties the hidden list, so it doesn't keep the cards of an earlier result.
    _list->setGroups({});
    const QString text = _state.partFilter().trimmed();
    // Only a text filter gives something to search for. With "disque" and no match the button
    // offers that word; with a blank filter it's hidden.
    if (text.isEmpty()) {
        _emptyText->setText(QStringLiteral("Aucune pièce dans cette catégorie."));
        _widenButton->hide();
    } else {
        _emptyText->setText(QStringLiteral("Aucune pièce trouvée pour \"%1\"").arg(text));
        _widenButton->setText(CartViews::iconBeforeWords(QStringLiteral("travel_explore"),
                              QStringLiteral("Chercher \"%1\" dans le catalogue élargi").arg(text), QStringLiteral("  ")));
        // Disabled during a search, so that a second one can't be started from here.
        _widenButton->setEnabled(!_state.isSearchingOnline());
        _widenButton->show();
    }
    _body->setCurrentIndex(EmptyBody);
}

// Kept apart from redraw() because the label depends on the panel's width as well as on the state.
// The words shorten below narrowWidth, and the button is disabled while a search runs.
void AutoPartsPartsPanel::updateSearchButton()
{
    const bool narrow = width() < narrowWidth;
    const bool busy = _state.isSearchingOnline();
    const QString icon = busy ? QStringLiteral("hourglass_top") : QStringLiteral("travel_explore");
    _searchButton->setText(CartViews::iconBeforeWords(icon, narrow ? QStringLiteral("Réf.") : QStringLiteral("Chercher Réf."), QStringLiteral("  ")));
    _searchButton->setEnabled(!busy);
}

// Only the search button's label depends on the width, so a resize doesn't need a full redraw.
void AutoPartsPartsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateSearchButton();
}

// Takes the given query, or the state's filter text when none is given, and trims it: "  filtre "
// searches "filtre". Blank text or no active vehicle ends the call before any flag changes.
void AutoPartsPartsPanel::searchOnline(const std::optional<QString>& query)
{
    const QString text = query.value_or(_state.partFilter()).trimmed();
    if (text.isEmpty() || !_state.activeVehicle())
        return;
    // Disables the search buttons at the next redraw. The handler below must clear it on success
    // and on failure alike, or they would stay disabled.
    _state.setSearchingOnline(true);
    _state.setErrorMessage(std::nullopt);
    AutoPartsLookupState* state = &_state;
    // The watcher lives with the state, not the panel: the answer belongs to the dialog.
    auto* watcher = new QFutureWatcher<WebPartSearchResponse>(state);
    // The state is also the context object, so the handler can't run after the state is destroyed.
    // It captures no panel pointer for the same reason.
    connect(watcher, &QFutureWatcher<WebPartSearchResponse>::finished, state, [state, watcher] {
        watcher->deleteLater();
        if (state->isClosed())
            return;
        QList<CompatiblePartGroup> found;
        try {
            // result() throws if the search failed. The busy flag is then cleared, and the groups
            // and the chosen category stay as they were.
            found = watcher->future().result().results;
        } catch (...) {
            state->setSearchingOnline(false);
            return;
        }
        state->setSearchingOnline(false);
        // A group found online may belong to another category than the selected one and would be
        // hidden by it.
        state->setSelectedCategory(AutoPartsPanelFilter::allCategories());
        // Compared with the groups listed when the answer arrives, so repeating a search doesn't
        // add the same ids twice.
        state->prependPartGroups(AutoPartsPanelFilter::newGroups(found, state->partGroups()));
        state->sounds().playBeep();
    });
    // Started after the handler is connected, so that an answer that is ready at once is still
    // received.
    watcher->setFuture(_state.parts().searchPartsOnInternet(text, _state.activeVehicle()));
}
