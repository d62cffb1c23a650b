/*
 * Maps workshop statuses to colours and icon names, and makes the filter chips and sub-tab pills.
 * Making and styling are separate steps: filterChip() and subTabPill() create the button, and the
 * matching style function can be run again whenever selection, count or theme changes. Each run
 * rebuilds the style sheets from its arguments, so nothing of the former state remains. Theme
 * colours are looked up at each call through the `theme` widget, whereas darkGreen(), changeBlue()
 * and amber() are the same in every theme.
 */
#include "views/management/garage_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "views/management/garage_rules.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/layout_aligned_label.h"

using namespace CartViews;

namespace GarageLook {

// The status is normalized first, so "READY " is matched as "ready" and gives green. "invoiced"
// has no branch and shares the muted colour with unknown statuses.
QColor orderStatusColour(const QWidget* theme, const QString& status)
{
    const QString s = GarageRules::normalized(status);
    if (s == u"open")
        return AppTheme::accentBlueOf(theme);
    if (s == u"in_progress")
        return AppTheme::accentOrangeOf(theme);
    if (s == u"ready")
        return AppTheme::primaryGreenOf(theme);
    if (s == u"cancelled")
        return AppTheme::accentRedOf(theme);
    return AppTheme::textMutedOf(theme);
}

// "open" has no branch here: it gets the same "summarize" icon as an unknown status.
QString orderStatusIcon(const QString& status)
{
    const QString s = GarageRules::normalized(status);
    if (s == u"in_progress")
        return QStringLiteral("build_circle");
    if (s == u"ready")
        return QStringLiteral("check_circle");
    if (s == u"invoiced")
        return QStringLiteral("receipt_long");
    if (s == u"cancelled")
        return QStringLiteral("cancel");
    return QStringLiteral("summarize");
}

// No normalizing, unlike the order statuses: "held" is orange, but "Held" falls through to the
// muted colour.
QColor consigneStatusColour(const QWidget* theme, const QString& status)
{
    if (status == u"held")
        return AppTheme::accentOrangeOf(theme);
    if (status == u"returned_refunded")
        return AppTheme::primaryGreenOf(theme);
    return AppTheme::textMutedOf(theme);
}

// Every status other than exactly "held" gets the check mark, unknown ones included.
QString consigneStatusIcon(const QString& status)
{
    return status == u"held" ? QStringLiteral("sync") : QStringLiteral("check_circle");
}

QColor darkGreen()
{
    return QColor(0x15, 0x80, 0x3D);
}

QColor changeBlue()
{
    return QColor(0x25, 0x63, 0xEB);
}

QColor amber()
{
    return QColor(0xD9, 0x77, 0x06);
}

// Sets only what does not depend on selection; the chip has no colours of its own until
// styleFilterChip() runs.
QPushButton* filterChip(const QString& name, const QString& text, QWidget* parent)
{
    auto* chip = new QPushButton(text, parent);
    chip->setObjectName(name);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(44);
    return chip;
}

void styleFilterChip(QPushButton* chip, const QColor& colour, bool selected, const QWidget* theme)
{
    chip->setProperty("selected", selected);
    // The 42 is the height inside the border: with 1px above and below it makes 44, and the radius
    // of 22 is half of that, which rounds the ends fully.
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 22px; padding: 0 16px;"
                                       " min-height: 42px; font-weight: %5; }"
                                       "QPushButton:focus { border: 2px solid %6; }")
                            .arg(colourText(selected ? withAlpha(colour, 0.14) : AppTheme::cardOf(theme)),
                                 colourText(selected ? colour : AppTheme::textOf(theme)), selected ? "1.5" : "1",
                                 colourText(selected ? colour : AppTheme::borderOf(theme)), selected ? "800" : "500",
                                 colourText(AppTheme::accentBlueOf(theme))));
}

// The pill's text stays empty; icon, title and badge are child labels in a layout. Their object
// names are the link to styleSubTabPill(), which finds them again by name.
QPushButton* subTabPill(const QString& name, QWidget* parent)
{
    auto* pill = new QPushButton(parent);
    pill->setObjectName(name);
    pill->setCursor(Qt::PointingHandCursor);
    pill->setMinimumHeight(46);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(14, 4, 14, 4);
    row->setSpacing(8);
    auto* icon = new QLabel(pill);
    icon->setObjectName(QStringLiteral("pillIcon"));
    icon->setFont(iconFont(20));
    auto* title = new ElidingLabel(pill);
    title->setObjectName(QStringLiteral("pillTitle"));
    title->setMinimumWidth(40);
    // The ignored size hint lets a long title shrink, down to 40, instead of pushing the badge out
    // of the row.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The title stays beside its icon when the pill reads right to left.
    alignAlongLayout(title, Qt::AlignLeading | Qt::AlignVCenter);
    auto* badge = new QLabel(pill);
    // Built from the pill's own name, so renaming the pill later would break the lookup in
    // styleSubTabPill().
    badge->setObjectName(name + QStringLiteral("_count"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumWidth(28);
    // The labels cover the button, so mouse events must pass through them for a click on the icon,
    // title or badge to reach it.
    for (QLabel* label : std::initializer_list<QLabel*>{icon, title, badge})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    row->addWidget(title, 1);
    row->addWidget(badge);
    return pill;
}

// Expects a pill made by subTabPill(), as the three labels are used straight from findChild().
void styleSubTabPill(QPushButton* pill, const QColor& colour, const QString& icon, const QString& title, int count, bool selected,
                     const QWidget* theme)
{
    const QColor tone = selected ? colour : AppTheme::textMutedOf(theme);
    pill->setProperty("selected", selected);
    // An unselected pill keeps a 1px transparent border, so its content does not shift when the
    // border takes colour.
    pill->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                       "QPushButton:focus { border: 2px solid %3; }")
                            .arg(colourText(selected ? withAlpha(colour, 0.14) : QColor(Qt::transparent)),
                                 colourText(selected ? withAlpha(colour, 0.55) : QColor(Qt::transparent)),
                                 colourText(AppTheme::accentBlueOf(theme))));
    auto* iconLabel = pill->findChild<QLabel*>(QStringLiteral("pillIcon"));
    iconLabel->setText(iconText(icon));
    iconLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(tone)));
    auto* titleLabel = pill->findChild<QLabel*>(QStringLiteral("pillTitle"));
    titleLabel->setText(title);
    titleLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; font-size: 14px; background: transparent;").arg(colourText(tone)));
    auto* badge = pill->findChild<QLabel*>(pill->objectName() + QStringLiteral("_count"));
    badge->setText(QString::number(count));
    const QColor badgeGround = selected ? colour : AppTheme::panelRecessedOf(theme);
    // On a selected pill the badge is filled with the full colour, so its ink is computed from
    // that colour to stay readable.
    const QColor ink = selected ? QColor(KavriColorUtils::contrastInkOn(colour.rgb())) : AppTheme::textMutedOf(theme);
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 2px 8px; font-weight: 800; }")
                             .arg(colourText(badgeGround), colourText(ink)));
}

} // namespace GarageLook
