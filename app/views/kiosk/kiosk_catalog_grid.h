#pragma once

#include <QListView>

#include "models/product.h"

class KioskCatalogModel;
class KioskProductCardDelegate;
struct KioskPalette;
struct RestaurantVisualIdentity;

// The kiosk's dish grid: one painted card per product, as many columns as the width it gets
// allows. A tap on a card or its "Ajouter" button chooses the dish, one on "Personnaliser" asks
// for the customiser; Enter or Space chooses the current card.
class KioskCatalogGrid : public QListView {
    Q_OBJECT

public:
    struct Metrics {
        int columns = 1;
        double usableWidth = 200;
        double cellWidth = 200;
        double cellHeight = 200;
        int spacing = 18;
        int margin = 22;
    };
    // The grid for a body `availableWidth` wide: the editorial cards' or the product cards'.
    static Metrics metricsFor(double availableWidth, bool editorial, bool compact);

    explicit KioskCatalogGrid(QWidget* parent = nullptr);

    void setLook(const RestaurantVisualIdentity& identity, const KioskPalette& palette, bool editorial, bool compact);
    void setProducts(const QList<Product>& products);
    KioskCatalogModel* catalogModel() const { return _model; }
    KioskProductCardDelegate* cardDelegate() const { return _delegate; }
    const Metrics& metrics() const { return _metrics; }
    bool isEditorial() const { return _editorial; }

    // Where the centre of a card's "Personnaliser" or "Ajouter" button is, in viewport coordinates.
    QPoint customizePoint(int row) const;
    QPoint addPoint(int row) const;

signals:
    void productChosen(const Product& product, bool forceCustomize);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayout();

    KioskCatalogModel* _model = nullptr;
    KioskProductCardDelegate* _delegate = nullptr;
    Metrics _metrics;
    bool _editorial = false;
    bool _compact = false;
    QPersistentModelIndex _pressed;
};
