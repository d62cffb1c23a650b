// The workspace of the sales screen: the floor plan, the visual layout (wide or mobile) or the
// list layout, chosen from the settings and the space the workspace gets.

#include "views/sales_screen/sales_screen.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/root_holders.h"
#include "providers/settings_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_editor_dialog.h"
#include "views/restaurant/floor_plan_view.h"
#include "views/restaurant/table_waiter.h"
#include "views/restaurant/waiter_section_assignment_dialog.h"
#include "views/restaurant/widgets/restaurant_order_panel.h"
#include "views/sales_screen/mobile_cart_bar.h"
#include "views/sales_screen/sales_screen_panes.h"
#include "config/app_theme.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/numpad.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/standard_order_view.h"

namespace {

int clampPercent(int width, double percent, int low, int high)
{
    return std::clamp(int(std::floor(width * percent / 100.0)), low, high);
}

} // namespace

int SalesScreen::visualPanelWidth(int w, bool hospitality, bool sideNumpad)
{
    if (sideNumpad && w >= 980 && w < 1120)
        return hospitality ? clampPercent(w, 33, 320, 355) : clampPercent(w, 32, 310, 348);
    if (w < 1024)
        return hospitality ? clampPercent(w, 42, 360, 410) : clampPercent(w, 36, 310, 380);
    if (w < 1180)
        return hospitality ? clampPercent(w, 36, 360, 400) : clampPercent(w, 37, 370, 410);
    return hospitality ? clampPercent(w, 30, 395, 440) : clampPercent(w, 31, 390, 450);
}

bool SalesScreen::isMobileForm(int width, int height)
{
    return width < 820 || (width < 900 && height < 480);
}

void SalesScreen::_relayoutWorkspace(bool force)
{
    RootHolders* h = holders();
    if (!_workspaceHolder || !h)
        return;
    const SettingsProvider& s = h->settings();
    const bool hospitality = _isHospitalityLayout();
    const int w = _workspaceHolder->width() > 0 ? _workspaceHolder->width() : width();
    const int hgt = _workspaceHolder->height() > 0 ? _workspaceHolder->height() : height();
    Workspace wanted = Workspace::standard;
    if (hospitality && s.hasFloorPlanWorkspace() && _showFloorPlan)
        wanted = Workspace::floorPlan;
    else if (hospitality || s.isVisualLayout())
        wanted = isMobileForm(w, hgt) ? Workspace::mobile : Workspace::visual;

    QPointer<SalesScreen> self(this);
    auto showParked = [self] {
        if (self)
            self->_showParkedOrdersDialog();
    };
    if (wanted != _workspace || force || !_workspaceWidget) {
        // A dialog opened from the columns (a discount, the covers, a parking, a stock question)
        // answers to the widget that opened it: rebuilt under it, by a resize or by the docked
        // keyboard taking the height, its answer would reach a freed panel or be dropped. The
        // change waits until it closes.
        if (QWidget* modal = _workspaceWidget ? QApplication::activeModalWidget() : nullptr; modal && modal != window()) {
            _relayoutForcePending = _relayoutForcePending || force;
            if (_relayoutWaitsFor != modal) {
                _relayoutWaitsFor = modal;
                connect(modal, &QObject::destroyed, this, &SalesScreen::_relayoutAfterDialog, Qt::QueuedConnection);
            }
            return;
        }
        _relayoutWaitsFor = nullptr;
        _relayoutForcePending = false;
        if (_workspaceWidget) {
            // Out of the layout at once: the one that replaces it takes the whole space now,
            // while this one may still be running the tap that asked for the change.
            _workspaceWidget->hide();
            _workspaceHolder->layout()->removeWidget(_workspaceWidget);
            _workspaceWidget->deleteLater();
        }
        _workspaceWidget = nullptr;
        _visualPanel = nullptr;
        _workspace = wanted;
        QWidget* built = nullptr;
        if (wanted == Workspace::floorPlan) {
            built = _buildFullWidthFloorPlan();
        } else if (wanted == Workspace::visual) {
            built = new QWidget;
            built->setObjectName(QStringLiteral("visualLayout"));
            auto* row = new QHBoxLayout(built);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            if (hospitality) {
                auto* panel = new RestaurantOrderPanel(showParked, [self] {
                    RootHolders* holders = self ? self->holders() : nullptr;
                    if (holders && holders->settings().hasFloorPlanWorkspace())
                        self->setShowFloorPlan(true);
                });
                // The box scrolls only while the window is too short for the panel (see below).
                auto* scroll = new QScrollArea(built);
                scroll->setObjectName(QStringLiteral("orderPanelScroll"));
                scroll->setFrameShape(QFrame::NoFrame);
                scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                scroll->setWidgetResizable(true);
                scroll->setWidget(panel);
                _visualPanel = scroll;
            } else {
                _visualPanel = new CartPanel(showParked, built);
            }
            row->addWidget(_visualPanel);
            row->addWidget(new ProductGrid(built), 1);
            auto* numpad = new Numpad([self] {
                if (self)
                    self->setShowSideNumpad(false);
            }, built);
            numpad->setObjectName(QStringLiteral("sideNumpad"));
            numpad->setFixedWidth(300);
            row->addWidget(numpad);
        } else if (wanted == Workspace::mobile) {
            built = new QWidget;
            built->setObjectName(QStringLiteral("mobileLayout"));
            auto* column = new QVBoxLayout(built);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->addWidget(new ProductGrid(built), 1);
            column->addWidget(new MobileCartBar(this, built));
        } else {
            built = new StandardOrderView(showParked);
            built->setObjectName(QStringLiteral("standardOrderView"));
        }
        _workspaceWidget = built;
        _workspaceHolder->layout()->addWidget(built);
        // Wired once they sit under the root, which holds the on-screen keyboard.
        SalesScreenPanes::wireAll(built);
    }
    if (_workspace == Workspace::visual && _visualPanel) {
        _visualPanel->setFixedWidth(visualPanelWidth(w, hospitality, _showSideNumpad));
        // A window shorter than 480 gives the order panel a fixed height of 540 in its box, which
        // then scrolls; otherwise the panel fills the box. Changing this rebuilds nothing, so a
        // dialog of the panel survives the on-screen keyboard taking the height.
        if (auto* scroll = qobject_cast<QScrollArea*>(_visualPanel); scroll && scroll->widget()) {
            if (hgt < 480) {
                scroll->widget()->setFixedHeight(540);
            } else {
                scroll->widget()->setMinimumHeight(0);
                scroll->widget()->setMaximumHeight(QWIDGETSIZE_MAX);
            }
        }
        if (QWidget* numpad = _workspaceWidget->findChild<QWidget*>(QStringLiteral("sideNumpad")))
            numpad->setVisible(_showSideNumpad && w >= 980);
    }
}

void SalesScreen::_relayoutAfterDialog()
{
    if (_relayoutWaitsFor && _relayoutWaitsFor->isVisible())
        return;
    const bool force = _relayoutForcePending;
    _relayoutWaitsFor = nullptr;
    _relayoutForcePending = false;
    if (_page == Page::working)
        _relayoutWorkspace(force);
}

void SalesScreen::setShowFloorPlan(bool show)
{
    _showFloorPlan = show;
    _rebuildTopBar();
    _relayoutWorkspace();
}

void SalesScreen::setShowSideNumpad(bool show)
{
    _showSideNumpad = show;
    _relayoutWorkspace();
}

QWidget* SalesScreen::_buildFullWidthFloorPlan()
{
    RootHolders* h = holders();
    QPointer<SalesScreen> self(this);
    // Selects the table and brings its ticket to the front, opening one when it has none.
    auto showTable = [self](const RestaurantTable& table) {
        RootHolders* holders = self ? self->holders() : nullptr;
        if (!holders)
            return;
        RestaurantProvider& restaurant = holders->restaurant();
        CartProvider& cart = holders->cart();
        if (!restaurant.selectedTable() || restaurant.selectedTable()->id != table.id)
            restaurant.selectTable(table);
        const std::optional<QString> activeTable = cart.activeTab().tableId;
        if (!activeTable || *activeTable != table.id)
            cart.openOrSwitchToTableTab(table, restaurant.floorNameForId(table.floorId),
                                        table.guestCount >= 1 ? std::optional<qint64>(table.guestCount) : std::nullopt);
    };
    auto openTable = [self, showTable](const RestaurantTable& table) {
        showTable(table);
        RootHolders* holders = self ? self->holders() : nullptr;
        if (!holders)
            return;
        RestaurantProvider& restaurant = holders->restaurant();
        CartProvider& cart = holders->cart();
        // A free table is taken at once, with its covers, its waiter and its seating time: the
        // other stations see it occupied from now on, not from its first line, and the
        // table-access rule knows whose it is.
        const RestaurantTable stored = restaurant.findTableById(table.id).value_or(table);
        if (stored.status == TableStatus::free && cart.activeTab().tableId == table.id) {
            const TableWaiter waiter = TableWaiter::of(self, cart);
            const OrderTab& tab = cart.activeTab();
            restaurant.openTableOrder(stored, tab.guestCount, waiter.name, cart.totalTtc(), tab.id, QStringLiteral("Table ") + stored.name,
                                      waiter.id);
        }
    };
    FloorPlanView::Actions actions;
    // The floor plan has opened the table's tab and taken the table; what is left is to show it.
    actions.openTableOrder = [self, showTable](const RestaurantTable& table) {
        showTable(table);
        if (self)
            self->setShowFloorPlan(false);
    };
    actions.backToCounter = [self] {
        RootHolders* holders = self ? self->holders() : nullptr;
        if (!holders)
            return;
        holders->restaurant().selectTable(std::nullopt);
        if (holders->cart().activeTab().isTableOrder())
            holders->cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"));
        self->setShowFloorPlan(false);
    };
    actions.settleTable = [self, openTable](const RestaurantTable& table) {
        openTable(table);
        RootHolders* holders = self ? self->holders() : nullptr;
        if (!holders)
            return;
        if (holders->cart().activeTab().items.isEmpty()) {
            self->setShowFloorPlan(false);
            return;
        }
        // The floor plan stays behind the payment.
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->_triggerCheckout();
        });
    };
    actions.openEditor = [self] {
        if (RootHolders* holders = self ? self->holders() : nullptr)
            FloorPlanEditorDialog::openFor(self->window(), holders->restaurant());
    };
    actions.openSections = [self](const QString& floorId) {
        if (RootHolders* holders = self ? self->holders() : nullptr)
            WaiterSectionAssignmentDialog::openFor(self->window(), holders->restaurant(),
                                                   floorId.isEmpty() ? std::nullopt : std::optional<QString>(floorId));
    };
    auto* view = new FloorPlanView(h->restaurant(), h->cart(), h->settings(), std::move(actions));
    view->setObjectName(QStringLiteral("floorPlanWorkspace"));
    return view;
}

void SalesScreen::_openMobileNumpadSheet()
{
    QWidget* window = this->window();
    const int height = std::min(int(window->height() * 0.85), 520);
    PosDialogShell sheet({QStringLiteral("Pavé numérique"), QString(), QStringLiteral("dialpad"), AppTheme::accentBlueOf(this), 420, height, true},
                         window);
    sheet.setObjectName(QStringLiteral("mobile_pos_numpad_sheet"));
    QPointer<PosDialogShell> guard(&sheet);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    auto* numpad = new Numpad([guard] {
        if (guard)
            guard->accept();
    }, holder);
    numpad->setObjectName(QStringLiteral("sheetNumpad"));
    numpad->setFixedWidth(320);
    row->addStretch();
    row->addWidget(numpad);
    row->addStretch();
    sheet.setBody(holder);
    sheet.exec();
}

void SalesScreen::_toggleLayoutMode()
{
    RootHolders* h = holders();
    if (!h)
        return;
    SettingsProvider& s = h->settings();
    s.setPosLayoutMode(s.posLayoutMode() == u"visual" ? QStringLiteral("standard") : QStringLiteral("visual"));
}

