/*
 * Supplies and paints the table of a customer's statement. The model keeps the tickets, a list of
 * running balances and the refunds by ticket id, replaced together in setTickets, and text and
 * subText turn them into the wording of a cell. The delegate asks the model for those same texts
 * and adds fonts, colours and positions. Through data a view gets the first line only; the second
 * line is read straight from the model.
 */
#include "views/management/customer_statement_ledger.h"

#include <QPainter>

#include "config/app_theme.h"
#include "views/management/customer_statement_figures.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

using namespace CustomerStatementFigures;

CustomerStatementLedgerModel::CustomerStatementLedgerModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int CustomerStatementLedgerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_tickets.size());
}

int CustomerStatementLedgerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

void CustomerStatementLedgerModel::setTickets(const QList<SaleOrder>& tickets, const QHash<QString, double>& refundedOnAccount)
{
    // All three containers change inside one reset because a row number is used for both the
    // tickets and the balances: a view reading between two assignments could pair a ticket with
    // another one's balance. Pointers obtained from ticket() before this call must not be used
    // after it.
    beginResetModel();
    _tickets = tickets;
    _refundedOnAccount = refundedOnAccount;
    _balances = runningBalances(tickets, refundedOnAccount);
    endResetModel();
}

const SaleOrder* CustomerStatementLedgerModel::ticket(int row) const
{
    // The pointer leads into _tickets, which the model owns; null marks a row out of range, and
    // the callers test for it instead of checking bounds again.
    return row >= 0 && row < _tickets.size() ? &_tickets.at(row) : nullptr;
}

double CustomerStatementLedgerModel::refundedOnAccount(int row) const
{
    const SaleOrder* sale = ticket(row);
    // A ticket missing from the hash reads as 0.0 refunded, the same as a row out of range.
    return sale ? _refundedOnAccount.value(sale->id) : 0.0;
}

double CustomerStatementLedgerModel::runningBalance(int row) const
{
    return row >= 0 && row < _balances.size() ? _balances.at(row) : 0;
}

QString CustomerStatementLedgerModel::text(int row, int column) const
{
    const SaleOrder* sale = ticket(row);
    if (!sale)
        return QString();
    const bool note = isCreditNote(*sale);
    switch (column) {
    case operation:
        return sale->localRef;
    case debit:
        // A credit note has no debit; its amount goes in the credit column. The minus is written
        // there by hand in front of std::abs, so totals of 80 and -80 read alike.
        return note ? QStringLiteral("—") : AppTheme::formatCurrency(sale->totalTtc);
    case credit:
        return note ? QStringLiteral("-") + AppTheme::formatCurrency(std::abs(sale->totalTtc)) : AppTheme::formatCurrency(settledAmount(*sale));
    case balance:
        return AppTheme::formatCurrency(runningBalance(row));
    default:
        return QString();
    }
}

QString CustomerStatementLedgerModel::subText(int row, int column) const
{
    const SaleOrder* sale = ticket(row);
    if (!sale)
        return QString();
    if (column == operation)
        return linesSummary(*sale);
    if (column == balance) {
        // A remainder of a cent or less counts as settled, which hides the residue of double
        // arithmetic: 0.004 gives no second line, 25.5 gives one.
        const double owed = computeUnpaidCreditForSale(*sale, _refundedOnAccount.value(sale->id));
        return owed > 0.01 ? QStringLiteral("Dû +") + AppTheme::formatCurrency(owed) : QString();
    }
    return QString();
}

QVariant CustomerStatementLedgerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !ticket(index.row()))
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return text(index.row(), index.column());
    if (role == Qt::ToolTipRole && index.column() == print)
        return QStringLiteral("Voir / Imprimer ce ticket");
    return QVariant();
}

QVariant CustomerStatementLedgerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case operation:
        return QStringLiteral("OPÉRATION · DATE, DOCUMENT & ARTICLES");
    case debit:
        return QStringLiteral("DÉBIT (TTC)");
    case credit:
        return QStringLiteral("CRÉDIT / RÉGLÉ");
    case balance:
        return QStringLiteral("SOLDE CUMULÉ");
    case print:
        return QStringLiteral("IMP.");
    default:
        return QVariant();
    }
}

CustomerStatementLedgerDelegate::CustomerStatementLedgerDelegate(const QWidget* themeContext, QObject* parent)
    : QStyledItemDelegate(parent)
    , _themeContext(themeContext)
{
}

void CustomerStatementLedgerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast needs the view to hold this model directly: through a proxy it gives null and the
    // cell stays blank. The return stands before save(), so save and restore stay paired.
    const auto* model = qobject_cast<const CustomerStatementLedgerModel*>(index.model());
    const SaleOrder* sale = model ? model->ticket(index.row()) : nullptr;
    if (!sale)
        return;
    const QWidget* w = _themeContext;
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const CellMirror mirror(p, option.rect, option.direction == Qt::RightToLeft);
    const QRectF r = QRectF(option.rect).adjusted(10, 8, -10, -8);
    p.setPen(AppTheme::borderOf(w));
    p.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    QFont bold = w ? w->font() : QFont();
    bold.setPixelSize(13);
    bold.setBold(true);
    QFont small = bold;
    small.setPixelSize(11);
    small.setBold(false);
    const bool note = isCreditNote(*sale);
    const QColor green = AppTheme::primaryGreenOf(w);
    const QColor red = AppTheme::accentRedOf(w);
    const QColor orange = AppTheme::accentOrangeOf(w);
    const QColor blue = AppTheme::accentBlueOf(w);
    const QColor ink = AppTheme::textOf(w);
    const QColor muted = AppTheme::textMutedOf(w);
    // The padded cell is cut into two equal lines. In a row 60 high starting at 0, r runs from 8
    // to 52, top from 8 to 30 and bottom from 30 to 52.
    const QRectF top(r.left(), r.top(), r.width(), r.height() / 2);
    const QRectF bottom(r.left(), r.center().y(), r.width(), r.height() / 2);
    switch (index.column()) {
    case CustomerStatementLedgerModel::operation: {
        double x = r.left();
        // Writes one piece of the first line and moves x past it, so the order of the calls is the
        // order on screen. The extra pixel leaves room for a fractional text width; the 8 is the
        // space before the next piece.
        const auto word = [&](const QString& text, const QFont& font, const QColor& colour) {
            p.setFont(font);
            p.setPen(colour);
            const double width = QFontMetricsF(font).horizontalAdvance(text);
            CellMirror::drawText(p, QRectF(x, top.top(), width + 1, top.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += width + 8;
        };
        word(sale->localRef, bold, ink);
        if (sale->dolibarrInvoiceRef && !sale->dolibarrInvoiceRef->isEmpty())
            word(*sale->dolibarrInvoiceRef, bold, blue);
        // Red only while the ticket is owed: one a refund to the account cleared reads as paid.
        const BadgeTone tone = badgeTone(*sale, model->refundedOnAccount(index.row()));
        const QColor badge = tone == BadgeTone::amber ? orange : tone == BadgeTone::red ? red : tone == BadgeTone::blue ? blue : green;
        QFont badgeFont = small;
        badgeFont.setBold(true);
        const QString badgeText = CustomerStatementFigures::badgeText(*sale);
        // The 12 gives 6 of padding on each side: a text 50 wide makes a pill of 62, and x then
        // moves on by 70. The pill is not drawn by word(), so x has to be advanced by hand before
        // the date is written.
        const double bw = QFontMetricsF(badgeFont).horizontalAdvance(badgeText) + 12;
        const QRectF pill(x, top.center().y() - 9, bw, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(CartViews::withAlpha(badge, 0.14));
        p.drawRoundedRect(pill, 6, 6);
        p.setFont(badgeFont);
        p.setPen(badge);
        CellMirror::drawText(p, pill, Qt::AlignCenter, badgeText);
        x += bw + 8;
        word(sale->createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")), small, muted);
        p.setFont(small);
        p.setPen(muted);
        CellMirror::drawText(p, bottom, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(small).elidedText(model->subText(index.row(), index.column()), Qt::ElideRight, bottom.width()));
        break;
    }
    case CustomerStatementLedgerModel::debit:
        p.setFont(bold);
        p.setPen(note ? muted : ink);
        CellMirror::drawText(p, r, Qt::AlignRight | Qt::AlignVCenter, model->text(index.row(), index.column()));
        break;
    case CustomerStatementLedgerModel::credit:
        p.setFont(bold);
        p.setPen(note ? orange : green);
        CellMirror::drawText(p, r, Qt::AlignRight | Qt::AlignVCenter, model->text(index.row(), index.column()));
        break;
    case CustomerStatementLedgerModel::balance: {
        const QString owed = model->subText(index.row(), index.column());
        p.setFont(bold);
        // The colour follows the running balance, the second line follows this ticket alone. A
        // paid ticket on an account still owing 120 therefore shows a red amount and nothing under
        // it, and the amount is then centred in the full height instead of the upper half.
        p.setPen(model->runningBalance(index.row()) > 0.01 ? red : ink);
        CellMirror::drawText(p, owed.isEmpty() ? r : top, Qt::AlignRight | Qt::AlignVCenter, model->text(index.row(), index.column()));
        if (!owed.isEmpty()) {
            p.setFont(small);
            p.setPen(red);
            CellMirror::drawText(p, bottom, Qt::AlignRight | Qt::AlignVCenter, owed);
        }
        break;
    }
    case CustomerStatementLedgerModel::print:
        p.setFont(CartViews::iconFont(20));
        p.setPen(blue);
        CellMirror::drawText(p, r, Qt::AlignCenter, CartViews::iconText(QStringLiteral("print")));
        break;
    default:
        break;
    }
    p.restore();
}
