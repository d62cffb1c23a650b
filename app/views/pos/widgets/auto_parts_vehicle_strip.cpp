#include "views/pos/widgets/auto_parts_vehicle_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/auto_parts/vin_rules.h"
#include "views/pos/widgets/auto_parts_lookup_look.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_strip_cells.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

namespace {

bool sameVariant(const VehicleInfo& a, const VehicleInfo& b)
{
    return a.make == b.make && a.model == b.model && a.engine == b.engine;
}

} // namespace

AutoPartsVehicleStrip::AutoPartsVehicleStrip(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _redraw(this, [this] { redraw(); })
{
    setObjectName(QStringLiteral("autoPartsVehicleStrip"));
    setAttribute(Qt::WA_StyledBackground);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    connect(&_state, &AutoPartsLookupState::changed, this, [this] {
        if (signature() != _shown)
            _redraw.schedule();
    });
    redraw();
}

void AutoPartsVehicleStrip::setCompact(bool compact)
{
    if (_compact == compact)
        return;
    _compact = compact;
    redraw();
}

bool AutoPartsVehicleStrip::canConfirm(const VehicleInfo& vehicle)
{
    return VinRules::isValid17CharVin(vehicle.vin) && !vehicle.isExactVerified() && !vehicle.needsModelSelection()
        && !vehicle.engine.contains(QLatin1String(" / "));
}

VehicleInfo AutoPartsVehicleStrip::chosenVariant(const VehicleInfo& active, const VehicleInfo& variant)
{
    const bool verified = VinRules::isValid17CharVin(active.vin);
    const QString name = variant.make + QStringLiteral(" ") + variant.model + QStringLiteral(" • ") + variant.engine;
    VehicleInfo::Changes changes;
    changes.vin = active.vin;
    changes.licensePlate = active.licensePlate;
    changes.year = active.year;
    changes.yearIsExact = active.yearIsExact;
    changes.precisionLevel = verified ? QStringLiteral("exact_verified") : QStringLiteral("exact");
    changes.engineAmbiguous = false;
    changes.precisionNote = verified ? QStringLiteral("VIN 100% vérifié et mémorisé (") + name + QStringLiteral(").")
                                     : QStringLiteral("Sélection exacte : ") + name + QStringLiteral(".");
    changes.compatibleVehicles = active.compatibleVehicles;
    return variant.copyWith(changes);
}

QString AutoPartsVehicleStrip::signature() const
{
    const std::optional<VehicleInfo>& v = _state.activeVehicle();
    if (!v)
        return QString();
    QStringList parts { v->vin, v->make, v->model, v->engine, v->year, v->engineCode, v->licensePlate, v->oilSpec.viscosity,
        v->oilSpec.capacityLiters, v->precisionLevel, v->precisionNote, QString::number(v->compatibleVehicles.size()),
        v->yearIsExact ? QStringLiteral("1") : QStringLiteral("0"), _compact ? QStringLiteral("c") : QStringLiteral("w") };
    for (const VehicleInfo& c : v->compatibleVehicles)
        parts << c.model + c.engine;
    return parts.join(QChar(0x1f));
}

void AutoPartsVehicleStrip::redraw()
{
    _shown = signature();
    if (_content) {
        _content->hide();
        _content->setParent(nullptr);
        _content->deleteLater();
        _content = nullptr;
    }
    const std::optional<VehicleInfo>& vehicle = _state.activeVehicle();
    setVisible(vehicle.has_value());
    if (!vehicle)
        return;
    _content = build(*vehicle);
    _column->addWidget(_content);
    _content->show();
}

QWidget* AutoPartsVehicleStrip::build(const VehicleInfo& vehicle)
{
    const QColor tone = vehicle.isFullyExact() ? AppTheme::primaryGreenOf(this) : AppTheme::accentOrangeOf(this);
    QColor tint = tone;
    tint.setAlphaF(0.10);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("stripFrame"));
    frame->setStyleSheet(QStringLiteral("#stripFrame { background: %1; border-bottom: 2px solid %2; }").arg(colourText(tint), colourText(tone)));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, _compact ? 6 : 10, 14, _compact ? 6 : 10);
    column->setSpacing(_compact ? 4 : 6);
    column->addWidget(mainRow(vehicle, tone));

    const bool asking = vehicle.needsEngineConfirmation() || vehicle.needsModelSelection();
    if (!vehicle.precisionNote.isEmpty() && (!_compact || asking)) {
        auto* note = new QWidget(frame);
        auto* row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* icon = new QLabel(note);
        icon->setPixmap(glyphIcon(vehicle.isFullyExact() ? QStringLiteral("verified_user") : QStringLiteral("info"), tone, 18).pixmap(18, 18));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* text = AutoPartsLookupLook::text(vehicle.precisionNote, _compact ? 12 : 13, false, note);
        text->setObjectName(QStringLiteral("stripNote"));
        row->addWidget(text, 1);
        column->addWidget(note);
    }
    if (vehicle.compatibleVehicles.size() >= 2)
        column->addWidget(chipsRow(vehicle));
    return frame;
}

QWidget* AutoPartsVehicleStrip::mainRow(const VehicleInfo& vehicle, const QColor& tone)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);

    auto* flowHost = new QWidget(row);
    auto* flow = new ComboBuilderFlowLayout(flowHost, 8);
    QString badgeIcon = QStringLiteral("help_outline");
    if (vehicle.isExactVerified())
        badgeIcon = QStringLiteral("verified");
    else if (vehicle.isFullyExact())
        badgeIcon = QStringLiteral("check_circle");
    else if (vehicle.needsModelSelection())
        badgeIcon = QStringLiteral("warning");
    flow->addWidget(AutoPartsStripCells::badge(badgeIcon, vehicle.precisionBadgeLabel(), tone, flowHost));
    auto* title = AutoPartsLookupLook::text(vehicle.displayTitle(), _compact ? 15 : 17, true, flowHost);
    title->setObjectName(QStringLiteral("stripTitle"));
    title->setWordWrap(false);
    flow->addWidget(title);
    if (!vehicle.year.isEmpty())
        flow->addWidget(AutoPartsStripCells::specCell(vehicle.yearIsExact ? QStringLiteral("ANNÉE") : QStringLiteral("GÉN."), vehicle.year, false, flowHost));
    flow->addWidget(AutoPartsStripCells::specCell(QStringLiteral("HUILE"),
        vehicle.oilSpec.viscosity + QStringLiteral(" (") + vehicle.oilSpec.capacityLiters + QStringLiteral(")"), false, flowHost));
    if (!vehicle.engineCode.isEmpty())
        flow->addWidget(AutoPartsStripCells::specCell(QStringLiteral("MOTEUR"), vehicle.engineCode, true, flowHost));
    if (!vehicle.vin.isEmpty())
        flow->addWidget(AutoPartsStripCells::specCell(QStringLiteral("VIN"), vehicle.vin, true, flowHost));
    if (!vehicle.licensePlate.isEmpty())
        flow->addWidget(AutoPartsStripCells::specCell(QStringLiteral("IMMAT"), vehicle.licensePlate, true, flowHost));
    line->addWidget(flowHost, 1);

    const int height = _compact ? 40 : 44;
    if (vehicle.needsModelSelection()) {
        auto* choose = AutoPartsLookupLook::filledButton(QStringLiteral("Choisir Modèle ") + vehicle.make, QStringLiteral("touch_app"),
            AppTheme::accentOrangeOf(this), height, row);
        choose->setObjectName(QStringLiteral("stripChooseModel"));
        const QString make = vehicle.make;
        connect(choose, &QPushButton::clicked, this, [this, make] { _state.openModelSelectorForMake(make); });
        line->addWidget(choose, 0, Qt::AlignTop);
    } else if (canConfirm(vehicle)) {
        auto* confirm = AutoPartsLookupLook::filledButton(QStringLiteral("Confirmer && Mémoriser VIN"), QStringLiteral("verified"),
            AppTheme::primaryGreenOf(this), height, row);
        confirm->setObjectName(QStringLiteral("stripConfirm"));
        connect(confirm, &QPushButton::clicked, this, [this] {
            if (_state.activeVehicle())
                _state.confirmAndLockActiveVehicle(*_state.activeVehicle());
        });
        line->addWidget(confirm, 0, Qt::AlignTop);
    }
    auto* change = AutoPartsLookupLook::outlinedButton(QStringLiteral("Changer"), QStringLiteral("swap_horiz"),
        AppTheme::textMutedOf(this), height, row);
    change->setObjectName(QStringLiteral("stripChange"));
    connect(change, &QPushButton::clicked, this, [this] { _state.clearActiveVehicle(); });
    line->addWidget(change, 0, Qt::AlignTop);
    return row;
}

QWidget* AutoPartsVehicleStrip::chipsRow(const VehicleInfo& vehicle)
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("stripChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* strip = new QWidget(scroll);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const bool asking = vehicle.needsEngineConfirmation() || vehicle.needsModelSelection();
    auto* label = new QLabel(asking ? QStringLiteral("Touchez la motorisation exacte pour confirmer :") : QStringLiteral("Autres motorisations :"), strip);
    label->setObjectName(QStringLiteral("stripChipsLabel"));
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;")
                             .arg(colourText(asking ? AppTheme::accentOrangeOf(this) : AppTheme::textMutedOf(this))));
    row->addWidget(label);
    for (const VehicleInfo& variant : vehicle.compatibleVehicles) {
        const bool current = sameVariant(variant, vehicle) && !vehicle.needsEngineConfirmation();
        auto* chip = AutoPartsStripCells::engineChip(variant.model + QStringLiteral(" • ") + variant.engine, current,
            asking ? AppTheme::accentOrangeOf(this) : AppTheme::borderOf(this), strip);
        connect(chip, &QPushButton::clicked, this, [this, variant] { chooseVariant(variant); });
        row->addWidget(chip);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    scroll->setFixedHeight(_compact ? 40 : 46);
    return scroll;
}

void AutoPartsVehicleStrip::chooseVariant(const VehicleInfo& variant)
{
    const std::optional<VehicleInfo>& active = _state.activeVehicle();
    if (!active)
        return;
    const VehicleInfo chosen = chosenVariant(*active, variant);
    if (VinRules::isValid17CharVin(active->vin) && !variant.engine.contains(QLatin1String(" / ")))
        _state.confirmAndLockActiveVehicle(chosen);
    else
        _state.setActiveVehicle(chosen, true);
}
