/*
 * Lays an icon, a title and a description as child labels over a rounded surface that paintEvent
 * draws by hand. The constructor copies the palette colours and the corner radius out of the
 * identity, so painting needs no identity and a later change of identity shows only in a newly
 * built card. The labels let mouse events through, so a press lands on the card itself, which is
 * the tap target.
 */
#include "views/kiosk/kiosk_choice_card.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "models/restaurant_visual_identity.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

namespace {

QLabel* cardText(const QString& text, int pixelSize, bool bold, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(colour)));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

KioskBigChoiceCard::KioskBigChoiceCard(const QColor& accent, const QString& iconName, const QString& title,
                                       const QString& subtitle, const RestaurantVisualIdentity& identity, QWidget* parent)
    : KioskTapTarget(parent)
{
    const KioskPalette palette = KioskPalette::of(identity);
    _surface = palette.surface;
    _border = palette.border;
    _light = palette.isLight;
    // A negative radius becomes 0, which gives square corners.
    _radius = std::max(0.0, identity.cardBorderRadius);
    setFixedHeight(268);
    setMinimumWidth(220);
    setAccessibleName(title);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addStretch();

    auto* circle = new QLabel(CartViews::iconText(iconName), this);
    circle->setObjectName(QStringLiteral("kioskChoiceIcon"));
    circle->setFont(CartViews::iconFont(44));
    circle->setFixedSize(88, 88);
    circle->setAlignment(Qt::AlignCenter);
    circle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The 44 px radius is half of the 88 px side, which makes the label a circle; change both
    // together.
    circle->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 44px;")
                              .arg(colourText(accent), colourText(withAlpha(accent, 0.14)), colourText(withAlpha(accent, 0.35))));
    column->addWidget(circle, 0, Qt::AlignHCenter);

    QLabel* heading = cardText(title.toUpper(), 26, true, palette.textPrimary, this);
    heading->setObjectName(QStringLiteral("kioskChoiceTitle"));
    column->addWidget(heading);
    QLabel* detail = cardText(subtitle, 16, false, palette.textSecondary, this);
    detail->setObjectName(QStringLiteral("kioskChoiceSubtitle"));
    // Two lines at most.
    detail->setMaximumHeight(detail->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(detail);
    column->addStretch();
}

KioskBigChoiceCard::~KioskBigChoiceCard() = default;

void KioskBigChoiceCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins leave room for what is drawn outside the box. At a height of 268 the box ends at
    // 263 and the shadow, 3 px lower, at 266, while the 3 px focus outline reaches only 1.5 px
    // beyond the box.
    const QRectF box = QRectF(rect()).adjusted(3, 2, -3, -5);
    QPainterPath shadow;
    shadow.addRoundedRect(box.translated(0, 3), _radius, _radius);
    // The alpha is 12 of 255 on a light palette and 56 on a dark one.
    p.fillPath(shadow, QColor(0, 0, 0, int(255 * (_light ? 0.05 : 0.22))));
    QPainterPath card;
    card.addRoundedRect(box, _radius, _radius);
    p.fillPath(card, _surface);
    p.setPen(QPen(hasFocus() ? QColor(0xFF2563EB) : _border, hasFocus() ? 3 : 1.5));
    p.drawPath(card);
}
