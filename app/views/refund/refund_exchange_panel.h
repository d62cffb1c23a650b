#pragma once

#include <QList>
#include <QTimer>
#include <QWidget>

#include <optional>

#include "models/product.h"
#include "models/product_variant.h"

class PosDatabase;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class RefundDialogState;
class RefundReplacementList;

// The replacement articles of a direct exchange: a search that takes a scan, a reference or a
// name, the size / colour swap of a returned line, the replacement lines and the balance of
// the exchange. Lookups are read from the database; lines are written to the dialog's state.
class RefundExchangePanel : public QWidget {
    Q_OBJECT

public:
    RefundExchangePanel(RefundDialogState& state, PosDatabase& database, QWidget* parent = nullptr);

    static constexpr int kResultLimit = 12;

    // A variant or product code adds one unit; any other text lists the matching articles.
    void searchReplacementProducts(const QString& text);
    // Refuses an article flagged out of stock (86) with a notice.
    void addReplacementProduct(const Product& product, const std::optional<ProductVariant>& variant = std::nullopt);
    void openVariantExchangePicker();
    const QList<Product>& results() const { return _results; }
    // Forgets the typed text and the results (another ticket, or none).
    void reset();
    QLineEdit* searchField() const { return _search; }

private:
    void refresh();
    void setResults(const QList<Product>& results);
    void onSearchChanged(const QString& text);

    RefundDialogState& _state;
    PosDatabase& _database;
    QList<Product> _results;
    QTimer _debounce;
    QLabel* _title;
    QLabel* _balance;
    QLineEdit* _search;
    QPushButton* _variantButton;
    QListView* _resultsView;
    QStringListModel* _resultsModel;
    RefundReplacementList* _lines;
};
