#include "views/restaurant/floor_plan_status_filter_pills.h"

#include <QHBoxLayout>
#include <QScroller>
#include <QPushButton>
#include <QScrollBar>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

FloorStatusFilterPills::FloorStatusFilterPills(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("floorPlanFilterPills"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row scrolls by touch or wheel; a bar would eat the strip's height.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A finger slides the row sideways.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("floorPlanFilterPillsRow"));
    row->setStyleSheet(QStringLiteral("#floorPlanFilterPillsRow { background: transparent; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (const FloorStatusFilter member : FloorPlanStatusFilter::members()) {
        auto* pill = new QPushButton(row);
        pill->setObjectName(QStringLiteral("floorPlanFilterPill_") + enumName(member));
        pill->setMinimumHeight(44);
        pill->setCursor(Qt::PointingHandCursor);
        connect(pill, &QPushButton::clicked, this, [this, member] {
            CartViews::playClick(this);
            emit chosen(FloorPlanStatusFilter::afterPillTap(_current, member));
        });
        layout->addWidget(pill);
        _pills << pill;
    }
    layout->addStretch();
    setWidget(row);
    setFixedHeight(48);
}

QSize FloorStatusFilterPills::minimumSizeHint() const
{
    // The row gives way to the strip's buttons and scrolls instead.
    return {120, 48};
}

QPushButton* FloorStatusFilterPills::pill(FloorStatusFilter filter) const
{
    const int index = int(FloorPlanStatusFilter::members().indexOf(filter));
    return index >= 0 && index < _pills.size() ? _pills.at(index) : nullptr;
}

void FloorStatusFilterPills::setState(FloorStatusFilter current, const QList<FloorStatusFilterMeta>& metas)
{
    _current = current;
    // The theme of the window: this transparent scroll area's own palette reads as dark.
    const QWidget* theme = window();
    const QList<FloorStatusFilter> members = FloorPlanStatusFilter::members();
    for (int i = 0; i < _pills.size() && i < metas.size(); ++i) {
        QPushButton* pill = _pills.at(i);
        const FloorStatusFilterMeta& meta = metas.at(i);
        const bool on = members.at(i) == current;
        pill->setText(meta.label + QStringLiteral(" (") + QString::number(meta.count) + QStringLiteral(")"));
        if (members.at(i) != FloorStatusFilter::all)
            pill->setIcon(FloorPlanStatusFilter::dotIcon(meta.colour, 8));
        pill->setIconSize(QSize(13, 8));
        pill->setProperty("current", on);
        QFont f = pill->font();
        f.setPixelSize(14);
        f.setBold(on);
        pill->setFont(f);
        const QColor text = on ? meta.colour : meta.count == 0 ? AppTheme::textMutedOf(theme) : AppTheme::textOf(theme);
        const QString style = (QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 22px; padding: 0 14px; }"
                                           "QPushButton:focus { border: 2px solid %5; }")
                                .arg(colourText(on ? withAlpha(meta.colour, 0.14) : AppTheme::cardOf(theme)), colourText(text),
                                    on ? QStringLiteral("2") : QStringLiteral("1"), colourText(on ? meta.colour : AppTheme::borderOf(theme)),
                                    colourText(AppTheme::accentBlueOf(theme))));
        // Each redraw of the plan comes here: a style sheet set again would restyle the pill.
        if (pill->styleSheet() != style)
            pill->setStyleSheet(style);
        // A pill short of room would cut its label: the row scrolls instead.
        pill->setMinimumWidth(0);
        pill->setMinimumWidth(pill->sizeHint().width());
    }
    // Pills that changed width read again from the first one, "Toutes"; a plain redraw keeps
    // where the finger left the row.
    int whole = 0;
    for (QPushButton* pill : _pills)
        whole += pill->minimumWidth();
    if (whole != _wholeWidth) {
        _wholeWidth = whole;
        widget()->adjustSize();
        horizontalScrollBar()->setValue(isRightToLeft() ? horizontalScrollBar()->maximum() : horizontalScrollBar()->minimum());
    }
}
