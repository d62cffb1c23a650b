/*
 * Shows the customers of the management window as a list of cards under a header with search,
 * totals and a create button. Loaded data and the current filter go through redraw into the model,
 * and the totals are then read back from the model. Clicks come from the delegate as a row and an
 * action, which runAction sends to the statement, edit or delete path. Those paths run modal
 * dialogs and ask the context for a reload when something may have changed; its dataChanged signal
 * leads back to redraw.
 */
#include "views/management/customers_tab.h"

#include <stdexcept>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/settings_provider.h"
#include "views/management/customer_statement_dialog.h"
#include "views/management/customers_tab_delegate.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/customers_tab_edit_dialog.h"
#include "views/management/customers_tab_model.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/management/management_list_tab.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/customer_dialog.h"

using namespace CartViews;

namespace {

// Width of the whole tab at which the header goes on one row: 1120 gives one row, 1119 gives two.
constexpr int kWideHeader = 1120;
const QString kSearchHint = QStringLiteral("Filtrer par nom de client, téléphone, ICE ou ville...");

// Sets only the name and the font; redraw fills in the text and colours, as these depend on the
// data. The parent owns the label.
QLabel* figureChip(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(figuresFont(label->font(), 14, true));
    return label;
}

} // namespace

CustomersTab::CustomersTab(ManagementContext& context, QWidget* parent)
    : ManagementListTab(context, parent)
{
    setObjectName(QStringLiteral("customersTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(12);
    // This creates _headerGrid, so it has to run before the grid is added to the column.
    buildHeader();
    column->addLayout(_headerGrid);

    _body = new QStackedWidget(this);
    _model = new CustomersTabListModel(this);
    _delegate = new CustomersTabDelegate(this);
    _list = cardList(QStringLiteral("customersTabList"), _model, _delegate, _body);
    _delegate->setThemeContext(this);
    // Installed once _list is set, because eventFilter dereferences _list on each event it
    // receives.
    _list->viewport()->installEventFilter(this);
    _body->addWidget(_list);
    auto* empty = new QLabel(QStringLiteral("Aucun client trouvé."), _body);
    empty->setObjectName(QStringLiteral("customersTabEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(colourText(AppTheme::textMutedOf(this))));
    _empty = empty;
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    connect(_delegate, &CustomersTabDelegate::actionTriggered, this, [this](int row, CustomersTabDelegate::Action action) {
        runAction(_model->rowAt(row).customer, action);
    });
    // Enter on the current card opens its statement, as a tap on the card does.
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openStatement(_model->rowAt(index.row()).customer, false);
    });
    // Connected before the first redraw, which comes last because it needs the labels, the model
    // and the list built above.
    connect(&_context, &ManagementContext::dataChanged, this, &CustomersTab::redraw);
    redraw();
}

CustomersTab::~CustomersTab() = default;

void CustomersTab::buildHeader()
{
    _headerGrid = new QGridLayout();
    _headerGrid->setContentsMargins(0, 0, 0, 0);
    _headerGrid->setHorizontalSpacing(12);
    _headerGrid->setVerticalSpacing(10);

    _search = searchField(QStringLiteral("customersTabSearch"), _filter, kSearchHint, this);
    connect(_search, &QLineEdit::textChanged, this, &CustomersTab::setFilterText);

    _figures = new QWidget(this);
    auto* figures = new QHBoxLayout(_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(10);
    _revenueTotal = figureChip(QStringLiteral("customersTabRevenue"), _figures);
    _creditTotal = figureChip(QStringLiteral("customersTabCredit"), _figures);
    figures->addWidget(_revenueTotal);
    figures->addWidget(_creditTotal);

    _newCustomer = addButton(QStringLiteral("customersTabNew"), QStringLiteral("Nouveau Client"), AppTheme::accentBlueOf(this), this);
    connect(_newCustomer, &QPushButton::clicked, this, &CustomersTab::openNewCustomer);

    _count = countLabel(QStringLiteral("customersTabCount"), this);
    arrangeHeader();
}

void CustomersTab::arrangeHeader()
{
    // The widgets leave the grid before they are placed again, since the two arrangements use
    // different cells. removeWidget neither hides nor deletes them, and on the first call, with
    // nothing placed yet, it has no effect.
    for (QWidget* w : {static_cast<QWidget*>(_search), _figures, static_cast<QWidget*>(_newCustomer), static_cast<QWidget*>(_count)})
        _headerGrid->removeWidget(w);
    for (int c = 0; c < 5; ++c)
        _headerGrid->setColumnStretch(c, 0);
    if (_wide) {
        _headerGrid->addWidget(_search, 0, 0);
        _headerGrid->addWidget(_figures, 0, 1);
        _headerGrid->addWidget(_newCustomer, 0, 2);
        _headerGrid->addWidget(_count, 0, 3);
    } else {
        _headerGrid->addWidget(_search, 0, 0);
        _headerGrid->addWidget(_newCustomer, 0, 1);
        _headerGrid->addWidget(_count, 0, 2);
        // The totals take a second row across the three columns used above, so their width does
        // not push the button and the count aside.
        _headerGrid->addWidget(_figures, 1, 0, 1, 3, Qt::AlignLeading);
    }
    _headerGrid->setColumnStretch(0, 1);
}

void CustomersTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kWideHeader;
    // The header is rebuilt only when the width crosses the limit, not on each step of a drag.
    // _wide starts as true to match the arrangement buildHeader makes before any resize.
    if (wide != _wide) {
        _wide = wide;
        arrangeHeader();
    }
}

bool CustomersTab::eventFilter(QObject* watched, QEvent* event)
{
    // Cards narrower than the four actions and the figures beside the text take the actions
    // on a row of their own.
    if (watched == _list->viewport() && event->type() == QEvent::Resize) {
        // Measured on the viewport, the width the cards really get, and not on the tab: 759 is
        // narrow, 760 is not. The row height depends on this flag, so the list must lay out its
        // items again or it would keep the old heights.
        const bool narrow = _list->viewport()->width() < 760;
        if (narrow != _delegate->isNarrow()) {
            _delegate->setNarrow(narrow);
            _list->doItemsLayout();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomersTab::redraw()
{
    const ManagementData& data = _context.data();
    // The rows go in first because both totals are computed from the model; with a filter typed
    // in, they cover the matching customers only.
    _model->setRows(CustomersTabListModel::rowsFor(data.customers, data.customerFinancials, _filter));
    const double credit = _model->creditTotal();
    _revenueTotal->setText(QStringLiteral("CA Clients : ") + AppTheme::formatCurrency(_model->revenueTotal()));
    _revenueTotal->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 10px 12px;")
                                     .arg(colourText(AppTheme::primaryGreenOf(this)), colourText(withAlpha(AppTheme::primaryGreenOf(this), 0.1))));
    // A total of 0.01 or less stays blue, 350 turns red. The "alert" property below uses the same
    // limit, so the two must change together.
    const QColor creditColour = credit > 0.01 ? AppTheme::accentRedOf(this) : AppTheme::accentBlueOf(this);
    _creditTotal->setText(QStringLiteral("Encours Crédit : ") + AppTheme::formatCurrency(credit));
    _creditTotal->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 10px 12px;")
                                    .arg(colourText(creditColour), colourText(withAlpha(creditColour, 0.1))));
    _creditTotal->setProperty("alert", credit > 0.01);
    showRows(_model->rowCount(), QString::number(_model->rowCount()) + QStringLiteral(" client(s)"));
}

QString CustomersTab::revenueTotalText() const
{
    return _revenueTotal->text();
}

QString CustomersTab::creditTotalText() const
{
    return _creditTotal->text();
}

void CustomersTab::runAction(const Customer& customer, CustomersTabDelegate::Action action)
{
    switch (action) {
    // A tap on the card itself does the same as the statement button. For customer 1, edit and
    // remove end here without a message.
    case CustomersTabDelegate::Action::statement:
    case CustomersTabDelegate::Action::card:
        openStatement(customer, false);
        break;
    case CustomersTabDelegate::Action::preview:
        openStatement(customer, true);
        break;
    case CustomersTabDelegate::Action::edit:
        if (customer.id != 1)
            editCustomer(customer);
        break;
    case CustomersTabDelegate::Action::remove:
        if (customer.id != 1)
            confirmDeleteCustomer(customer);
        break;
    }
}

void CustomersTab::openStatement(const Customer& customer, bool openOnPreview)
{
    {
        // The inner block destroys the dialog before the reload starts.
        CustomerStatementDialog dialog(customer, openOnPreview, dialogParent());
        dialog.exec();
    }
    // A settlement made from the statement moves the balances shown here.
    _context.loadData(true);
}

void CustomersTab::openNewCustomer()
{
    // exec() runs its own event loop, in which this tab may be destroyed. The QPointer turns null
    // in that case, and _context, a member reached through this, must then be left alone.
    QPointer<CustomersTab> self(this);
    bool chosen = false;
    {
        CustomerDialog dialog(dialogParent());
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (self)
        _context.loadData(!chosen);
}

qint64 CustomersTab::protectedDefaultClientId() const
{
    const SettingsProvider* s = settings(this);
    // Without settings the result is 0, so in confirmDeleteCustomer a positive id is then held
    // back only if it is 1.
    return s ? s->dolibarrDefaultClientId() : 0;
}

void CustomersTab::editCustomer(const Customer& customer)
{
    QPointer<CustomersTab> self(this);
    // Balance, limit, points and wholesale flag are taken from the row as stored at the
    // moment of saving: a sale or a payment since the list was loaded must not be undone.
    // The details go over the stored row too: a field left as the list showed it keeps what
    // the ERP's pull put there since, or its correction would be written back and sent to it.
    const auto writer = [self, shown = customer](const Customer& edited) {
        // The writer runs while the dialog is open, so it looks up the tab and the database at
        // that moment. Each throw comes before updateCustomerAndSync, so a missing database or
        // customer leaves nothing written.
        RootHolders* h = self ? holders(self) : nullptr;
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        const std::optional<Customer> stored = h->database().people().getCustomerById(edited.id);
        if (!stored)
            throw std::runtime_error("ce client n'existe plus sur ce poste (supprimé ou renuméroté par la synchronisation). "
                                     "Fermez et rouvrez la fiche depuis la liste.");
        Customer updated = *stored;
        const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()).trimmed(); };
        // Compares what the user left in the form with what the list showed, not with the stored
        // row. If the list showed phone A, a pull stored B and the user changed only the town, A
        // equals A and B is kept. Null, empty and blank count as equal here, so stray spaces are
        // no change.
        const auto take = [&](std::optional<QString> Customer::*field) {
            if (text(edited.*field) != text(shown.*field))
                updated.*field = edited.*field;
        };
        // Only the shown name is trimmed: spaces around it in the list do not count as a
        // correction when the form gives the name back without them.
        if (edited.name != shown.name.trimmed())
            updated.name = edited.name;
        take(&Customer::phone);
        take(&Customer::email);
        take(&Customer::town);
        take(&Customer::address);
        const bool typeChanged = (edited.isParticulier != 0) != (shown.isParticulier != 0);
        if (typeChanged)
            updated.isParticulier = edited.isParticulier;
        // Uses the merged type, so the stored one decides when the user did not touch it. A
        // private person loses the ICE. A switch to a company takes the form's ICE even if it
        // equals the one shown; otherwise it is taken only when edited.
        if (updated.isParticulier != 0)
            updated.ice = std::nullopt;
        else if (typeChanged || text(edited.ice) != text(shown.ice))
            updated.ice = edited.ice;
        updated.outstandingBalance = stored->outstandingBalance;
        updated.creditLimit = stored->creditLimit;
        updated.loyaltyPoints = stored->loyaltyPoints;
        updated.isWholesale = stored->isWholesale;
        h->erp().updateCustomerAndSync(updated);
    };
    bool saved = false;
    {
        CustomersTabEditDialog dialog(customer, writer, dialogParent());
        saved = dialog.exec() == QDialog::Accepted;
    }
    if (!self || !saved)
        return;
    _context.loadData(true);
    showNotice(QStringLiteral("Client mis à jour et synchronisé."), true);
}

void CustomersTab::confirmDeleteCustomer(const Customer& customer)
{
    // Checked here as well as in runAction because this method is public. It also covers the
    // default client named in the settings, which runAction lets through.
    if (customer.id == 1 || customer.id == protectedDefaultClientId()) {
        showNotice(QStringLiteral("Impossible de supprimer le client comptoir par défaut."), false);
        return;
    }
    QPointer<CustomersTab> self(this);
    // The order matters: self is tested after confirm() returns, since the tab may be destroyed
    // while the question is open.
    if (!CustomersTabDeleteDialog::confirm(QStringLiteral("Supprimer le client ?"), customer.name, dialogParent()) || !self)
        return;
    RootHolders* h = holders(this);
    try {
        // Thrown inside the try so that a missing database ends in the same notice as a failed
        // deletion. The catch returns before the reload and the success message.
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        h->erp().deleteCustomerAndSync(customer.id);
    } catch (const std::exception& error) {
        showNotice(QStringLiteral("Suppression impossible : ") + QString::fromUtf8(error.what()), false);
        return;
    }
    _context.loadData(true);
    showNotice(QStringLiteral("Client \"") + customer.name + QStringLiteral("\" supprimé."), true);
}
