#pragma once

#include <QDate>
#include <QList>

#include <optional>

#include "core/hardware/paper_size_width.h"
#include "models/customer.h"
#include "models/sale_order.h"
#include "views/management/customer_statement_figures.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class QAbstractTableModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QVBoxLayout;

// The account statement of one customer: every ticket of the chosen period with what was
// invoiced, refunded, paid and is still owed, and a running balance row by row. It writes
// nothing; every figure is worked out again at each load from the tickets and the customer.
//
// UI thread only. The reads run on a worker; the answer of a load that a newer one replaced,
// or that ends after the dialog closed, is dropped.
class CustomerStatementDialog : public PosDialogShell {
    Q_OBJECT

public:
    // `openOnPreview` starts on the printable view instead of the ledger.
    explicit CustomerStatementDialog(const Customer& customer, bool openOnPreview = false, QWidget* parent = nullptr);
    ~CustomerStatementDialog() override;

    static double computeUnpaidCreditForSale(const SaleOrder& sale)
    {
        return CustomerStatementFigures::computeUnpaidCreditForSale(sale);
    }

    // Reading, for tests.
    Customer customer() const { return _customer; }
    QList<SaleOrder> tickets() const { return _tickets; }
    CustomerStatementFigures::Figures figures() const { return _figures; }
    bool isLoading() const { return _loading; }
    bool isPrinting() const { return _printing; }
    int view() const { return _view; }
    QString period() const { return _period; }
    QString periodLabel() const;
    QTableView* ledger() const { return _ledger; }

    void setPeriod(const QString& period);
    void setView(int view);
    std::optional<QDate> customStart() const { return _customStart; }
    std::optional<QDate> customEnd() const { return _customEnd; }

signals:
    // The end of a load, kept or dropped (tests wait on it).
    void loaded();

private:
    void buildHeader(QVBoxLayout* column);
    void buildPeriodBar(QVBoxLayout* column);
    void buildMetrics(QVBoxLayout* column);
    void buildBody(QVBoxLayout* column);
    void _pickCustomDateRange();
    void loadStatementData();
    void refresh();
    void settle();
    // Both work on what the last load left: customer, tickets, period and figures.
    void _printStatement();
    void _exportStatementCsv();
    void showPrinting();
    // Print and export are offered only for figures that are the period's own.
    bool figuresOffered() const { return _figuresCurrent && !_loading; }
    void updateOutputs();

    Customer _customer;
    QList<SaleOrder> _tickets;
    CustomerStatementFigures::Figures _figures;
    bool _loading = true;
    // The figures shown are those of the period asked for: false until a load of it succeeds
    // (a failed load keeps the former ones on screen, which are not to be printed or exported
    // under the new period's name).
    bool _figuresCurrent = false;
    bool _printing = false;
    int _view = 0;
    QString _period = QStringLiteral("ALL");
    // Kept when a preset is chosen afterwards, for the next use of the picker.
    std::optional<QDate> _customStart;
    std::optional<QDate> _customEnd;
    PaperSizeWidth _paperWidth = PaperSizeWidth::mm80;
    quint64 _generation = 0;

    QLabel* _chips = nullptr;
    QLabel* _infoLine = nullptr;
    QPushButton* _settle = nullptr;
    QPushButton* _printHeader = nullptr;
    QPushButton* _csvHeader = nullptr;
    ButtonProgressRing* _printRing = nullptr;
    QPushButton* _printPreview = nullptr;
    QPushButton* _csvPreview = nullptr;
    QList<QPushButton*> _periodChips;
    QPushButton* _dateChip = nullptr;
    QPushButton* _ledgerButton = nullptr;
    QPushButton* _previewButton = nullptr;
    QList<QLabel*> _metricValues;
    QList<QLabel*> _metricCaptions;
    QStackedWidget* _body = nullptr;
    QWidget* _loadingPage = nullptr;
    QLabel* _emptyLedger = nullptr;
    QTableView* _ledger = nullptr;
    QAbstractTableModel* _ledgerModel = nullptr;
    QWidget* _previewPage = nullptr;
    QPlainTextEdit* _previewText = nullptr;
    QLabel* _summary = nullptr;
    QPushButton* _width80 = nullptr;
    QPushButton* _width58 = nullptr;
};
