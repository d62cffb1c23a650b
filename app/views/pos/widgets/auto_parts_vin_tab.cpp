/*
 * Sets a scrolling left column with the identification form, a shortcut to the make and model
 * choice and the garage list beside a parts panel that takes the remaining width. The children
 * share one lookup state and the tab passes no data between them. Its own work is the column's
 * width, refitted at each resize, and the keyboard focus when it is shown.
 */
#include "views/pos/widgets/auto_parts_vin_tab.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/pos/widgets/auto_parts_garage_list.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_look.h"
#include "views/pos/widgets/auto_parts_parts_panel.h"
#include "views/pos/widgets/auto_parts_vin_form.h"
#include "views/widgets/cart_panel_support.h"

AutoPartsVinTab::AutoPartsVinTab(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("AutoPartsVinTab"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    _column = new QScrollArea(this);
    _column->setObjectName(QStringLiteral("autoPartsVinColumn"));
    _column->setWidgetResizable(true);
    _column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _column->setFrameShape(QFrame::NoFrame);
    _column->setStyleSheet(QStringLiteral("#autoPartsVinColumn { border-right: 1px solid %1; }").arg(CartViews::colourText(AppTheme::borderOf(this))));
    auto* content = new QWidget(_column);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    _form = new AutoPartsVinForm(state, content);
    column->addWidget(_form);
    auto* makeModel = AutoPartsPanelLook::button(QStringLiteral("Choisir Marque & Modèle"), QStringLiteral("directions_car"),
                                                 AppTheme::accentBlueOf(this), AutoPartsPanelLook::Fill::Outline, 48, content);
    makeModel->setObjectName(QStringLiteral("autoPartsOpenMakeModel"));
    // The request goes out through the shared state's signal; the tab does not switch pages
    // itself.
    connect(makeModel, &QPushButton::clicked, this, [this] { emit _state.tabRequested(1); });
    column->addWidget(makeModel);
    _garage = new AutoPartsGarageList(state, content);
    column->addWidget(_garage);
    column->addStretch(1);
    _column->setWidget(content);
    row->addWidget(_column);

    _panel = new AutoPartsPartsPanel(state, this);
    row->addWidget(_panel, 1);
    // Gives the column a width within its limits before the first resize event arrives.
    _column->setFixedWidth(columnWidthFor(width()));
}

int AutoPartsVinTab::columnWidthFor(int width)
{
    // About a third of the tab, held between 300 and 420 pixels: 1000 gives 350, 800 gives 280 and
    // is raised to 300, 1400 gives 490 and is cut to 420.
    return qBound(300, int(width * 0.35), 420);
}

void AutoPartsVinTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _column->setFixedWidth(columnWidthFor(width()));
}

void AutoPartsVinTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A scanner types where the focus is: with no field chosen, that is the VIN.
    QWidget* focused = QApplication::focusWidget();
    // Only a line edit inside this tab keeps the focus; one elsewhere does not count. When nothing
    // has the focus the cast fails first, so isAncestorOf is not reached with a null pointer.
    if (!qobject_cast<QLineEdit*>(focused) || !isAncestorOf(focused))
        _form->vinField()->setFocus();
}
