/*
 * Shows the top bar in two stages. rebuild() creates the widgets for the current visual identity
 * and width class, and refresh() then sets the texts, visibility and enabled state that follow the
 * order. The identity's JSON and the compact flag kept by rebuild() tell later events whether the
 * widgets still fit or must be made again. Taps leave as signals, so the bar never changes the
 * order itself.
 */
#include "views/kiosk/kiosk_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/restaurant_visual_identity.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/widgets/kiosk_brand_logo.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

KioskHeader::KioskHeader(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("kioskHeader"));
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(16, 10, 16, 10);
    _row->setSpacing(12);
    connect(&_context.kiosk, &KioskProvider::changed, this, &KioskHeader::refresh);
    // The signal comes for any setting. Comparing the identity as JSON keeps unrelated changes
    // from recreating the buttons; those only go through refresh().
    connect(&_context.settings, &SettingsProvider::changed, this, [this] {
        if (_context.settings.visualIdentity().toJson() != _builtIdentity)
            rebuild();
        else
            refresh();
    });
    // The width here is the one from before any layout, so the compact choice may be provisional;
    // resizeEvent() corrects it.
    rebuild();
}

KioskHeader::~KioskHeader() = default;

void KioskHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only crossing the 760 px limit rebuilds: going from 700 to 740 keeps the widgets, going from
    // 740 to 800 replaces them.
    if (isCompact() != _builtCompact)
        rebuild();
}

void KioskHeader::paintEvent(QPaintEvent*)
{
    const KioskPalette palette = KioskPalette::of(_context.settings.visualIdentity());
    QPainter p(this);
    p.fillRect(rect(), palette.surface);
    p.fillRect(QRect(0, height() - 1, width(), 1), palette.border);
}

void KioskHeader::rebuild()
{
    // A layout item does not own its widget, so both are deleted by hand. The nested brand column
    // is emptied first, because deleting the layout alone would leave its two labels behind as
    // children of the header.
    while (QLayoutItem* item = _row->takeAt(0)) {
        if (QLayout* inner = item->layout())
            while (QLayoutItem* child = inner->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        delete item->widget();
        delete item;
    }
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    const KioskPalette palette = KioskPalette::of(identity);
    // Both values are recorded before the widgets are made. refresh() reads _builtCompact instead
    // of the live width, so its texts match the layout that was really built.
    _builtIdentity = identity.toJson();
    _builtCompact = isCompact();

    _back = new QPushButton(CartViews::iconText(QStringLiteral("arrow_back")), this);
    _back->setObjectName(QStringLiteral("kioskHeaderBack"));
    _back->setToolTip(QStringLiteral("Étape précédente"));
    _back->setAccessibleName(QStringLiteral("Étape précédente"));
    _back->setFont(CartViews::iconFont(26));
    _back->setFixedSize(52, 52);
    _back->setCursor(Qt::PointingHandCursor);
    _back->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 12px; }"
                                        "QPushButton:disabled { color: %4; } QPushButton:focus { border: 2px solid %5; }")
                             .arg(colourText(palette.textPrimary), colourText(palette.panel), colourText(palette.border),
                                  colourText(withAlpha(palette.textSecondary, 0.4)), colourText(palette.primary)));
    connect(_back, &QPushButton::clicked, this, &KioskHeader::backRequested);
    _row->addWidget(_back);

    auto* logo = new KioskBrandLogo(identity, 44, false, !palette.isLight, 2.5, this);
    logo->setObjectName(QStringLiteral("kioskHeaderLogo"));
    connect(logo, &KioskBrandLogo::tapped, this, &KioskHeader::logoTapped);
    connect(logo, &KioskBrandLogo::longPressed, this, &KioskHeader::logoLongPressed);
    _logo = logo;
    _row->addWidget(logo, 0, Qt::AlignVCenter);

    auto* brandColumn = new QVBoxLayout();
    brandColumn->setSpacing(2);
    // The name is hidden only when the identity asks for it and a logo path is set. With the flag
    // off and a path of spaces, the name still shows, so the bar is not left without either.
    const bool logoOnly = !identity.showBrandNameUnderLogo && identity.logoPath && !identity.logoPath->trimmed().isEmpty();
    const bool sloganShown = !identity.brandSlogan.trimmed().isEmpty() && !_builtCompact;
    _brand = new QLabel(this);
    _brand->setObjectName(QStringLiteral("kioskHeaderBrand"));
    _brand->setFont(KioskBrandPaint::font(identity.displayTextStyle(palette.textPrimary.rgba(), _builtCompact ? 15 : 17)));
    _brand->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(palette.textPrimary)));
    _brand->setText(_context.settings.effectiveRestaurantBrandName().toUpper());
    _brand->setVisible(!logoOnly);
    _brand->setMinimumWidth(0);
    // The Ignored policy drops the label's width hint, so a long name is cut off instead of
    // pushing the chips and buttons out of the bar. The column's stretch of 1 gives it the space
    // that remains.
    _brand->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    brandColumn->addWidget(_brand);
    _slogan = new QLabel(identity.brandSlogan.trimmed(), this);
    _slogan->setObjectName(QStringLiteral("kioskHeaderSlogan"));
    _slogan->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(palette.textSecondary)));
    _slogan->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _slogan->setVisible(sloganShown);
    brandColumn->addWidget(_slogan);
    _row->addLayout(brandColumn, 1);

    _mode = new QLabel(this);
    _mode->setObjectName(QStringLiteral("kioskHeaderMode"));
    CartViews::useIconFallback(_mode);
    _mode->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 14px; padding: 6px 12px; font-weight: bold;")
                             .arg(colourText(palette.primary), colourText(withAlpha(palette.primary, 0.14))));
    _row->addWidget(_mode);

    _tent = new QLabel(this);
    _tent->setObjectName(QStringLiteral("kioskHeaderTent"));
    CartViews::useIconFallback(_tent);
    _tent->setFont(CartViews::figuresFont(_tent->font(), 14, true));
    _tent->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 14px; padding: 6px 12px;")
                             .arg(colourText(palette.isLight ? palette.textPrimary : palette.secondary),
                                  colourText(withAlpha(palette.secondary, 0.14))));
    _row->addWidget(_tent);

    _abandon = new QPushButton(CartViews::iconBeforeWords(QStringLiteral("restart_alt"), QStringLiteral("Abandonner")), this);
    _abandon->setObjectName(QStringLiteral("kioskHeaderAbandon"));
    CartViews::useIconFallback(_abandon);
    _abandon->setMinimumHeight(48);
    _abandon->setCursor(Qt::PointingHandCursor);
    _abandon->setStyleSheet(QStringLiteral("QPushButton { color: #DC2626; background: transparent; border: 1.5px solid #DC2626;"
                                           " border-radius: 12px; padding: 0 14px; font-weight: bold; font-size: 15px; }"
                                           "QPushButton:disabled { color: %1; border-color: %1; }"
                                           "QPushButton:focus { border: 3px solid #DC2626; }")
                                .arg(colourText(withAlpha(QColor(0xFFDC2626), 0.35))));
    connect(_abandon, &QPushButton::clicked, this, &KioskHeader::abandonRequested);
    _row->addWidget(_abandon);
    // The chips have no text until this call, so every rebuild must end with it.
    refresh();
}

void KioskHeader::refresh()
{
    if (!_back)
        return;
    const KioskProvider& kiosk = _context.kiosk;
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    const KioskStep step = kiosk.step();
    const bool success = step == KioskStep::success;
    const bool busy = kiosk.isProcessing();
    // On the success step both buttons disappear. During processing they stay in place but are
    // disabled, so the row does not shift.
    _back->setVisible(!success);
    _back->setEnabled(!busy);
    _abandon->setVisible(!success);
    _abandon->setEnabled(!busy);

    // Any order type other than takeaway gets the dine-in icon and title. A compact bar shows the
    // icon alone.
    const bool takeaway = kiosk.orderType() == KioskOrderType::takeaway;
    QString mode = CartViews::iconText(takeaway ? QStringLiteral("shopping_bag") : QStringLiteral("restaurant"));
    if (!_builtCompact)
        mode += QStringLiteral("  ") + (takeaway ? identity.takeawayTitle : identity.dineInTitle).toUpper();
    _mode->setText(mode);
    // The chip is hidden on the step where the mode is still being chosen.
    _mode->setVisible(step != KioskStep::orderType);

    // Tent 12 reads "#12" in a compact bar and "Chevalet 12" in a wide one. Without a number the
    // old text stays in the hidden label.
    const std::optional<QString> tent = kiosk.tentNumber();
    _tent->setVisible(tent.has_value());
    if (tent)
        _tent->setText(CartViews::iconBeforeWords(QStringLiteral("table_restaurant"),
                       (_builtCompact ? QStringLiteral("#") : QStringLiteral("Chevalet ")) + *tent));
    // Set again here, although rebuild() does it too, because a settings change that leaves the
    // identity's JSON alone comes only through this method.
    _brand->setText(_context.settings.effectiveRestaurantBrandName().toUpper());
}
