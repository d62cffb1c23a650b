// The session dialog's view of a running game: the live card, the amounts of the table and the
// actions on the session (the adjustment and the cancellation ask in billiard_session_questions.cpp).

#include "views/restaurant/billiard_session_dialog.h"

#include <cmath>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/table_transfer_merge_dialog.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

using BilliardLook::boldLabel;
using BilliardLook::kGreen;
using BilliardLook::kOrange;
using BilliardLook::signedAmount;

// Sum of the lines on the table's check other than the running game: articles is a whole count for
// the label, total is the money before formatting.
struct Drinks {
    qint64 articles = 0;
    double total = 0;
};

// What the table's check holds besides the game's own line (an earlier game's time, billed
// already, among it).
Drinks drinksOf(const CartProvider& cart, const BilliardSession& session)
{
    Drinks drinks;
    // A table without an open tab is read as an empty list, so both figures stay at zero and the
    // game alone makes the total.
    const std::optional<OrderTab> tab = cart.findTabForTable(session.tableId);
    for (const CartItem& line : BilliardProvider::withoutTimeOf(session, tab ? tab->items : QList<CartItem>())) {
        // A part quantity counts as a whole article: 0.25 gives 1 and 1.5 gives 2. The 1e-9
        // absorbs floating-point residue, so 3.0000000001 counts as 3 and not 4.
        drinks.articles += static_cast<qint64>(std::ceil(line.quantity - 1e-9));
        // The money uses the true quantity, not the rounded count: 1.5 at 4.00 adds 6.00 while the
        // count goes up by 2.
        drinks.total += line.unitPriceDiscountedTtc() * line.quantity;
    }
    return drinks;
}

} // namespace

// Builds one line of the amounts box and hands its labels back through the pointer arguments,
// empty, for refreshActiveBody() to fill. Object names are made from name: "billiardSession" gives
// "billiardSessionLabel" and "billiardSessionAmount". The row has no parent yet; the layout it is
// added to gives it one.
QWidget* BilliardSessionDialog::_buildAmountRow(const QString& name, QLabel** label, QLabel** amount, QLabel** subtitle)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    *label = boldLabel(QString(), 14, AppTheme::textOf(this), row, "");
    (*label)->setObjectName(name + QStringLiteral("Label"));
    (*label)->setWordWrap(true);
    left->addWidget(*label);
    // Passing a null subtitle leaves the second line out altogether; label and amount are written
    // without such a test and must not be null.
    if (subtitle) {
        *subtitle = new QLabel(row);
        (*subtitle)->setObjectName(name + QStringLiteral("Subtitle"));
        (*subtitle)->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
        left->addWidget(*subtitle);
    }
    line->addLayout(left, 1);
    *amount = boldLabel(QString(), 15, AppTheme::textOf(this), row, "");
    (*amount)->setObjectName(name + QStringLiteral("Amount"));
    (*amount)->setFont(figuresFont((*amount)->font(), 15, true));
    (*amount)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(*amount);
    return row;
}

// Lays out the widgets for a running session and keeps pointers to those whose content moves.
// Their texts stay empty here: refresh() calls refreshActiveBody() right after building. What is
// decided here from the session (billing mode, pause or resume) stays as it is until the body is
// rebuilt, so it must also be part of the key made by shapeOf().
QWidget* BilliardSessionDialog::_buildActiveBody(const RestaurantTable& table, const BilliardSession& session)
{
    Q_UNUSED(table);
    // Created without a parent; the scroll area takes ownership when refresh() passes the body to
    // setWidget().
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("billiardActiveBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    auto* card = new QFrame(body);
    card->setObjectName(QStringLiteral("billiardLiveCard"));
    // Also serves as the sign that an active body exists: refresh() sets it to null before a
    // rebuild and refreshActiveBody() does nothing while it is null.
    _liveCard = card;
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 12, 16, 14);
    inner->setSpacing(4);
    _liveCaption = boldLabel(QString(), 12, readableAccent(_accent), card, "billiardLiveCaption");
    _liveCaption->setAlignment(Qt::AlignCenter);
    _liveFigure = boldLabel(QString(), 40, AppTheme::textOf(this), card, "billiardLiveFigure");
    _liveFigure->setFont(figuresFont(_liveFigure->font(), 40, true));
    _liveFigure->setAlignment(Qt::AlignCenter);
    _liveLine = new QLabel(card);
    _liveLine->setObjectName(QStringLiteral("billiardLiveLine"));
    _liveLine->setAlignment(Qt::AlignCenter);
    _liveLine->setWordWrap(true);
    _liveLine->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(AppTheme::textMutedOf(this))));
    inner->addWidget(_liveCaption);
    inner->addWidget(_liveFigure);
    inner->addWidget(_liveLine);
    // An hourly game has nothing to add by hand, so it gets no control row. A prepaid one gets the
    // two extensions, and the remaining mode gets the game counter.
    if (session.billingMode != BilliardBillingMode::hourly) {
        auto* controls = new QHBoxLayout;
        controls->setSpacing(8);
        if (session.billingMode == BilliardBillingMode::prepaid) {
            QPushButton* plus30 = button(QStringLiteral("+30 min"), QStringLiteral("schedule"), AppTheme::cardOf(this), readableAccent(_accent), "billiardExtend30", 44);
            QPushButton* plus60 = button(QStringLiteral("+1 heure"), QStringLiteral("schedule"), AppTheme::cardOf(this), readableAccent(_accent), "billiardExtend60", 44);
            connect(plus30, &QPushButton::clicked, this, [this] { _handleExtendPrepaid(30); });
            connect(plus60, &QPushButton::clicked, this, [this] { _handleExtendPrepaid(60); });
            controls->addWidget(plus30);
            controls->addWidget(plus60);
        } else {
            // Set only for games billed by count. In the other modes both counter buttons remain
            // null, which is why refreshActiveBody() tests them before use.
            _removeGame = button(QStringLiteral("-1"), QStringLiteral("remove"), AppTheme::cardOf(this), AppTheme::textOf(this), "billiardRemoveGame", 48);
            _removeGame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            _removeGame->setMinimumWidth(80);
            // The text is left empty because it carries the price of a game, which
            // refreshActiveBody() writes.
            _addGame = button(QString(), QStringLiteral("add"), _accent, Qt::white, "billiardAddGame", 48);
            connect(_removeGame, &QPushButton::clicked, this, [this] { _handleAddGame(-1); });
            connect(_addGame, &QPushButton::clicked, this, [this] { _handleAddGame(1); });
            controls->addWidget(_removeGame);
            controls->addWidget(_addGame, 1);
        }
        inner->addSpacing(6);
        inner->addLayout(controls);
    }
    column->addWidget(card);

    auto* amounts = new QFrame(body);
    amounts->setObjectName(QStringLiteral("billiardAmounts"));
    // The id selector keeps the border on this frame and off the labels and the divider inside it.
    amounts->setStyleSheet(QStringLiteral("#billiardAmounts { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* box = new QVBoxLayout(amounts);
    box->setContentsMargins(14, 10, 14, 12);
    box->setSpacing(8);
    box->addWidget(_buildAmountRow(QStringLiteral("billiardSession"), &_sessionLabel, &_sessionAmount, &_sessionSubtitle));
    box->addWidget(_buildAmountRow(QStringLiteral("billiardDrinks"), &_drinksLabel, &_drinksAmount, nullptr));
    auto* divider = new QFrame(amounts);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(this))));
    box->addWidget(divider);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(boldLabel(QStringLiteral("Total table estimé"), 15, AppTheme::textOf(this), amounts, "billiardTotalLabel"), 1);
    _totalAmount = boldLabel(QString(), 24, QColor(kGreen), amounts, "billiardTotalAmount");
    _totalAmount->setFont(figuresFont(_totalAmount->font(), 24, true));
    totalRow->addWidget(_totalAmount);
    box->addLayout(totalRow);
    column->addWidget(amounts);

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    // In a button text a single ampersand marks a shortcut letter; the doubled one shows as one.
    QPushButton* drinks = button(QStringLiteral("Boissons && Café"), QStringLiteral("local_cafe"), QColor::fromRgba(OrderPanelStyle::blue), Qt::white,
                                 "billiardDrinks");
    QPushButton* transfer = button(QStringLiteral("Transférer"), QStringLiteral("swap_horiz"), AppTheme::cardOf(this), AppTheme::textOf(this),
                                   "billiardTransfer");
    connect(drinks, &QPushButton::clicked, this, [this] { _handleOpenTabOnly(); });
    connect(transfer, &QPushButton::clicked, this, [this] { _handleTransfer(); });
    first->addWidget(drinks, 3);
    first->addWidget(transfer, 2);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    // The state is fixed into the button at build time. shapeOf() includes the session status, so
    // pausing or resuming gives another key and the body is rebuilt with the other button.
    const bool paused = session.status == BilliardSessionStatus::paused;
    QPushButton* pause = paused ? button(QStringLiteral("Reprendre"), QStringLiteral("replay"), QColor(kGreen), Qt::white, "billiardResume")
                                : button(QStringLiteral("Pause"), QStringLiteral("pause_circle"), QColor(kOrange), Qt::white, "billiardPause");
    QPushButton* adjust = button(QStringLiteral("Ajuster ±"), QStringLiteral("tune"), AppTheme::cardOf(this), AppTheme::textOf(this), "billiardAdjust");
    QPushButton* cancel = button(QStringLiteral("Annuler"), QStringLiteral("cancel"), QColor::fromRgba(OrderPanelStyle::red), Qt::white,
                                 "billiardCancel");
    // One handler serves both forms of the button; it reads the session again at the click instead
    // of relying on what the button shows.
    connect(pause, &QPushButton::clicked, this, [this] { _handlePauseOrResume(); });
    connect(adjust, &QPushButton::clicked, this, [this] { _handleAdjustAmount(); });
    connect(cancel, &QPushButton::clicked, this, [this] { _handleCancelSession(); });
    second->addWidget(pause);
    second->addWidget(adjust);
    second->addWidget(cancel);
    column->addLayout(second);

    _stopButton = button(QString(), QStringLiteral("point_of_sale"), QColor(kGreen), Qt::white, "billiardStopAndPay", 56);
    connect(_stopButton, &QPushButton::clicked, this, [this] { _handleStopAndCheckout(); });
    column->addWidget(_stopButton);
    column->addStretch();
    return body;
}

// Writes the figures of the running session into the widgets made by _buildActiveBody(). It runs
// on each refresh(), rebuilt body or not. Clock, remaining time and amount are all computed from
// the same now, so they describe one instant.
void BilliardSessionDialog::refreshActiveBody(const RestaurantTable& table, const BilliardSession& session, const QDateTime& now)
{
    Q_UNUSED(table);
    if (!_liveCard)
        return;
    const bool expired = session.isPrepaidExpired(now);
    const QString elapsed = BilliardSession::formatClock(session.elapsedDuration(now));
    const QColor red = QColor::fromRgba(OrderPanelStyle::red);
    switch (session.billingMode) {
    case BilliardBillingMode::prepaid:
        _liveCaption->setText(expired ? QStringLiteral("FORFAIT EXPIRÉ") : QStringLiteral("TEMPS RESTANT (FORFAIT)"));
        // An expired package shows a fixed zero instead of the remaining duration; the line below
        // still gives the full elapsed time, so the overrun can be read there.
        _liveFigure->setText(expired ? QStringLiteral("00:00:00") : BilliardSession::formatClock(session.remainingPrepaidDuration(now)));
        _liveLine->setText(QStringLiteral("Écoulé : ") + elapsed + QStringLiteral(" / Forfait ") + BilliardSession::formatMinutesCompact(session.prepaidMinutes));
        break;
    case BilliardBillingMode::perGame:
        _liveCaption->setText(QStringLiteral("COMPTEUR DE PARTIES"));
        // French keeps the singular below two: 0 and 1 give "PARTIE", 2 gives "PARTIES".
        _liveFigure->setText(QString::number(session.gamesCount) + QStringLiteral(" ")
                             + (session.gamesCount < 2 ? QStringLiteral("PARTIE") : QStringLiteral("PARTIES")));
        _liveLine->setText(QStringLiteral("Durée : ") + elapsed + QStringLiteral(" • ") + AppTheme::formatCurrency(session.perGameRate)
                           + QStringLiteral(" / partie"));
        break;
    case BilliardBillingMode::hourly:
        _liveCaption->setText(QStringLiteral("CHRONOMÈTRE EN DIRECT"));
        // The big figure is the elapsed clock, while the line below gives the billable minutes;
        // these come from separate calculations and need not match.
        _liveFigure->setText(elapsed);
        _liveLine->setText(QStringLiteral("Facturé : ") + BilliardSession::formatMinutesCompact(session.billableMinutes(now)) + QStringLiteral(" • ")
                           + AppTheme::formatCurrency(session.hourlyRate) + QStringLiteral("/h"));
        break;
    }
    // Expiry wins over pause: an expired session that is also paused gets the red border, not the
    // amber one.
    const QString cardStyle = expired ? QStringLiteral("#billiardLiveCard { background: %1; border: 2px solid %2; border-radius: 14px; }")
                                            .arg(colourText(withAlpha(red, 0.08)), colourText(red))
                              : QStringLiteral("#billiardLiveCard { background: %1; border: 2px solid %2; border-radius: 14px; }")
                                    .arg(colourText(withAlpha(_accent, 0.06)),
                                         colourText(session.status == BilliardSessionStatus::paused ? QColor::fromRgba(OrderPanelStyle::amber) : _accent));
    // Setting a style sheet makes Qt work out the widget's style again, so it is skipped while the
    // text of the sheet is unchanged.
    if (_liveCard->styleSheet() != cardStyle)
        _liveCard->setStyleSheet(cardStyle);
    _liveCaption->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(expired ? red : readableAccent(_accent))));
    _liveFigure->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(colourText(expired ? red : AppTheme::textOf(this))));
    // One game is the floor, the same limit _handleAddGame() applies before it asks for
    // permission.
    if (_removeGame)
        _removeGame->setEnabled(session.gamesCount > 1);
    if (_addGame)
        _addGame->setText(QStringLiteral("+1 Partie (+") + AppTheme::formatCurrency(session.perGameRate) + QStringLiteral(")"));

    // Taken once and used for the session row, the table total and the stop button, so the three
    // agree: a game at 12.50 with 6.00 of drinks shows 18.50 in both totals.
    const double amount = session.calculateCurrentAmount(now);
    const Drinks drinks = drinksOf(_holders.cart(), session);
    _sessionLabel->setText(session.buildReceiptLineLabel(now));
    _sessionAmount->setText(AppTheme::formatCurrency(amount));
    // An adjustment below one cent either way counts as none: 0.004 hides the subtitle, -5 shows
    // it with its sign.
    const bool adjusted = std::abs(session.manualAdjustment) >= 0.01;
    _sessionSubtitle->setVisible(adjusted);
    _sessionSubtitle->setText(adjusted ? QStringLiteral("Inclut ajustement ") + signedAmount(session.manualAdjustment) : QString());
    // A single ampersand is right here, unlike on the buttons: a QLabel without a buddy shows it
    // as it stands.
    _drinksLabel->setText(QStringLiteral("Boissons & Café (") + QString::number(drinks.articles) + QStringLiteral(" art.)"));
    _drinksAmount->setText(AppTheme::formatCurrency(drinks.total));
    _totalAmount->setText(AppTheme::formatCurrency(amount + drinks.total));
    _stopButton->setText(QStringLiteral("Arrêter && Encaisser · ") + AppTheme::formatCurrency(amount + drinks.total));
}

// Changes the session through the provider and touches no widget; the dialog listens to
// BilliardProvider::changed for what there is to show.
void BilliardSessionDialog::_handleExtendPrepaid(qint64 minutes)
{
    playClick(this);
    _holders.billiard().extendPrepaid(_table.id, minutes);
}

// Adding games goes straight through; taking one off needs a permission, because it lowers the
// bill.
void BilliardSessionDialog::_handleAddGame(qint64 delta)
{
    if (delta > 0) {
        playSuccess(this);
        _holders.billiard().addGame(_table.id, delta, table());
        return;
    }
    const std::optional<BilliardSession> open = session();
    // Checked again here and not left to the disabled button, whose state dates from the last
    // refresh.
    if (!open || open->gamesCount <= 1)
        return;
    playClick(this);
    // The dialog deletes itself on close, which can happen while the permission is being asked.
    // The guarded pointer turns null in that case.
    QPointer<BilliardSessionDialog> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("RETIRER UNE PARTIE"),
                                                                QStringLiteral("Autorisation requise pour réduire le compteur de parties."),
                                                                QStringLiteral("voidItem"))
                             .has_value();
    // The answer is used only if the dialog still exists, is still open and shows the same game.
    // Without the id check, a permission given for one game could take a unit off the next game
    // started on the table. self must be tested before the member calls.
    if (granted && self && stillOpen() && sameGame(open->id))
        _holders.billiard().addGame(_table.id, delta, table());
}

// Resuming is free, pausing needs a permission because it stops the billed time. The session is
// read at the click, so the branch follows its present state and not the caption of the button.
void BilliardSessionDialog::_handlePauseOrResume()
{
    const std::optional<BilliardSession> open = session();
    if (!open)
        return;
    playClick(this);
    const RestaurantTable shown = table();
    if (open->status == BilliardSessionStatus::paused) {
        _holders.billiard().resumeSession(_table.id, shown);
        return;
    }
    QPointer<BilliardSessionDialog> self(this);
    const std::optional<PosUser> allowedBy = SupervisorAuthDialog::ensurePermission(
        this, QStringLiteral("METTRE EN PAUSE LE CHRONO"),
        QStringLiteral("Autorisation requise pour suspendre le chronomètre de ") + shown.name + QStringLiteral("."), QStringLiteral("voidItem"));
    // The same checks as for removing a game: the session that was paused for must still be the
    // one on the table once the permission is given.
    if (!allowedBy || !self || !stillOpen() || !sameGame(open->id))
        return;
    // The name of the user who allowed the pause goes along with it, not that of whoever is logged
    // in; the table is read afresh after the wait.
    _holders.billiard().pauseSession(_table.id, allowedBy->name, table());
}

void BilliardSessionDialog::_handleTransfer()
{
    playClick(this);
    QPointer<BilliardSessionDialog> self(this);
    {
        // exec() blocks until the transfer is done or dropped. The inner block destroys this child
        // dialog before its parent may be accepted below.
        TableTransferMergeDialog transfer(table(), _holders.restaurant(), this);
        transfer.exec();
    }
    // The game went with the table's order: nothing is left to show here.
    if (self && stillOpen() && !session())
        accept();
}

// Puts the game's line into the cart, closes the dialog, then starts the checkout, in that order:
// the checkout must find the line already there.
void BilliardSessionDialog::_handleStopAndCheckout()
{
    const std::optional<BilliardSession> open = session();
    if (!open) {
        // The game ended elsewhere since the last drawing; the dialog stays open and is only
        // redrawn.
        _redraw.schedule();
        return;
    }
    playSuccess(this);
    const RestaurantTable shown = table();
    // The amount is taken at the tap; the session stays open until the sale is paid.
    _holders.billiard().syncSessionLineIntoCart(shown, _floorName);
    // Copied before accept(): closing leads to the deletion of the dialog, and its members must
    // not be relied on after that. shown is a local copy for the same reason.
    const TableAction checkout = _onCheckout;
    accept();
    if (checkout)
        checkout(shown);
}
