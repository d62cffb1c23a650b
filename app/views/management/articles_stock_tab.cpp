/*
 * Builds the articles tab as a toolbar, a strip of filter chips and a stack that shows either the
 * card list or an empty message. The model holds the products, the search text, the stock filter
 * and the threshold, so a change goes into the model first and the chips, the count and the body
 * are refreshed from it afterwards. Products arrive through the context's dataChanged signal,
 * settings and login through the holders found from the widget tree, and the layout follows resize
 * and show events. Card clicks and list keys lead to the action methods, which work on a product
 * taken from the model by its row.
 */
#include "views/management/articles_stock_tab.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/form_look.h"
#include "config/root_holders.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "views/management/articles_stock_delegate.h"
#include "views/management/articles_stock_model.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"
#include "views/widgets/product_grid_delegate.h"
#include "views/widgets/product_image_widget_source.h"

namespace {

using CartViews::colourText;
using CartViews::withAlpha;

const QString kSearchHint = QStringLiteral("Filtrer par désignation, référence ou code-barres...");

// With a threshold of 5 and 3 matching articles, LOW gives "Stock faible ≤ 5 (3)"; the threshold
// appears in that label only. ALL has no test of its own: it is what remains when no other key
// matches.
QString chipLabel(const QString& key, const ArticlesStockModel::Counts& counts, qint64 threshold)
{
    const auto withCount = [](const QString& text, int n) { return text + QStringLiteral(" (") + QString::number(n) + QStringLiteral(")"); };
    if (key == u"STOCK_BAS")
        return withCount(QStringLiteral("Stock Bas"), counts.stockBas);
    if (key == u"LOW")
        return withCount(QStringLiteral("Stock faible ≤ ") + QString::number(threshold), counts.low);
    if (key == u"OUT")
        return withCount(QStringLiteral("En rupture"), counts.out);
    return withCount(QStringLiteral("Tous"), counts.all);
}

// The colour marks the text, border and tint of a selected chip, and only the focus border of the
// others. STOCK_BAS and LOW share the orange because both reach the last return.
QColor chipColour(const QString& key, const QWidget* context)
{
    if (key == u"ALL")
        return AppTheme::accentBlueOf(context);
    if (key == u"OUT")
        return AppTheme::accentRedOf(context);
    return AppTheme::accentOrangeOf(context);
}

} // namespace

// The order of construction matters. buildToolbar has to set _optionsButton and _count, and
// buildChips has to fill _chips, before readSettings and onDataChanged use them at the end;
// onDataChanged also needs the list and the empty label.
ArticlesStockTab::ArticlesStockTab(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("articlesStockTab"));
    _model = new ArticlesStockModel(this);
    _delegate = new ArticlesStockDelegate(this);
    // The delegate receives a function rather than a value, so the answer can change while the tab
    // lives, for example after an unlock or a new login.
    _delegate->setCostsVisible([this] { return costsVisible(); });
    _delegate->setThemeContext(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(10);
    column->addWidget(buildToolbar());
    column->addWidget(buildChips());

    _body = new QStackedWidget(this);
    _list = new QListView(_body);
    _list->setObjectName(QStringLiteral("articlesList"));
    _list->setModel(_model);
    _list->setItemDelegate(_delegate);
    // One height for every row of a width: a catalogue of any size lays out without measuring.
    _list->setUniformItemSizes(true);
    // Lays the items out again when the view is resized; the default mode would do so only the
    // first time the view is shown.
    _list->setResizeMode(QListView::Adjust);
    // No row gets selected, but the view still keeps a current index, and that index is what the
    // Enter and Delete keys act on in eventFilter.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    _list->viewport()->setAutoFillBackground(false);
    // Without this filter the tab would miss the list's own resizes and its key presses.
    _list->installEventFilter(this);
    _body->addWidget(_list);
    _empty = new QLabel(QStringLiteral("Aucun article trouvé."), _body);
    _empty->setObjectName(QStringLiteral("articlesEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(colourText(AppTheme::textMutedOf(this))));
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    // The action travels as an int because the header only forward-declares the delegate and so
    // cannot name its nested enum; onCardAction casts it back. The row is a row of the filtered
    // list, not a position in the whole catalogue.
    connect(_delegate, &ArticlesStockDelegate::actionTriggered, this,
            [this](ArticlesStockDelegate::Action action, const QModelIndex& index, const QRect& anchor) {
                onCardAction(int(action), index.row(), anchor);
            });
    connect(&_context, &ManagementContext::dataChanged, this, &ArticlesStockTab::onDataChanged);
    // A web picture that arrives repaints the cards that show it.
    connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, _list->viewport(),
            [viewport = _list->viewport()] { viewport->update(); });

    // Puts the threshold into the model before the first products go in. The direct call to
    // onDataChanged then shows what the context already holds, since a load that ended before the
    // connection was made sends no signal here.
    readSettings();
    onDataChanged();
}

// The model, the delegate and the widgets have parents in the tab's own tree, so QObject deletes
// them; _chips only points at buttons it does not own.
ArticlesStockTab::~ArticlesStockTab() = default;

// buildChips makes one chip per key and setStockFilter accepts no other key. A key added here gets
// its chip at once, but shows as an orange "Tous" until chipLabel and chipColour have a branch for
// it.
QStringList ArticlesStockTab::filterKeys()
{
    return {QStringLiteral("ALL"), QStringLiteral("STOCK_BAS"), QStringLiteral("LOW"), QStringLiteral("OUT")};
}

QString ArticlesStockTab::searchQuery() const
{
    return _model->searchQuery();
}

QString ArticlesStockTab::stockFilter() const
{
    return _model->stockFilter();
}

// An unknown key changes nothing and the current filter stays. The model is set first because both
// refreshes read the filter and the row count back from it.
void ArticlesStockTab::setStockFilter(const QString& key)
{
    if (!filterKeys().contains(key))
        return;
    _model->setStockFilter(key);
    refreshChips();
    refreshCountAndBody();
}

// Looks from the tab first, then from the context's window. The result can be null, for instance
// while the tab is not yet placed under the holders, so callers test it before use.
RootHolders* ArticlesStockTab::holders() const
{
    if (RootHolders* found = RootHolders::of(this))
        return found;
    return _context.window() ? RootHolders::of(_context.window()) : nullptr;
}

// An unlock in the context is enough by itself and is tested first. Without one the login's
// permission decides, and with no login provider in reach the costs stay hidden.
bool ArticlesStockTab::costsVisible() const
{
    if (_context.costAndProfitUnlocked())
        return true;
    const AuthProvider* auth = AuthProvider::of(this);
    return auth && auth->hasPermission(QStringLiteral("viewCostAndProfit"));
}

// Dialogs go over the context's window when it has one, otherwise over the top-level window that
// contains this tab.
QWidget* ArticlesStockTab::dialogParent()
{
    return _context.window() ? _context.window() : window();
}

// ----- building ------------------------------------------------------------------------------

QPushButton* ArticlesStockTab::toolbarButton(const QString& objectName, const QString& text, const QString& icon,
                                             const QColor& colour, bool filled, void (ArticlesStockTab::*action)())
{
    // Qt reads a single & in a button's text as a mnemonic marker, which would spoil "Options &
    // Suppléments". The button's parent is _buttons, so that widget has to exist before the first
    // call.
    auto* button = new QPushButton(literalAmpersands(text), _buttons);
    button->setObjectName(objectName);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(glyphIcon(icon, filled ? QColor(Qt::white) : colour, 20));
    button->setIconSize(QSize(20, 20));
    // A filled button has the full colour as ground with white text. The others have the colour at
    // 12 % as ground, 35 % for the border and 24 % while pressed, so one colour per button is
    // enough for its whole look.
    const QColor ground = filled ? colour : withAlpha(colour, 0.12);
    const QColor ink = filled ? QColor(Qt::white) : colour;
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                                         " padding: 0 10px; font-weight: 700; font-size: 13px; }"
                                         "QPushButton:pressed { background: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; }")
                              .arg(colourText(ground), colourText(ink), colourText(withAlpha(colour, filled ? 1.0 : 0.35)),
                                   colourText(withAlpha(colour, filled ? 0.8 : 0.24)), colourText(AppTheme::textOf(this))));
    FormLook::keepWhole(button);
    // The lambda drops the checked flag that clicked sends, since the action methods take no
    // argument.
    connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    return button;
}

// Creates the search field, the count and the button row but leaves _toolbarGrid empty. Their
// cells depend on the width, so applyWidth places them on its first run.
QWidget* ArticlesStockTab::buildToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("articlesToolbar"));
    _toolbarGrid = new QGridLayout(bar);
    _toolbarGrid->setContentsMargins(0, 0, 0, 0);
    _toolbarGrid->setHorizontalSpacing(10);
    _toolbarGrid->setVerticalSpacing(8);

    _search = new QLineEdit(bar);
    _search->setObjectName(QStringLiteral("articlesSearch"));
    _search->setPlaceholderText(kSearchHint);
    _search->setMinimumHeight(44);
    _search->setMinimumWidth(220);
    _search->setClearButtonEnabled(true);
    _search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 20), QLineEdit::LeadingPosition);
    _search->installEventFilter(this);
    // Typed or from the on-screen keyboard, every change filters at once.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The filter has to be in the model before the refresh, which counts the rows that are
        // left. The field's clear button takes this path too, with an empty text.
        _model->setSearchQuery(text);
        refreshCountAndBody();
    });

    _count = new QLabel(bar);
    _count->setObjectName(QStringLiteral("articlesCount"));
    _count->setFont(CartViews::figuresFont(font(), 14, true));
    _count->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    _count->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);

    _buttonsScroll = new QScrollArea(bar);
    _buttonsScroll->setObjectName(QStringLiteral("articlesButtons"));
    _buttonsScroll->setFrameShape(QFrame::NoFrame);
    _buttonsScroll->setWidgetResizable(true);
    _buttonsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _buttonsScroll->setStyleSheet(
        QStringLiteral("#articlesButtons, #articlesButtons > QWidget, #articlesButtonRow { background: transparent; }"));
    // The row has a widget of its own inside the scroll area, so that on a narrow window the
    // buttons scroll sideways instead of being squeezed.
    _buttons = new QWidget(_buttonsScroll);
    _buttons->setObjectName(QStringLiteral("articlesButtonRow"));
    _buttons->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor green = AppTheme::primaryGreenOf(this);
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor orange = AppTheme::accentOrangeOf(this);
    const QColor violet = QColor::fromRgba(ProductGridColors::optionsViolet);
    row->addWidget(toolbarButton(QStringLiteral("articlesNew"), QStringLiteral("Nouvel Article"), QStringLiteral("add"), green, true,
                                 &ArticlesStockTab::createProduct));
    row->addWidget(toolbarButton(QStringLiteral("articlesImportCsv"), QStringLiteral("Importer CSV"), QStringLiteral("download"), blue,
                                 false, &ArticlesStockTab::importCsv));
    row->addWidget(toolbarButton(QStringLiteral("articlesPurchaseOrders"), QStringLiteral("Bons de Commande"),
                                 QStringLiteral("receipt_long"), blue, false, &ArticlesStockTab::openPurchaseOrders));
    // The only toolbar button kept in a member: readSettings shows it in hospitality mode and
    // hides it otherwise.
    _optionsButton = toolbarButton(QStringLiteral("articlesOptions"), QStringLiteral("Options & Suppléments"), QStringLiteral("tune"),
                                   violet, false, &ArticlesStockTab::openOptionsManager);
    row->addWidget(_optionsButton);
    row->addWidget(toolbarButton(QStringLiteral("articlesStockEntry"), QStringLiteral("Entrée Stock"), QStringLiteral("add_circle_outline"),
                                 green, false, &ArticlesStockTab::stockEntry));
    row->addWidget(toolbarButton(QStringLiteral("articlesStockExit"), QStringLiteral("Sortie / Casse"),
                                 QStringLiteral("remove_circle_outline"), orange, false, &ArticlesStockTab::stockExit));
    row->addWidget(toolbarButton(QStringLiteral("articlesAudit"), QStringLiteral("Audit"), QStringLiteral("inventory"), blue, false,
                                 &ArticlesStockTab::stockAudit));
    row->addWidget(toolbarButton(QStringLiteral("articlesTransfer"), QStringLiteral("Transfert"), QStringLiteral("swap_horiz"), blue,
                                 false, &ArticlesStockTab::stockTransfer));
    // Takes the spare width, so the buttons stay together at the leading side when the scroll area
    // stretches the row.
    row->addStretch(1);
    // Done after the row has its layout and buttons, because QScrollArea expects the widget's
    // layout to be in place when it receives the widget.
    _buttonsScroll->setWidget(_buttons);
    _buttonsScroll->viewport()->setAutoFillBackground(false);
    return bar;
}

// The chips are made without text, colour or checked state. refreshChips gives them all three, and
// the constructor reaches it through onDataChanged.
QWidget* ArticlesStockTab::buildChips()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("articlesChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(QStringLiteral("#articlesChips, #articlesChips > QWidget, #articlesChipStrip { background: transparent; }"));
    auto* strip = new QWidget(scroll);
    strip->setObjectName(QStringLiteral("articlesChipStrip"));
    strip->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const QString& key : filterKeys()) {
        auto* chip = new QPushButton(strip);
        chip->setObjectName(QStringLiteral("articlesFilter_") + key);
        // refreshChips reads this property to know which filter a button stands for, so it does
        // not depend on the order of _chips.
        chip->setProperty("filterKey", key);
        chip->setCheckable(true);
        chip->setMinimumHeight(40);
        chip->setCursor(Qt::PointingHandCursor);
        // The key is captured by value, because the loop variable refers into a temporary list
        // that is gone once the loop ends.
        connect(chip, &QPushButton::clicked, this, [this, key] { setStockFilter(key); });
        row->addWidget(chip);
        _chips << chip;
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    scroll->viewport()->setAutoFillBackground(false);
    // The extra 12 pixels leave room for the horizontal scroll bar that appears when the chips do
    // not fit. A strip 40 pixels high gives a fixed height of 52.
    scroll->setFixedHeight(strip->sizeHint().height() + 12);
    return scroll;
}

// ----- drawing -------------------------------------------------------------------------------

void ArticlesStockTab::readSettings()
{
    // These values hold while no holders can be found: articles count as low from 5 down, and the
    // options button stays hidden.
    qint64 threshold = 5;
    bool hospitality = false;
    if (RootHolders* found = holders()) {
        threshold = found->settings().lowStockThreshold();
        hospitality = found->settings().isHospitalityMode();
    }
    _model->setThreshold(threshold);
    _optionsButton->setVisible(hospitality);
}

// Connects once per tab. It is called from onDataChanged and again from showEvent, because the
// holders may not be reachable yet when the constructor runs; until they are, each call returns
// without effect and the next one tries again.
void ArticlesStockTab::listenToHolders()
{
    if (_listening)
        return;
    RootHolders* found = holders();
    if (!found)
        return;
    // Set only once the holders are found. Without the flag, each data change and each show would
    // add another connection, and one settings change would run the refresh many times.
    _listening = true;
    // The chips follow the settings because the LOW label contains the threshold and the counts
    // are read again with it.
    connect(&found->settings(), &SettingsProvider::changed, this, [this] {
        readSettings();
        refreshChips();
    });
    // A new login can change the answer of costsVisible. No product changes with it, so a repaint
    // of the cards is enough.
    if (AuthProvider* auth = AuthProvider::of(this))
        connect(auth, &AuthProvider::changed, _list->viewport(), [viewport = _list->viewport()] { viewport->update(); });
}

void ArticlesStockTab::onDataChanged()
{
    listenToHolders();
    // isSharedWith tells whether both lists still refer to the same implicitly shared data, so no
    // products are compared and the test costs the same for any catalogue size. A reload that
    // builds a new list counts as a change even when its contents are equal.
    const QList<Product>& loaded = _context.data().products;
    // The sales half of a load leaves the catalogue alone: nothing to redraw for it.
    if (!(loaded.isSharedWith(_model->products()) && loaded.size() == _model->products().size())) {
        QScrollBar* bar = _list->verticalScrollBar();
        // Read before the products are replaced and put back after, so that a reload does not
        // throw the user back to the top. The bar limits the value to its current range.
        const int kept = bar->value();
        _model->setProducts(loaded);
        bar->setValue(kept);
    }
    // Products and threshold both have to be in the model before the chips and the count are
    // refreshed, as these are worked out from them.
    readSettings();
    refreshChips();
    refreshCountAndBody();
}

// Rewrites the text, checked state and style of each chip from the model, so it can be called
// after any change without knowing what changed.
void ArticlesStockTab::refreshChips()
{
    const ArticlesStockModel::Counts counts = _model->counts();
    const QString selected = _model->stockFilter();
    for (QPushButton* chip : std::as_const(_chips)) {
        const QString key = chip->property("filterKey").toString();
        const bool on = key == selected;
        const QColor colour = chipColour(key, this);
        chip->setText(chipLabel(key, counts, _model->threshold()));
        // A click on the chip that is already selected makes Qt uncheck it; this line checks it
        // again. setChecked does not emit clicked, so setStockFilter is not entered a second time.
        chip->setChecked(on);
        chip->setStyleSheet(on ? QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid %2; border-radius: 20px;"
                                                " padding: 0 16px; font-weight: 700; font-size: 13px; }")
                                     .arg(colourText(withAlpha(colour, 0.14)), colourText(colour))
                               : QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 20px;"
                                                " padding: 0 16px; font-size: 13px; }"
                                                "QPushButton:focus { border: 2px solid %4; }")
                                     .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::textMutedOf(this)),
                                          colourText(AppTheme::borderOf(this)), colourText(colour)));
    }
}

// The count is the number of rows left by the search and the stock filter. At 0 the message
// replaces the list, whether the catalogue is empty or the filters exclude all of it.
void ArticlesStockTab::refreshCountAndBody()
{
    const int shown = _model->rowCount();
    _count->setText(QString::number(shown) + QStringLiteral(" article(s)"));
    _body->setCurrentWidget(shown == 0 ? static_cast<QWidget*>(_empty) : _list);
}

// Does two separate jobs: it places the toolbar for the tab's width and checks the card height for
// the list's width. Both remember their last result, so a resize that crosses no limit changes
// nothing.
void ArticlesStockTab::applyWidth()
{
    const int wide = width() >= kWideToolbarWidth ? 1 : 0;
    // _wide starts at -1, which equals neither layout, so the first call places the widgets. After
    // that only a crossing of the limit does: 1359 pixels gives 0, the two-line toolbar, and 1360
    // gives 1, the single line.
    if (wide != _wide) {
        _wide = wide;
        // The three widgets leave their old cells first, as the count and the buttons have
        // different ones in each layout.
        _toolbarGrid->removeWidget(_search);
        _toolbarGrid->removeWidget(_buttonsScroll);
        _toolbarGrid->removeWidget(_count);
        if (wide) {
            _toolbarGrid->addWidget(_search, 0, 0);
            _toolbarGrid->addWidget(_buttonsScroll, 0, 1);
            _toolbarGrid->addWidget(_count, 0, 2);
            _toolbarGrid->setColumnStretch(0, 1);
            _toolbarGrid->setColumnStretch(1, 0);
            _buttonsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The whole row has to be visible here, since the scroll bar is switched off in this
            // layout.
            _buttonsScroll->setMinimumWidth(_buttons->sizeHint().width());
            _buttonsScroll->setFixedHeight(_buttons->sizeHint().height());
        } else {
            _toolbarGrid->addWidget(_search, 0, 0);
            _toolbarGrid->addWidget(_count, 0, 1);
            // The buttons take the second line across both columns, under the search field and the
            // count.
            _toolbarGrid->addWidget(_buttonsScroll, 1, 0, 1, 2);
            _toolbarGrid->setColumnStretch(0, 1);
            _toolbarGrid->setColumnStretch(1, 0);
            _buttonsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // Removes the minimum left by the wide layout, which would otherwise keep the tab from
            // becoming narrower than its buttons.
            _buttonsScroll->setMinimumWidth(0);
            _buttonsScroll->setFixedHeight(_buttons->sizeHint().height() + 12);
        }
    }
    // The cards take another height when the list crosses a width step: lay them out again.
    const int height = ArticlesStockDelegate::rowHeightFor(_list->viewport()->width());
    // _rowHeight starts at 0, so the first positive height also leads to a layout. The list works
    // with uniform item sizes, so it needs this explicit call to take up a new height.
    if (height != _rowHeight) {
        _rowHeight = height;
        _list->doItemsLayout();
    }
}

void ArticlesStockTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// Catches up with what happened while the tab was hidden, and is also a second chance to find the
// holders once the tab has its place in the window.
void ArticlesStockTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    listenToHolders();
    // The costs may have been unlocked, or the settings changed, while another tab was shown.
    readSettings();
    refreshChips();
    // Placed after readSettings, so that a layout made here measures the button row with the
    // options button already shown or hidden.
    applyWidth();
    _list->viewport()->update();
}

// Watches the search field and the list. Only the handled keys return true and stop there; presses
// and resizes go on to the widget as usual.
bool ArticlesStockTab::eventFilter(QObject* watched, QEvent* event)
{
    // The keyboard is attached on a press in the field, not when the field merely gets the focus,
    // and the press still places the cursor.
    if (watched == _search && event->type() == QEvent::MouseButtonPress)
        ManagementBlocks::attachKeyboard(_search, kSearchHint);
    // A filter runs before the list has handled its own resize, so the viewport still has its old
    // width at this point. The queued call runs afterwards and measures the new one.
    if (watched == _list && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, [this] { applyWidth(); }, Qt::QueuedConnection);
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = _list->currentIndex();
        // Without a current row the keys keep their normal meaning in the list. With one, Enter
        // opens the form and Delete asks for confirmation, on the product of that filtered row.
        if (current.isValid() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            editProduct(_model->productAt(current.row()));
            return true;
        }
        if (current.isValid() && key->key() == Qt::Key_Delete) {
            confirmDeleteProduct(_model->productAt(current.row()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
