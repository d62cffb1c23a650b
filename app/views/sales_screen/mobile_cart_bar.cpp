/*
 * Builds the two-button cart bar for the active ticket and the modal sheet that shows the whole
 * ticket. The cart provider's changed signal leads to scheduleRebuild and on to the deferred
 * redraw member, whose callback runs rebuild. That deletes both buttons and makes new ones from
 * the current tab, total and settings. No cart data is kept between rebuilds, so the click
 * handlers ask the screen for its holders again when they run.
 */
#include "views/sales_screen/mobile_cart_bar.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/sound_service.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/material_icons.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/sales_screen/retail_top_bar.h"
#include "views/sales_screen/sales_screen.h"
#include "views/sales_screen/sales_screen_panes.h"
#include "views/restaurant/widgets/restaurant_order_panel.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/pos_dialog_shell.h"

MobileCartBar::MobileCartBar(SalesScreen* screen, QWidget* parent)
    : QWidget(parent)
    , _screen(screen)
{
    setObjectName(QStringLiteral("mobile_pos_cart_bar"));
    setFixedHeight(64);
    // Without holders nothing is connected and the rebuild below returns at once, so the bar stays
    // empty.
    if (RootHolders* h = screen->holders())
        connect(&h->cart(), &CartProvider::changed, this, &MobileCartBar::scheduleRebuild);
    rebuild();
}

// In hospitality, a table named " T4 " gives "T4" and a blank name falls back to the title; a call
// number 12 gives "#12". In retail only the title counts.
QString MobileCartBar::chipText(const QString& title, bool hospitality, bool isTable, const QString& tableName, const QString& callNumber)
{
    if (!hospitality)
        return RetailTopBar::chipTitle(title, true);
    if (isTable)
        return tableName.trimmed().isEmpty() ? title : tableName.trimmed();
    return callNumber.trimmed().isEmpty() ? QStringLiteral("Comptoir") : QStringLiteral("#") + callNumber.trimmed();
}

void MobileCartBar::scheduleRebuild()
{
    _redraw.schedule();
}

void MobileCartBar::rebuild()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    QLayout* old = layout();
    // Direct children only, because each one deletes its own descendants. Both the children and
    // the old layout must go before the new row is made, as a widget accepts one layout at a time.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete old;
    CartProvider& cart = h->cart();
    const OrderTab& tab = cart.activeTab();
    const bool hospitality = h->settings().posOperatingMode() != PosOperatingMode::supermarket && h->settings().isHospitalityMode();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    auto* summary = new QPushButton(this);
    summary->setObjectName(QStringLiteral("mobileCartSummary"));
    summary->setFlat(true);
    const QString icon = hospitality ? (tab.isTableOrder() ? QStringLiteral("table_restaurant") : QStringLiteral("shopping_bag")) : QStringLiteral("receipt");
    // Only the title is elided, to 68 pixels in the button's font, so a long table name can't
    // crowd out the article count and total.
    const QString chip = summary->fontMetrics().elidedText(
        chipText(tab.title, hospitality, tab.isTableOrder(), tab.tableName.value_or(QString()), tab.callNumber.value_or(QString())), Qt::ElideRight, 68);
    summary->setIcon(glyphIcon(icon, AppTheme::textMutedOf(this), 20));
    summary->setIconSize(QSize(20, 20));
    summary->setText(chip + QStringLiteral("   ") + QString::number(cart.itemCount()) + QStringLiteral(" art. · ")
                     + AppTheme::formatCurrency(cart.totalTtc()) + QStringLiteral("  ▴"));
    summary->setMinimumHeight(48);
    connect(summary, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        openCartSheet();
    });
    row->addWidget(summary, 1);
    auto* pay = new QPushButton(QStringLiteral("Encaisser"), this);
    pay->setObjectName(QStringLiteral("mobile_pos_pay_btn"));
    pay->setProperty("filled", true);
    pay->setMinimumHeight(48);
    connect(pay, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        RootHolders* holders = _screen->holders();
        // Judged at click time: a ticket with items goes to checkout, an empty one opens the sheet
        // instead.
        if (holders && !holders->cart().activeTab().items.isEmpty())
            _screen->_triggerCheckout();
        else
            openCartSheet();
    });
    row->addWidget(pay);
}

void MobileCartBar::openCartSheet()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    const bool hospitality = h->settings().posOperatingMode() != PosOperatingMode::supermarket && h->settings().isHospitalityMode();
    // 90 percent of the window, held between 300 and 920: a height of 800 gives 720, 1200 gives
    // 1080 and is cut to 920.
    const int height = std::clamp(int(_screen->window()->height() * 0.9), 300, 920);
    PosDialogShell sheet({hospitality ? QStringLiteral("Commande en cours") : QStringLiteral("Panier & Ticket"), QString(),
                          QStringLiteral("shopping_cart"), AppTheme::accentBlueOf(this), 760, height, true},
                         _screen->window());
    sheet.setObjectName(QStringLiteral("mobile_pos_cart_sheet"));
    // exec runs a nested event loop during which either object may go away. A QPointer then turns
    // null, so the callbacks test it before use.
    QPointer<SalesScreen> screen(_screen);
    QPointer<PosDialogShell> guard(&sheet);
    auto showParked = [screen, guard] {
        if (guard)
            guard->accept();
        // Posted to the event loop so that this callback returns before the next dialog opens.
        if (screen)
            QTimer::singleShot(0, screen, [screen] {
                if (screen)
                    screen->_showParkedOrdersDialog();
            });
    };
    if (hospitality) {
        sheet.setBody(new RestaurantOrderPanel(showParked, [screen, guard] {
            if (guard)
                guard->accept();
            if (screen)
                QTimer::singleShot(0, screen, [screen] {
                    // Checked again when the timer fires; without a floor plan workspace the
                    // button just closes the sheet.
                    RootHolders* holders = screen ? screen->holders() : nullptr;
                    if (holders && holders->settings().hasFloorPlanWorkspace())
                        screen->setShowFloorPlan(true);
                });
        }));
    } else {
        sheet.setBody(new CartPanel(showParked));
    }
    SalesScreenPanes::wireAll(&sheet);
    sheet.setMinimumHeight(std::min(height, _screen->window()->height() - 16));
    if (auto* close = sheet.findChild<QWidget*>(QStringLiteral("posDialogShellClose")))
        close->setToolTip(QStringLiteral("Fermer le panier"));
    sheet.exec();
}
