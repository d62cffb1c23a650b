/*
 * Shows the item count, the order total and a button that asks for the cart, on a bar that casts a
 * shadow upwards. The constructor builds the widgets once, and showCart() then supplies their
 * texts, sizes and colours, so count, total and button text are blank until its first call. It
 * also stores the palette paintEvent() uses. The bar keeps no cart of its own: the getters read
 * the labels back, and a click is passed on as cartRequested().
 */
#include "views/kiosk/kiosk_catalog_cart_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/kiosk/kiosk_product_card_paint.h"

namespace {

// Keeps the alpha, which QColor::name() leaves out in its default #rrggbb form.
QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

} // namespace

KioskCatalogCartBar::KioskCatalogCartBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("kioskCatalogCartBar"));
    auto* row = new QHBoxLayout(this);
    // The top margin of 20 is the 8 px shadow plus 12 px, so the content has 12 px above and below
    // it within the painted surface.
    row->setContentsMargins(18, 20, 18, 12);
    row->setSpacing(14);

    _pill = new QFrame(this);
    _pill->setObjectName(QStringLiteral("kioskCartPill"));
    auto* pillRow = new QHBoxLayout(_pill);
    pillRow->setContentsMargins(14, 8, 14, 8);
    pillRow->setSpacing(8);
    _pillIcon = new QLabel(MaterialIcons::named(QStringLiteral("shopping_bag")).text(), _pill);
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(22);
    _pillIcon->setFont(iconFont);
    _count = new QLabel(_pill);
    _count->setObjectName(QStringLiteral("kioskCartCount"));
    _count->setFont(KioskProductCardPaint::font(16, true, true));
    pillRow->addWidget(_pillIcon);
    pillRow->addWidget(_count);
    row->addWidget(_pill, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    _caption = new QLabel(QStringLiteral("TOTAL COMMANDE"), this);
    _caption->setFont(KioskProductCardPaint::font(11, true));
    _total = new QLabel(this);
    _total->setObjectName(QStringLiteral("kioskCartTotal"));
    column->addWidget(_caption);
    column->addWidget(_total);
    row->addLayout(column, 1);

    _button = new QPushButton(this);
    _button->setObjectName(QStringLiteral("kioskViewCartButton"));
    _button->setMinimumHeight(54);
    _button->setCursor(Qt::PointingHandCursor);
    _button->setLayoutDirection(layoutDirection());
    row->addWidget(_button, 0, Qt::AlignVCenter);
    connect(_button, &QPushButton::clicked, this, &KioskCatalogCartBar::cartRequested);
}

QString KioskCatalogCartBar::countLabel(qint64 itemCount, bool compact)
{
    if (compact)
        return QString::number(itemCount);
    // French plural: 0 and 1 give "0 article" and "1 article", 2 gives "2 articles". Compact mode
    // shows the bare number.
    return QString::number(itemCount) + QStringLiteral(" article") + (itemCount >= 2 ? QStringLiteral("s") : QString());
}

QString KioskCatalogCartBar::countText() const { return _count->text(); }
QString KioskCatalogCartBar::totalText() const { return _total->text(); }

void KioskCatalogCartBar::showCart(qint64 itemCount, double subtotalTtc, const KioskPalette& palette, bool compact)
{
    _palette = palette;
    _count->setText(countLabel(itemCount, compact));
    _total->setText(AppTheme::formatCurrency(subtotalTtc));
    _total->setFont(KioskProductCardPaint::font(compact ? 19 : 22, true, true));
    // A copy of the primary colour at 14 % opacity tints the pill, while its icon and count use
    // the colour in full.
    QColor tint = palette.primary;
    tint.setAlphaF(0.14);
    // The id selector confines the background to the pill itself. The QLabel rule reaches the icon
    // and the count because they are its children.
    _pill->setStyleSheet(QStringLiteral("#kioskCartPill { background: %1; border-radius: 16px; } QLabel { color: %2; background: transparent; }")
                             .arg(rgba(tint), palette.primary.name()));
    _caption->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
    _total->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textPrimary.name()));
    const QColor ink = KioskPalette::inkOn(palette.primary);
    _button->setText(compact ? QStringLiteral("PANIER") : QStringLiteral("VOIR MA COMMANDE"));
    _button->setIcon(KioskProductCardPaint::glyphIcon(QStringLiteral("arrow_forward"), ink, 22));
    _button->setIconSize(QSize(22, 22));
    _button->setFont(KioskProductCardPaint::font(compact ? 14 : 16, true));
    // The placeholders are filled in stages, each arg() taking the lowest numbers left: two
    // colours, then the padding as a number, then the last two colours. Changing the order of the
    // calls would put values in the wrong rules.
    _button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 14px; padding: 0 %3px; }"
                                          "QPushButton:focus { border: 3px solid %4; }"
                                          "QPushButton:pressed { background: %5; }")
                               .arg(palette.primary.name(), ink.name())
                               .arg(compact ? 16 : 24)
                               .arg(palette.textPrimary.name(), palette.primary.darker(115).name()));
    update();
}

void KioskCatalogCartBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A soft upward shadow over the content above, then the bar.
    for (int i = 0; i < 8; ++i) {
        // One row per step, with alpha rising from 4 in the top row to 32 in the eighth, next to
        // the bar. What lies behind shows through these rows.
        p.fillRect(QRect(0, i, width(), 1), QColor(0, 0, 0, 4 * (i + 1)));
    }
    // The surface starts below the 8 shadow rows, and the border line is drawn along its upper
    // edge. A change of the shadow's height has to be made here and in the layout's top margin
    // too.
    p.fillRect(rect().adjusted(0, 8, 0, 0), _palette.surface);
    p.setPen(QPen(_palette.border, 1));
    p.drawLine(0, 8, width(), 8);
}
