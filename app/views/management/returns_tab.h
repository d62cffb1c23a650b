#pragma once

#include <QWidget>

#include "app/models/product_return.h"
#include "views/management/returns_tab_model.h"

class ManagementContext;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ReturnsTabTable;

// The after-sales book of the management window: the four figures over every return, the
// search and the supplier, follow-up and stock filters, the table of returns, and the actions:
// a new refund, the supplier follow-up, the reintegration into stock and the RMA voucher. It
// reads the window's loaded lists, writes through the database stores and asks the window for
// a reload after each write. The filters live as long as the tab, which lives as long as the
// window.
class ReturnsTab : public QWidget {
    Q_OBJECT

public:
    explicit ReturnsTab(ManagementContext& context, QWidget* parent = nullptr);
    ~ReturnsTab() override;

    ReturnsTabModel::Filter filter() const { return _filter; }
    void setSearchText(const QString& text);
    void setSupplierFilter(std::optional<qint64> supplierId);
    void setTrackingFilter(const QString& code);
    void setStockFilter(const QString& code);

    // The actions (public so that tests reach them).
    void scanReturnTicket();
    void showUpdateSupplierStatusDialog(const ProductReturn& productReturn);
    void showReintegrateStockDialog(const ProductReturn& productReturn);
    void printRmaVoucher(const ProductReturn& productReturn);

    // Reading, for tests.
    ReturnsTabModel* model() const { return _model; }
    ReturnsTabTable* table() const { return _table; }
    QComboBox* supplierBox() const { return _supplier; }
    QComboBox* trackingBox() const { return _tracking; }
    QComboBox* stockBox() const { return _stock; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFilterBar(QVBoxLayout* column);
    void placeSearch(bool wide);
    void redraw();
    void redrawRows();
    void redrawFigures();
    void refillSuppliers();
    QWidget* dialogParent();
    void noticeAfterReload(const QString& text);

    ManagementContext& _context;
    ReturnsTabModel::Filter _filter;
    ReturnsTabModel* _model = nullptr;
    QVBoxLayout* _column = nullptr;
    QWidget* _figures = nullptr;
    QHBoxLayout* _searchRow = nullptr;
    QHBoxLayout* _barRow = nullptr;
    QScrollArea* _bar = nullptr;
    QLineEdit* _search = nullptr;
    QComboBox* _supplier = nullptr;
    QComboBox* _tracking = nullptr;
    QComboBox* _stock = nullptr;
    QPushButton* _scan = nullptr;
    ReturnsTabTable* _table = nullptr;
    bool _wide = true;
};
