/*
 * Shows how many kitchen tickets are still open as a button, and opens a modal sheet in which each
 * ticket can be handed to the customer. Both views derive from the kitchen provider's active
 * orders, filtered by the same function, so their counts agree. The provider's change signal
 * drives both: it restyles or hides the button and rebuilds the sheet's cards while the sheet is
 * open. Handing over goes back through the provider or the database, and a reload follows a direct
 * database write.
 */
#include "views/sales_screen/kitchen_queue_pill.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/kitchen_store.h"
#include "core/services/sound_service.h"
#include "models/kitchen_enums.h"
#include "providers/kitchen_display_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/sales_screen/sales_screen.h"
#include "views/widgets/pos_dialog_shell.h"

namespace {

// The alpha must be part of the text: QColor::name() without a format gives #RRGGBB, which would
// turn the pale tints below into solid fills.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// Takes the colour by value, so the caller's colour keeps its full opacity for text and border.
QColor tinted(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

// Keeps the incoming order, so tickets appear in the sheet in the provider's order within each
// section.
QList<KitchenOrder> KitchenQueuePill::queueOf(const QList<KitchenOrder>& active)
{
    QList<KitchenOrder> queue;
    for (const KitchenOrder& ticket : active)
        if (!ticket.isVoidNotice)
            queue << ticket;
    return queue;
}

// The order type is tested first and the table is the fallback, so a takeaway ticket that also
// carries a table name is still titled by its number: takeaway with number " 12 " gives "À
// Emporter 12".
QString KitchenQueuePill::formatKitchenOrderTitle(const KitchenOrder& ticket)
{
    const QString n = ticket.orderNumber.trimmed();
    if (ticket.orderType == u"takeaway")
        return QStringLiteral("À Emporter ") + n;
    if (ticket.orderType == u"delivery")
        return QStringLiteral("Livraison ") + n;
    if (ticket.orderType == u"kiosk")
        return QStringLiteral("Borne ") + n;
    if (ticket.isDineInCounter())
        return QStringLiteral("Sur Place ") + n;
    // Name and id are optional and may be blank, hence the trim before the emptiness tests. A name
    // of spaces with id "7" gives "Table 7"; with both blank, the order number stands in.
    const QString name = ticket.tableName.value_or(QString()).trimmed();
    const QString id = ticket.tableId.value_or(QString()).trimmed();
    return QStringLiteral("Table ") + (!name.isEmpty() ? name : !id.isEmpty() ? id : n);
}

// The tolerance absorbs floating-point residue: 2.9999999 is within 0.000001 of 3 and prints "3",
// while 1.5 prints "1.5". Other fractions are rounded to one decimal, so 1.26 shows as "1.3".
QString KitchenQueuePill::quantityText(double quantity)
{
    if (std::abs(quantity - std::round(quantity)) <= 0.000001)
        return QString::number(qint64(std::llround(quantity)));
    return QString::number(quantity, 'f', 1);
}

// The branch follows the status held in the ticket passed in, which is the state its card was
// drawn from; nothing is read again from the database first.
void KitchenQueuePill::markKitchenOrderHandedOver(KdsProvider& kds, PosDatabase& db, const KitchenOrder& ticket)
{
    SoundService::instance().playSuccess();
    // A write that fails leaves the ticket on the sheet as the kitchen display holds it.
    try {
        // A ready ticket takes the provider's own step and returns at once, so neither the direct
        // write nor the reload below runs for it.
        if (ticket.status == KitchenStatus::ready) {
            kds._advanceOrderStatus(ticket);
            return;
        }
        // The lines and the ticket in one write: refused, none of them is marked served.
        KitchenStore::KitchenTicketStatusChange change;
        // Lines already served or cancelled are left out, so a cancelled line is not turned into a
        // served one. With one cancelled, one served and two open lines, only the two open ones
        // are listed, and the ticket itself is set to served.
        change.orderId = ticket.id;
        for (const KitchenOrderItem& line : ticket.items)
            if (line.status != KitchenStatus::served && line.status != KitchenStatus::cancelled)
                change.lines.append({ line.id, KitchenStatus::served });
        change.orderStatus = KitchenStatus::served;
        db.kitchen().applyKitchenTicketStatusChange(change);
    } catch (const std::exception& error) {
        kDebug("SalesScreen") << "kitchen hand-over error:" << error.what();
        return;
    }
    // The write above went straight to the database, past the provider, so its orders have to be
    // loaded again for the change to reach the views.
    kds.loadOrders(true);
}

KitchenQueuePill::KitchenQueuePill(SalesScreen* screen, bool compact, bool tight, QWidget* parent)
    : QPushButton(parent)
    , _screen(screen)
    , _compact(compact)
    , _tight(tight)
{
    setObjectName(QStringLiteral("sales_active_kitchen_queue_pill"));
    setMinimumHeight(compact ? 44 : 48);
    setAutoDefault(false);
    // Without holders there is no provider to follow, and refresh() then hides the button. The
    // button is the connection's context object, so the link ends when it is destroyed.
    if (RootHolders* h = screen->holders())
        connect(&h->kds(), &KdsProvider::changed, this, &KitchenQueuePill::refresh);
    connect(this, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        openSheet();
    });
    refresh();
}

// Recomputes everything from current state, so it can run any number of times. Visibility is
// settled first, then the text, then the colours, where ready tickets take precedence over merely
// active ones.
void KitchenQueuePill::refresh()
{
    RootHolders* h = _screen->holders();
    if (!h || !h->settings().isHospitalityMode()) {
        hide();
        return;
    }
    const QList<KitchenOrder> queue = queueOf(h->kds().activeOrders());
    const int n = int(queue.size());
    int r = 0;
    for (const KitchenOrder& t : queue)
        r += t.status == KitchenStatus::ready ? 1 : 0;
    // An empty queue hides the button except in the pay-first fast-food mode, where it stays
    // visible with a count of 0 and the neutral card colours.
    if (n == 0 && !h->settings().payFirstFastFoodMode()) {
        hide();
        return;
    }
    show();
    const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
    const QColor orange = AppTheme::outcomeColor(AppTheme::Outcome::warning);
    const QColor blue = AppTheme::accentBlueOf(this);
    // The number is the whole queue, not the ready part: five tickets with two ready show "Cuisine
    // (5)", or "(5)" when tight, in green, and the two appear only in the tooltip.
    setText(_tight ? QStringLiteral("(") + QString::number(n) + QStringLiteral(")") : QStringLiteral("Cuisine (") + QString::number(n) + QStringLiteral(")"));
    if (r >= 1) {
        setIcon(glyphIcon(QStringLiteral("notifications_active"), green, 20));
        setIconSize(QSize(20, 20));
        setToolTip(QString::number(r) + QStringLiteral(" commande(s) prête(s) à remettre au client (") + QString::number(n)
                   + QStringLiteral(" active(s) en cuisine)"));
        setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1.4px solid %1; border-radius: 10px; padding: 0 10px; font-weight: bold; }")
                          .arg(css(green), css(tinted(green, 0.12))));
    } else {
        setIcon(glyphIcon(QStringLiteral("soup_kitchen"), n >= 1 ? orange : blue, 20));
        setIconSize(QSize(20, 20));
        setToolTip(QStringLiteral("Commandes actives en cuisine (") + QString::number(n) + QStringLiteral(") — Cliquer pour suivre ou remettre au client"));
        setStyleSheet(n >= 1 ? QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %1; border-radius: 10px; padding: 0 10px; }")
                                   .arg(css(orange), css(tinted(orange, 0.12)))
                             : QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 10px; padding: 0 10px; }")
                                   .arg(css(AppTheme::cardOf(this)), css(AppTheme::borderOf(this))));
    }
}

// Blocks in exec() until the sheet is closed. What the sheet needs is taken into local references
// first, because this button may be deleted meanwhile; nothing after that point may touch a member
// of it.
void KitchenQueuePill::openSheet()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    KdsProvider& kds = h->kds();
    PosDatabase& db = h->database();
    const SettingsProvider& settings = h->settings();
    // The parent is the top-level window rather than this button, so deleting the button does not
    // take the open sheet with it. The height argument follows the window: 1000 high gives 820.
    PosDialogShell sheet({QStringLiteral("Suivi Cuisine & Retrait"), QString(), QStringLiteral("soup_kitchen"), AppTheme::accentOrangeOf(this), 640,
                          int(_screen->window()->height() * 0.82), true},
                         _screen->window());
    sheet.setObjectName(QStringLiteral("kitchenQueueSheet"));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(320);
    sheet.setBody(scroll);
    // The sheet draws with its own colours and never with the pill's: the bar below may be
    // rebuilt while it is open (a table, the cart, the scale changed), the pill deleted with it.
    auto fill = [&sheet, scroll, &kds, &db, &settings] {
        // Each run reads the provider again and splits the queue in two: whatever is not ready
        // counts as in preparation, so the two sections together always add up to the number in
        // the title.
        const QList<KitchenOrder> queue = queueOf(kds.activeOrders());
        QList<KitchenOrder> ready;
        QList<KitchenOrder> cooking;
        for (const KitchenOrder& t : queue)
            (t.status == KitchenStatus::ready ? ready : cooking) << t;
        sheet.setWindowTitle(QStringLiteral("Suivi Cuisine & Retrait (") + QString::number(queue.size()) + QStringLiteral(")"));
        if (auto* title = sheet.findChild<QLabel*>(QStringLiteral("posDialogShellTitle")))
            title->setText(sheet.windowTitle());
        if (auto* subtitle = sheet.findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"))) {
            subtitle->setText(QString::number(ready.size()) + QStringLiteral(" prêt(s) à retirer · ") + QString::number(cooking.size())
                              + QStringLiteral(" en préparation"));
            subtitle->show();
        }
        // The content is built anew on each run instead of being updated card by card, so no card
        // can keep the state of an earlier run.
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        if (queue.isEmpty()) {
            auto* empty = new QLabel(QStringLiteral("✔ Aucune commande en attente en cuisine."));
            empty->setObjectName(QStringLiteral("kitchenQueueEmpty"));
            empty->setAlignment(Qt::AlignCenter);
            column->addWidget(empty);
        }
        auto section = [&](const QString& heading, const QList<KitchenOrder>& tickets, bool isReady) {
            if (tickets.isEmpty())
                return;
            // Here h is the heading label, not the holders of the enclosing method.
            auto* h = new QLabel(heading + QStringLiteral(" (") + QString::number(tickets.size()) + QStringLiteral(")"));
            QFont bold = h->font();
            bold.setBold(true);
            h->setFont(bold);
            column->addWidget(h);
            for (const KitchenOrder& t : tickets) {
                auto* card = new QFrame;
                card->setObjectName(QStringLiteral("kitchenQueueCard"));
                const QColor border = isReady ? AppTheme::outcomeColor(AppTheme::Outcome::success) : AppTheme::borderOf(&sheet);
                // The rule is bound to the card's object name so that the border does not spread
                // to the labels and the button inside it.
                card->setStyleSheet(QStringLiteral("#kitchenQueueCard { border: %1px solid %2; border-radius: 10px; }").arg(isReady ? 2 : 1).arg(css(border)));
                auto* cardRow = new QHBoxLayout(card);
                auto* texts = new QVBoxLayout;
                QString title = formatKitchenOrderTitle(t);
                // The paid mark depends on the setting, but an unpaid ticket is flagged whatever
                // the setting says; a paid one with the setting off gets no suffix.
                if (t.isPaid && settings.showPaidBadgeOnKds())
                    title += QStringLiteral("   PAYÉ");
                else if (!t.isPaid)
                    title += QStringLiteral("   En attente règlement");
                auto* titleLabel = new QLabel(title);
                titleLabel->setFont(bold);
                texts->addWidget(titleLabel);
                texts->addWidget(new QLabel(QString::number(t.elapsedMinutes()) + QStringLiteral(" min · ") + kitchenStationDisplayName(t.resolvedStation())));
                QStringList lines;
                for (const KitchenOrderItem& line : t.items)
                    lines << quantityText(line.quantity) + QStringLiteral("x ") + line.productLabel;
                if (!lines.isEmpty()) {
                    auto* l = new QLabel(lines.join(QStringLiteral(" · ")));
                    l->setWordWrap(true);
                    // Caps the wrapped text at about two lines so a large order cannot stretch its
                    // card: with a line spacing of 16 the limit is 36 pixels, and further lines
                    // are cut off.
                    l->setMaximumHeight(l->fontMetrics().lineSpacing() * 2 + 4);
                    texts->addWidget(l);
                }
                cardRow->addLayout(texts, 1);
                auto* handOver = new QPushButton(QStringLiteral("Remis au client"));
                handOver->setObjectName(QStringLiteral("kitchen_queue_handover_") + t.id);
                handOver->setMinimumHeight(48);
                // In a dialog, push buttons are auto-default unless told otherwise, and Enter
                // could then hand over a ticket nobody tapped.
                handOver->setAutoDefault(false);
                handOver->setProperty("filled", isReady);
                // The click comes after this run has ended and its lists are gone, so the handler
                // needs its own copy; capturing t by reference would dangle.
                const KitchenOrder ticket = t;
                connect(handOver, &QPushButton::clicked, &sheet, [&kds, &db, ticket] { markKitchenOrderHandedOver(kds, db, ticket); });
                cardRow->addWidget(handOver);
                column->addWidget(card);
            }
        };
        section(QStringLiteral("PRÊT À RETIRER"), ready, true);
        section(QStringLiteral("EN PRÉPARATION"), cooking, false);
        // Takes up the spare height, so a few cards stay together at the top.
        column->addStretch();
        // Drawn again at every change of the kitchen and every 15 seconds: the cards stay where
        // the cashier scrolled them, or "Remis au client" lands on the ticket now in that place
        // (served and gone from the kitchen while the one meant is still waiting).
        const int scrolled = scroll->verticalScrollBar()->value();
        scroll->setWidget(inner);
        scroll->verticalScrollBar()->setValue(scrolled);
    };
    // The first fill happens before exec(), so the sheet opens with its cards already in place
    // instead of waiting for a change signal.
    fill();
    const QMetaObject::Connection follow = connect(&kds, &KdsProvider::changed, &sheet, [&fill] { fill(); });
    sheet.exec();
    // The handler refers to fill, a local that is destroyed before the sheet, so the link is cut
    // here while both still exist.
    disconnect(follow);
}
