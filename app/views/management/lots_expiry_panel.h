#pragma once

#include <optional>

#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include "models/product.h"
#include "models/product_lot.h"

class LotsExpiryDelegate;
class LotsExpiryModel;
class ManagementContext;
class PosDatabase;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// "Lots & DLC": the lots of every product that still have stock, with their expiry, counters
// per expiry window, a filter and a search. It reads the lots itself (the window's lists do not
// hold them) and reads them again on every stock notification and after a lot was saved.
class LotsAndExpiryPanel : public QWidget {
    Q_OBJECT

public:
    LotsAndExpiryPanel(ManagementContext& context, QWidget* parent);
    ~LotsAndExpiryPanel() override;

    QString filterKey() const { return _filterKey; }
    void selectFilter(const QString& key);
    QString searchQuery() const { return _query; }
    bool isLoading() const { return _loading; }
    // Reads the products and lots again; the cards stay until the new lists replace them.
    void loadData();
    // Opens the lot entry form; reloads when it saved.
    void openAddLotDialog(const std::optional<Product>& initialProduct = std::nullopt, const std::optional<ProductLot>& existingLot = std::nullopt);

    // Reading, for tests.
    QList<ProductLot> shownLots() const;
    int counterOf(const QString& key) const;
    QListView* list() const { return _list; }
    bool isEmptyShown() const;

signals:
    // A load was applied (or failed).
    void loaded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Lists {
        QList<Product> products;
        QList<ProductLot> all;
        QList<ProductLot> filtered;
    };
    void buildHeader(QGridLayout* header);
    QWidget* buildChips();
    QWidget* buildEmpty();
    void apply(const Lists& lists);
    void redraw();
    PosDatabase& database() const;

    ManagementContext& _context;
    QList<Product> _products;
    QHash<qint64, Product> _productsById;
    QList<ProductLot> _all;
    QList<ProductLot> _filtered;
    QString _filterKey = QStringLiteral("all");
    QString _query;
    bool _loading = true;
    bool _compact = false;
    // The reads still running: none outlives the panel.
    QList<QFuture<std::optional<Lists>>> _reads;

    QGridLayout* _header = nullptr;
    QWidget* _titles = nullptr;
    QPushButton* _add = nullptr;
    QHash<QString, QPushButton*> _chips;
    QHash<QString, QLabel*> _chipCounts;
    QLineEdit* _search = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _loadingPage = nullptr;
    QWidget* _empty = nullptr;
    QListView* _list = nullptr;
    LotsExpiryModel* _model = nullptr;
    LotsExpiryDelegate* _delegate = nullptr;
    quint64 _readGeneration = 0;
};
