/*
 * Builds a two-tab bakery screen and keeps it in step with two sources: products and customers
 * from the management context, and recipes, batches and cake orders from its own loader. When a
 * context load ends the loader reads again, and its loaded signal redraws both tabs and then emits
 * refreshed. A plain change of the context's data redraws without a read. The two dialogs opened
 * here write to the database themselves; the panel then reloads the context, which sets off the
 * same chain.
 */
#include "views/management/bakery_production_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "views/management/bakery_batch_delegate.h"
#include "views/management/bakery_batch_model.h"
#include "views/management/bakery_cake_orders_tab.h"
#include "views/management/bakery_look.h"
#include "views/management/bakery_production_loader.h"
#include "views/management/bakery_text.h"
#include "views/management/management_context.h"
#include "views/management/production_batch_dialog.h"
#include "views/management/unsold_waste_dialog.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Auto-exclusive buttons exclude one another only among children of the same parent, so both tabs
// are built with the panel itself as parent. No QButtonGroup is needed.
QPushButton* tabButton(const QString& name, const QString& icon, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setMinimumHeight(46);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(glyphIcon(icon, AppTheme::accentOrangeOf(parent), 20));
    const QColor accent = AppTheme::accentOrangeOf(parent);
    // The unchecked state keeps a transparent border of 3 px, as thick as the coloured one, so the
    // text does not move when the tab is checked.
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-bottom: 3px solid transparent;"
                                         " padding: 0 16px; font-weight: 700; font-size: 14px; }"
                                         "QPushButton:checked { color: %2; border-bottom: 3px solid %2; }"
                                         "QPushButton:focus { background: %3; }")
                              .arg(colourText(AppTheme::textMutedOf(parent)), colourText(accent), colourText(withAlpha(accent, 0.08))));
    return button;
}

} // namespace

BakeryProductionPanel::BakeryProductionPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("bakery_production_panel"));
    // The lambda leaves the holder lookup in database() until the loader calls it, instead of
    // fixing one database here.
    _loader = new BakeryProductionLoader([this]() -> PosDatabase& { return database(); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(12, 4, 12, 0);
    _tabBatches = tabButton(QStringLiteral("bakery_tab_batches"), QStringLiteral("bakery_dining"), this);
    _tabCakes = tabButton(QStringLiteral("bakery_tab_cakes"), QStringLiteral("cake"), this);
    _tabBatches->setChecked(true);
    bar->addWidget(_tabBatches);
    bar->addWidget(_tabCakes);
    bar->addStretch();
    column->addLayout(bar);
    column->addWidget(BakeryLook::divider(this));

    // The page order is fixed by the addWidget() calls: 0 is the waiting page and 1 the tabs.
    // redraw() switches by these numbers.
    _frame = new QStackedWidget(this);
    auto* waiting = new QWidget(_frame);
    auto* waitingColumn = new QVBoxLayout(waiting);
    auto* spinner = new QProgressBar(waiting);
    spinner->setObjectName(QStringLiteral("bakery_loading"));
    // A range of 0 to 0 turns the bar into a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(220);
    waitingColumn->addStretch();
    waitingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    waitingColumn->addStretch();
    _frame->addWidget(waiting);
    // The inner stack follows the numbers showTab() takes: the batches are added first as 0, the
    // cake orders second as 1.
    _tabs = new QStackedWidget(_frame);
    _tabs->addWidget(buildBatchesTab());
    _cakeTab = new BakeryCakeOrdersTab(*this, _tabs);
    _tabs->addWidget(_cakeTab);
    _frame->addWidget(_tabs);
    column->addWidget(_frame, 1);

    // clicked comes from a press, not from setChecked(), so the setChecked() inside showTab() does
    // not call it again.
    connect(_tabBatches, &QPushButton::clicked, this, [this] { showTab(0); });
    connect(_tabCakes, &QPushButton::clicked, this, [this] { showTab(1); });
    connect(&_context, &ManagementContext::dataChanged, this, &BakeryProductionPanel::redraw);
    // Every load of the window (a stock event anywhere, a write of this panel) is followed by a
    // read of this panel's own lists; reads asked for meanwhile fold into one more.
    connect(&_context, &ManagementContext::loadFinished, _loader, &BakeryProductionLoader::reload);
    // The redraw comes before the signal, so that listeners to refreshed find the widgets already
    // filled from the new lists.
    connect(_loader, &BakeryProductionLoader::loaded, this, [this] {
        redraw();
        emit refreshed();
    });
    // redraw() uses the loader and the widgets of both tabs, so it runs only once they are all
    // built. The first read starts after loaded is connected, so its answer reaches the panel.
    redraw();
    _loader->reload();
}

BakeryProductionPanel::~BakeryProductionPanel() = default;

// The panel's own place in the widget tree is asked first, then the context's window, which may be
// null.
PosDatabase& BakeryProductionPanel::database() const
{
    if (RootHolders* holders = RootHolders::of(this))
        return holders->database();
    if (RootHolders* holders = _context.window() ? RootHolders::of(_context.window()) : nullptr)
        return holders->database();
    return PosDatabase::instance();
}

// The name is trimmed before the test, so one made only of spaces also gives the fallback. The
// provider is sought from the panel first, then from the context's window.
QString BakeryProductionPanel::operatorName() const
{
    const AuthProvider* auth = AuthProvider::of(this);
    if (!auth && _context.window())
        auth = AuthProvider::of(_context.window());
    const QString name = auth && auth->currentUser() ? auth->currentUser()->name.trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("Boulanger") : name;
}

// The result is at least 1: without a provider it is 1, and a stored 0 or -3 becomes 1 as well.
qint64 BakeryProductionPanel::warehouseId() const
{
    const SettingsProvider* provider = settings(this);
    if (!provider && _context.window())
        provider = settings(_context.window());
    const qint64 id = provider ? provider->warehouseId() : 1;
    return id >= 1 ? id : 1;
}

// Prefers the context's window, so that dialogs are centred on it and block it; without one, the
// top-level window around the panel serves.
QWidget* BakeryProductionPanel::dialogParent() const
{
    return _context.window() ? _context.window() : window();
}

// The reference leads into the context's data, so code that must keep the list across a reload
// takes its own copy.
const QList<Product>& BakeryProductionPanel::products() const
{
    return _context.data().products;
}

QList<Customer> BakeryProductionPanel::customers() const
{
    return _context.data().customers;
}

QList<CakeOrder> BakeryProductionPanel::cakeOrders() const
{
    return _loader->lists().cakeOrders;
}

// Builds a new hash on each call. Should an id come twice, insert() replaces and the later product
// stays.
QHash<qint64, Product> BakeryProductionPanel::productsById() const
{
    QHash<qint64, Product> out;
    for (const Product& product : products())
        out.insert(product.id, product);
    return out;
}

// Keeps the first recipe met for a product. As the list comes with the most recently updated
// first, recipes A then B for product 7 leave A, the newer one.
QHash<qint64, ProductRecipe> BakeryProductionPanel::recipesByProductId() const
{
    QHash<qint64, ProductRecipe> out;
    for (const ProductRecipe& recipe : _loader->lists().recipes)
        if (!out.contains(recipe.product_id))
            out.insert(recipe.product_id, recipe);
    return out;
}

bool BakeryProductionPanel::isLoading() const
{
    return _loader->isLoading();
}

// The loader is not called here: the loadFinished connection made in the constructor starts its
// read once the context is done.
void BakeryProductionPanel::reloadAll()
{
    _context.loadData(true);
}

void BakeryProductionPanel::reloadOwn()
{
    _loader->reload();
}

// Only 1 means the cake orders; another number, such as -1 or 5, shows the batches. The button is
// checked too, since calls from code come without a click.
void BakeryProductionPanel::showTab(int tab)
{
    _tabs->setCurrentIndex(tab == 1 ? 1 : 0);
    (tab == 1 ? _tabCakes : _tabBatches)->setChecked(true);
}

int BakeryProductionPanel::currentTab() const
{
    return _tabs->currentIndex();
}

// Creates the widgets that redrawBatches() writes to, so it runs once, before the first redraw().
// The figures and the banner start with empty texts.
QWidget* BakeryProductionPanel::buildBatchesTab()
{
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("bakery_batches_tab"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(10);

    auto* kpis = new QHBoxLayout();
    kpis->setSpacing(10);
    QWidget* batches = BakeryLook::kpiPill(AppTheme::accentBlueOf(this), QStringLiteral("bakery_dining"), QStringLiteral("Fournées"), QString(),
                                           QStringLiteral("bakery_kpi_batches"), tab);
    QWidget* today = BakeryLook::kpiPill(AppTheme::primaryGreenOf(this), QStringLiteral("local_fire_department"),
                                         QStringLiteral("Produit aujourd'hui"), QString(), QStringLiteral("bakery_kpi_today"), tab);
    QWidget* cost = BakeryLook::kpiPill(AppTheme::accentOrangeOf(this), QStringLiteral("inventory_2"), QStringLiteral("Coût Matières HT"), QString(),
                                        QStringLiteral("bakery_kpi_cost"), tab);
    for (QWidget* pill : {batches, today, cost})
        kpis->addWidget(pill, 1);
    // kpiPill() returns the whole pill, so the value label is fetched by its name. The names must
    // equal those passed above: findChild() gives null for an unknown one, and redrawBatches()
    // uses these pointers unchecked.
    _kpiBatches = batches->findChild<QLabel*>(QStringLiteral("bakery_kpi_batches"));
    _kpiToday = today->findChild<QLabel*>(QStringLiteral("bakery_kpi_today"));
    _kpiCost = cost->findChild<QLabel*>(QStringLiteral("bakery_kpi_cost"));
    column->addLayout(kpis);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(10);
    const QColor orange = AppTheme::accentOrangeOf(this);
    const QColor green = AppTheme::primaryGreenOf(this);
    _unsoldButton = new QPushButton(QStringLiteral("Déclarer Invendus (Fin de journée)"), tab);
    _unsoldButton->setObjectName(QStringLiteral("bakery_unsold_waste_btn"));
    _unsoldButton->setIcon(glyphIcon(QStringLiteral("block"), orange, 20));
    styleButton(_unsoldButton, withAlpha(orange, 0.06), orange, 48, orange, true);
    _newBatchButton = new QPushButton(QStringLiteral("Lancer une Fournée"), tab);
    _newBatchButton->setObjectName(QStringLiteral("bakery_new_batch_btn"));
    _newBatchButton->setIcon(glyphIcon(QStringLiteral("add"), Qt::white, 20));
    styleButton(_newBatchButton, green, Qt::white, 48, std::nullopt, true);
    actions->addWidget(_unsoldButton, 1);
    actions->addWidget(_newBatchButton, 1);
    connect(_unsoldButton, &QPushButton::clicked, this, &BakeryProductionPanel::openUnsoldWasteModal);
    connect(_newBatchButton, &QPushButton::clicked, this, &BakeryProductionPanel::openNewBatchModal);
    column->addLayout(actions);

    _banner = BakeryLook::infoBox(QStringLiteral("bakery_bom_banner"), QString(), AppTheme::accentBlueOf(this), tab);
    column->addWidget(_banner);

    // Page 0 is the list and page 1 the text shown when there are no batches; redrawBatches()
    // picks between them.
    _batchBody = new QStackedWidget(tab);
    _batchModel = new BakeryBatchModel(this);
    _batchDelegate = new BakeryBatchDelegate(this);
    _batchDelegate->setThemeContext(this);
    _batchList = BakeryLook::cardList(QStringLiteral("bakery_batch_list"), _batchModel, _batchDelegate, _batchBody);
    _batchBody->addWidget(_batchList);

    const auto makeIcon = [orange](QWidget* page) {
        QLabel* icon = iconLabel(QStringLiteral("bakery_dining"), 40, orange, page);
        icon->setFixedSize(72, 72);
        icon->setAlignment(Qt::AlignCenter);
        // Appended to the present style sheet, since setting a new one would drop what iconLabel()
        // put there.
        icon->setStyleSheet(icon->styleSheet() + QStringLiteral("background: %1; border-radius: 16px;").arg(colourText(withAlpha(orange, 0.12))));
        return icon;
    };
    _batchBody->addWidget(BakeryLook::emptyPage(QStringLiteral("bakery_batches_empty"), makeIcon, QStringLiteral("Aucune fournée enregistrée"),
        QStringLiteral("Lancez votre production matinale pour déduire les matières premières BOM et alimenter le stock "
                       "de viennoiseries et pains."),
        this, _batchBody));
    column->addWidget(_batchBody, 1);
    return tab;
}

// Refills both tabs even while the waiting page covers them, so they are ready when the stack
// switches back.
void BakeryProductionPanel::redraw()
{
    _frame->setCurrentIndex(isLoading() ? 0 : 1);
    const int batchCount = int(_loader->lists().batches.size());
    _tabBatches->setText(QStringLiteral("Fournées (") + QString::number(batchCount) + QStringLiteral(")"));
    _tabCakes->setText(QStringLiteral("Commandes Gâteaux (") + QString::number(_loader->lists().cakeOrders.size()) + QStringLiteral(")"));
    redrawBatches();
    _cakeTab->redraw();
}

// The count and the cost cover the whole list, the produced quantity today's batches only. With 20
// pieces made today for 30 and 10 made yesterday for 15, the pills show 2 batches, 20 produced and
// a cost of 45.
void BakeryProductionPanel::redrawBatches()
{
    const QList<BatchProduction>& batches = _loader->lists().batches;
    // Read once before the loop, so that all batches are compared with the same day.
    const QDate today = QDate::currentDate();
    double producedToday = 0;
    double cost = 0;
    for (const BatchProduction& batch : batches) {
        if (batch.created_at.date() == today)
            producedToday += batch.quantity_produced;
        cost += batch.total_ingredient_cost_ht;
    }
    _kpiBatches->setText(QString::number(batches.size()));
    _kpiToday->setText(BakeryText::quantity(producedToday));
    _kpiCost->setText(BakeryText::money(cost));

    // Unsold goods can be declared only if some product that is not a service has stock. The
    // threshold keeps a rounding remainder such as 0.00005 from counting as stock.
    bool anyStock = false;
    for (const Product& product : products())
        anyStock = anyStock || (product.isService == 0 && product.stockReel > 0.0001);
    _unsoldButton->setEnabled(anyStock);
    // One product is enough to enable this button; neither stock nor a recipe is asked for here.
    _newBatchButton->setEnabled(!products().isEmpty());

    const qsizetype recipes = _loader->lists().recipes.size();
    _banner->setVisible(recipes > 0);
    _banner->setText(QString::number(recipes)
                     + QStringLiteral(" fiche(s) technique(s) BOM active(s) : le lancement d'une fournée déduit automatiquement les matières "
                                      "premières et crédite le stock produit fini."));

    // Both lookups are built once, ahead of the loop, as each call walks its whole list again.
    const QHash<qint64, Product> byId = productsById();
    const QHash<qint64, ProductRecipe> recipesById = recipesByProductId();
    QList<BakeryBatchRow> rows;
    for (const BatchProduction& batch : batches)
        rows << BakeryBatchRow::of(batch, byId, recipesById);
    _batchModel->setRows(rows);
    _batchBody->setCurrentIndex(rows.isEmpty() ? 1 : 0);
}

// The dialog gets the products, both lookups, the operator and the warehouse as they stand when it
// opens. The panel reloads only if it was accepted and holds a recorded batch.
void BakeryProductionPanel::openNewBatchModal()
{
    ProductionBatchDialog::Input input{products(), productsById(), recipesByProductId(), operatorName(), warehouseId()};
    ProductionBatchDialog dialog(std::move(input), database(), dialogParent());
    // exec() runs its own event loop, so the panel may have been hidden by the time it returns;
    // the visibility test below then skips the reload and the notice.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!accepted || !dialog.recorded() || !isVisible())
        return;
    // The notice takes its figures from the batch just recorded, not from the panel's lists, which
    // are read again only after the context's load.
    const BatchProduction& batch = *dialog.recorded();
    reloadAll();
    showNotice(this, QStringLiteral("Fournée enregistrée : +") + BakeryText::quantity(batch.quantity_produced) + QStringLiteral(" ") + batch.unit
                         + QStringLiteral(" ") + batch.product_label,
               NoticeTone::success, 4000);
}

// Goes by the number of records written, not by how the dialog was closed. If two articles are
// written and the third fails, the panel still reloads and announces 2.
void BakeryProductionPanel::openUnsoldWasteModal()
{
    UnsoldWasteDialog dialog(products(), operatorName(), warehouseId(), database(), dialogParent());
    dialog.exec();
    // Records written before a failure count as well, though the dialog was then closed.
    const int written = dialog.writtenCount();
    if (written <= 0 || !isVisible())
        return;
    reloadAll();
    showNotice(this, QString::number(written) + QStringLiteral(" article(s) déclaré(s) en invendus fin de journée."), NoticeTone::warning, 4000);
}
