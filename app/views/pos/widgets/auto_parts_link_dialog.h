#pragma once

#include <optional>

#include <QList>

#include "models/product.h"
#include "views/widgets/pos_dialog_shell.h"

class QLineEdit;
class QListWidget;

// Picks the catalogue article that fits the active vehicle for one part group. Accepted once
// "Associer" was pressed on an article; chosen() is that article.
class AutoPartsLinkDialog : public PosDialogShell {
    Q_OBJECT

public:
    static constexpr int kShownAtMost = 40;

    AutoPartsLinkDialog(const QString& partName, const QList<Product>& catalogue, QWidget* parent);

    // The articles that can be linked: priced or in stock, in catalogue order.
    static QList<Product> candidatesOf(const QList<Product>& catalogue);
    // The first 40 candidates whose label, reference or barcode holds `search` (any case).
    static QList<Product> shownFor(const QList<Product>& candidates, const QString& search);

    const std::optional<Product>& chosen() const { return _chosen; }
    const QList<Product>& shown() const { return _shown; }
    QLineEdit* searchField() const { return _search; }
    QListWidget* list() const { return _list; }

private:
    void refill();
    QWidget* row(const Product& product);

    QList<Product> _candidates;
    QList<Product> _shown;
    std::optional<Product> _chosen;
    QLineEdit* _search = nullptr;
    QListWidget* _list = nullptr;
};
