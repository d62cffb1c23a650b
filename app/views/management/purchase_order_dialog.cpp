/*
 * Holds the supplier orders, suppliers, products and draft lines behind the two tabs, and
 * announces changes to them through one signal, stateChanged(), on which the titles and the
 * visible page are worked out again. loadData() reads the database on a worker and hands the
 * result to applyLoaded() on the UI thread; a generation number discards a result that a later
 * load or the closing has overtaken. savePurchaseOrder() turns the draft into a stored order, then
 * reloads, and its success message waits for loadFinished(). Methods that open a question check
 * that the dialog is still open before they go on.
 */
#include "views/management/purchase_order_dialog.h"

#include <exception>

#include <QFutureWatcher>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QUuid>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/purchasing_store.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/management/purchase_order_cost_dialog.h"
#include "views/management/purchase_order_create_tab.h"
#include "views/management/purchase_order_history_tab.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

// Runs before the base class is built, so the accent colour has to come from the parent and not
// from the dialog itself.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Bons de Commande Fournisseurs");
    o.subtitle = QStringLiteral("Réapprovisionnement stock bas, suivi commandes et réception en stock");
    o.iconName = QStringLiteral("local_shipping");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 980;
    o.maximumHeight = 760;
    return o;
}

// Draws a reference that no stored order holds; a clash of four random digits is rare but
// must never replace another order.
constexpr int kReferenceTries = 8;

} // namespace

void PurchaseOrderDialog::showOver(QWidget* parent, ExportPdf onExportPdf)
{
    // Lives on the stack for the length of exec(), so nothing may keep a pointer to it after the
    // call. A null parent gives a dialog without an owner window.
    PurchaseOrderDialog dialog(std::move(onExportPdf), parent ? parent->window() : nullptr);
    dialog.exec();
}

PurchaseOrderDialog::PurchaseOrderDialog(ExportPdf onExportPdf, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _onExportPdf(std::move(onExportPdf))
{
    setObjectName(QStringLiteral("purchaseOrderDialog"));
    setMinimumSize(340, 420);
    _keyboard = new DialogKeyboard(this, {980, 980, 600, 0});

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 8, 14, 10);
    column->setSpacing(10);
    _tabs = new QTabBar(body);
    _tabs->setObjectName(QStringLiteral("purchaseOrderTabs"));
    _tabs->setExpanding(true);
    _tabs->setDrawBase(false);
    // The two tabs must be added in the order of the Tab enum, since their index is compared with
    // HistoryTab and CreateTab. Their titles stay blank until the first stateChanged().
    _tabs->addTab(QString());
    _tabs->addTab(QString());
    _tabs->setMinimumHeight(46);
    _tabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 44px; padding: 0 16px; font-size: 14px; font-weight: 600; color: %1; "
                                        "background: transparent; border: none; border-bottom: 2px solid %3; }"
                                        "QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }")
                             .arg(colourText(AppTheme::textMutedOf(this)), colourText(AppTheme::accentBlueOf(this)),
                                  colourText(AppTheme::borderOf(this))));
    column->addWidget(_tabs);

    _pages = new QStackedWidget(body);
    _history = new PurchaseOrderHistoryTab(*this, _pages);
    // The tab receives the dialog while its constructor is still running: the lists are empty, the
    // loading flag is true and the spinner does not exist yet. The keyboard must already be there.
    _create = new PurchaseOrderCreateTab(*this, _keyboard, _pages);
    _pages->addWidget(_history);
    _pages->addWidget(_create);
    _spinner = new QWidget(_pages);
    _spinner->setObjectName(QStringLiteral("purchaseOrderLoading"));
    auto* wait = new QVBoxLayout(_spinner);
    wait->addStretch(1);
    auto* bar = new QProgressBar(_spinner);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator, as the length of a
    // load is not known.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(220, 6);
    wait->addWidget(bar, 0, Qt::AlignHCenter);
    wait->addStretch(1);
    _pages->addWidget(_spinner);
    column->addWidget(_pages, 1);
    setBody(body);

    // Connected only now because adding the first tab already emits currentChanged, at a time when
    // the pages were still null.
    connect(_tabs, &QTabBar::currentChanged, this, [this] { emit stateChanged(); });
    // The single place that chooses the page. Loading wins over the selected tab, so a tab switch
    // during a load changes the index but leaves the spinner up until the load ends.
    connect(this, &PurchaseOrderDialog::stateChanged, this, [this] {
        refreshTabTitles();
        _pages->setCurrentWidget(_loading ? _spinner : (_tabs->currentIndex() == CreateTab ? static_cast<QWidget*>(_create) : _history));
    });
    emit stateChanged();
    loadData();
}

PurchaseOrderDialog::~PurchaseOrderDialog() = default;

// Null when no RootHolders is found for this dialog. Callers must handle it: a load then counts as
// failed, the low-stock fill does nothing and a save reports an error.
PosDatabase* PurchaseOrderDialog::database() const
{
    RootHolders* h = holders(this);
    return h ? &h->database() : nullptr;
}

QString PurchaseOrderDialog::currencySymbol() const
{
    SettingsProvider* s = settings(this);
    return s ? s->currencySymbol() : QStringLiteral("DH");
}

int PurchaseOrderDialog::currentTab() const
{
    return _tabs->currentIndex();
}

void PurchaseOrderDialog::showTab(int tab)
{
    _tabs->setCurrentIndex(tab);
}

// The figure for the draft counts lines, not pieces: three products at 5 pieces each show "(3)".
// An empty draft shows no figure.
void PurchaseOrderDialog::refreshTabTitles()
{
    _tabs->setTabText(HistoryTab, QStringLiteral("Historique Commandes (") + QString::number(_orders.size()) + QLatin1Char(')'));
    QString create = QStringLiteral("Nouveau Bon de Commande");
    if (!_draft.isEmpty())
        create += QStringLiteral(" (") + QString::number(_draft.size()) + QLatin1Char(')');
    _tabs->setTabText(CreateTab, create);
}

// Looks the id up in the loaded list, so it also returns nothing when an id is set but that
// supplier is absent from the latest load. The result is a copy and stays valid after a reload.
std::optional<Supplier> PurchaseOrderDialog::selectedSupplier() const
{
    if (!_supplierId)
        return std::nullopt;
    for (const Supplier& s : _suppliers)
        if (s.id == *_supplierId)
            return s;
    return std::nullopt;
}

// Stores the word only; filteredOrders() applies it anew at each call, so the full list is never
// reduced.
void PurchaseOrderDialog::setFilter(const QString& filter)
{
    _filter = filter;
    emit stateChanged();
}

void PurchaseOrderDialog::setSelectedSupplier(std::optional<qint64> supplierId)
{
    _supplierId = supplierId;
    emit stateChanged();
}

// The tone arrives as an int and is cast back unchecked, so callers must pass a value of
// NoticeTone.
void PurchaseOrderDialog::notify(const QString& text, int tone, int milliseconds)
{
    showNotice(this, text, static_cast<NoticeTone>(tone), milliseconds);
}

void PurchaseOrderDialog::loadData()
{
    _loading = true;
    emit stateChanged();
    PosDatabase* db = database();
    // Marks this load as the newest. If load 1 is still running when load 2 starts, the counter
    // stands at 2, so the end of load 1 compares 1 with 2 and is dropped; only load 2 clears the
    // loading flag.
    const quint64 generation = ++_generation;
    // A child of the dialog: if the dialog is destroyed first, the watcher goes with it and the
    // lambda below never runs.
    auto* watcher = new QFutureWatcher<Loaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation == _generation)
            applyLoaded(watcher->result());
    });
    // The worker captures the database pointer and not the dialog, so it touches no widget or
    // member. The database must outlive the run. The future is set after the connection so that a
    // quick finish is not missed.
    watcher->setFuture(QtConcurrent::run([db] {
        Loaded loaded;
        if (!db)
            return loaded;
        try {
            loaded.orders = db->purchasing().getPurchaseOrders();
            loaded.suppliers = db->people().getSuppliers();
            // Services are left out here, so neither the tabs nor the search can get one from
            // products().
            for (const Product& p : db->catalog().getProducts())
                if (p.isService == 0)
                    loaded.products.append(p);
            // Set last: when one of the three reads throws, ok stays false and the lists already
            // read are thrown away with the rest. The exception is caught in the worker so that
            // result() does not raise it on the UI thread.
            loaded.ok = true;
        } catch (const std::exception& error) {
            qWarning() << "[PurchaseOrderDialog] chargement impossible :" << error.what();
        }
        return loaded;
    }));
}

// A failed load keeps the previous lists but still ends the loading state and emits
// loadFinished(), because messages may be waiting for that signal. stateChanged() goes first, so
// those listeners find the real page back in place of the spinner.
void PurchaseOrderDialog::applyLoaded(const Loaded& loaded)
{
    if (!isShownStill())
        return;
    if (loaded.ok) {
        _orders = loaded.orders;
        _suppliers = loaded.suppliers;
        _products = loaded.products;
        // Chooses the first supplier only when none is set, so a reload keeps the user's choice. A
        // selection cleared with an empty value is filled again by the next successful load.
        if (!_supplierId && !_suppliers.isEmpty())
            _supplierId = _suppliers.first().id;
    }
    _loading = false;
    emit stateChanged();
    emit loadFinished();
}

QString PurchaseOrderDialog::operatorName() const
{
    AuthProvider* auth = AuthProvider::of(this);
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    const QString name = user ? user->name.trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("Admin") : name;
}

QString PurchaseOrderDialog::operatorRole() const
{
    AuthProvider* auth = AuthProvider::of(this);
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    const QString role = user ? user->role.trimmed() : QString();
    return role.isEmpty() ? QStringLiteral("admin") : role;
}

// Keeps one line per product, which the cost edit and the low-stock fill rely on. A new product
// starts at 5 pieces and each further call adds 1, so three calls give 5, 6, then 7.
void PurchaseOrderDialog::addProductToDraft(const Product& product)
{
    bool found = false;
    for (DraftPoLine& line : _draft) {
        if (line.product.id == product.id) {
            line.quantity += 1;
            found = true;
            break;
        }
    }
    if (!found)
        _draft.append({product, 5, PurchaseOrderRules::defaultUnitCostFor(product)});
    emit stateChanged();
    playClick(this);
}

void PurchaseOrderDialog::stepLine(int row, double step)
{
    if (row < 0 || row >= _draft.size())
        return;
    playClick(this);
    // This reference dangles once removeAt() has run, so nothing may read it after that branch.
    DraftPoLine& line = _draft[row];
    // A step down from 1 or less removes the line instead of leaving zero: with a step of -1, a
    // quantity of 2 becomes 1 and the next step drops the line.
    if (step < 0 && line.quantity <= 1)
        _draft.removeAt(row);
    else
        line.quantity += step;
    emit stateChanged();
}

void PurchaseOrderDialog::removeLine(int row)
{
    if (row < 0 || row >= _draft.size())
        return;
    _draft.removeAt(row);
    emit stateChanged();
}

void PurchaseOrderDialog::setLineCost(int row, double cost)
{
    if (row < 0 || row >= _draft.size())
        return;
    _draft[row].unitCost = cost;
    emit stateChanged();
}

void PurchaseOrderDialog::editLineCost(int row)
{
    if (row < 0 || row >= _draft.size())
        return;
    // Copied, not referenced: the question runs its own event loop, during which the draft can
    // change and a reference could dangle.
    const DraftPoLine line = _draft.at(row);
    const std::optional<QString> typed = PurchaseOrderCostDialog::ask(line.product.label, line.unitCost, currencySymbol(), this);
    if (!typed || !isShownStill())
        return;
    // The line may have moved or gone while the question was open.
    for (int i = 0; i < _draft.size(); ++i)
        if (_draft.at(i).product.id == line.product.id)
            setLineCost(i, PurchaseOrderRules::readUnitCost(*typed, _draft.at(i).unitCost));
}

void PurchaseOrderDialog::autoFillLowStock()
{
    playClick(this);
    PosDatabase* db = database();
    if (!db)
        return;
    QList<Product> low;
    try {
        // Filters by the raw selected id, empty for all suppliers, and not by selectedSupplier().
        // The read runs on the UI thread.
        low = db->catalog().getLowStockProducts(_supplierId);
    } catch (const std::exception& error) {
        notify(QStringLiteral("Erreur : ") + PurchaseOrderRules::failureText(error, PurchaseOrderRules::Write::lowStockRead), int(NoticeTone::error));
        return;
    }
    if (low.isEmpty()) {
        const std::optional<Supplier> supplier = selectedSupplier();
        notify(supplier ? QStringLiteral("Aucun article en stock bas pour « ") + supplier->name + QStringLiteral(" ».")
                        : QStringLiteral("Aucun article en stock bas détecté."),
               int(NoticeTone::warning));
        return;
    }
    int count = 0;
    for (const Product& p : low) {
        const double suggested = PurchaseOrderRules::suggestedQuantity(p);
        // Raises quantities but never lowers them. With a suggestion of 12, a line at 5 goes to 12
        // and is counted, while a line at 20 stays and is not. The iterator is invalid after the
        // append.
        auto line = std::find_if(_draft.begin(), _draft.end(), [&p](const DraftPoLine& l) { return l.product.id == p.id; });
        if (line == _draft.end()) {
            _draft.append({p, suggested, PurchaseOrderRules::defaultUnitCostFor(p)});
            ++count;
        } else if (line->quantity < suggested) {
            line->quantity = suggested;
            ++count;
        }
    }
    emit stateChanged();
    // French plural starts at two, so a count of 0 or 1 keeps the singular.
    const QString s = count >= 2 ? QStringLiteral("s") : QString();
    notify(QString::number(count) + QStringLiteral(" article") + s + QStringLiteral(" en stock bas pré-rempli") + s + QStringLiteral(" !"),
           int(NoticeTone::success));
}

// Every call draws a new id, and with it a new reference, which is what makes a second attempt at
// saving worthwhile. It reads the draft without changing it.
PurchaseOrder PurchaseOrderDialog::buildOrder(const QString& status) const
{
    PurchaseOrder order;
    order.created_at = QDateTime::currentDateTime();
    order.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    order.po_ref = PurchaseOrderRules::referenceFor(order.created_at, order.id);
    const std::optional<Supplier> supplier = selectedSupplier();
    // Without a known supplier the order carries no id, only the general name.
    order.supplier_id = supplier ? std::optional<qint64>(supplier->id) : std::nullopt;
    order.supplier_name = supplier ? supplier->name : QStringLiteral("Fournisseur Général");
    order.status = status;
    for (const DraftPoLine& line : _draft)
        order.items_json.append(line.toPoItem());
    // Totals are brought to two decimals before storage: 1234.5678 is stored as 1234.57.
    order.total_ht = Rounding::roundTo(PurchaseOrderRules::draftTotalHt(_draft), 2);
    order.total_ttc = Rounding::roundTo(PurchaseOrderRules::draftTotalTtc(_draft), 2);
    order.notes = std::nullopt;
    order.created_by = operatorName();
    return order;
}

void PurchaseOrderDialog::savePurchaseOrder(const QString& status)
{
    if (_saving)
        return;
    if (_draft.isEmpty()) {
        notify(QStringLiteral("Ajoutez au moins un article au bon de commande."), int(NoticeTone::warning));
        return;
    }
    // Raised before the signal so that the tabs already see isSaving() when they redraw, and a
    // second call returns at once.
    _saving = true;
    emit stateChanged();
    try {
        PosDatabase* db = database();
        if (!db)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        PurchaseOrder order;
        // Tries up to kReferenceTries times, and only for a reference already taken. The eighth
        // clash, or any other error at once, goes to the outer handler.
        for (int attempt = 1;; ++attempt) {
            order = buildOrder(status);
            try {
                db->purchasing().savePurchaseOrder(order);
                break;
            } catch (const PurchaseOrderRefTakenException&) {
                if (attempt == kReferenceTries)
                    throw;
            }
        }
        playSuccess(this);
        // Cleared only after the store has accepted the order, so a failed save leaves every line
        // in place for another try.
        _draft.clear();
        _saving = false;
        emit stateChanged();
        const QString text = status == QLatin1String("sent")
                                 ? QStringLiteral("Bon de commande ") + order.po_ref + QStringLiteral(" validé et marqué Envoyé !")
                                 : QStringLiteral("Brouillon ") + order.po_ref + QStringLiteral(" enregistré.");
        // Connected before loadData() so that the end of this load cannot be missed, and
        // single-shot so that later reloads do not repeat the message or pull the user back to the
        // history.
        connect(this, &PurchaseOrderDialog::loadFinished, this, [this, text] {
            showTab(HistoryTab);
            notify(text, int(NoticeTone::success));
        }, Qt::SingleShotConnection);
        loadData();
    } catch (const std::exception& error) {
        _saving = false;
        emit stateChanged();
        notify(QStringLiteral("Erreur lors de l'enregistrement : ") + PurchaseOrderRules::failureText(error, PurchaseOrderRules::Write::save),
               int(NoticeTone::error));
    }
}

void PurchaseOrderDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this, true);
}

// Accepting, rejecting and closing the dialog all pass through here. Setting the flag and raising
// the generation first makes a load still running arrive as outdated: one started as 3 finds 4.
// The object itself lives on until its owner destroys it, so the flag is what the other methods
// test.
void PurchaseOrderDialog::done(int result)
{
    _closed = true;
    ++_generation;
    _keyboard->releaseLater(_create->keyboardFields());
    PosDialogShell::done(result);
}
