// The customiser's header: the dish, its badge, category, name and base price, and the close key.
#include "views/kiosk/widgets/kiosk_product_customizer_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "config/app_theme.h"
#include "models/product_visual_badge.h"
#include "models/restaurant_visual_identity.h"
#include "views/kiosk/widgets/culinary_dish_artwork.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

// Builds the header from the dialog's product and palette. The frame is returned without a parent,
// so the caller has to put it into a layout or otherwise take ownership. Its labels are filled
// once here and no pointers to them are kept, so a later change of product or palette would need a
// new header.
QWidget* KioskProductCustomizerDialog::buildHeader(const RestaurantVisualIdentity& identity)
{
    auto* header = new QFrame;
    // The style sheet below selects by this name. Renaming one without the other would drop the
    // background and the bottom line, and a bare QFrame selector would draw that line under the
    // labels too.
    header->setObjectName(QStringLiteral("kioskCustomizerHeader"));
    // Follows the venue's card radius within limits: 16 gives 20, which is drawn as 19px, while 40
    // is held at 28 and drawn as 27px.
    const double radius = std::clamp(identity.cardBorderRadius + 4, 16.0, 28.0);
    header->setStyleSheet(QStringLiteral("QFrame#kioskCustomizerHeader { background: %1; border: none; border-bottom: 1px solid %2;"
                                         " border-top-left-radius: %3px; border-top-right-radius: %3px; }")
                              .arg(colourText(_palette.panel), colourText(_palette.border))
                              .arg(radius - 1));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 16, 12, 16);
    row->setSpacing(16);

    CulinaryDishArtwork::Options art;
    art.imagePath = Product::resolveImagePath(_product.imagePath);
    art.title = _product.label;
    art.category = _product.category;
    art.accentColor = _palette.primary;
    art.borderRadius = 14;
    art.compact = false;
    auto* artwork = new CulinaryDishArtwork(art, header);
    artwork->setFixedSize(124, 88);
    // Pinned to the top so that the artwork stays level with the first text row when a long name
    // makes the column taller.
    row->addWidget(artwork, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* tags = new QHBoxLayout;
    tags->setSpacing(8);
    // Without a badge nothing is added, and the category moves to the start of the row.
    if (const std::optional<ProductVisualBadge> badge = identity.badgeForProduct(_product.id)) {
        const QColor colour = QColor::fromRgba(badge->color);
        // The badge colour comes from the identity, so the text colour is worked out from it
        // instead of being fixed.
        const QColor ink = KioskPalette::inkOn(colour);
        // The glyph and the words share one string, so the label's font has to cope with both.
        auto* chip = new QLabel(badge->icon.text() + QStringLiteral(" ") + badge->label.toUpper(), header);
        chip->setObjectName(QStringLiteral("kioskCustomizerBadge"));
        QFont f = chip->font();
        f.setPixelSize(12);
        f.setBold(true);
        chip->setFont(f);
        CartViews::useIconFallback(chip);
        chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 3px 8px;")
                                .arg(colourText(ink), colourText(colour)));
        tags->addWidget(chip);
    }
    auto* category = new QLabel(_product.category.toUpper(), header);
    category->setObjectName(QStringLiteral("kioskCustomizerCategory"));
    QFont cf = category->font();
    cf.setPixelSize(12);
    cf.setBold(true);
    cf.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    category->setFont(cf);
    category->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(_palette.textSecondary)));
    // The stretch hands the spare width to the category, so the badge keeps its natural width.
    tags->addWidget(category, 1);
    text->addLayout(tags);

    auto* label = new QLabel(_product.label, header);
    label->setObjectName(QStringLiteral("kioskCustomizerLabel"));
    label->setWordWrap(true);
    QFont lf = label->font();
    lf.setPixelSize(24);
    lf.setWeight(QFont::Black);
    label->setFont(lf);
    // Room for two lines and two spare pixels: with a line spacing of 28 the limit is 58. A name
    // that wraps further is cut off there, which keeps the header's height bounded.
    label->setMaximumHeight(QFontMetrics(lf).lineSpacing() * 2 + 2);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(_palette.textPrimary)));
    text->addWidget(label);

    auto* base = new QLabel(QStringLiteral("Base : ") + AppTheme::formatCurrency(_product.priceTtc), header);
    base->setObjectName(QStringLiteral("kioskCustomizerBase"));
    base->setFont(CartViews::figuresFont(font(), 16, true));
    // The price takes the primary colour on a light palette and the secondary one on a dark
    // palette.
    base->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                            .arg(colourText(_palette.isLight ? _palette.primary : _palette.secondary)));
    text->addWidget(base);
    // Takes up the spare height, so the rows stay together at the top.
    text->addStretch(1);
    row->addLayout(text, 1);

    auto* close = new QPushButton(CartViews::iconText(QStringLiteral("close")), header);
    close->setObjectName(QStringLiteral("kioskCustomizerClose"));
    close->setToolTip(QStringLiteral("Fermer"));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // close the customiser by way of this key.
    close->setAutoDefault(false);
    close->setFont(CartViews::iconFont(24));
    close->setFixedSize(48, 48);
    close->setCursor(Qt::PointingHandCursor);
    // The radius is half the fixed 48px side, which makes the key round.
    close->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 24px; }"
                                        "QPushButton:focus { border: 2px solid %4; }")
                             .arg(colourText(_palette.textPrimary), colourText(_palette.surface), colourText(_palette.border),
                                  colourText(_palette.primary)));
    // Closes the dialog with the rejected result, the same way out as Escape.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}
