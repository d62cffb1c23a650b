/*
 * Builds the rail once in the constructor, then refills it through setFloors with the full list of
 * summaries. Cards are tied to places in the list, not to floors: the same card may stand for
 * another floor after a refill. Clicks play a sound and leave as signals, and the selected look
 * changes only when new summaries say so.
 */
#include "views/restaurant/floor_plan_rail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/floor_plan_rail_card.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

FloorPlanRail::FloorPlanRail(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("floorPlanRail"));
    // A plain QWidget subclass paints the ground and border of its style sheet only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the border and radius off the child widgets, which would
    // otherwise pick up the rule.
    setStyleSheet(QStringLiteral("#floorPlanRail { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(CartViews::iconLabel(QStringLiteral("layers"), 18, AppTheme::textMutedOf(this), this));
    auto* title = new QLabel(QStringLiteral("SALLES"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(12);
    titleFont.setBold(true);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    header->addWidget(title);
    header->addStretch();
    _count = new QLabel(this);
    _count->setObjectName(QStringLiteral("floorPlanRailCount"));
    _count->setAlignment(Qt::AlignCenter);
    _count->setMinimumWidth(24);
    _count->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; padding: 1px 7px; font-weight: bold; font-size: 11px; }")
                              .arg(colourText(AppTheme::chipBgOf(this)), colourText(AppTheme::textMutedOf(this))));
    header->addWidget(_count);
    column->addLayout(header);

    // Shares the middle of the column with the scroll area at the same stretch; setFloors shows
    // one of the two, so the button below stays at the bottom.
    _empty = new QLabel(QStringLiteral("Aucune salle configurée"), this);
    _empty->setObjectName(QStringLiteral("floorPlanRailEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    _empty->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(_empty, 1);

    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    // The holder follows the width of the viewport, so the cards can expand across it.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listHolder = new QWidget(_scroll);
    listHolder->setObjectName(QStringLiteral("floorPlanRailList"));
    listHolder->setStyleSheet(QStringLiteral("#floorPlanRailList { background: transparent; }"));
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _list = new QVBoxLayout(listHolder);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(8);
    // This stretch stays the last item and pushes the cards to the top; setFloors inserts in front
    // of it.
    _list->addStretch();
    _scroll->setWidget(listHolder);
    column->addWidget(_scroll, 1);

    _newFloor = new QPushButton(QStringLiteral("Nouvelle salle"), this);
    _newFloor->setObjectName(QStringLiteral("floorPlanNewFloor"));
    _newFloor->setIcon(glyphIcon(QStringLiteral("add"), AppTheme::accentBlueOf(this), 18));
    CartViews::styleButton(_newFloor, AppTheme::cardOf(this), AppTheme::accentBlueOf(this), 44, AppTheme::accentBlueOf(this), true);
    connect(_newFloor, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit newFloorRequested();
    });
    column->addWidget(_newFloor);
}

void FloorPlanRail::setFloors(const QList<FloorRailSummary>& floors, bool canCreateFloor)
{
    _count->setText(QString::number(floors.size()));
    _empty->setVisible(floors.isEmpty());
    _scroll->setVisible(!floors.isEmpty());
    _newFloor->setVisible(canCreateFloor);
    // The cards are kept and refilled: a redraw after each change must not take the focus
    // from the card a keyboard user stands on.
    while (_cards.size() > floors.size())
        delete _cards.takeLast();
    // Only the difference is made: going from 2 cards to 4 floors adds floorChip2 and floorChip3.
    // The names stay equal to the places because cards are removed from the end.
    while (_cards.size() < floors.size()) {
        auto* card = new FloorRailCard(FloorRailCard::Form::card, _list->parentWidget());
        card->setObjectName(QStringLiteral("floorChip") + QString::number(_cards.size()));
        // The id is read from the card at the click, not captured here, because a refill can give
        // this card another floor.
        connect(card, &QPushButton::clicked, this, [this, card] {
            CartViews::playClick(this);
            emit floorChosen(card->summary().floorId);
        });
        _list->insertWidget(int(_cards.size()), card);
        _cards << card;
    }
    // Both lists have the same length by now, so each index is valid in both.
    for (int i = 0; i < floors.size(); ++i)
        _cards.at(i)->setSummary(floors.at(i));
}
