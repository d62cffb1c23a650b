#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStyledItemDelegate>

#include "models/sale_order.h"

// The ledger of a customer statement: one row per ticket, newest first, with its debit, what
// was credited or paid, and the running balance.
class CustomerStatementLedgerModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { operation, debit, credit, balance, print, columnCount_ };

    explicit CustomerStatementLedgerModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // `refundedOnAccount`: by ticket id, what refunds to the account took off each ticket.
    void setTickets(const QList<SaleOrder>& tickets, const QHash<QString, double>& refundedOnAccount = {});
    const SaleOrder* ticket(int row) const;
    double runningBalance(int row) const;
    double refundedOnAccount(int row) const;
    // The texts a cashier reads in a cell (first line, second line).
    QString text(int row, int column) const;
    QString subText(int row, int column) const;

private:
    QList<SaleOrder> _tickets;
    QList<double> _balances;
    QHash<QString, double> _refundedOnAccount;
};

// Paints a ledger cell: the two lines of the operation with its kind badge, the amounts in their
// colours, and the print icon.
class CustomerStatementLedgerDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    CustomerStatementLedgerDelegate(const QWidget* themeContext, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QWidget* _themeContext;
};
