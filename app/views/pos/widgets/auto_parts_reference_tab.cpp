/*
 * Builds the reference search tab and keeps it in step with the shared AutoPartsLookupState.
 * Typing writes the text to the state, while Enter, the button and the chips start
 * AutoPartsReferenceSearch::run(), which reports back through the same state. Changes of the state
 * or the catalog schedule a redraw, and redraw() derives the field text, the button and the
 * visible body page from the state alone. The tab therefore holds no search result of its own.
 */
#include "views/pos/widgets/auto_parts_reference_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/catalog_provider.h"
#include "views/pos/widgets/auto_parts_group_card_list.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_look.h"
#include "views/pos/widgets/auto_parts_reference_search.h"
#include "views/widgets/cart_panel_support.h"

namespace {
// Indexes into the _body stack. Their order must match the order of the addWidget() calls in
// buildBody(), or redraw() would show the wrong page.
enum BodyPage { SearchingBody, ResultsBody, WelcomeBody };
} // namespace

AutoPartsReferenceTab::AutoPartsReferenceTab(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _redraw(this, [this] { redraw(); })
{
    setObjectName(QStringLiteral("AutoPartsReferenceTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(10);
    column->addWidget(buildSearchBar());
    column->addWidget(buildQuickAccess());
    column->addWidget(buildBody(), 1);
    connect(&state, &AutoPartsLookupState::changed, this, [this] { _redraw.schedule(); });
    connect(&state.catalog(), &CatalogProvider::changed, this, [this] { _redraw.schedule(); });
    // The first redraw is direct, so the right page is chosen before any change arrives. It must
    // follow the three build calls, since it uses the field, the button, the stack and the list
    // they create.
    redraw();
}

QWidget* AutoPartsReferenceTab::buildSearchBar()
{
    auto* bar = new QWidget(this);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    _field = AutoPartsPanelLook::field(QStringLiteral("autoPartsReferenceField"),
                                       QStringLiteral("Saisir une référence (ex: PDF_165, GDB2036, 7701208422) ou le nom de la pièce..."), bar);
    _field->setMinimumHeight(50);
    // textChanged also fires when redraw() calls setText(). The text then already equals the
    // state's, so the comparison ends the round trip between field and state here.
    connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == _state.oemSearch())
            return;
        // run() without a query reads the state and not the field, so each edit has to be stored
        // here for Enter and the button to search what is on screen.
        _state.setOemSearch(text);
        // Emptying the field starts the tab over.
        if (text.isEmpty())
            _state.setOemResults({});
    });
    connect(_field, &QLineEdit::returnPressed, this, [this] { AutoPartsReferenceSearch::run(_state); });
    line->addWidget(_field, 1);
    _searchButton = AutoPartsPanelLook::button(QStringLiteral("RECHERCHER LA PIÈCE"), QStringLiteral("search"), AppTheme::accentBlueOf(this),
                                               AutoPartsPanelLook::Fill::Solid, 50, bar);
    _searchButton->setObjectName(QStringLiteral("autoPartsReferenceSearch"));
    connect(_searchButton, &QPushButton::clicked, this, [this] { AutoPartsReferenceSearch::run(_state); });
    line->addWidget(_searchButton);
    return bar;
}

QWidget* AutoPartsReferenceTab::buildQuickAccess()
{
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("autoPartsQuickAccess"));
    // The strip is one fixed-height row without a vertical bar. When the chips are wider than the
    // tab, it scrolls sideways instead of forcing the tab wider.
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedHeight(58);
    auto* strip = new QWidget(area);
    strip->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new QLabel(QStringLiteral("Accès rapide :"), strip);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    row->addWidget(label);
    const QStringList chips = AutoPartsReferenceSearch::quickAccessChips();
    for (int i = 0; i < chips.size(); ++i) {
        auto* chip = new QPushButton(AutoPartsPanelLook::buttonText(chips.at(i)), strip);
        AutoPartsPanelLook::keepWholeText(chip);
        // Named by position, so the first chip is autoPartsQuick_0; reordering the list moves the
        // names to other texts.
        chip->setObjectName(QStringLiteral("autoPartsQuick_%1").arg(i));
        CartViews::styleButton(chip, AppTheme::cardOf(this), AppTheme::textOf(this), 40, AppTheme::borderOf(this));
        // A copy for the lambda, because the chip list is local to this method and gone by the
        // time of a click.
        const QString text = chips.at(i);
        connect(chip, &QPushButton::clicked, this, [this, text] { AutoPartsReferenceSearch::run(_state, text); });
        row->addWidget(chip);
    }
    row->addStretch(1);
    area->setWidget(strip);
    // QScrollArea::setWidget() turns on the background fill of the widget it receives, so this has
    // to come after it to keep the strip transparent.
    strip->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QWidget* AutoPartsReferenceTab::buildBody()
{
    _body = new QStackedWidget(this);
    auto* searching = new QWidget(_body);
    auto* searchingColumn = new QVBoxLayout(searching);
    auto* ring = new QProgressBar(searching);
    // A range of 0 to 0 makes QProgressBar show an endless busy animation, as the search reports
    // no progress.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedWidth(180);
    auto* searchingText = new QLabel(QStringLiteral("Recherche des pièces compatibles et vérification du stock magasin..."), searching);
    searchingText->setObjectName(QStringLiteral("autoPartsReferenceSearching"));
    searchingText->setAlignment(Qt::AlignCenter);
    searchingText->setWordWrap(true);
    searchingText->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    searchingColumn->addStretch(1);
    searchingColumn->addWidget(ring, 0, Qt::AlignHCenter);
    searchingColumn->addWidget(searchingText);
    searchingColumn->addStretch(1);
    _body->addWidget(searching);

    _list = new AutoPartsGroupCardList(_state, _body);
    _body->addWidget(_list);

    auto* welcome = new QWidget(_body);
    auto* welcomeColumn = new QVBoxLayout(welcome);
    auto* box = new QFrame(welcome);
    box->setObjectName(QStringLiteral("autoPartsReferenceWelcome"));
    AutoPartsPanelLook::styleCard(box, AppTheme::borderOf(this), 1, AppTheme::panelRecessedOf(this));
    box->setMaximumWidth(720);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(24, 20, 24, 20);
    boxColumn->setSpacing(10);
    boxColumn->addWidget(CartViews::iconLabel(QStringLiteral("manage_search"), 40, AppTheme::accentBlueOf(this), box), 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Recherche par Référence ou Désignation"), box);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800; background: transparent; border: none;")
                             .arg(CartViews::colourText(AppTheme::textOf(this))));
    auto* text = new QLabel(QStringLiteral("Saisissez une référence constructeur / équipementier (ex: 7701208422, GDB2036, PDF_165, A1242) ou touchez un "
                                           "bouton d'accès rapide ci-dessus pour voir immédiatement les articles disponibles dans votre magasin."),
                            box);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    boxColumn->addWidget(title);
    boxColumn->addWidget(text);
    welcomeColumn->addStretch(1);
    // Centred without an alignment flag, so that the wrapped text gets the height it needs.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // Stretch 10 between two of 1 gives the box about ten twelfths of the width: near 500 pixels
    // of 600. Past its maximum of 720 the rest goes to the sides.
    centred->addWidget(box, 10);
    centred->addStretch(1);
    welcomeColumn->addLayout(centred);
    // Twice the stretch of the top, so the box sits about a third of the way down the free space.
    welcomeColumn->addStretch(2);
    _body->addWidget(welcome);
    return _body;
}

void AutoPartsReferenceTab::redraw()
{
    // Written only on a difference, since setText() moves the caret to the end and would disturb
    // typing in the middle of the text.
    if (_field->text() != _state.oemSearch())
        _field->setText(_state.oemSearch());
    const bool busy = _state.isSearchingOem();
    _searchButton->setEnabled(!busy);
    _searchButton->setText(CartViews::iconText(busy ? QStringLiteral("hourglass_top") : QStringLiteral("search")) + QStringLiteral("  ")
                           + QStringLiteral("RECHERCHER LA PIÈCE"));
    // A running search takes precedence over results still held from an earlier one, and the card
    // list is left as it is until the search ends.
    if (busy) {
        _body->setCurrentIndex(SearchingBody);
        return;
    }
    // Covers the start, an emptied field and a search that found nothing: all three show the
    // welcome page.
    if (_state.oemResults().isEmpty()) {
        _body->setCurrentIndex(WelcomeBody);
        return;
    }
    // Filled before the page is switched, so the list does not appear with its former groups.
    _list->setGroups(_state.oemResults());
    _body->setCurrentIndex(ResultsBody);
}

void AutoPartsReferenceTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on each show, so the cashier can type or scan straight after switching to the tab.
    _field->setFocus();
}
