/*
 * Lets the operator choose a table's activity, its billing mode and its two rates. Each control
 * builds a set of changes holding just the fields it touches and hands it to propose(), which
 * passes it to the onChange callback. Nothing is kept or marked here on a tap: the controls take
 * their state from showTable(), which the owner has to call again with the changed table.
 */
#include "views/restaurant/floor_edit_leisure_section.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "views/restaurant/floor_edit_style.h"
#include "views/restaurant/floor_edit_tariff_stepper.h"

using namespace FloorEditStyle;

namespace {

// The order in these two arrays fixes the order of the buttons, the number in their object names
// and their index in _kinds and _modes. The loops count to 4 and 3 by hand, so a new entry needs
// the loops changed in the constructor and in showTable().
const TableKind kKinds[] = {TableKind::dining, TableKind::billiardPool, TableKind::snooker, TableKind::consoleVip};
const BilliardBillingMode kModes[] = {BilliardBillingMode::hourly, BilliardBillingMode::perGame, BilliardBillingMode::prepaid};

QString modeLabel(BilliardBillingMode mode)
{
    switch (mode) {
    case BilliardBillingMode::hourly: return QStringLiteral("Heure");
    case BilliardBillingMode::perGame: return QStringLiteral("Partie");
    case BilliardBillingMode::prepaid: return QStringLiteral("Forfait");
    }
    // Reached only by a value outside the three modes; the label is then empty.
    return {};
}

} // namespace

FloorEditLeisureSection::FloorEditLeisureSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("floorEditLeisureSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _title = new QLabel(QStringLiteral("Type d'activité (Add-On Loisirs)"), this);
    _title->setWordWrap(true);
    column->addWidget(_title);
    auto* kinds = new QGridLayout;
    kinds->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        auto* chip = new QPushButton(kindLabel(kKinds[i]), this);
        chip->setObjectName(QStringLiteral("floorEditKind_%1").arg(i));
        chip->setFocusPolicy(Qt::StrongFocus);
        // Two chips per row: index 2 lands in row 1, column 0.
        kinds->addWidget(chip, i / 2, i % 2);
        _kinds << chip;
        // The index is captured by value, and the kind is looked up in the array when the chip is
        // tapped.
        connect(chip, &QPushButton::clicked, this, [this, i] {
            SoundService::instance().playClick();
            propose(changesForKind(kKinds[i]));
        });
    }
    column->addLayout(kinds);

    // Billing modes and rates share this container, so showTable() hides them with one call for a
    // table that is not for leisure.
    _leisure = new QWidget(this);
    auto* leisure = new QVBoxLayout(_leisure);
    leisure->setContentsMargins(0, 4, 0, 0);
    leisure->setSpacing(10);
    _billingTitle = new QLabel(QStringLiteral("Facturation par défaut"), _leisure);
    leisure->addWidget(_billingTitle);
    auto* modes = new QHBoxLayout;
    modes->setSpacing(8);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(modeLabel(kModes[i]), _leisure);
        button->setObjectName(QStringLiteral("floorEditBilling_%1").arg(i));
        button->setFocusPolicy(Qt::StrongFocus);
        modes->addWidget(button, 1);
        _modes << button;
        connect(button, &QPushButton::clicked, this, [this, i] {
            SoundService::instance().playClick();
            // Only the billing mode is set, so the rates and the kind are not part of the
            // proposal.
            RestaurantTable::Changes changes;
            changes.billiardBillingMode = kModes[i];
            propose(changes);
        });
    }
    leisure->addLayout(modes);
    _hourly = new FloorEditTariffStepper(QStringLiteral("Tarif horaire (/h)"), 5, _leisure);
    _hourly->setObjectName(QStringLiteral("floorEditHourlyRate"));
    _perGame = new FloorEditTariffStepper(QStringLiteral("Tarif par partie"), 1, _leisure);
    _perGame->setObjectName(QStringLiteral("floorEditPerGameRate"));
    leisure->addWidget(_hourly);
    leisure->addWidget(_perGame);
    connect(_hourly, &FloorEditTariffStepper::valueChosen, this, [this](double value) {
        RestaurantTable::Changes changes;
        changes.hourlyRate = value;
        propose(changes);
    });
    connect(_perGame, &FloorEditTariffStepper::valueChosen, this, [this](double value) {
        RestaurantTable::Changes changes;
        changes.perGameRate = value;
        propose(changes);
    });
    column->addWidget(_leisure);
}

// Choosing a kind may bring a shape and a size along. Pool and snooker tables become rectangles of
// 196 by 112, and a console becomes a booth but keeps its size. Going back to dining changes the
// kind alone, so a former pool table stays a rectangle of 196 by 112.
RestaurantTable::Changes FloorEditLeisureSection::changesForKind(TableKind kind)
{
    RestaurantTable::Changes changes;
    changes.tableKind = kind;
    if (kind == TableKind::billiardPool || kind == TableKind::snooker) {
        changes.shape = TableShape::rectangle;
        changes.width = 196;
        changes.height = 112;
    } else if (kind == TableKind::consoleVip) {
        changes.shape = TableShape::booth;
    }
    return changes;
}

// With no callback set the proposal is dropped; calling an empty std::function would throw.
void FloorEditLeisureSection::propose(const RestaurantTable::Changes& changes)
{
    if (onChange)
        onChange(changes);
}

// Brings every control in line with the given table. It has to run before the section is first
// seen, since the constructor leaves the chips and modes unstyled.
void FloorEditLeisureSection::showTable(const RestaurantTable& table)
{
    sectionTitle(_title, 11.5);
    sectionTitle(_billingTitle, 11.5);
    for (int i = 0; i < 4; ++i) {
        const bool chosen = table.tableKind == kKinds[i];
        const QColor accent = kindAccent(kKinds[i]);
        choice(_kinds[i], chosen, accent, 44);
        // The chosen chip's icon takes its kind's accent; the others are muted, so one activity
        // stands out.
        _kinds[i]->setIcon(kindIcon(kKinds[i], chosen ? accent : AppTheme::textMutedOf(this), 18));
    }
    _leisure->setVisible(table.isLeisureTable());
    // The billing buttons take the accent of the table's own kind, unlike the chips above, which
    // each use theirs.
    const QColor accent = kindAccent(table.tableKind);
    for (int i = 0; i < 3; ++i)
        choice(_modes[i], table.billiardBillingMode == kModes[i], accent, 44);
    // The rates are set even while their container is hidden, so they are right as soon as it
    // appears.
    _hourly->setValue(table.hourlyRate);
    _perGame->setValue(table.perGameRate);
}
