/*
 * Lays out one product as a bordered card and moves its block of controls between two lines as the
 * card's width changes. The constructor puts reference and label on the first line, gathers stock,
 * price and buttons in one wrapping container, and starts with that container on the second line.
 * Each resize goes through placeControls(), which moves the container only when the width crosses
 * a fixed threshold. Button presses go to AutoPartsPartActions, except the vehicle link, which
 * runs asynchronously and reloads the parts through the shared lookup state when it finishes.
 */
#include "views/pos/widgets/auto_parts_group_card_row.h"

#include <algorithm>

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_look.h"
#include "views/pos/widgets/auto_parts_part_actions.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"

using AutoPartsPanelLook::Fill;

namespace {
constexpr int kControlGap = 8;
constexpr int kButtonHeight = 44;
}

// The state is kept by reference and must outlive the row. Product and group are copied into
// members, because the button handlers read them long after the constructor's arguments may be
// gone. `available` decides the border, the stock chip and the main action;
// `isCandidateSuggestion` only decides whether the link button can appear.
AutoPartsGroupCardRow::AutoPartsGroupCardRow(AutoPartsLookupState& state, const Product& product, const CompatiblePartGroup& group,
                                             bool available, bool isCandidateSuggestion, QWidget* parent)
    : QFrame(parent)
    , _state(state)
    , _product(product)
    , _group(group)
{
    setObjectName(QStringLiteral("autoPartsArticleRow_%1").arg(product.id));
    const QColor green = AppTheme::primaryGreenOf(this);
    const QColor red = AppTheme::accentRedOf(this);
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor orange = AppTheme::accentOrangeOf(this);
    AutoPartsPanelLook::styleCard(this, available ? green : AppTheme::borderOf(this), 1, AppTheme::panelRecessedOf(this));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    _firstLine = new QHBoxLayout;
    _firstLine->setSpacing(8);
    _secondLine = new QHBoxLayout;
    _secondLine->setSpacing(8);
    column->addLayout(_firstLine);
    column->addLayout(_secondLine);

    auto* ref = AutoPartsPanelLook::chip(product.ref, blue, CartViews::withAlpha(blue, 0.14), this, true);
    ref->setObjectName(QStringLiteral("articleRef"));
    auto* label = new ElidingLabel(product.label, this);
    label->setObjectName(QStringLiteral("articleLabel"));
    label->setMinimumWidth(80);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: 14px;").arg(CartViews::colourText(AppTheme::textOf(this))));
    _firstLine->addWidget(ref);
    _firstLine->addWidget(label, 1);

    // Everything that moves between the lines lives in this one container, so a switch of layout
    // is one removal and one insertion and the buttons keep their connections.
    _controls = new QWidget(this);
    // Narrow, the controls wrap onto further lines rather than push the card wider.
    auto* controls = new ComboBuilderFlowLayout(_controls, kControlGap);
    controls->setContentsMargins(0, 0, 0, 0);
    // A negative stock is not something to sell from: an unavailable row always reads 0.
    const QString stockText = available ? QStringLiteral("Stock : %1").arg(qint64(product.stockReel)) : QStringLiteral("Stock : 0");
    // The stock and the price sit at the buttons' mid-height, not on their top edge.
    auto* figures = new QWidget(_controls);
    figures->setMinimumHeight(kButtonHeight);
    auto* figuresLine = new QHBoxLayout(figures);
    figuresLine->setContentsMargins(0, 0, 0, 0);
    figuresLine->setSpacing(kControlGap);
    auto* stock = AutoPartsPanelLook::chip(stockText, available ? green : red, CartViews::withAlpha(available ? green : red, 0.14), figures);
    stock->setObjectName(QStringLiteral("articleStock"));
    auto* price = new QLabel(AppTheme::formatCurrency(product.priceTtc), figures);
    price->setObjectName(QStringLiteral("articlePrice"));
    price->setFont(CartViews::figuresFont(price->font(), 15, true));
    price->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::textOf(this))));
    figuresLine->addWidget(stock, 0, Qt::AlignVCenter);
    figuresLine->addWidget(price, 0, Qt::AlignVCenter);
    controls->addWidget(figures);

    auto* repair = AutoPartsPanelLook::button(QStringLiteral("Ajouter à un OR Atelier"), QStringLiteral("build"), orange, Fill::Outline, kButtonHeight, _controls);
    repair->setObjectName(QStringLiteral("auto_parts_add_to_or_%1").arg(product.id));
    connect(repair, &QPushButton::clicked, this, [this] { AutoPartsPartActions::handleAddPartToRepairOrder(_state, _product, this); });
    controls->addWidget(repair);

    // The vehicle is tested once, while the row is built. The button does not follow later
    // changes, which is why linkToVehicle() tests again on the click.
    if (isCandidateSuggestion && state.activeVehicle()) {
        auto* link = AutoPartsPanelLook::button(QStringLiteral("Lier au véhicule"), QStringLiteral("link"), blue, Fill::Outline, kButtonHeight, _controls);
        link->setObjectName(QStringLiteral("articleLink"));
        connect(link, &QPushButton::clicked, this, &AutoPartsGroupCardRow::linkToVehicle);
        controls->addWidget(link);
    }

    // One object name serves both variants. An available product goes to the cart with its group;
    // an unavailable one opens the deposit dialog, which is given the group and not the product.
    QPushButton* main = available
        ? AutoPartsPanelLook::button(QStringLiteral("AJOUTER"), QStringLiteral("add_shopping_cart"), green, Fill::Solid, kButtonHeight, _controls)
        : AutoPartsPanelLook::button(QStringLiteral("Commander"), QStringLiteral("local_shipping"), blue, Fill::Outline, kButtonHeight, _controls);
    main->setObjectName(QStringLiteral("articleMainAction"));
    if (available)
        connect(main, &QPushButton::clicked, this, [this] { AutoPartsPartActions::addProductToCart(_state, _product, _group, this); });
    else
        connect(main, &QPushButton::clicked, this, [this] { AutoPartsPartActions::showSpecialOrderDepositDialog(_state, _group, this); });
    controls->addWidget(main);

    // The start position has to agree with the initial `_oneLine` value of false, or the first
    // placeControls() would take the container out of the wrong line.
    _secondLine->addWidget(_controls, 1);
}

void AutoPartsGroupCardRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeControls();
}

// The threshold is inclusive: at 959 px the controls stay on the second line, at 960 px they move
// up beside the label.
void AutoPartsGroupCardRow::placeControls()
{
    const bool oneLine = width() >= oneLineMinWidth();
    // Resize events come in bursts; without this return each one would take the container out and
    // insert it again, forcing a new layout every time.
    if (oneLine == _oneLine)
        return;
    _oneLine = oneLine;
    // Beside the label the flow layout would only ask for its widest item and stack the
    // controls into a column too short for them: on one line it takes its whole row.
    _controls->setMinimumWidth(oneLine ? oneRowWidth() : 0);
    (oneLine ? _secondLine : _firstLine)->removeWidget(_controls);
    (oneLine ? _firstLine : _secondLine)->addWidget(_controls, oneLine ? 0 : 1);
}

// Width the controls need side by side: the size hints of the shown items plus one gap between
// neighbours. Items of 150, 200 and 120 px give 470 + 2 * 8 = 486. With nothing shown, max() keeps
// the gap count at 0 instead of -1.
int AutoPartsGroupCardRow::oneRowWidth() const
{
    QLayout* controls = _controls->layout();
    int width = 0;
    int shown = 0;
    for (int i = 0; i < controls->count(); ++i) {
        QWidget* item = controls->itemAt(i)->widget();
        // isHidden() is true only for an item that was hidden explicitly. isVisible() would also
        // be false for every item while the window is not yet on screen, and the sum would be 0.
        if (!item || item->isHidden())
            continue;
        width += item->sizeHint().width();
        ++shown;
    }
    return width + std::max(0, shown - 1) * kControlGap;
}

void AutoPartsGroupCardRow::linkToVehicle()
{
    if (!_state.activeVehicle())
        return;
    // A copy, because the active vehicle can change while the link is being written; the reload
    // then still concerns the vehicle that was linked.
    const VehicleInfo vehicle = *_state.activeVehicle();
    // The watcher belongs to the state, not to the row, and its handler captures nothing of the
    // row. The row can therefore be deleted during the call and the parts are still reloaded.
    auto* watcher = new QFutureWatcher<void>(&_state);
    AutoPartsLookupState* state = &_state;
    QObject::connect(watcher, &QFutureWatcher<void>::finished, state, [state, watcher, vehicle] {
        watcher->deleteLater();
        if (!state->isClosed())
            state->loadPartsForVehicle(vehicle);
    });
    // The future is set after the connection, so that a call which finishes at once is still
    // reported.
    watcher->setFuture(_state.parts().linkProductToVehicle(_group, _product, vehicle));
}
