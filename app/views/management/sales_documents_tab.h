#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "models/sale_order.h"

class ManagementContext;
class PosDatabase;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class QGridLayout;
class SalesDocumentsModel;

// The management window's list of the latest sales documents of this station (tickets and
// credit notes), with a search that reaches the whole sales table, and per document its A4
// invoice, its duplicate receipt, the receipt by e-mail, a return on it and its cancellation.
//
// It reads the window's loaded sales and asks the window to reload after each write. The
// database search runs on a worker 220 ms after the last change of the text; each search
// carries a request number and only the answer of the latest one is shown. UI thread only.
class SalesDocumentsTab : public QWidget {
    Q_OBJECT

public:
    explicit SalesDocumentsTab(ManagementContext& context, QWidget* parent = nullptr);
    ~SalesDocumentsTab() override;

    // Reading, for the window and tests.
    QString searchText() const;
    // The documents on screen, in their order.
    QList<SaleOrder> shownDocuments() const;
    quint64 searchRequestId() const { return _searchRequestId; }
    bool hasSearchResults() const { return _hasSearchResults; }
    // A database search waits for the typing to pause (tests).
    bool isSearchScheduled() const;
    bool isCompact() const { return _compact; }
    QLineEdit* searchField() const { return _search; }
    QListView* list() const { return _list; }
    SalesDocumentsModel* model() const { return _model; }
    QLabel* countLabel() const { return _count; }

    // Sets the field's text as if typed (the search runs as on a key stroke).
    void setSearchText(const QString& text);

    // A sale is shown as a refund when its total is negative or its reference is a credit note's.
    static bool isRefundDocument(const SaleOrder& sale);
    // Only a credit note ("AV-") loses the return action and the restock choice.
    static bool isCreditNote(const SaleOrder& sale);
    static bool isCancelled(const SaleOrder& sale);
    // What a screen that this station lacks answers.
    static QString unavailableNotice();
    // The filter used until the database answers; `lowerText` is already lower-cased.
    static bool matchesDocumentFilterInMemory(const SaleOrder& sale, const QString& lowerText);

    // The actions of a document row (also reached from the row's buttons).
    void printInvoice(const SaleOrder& sale);
    void showDuplicate(const SaleOrder& sale);
    void sendReceiptEmail(const SaleOrder& sale);
    void createReturn(const SaleOrder& sale);
    void newReturn();
    void confirmDeleteSale(const SaleOrder& sale);

    // Tests: the database search as it runs on the worker (the real one when empty), to hold
    // back an answer and let a newer one overtake it.
    using SearchRunner = std::function<QList<SaleOrder>(const QString& text)>;
    static void setSearchRunnerForTests(SearchRunner runner);

signals:
    // A database answer came back for `requestId`; `kept` is false when a newer search had
    // replaced it (or it failed) and it was dropped.
    void searchAnswered(quint64 requestId, bool kept);
    // A deletion ended (after its reload was asked).
    void deletionFinished(bool deleted);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QVBoxLayout* column);
    void relayoutToolbar();
    void onSearchChanged(const QString& typed);
    void runDatabaseSearch(quint64 requestId, const QString& text);
    void refreshShown();
    void runRowAction(int row, int action);
    void showMessage(const QString& text, bool success);
    QWidget* dialogParent();
    PosDatabase& database() const;

    ManagementContext& _context;
    SalesDocumentsModel* _model = nullptr;
    QListView* _list = nullptr;
    QLineEdit* _search = nullptr;
    QPushButton* _clear = nullptr;
    QPushButton* _newReturn = nullptr;
    QWidget* _exportMenu = nullptr;
    QLabel* _count = nullptr;
    QLabel* _empty = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _toolbar = nullptr;
    QGridLayout* _toolbarGrid = nullptr;
    QVBoxLayout* _column = nullptr;
    QTimer* _debounce = nullptr;
    quint64 _searchRequestId = 0;
    bool _hasSearchResults = false;
    QList<SaleOrder> _searchResults;
    bool _compact = false;
    bool _compactKnown = false;
    bool _countBelow = false;
    // Outlives the tab for answers that come back after it closed.
    std::shared_ptr<bool> _alive;
};
