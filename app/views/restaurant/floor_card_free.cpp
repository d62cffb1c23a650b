/*
 * Builds its widgets once, then refills them each time showTable is called. The cover count is not
 * kept here: the steppers and quick picks write it to the workspace, and the card's figure,
 * enabled steppers and highlighted pick follow at the next showTable. The open key sends the last
 * table shown together with the workspace's count at that moment.
 */
#include "views/restaurant/floor_card_free.h"

#include <algorithm>
#include <cmath>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/sales_screen/glyph_icon.h"

using namespace FloorCardLook;

FloorCardFree::FloorCardFree(FloorPlanWorkspace& workspace, QWidget* parent)
    : Frame(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorCardFree"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("floorCardFreeBadge"));
    _badge->setFixedSize(44, 44);
    _badge->setAlignment(Qt::AlignCenter);
    header->addWidget(_badge, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    // The title has to exist before it joins the row below and before the first restyle, which
    // sets its sheet.
    _head.makeTitle(this);
    _chip = chip(QStringLiteral("floorCardStatusChip"), this);
    titleRow->addWidget(_head.title);
    titleRow->addWidget(_chip);
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    // The head's other parts are null until this call, so the steppers can be connected only after
    // it.
    _head.build(column, header, titles, 76, _workspace.restaurant(), this);
    onTap(_head.minus, [this] {
        // The count is read again at each tap, so the limit holds even if the key's enabled state
        // is behind the workspace.
        if (_workspace.selectedGuestCount() > kMinCovers)
            _workspace.setSelectedGuestCount(_workspace.selectedGuestCount() - 1);
    });
    onTap(_head.plus, [this] {
        if (_workspace.selectedGuestCount() < kMaxCovers)
            _workspace.setSelectedGuestCount(_workspace.selectedGuestCount() + 1);
    });

    auto* picks = new QGridLayout;
    picks->setSpacing(8);
    for (int count = 1; count <= 8; ++count) {
        auto* key = new QPushButton(QString::number(count), this);
        key->setObjectName(QStringLiteral("floorCardCoversPick%1").arg(count));
        key->setMinimumSize(60, 44);
        key->setMaximumHeight(44);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // `count` is captured by value, since the loop variable changes and is gone by the time of
        // a tap.
        onTap(key, [this, count] { _workspace.setSelectedGuestCount(count); });
        // Four to a row: 4 goes to row 0, column 3, and 6 to row 1, column 1.
        picks->addWidget(key, (count - 1) / 4, (count - 1) % 4);
        _picks << key;
    }
    column->addLayout(picks);

    _open = filledButton(QStringLiteral("floorCardOpen"), QStringLiteral("Ouvrir / Commander"), QStringLiteral("restaurant_menu"), kGreen, 54, this);
    onTap(_open, [this] { _workspace.enterTable(_table, _workspace.selectedGuestCount()); });
    column->addWidget(_open);
}

void FloorCardFree::showTable(const RestaurantTable& table, const QString& floorName)
{
    _table = table;
    // Must come before the picks are styled below, as a change of theme clears their sheets.
    restyle();
    setText(_badge, table.name);
    setText(_head.title, QStringLiteral("Table ") + table.name);
    setChip(_chip, QStringLiteral("Libre"), kGreen);
    // Without a floor name the separator goes too, leaving "4 places" rather than " • 4 places".
    setText(_head.subtitle, (floorName.isEmpty() ? QString() : floorName + QStringLiteral(" • ")) + QString::number(table.seats) + QStringLiteral(" places"));

    const int covers = _workspace.selectedGuestCount();
    setText(_head.covers, QString::number(covers) + QStringLiteral(" couv."));
    _head.minus->setEnabled(covers > kMinCovers);
    _head.plus->setEnabled(covers < kMaxCovers);
    // The pick at index i stands for i + 1 covers. Above 8 covers none is filled, and the count in
    // the head alone tells.
    for (int i = 0; i < _picks.size(); ++i)
        setSheet(_picks[i], tintedKeySheet(kGreen, covers == i + 1, this));
}

void FloorCardFree::restyle()
{
    // True on the first call and on each change of theme, so the rest is skipped on ordinary
    // refreshes.
    if (!_head.restyle(this))
        return;
    _badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 10px; font-size: 15px; font-weight: 800; }").arg(kGreen.name()));
    for (QPushButton* key : std::as_const(_picks))
        key->setStyleSheet(QString()); // set again by showTable for the new theme
    // The frame reads its theme colours while painting, so a repaint is enough to renew them.
    update();
}

void FloorCardFree::resizeEvent(QResizeEvent* event)
{
    Frame::resizeEvent(event);
    // The quick picks are half again as wide as high, never under a finger's 44.
    const int width = (event->size().width() - 2 * 16 - 3 * 8) / 4;
    // A card 372 wide gives keys of (372 - 32 - 24) / 4 = 79, hence 53 high; one 300 wide gives
    // 61, whose 41 is raised to 44. The 16 and 8 must match the margins and spacing set in the
    // constructor.
    const int height = std::max(44, int(std::lround(width / 1.5)));
    // Heights already right are left alone, so a resize doesn't ask for another layout pass
    // without need.
    for (QPushButton* key : std::as_const(_picks))
        if (key->minimumHeight() != height || key->maximumHeight() != height)
            key->setFixedHeight(height);
}
