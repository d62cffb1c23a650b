/*
 * Shows the current status filter on a button and lists the filters in a menu when it is clicked.
 * setState stores the filter and its metas and redraws the button from them; openMenu builds a new
 * menu from those same fields, so the list is as fresh as the last setState. Picking a row only
 * emits chosen: the button keeps its old face until setState is called with the new filter.
 * Filters and metas are matched by index in both methods.
 */
#include "views/restaurant/floor_plan_status_filter_menu.h"

#include <QMenu>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

FloorStatusFilterMenuButton::FloorStatusFilterMenuButton(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("floorPlanStatusFilterMenu"));
    setToolTip(QStringLiteral("Filtrer les tables par statut"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
    connect(this, &QPushButton::clicked, this, &FloorStatusFilterMenuButton::openMenu);
}

void FloorStatusFilterMenuButton::setState(FloorStatusFilter current, const QList<FloorStatusFilterMeta>& metas, bool compact)
{
    _current = current;
    _metas = metas;
    const QList<FloorStatusFilter> members = FloorPlanStatusFilter::members();
    const int index = int(members.indexOf(current));
    // A filter that is not found, or a list too short to reach it, gives a default meta instead of
    // an out-of-range read.
    const FloorStatusFilterMeta meta = index >= 0 && index < metas.size() ? metas.at(index) : FloorStatusFilterMeta {};
    setText(meta.label + QStringLiteral(" (") + QString::number(meta.count) + QStringLiteral(")  ▾"));
    QFont f = font();
    f.setPixelSize(compact ? 13 : 14);
    f.setBold(true);
    setFont(f);
    setIcon(FloorPlanStatusFilter::dotIcon(meta.colour, compact ? 8 : 10));
    setIconSize(QSize(compact ? 13 : 15, compact ? 8 : 10));
    const bool on = current != FloorStatusFilter::all;
    // The theme of the window: on a narrow strip the button sits in a transparent scroll area,
    // whose palette passes for a dark one.
    const QWidget* theme = window();
    const QColor background = on ? withAlpha(meta.colour, 0.14) : AppTheme::cardOf(theme);
    const QColor border = on ? meta.colour : AppTheme::borderOf(theme);
    const QColor text = on ? meta.colour : AppTheme::textOf(theme);
    // The multi-argument arg() fills the places in one pass and takes strings only, hence the
    // numbers passed as text. While the button has focus, the second rule replaces the filter's
    // border with the blue one.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 10px; padding: 0 %5px; }"
                                 "QPushButton:focus { border: 2px solid %6; }")
                      .arg(colourText(background), colourText(text), on ? QStringLiteral("2") : QStringLiteral("1"), colourText(border),
                          QString::number(compact ? 8 : 12), colourText(AppTheme::accentBlueOf(theme))));
}

void FloorStatusFilterMenuButton::openMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("floorPlanStatusFilterList"));
    // popup() returns while the menu is still open, so the menu lives on the heap and deletes
    // itself on closing. The button as parent frees it if the button goes first.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 40px; padding: 4px 24px 4px 12px; }"));
    const QList<FloorStatusFilter> members = FloorPlanStatusFilter::members();
    // Stops at the shorter list: before the first setState there are no metas, and the menu gets
    // no rows.
    for (int i = 0; i < members.size() && i < _metas.size(); ++i) {
        const FloorStatusFilter member = members.at(i);
        const FloorStatusFilterMeta& meta = _metas.at(i);
        // The text after the tab is drawn at the right edge of the row: the count.
        QAction* action = menu->addAction(FloorPlanStatusFilter::dotIcon(meta.colour, 10), meta.label + QStringLiteral("\t") + QString::number(meta.count));
        action->setData(enumName(member));
        action->setCheckable(true);
        action->setChecked(member == _current);
        if (member == _current) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            menu->setActiveAction(action);
        }
        // `member` is captured by value because the action fires long after this loop has ended.
        connect(action, &QAction::triggered, this, [this, member] {
            CartViews::playClick(this);
            emit chosen(member);
        });
    }
    menu->popup(mapToGlobal(QPoint(0, height())));
}
