/*
 * Turns a list of shifts into ready-to-paint card texts. setShifts merges a new load into the
 * stored rows, and data() then formats each figure on request, one role per part of the card. No
 * formatted text is kept, so what a view shows comes from the stored shift at that moment.
 */
#include "views/management/sessions_tab_model.h"

#include "config/app_theme.h"
#include "core/hardware/shift_report_figures.h"

SessionsTabModel::SessionsTabModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

double SessionsTabModel::totalOf(const Shift& shift)
{
    return shift.total_cash_sales + shift.total_card_sales + shift.total_credit_sales + shift.total_meal_voucher_sales + shift.total_check_sales
           + shift.total_transfer_sales + shift.total_mobile_pay_sales + shift.total_voucher_sales;
}

QString SessionsTabModel::timesText(const Shift& shift)
{
    const QString format = QStringLiteral("dd/MM HH:mm");
    // A shift without a valid end time is still running, so "En cours" stands where the closing
    // date would be.
    const QString end = shift.end_time.isValid() ? shift.end_time.toString(format) : QStringLiteral("En cours");
    return QStringLiteral("Ouv. : ") + shift.start_time.toString(format) + QStringLiteral("  •  Ferm. : ") + end;
}

QString SessionsTabModel::takingsText(const Shift& shift)
{
    // Cash and card are written even when they are zero; the tenders in the loop appear only when
    // isPresent accepts their amount.
    QString text = QStringLiteral("Esp. : ") + AppTheme::formatCurrency(shift.total_cash_sales) + QStringLiteral("  •  Carte : ")
                   + AppTheme::formatCurrency(shift.total_card_sales);
    // The other tenders count in the total too: without their amounts the card would not add up.
    for (const auto& [label, amount] : ShiftReportFigures::otherTenders(shift))
        if (ShiftReportFigures::isPresent(amount))
            text += QStringLiteral("  •  ") + QString::fromUtf8(label) + QStringLiteral(" : ") + AppTheme::formatCurrency(amount);
    return text;
}

void SessionsTabModel::setShifts(const QList<Shift>& shifts)
{
    // The first test pairs old and new rows by id, the second tells whether a paired shift
    // changed. A field that toMap() leaves out would not count as a change.
    replaceRows(
        _rows, shifts, [](const Shift& a, const Shift& b) { return a.id == b.id; },
        [](const Shift& a, const Shift& b) { return a.toMap() == b.toMap(); });
}

int SessionsTabModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a card, and cards have no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SessionsTabModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Shift& shift = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // Plain display falls through to the cashier's name.
    case CashierRole:
        return shift.cashier_name;
    case FloatRole:
        return QStringLiteral("Fond : ") + AppTheme::formatCurrency(shift.starting_cash);
    case TimesRole:
        return timesText(shift);
    case TakingsRole:
        return takingsText(shift);
    case TotalRole:
        return AppTheme::formatCurrency(totalOf(shift));
    case IsOpenRole:
        return isOpen(shift);
    default:
        return {};
    }
}
