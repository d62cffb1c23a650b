#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QTimer>

#include "models/product.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The quick dialogs of the cash desk. Each hands its result back when it closes and adds
// nothing to the ticket itself; "Annuler", the close button and Escape give no result.

// A miscellaneous article and its quantity.
struct ArticleDiversResult {
    Product product;
    double quantity = 1;
};

// A free-priced article without a catalogue record: label, unit price with tax (typed or a
// quick amount), quantity 1..999 and VAT rate; the result is a one-off service product.
class ArticleDiversDialog : public PosDialogShell {
    Q_OBJECT

public:
    explicit ArticleDiversDialog(QWidget* parent = nullptr);

    static std::optional<ArticleDiversResult> show(QWidget* context);
    using QDialog::show;

    std::optional<ArticleDiversResult> result() const { return _result; }
    double vatRate() const { return _vatRate; }
    double quantity() const { return _quantity; }
    double parsedPrice() const;

    // The product a submit builds, on a clock in microseconds since the epoch.
    static Product buildProduct(const QString& label, double price, double rate, bool vatDisabled, qint64 nowMicros);
    static double initialRate(bool vatDisabled, double defaultVatRate);

private:
    void _submit();
    void _applyQuickPrice(double amount);
    void _stepQuantity(int delta);
    void _refresh();

    QLineEdit* _label = nullptr;
    QLineEdit* _price = nullptr;
    QLabel* _quantityLabel = nullptr;
    QPushButton* _minus = nullptr;
    QLabel* _error = nullptr;
    QLabel* _total = nullptr;
    QList<QPushButton*> _quickButtons;
    QList<QPushButton*> _rateButtons;
    DialogKeyboard* _keyboard = nullptr;
    QString _currency;
    bool _vatDisabled = false;
    double _vatRate = 20;
    double _quantity = 1;
    std::optional<ArticleDiversResult> _result;
};

// After a scan that matched nothing: create the article now ("create"), sell it as a
// miscellaneous article ("misc"), or nothing.
class UnknownBarcodeActionDialog : public PosDialogShell {
    Q_OBJECT

public:
    UnknownBarcodeActionDialog(const QString& scannedCode, QWidget* parent = nullptr);

    static std::optional<QString> show(QWidget* context, const QString& scannedCode);
    using QDialog::show;

    std::optional<QString> answer() const { return _answer; }

private:
    std::optional<QString> _answer;
};

// The article a price check showed, and whether its pack barcode found it.
struct PriceStockCheckResult {
    bool isPack = false;
    Product product;
};

// Price and stock of one article, found by a scan, a code, a reference or part of its name,
// without touching the ticket. While open it receives the scans itself.
class PriceStockCheckDialog : public PosDialogShell {
    Q_OBJECT

public:
    explicit PriceStockCheckDialog(QWidget* parent = nullptr);
    ~PriceStockCheckDialog() override;

    static std::optional<PriceStockCheckResult> show(QWidget* context);
    using QDialog::show;

    std::optional<PriceStockCheckResult> result() const { return _result; }
    std::optional<Product> selected() const { return _selected; }
    bool isPack() const { return _isPack; }
    QList<Product> matches() const { return _matches; }
    QString message() const { return _message; }

    void _lookup(const QString& text);
    void _resetSearch();

    // Quantities in this dialog: whole, else two decimals without trailing zeros.
    static QString quantityText(double value);

private:
    void _onSearchChanged(const QString& text);
    void _rebuildBody();
    QWidget* _buildProductResultCard(const Product& product);
    QWidget* _buildMatchesList();
    QWidget* _buildEmptyPrompt();

    QLineEdit* _field = nullptr;
    QPushButton* _check = nullptr;
    QPushButton* _newScan = nullptr;
    QPushButton* _add = nullptr;
    QVBoxLayout* _content = nullptr;
    DialogKeyboard* _keyboard = nullptr;
    QWidget* _shown = nullptr;
    QTimer _debounce;
    std::optional<Product> _selected;
    bool _isPack = false;
    QList<Product> _matches;
    bool _loading = false;
    QString _message;
    std::optional<PriceStockCheckResult> _result;
};
