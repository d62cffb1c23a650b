#pragma once

#include <QFrame>

#include "views/kiosk/kiosk_palette.h"

class QLabel;
class QPushButton;

// The catalogue's bottom bar while the cart holds a line: the article count, the order total
// and the way to the cart review.
class KioskCatalogCartBar : public QFrame {
    Q_OBJECT

public:
    explicit KioskCatalogCartBar(QWidget* parent = nullptr);

    void showCart(qint64 itemCount, double subtotalTtc, const KioskPalette& palette, bool compact);
    QString countText() const;
    QString totalText() const;
    QPushButton* cartButton() const { return _button; }

    // The count as the pill writes it: the number alone when compact, else "N article(s)".
    static QString countLabel(qint64 itemCount, bool compact);

signals:
    void cartRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KioskPalette _palette;
    QLabel* _pillIcon = nullptr;
    QLabel* _count = nullptr;
    QFrame* _pill = nullptr;
    QLabel* _caption = nullptr;
    QLabel* _total = nullptr;
    QPushButton* _button = nullptr;
};
