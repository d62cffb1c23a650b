#pragma once

#include <QFrame>

#include "models/cart_item.h"
#include "models/restaurant_visual_identity.h"
#include "views/kiosk/kiosk_palette.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

// The cart review's strip of suggested sides and drinks, each with a plus button.
class KioskCartSuggestionStrip : public QFrame {
    Q_OBJECT

public:
    explicit KioskCartSuggestionStrip(QWidget* parent = nullptr);

    // Up to six products, in catalogue order, not on a cart line: of the identity's upsell
    // category when one is set, else of a category whose name holds a drink, side or dessert word.
    static QList<Product> suggestionsFor(const QList<Product>& products, const QList<CartItem>& cart,
                                         const RestaurantVisualIdentity& identity);

    void showSuggestions(const QList<Product>& products, const RestaurantVisualIdentity& identity, const KioskPalette& palette);
    // The same suggestions with fresher data (a reloaded catalogue): the cards stay, their dish moves.
    void updateProducts(const QList<Product>& products);
    QList<Product> shown() const { return _shown; }
    QPushButton* addButton(int index) const;

signals:
    void addRequested(const Product& product);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KioskPalette _palette;
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QHBoxLayout* _row = nullptr;
    QList<QWidget*> _cards;
    QList<Product> _shown;
};
