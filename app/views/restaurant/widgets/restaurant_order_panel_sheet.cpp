// The sheet of further order actions behind the order panel's "Plus".

#include "views/restaurant/widgets/restaurant_order_panel.h"

#include <functional>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/table_transfer_merge_dialog.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/cell_mirror.h"

using namespace CartViews;

namespace {

// An empty onPressed is the one sign that an entry is not available: sheetButton() fades and
// disables it, and addRows leaves it unconnected. When destructive is set, its red wins over any
// accent.
struct SheetEntry {
    QString icon;
    QString label;
    const char* name;
    std::function<void()> onPressed; // none: shown faded, not enabled
    std::optional<QColor> accent;
    bool destructive = false;
};

// One row of the sheet: an icon, the label and a chevron, 52 high.
QPushButton* sheetButton(QWidget* parent, const SheetEntry& entry)
{
    const QColor red = QColor::fromRgba(OrderPanelStyle::red);
    // Icon, text and chevron share one ink: red for a destructive entry, else its accent, else the
    // theme's text colour.
    const QColor ink = entry.destructive ? red : entry.accent.value_or(AppTheme::textOf(parent));
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setText(entry.label);
    // The glyph is painted into a pixmap, so the stylesheet's disabled colour cannot reach it; a
    // row without action gets its faded ink here.
    button->setIcon(glyphIcon(entry.icon, entry.onPressed ? ink : withAlpha(ink, 0.4), 20));
    button->setIconSize(QSize(20, 20));
    button->setMinimumHeight(52);
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(bool(entry.onPressed));
    // The red wash marks a destructive row that can be pressed; a disabled one keeps the plain
    // card ground.
    const QColor ground = entry.destructive && entry.onPressed ? withAlpha(red, 0.08) : AppTheme::cardOf(parent);
    // The 40 px of padding at the right hold the chevron laid over the button: 20 for the glyph
    // and 10 for the row's margin, which leaves 10 between it and a long label.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 0 40px 0 14px;"
                                         " text-align: left; font-weight: 600; }"
                                         "QPushButton:disabled { color: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; }")
                              .arg(colourText(ground), colourText(ink), colourText(AppTheme::borderOf(parent)), colourText(withAlpha(ink, 0.4)),
                                   colourText(AppTheme::accentBlueOf(parent))));
    auto* chevron = iconLabel(CellMirror::along(QStringLiteral("chevron_right"), button->layoutDirection()), 20, withAlpha(ink, entry.onPressed ? 0.7 : 0.3), button);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 10, 0);
    row->addStretch();
    row->addWidget(chevron);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

} // namespace

// Collects the rows that fit the active check, shows them in a modal sheet and runs the picked
// action after the sheet has closed. A dismissed sheet changes nothing.
void RestaurantOrderPanel::_showMoreOrderActionsDialog()
{
    if (!_cart)
        return;
    // A copy, since the cart can move on while the sheet is open; its id is compared again before
    // the action runs.
    const OrderTab tab = _cart->activeTab();
    const bool empty = tab.items.isEmpty();
    const bool hasTable = tab.isTableOrder();
    PosDialogShell sheet({QStringLiteral("Actions sur la commande"), QString(), QStringLiteral("menu"), AppTheme::accentBlueOf(this), 400,
                          std::nullopt, true},
                         window());
    sheet.setObjectName(QStringLiteral("orderPanelActionsSheet"));
    // Each entry closes the sheet first, then acts on the check the sheet was opened for.
    std::function<void()> chosen;
    // Wraps an action so that a press stores it in chosen and accepts the sheet instead of running
    // it. Sheet and chosen are captured by reference, so the wrapper may be called only while this
    // method is running; the action itself is copied.
    auto then = [&](std::function<void()> action) -> std::function<void()> {
        return [&sheet, &chosen, action] {
            chosen = action;
            sheet.accept();
        };
    };
    QList<SheetEntry> entries;
    // On an empty check the discount stays visible but faded, while the entry that parks the check
    // is left out altogether.
    entries.append({QStringLiteral("percent"), QStringLiteral("Remise globale"), "orderActionDiscount",
                    empty ? std::function<void()>() : then([this] { _showGlobalDiscountDialog(); }), AppTheme::accentBlueOf(this)});
    if (!empty)
        entries.append({QStringLiteral("pause_circle"), QStringLiteral("Mettre en attente"), "orderActionPark", then([this] { _showParkDialog(); }),
                        std::nullopt});
    entries.append({QStringLiteral("history"), QStringLiteral("Commandes en attente"), "orderActionParkedList", then([this] {
                        if (_onOpenParkedOrders)
                            _onOpenParkedOrders();
                    }),
                    std::nullopt});
    // The table selection is dropped before the counter check opens, so the new order does not
    // start with a table still selected. Fast food mode starts it as takeaway, otherwise as
    // dineIn.
    entries.append({QStringLiteral("add"), QStringLiteral("Nouvelle commande directe"), "orderActionNewCounter", then([this] {
                        _restaurant->selectTable(std::nullopt);
                        _cart->openOrSwitchToCounterTab(_settings->isFastFoodMode() ? QStringLiteral("takeaway") : QStringLiteral("dineIn"), true);
                    }),
                    std::nullopt});
    if (hasTable) {
        // A table the floor plan no longer holds cannot be moved: the entry stays faded.
        const std::optional<RestaurantTable> source = _restaurant ? _restaurant->findTableById(*tab.tableId) : std::nullopt;
        // The id and the table found now are both captured by value. If the table is gone from the
        // provider when the action runs, the dialog gets this earlier copy.
        entries.append({QStringLiteral("compare_arrows"), QStringLiteral("Transférer / Fusionner la table"), "orderActionTransfer",
                        source ? then([this, tableId = *tab.tableId, source] {
                            // The table as it stands once the sheet is closed.
                            TableTransferMergeDialog dialog(_restaurant->findTableById(tableId).value_or(*source), *_restaurant, window());
                            dialog.exec();
                        })
                               : std::function<void()>(),
                        QColor(0xFF0D9488)});
    }
    // Kept in a list of their own so that they land below the divider, away from the everyday
    // actions.
    QList<SheetEntry> destructive;
    if (hasTable)
        destructive.append({QStringLiteral("auto_awesome"), freeTableLabel(tableShortName(tab.tableName.value_or(tab.title))), "orderActionFreeTable",
                            then([this, tab] { _handleFreeCurrentTable(tab); }), std::nullopt, true});
    destructive.append({QStringLiteral("delete"), QStringLiteral("Vider la commande"), "orderActionVoid",
                        empty ? std::function<void()>() : then([this] { _handleVoidOrder(); }), std::nullopt, true});

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);
    const auto addRows = [&](const QList<SheetEntry>& rows) {
        for (const SheetEntry& entry : rows) {
            QPushButton* button = sheetButton(body, entry);
            // The sheet is the connection's context, so the handler, which refers to the sheet,
            // cannot be called after it is destroyed.
            if (entry.onPressed)
                connect(button, &QPushButton::clicked, &sheet, entry.onPressed);
            column->addWidget(button);
        }
    };
    addRows(entries);
    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(this))));
    column->addWidget(divider);
    addRows(destructive);
    sheet.setBody(body);
    QPointer<RestaurantOrderPanel> self(this);
    // The panel may be destroyed or hidden, or another check may come to the front, while the
    // sheet is open. The guarded pointer is tested first because the tests after it use members of
    // the panel.
    const bool accepted = sheet.exec() == QDialog::Accepted;
    if (!accepted || !chosen || !self || !stillShown() || !sameTicketAfterDialog(this, *_cart, tab.id))
        return;
    // Run after exec() has returned, so a dialog opened by the action does not stack on the sheet.
    chosen();
}
