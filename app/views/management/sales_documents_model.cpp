/*
 * Holds the sales the view draws and maps each one to the words, colours and actions of its card.
 * The mapping is done by static functions, which need no model instance; only the sales and the
 * e-mail switch are kept as state. Changing either resets the model, so attached views read their
 * rows again. stateOf sorts a sale into cancelled, synced or pending, and both its actions and its
 * amount colour depend on that.
 */
#include "views/management/sales_documents_model.h"

#include "config/app_theme.h"
#include "views/management/sales_documents_tab.h"

// Replaces the whole list by a reset rather than by row changes, so attached views lose their
// current row and selection, and an old row number may point at another sale.
void SalesDocumentsModel::setDocuments(const QList<SaleOrder>& documents)
{
    beginResetModel();
    _documents = documents;
    endResetModel();
}

// An unchanged value returns early and spares the views a reset. A real change alters how many
// actions the rows offer, though the sales stay the same.
void SalesDocumentsModel::setEmailEnabled(bool enabled)
{
    if (_emailEnabled == enabled)
        return;
    beginResetModel();
    _emailEnabled = enabled;
    endResetModel();
}

int SalesDocumentsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_documents.size());
}

QVariant SalesDocumentsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _documents.size())
        return {};
    const SaleOrder& s = _documents.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case ReferenceRole:
        return s.localRef;
    case Qt::AccessibleTextRole:
        return s.localRef + QStringLiteral(" · ") + s.customerName + QStringLiteral(" · ") + amountText(s);
    case CustomerRole:
        return s.customerName;
    case AmountRole:
        return amountText(s);
    case StateRole:
        return stateText(stateOf(s));
    default:
        return {};
    }
}

// The row must exist: unlike data(), this does not check the range.
QList<SalesDocumentsModel::Action> SalesDocumentsModel::actionsOf(int row) const
{
    return actionsFor(_documents.at(row), _emailEnabled);
}

// The order returned is the button order. With e-mail on, an ordinary sale gives invoicePdf,
// duplicate, email, createReturn, deleteSale; with it off, a credit note "AV-12" gives invoicePdf,
// duplicate, deleteSale.
QList<SalesDocumentsModel::Action> SalesDocumentsModel::actionsFor(const SaleOrder& sale, bool emailEnabled)
{
    QList<Action> actions{Action::invoicePdf, Action::duplicate};
    if (emailEnabled)
        actions << Action::email;
    // A cancelled ticket keeps its row but can be neither refunded (its money went back
    // already) nor cancelled twice; its papers can still be printed.
    if (stateOf(sale) == State::cancelled)
        return actions;
    if (!SalesDocumentsTab::isCreditNote(sale))
        actions << Action::createReturn;
    actions << Action::deleteSale;
    return actions;
}

// There is no default case, so a compiler can warn when a new Action has no text here; the last
// return only serves values outside the enum.
QString SalesDocumentsModel::tooltipOf(Action action)
{
    switch (action) {
    case Action::invoicePdf:
        return QStringLiteral("Facture A4 PDF");
    case Action::duplicate:
        return QStringLiteral("Duplicata (Ticket thermique)");
    case Action::email:
        return QStringLiteral("Envoyer par E-mail");
    case Action::createReturn:
        return QStringLiteral("Créer un retour / avoir");
    case Action::deleteSale:
        return QStringLiteral("Supprimer cette vente");
    }
    return {};
}

QString SalesDocumentsModel::iconOf(Action action)
{
    switch (action) {
    case Action::invoicePdf:
        return QStringLiteral("picture_as_pdf");
    case Action::duplicate:
        return QStringLiteral("receipt_long");
    case Action::email:
        return QStringLiteral("email");
    case Action::createReturn:
        return QStringLiteral("assignment_return");
    case Action::deleteSale:
        return QStringLiteral("delete");
    }
    return {};
}

QColor SalesDocumentsModel::colourOf(Action action, const QWidget* context)
{
    switch (action) {
    case Action::invoicePdf:
        return AppTheme::accentBlueOf(context);
    case Action::duplicate:
        return QColor(0x8e, 0x44, 0xad);
    case Action::email:
        return QColor(0x00, 0x96, 0x88);
    case Action::createReturn:
        return AppTheme::accentOrangeOf(context);
    case Action::deleteSale:
        return AppTheme::accentRedOf(context);
    }
    return {};
}

// Converts to local time before formatting: 23:30 UTC on 31/12 reads 00:30 on 01/01 in a UTC+1
// zone.
QString SalesDocumentsModel::dateText(const SaleOrder& sale)
{
    return sale.createdAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString SalesDocumentsModel::paymentChipText(const SaleOrder& sale)
{
    return enumName(sale.paymentMethod).toUpper();
}

// Cancelled is tested first and, like synced, ignores case and outer spaces. Whatever is neither,
// an empty status or an unknown word included, reads as pending.
SalesDocumentsModel::State SalesDocumentsModel::stateOf(const SaleOrder& sale)
{
    const QString status = sale.syncStatus.trimmed().toLower();
    if (SalesDocumentsTab::isCancelled(sale))
        return State::cancelled;
    return status == QLatin1String("synced") ? State::synced : State::pending;
}

QString SalesDocumentsModel::stateText(State state)
{
    switch (state) {
    case State::synced:
        return QStringLiteral("Kavri OK");
    case State::pending:
        return QStringLiteral("En attente");
    case State::cancelled:
        return QStringLiteral("Annulée");
    }
    return {};
}

QColor SalesDocumentsModel::stateColour(State state, const QWidget* context)
{
    switch (state) {
    case State::synced:
        return AppTheme::primaryGreenOf(context);
    case State::pending:
        return QColor(0xd9, 0x8c, 0x00);
    case State::cancelled:
        return AppTheme::accentRedOf(context);
    }
    return {};
}

QString SalesDocumentsModel::amountText(const SaleOrder& sale)
{
    return AppTheme::formatCurrency(sale.totalTtc);
}

QColor SalesDocumentsModel::amountColour(const SaleOrder& sale, const QWidget* context)
{
    // Cancelled wins over refund: a cancelled credit note is drawn in the subtle colour, not in
    // orange.
    if (stateOf(sale) == State::cancelled)
        return AppTheme::textSubtleOf(context);
    return SalesDocumentsTab::isRefundDocument(sale) ? AppTheme::accentOrangeOf(context) : AppTheme::primaryGreenOf(context);
}
