// The statement's period and its load: the preset chips' keys, the custom range picked on the
// calendars, and the tickets and figures read for them off the UI thread.
#include "views/management/customer_statement_dialog.h"

#include <algorithm>

#include <QCalendarWidget>
#include <QFutureWatcher>
#include <QPointer>
#include <QSet>
#include <QtConcurrent>

#include "config/root_holders.h"
#include "core/database/credit_refunded_on_account.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/management/customer_statement_ledger.h"
#include "views/management/reports_range_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;
using namespace CustomerStatementFigures;

void CustomerStatementDialog::setPeriod(const QString& period)
{
    _period = period;
    refresh();
    loadStatementData();
}

void CustomerStatementDialog::_pickCustomDateRange()
{
    const QDateTime now = QDateTime::currentDateTime();
    const bool stored = _customStart && _customEnd;
    const QDate first = stored ? *_customStart : now.addDays(-30).date();
    const QDate last = stored ? *_customEnd : now.date();
    ReportsRangeDialog picker(first, last, now.addSecs(86400).date(), this);
    // The statement reaches back to 2022 only, not as far as the reports.
    const QDate earliest(2022, 1, 1);
    for (QCalendarWidget* calendar : picker.findChildren<QCalendarWidget*>())
        calendar->setMinimumDate(earliest);
    picker.setRange(std::max(first, earliest), std::max(last, earliest));
    QPointer<CustomerStatementDialog> self(this);
    if (picker.exec() != QDialog::Accepted || !self)
        return;
    QDate start = picker.firstDay();
    QDate end = picker.lastDay();
    // Days picked the wrong way round still mean the span between them.
    if (end < start)
        std::swap(start, end);
    _customStart = start;
    _customEnd = end;
    setPeriod(QStringLiteral("CUSTOM"));
}

void CustomerStatementDialog::loadStatementData()
{
    _loading = true;
    _figuresCurrent = false;
    refresh();
    RootHolders* h = holders(parentWidget() ? parentWidget() : this);
    if (!h) {
        _loading = false;
        refresh();
        emit loaded();
        return;
    }
    const quint64 generation = ++_generation;
    PosDatabase* db = &h->database();
    const Customer customer = _customer;
    const Range range = periodRange(_period, QDateTime::currentDateTime(), _customStart, _customEnd);
    struct Answer {
        bool ok = false;
        Customer customer;
        QList<SaleOrder> tickets;
        QHash<QString, double> refundedOnAccount;
    };
    auto* watcher = new QFutureWatcher<Answer>(this);
    connect(watcher, &QFutureWatcher<Answer>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != _generation)
            return;
        const Answer answer = watcher->result();
        _loading = false;
        // A failed load keeps the figures of the previous one on screen, silently, but offers
        // them for no print or export.
        _figuresCurrent = answer.ok;
        if (answer.ok) {
            _customer = answer.customer;
            _tickets = answer.tickets;
            SettingsProvider* s = settings(this);
            _figures = compute(_tickets, _customer, _period, [s](qint64 id, const QString& name) {
                return s && s->isVatDisabledForCustomer(id, name);
            }, answer.refundedOnAccount);
            static_cast<CustomerStatementLedgerModel*>(_ledgerModel)->setTickets(_tickets, answer.refundedOnAccount);
        }
        refresh();
        emit loaded();
    });
    watcher->setFuture(QtConcurrent::run([db, customer, range]() -> Answer {
        Answer answer;
        try {
            answer.customer = customer;
            QSet<qint64> known;
            for (const Customer& fresh : db->people().getCustomers()) {
                known.insert(fresh.id);
                if (fresh.id == customer.id)
                    answer.customer = fresh;
            }
            // The name finds the tickets that name no stored customer; one written for another
            // customer of the same name is his, with his debt, not this customer's.
            const auto own = [&](const QList<SaleOrder>& tickets) {
                QList<SaleOrder> kept;
                for (const SaleOrder& sale : tickets)
                    if (sale.customerId == answer.customer.id || !known.contains(sale.customerId))
                        kept.append(sale);
                return kept;
            };
            answer.tickets = own(db->sales().getSalesByCustomer(answer.customer.id, answer.customer.name, range.start, range.end));
            // A ticket of the period may have been refunded to the account after it ends.
            answer.refundedOnAccount = CreditRefundedOnAccount::byTicket(range.start || range.end
                    ? own(db->sales().getSalesByCustomer(answer.customer.id, answer.customer.name))
                    : answer.tickets);
            answer.ok = true;
        } catch (const std::exception& error) {
            kWarning("CustomerStatementDialog") << "statement not loaded:" << error.what();
        }
        return answer;
    }));
}
