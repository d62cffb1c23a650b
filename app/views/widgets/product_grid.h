#pragma once

#include <QWidget>

// The catalogue grid of the visual layout: categories, search and product cards.
// Reads the catalogue and the cart of the root's holders; owns no catalogue data.
class ProductGrid : public QWidget {
    Q_OBJECT

public:
    explicit ProductGrid(QWidget* parent = nullptr);

    // Puts the cursor in the search field of the grid on screen, if one is shown.
    static void requestSearchFocus();
};
