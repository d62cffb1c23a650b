/*
 * Lets the cashier find a customer and put one on the active ticket, from a list page that shares
 * a stack with a form page. Each change of the search text starts a query on a worker thread, and
 * its answer comes back to the UI thread, where it fills the model and decides which view is
 * shown. A generation number ties answers to the latest search, and _loading and _failed drive the
 * choice of view. Mouse, keyboard and walk-in choices all end in selectCustomer, which checks the
 * stored record and the ticket before touching the cart.
 */
#include "views/widgets/customer_dialog.h"

#include <algorithm>

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/customer_dialog_list.h"
#include "views/widgets/customer_dialog_store.h"

using namespace CartViews;

namespace {

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Gestion & Sélection Client");
    o.iconName = QStringLiteral("group");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 680;
    o.maximumHeight = CustomerDialog::kHeightCap;
    o.showCloseButton = true;
    return o;
}

QLabel* mutedLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    return l;
}

} // namespace

// The customer for a sale without an account. Its id 0 marks a record that is not looked up in the
// store, and selectCustomer relies on that to skip its check.
Customer CustomerDialog::walkInCustomer()
{
    Customer c;
    c.id = 0;
    c.name = QStringLiteral("Client Passager (Comptoir)");
    c.town = QString();
    c.isParticulier = 1;
    return c;
}

// Runs the dialog modally and returns when it closes. There is no result to read: the chosen
// customer has already been put on the cart by then.
void CustomerDialog::openFor(QWidget* context)
{
    CustomerDialog dialog(context ? context->window() : nullptr);
    dialog.exec();
}

// The pages are built before the signals are connected and the first load starts, because
// showResults and loadCustomers use the widgets and the model that buildList creates.
CustomerDialog::CustomerDialog(QWidget* parent, std::shared_ptr<CustomerDialogStore> store)
    : PosDialogShell(optionsFor(parent), parent)
    , _store(std::move(store))
{
    setObjectName(QStringLiteral("customerDialog"));
    // A store passed in is used as it is; otherwise one is made over the application's database.
    // If neither is available, _store stays null and loadCustomers shows an error view instead of
    // querying.
    if (!_store) {
        if (RootHolders* h = holders(parent))
            _store = std::make_shared<CustomerDialogStore>(h->database());
    }
    _pages = new QStackedWidget(this);
    auto* listPage = new QWidget(_pages);
    buildList(listPage);
    _pages->addWidget(listPage);
    auto* formPage = new QWidget(_pages);
    buildForm(formPage);
    _pages->addWidget(formPage);
    _pages->setMinimumHeight(kPagesHeight);
    setBody(_pages);
    setFooter(new QWidget(this));
    // The ticket's id is noted at opening, for ticketCart to tell later whether the same ticket is
    // still active. Changes to the cart refresh the selected marks while the dialog is open.
    if (CartProvider* c = cart(parent)) {
        _ticketId = c->activeTab().id;
        connect(c, &CartProvider::changed, this, &CustomerDialog::showResults);
    }
    // When a customer's id is replaced in the database, the rows still hold the old one, so the
    // current search is run again.
    if (RootHolders* h = holders(parent))
        connect(&h->database(), &PosDatabase::onCustomerIdRemapped, this, [this] { loadCustomers(_searchField->text()); });
    installKeyboardHooks();
    updateSearchBar();
    loadCustomers(QString());
    // The focus is set once the event loop runs, after the dialog has been shown; with the field
    // as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, _searchField, [this] { _searchField->setFocus(); });
}

CustomerDialog::~CustomerDialog()
{
    // The keyboard panel, a child deleted after the header's buttons, tells the keyboard state it
    // is gone; that notice must not come back to this dialog's buttons.
    if (_keyboard)
        disconnect(_keyboard, nullptr, this, nullptr);
    // A query still running is let finish (they are short) before the dialog goes, so that no
    // worker reads the database past the life of what opened it; its answer goes nowhere.
    ++_generation;
    // The watchers are found as children of the dialog, which is how loadCustomers creates them.
    // One given another parent would not be waited for.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>())
        watcher->waitForFinished();
}

// Changes both the heading drawn inside the shell and the window's own title, so that the two stay
// the same.
void CustomerDialog::setTitle(const QString& title)
{
    if (auto* l = findChild<QLabel*>(QStringLiteral("posDialogShellTitle")))
        l->setText(title);
    setWindowTitle(title);
}

// Builds the list page: the search bar, the walk-in row, then a stack of four views (loading,
// empty, error, list) of which showResults and loadCustomers pick one.
void CustomerDialog::buildList(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto* bar = new QHBoxLayout();
    bar->setSpacing(8);
    _searchField = new QLineEdit(page);
    _searchField->setObjectName(QStringLiteral("customerSearch"));
    _searchField->setMinimumHeight(44);
    _searchField->setPlaceholderText(QStringLiteral("Rechercher par nom, téléphone ou ICE..."));
    // textChanged also fires when code changes the field, so clearing it from the button below
    // starts a new search without a further call.
    connect(_searchField, &QLineEdit::textChanged, this, &CustomerDialog::search);
    bar->addWidget(_searchField, 1);
    _searchClear = new QPushButton(iconText(QStringLiteral("close")), page);
    _searchClear->setObjectName(QStringLiteral("customerSearchClear"));
    _searchClear->setToolTip(QStringLiteral("Effacer"));
    _searchClear->setFont(iconFont(18));
    _searchClear->setFixedSize(44, 44);
    // Push buttons in a QDialog are auto-default, which would let one of them take Enter. It is
    // turned off on the buttons of this page because Enter belongs to the row chosen from the
    // search field.
    _searchClear->setAutoDefault(false);
    _searchClear->hide();
    connect(_searchClear, &QPushButton::clicked, this, [this] {
        _searchField->clear();
        if (_keyboard)
            _keyboard->clear();
    });
    bar->addWidget(_searchClear);
    _searchKeyboard = new QToolButton(page);
    _searchKeyboard->setObjectName(QStringLiteral("customerSearchKeyboard"));
    _searchKeyboard->setToolTip(QStringLiteral("Clavier tactile"));
    _searchKeyboard->setFont(iconFont(22));
    _searchKeyboard->setText(iconText(QStringLiteral("keyboard")));
    _searchKeyboard->setFixedSize(44, 44);
    _searchKeyboard->hide();
    connect(_searchKeyboard, &QToolButton::clicked, this, [this] {
        if (!_keyboard)
            return;
        playClick(this);
        attachField(_searchField, false);
        _keyboard->toggleVisibility();
    });
    bar->addWidget(_searchKeyboard);
    _newCustomer = new QPushButton(page);
    _newCustomer->setObjectName(QStringLiteral("customerNewButton"));
    _newCustomer->setAutoDefault(false);
    connect(_newCustomer, &QPushButton::clicked, this, [this] { openCreateForm(); });
    bar->addWidget(_newCustomer);
    column->addLayout(bar);

    auto* walkIn = new QPushButton(page);
    walkIn->setObjectName(QStringLiteral("customerWalkInRow"));
    walkIn->setMinimumHeight(64);
    walkIn->setAutoDefault(false);
    walkIn->setStyleSheet(QStringLiteral("#customerWalkInRow { background: %1; border: 1px solid %2; border-radius: 12px; text-align: left; }")
                              .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* walkRow = new QHBoxLayout(walkIn);
    walkRow->setContentsMargins(12, 8, 12, 8);
    walkRow->addWidget(iconLabel(QStringLiteral("storefront"), 24, AppTheme::textMutedOf(this), walkIn));
    auto* walkTexts = new QVBoxLayout();
    // The name, then its badge, side by side in the row's direction: under Arabic the badge
    // stands at the name's left.
    auto* walkInTitle = new QHBoxLayout();
    walkInTitle->setSpacing(8);
    auto* walkInName = new QLabel(QStringLiteral("<b>Client Passager (Comptoir)</b>"), walkIn);
    walkInName->setObjectName(QStringLiteral("customerWalkInName"));
    walkInTitle->addWidget(walkInName);
    auto* walkInBadge = new QLabel(QStringLiteral("<small>Particulier</small>"), walkIn);
    walkInBadge->setObjectName(QStringLiteral("customerWalkInBadge"));
    walkInTitle->addWidget(walkInBadge);
    walkInTitle->addStretch(1);
    walkTexts->addLayout(walkInTitle);
    walkTexts->addWidget(mutedLabel(QStringLiteral("Vente magasin standard immédiate (Sans compte nominatif)"), walkIn));
    walkRow->addLayout(walkTexts, 1);
    _walkInSelected = new QLabel(QStringLiteral("Sélectionné"), walkIn);
    _walkInSelected->setObjectName(QStringLiteral("customerWalkInSelected"));
    _walkInSelected->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(AppTheme::primaryGreenOf(this))));
    walkRow->addWidget(_walkInSelected);
    _walkInChoose = new QPushButton(QStringLiteral("Choisir"), walkIn);
    _walkInChoose->setObjectName(QStringLiteral("customerWalkInChoose"));
    styleButton(_walkInChoose, AppTheme::primaryGreenOf(nullptr), Qt::white, 40, std::nullopt, true);
    _walkInChoose->setAutoDefault(false);
    connect(_walkInChoose, &QPushButton::clicked, this, &CustomerDialog::selectWalkIn);
    walkRow->addWidget(_walkInChoose);
    // The row is a button that contains another one; both lead to the same handler, so a click
    // anywhere on either picks the walk-in customer.
    connect(walkIn, &QPushButton::clicked, this, &CustomerDialog::selectWalkIn);
    column->addWidget(walkIn);

    _results = new QStackedWidget(page);
    _loadingView = new QWidget(_results);
    auto* loadingColumn = new QVBoxLayout(_loadingView);
    auto* progress = new QProgressBar(_loadingView);
    progress->setObjectName(QStringLiteral("customerLoading"));
    // A range of 0 to 0 makes the bar show a busy movement, since the length of a query is not
    // known.
    progress->setRange(0, 0);
    progress->setMaximumHeight(6);
    progress->setTextVisible(false);
    loadingColumn->addWidget(progress);
    loadingColumn->addStretch(1);
    _results->addWidget(_loadingView);

    _emptyView = new QWidget(_results);
    auto* emptyColumn = new QVBoxLayout(_emptyView);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(iconLabel(QStringLiteral("person"), 36, AppTheme::textMutedOf(this), _emptyView));
    _emptyMessage = new QLabel(_emptyView);
    _emptyMessage->setObjectName(QStringLiteral("customerEmptyMessage"));
    _emptyMessage->setAlignment(Qt::AlignCenter);
    _emptyMessage->setWordWrap(true);
    emptyColumn->addWidget(_emptyMessage);
    auto* createNow = new QPushButton(QStringLiteral("Créer ce client maintenant"), _emptyView);
    createNow->setObjectName(QStringLiteral("customerCreateNow"));
    styleButton(createNow, AppTheme::accentBlueOf(nullptr), Qt::white, 44, std::nullopt, true);
    createNow->setAutoDefault(false);
    // What was searched in vain is passed to the form, trimmed, so it need not be typed again; the
    // button in the search bar opens the form without it.
    connect(createNow, &QPushButton::clicked, this, [this] { openCreateForm(_searchField->text().trimmed()); });
    emptyColumn->addWidget(createNow, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    _results->addWidget(_emptyView);

    _errorView = new QWidget(_results);
    auto* errorColumn = new QVBoxLayout(_errorView);
    errorColumn->addStretch(1);
    _errorMessage = new QLabel(_errorView);
    _errorMessage->setObjectName(QStringLiteral("customerErrorMessage"));
    _errorMessage->setAlignment(Qt::AlignCenter);
    _errorMessage->setWordWrap(true);
    _errorMessage->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::accentRedOf(this))));
    errorColumn->addWidget(_errorMessage);
    auto* retry = new QPushButton(QStringLiteral("Réessayer"), _errorView);
    retry->setObjectName(QStringLiteral("customerRetry"));
    styleButton(retry, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
    retry->setAutoDefault(false);
    // Retries with the text now in the field, which may differ from the one that failed.
    connect(retry, &QPushButton::clicked, this, [this] { loadCustomers(_searchField->text()); });
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    _results->addWidget(_errorView);

    _model = new CustomerDialogListModel(this);
    _list = new QListView(_results);
    _list->setObjectName(QStringLiteral("customerList"));
    _list->setModel(_model);
    // The delegate reports clicks as row numbers, and the handlers below turn each into a customer
    // through the model. A row the model no longer has gives null and the click is ignored.
    _delegate = new CustomerDialogRowDelegate(_model, _list);
    _list->setItemDelegate(_delegate);
    // Nothing is ever selected in the view's sense: the keyboard row is the view's current index,
    // which works without a selection.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setFrameShape(QFrame::NoFrame);
    connect(_delegate, &CustomerDialogRowDelegate::selectRequested, this, [this](int row) {
        if (const Customer* c = _model->customer(row))
            selectCustomer(*c);
    });
    connect(_delegate, &CustomerDialogRowDelegate::editRequested, this, [this](int row) {
        if (const Customer* c = _model->customer(row))
            openEditForm(*c);
    });
    connect(_delegate, &CustomerDialogRowDelegate::statementRequested, this, [this](int row) {
        if (const Customer* c = _model->customer(row))
            openStatement(*c);
    });
    // From the keyboard too, the search field keeping the focus: the arrows choose a row,
    // Enter puts its customer on the ticket.
    _list->installEventFilter(this);
    _results->addWidget(_list);
    column->addWidget(_results, 1);
}

// Replaces the listed customers and decides which row Enter will take next.
void CustomerDialog::keepKeyboardRow(const QList<Customer>& customers)
{
    // The row the keyboard was on stays chosen when its customer is still listed; a typed
    // search puts it on the first answer, so that Enter takes what the search found. The full
    // book puts it on none: Enter by reflex at opening must not put a customer on the ticket.
    const Customer* was = _list->currentIndex().isValid() ? _model->customer(_list->currentIndex().row()) : nullptr;
    // The id is copied before setCustomers, as the pointer leads into the list about to be
    // replaced. Zero stands for no earlier row and turns the search below off.
    const qint64 wasId = was ? was->id : 0;
    _model->setCustomers(customers);
    // With text typed and answers 7 and 9, the row is 0 unless 9 was current before, which makes
    // it 1. With an empty field the row is -1, yet a customer that was current and is still listed
    // is found again by the loop.
    int row = _searchField->text().trimmed().isEmpty() || customers.isEmpty() ? -1 : 0;
    for (int i = 0; wasId != 0 && i < customers.size(); ++i)
        if (customers.at(i).id == wasId)
            row = i;
    _list->setCurrentIndex(row >= 0 ? _model->index(row) : QModelIndex());
}

// Moves the keyboard row for an arrow or page key and returns true when the key was used. It
// returns false for other keys, for an empty list, and while another view is shown, so the caller
// can let the key go on.
bool CustomerDialog::moveKeyboardRow(int key)
{
    const int rows = _model->rowCount();
    if (rows == 0 || _results->currentWidget() != _list)
        return false;
    const QModelIndex current = _list->currentIndex();
    // A page is the number of rows that fit in the view, at least one: a viewport 420 high with
    // rows of 70 moves by 6. The inner minimum of 1 avoids dividing by zero.
    const int page = std::max(1, _list->viewport()->height() / std::max(1, _list->sizeHintForRow(0)));
    // Without a current row the count starts at -1, so Down and Up land on the first row and a
    // page down of 6 lands on row 5.
    int row = current.isValid() ? current.row() : -1;
    switch (key) {
    case Qt::Key_Down:
        row = current.isValid() ? row + 1 : 0;
        break;
    case Qt::Key_Up:
        row = current.isValid() ? row - 1 : 0;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_PageUp:
        row = current.isValid() ? row - page : 0;
        break;
    default:
        return false;
    }
    // Steps past either end stop at the first or last row instead of wrapping round.
    _list->setCurrentIndex(_model->index(std::clamp(row, 0, rows - 1)));
    return true;
}

// Puts the keyboard row's customer on the ticket. Nothing is taken during loading, because the
// model then still holds the answer to the previous search. True means that a row was handled,
// even if selectCustomer then declined it.
bool CustomerDialog::chooseKeyboardRow()
{
    if (_loading || _results->currentWidget() != _list || !_list->currentIndex().isValid())
        return false;
    if (const Customer* c = _model->customer(_list->currentIndex().row())) {
        // A copy is passed on because the pointer leads into the model's list, which a reload
        // replaces.
        const Customer chosen = *c;
        selectCustomer(chosen);
        return true;
    }
    return false;
}

void CustomerDialog::search(const QString& text)
{
    _searchClear->setVisible(!text.isEmpty());
    loadCustomers(text);
}

// Starts a search without blocking the UI thread. The loading view is shown at once, and the rows
// of the previous answer stay in the model, out of sight, until the new one arrives.
void CustomerDialog::loadCustomers(const QString& text)
{
    _loading = true;
    _failed = false;
    showResults();
    if (!_store) {
        _loading = false;
        _errorMessage->setText(QStringLiteral("Base de données indisponible."));
        _results->setCurrentWidget(_errorView);
        return;
    }
    // Each query carries the number of the search it answers: only the answer to the text now
    // in the field is shown, whatever order the answers come back in.
    const quint64 generation = ++_generation;
    // The worker gets its own share of the store and its own copy of the text, and never touches
    // the dialog or its widgets.
    const std::shared_ptr<CustomerDialogStore> store = _store;
    using Answer = std::pair<QList<Customer>, std::optional<QString>>;
    auto* watcher = new QFutureWatcher<Answer>(this);
    connect(watcher, &QFutureWatcher<Answer>::finished, this, [this, watcher, generation] {
        // Deletion is put off until control returns to the event loop, so the result can still be
        // read below.
        watcher->deleteLater();
        // If typing "a" and then "al" starts searches 2 and 3, answer 2 is dropped here even when
        // it arrives last. _loading is left set, since the newer search will clear it.
        if (generation != _generation)
            return;
        const Answer answer = watcher->result();
        _loading = false;
        _failed = answer.second.has_value();
        if (_failed) {
            _errorMessage->setText(QStringLiteral("Impossible de charger les clients : %1").arg(*answer.second));
            _results->setCurrentWidget(_errorView);
            return;
        }
        // The model must be filled before showResults runs, because that is where an empty list is
        // told from a full one.
        keepKeyboardRow(answer.first);
        showResults();
    });
    // The finished handler is connected before the future is set, so a query that ends quickly is
    // not missed. An exception is caught in the worker and returned as text in the second half of
    // the answer; the first half is then empty.
    watcher->setFuture(QtConcurrent::run([store, text]() -> Answer {
        try {
            return { store->search(text), std::nullopt };
        } catch (const std::exception& error) {
            kWarning("CustomerDialog") << "customer search failed:" << error.what();
            return { {}, QString::fromUtf8(error.what()) };
        }
    }));
}

// Brings the view in line with the current state. It runs on each change of the cart as well as
// around a search, so it starts no query and can be called repeatedly.
void CustomerDialog::showResults()
{
    CartProvider* c = cart(this);
    SettingsProvider* s = settings(this);
    // The walk-in row shows either its selected mark or its button, never both. The list gets the
    // ticket's customer id and the value of a loyalty point in the same pass.
    if (c && s) {
        const Customer current = c->selectedCustomer();
        const bool walkIn = s->isCustomerPassager(current.id, current.name);
        _walkInSelected->setVisible(walkIn);
        _walkInChoose->setVisible(!walkIn);
        _model->setSelectedId(current.id);
        _model->setPointValue(s->loyaltyPointValue());
    }
    // Loading is tested first and failure second, since the model may still hold older rows in
    // both cases and those must not pass for an answer.
    if (_loading) {
        _results->setCurrentWidget(_loadingView);
        return;
    }
    if (_failed) {
        _results->setCurrentWidget(_errorView);
        return;
    }
    if (_model->rowCount() == 0) {
        const QString typed = _searchField->text();
        _emptyMessage->setText(typed.isEmpty() ? QStringLiteral("Aucun client enregistré")
                                               : QStringLiteral("Aucun client trouvé pour \"%1\"").arg(typed));
        _results->setCurrentWidget(_emptyView);
    } else {
        _results->setCurrentWidget(_list);
        // The marks can change without a change of rows, so the visible part is repainted
        // explicitly.
        _list->viewport()->update();
    }
}

// Every way of choosing a customer ends here. The stored record is read again, the ticket is
// compared with the one the dialog was opened for, and only then is the cart changed and the
// dialog accepted.
void CustomerDialog::selectCustomer(const Customer& customer)
{
    Customer chosen = customer;
    // The list may be older than the row: the ERP can give a customer created here its own id
    // while the list is open, and a ticket under the old id would raise no balance and take no
    // points.
    if (customer.id != walkInCustomer().id && _store) {
        std::optional<Customer> stored;
        // A failed read ends the choice with the dialog still open and the ticket untouched, which
        // is kept apart from a read that worked but found no record.
        if (!readStored(customer.id, stored))
            return;
        if (!stored) {
            showNotice(this, QStringLiteral("Cette fiche a changé de numéro (synchronisée avec l'ERP) : sélectionnez-la à nouveau."),
                       NoticeTone::error, 4000);
            loadCustomers(_searchField->text());
            return;
        }
        // The fresh record goes on the ticket rather than the listed one, so changes saved since
        // the list was loaded are included.
        chosen = *stored;
    }
    CartProvider* c = cart(this);
    // ticketCart returns null once another ticket is active: opened on ticket A with B now active,
    // c is set and differs from null, so the choice is refused instead of landing on B.
    if (c && c != ticketCart()) {
        // The parent is read before closing, and the notice goes to it because this dialog is
        // about to disappear.
        QWidget* below = parentWidget();
        reject();
        showNotice(below ? below : this, lineChangedMeanwhileText(), NoticeTone::warning);
        return;
    }
    playClick(this);
    if (c)
        c->selectCustomer(chosen);
    accept();
}

// Gives the cart only while the ticket noted at opening is still the active one, and null
// otherwise, which also covers the absence of a cart.
CartProvider* CustomerDialog::ticketCart() const
{
    CartProvider* c = cart(this);
    return c && c->activeTab().id == _ticketId ? c : nullptr;
}

// Goes through selectCustomer like any other choice, so the walk-in customer is also kept off a
// ticket that has changed; only the store check is skipped.
void CustomerDialog::selectWalkIn()
{
    selectCustomer(walkInCustomer());
}
