#include "views/sales_screen/hospitality_top_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/print_queue_service.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/material_icons.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/sales_screen/sales_screen.h"

namespace {

QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

QColor tinted(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

int classOf(int w)
{
    int cls = 0;
    for (int threshold : {820, 940, 1080, 1180, 1360})
        if (w >= threshold)
            ++cls;
    return cls;
}

} // namespace

HospitalityTopBar::HospitalityTopBar(SalesScreen* screen, QWidget* parent)
    : QWidget(parent)
    , _screen(screen)
{
    setObjectName(QStringLiteral("hospitalityTopBar"));
    setAttribute(Qt::WA_StyledBackground);
    if (RootHolders* h = screen->holders()) {
        connect(&h->cart(), &CartProvider::changed, this, &HospitalityTopBar::rebuild);
        connect(&h->restaurant(), &RestaurantProvider::changed, this, &HospitalityTopBar::rebuild);
    }
    connect(&PrintQueueService::instance(), &PrintQueueService::failedCountChanged, this, &HospitalityTopBar::rebuild);
    rebuild();
}

void HospitalityTopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (classOf(width()) != _builtWidthClass)
        rebuild();
}

void HospitalityTopBar::selectFloorPlan()
{
    _screen->setShowFloorPlan(true);
}

void HospitalityTopBar::selectCarte()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    CartProvider& cart = h->cart();
    RestaurantProvider& restaurant = h->restaurant();
    if (h->settings().hasFloorPlanWorkspace() && !cart.activeTab().isTableOrder() && restaurant.selectedTable()) {
        const RestaurantTable table = *restaurant.selectedTable();
        cart.openOrSwitchToTableTab(table, restaurant.floorNameForId(table.floorId),
                                    table.guestCount >= 1 ? std::optional<qint64>(table.guestCount) : std::nullopt);
    }
    _screen->setShowFloorPlan(false);
}

void HospitalityTopBar::selectTakeaway()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    h->restaurant().selectTable(std::nullopt);
    h->cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    _screen->setShowFloorPlan(false);
}

void HospitalityTopBar::rebuild()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    const int w = width() > 0 ? width() : _screen->width();
    _builtWidthClass = classOf(w);
    QLayout* old = layout();
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete old;
    setStyleSheet(QStringLiteral("#hospitalityTopBar { background: %1; border-bottom: 1px solid %2; }")
                      .arg(css(AppTheme::surfaceOf(this)), css(AppTheme::borderOf(this))));
    const SettingsProvider& settings = h->settings();
    const bool floorPlans = settings.hasFloorPlanWorkspace();
    const bool narrow = w < 820;
    auto button = [this](const QString& icon, const QString& text, const QString& tooltip, const char* name, std::function<void()> action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tooltip);
        if (!icon.isEmpty())
            b->setIcon(glyphIcon(icon, AppTheme::textMutedOf(this), 20));
        b->setMinimumHeight(44);
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 0 10px; color: %2; background: %3; }")
                             .arg(css(AppTheme::borderOf(this)), css(AppTheme::textOf(this)), css(AppTheme::chipBgOf(this))));
        connect(b, &QPushButton::clicked, this, [action = std::move(action)] {
            SoundService::instance().playClick();
            action();
        });
        return b;
    };
    const bool hasTable = h->cart().activeTab().isTableOrder();
    const bool plan = _screen->showFloorPlan();
    auto segment = [&](const QString& icon, const QString& label, bool selected, const char* name, std::function<void()> action,
                       const QString& badge = QString()) {
        QPushButton* b = button(icon, label + (badge.isEmpty() ? QString() : QStringLiteral("  ") + badge), QString(), name, std::move(action));
        b->setProperty("selected", selected);
        if (selected)
            b->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid %1; border-radius: 10px; padding: 0 12px; font-weight: bold;"
                                            " color: %2; background: %3; }")
                                 .arg(css(AppTheme::accentBlueOf(this)), css(AppTheme::textOf(this)), css(tinted(AppTheme::accentBlueOf(this), 0.15))));
        return b;
    };
    auto segments = [&](QHBoxLayout* row, bool small) {
        const int total = h->restaurant().globalTotalTablesCount();
        const QString badge = total > 0 ? QString::number(h->restaurant().globalOccupiedTablesCount()) + QStringLiteral("/") + QString::number(total)
                                        : QString();
        if (floorPlans) {
            row->addWidget(segment(QStringLiteral("table_restaurant"), small ? QStringLiteral("Salle") : QStringLiteral("Plan de Salle"), plan,
                                   "segmentFloorPlan", [this] { selectFloorPlan(); }, badge));
            row->addWidget(segment(QStringLiteral("restaurant_menu"), QStringLiteral("Carte"), !plan && hasTable, "segmentCarte", [this] { selectCarte(); }));
            row->addWidget(segment(QStringLiteral("takeout_dining"), small ? QStringLiteral("Emporter") : QStringLiteral("À Emporter"), !plan && !hasTable,
                                   "segmentTakeaway", [this] { selectTakeaway(); }));
        } else {
            row->addWidget(segment(QStringLiteral("restaurant_menu"), QStringLiteral("Carte"), true, "segmentCarte", [this] { selectCarte(); }));
        }
    };
    const ShiftProvider& shift = h->shift();
    const bool open = shift.hasActiveShift();
    const bool alert = open && shift.isCashDropAlertActive();
    auto shiftPill = [&](bool compact) {
        QString tooltip = !open ? QStringLiteral("Session de caisse fermée (Cliquer pour ouvrir la caisse)")
                          : alert ? QStringLiteral("Alerte délestage : espèces attendues (") + AppTheme::formatCurrency(shift.activeShift()->expectedCash())
                                        + QStringLiteral(") ≥ seuil (") + AppTheme::formatCurrency(settings.cashDropAlertThreshold())
                                        + QStringLiteral("). Cliquer pour effectuer un retrait.")
                                  : QStringLiteral("Session de caisse ouverte (Cliquer pour gérer la clôture ou les mouvements)");
        const QColor colour = !open ? AppTheme::outcomeColor(AppTheme::Outcome::warning)
                              : alert ? AppTheme::outcomeColor(AppTheme::Outcome::refusal) : AppTheme::outcomeColor(AppTheme::Outcome::success);
        QPushButton* b = button(compact ? QStringLiteral("point_of_sale") : alert ? QStringLiteral("warning") : QString(),
                                compact ? QStringLiteral("●") : alert ? QStringLiteral("Caisse") : QStringLiteral("● Caisse"), tooltip, "hospitality_caisse_shift_pill", [this] { _screen->_openShiftDialog(); });
        b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { color: %1; }").arg(css(colour)));
        return b;
    };
    auto brand = new QLabel(settings.effectiveRestaurantBrandName(), this);
    brand->setObjectName(QStringLiteral("hospitalityBrand"));
    QFont bold = brand->font();
    bold.setBold(true);
    brand->setFont(bold);
    brand->setMaximumWidth(narrow ? 400 : w < 940 ? 66 : w < 1180 ? 84 : w < 1360 ? 156 : 210);
    brand->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    brand->setMinimumWidth(40);
    const QString cashier = h->cart().cashierName();
    auto operatorButton = [&](bool iconOnly) {
        return button(QStringLiteral("person"), iconOnly ? QString() : cashier + QStringLiteral("  ⇄"), QStringLiteral("Changer de serveur ou verrouiller la caisse"), "operatorButton", [this] { _screen->_showLockScreen(false); });
    };
    QPushButton* menu = button(QStringLiteral("menu"), QString(), QStringLiteral("Menu Principal Kavri POS"), "drawerButton", [this] { _screen->_openSideDrawer(); });
    menu->setFixedSize(48, 48);

    if (narrow) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 4, 8, 4);
        auto* first = new QHBoxLayout;
        first->addWidget(menu);
        first->addWidget(brand, 1);
        first->addWidget(operatorButton(true));
        first->addWidget(shiftPill(true));
        column->addLayout(first);
        if (floorPlans) {
            auto* second = new QHBoxLayout;
            segments(second, true);
            column->addLayout(second);
        }
        setFixedHeight(floorPlans ? 104 : 60);
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    setFixedHeight(60);
    row->addWidget(menu);
    row->addWidget(brand);
    row->addWidget(operatorButton(w < 940));
    row->addStretch();
    segments(row, w < 940);
    row->addStretch();
    row->addWidget(shiftPill(false));
}
