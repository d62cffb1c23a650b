/*
 * Shows the sales of the management context as a searchable list of cards under a toolbar. Typing
 * filters the loaded sales in memory at once; after a pause, a database search on a worker thread
 * replaces that provisional list. refreshShown picks the source and fills the model, the count and
 * the empty message. _searchRequestId numbers the searches so that outdated answers are dropped,
 * and _alive tells a late answer that the tab is gone. The width switches toolbar and cards
 * together between wide and compact.
 */
#include "views/management/sales_documents_tab.h"

#include <QAction>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "providers/settings_provider.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/management/reports_export.h"
#include "views/management/reports_export_menu.h"
#include "views/management/sales_documents_delegate.h"
#include "views/management/sales_documents_model.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/layout_aligned_label.h"

namespace {

constexpr int kSearchDebounceMs = 220;
// Tab widths, each compared with a strict less-than. At 500 the toolbar is compact, the margins
// shrink to 10 and the count stays beside the buttons; at 450 it moves below them; at 680 the
// layout is wide.
constexpr int kCompactBelow = 680;
constexpr int kNarrowSpacingBelow = 520;
constexpr int kCountOwnLineBelow = 460;

// One runner shared by all tabs in the process. While it is empty, searches go to the database.
SalesDocumentsTab::SearchRunner& searchRunnerHook()
{
    static SalesDocumentsTab::SearchRunner runner;
    return runner;
}

// Only value is lowered here: lowerText must already be in lower case, or a capital in it never
// matches. An empty lowerText would match every value, so refreshShown rules it out first.
bool containsLower(const QString& value, const QString& lowerText)
{
    return value.toLower().contains(lowerText);
}

bool containsLower(const std::optional<QString>& value, const QString& lowerText)
{
    return value && value->toLower().contains(lowerText);
}

} // namespace

bool SalesDocumentsTab::isSearchScheduled() const
{
    return _debounce->isActive();
}

// The order matters. The toolbar lays itself out while there is no list yet, and the list is then
// given the layout it chose. _debounce is created after the search field, so nothing may change
// the text before then: onSearchChanged uses the timer. refreshShown comes last because it needs
// the field, model, count and stack.
SalesDocumentsTab::SalesDocumentsTab(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
    , _alive(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("salesDocumentsTab"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(14, 14, 14, 14);
    _column->setSpacing(14);
    buildToolbar(_column);

    _model = new SalesDocumentsModel(this);
    auto* delegate = new SalesDocumentsDelegate(*_model, this);
    _list = new QListView(this);
    _list->setObjectName(QStringLiteral("salesDocumentsList"));
    _list->setModel(_model);
    _list->setItemDelegate(delegate);
    // The toolbar chose compact or wide before the list was there: a tab opened narrow (or at a
    // widget's first, default width) would keep wide cards, their capsules over the amount.
    delegate->setCompact(_compact);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setMouseTracking(true);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setResizeMode(QListView::Adjust);
    // The cards are drawn on the window's ground (a style sheet background would also change
    // the palette the cards read their theme from).
    _list->viewport()->setAutoFillBackground(false);
    _list->setAutoFillBackground(false);
    _list->installEventFilter(this);
    connect(delegate, &SalesDocumentsDelegate::actionTriggered, this,
            [this](int row, SalesDocumentsModel::Action action) { runRowAction(row, int(action)); });

    _empty = new QLabel(QStringLiteral("Aucun document trouvé."), this);
    _empty->setObjectName(QStringLiteral("salesDocumentsEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    _body = new QStackedWidget(this);
    _body->addWidget(_list);
    _body->addWidget(_empty);
    _column->addWidget(_body, 1);

    _debounce = new QTimer(this);
    _debounce->setSingleShot(true);
    _debounce->setInterval(kSearchDebounceMs);
    // Uses the number onSearchChanged has already raised, not a new one, and reads the text when
    // the timer fires.
    connect(_debounce, &QTimer::timeout, this, [this] { runDatabaseSearch(_searchRequestId, _search->text().trimmed()); });

    connect(&_context, &ManagementContext::dataChanged, this, &SalesDocumentsTab::refreshShown);
    // A reload may have changed what the search finds: its answer is asked for again.
    connect(&_context, &ManagementContext::loadFinished, this, [this] {
        // Taking a new number makes an answer still on its way from before the reload stale. Until
        // the new one comes, earlier results, if any, stay on screen.
        const QString q = _search->text().trimmed();
        if (!q.isEmpty())
            runDatabaseSearch(++_searchRequestId, q);
    });
    refreshShown();
}

// The flag outlives the tab because a pending search holds its own share of it. The search is not
// cancelled: it runs on with a bare pointer, so the database must outlive it.
SalesDocumentsTab::~SalesDocumentsTab()
{
    *_alive = false;
}

void SalesDocumentsTab::buildToolbar(QVBoxLayout* column)
{
    _toolbar = new QWidget(this);
    _toolbarGrid = new QGridLayout(_toolbar);
    _toolbarGrid->setContentsMargins(0, 0, 0, 0);
    _toolbarGrid->setHorizontalSpacing(10);
    _toolbarGrid->setVerticalSpacing(10);

    _search = new QLineEdit(_toolbar);
    _search->setObjectName(QStringLiteral("salesDocumentsSearch"));
    _search->setPlaceholderText(QStringLiteral("Filtrer par ticket, client, IMEI / S/N ou tél. livraison..."));
    _search->setMinimumHeight(48);
    _search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 20), QLineEdit::LeadingPosition);
    auto* clear = new QAction(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 20), QStringLiteral("Effacer la recherche"), _search);
    clear->setObjectName(QStringLiteral("salesDocumentsClearSearch"));
    clear->setToolTip(QStringLiteral("Effacer la recherche"));
    _search->addAction(clear, QLineEdit::TrailingPosition);
    // Hidden once the field holds it: the field shows every action it is given.
    clear->setVisible(false);
    connect(clear, &QAction::triggered, this, [this] {
        CartViews::playClick(this);
        _search->clear();
    });
    connect(_search, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        onSearchChanged(text);
    });
    ManagementBlocks::attachKeyboard(_search, QStringLiteral("Ticket, client, IMEI / S/N ou tél. livraison..."));

    // The reports tab's accounting exports, without its period: the journal covers all dates.
    auto* exports = new QPushButton(glyphIcon(QStringLiteral("download"), AppTheme::accentBlueOf(this), 18), QStringLiteral("Exports CSV"), _toolbar);
    exports->setObjectName(QStringLiteral("salesDocumentsExports"));
    exports->setToolTip(QStringLiteral("Exports Comptables (CSV UTF-8 Excel)"));
    CartViews::styleButton(exports, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
    ReportsExportMenu::attach(exports, ReportsExport::of(_context), false, [this](const QString& key) {
        ReportsExport::Request request;
        request.key = key;
        request.respectAnalyticsPeriod = false;
        ReportsExport::of(_context).start(database(), request, dialogParent());
    });
    _exportMenu = exports;

    _newReturn = new QPushButton(glyphIcon(QStringLiteral("assignment_return"), Qt::white, 18), QStringLiteral("Nouveau Retour / Avoir"), _toolbar);
    _newReturn->setObjectName(QStringLiteral("salesDocumentsNewReturn"));
    CartViews::styleButton(_newReturn, AppTheme::accentRedOf(this), Qt::white, 44, std::nullopt, true);
    connect(_newReturn, &QPushButton::clicked, this, &SalesDocumentsTab::newReturn);

    _count = new QLabel(_toolbar);
    _count->setObjectName(QStringLiteral("salesDocumentsCount"));
    _count->setFont(CartViews::figuresFont(font(), 14, true));
    _count->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    // On a line of its own (a phone-sized width) the count starts where the buttons do.
    alignAlongLayout(_count, Qt::AlignLeading | Qt::AlignVCenter);
    column->addWidget(_toolbar);
    relayoutToolbar();
}

// Called on every resize, but rebuilds the grid only when a threshold is crossed. _compactKnown
// forces the first pass, before _compact and _countBelow hold a real choice.
void SalesDocumentsTab::relayoutToolbar()
{
    const bool compact = width() < kCompactBelow;
    // On a phone-sized width the count takes a line of its own rather than cutting the buttons.
    const bool countBelow = width() < kCountOwnLineBelow;
    if (_compactKnown && compact == _compact && countBelow == _countBelow)
        return;
    _compactKnown = true;
    _compact = compact;
    _countBelow = countBelow;
    for (QWidget* w : {static_cast<QWidget*>(_search), _exportMenu, static_cast<QWidget*>(_newReturn), static_cast<QWidget*>(_count)})
        _toolbarGrid->removeWidget(w);
    // Stretch factors stay with the grid when widgets leave it. Without the reset, going from wide
    // to compact would keep column 0 stretched and widen the export button's column.
    for (int c = 0; c < 5; ++c)
        _toolbarGrid->setColumnStretch(c, 0);
    if (compact) {
        _toolbarGrid->addWidget(_search, 0, 0, 1, 4);
        _toolbarGrid->addWidget(_exportMenu, 1, 0);
        _toolbarGrid->addWidget(_newReturn, 1, 1);
        if (countBelow)
            _toolbarGrid->addWidget(_count, 2, 0, 1, 4);
        else
            _toolbarGrid->addWidget(_count, 1, 2);
        // Column 3 holds no button, so it takes up the spare width and keeps the buttons together
        // at the leading edge.
        _toolbarGrid->setColumnStretch(3, 1);
    } else {
        _toolbarGrid->addWidget(_search, 0, 0);
        _toolbarGrid->addWidget(_exportMenu, 0, 1);
        _toolbarGrid->addWidget(_newReturn, 0, 2);
        _toolbarGrid->addWidget(_count, 0, 3);
        _toolbarGrid->setColumnStretch(0, 1);
    }
    // There is no list yet on the first call, from the constructor. Later, the new card shape
    // changes the size hints, so the list has to be laid out again.
    if (auto* delegate = qobject_cast<SalesDocumentsDelegate*>(_list ? _list->itemDelegate() : nullptr)) {
        delegate->setCompact(compact);
        _list->doItemsLayout();
    }
}

void SalesDocumentsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int spacing = width() < kNarrowSpacingBelow ? 10 : 14;
    _column->setContentsMargins(spacing, spacing, spacing, spacing);
    _column->setSpacing(spacing);
    relayoutToolbar();
    // Compact cards are as high as their wrapped capsules: a new width may change that.
    if (_compact)
        _list->doItemsLayout();
}

bool SalesDocumentsTab::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the focused card reprints it: the everyday request at the counter.
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = _list->currentIndex();
        // Key_Enter is the keypad's key. Returning true keeps the list from handling the press as
        // well; with no current card it goes on as usual.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()) {
            runRowAction(current.row(), int(SalesDocumentsModel::Action::duplicate));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

PosDatabase& SalesDocumentsTab::database() const
{
    if (RootHolders* h = RootHolders::of(this))
        return h->database();
    return PosDatabase::instance();
}

QString SalesDocumentsTab::unavailableNotice()
{
    return QStringLiteral("Écran non disponible sur ce poste.");
}

QString SalesDocumentsTab::searchText() const
{
    return _search->text();
}

// Goes through textChanged, so it filters and schedules a search as typing does; setting the same
// text again does nothing.
void SalesDocumentsTab::setSearchText(const QString& text)
{
    _search->setText(text);
}

QList<SaleOrder> SalesDocumentsTab::shownDocuments() const
{
    return _model->documents();
}

// Wider than isCreditNote: a sale totalling -12.50 without the "AV-" prefix counts as a refund,
// yet still offers createReturn unless cancelled, because that action looks at the prefix. A zero
// total needs the prefix.
bool SalesDocumentsTab::isRefundDocument(const SaleOrder& sale)
{
    return sale.totalTtc < 0 || isCreditNote(sale);
}

// The prefix alone decides, and case counts: "av-3" is not a credit note. The delete dialog's
// restock box and the return action depend on this.
bool SalesDocumentsTab::isCreditNote(const SaleOrder& sale)
{
    return sale.localRef.startsWith(QLatin1String("AV-"));
}

// The whole status must match, but outer spaces and case are ignored: " Cancelled " counts.
bool SalesDocumentsTab::isCancelled(const SaleOrder& sale)
{
    return sale.syncStatus.trimmed().compare(QLatin1String("cancelled"), Qt::CaseInsensitive) == 0;
}

// Stands in for the database search until it answers. The text is matched as one piece: "dupont
// 12" needs a single field containing exactly that, not "dupont" in one and "12" in another.
bool SalesDocumentsTab::matchesDocumentFilterInMemory(const SaleOrder& sale, const QString& lowerText)
{
    if (containsLower(sale.localRef, lowerText) || containsLower(sale.dolibarrInvoiceRef, lowerText)
        || containsLower(sale.customerName, lowerText) || containsLower(enumName(sale.paymentMethod), lowerText)
        || containsLower(paymentMethodLabel(sale.paymentMethod), lowerText) || containsLower(sale.deliveryPhone, lowerText)
        || containsLower(sale.vehicleNote, lowerText))
        return true;
    for (const CartItem& line : sale.items) {
        if (containsLower(line.serialNumber(), lowerText) || containsLower(line.note, lowerText)
            || containsLower(line.product.label, lowerText) || containsLower(line.product.ref, lowerText)
            || containsLower(line.product.barcode, lowerText))
            return true;
    }
    return false;
}

// The runner is called on a worker thread, so it must not touch widgets. It stays in place for
// later tabs until replaced; an empty one restores the database search.
void SalesDocumentsTab::setSearchRunnerForTests(SearchRunner runner)
{
    searchRunnerHook() = std::move(runner);
}

// Each edit makes running searches stale and restarts the pause: keys at 0, 100 and 200 ms give
// one query at about 420 ms. Results from an earlier text stay shown until the next kept answer;
// an empty field drops them and returns to the full list.
void SalesDocumentsTab::onSearchChanged(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    _debounce->stop();
    ++_searchRequestId;
    if (trimmed.isEmpty()) {
        _hasSearchResults = false;
        _searchResults.clear();
    }
    refreshShown();
    if (!trimmed.isEmpty())
        _debounce->start();
}

// Starts the search and returns at once; the answer comes back on the tab's thread through the
// watcher. It is kept only if requestId is still the current number by then. A failure is logged
// and leaves the list as it is.
void SalesDocumentsTab::runDatabaseSearch(quint64 requestId, const QString& text)
{
    if (text.isEmpty())
        return;
    struct Answer {
        bool ok = false;
        QList<SaleOrder> sales;
        QString error;
    };
    // The database is looked up through the widget and the hook is not locked, so both are read
    // here; the worker gets a pointer and a copy.
    PosDatabase* db = &database();
    SearchRunner runner = searchRunnerHook();
    // Unparented, so that an answer arriving after the tab closed has nothing to touch but
    // the flag it checks first.
    auto* watcher = new QFutureWatcher<Answer>();
    QPointer<SalesDocumentsTab> self(this);
    std::shared_ptr<bool> alive = _alive;
    QObject::connect(watcher, &QFutureWatcher<Answer>::finished, watcher, [watcher, self, alive, requestId] {
        // Placed before the early return so that the watcher is freed even when the tab is gone.
        watcher->deleteLater();
        if (!*alive || !self)
            return;
        const Answer answer = watcher->result();
        if (!answer.ok)
            qWarning().noquote() << QStringLiteral("[ManagementDialog] searchSalesIncludingImei failed: ") + answer.error;
        // If search 7 is running when another letter raises the number to 8, answer 7 is dropped.
        const bool kept = answer.ok && requestId == self->_searchRequestId && !self->_search->text().trimmed().isEmpty();
        if (kept) {
            self->_searchResults = answer.sales;
            self->_hasSearchResults = true;
            self->refreshShown();
        }
        // Sent for failed and stale answers too, with kept false.
        emit self->searchAnswered(requestId, kept);
    });
    // Set after the connection, so that a search ending at once cannot finish unheard.
    watcher->setFuture(QtConcurrent::run([db, runner, text]() -> Answer {
        Answer answer;
        try {
            answer.sales = runner ? runner(text) : db->sales().searchSalesIncludingImei(text);
            answer.ok = true;
        } catch (const std::exception& error) {
            answer.error = QString::fromUtf8(error.what());
        }
        return answer;
    }));
}

// The results may belong to an earlier text while a new search is pending; the in-memory filter
// serves only while there are none. Filling the model resets it, so the current card and the
// selection are lost at each call.
void SalesDocumentsTab::refreshShown()
{
    const QString q = _search->text().trimmed();
    QList<SaleOrder> shown;
    if (q.isEmpty()) {
        shown = _context.data().sales;
    } else if (_hasSearchResults) {
        shown = _searchResults;
    } else {
        const QString lower = q.toLower();
        for (const SaleOrder& sale : _context.data().sales)
            if (matchesDocumentFilterInMemory(sale, lower))
                shown << sale;
    }
    // Without settings the model keeps the e-mail switch it had.
    if (SettingsProvider* s = CartViews::settings(this))
        _model->setEmailEnabled(s->emailReceiptEnabled());
    _model->setDocuments(shown);
    _count->setText(QString::number(shown.size()) + QStringLiteral(" vente(s)"));
    _body->setCurrentWidget(shown.isEmpty() ? static_cast<QWidget*>(_empty) : _list);
}

void SalesDocumentsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The settings are reached through the window: the e-mail action follows them.
    refreshShown();
}
