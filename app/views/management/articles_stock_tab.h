#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "models/product.h"

class ArticlesStockDelegate;
class ArticlesStockModel;
class ManagementContext;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class RootHolders;

// The management window's "Articles & stocks" tab: every product of the loaded catalogue with
// its price, stock state and flags, narrowed by a text search and one of four stock filters,
// and the starting point of the catalogue and stock actions.
//
// It reads the context's products (never loads them itself), redraws on dataChanged and asks
// the context for a load after each write it makes. The search text and the stock filter live
// as long as the tab, which the window keeps for as long as it is open. The threshold of low
// stock, the hospitality mode and the right to see costs are read again at each redraw.
// UI thread only.
class ArticlesStockTab : public QWidget {
    Q_OBJECT

public:
    explicit ArticlesStockTab(ManagementContext& context, QWidget* parent = nullptr);
    ~ArticlesStockTab() override;

    // The four stock filter keys, in the order of their chips.
    static QStringList filterKeys();
    // From this width on, the search field, the buttons and the count share one line.
    static constexpr int kWideToolbarWidth = 1360;

    QString searchQuery() const;
    QString stockFilter() const;
    void setStockFilter(const QString& key);

    // Whether purchase costs are shown now: the operator holds viewCostAndProfit, or the
    // reports gate was passed in this window.
    bool costsVisible() const;

    ArticlesStockModel* model() const { return _model; }
    QListView* list() const { return _list; }
    QLineEdit* searchField() const { return _search; }

    // The row actions, run by the cards' buttons and the list's keys.
    // Both take a copy: a reload while their dialog is open replaces the list a row points into.
    void editProduct(Product product);
    void printShelfLabel(const Product& product);
    // "in" or "out": the stock entry or exit for this product, behind the stock gate.
    void moveStock(const Product& product, const QString& direction);
    void confirmDeleteProduct(Product product);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildChips();
    QPushButton* toolbarButton(const QString& objectName, const QString& text, const QString& icon, const QColor& colour,
                               bool filled, void (ArticlesStockTab::*action)());
    void applyWidth();
    void onDataChanged();
    void readSettings();
    // Follows the settings and the login once the tab sits below the root's holders.
    void listenToHolders();
    void refreshChips();
    void refreshCountAndBody();
    void onCardAction(int action, int row, const QRect& anchor);
    void openStockMenu(const Product& product, const QRect& anchor);
    // The toolbar actions.
    void createProduct();
    void importCsv();
    void openPurchaseOrders();
    void openOptionsManager();
    void stockEntry();
    void stockExit();
    void stockAudit();
    void stockTransfer();
    // The stock gate, true when granted and the tab is still shown.
    bool passStockGate(const QString& title, const QString& message);
    void sayUnavailable();
    // The new article dialog: true when an article was saved.
    bool runCreateProductDialog();
    QWidget* dialogParent();
    RootHolders* holders() const;

    ManagementContext& _context;
    ArticlesStockModel* _model = nullptr;
    ArticlesStockDelegate* _delegate = nullptr;

    QGridLayout* _toolbarGrid = nullptr;
    QLineEdit* _search = nullptr;
    QLabel* _count = nullptr;
    QWidget* _buttons = nullptr;
    QScrollArea* _buttonsScroll = nullptr;
    QPushButton* _optionsButton = nullptr;
    QList<QPushButton*> _chips;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    QLabel* _empty = nullptr;
    int _wide = -1;
    int _rowHeight = 0;
    bool _listening = false;
};
