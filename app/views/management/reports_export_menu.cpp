/*
 * Builds the export drop-down of a toolbar button and ties the button's state to the exporter.
 * Picking an entry only hands its key to the caller's callback; nothing here starts an export.
 */
#include "views/management/reports_export_menu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "config/app_theme.h"
#include "views/management/reports_export.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"
#include "views/widgets/payment/button_progress_ring.h"

namespace ReportsExportMenu {

// Meant for one call per button: each call adds another menu, another ring and another copy of the
// style rules. The menu is a child of the button and goes with it.
void attach(QPushButton* button, ReportsExport& exporter, bool respectAnalyticsPeriod, std::function<void(const QString& key)> choose)
{
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("accountingExportsMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu { font-size: 15px; padding: 6px; } QMenu::item { padding: 12px 24px 12px 12px; }"));
    const QList<std::tuple<QString, QString, QString>> entries = {
        {QStringLiteral("sales_tva"), QStringLiteral("Journal Ventes & TVA (.csv)"), QStringLiteral("receipt_long")},
        {QStringLiteral("z_reports"), QStringLiteral("Archive Clôtures Z (.csv)"), QStringLiteral("history")},
        {QStringLiteral("stock_valuation"), QStringLiteral("Valorisation Stock (.csv)"), QStringLiteral("inventory_2")},
        {QStringLiteral("customer_balances"), QStringLiteral("Soldes & Fidélité Clients (.csv)"), QStringLiteral("group")},
    };
    const QColor tint = AppTheme::accentBlueOf(button);
    // Captures by value, because the connections outlive this call and its parameters.
    const auto add = [menu, tint, choose](const QString& key, const QString& text, const QString& icon) {
        // A single "&" would mark a shortcut and be eaten ("Journal Ventes  TVA").
        QAction* action = menu->addAction(glyphIcon(icon, tint, 20), literalAmpersands(text));
        action->setData(key);
        QObject::connect(action, &QAction::triggered, menu, [choose, key] { choose(key); });
    };
    for (const auto& [key, text, icon] : entries)
        add(key, text, icon);
    if (respectAnalyticsPeriod) {
        menu->addSeparator();
        add(QStringLiteral("bi_summary"), QStringLiteral("Synthèse BI & Marges (.csv)"), QStringLiteral("summarize"));
    }
    button->setMenu(menu);
    // Appended to the button's own style sheet rather than replacing it; the padding leaves room
    // for the arrow.
    button->setStyleSheet(button->styleSheet()
                          + QStringLiteral("QPushButton { padding-right: 30px; } QPushButton::menu-indicator { subcontrol-origin: padding;"
                                           " subcontrol-position: right center; right: 10px; }"));

    auto* ring = new ButtonProgressRing(button, AppTheme::accentBlueOf(button));
    // The exporter is held by reference and must be alive whenever this runs. With the button as
    // context, the connection ends when the button goes.
    const auto follow = [button, ring, &exporter] {
        button->setEnabled(!exporter.isExporting());
        ring->setRunning(exporter.isExporting());
    };
    QObject::connect(&exporter, &ReportsExport::exportingChanged, button, follow);
    // Run once by hand, since an export may already be under way when this button is created and
    // no signal would announce it.
    follow();
}

} // namespace ReportsExportMenu
