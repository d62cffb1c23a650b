#pragma once

#include <QPointer>
#include <QTimer>

#include <optional>

#include "models/sale_order.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class PosDatabase;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class RefundDetailsView;
class RefundDialogState;
class RefundEmptyState;
class RootHolders;

// The one dialog through which a sold article comes back: it finds the ticket of the sale (a
// scan, a typed reference, the recent tickets, or the master on a secondary till), lets the
// operator choose the lines, quantities, destination and refund method, and posts the refund.
// It closes accepted, with the refund ticket as result, after a posting; otherwise rejected.
// The opener has already passed the refund permission; the posting asks for it again.
class RefundDialog : public PosDialogShell {
    Q_OBJECT

public:
    RefundDialog(const std::optional<SaleOrder>& initialOrder, const std::optional<QString>& initialTicketRef, QWidget* parent = nullptr);
    ~RefundDialog() override;

    // The opener of the sales screen and the back office: shows the dialog modally over
    // `context` and returns once it is closed.
    static void open(QWidget* context, const std::optional<SaleOrder>& order, const std::optional<QString>& ticketRef);
    // A refund dialog is on screen (the sales screen then ignores scans and opens no other).
    static bool isOpen();

    RefundDialogState& state() const { return *_state; }
    const std::optional<SaleOrder>& refundTicket() const { return _refundTicket; }

    // The explicit search (the field's submit, "Rechercher", a scan).
    void searchTicket(const QString& text);
    void onSearchInputChanged(const QString& text);
    void confirmRefund();
    void handleScan(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSearchBar();
    void refresh();
    void onOrderChanged();
    void loadRecentOrders();
    void loadSuppliers();
    void loadWithRefunds(const SaleOrder& order);
    void autoSearch();
    void pickSupplier(int line);
    void focusSearchLater();
    PosDatabase& database() const;
    RootHolders* holders() const;
    QString operatorName() const;
    bool isSecondaryPos() const;

    RefundDialogState* _state;
    std::optional<SaleOrder> _refundTicket;
    QLineEdit* _search = nullptr;
    QPushButton* _searchButton = nullptr;
    QLabel* _error = nullptr;
    QStackedWidget* _pages = nullptr;
    RefundEmptyState* _empty = nullptr;
    RefundDetailsView* _details = nullptr;
    DialogKeyboard* _keyboard = nullptr;
    QTimer _searchDebounce;
};
