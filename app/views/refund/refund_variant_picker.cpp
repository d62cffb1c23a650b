/*
 * Lets the cashier swap a returned variant for another one, through a blocking dialog of tiles.
 * choose() walks the groups and draws a heading and a two-column grid for each; a tile carries its
 * own copy of the product and variant, which a click stores in one shared result before closing
 * the dialog. stockText() and stockColour() supply the stock line and the border colour of the
 * tiles. Closing by any other way leaves the result empty.
 */
#include "views/refund/refund_variant_picker.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/quantity_text.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

QString stockText(double stock)
{
    return QStringLiteral("Stock : ") + QuantityText::twoDecimals(stock);
}

// The order of the tests matters: zero or negative stock is red before the alert level is looked
// at. With an alert level of 5, a stock of 5 is orange and 6 is green.
QColor stockColour(const ProductVariant& v, const QWidget* context)
{
    if (v.stock_reel <= 0)
        return AppTheme::accentRedOf(context);
    if (v.min_stock_alert > 0 && v.stock_reel <= v.min_stock_alert)
        return AppTheme::accentOrangeOf(context);
    return AppTheme::primaryGreenOf(context);
}

} // namespace

std::optional<std::pair<Product, ProductVariant>> RefundVariantPicker::choose(QWidget* parent, const QList<Group>& groups)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("variant_exchange_picker_dialog"));
    dialog.setWindowTitle(QStringLiteral("Changer Taille / Couleur"));
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(16, 14, 16, 14);
    auto* head = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    auto* title = new QLabel(QStringLiteral("Changer Taille / Couleur"), &dialog);
    title->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 16px;"));
    auto* subtitle = new QLabel(QStringLiteral("Choisissez la variante de remplacement en 1 clic"), &dialog);
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    head->addLayout(titles, 1);
    auto* close = new QPushButton(iconText(QStringLiteral("close")), &dialog);
    close->setToolTip(QStringLiteral("Fermer"));
    close->setFont(iconFont(20));
    close->setFixedSize(44, 44);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    head->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(head);

    auto* scroll = new QScrollArea(&dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* blocks = new QVBoxLayout(body);
    std::optional<std::pair<Product, ProductVariant>> chosen;
    for (const Group& group : groups) {
        auto* label = new QLabel(group.line.product.label, body);
        label->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px;"));
        blocks->addWidget(label);
        if (group.line.variantLabel && !group.line.variantLabel->isEmpty()) {
            auto* was = new QLabel(QStringLiteral("Variante retournée : ") + *group.line.variantLabel, body);
            was->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
            blocks->addWidget(was);
        }
        auto* grid = new QGridLayout();
        int n = 0;
        for (const ProductVariant& v : group.variants) {
            QString text = v.displayLabel();
            // The test on v.id comes first so that a variant without an id is not marked as the
            // current one when the line has no variant id either.
            if (v.id && group.line.variantId == v.id)
                text += QStringLiteral("  [Actuelle]");
            if (v.sku && !v.sku->isEmpty())
                text += QLatin1Char('\n') + *v.sku;
            // A variant without its own price shows the price of the product on the returned line.
            text += QLatin1Char('\n') + stockText(v.stock_reel) + QStringLiteral("  •  ")
                + AppTheme::formatCurrency(v.price_ttc_override.value_or(group.line.product.priceTtc)) + QStringLiteral("  ›");
            auto* tile = new QPushButton(text, body);
            // The object name ends with the variant id, or with the display label when there is no
            // id.
            tile->setObjectName(QStringLiteral("exchange_variant_option_") + (v.id ? QString::number(*v.id) : v.displayLabel()));
            tile->setMinimumHeight(72);
            tile->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border-radius: 10px; border: 2px solid %1; }")
                                    .arg(colourText(stockColour(v, parent))));
            const Product product = group.line.product;
            // chosen and dialog are captured by reference because both outlive exec(); product and
            // v are copied, so the tile does not depend on the loop's variables.
            QObject::connect(tile, &QPushButton::clicked, &dialog, [&chosen, &dialog, product, v] {
                chosen = std::pair { product, v };
                dialog.accept();
            });
            // Tiles fill the grid row by row: n = 0 and 1 go to row 0, n = 2 starts row 1.
            grid->addWidget(tile, n / 2, n % 2);
            ++n;
        }
        blocks->addLayout(grid);
    }
    blocks->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    const QSize window = parent ? parent->window()->size() : QSize(1280, 800);
    // std::clamp needs its lower bound not to exceed the upper one, so cap is held at 280 or more:
    // a window 300 high would otherwise give 236.
    const int cap = std::max(280, window.height() - 64);
    // In a window of 1280 x 800 the width is 540 and the height may grow to 736; a taller body
    // scrolls inside the dialog.
    dialog.resize(std::clamp(window.width() - 32, 300, 540), std::clamp(body->sizeHint().height() + 110, 280, cap));
    dialog.exec();
    return chosen;
}
