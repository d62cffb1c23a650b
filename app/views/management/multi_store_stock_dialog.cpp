/*
 * Shows one product's stock in each warehouse and lets a transfer start from there. The
 * constructor builds a fixed frame once: a product band with the network total, three stacked
 * pages and a footer. After that, reload() starts an asynchronous read, its watcher passes the
 * answer to apply() or an error to fail(), and both store their result and call redraw(), which
 * picks the page and rebuilds the rows. A generation number makes sure only the latest read is
 * applied. startTransfer() checks permission, closes this dialog and opens the transfer dialog on
 * the same parent.
 */
#include "views/management/multi_store_stock_dialog.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/settings_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/management/stock_transfer_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;
using namespace MultiStoreStockRules;

namespace {

// These values are used as indexes into _pages, so they must keep the order in which the
// constructor adds the pages.
enum Page { loadingPage, errorPage, rowsPage };

// A free function, because the base class needs its options before any member of the dialog
// exists; colours are therefore taken from the parent. The height is capped at 85% of the usable
// screen: 1000 pixels available give 850. Without a parent the cap is left at the shell's default.
PosDialogShell::Options shellOptions(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Disponibilité Multi-Boutiques");
    o.subtitle = QStringLiteral("Réseau Boutiques • Interrogation en direct Kavri ERP/CRM");
    o.iconName = QStringLiteral("storefront");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 680;
    const QScreen* screen = parent ? parent->screen() : nullptr;
    if (screen)
        o.maximumHeight = int(screen->availableGeometry().height() * 0.85);
    return o;
}

QLabel* textLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(style);
    return label;
}

} // namespace

MultiStoreStockDialog::MultiStoreStockDialog(const Product& product, QWidget* parent)
    : PosDialogShell(shellOptions(parent), parent)
    , _product(product)
{
    setObjectName(QStringLiteral("multiStoreStockDialog"));
    // The first redraw() prints the total before any answer has arrived, so it needs a defined
    // number.
    _reading.total = 0;
    _refresh = new QPushButton(iconText(QStringLiteral("refresh")), this);
    _refresh->setObjectName(QStringLiteral("multiStoreRefresh"));
    _refresh->setToolTip(QStringLiteral("Actualiser le stock"));
    _refresh->setFont(iconFont(20));
    _refresh->setFixedSize(44, 44);
    // Push buttons in a QDialog are auto-default, so Enter could trigger one that merely has the
    // focus. It is switched off here and on the other buttons of this dialog.
    _refresh->setAutoDefault(false);
    styleButton(_refresh, AppTheme::cardOf(this), AppTheme::accentBlueOf(this), 44, AppTheme::borderOf(this));
    connect(_refresh, &QPushButton::clicked, this, &MultiStoreStockDialog::reload);
    addHeaderAction(_refresh);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildBand(body));
    _pages = new QStackedWidget(body);
    auto* spinner = new QProgressBar(_pages);
    spinner->setObjectName(QStringLiteral("multiStoreLoading"));
    // An empty range turns the bar into a busy indicator, as the read reports no progress.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumHeight(6);
    auto* loadingPageWidget = new QWidget(_pages);
    auto* loadingColumn = new QVBoxLayout(loadingPageWidget);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(spinner);
    loadingColumn->addStretch(1);
    _pages->addWidget(loadingPageWidget);

    auto* errorBox = new QFrame(_pages);
    errorBox->setObjectName(QStringLiteral("multiStoreErrorBox"));
    const QColor red = AppTheme::accentRedOf(this);
    errorBox->setStyleSheet(QStringLiteral("#multiStoreErrorBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(colourText(withAlpha(red, 0.10)), colourText(withAlpha(red, 0.45))));
    auto* errorRow = new QHBoxLayout(errorBox);
    errorRow->setContentsMargins(14, 14, 14, 14);
    errorRow->addWidget(iconLabel(QStringLiteral("cloud_off"), 22, red, errorBox), 0, Qt::AlignTop);
    // Created empty; redraw() writes the text just before it shows the error page.
    _errorLabel = textLabel(QString(), QStringLiteral("color: %1; font-weight: 600;").arg(colourText(red)), errorBox);
    _errorLabel->setObjectName(QStringLiteral("multiStoreError"));
    _errorLabel->setWordWrap(true);
    errorRow->addWidget(_errorLabel, 1);
    auto* errorPageWidget = new QWidget(_pages);
    auto* errorColumn = new QVBoxLayout(errorPageWidget);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    errorColumn->addWidget(errorBox);
    errorColumn->addStretch(1);
    _pages->addWidget(errorPageWidget);

    auto* scroll = new QScrollArea(_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* rows = new QWidget(scroll);
    rows->setObjectName(QStringLiteral("multiStoreRows"));
    _rows = new QVBoxLayout(rows);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(8);
    scroll->setWidget(rows);
    _pages->addWidget(scroll);
    // Keeps room for the list while it is still empty, so the dialog does not open as a thin
    // strip.
    _pages->setMinimumHeight(300);
    column->addWidget(_pages, 1);
    setBody(body);
    setFooter(buildFooter());
    // redraw() uses _total, _rows, _pages and _errorLabel, so it cannot run before all of them
    // exist. reload() gets its answer through the event loop, so loadFinished cannot be emitted
    // before the constructor has returned and a caller has time to connect.
    redraw();
    reload();
}

// Blocks until the dialog is closed. exec() runs its own event loop, in which the parent window
// may be destroyed and take the dialog with it; the QPointer is then null and the delete does
// nothing. Otherwise the dialog is deleted here, after any slot that closed it has returned.
void MultiStoreStockDialog::showFor(QWidget* context, const Product& product)
{
    QWidget* parent = context ? context->window() : nullptr;
    QPointer<MultiStoreStockDialog> dialog = new MultiStoreStockDialog(product, parent);
    dialog->exec();
    delete dialog.data();
}

// Also creates _total, which redraw() fills. The product itself does not change during the
// dialog's life, so its label, reference and price are written once.
QWidget* MultiStoreStockDialog::buildBand(QWidget* parent)
{
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("multiStoreBand"));
    band->setStyleSheet(QStringLiteral("#multiStoreBand { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("inventory_2"), 26, AppTheme::accentBlueOf(this), band));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    QLabel* label = textLabel(_product.label, QStringLiteral("font-weight: 800; font-size: 15px; color: %1;").arg(colourText(AppTheme::textOf(this))), band);
    label->setObjectName(QStringLiteral("multiStoreProductLabel"));
    // The text's own width is ignored, so a long product name is cut instead of widening the
    // dialog or pushing out the total box. The details line follows the same rule.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(label);
    QLabel* details = textLabel(QStringLiteral("Réf : ") + _product.ref + QStringLiteral(" • Prix : ") + AppTheme::formatCurrency(_product.priceTtc)
                                    + QStringLiteral(" TTC"),
                                QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))), band);
    details->setObjectName(QStringLiteral("multiStoreProductDetails"));
    details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(details);
    row->addLayout(texts, 1);
    auto* box = new QFrame(band);
    box->setObjectName(QStringLiteral("multiStoreTotalBox"));
    const QColor blue = AppTheme::accentBlueOf(this);
    box->setStyleSheet(QStringLiteral("#multiStoreTotalBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                           .arg(colourText(withAlpha(blue, 0.10)), colourText(withAlpha(blue, 0.35))));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(12, 6, 12, 6);
    boxColumn->setSpacing(0);
    boxColumn->addWidget(textLabel(QStringLiteral("Stock Total Réseau"),
                                   QStringLiteral("font-size: 11px; font-weight: 700; color: %1;").arg(colourText(AppTheme::textMutedOf(this))), box),
                         0, Qt::AlignHCenter);
    _total = textLabel(QString(), QStringLiteral("font-size: 20px; font-weight: 800; color: %1;").arg(colourText(blue)), box);
    _total->setObjectName(QStringLiteral("multiStoreTotal"));
    _total->setFont(figuresFont(_total->font(), 20, true));
    boxColumn->addWidget(_total, 0, Qt::AlignHCenter);
    row->addWidget(box);
    return band;
}

QWidget* MultiStoreStockDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Fermer"), footer);
    close->setObjectName(QStringLiteral("multiStoreClose"));
    styleButton(close, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    _newTransfer = new QPushButton(iconBeforeWords(QStringLiteral("download"), QStringLiteral("Nouveau Transfert"), QStringLiteral("  ")), footer);
    _newTransfer->setObjectName(QStringLiteral("multiStoreNewTransfer"));
    styleButton(_newTransfer, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    _newTransfer->setAutoDefault(false);
    useIconFallback(_newTransfer);
    // No source is given, so startTransfer() leaves both ends open for the user to choose.
    connect(_newTransfer, &QPushButton::clicked, this, [this] { startTransfer(std::nullopt); });
    row->addWidget(_newTransfer);
    return footer;
}

// Gives 0 when no root holder is found. It reads the settings on every call, so a changed station
// warehouse is picked up at the next redraw.
qint64 MultiStoreStockDialog::ownWarehouseId() const
{
    const RootHolders* h = RootHolders::of(this);
    return h ? h->settings().dolibarrWarehouseId() : 0;
}

// Each call starts a new read and leaves an earlier one running. The rows are cleared and the
// loading page shown at once, while the total keeps its last value until a new answer is applied.
void MultiStoreStockDialog::reload()
{
    RootHolders* h = RootHolders::of(this);
    _loading = true;
    _error.clear();
    redraw();
    // Example: a refresh during read 1 raises _generation to 2. When read 1 ends it still carries
    // 1 and is dropped without emitting loadFinished; only read 2 reaches the screen.
    const quint64 generation = ++_generation;
    // A copy, so the callback works with the list as it was when the read started. The service is
    // told whether it is empty, and warehouses from the answer are used only in that case; a
    // refresh therefore renews the stock but keeps a known warehouse list.
    const std::vector<DolibarrWarehouse> cached = h ? h->settings().availableWarehouses() : std::vector<DolibarrWarehouse>{};
    // May be null. An empty read then runs in its place and follows the same path, so apply() ends
    // up showing the station's own row instead of an error.
    DolibarrSyncService* erp = h ? &h->erp() : nullptr;
    const qint64 productId = _product.id;
    using Read = DolibarrSyncService::MultiStoreStockRead;
    // A child of the dialog, so closing the dialog destroys the watcher and the callback never
    // runs on a dead object. The signal is connected before the future is set, so even a read that
    // ends at once is not missed.
    auto* watcher = new QFutureWatcher<Read>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, cached] {
        // Deferred, because the watcher is still emitting the signal that led here. It comes
        // before the generation check so that the watchers of dropped reads are released too.
        watcher->deleteLater();
        if (generation != _generation)
            return;
        try {
            // result() rethrows in this thread what the read threw on its worker, which is how a
            // failed read gets to fail().
            const Read loaded = watcher->result();
            QList<DolibarrWarehouse> list(cached.cbegin(), cached.cend());
            // The settings are written only when they held no list and the answer brings one, so
            // an empty answer never replaces known warehouses.
            if (list.isEmpty() && !loaded.warehouses.isEmpty()) {
                list = loaded.warehouses;
                if (RootHolders* holders = RootHolders::of(this))
                    holders->settings().setAvailableWarehouses(std::vector<DolibarrWarehouse>(list.cbegin(), list.cend()));
            }
            apply(list, loaded.answer);
        } catch (const std::exception& error) {
            fail(QString::fromUtf8(error.what()));
        }
    });
    // On the service's own workers, which it waits for when it goes: a dialog closed meanwhile
    // leaves a read that must not outlive the service it runs on.
    watcher->setFuture(erp ? erp->fetchProductMultiStoreStockAsync(productId, cached.empty()) : QtConcurrent::run([] { return Read{}; }));
}

// Works on local copies and assigns the members only once the answer has been read. If
// readAnswer() throws, the earlier warehouses and figures stay in place and fail() takes over.
void MultiStoreStockDialog::apply(const QList<DolibarrWarehouse>& warehouses, const QVariantMap& answer)
{
    try {
        Reading reading = readAnswer(answer, _product.stockReel);
        QList<DolibarrWarehouse> list = warehouses;
        // With no warehouse known from either source, the list is reduced to the station's own
        // one, holding the stock recorded on the product. The quantity is stored under the same id
        // as the row, so the two match even when that id is 0.
        if (list.isEmpty()) {
            const RootHolders* h = RootHolders::of(this);
            const qint64 own = ownWarehouseId();
            list << stationWarehouse(own, h ? h->settings().selectedWarehouseName() : QString());
            reading.quantities.insert(own, _product.stockReel);
        }
        _warehouses = list;
        _reading = reading;
        _loading = false;
        redraw();
        emit loadFinished();
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
    }
}

// _reading is left alone, so the band goes on showing the last total above the error page. The
// fixed prefix keeps _error non-empty even if `text` is empty, and redraw() relies on that to
// choose the error page.
void MultiStoreStockDialog::fail(const QString& text)
{
    _error = QStringLiteral("Impossible de charger le stock en direct : ") + text;
    _loading = false;
    redraw();
    emit loadFinished();
}

// Loading wins over an error, and an error over the rows. The total is written and the old rows
// are removed in all three cases, so no row from an earlier answer can be tapped while a read is
// running.
void MultiStoreStockDialog::redraw()
{
    _total->setText(piecesText(_reading.total));
    // takeAt() hands over the layout item but not its widget, so the two are released separately.
    // The closing stretch has no widget and only its item is deleted.
    while (QLayoutItem* item = _rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the tree at once (a lookup must not find it), deleted once its own click is over.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    if (_loading) {
        _pages->setCurrentIndex(loadingPage);
        return;
    }
    if (!_error.isEmpty()) {
        _errorLabel->setText(_error);
        _pages->setCurrentIndex(errorPage);
        return;
    }
    // Read once for the whole pass, so all rows are compared with the same station id.
    const qint64 own = ownWarehouseId();
    QWidget* host = _rows->parentWidget();
    for (const DolibarrWarehouse& w : std::as_const(_warehouses))
        _rows->addWidget(rowFor(w, own, host));
    // Keeps a short list at the top of the scroll area. The loop above removes it with the rows,
    // so it is added again on each pass.
    _rows->addStretch(1);
    _pages->setCurrentIndex(rowsPage);
}

// The row gets everything from the members as they stand and is never updated afterwards; redraw()
// replaces it. The station's own warehouse is recognised by id alone and gets the green look, the
// bold name and the badge.
QWidget* MultiStoreStockDialog::rowFor(const DolibarrWarehouse& warehouse, qint64 ownId, QWidget* parent)
{
    const bool own = warehouse.id == ownId;
    const double quantity = rowQuantity(_reading, warehouse.id, own, _product.stockReel);
    const State state = stateOf(quantity);
    const QColor green = AppTheme::primaryGreenOf(this);
    const QColor stateColor = stateColour(state, this);
    auto* row = new QFrame(parent);
    // The id makes the name unique, and the style sheet selects on it: warehouse 3 is styled
    // through "#multiStoreRow_3". Border and background thus stay on the row and do not reach the
    // labels inside it.
    row->setObjectName(QStringLiteral("multiStoreRow_") + QString::number(warehouse.id));
    row->setProperty("ownWarehouse", own);
    row->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                           .arg(row->objectName(), colourText(own ? withAlpha(green, 0.08) : AppTheme::cardOf(this)),
                                colourText(own ? withAlpha(green, 0.6) : AppTheme::borderOf(this))));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    line->addWidget(iconLabel(own ? QStringLiteral("storefront") : QStringLiteral("store"), 22,
                              own ? green : AppTheme::textMutedOf(this), row));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout();
    nameRow->setSpacing(8);
    QLabel* name = textLabel(warehouse.displayName(),
                             QStringLiteral("font-weight: %1; color: %2;").arg(own ? 800 : 600).arg(colourText(AppTheme::textOf(this))), row);
    name->setObjectName(QStringLiteral("multiStoreRowName"));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // As the name's own width is ignored, this floor keeps at least 60 pixels of it visible beside
    // the badge.
    name->setMinimumWidth(60);
    nameRow->addWidget(name, 1);
    if (own) {
        QLabel* badge = textLabel(QStringLiteral("Votre Boutique"),
                                  QStringLiteral("background: %1; color: white; font-size: 11px; font-weight: 700; border-radius: 8px; padding: 2px 8px;")
                                      .arg(colourText(green)),
                                  row);
        badge->setObjectName(QStringLiteral("multiStoreOwnBadge"));
        nameRow->addWidget(badge, 0);
    }
    texts->addLayout(nameRow);
    if (warehouse.description && !warehouse.description->trimmed().isEmpty()) {
        QLabel* description = textLabel(*warehouse.description, QStringLiteral("font-size: 12px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))), row);
        description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(description);
    }
    line->addLayout(texts, 1);
    QLabel* pill = textLabel(piecesText(quantity) + QStringLiteral(" • ") + stateLabel(state),
                             QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 12px; padding: 4px 10px; font-weight: 700;")
                                 .arg(colourText(withAlpha(stateColor, 0.12)), colourText(stateColor), colourText(withAlpha(stateColor, 0.4))),
                             row);
    pill->setObjectName(QStringLiteral("multiStoreRowPill"));
    line->addWidget(pill, 0);
    // No transfer is offered from the station to itself, nor from a warehouse whose quantity is
    // zero or negative.
    if (!own && quantity > 0) {
        auto* transfer = new QPushButton(iconBeforeWords(QStringLiteral("swap_horiz"), QStringLiteral("Transférer"), QStringLiteral("  ")), row);
        transfer->setObjectName(QStringLiteral("multiStoreRowTransfer"));
        styleButton(transfer, AppTheme::cardOf(this), AppTheme::accentBlueOf(this), 44, AppTheme::accentBlueOf(this), true);
        transfer->setAutoDefault(false);
        useIconFallback(transfer);
        // Copied out, because `warehouse` refers to an element of a list that a later reload may
        // have replaced by the time of the click.
        const qint64 source = warehouse.id;
        connect(transfer, &QPushButton::clicked, this, [this, source] { startTransfer(source); });
        line->addWidget(transfer, 0);
    }
    return row;
}

// Null before a transfer has been opened, and again once it has been closed, since that dialog
// deletes itself on closing.
StockTransferDialog* MultiStoreStockDialog::transferDialog() const
{
    return _transfer.data();
}

// With a source, as from a row's button, the destination is set to the station's own warehouse: a
// tap on warehouse 3 at station 1 prepares a transfer from 3 to 1. Without one, both ends stay
// empty.
void MultiStoreStockDialog::startTransfer(std::optional<qint64> sourceId)
{
    QPointer<MultiStoreStockDialog> self(this);
    const QString title = sourceId ? QStringLiteral("Transfert Inter-Magasins") : QStringLiteral("Nouveau Transfert de Stock");
    const std::optional<PosUser> allowed = SupervisorAuthDialog::ensurePermission(
        this, title, QStringLiteral("Autorisation requise pour transférer du stock entre dépôts."), QStringLiteral("stockAudit"));
    // This dialog may have been closed or destroyed while permission was being asked. `self` is
    // tested before isVisible(), which must not be called on a destroyed object.
    if (!allowed || !self || !isVisible())
        return;
    // The new dialog belongs to this one's parent, not to this one, which showFor() deletes soon
    // after reject() and which would take a child down with it.
    QWidget* stack = parentWidget();
    const std::optional<qint64> destination = sourceId ? std::optional<qint64>(ownWarehouseId()) : std::nullopt;
    reject();
    auto* transfer = new StockTransferDialog(_product, stack, sourceId, destination);
    transfer->setAttribute(Qt::WA_DeleteOnClose);
    _transfer = transfer;
    // open() returns at once, unlike exec(). This slot can then finish, and the exec() in
    // showFor() can return and delete the closed dialog while the transfer stays on screen.
    transfer->open();
}
