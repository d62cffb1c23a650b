/*
 * Creates the header parts two cards share and keeps plain pointers to them, while the widgets
 * belong to the card passed as parent. The order is makeTitle, then build, then restyle, which
 * dereferences what both have made. The covers label and the steppers come out without text or
 * action, for the card to fill.
 */
#include "views/restaurant/floor_card_head.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_card_look.h"

using namespace FloorCardLook;

QLabel* FloorCardHead::makeTitle(QWidget* card)
{
    title = new QLabel(card);
    title->setObjectName(QStringLiteral("floorCardTitle"));
    title->setWordWrap(true);
    return title;
}

void FloorCardHead::build(QVBoxLayout* column, QHBoxLayout* header, QVBoxLayout* titles, int coversWidth,
    RestaurantProvider& restaurant, QWidget* card)
{
    subtitle = new QLabel(card);
    subtitle->setObjectName(QStringLiteral("floorCardSubtitle"));
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    // The stretch gives the titles the spare width, which holds the close key against the right
    // edge.
    header->addLayout(titles, 1);
    close = squareKey(QStringLiteral("floorCardClose"), QStringLiteral("close"), card);
    close->setToolTip(QStringLiteral("Désélectionner"));
    close->setAccessibleName(QStringLiteral("Désélectionner"));
    // The provider is captured by reference, so it must outlive the card. Selecting nothing is how
    // the card is closed.
    onTap(close, [&restaurant] { restaurant.selectTable(std::nullopt); });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* coversRow = new QHBoxLayout;
    coversRow->setSpacing(8);
    coversCaption = new QLabel(QStringLiteral("Couverts"), card);
    coversRow->addWidget(coversCaption);
    coversRow->addStretch(1);
    minus = squareKey(QStringLiteral("floorCardCoversMinus"), QStringLiteral("remove"), card);
    covers = new QLabel(card);
    covers->setObjectName(QStringLiteral("floorCardCovers"));
    covers->setAlignment(Qt::AlignCenter);
    // A minimum width keeps the minus key in place as the count goes from 9 to 10.
    covers->setMinimumWidth(coversWidth);
    plus = squareKey(QStringLiteral("floorCardCoversPlus"), QStringLiteral("add"), card);
    coversRow->addWidget(minus);
    coversRow->addWidget(covers);
    coversRow->addWidget(plus);
    column->addLayout(coversRow);
}

bool FloorCardHead::restyle(const QWidget* card)
{
    const bool dark = AppTheme::isDarkContext(card);
    // _styled is needed beside _styledDark: that one starts false, like a light theme, so a light
    // card's first call would be taken as done and leave the parts unstyled.
    if (_styled && dark == _styledDark)
        return false;
    _styled = true;
    _styledDark = dark;
    const QColor text = AppTheme::textOf(card);
    const QColor muted = AppTheme::textMutedOf(card);
    title->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 17px; font-weight: 800; }").arg(text.name()));
    subtitle->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 12px; }").arg(muted.name()));
    coversCaption->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 14px; font-weight: 700; }").arg(text.name()));
    covers->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 16px; font-weight: 800; }").arg(text.name()));
    // The keys were made without icon or sheet; both are set here, in the theme's colours.
    for (QPushButton* key : {close, minus, plus})
        styleKey(key, card);
    return true;
}
