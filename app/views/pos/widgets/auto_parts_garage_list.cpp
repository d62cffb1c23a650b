/*
 * Shows the garage rows held by the shared lookup state as clickable cards under a search field.
 * Typing stores the search in the state and asks it to load matching rows; the state's change
 * signal then schedules redraw(), which rebuilds the cards only when the rows or the active
 * vehicle differ from those last drawn. A click on a card writes its vehicle into the state, and a
 * removal goes to the database and then reloads the rows. The cards are thus never edited in
 * place: a change comes back through the state.
 */
#include "views/pos/widgets/auto_parts_garage_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/auto_parts_store.h"
#include "core/database/pos_database.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_look.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"

namespace {

// Reads the id through its text, so a number and a numeric string both work: " 42 " gives 42. A
// missing, empty or non-numeric id gives nothing, and buildCard() then leaves out the remove
// button.
std::optional<qint64> rowId(const QVariantMap& row)
{
    bool ok = false;
    const qint64 id = row.value(QStringLiteral("id")).toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

AutoPartsGarageList::AutoPartsGarageList(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _redraw(this, [this] { redraw(); })
{
    setObjectName(QStringLiteral("autoPartsGarageList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->addWidget(CartViews::iconLabel(QStringLiteral("history"), 18, AppTheme::accentBlueOf(this), this));
    auto* heading = new QLabel(QStringLiteral("VÉHICULES CLIENTS RÉCENTS"), this);
    heading->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; font-size: 13px;").arg(CartViews::colourText(AppTheme::textOf(this))));
    title->addWidget(heading, 1);
    column->addLayout(title);

    _search = AutoPartsPanelLook::field(QStringLiteral("autoPartsGarageSearch"), QStringLiteral("Rechercher matricule, client ou marque..."), this);
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // redraw() writes the state's search into the field, which fires this signal again;
        // stopping on equal text avoids a needless second load.
        if (text == _state.garageSearch())
            return;
        // Stored before the load: a redraw that still found the old search in the state would put
        // it back over what was just typed.
        _state.setGarageSearch(text);
        _state.loadGarageVehicles(text);
    });
    column->addWidget(_search);

    _cards = new QWidget(this);
    _cardColumn = new QVBoxLayout(_cards);
    _cardColumn->setContentsMargins(0, 0, 0, 0);
    _cardColumn->setSpacing(8);
    column->addWidget(_cards);

    // Goes through _redraw instead of calling redraw() directly, because activate() and remove()
    // run inside a card's own click, and redraw() deletes the cards.
    connect(&state, &AutoPartsLookupState::changed, this, [this] { _redraw.schedule(); });
    // The first drawing needs the search field and the card column, so it comes after both are
    // made.
    redraw();
}

void AutoPartsGarageList::redraw()
{
    // The state's search wins, so one set elsewhere appears here too. Equal text is left alone,
    // since setText() would move the cursor to the end while someone types.
    if (_search->text() != _state.garageSearch())
        _search->setText(_state.garageSearch());
    const std::optional<VehicleInfo>& active = _state.activeVehicle();
    // Holds the same three fields that buildCard() compares for the highlight, so a change of
    // highlighted card also changes the key and forces a rebuild.
    const QString key = active ? active->vin + QLatin1Char('|') + active->make + QLatin1Char('|') + active->model : QString();
    const QList<QVariantMap> rows = _state.garageVehicles().mid(0, shownVehicles);
    // _drawnKey has no value before the first call, so that call always draws, even with no rows
    // and no active vehicle.
    if (_drawnKey == key && rows == _drawnRows)
        return;
    _drawnKey = key;
    _drawnRows = rows;
    // takeAt() only detaches the item from the layout, so the widget and its item are deleted
    // separately. It returns null once the column is empty, which ends the loop.
    while (QLayoutItem* item = _cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (rows.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Aucun véhicule récent enregistré."), _cards);
        none->setObjectName(QStringLiteral("autoPartsGarageEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(56);
        none->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %2; border-radius: 10px; }")
                                .arg(CartViews::colourText(AppTheme::textMutedOf(this)), CartViews::colourText(AppTheme::borderOf(this))));
        _cardColumn->addWidget(none);
        return;
    }
    for (const QVariantMap& row : rows)
        _cardColumn->addWidget(buildCard(row));
}

QWidget* AutoPartsGarageList::buildCard(const QVariantMap& row)
{
    const VehicleInfo vehicle = VehicleInfo::fromJson(row);
    const std::optional<VehicleInfo>& active = _state.activeVehicle();
    // Make and model count as well as the VIN, so two vehicles that both lack a VIN are still told
    // apart.
    const bool highlighted = active && active->vin == vehicle.vin && active->make == vehicle.make && active->model == vehicle.model;
    const QColor blue = AppTheme::accentBlueOf(this);

    auto* card = new QPushButton(_cards);
    card->setObjectName(QStringLiteral("autoPartsGarageCard"));
    card->setProperty("highlighted", highlighted);
    card->setCursor(Qt::PointingHandCursor);
    card->setMinimumHeight(62);
    card->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: %2 solid %3; border-radius: 10px; text-align: left; }"
                                       "QPushButton:focus { border: 2px solid %4; }")
                            .arg(CartViews::colourText(highlighted ? CartViews::withAlpha(blue, 0.12) : AppTheme::cardOf(this)),
                                 highlighted ? QStringLiteral("1.5px") : QStringLiteral("1px"),
                                 CartViews::colourText(highlighted ? blue : AppTheme::borderOf(this)), CartViews::colourText(blue)));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(10, 6, 6, 6);
    line->addWidget(CartViews::iconLabel(QStringLiteral("directions_car"), 22, blue, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidingLabel(vehicle.make + QStringLiteral(" ") + vehicle.model, card);
    title->setObjectName(QStringLiteral("garageCardTitle"));
    // Lets mouse events pass to the button underneath, so that pressing the text presses the card.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; background: transparent; border: none;").arg(CartViews::colourText(AppTheme::textOf(this))));
    QStringList details { vehicle.engine };
    if (!vehicle.licensePlate.isEmpty())
        details.append(QStringLiteral("Immat: ") + vehicle.licensePlate);
    if (!vehicle.vin.isEmpty())
        details.append(vehicle.vin);
    auto* subtitle = new ElidingLabel(details.join(QStringLiteral(" • ")), card);
    subtitle->setObjectName(QStringLiteral("garageCardSubtitle"));
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    // The row is captured by copy, because the reference points into redraw()'s local list, which
    // is gone by the time of a click.
    connect(card, &QPushButton::clicked, this, [this, row] { activate(row); });

    if (const auto id = rowId(row)) {
        auto* removeButton = new QPushButton(CartViews::iconText(QStringLiteral("close")), card);
        removeButton->setObjectName(QStringLiteral("garageCardDelete"));
        removeButton->setToolTip(QStringLiteral("Supprimer de l'historique"));
        CartViews::useIconFallback(removeButton);
        CartViews::styleButton(removeButton, AppTheme::panelRecessedOf(this), AppTheme::accentRedOf(this), 44);
        removeButton->setFixedWidth(44);
        const qint64 vehicleId = *id;
        // The remove button lies on the card but takes its own mouse presses, so removing a
        // vehicle does not also activate it.
        connect(removeButton, &QPushButton::clicked, this, [this, vehicleId] { remove(vehicleId); });
        line->addWidget(removeButton);
    }
    return card;
}

// Replaces the state's VIN and plate texts along with the active vehicle. A row without a plate
// clears the plate text, so none is left over from the vehicle chosen before.
void AutoPartsGarageList::activate(const QVariantMap& row)
{
    const VehicleInfo vehicle = VehicleInfo::fromJson(row);
    _state.setVinText(vehicle.vin);
    _state.setPlateText(vehicle.licensePlate);
    _state.setActiveVehicle(vehicle);
}

void AutoPartsGarageList::remove(qint64 id)
{
    // A failed delete skips the reload and leaves the cards as they are; the exception must not
    // travel on into Qt's event handling.
    try {
        _state.database().autoParts().deleteCustomerVehicle(id);
    } catch (...) {
        return;
    }
    // Reloads with the text in the field, so the list stays filtered after a removal.
    _state.loadGarageVehicles(_search->text());
}
