#pragma once

#include <optional>

#include <QHash>
#include <QList>

#include "models/product.h"
#include "views/widgets/pos_dialog_shell.h"

class PosDatabase;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Records one declared loss of a product: the database stores the record, lowers the stock and
// writes the "perte" movement in one transaction, then announces the stock change.
class DeclareWasteDialog : public PosDialogShell {
    Q_OBJECT

public:
    DeclareWasteDialog(PosDatabase& database, const QList<Product>& products, QWidget* parent);
    ~DeclareWasteDialog() override;

    using PosDialogShell::show;
    // True after a recorded declaration, false after "Annuler", none when closed otherwise.
    static std::optional<bool> show(PosDatabase& database, const QList<Product>& products, QWidget* parent);
    std::optional<bool> answer() const { return _answer; }

    // Reading and driving, for tests.
    double estimatedCostHt() const;
    QString estimateText() const;
    QString reason() const { return _reason; }
    void chooseReason(const QString& code);
    void submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildBody();
    void buildFooter();
    void refresh();
    void setSubmitting(bool submitting);
    std::optional<Product> selectedProduct() const;
    qint64 warehouseFor(const Product& product) const;

    PosDatabase& _database;
    QList<Product> _products;
    QHash<qint64, Product> _productsById;
    QString _reason = QStringLiteral("peremption");
    std::optional<bool> _answer;
    bool _submitting = false;

    QComboBox* _product = nullptr;
    QLineEdit* _qty = nullptr;
    QComboBox* _unit = nullptr;
    QList<QPushButton*> _reasonChips;
    QPlainTextEdit* _note = nullptr;
    QLabel* _estimate = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _confirm = nullptr;
};
