// Sending the active check to the kitchen and firing the held courses.

#include "views/restaurant/widgets/restaurant_order_panel.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/hospitality_tokens.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/restaurant/table_action_dialog.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"

using namespace CartViews;

namespace {

// Turns a tap into calls on the cart, which produces the kitchen orders; the code here decides
// what to send, asks the cashier where needed and reports the outcome as a notice. The two tap
// handlers share one busy flag, so neither starts while the other is working. Both follow the same
// path: settle the choice, check after any dialog that the panel and the ticket are still the
// same, call the cart, show the result, then clear the flag and refresh. The dialogs run their own
// event loop, during which the panel can be deleted, hence the QPointer checks after them.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Rounds a quantity up to whole articles for the counts on the buttons: 1.5 gives 2 and 0.25 gives
// 1. The tiny subtraction absorbs floating-point noise, so 2.0000000001 stays 2 instead of
// becoming 3.
qint64 wholeUp(double quantity)
{
    return qint64(std::ceil(quantity - 1e-9));
}

// A yes-or-no question of the kitchen send; closing it any other way answers no.
bool askKitchenQuestion(QWidget* context, const QString& title, const QString& icon, const QColor& accent, const QString& text,
                        const QString& confirm, const QString& confirmIcon, const char* name)
{
    PosDialogShell dialog({title, QString(), icon, accent, 460, std::nullopt, true}, context->window());
    dialog.setObjectName(QString::fromLatin1(name));
    auto* body = new QLabel(text);
    body->setObjectName(QStringLiteral("kitchenQuestionText"));
    body->setWordWrap(true);
    body->setContentsMargins(16, 12, 16, 12); // the title's indent
    dialog.setBody(body);
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->addStretch();
    QPushButton* cancel = OrderPanelStyle::footerButton(footer, QStringLiteral("Annuler"), "kitchenQuestionCancel");
    styleButton(cancel, AppTheme::cardOf(context), AppTheme::textOf(context), 44, AppTheme::borderOf(context));
    QPushButton* yes = OrderPanelStyle::footerButton(footer, confirm, "kitchenQuestionConfirm");
    yes->setIcon(glyphIcon(confirmIcon, Qt::white, 18));
    styleButton(yes, accent, Qt::white, 44, std::nullopt, true);
    row->addWidget(cancel);
    row->addWidget(yes);
    dialog.setFooter(footer);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Room for the bold caption and the icon that the style sheet adds.
    QFont bold = yes->font();
    // The width is measured on a bold copy of the font, because a bold caption is wider than the
    // plain one the button reports here. A 100-pixel caption gives 164; short captions stop at the
    // floor of 120.
    bold.setBold(true);
    yes->setMinimumWidth(std::max(120, QFontMetrics(bold).horizontalAdvance(confirm) + 64));
    // Default and focused, so the Enter key confirms the question.
    yes->setDefault(true);
    yes->setFocus();
    return dialog.exec() == QDialog::Accepted;
}

// The course sheet: a course's stored name, "__ALL__", or none.
std::optional<QString> askCourseToFire(QWidget* context, const QList<CourseType>& courses, const QList<CartItem>& held)
{
    const QColor violet = rgb(OrderPanelStyle::violet);
    PosDialogShell dialog({QStringLiteral("Réclamer la suite en cuisine"), QString(), QStringLiteral("local_fire_department"), violet, 460,
                           std::nullopt, true},
                          context->window());
    dialog.setObjectName(QStringLiteral("orderPanelCourseSheet"));
    // Filled by the button handlers through a reference. That holds because exec() below blocks
    // until the sheet closes, so this local outlives every click.
    std::optional<QString> answer;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setSpacing(8);
    // Each line is rounded up on its own before adding, so two lines of 0.5 count as 2 articles,
    // not 1. The per-course counts below use the same rule, which keeps their sum equal to this
    // total.
    qint64 all = 0;
    for (const CartItem& line : held)
        all += wholeUp(line.quantity);
    for (const CourseType course : courses) {
        qint64 count = 0;
        for (const CartItem& line : held)
            if (line.course == course)
                count += wholeUp(line.quantity);
        const OrderPanelStyle::Course look = OrderPanelStyle::course(course);
        auto* button = new QPushButton(QStringLiteral("Réclamer ") + look.displayName + QStringLiteral(" (") + QString::number(count)
                                           + QStringLiteral(" art.)"),
                                       body);
        button->setObjectName(QStringLiteral("orderPanelFire_") + enumName(course));
        button->setIcon(glyphIcon(look.icon, Qt::white, 20));
        styleButton(button, rgb(look.colour), Qt::white, 50, std::nullopt, true);
        // The caller turns this text back into a course with courseTypeFromString, so it must be
        // the enum name and not the translated caption. It is captured by value since the loop
        // variable is gone when the click comes.
        const QString stored = enumName(course);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &answer, stored] {
            answer = stored;
            dialog.accept();
        });
        column->addWidget(button);
    }
    auto* everything = new QPushButton(QStringLiteral("Tout réclamer (") + QString::number(all) + QStringLiteral(" art.)"), body);
    everything->setObjectName(QStringLiteral("orderPanelFireAll"));
    everything->setIcon(glyphIcon(QStringLiteral("check_circle"), violet, 20));
    styleButton(everything, AppTheme::surfaceOf(context), violet, 50, violet, true);
    QObject::connect(everything, &QPushButton::clicked, &dialog, [&dialog, &answer] {
        // Must match the literal tested in _handleFireHeldCourse and must never equal a course's
        // enum name.
        answer = QStringLiteral("__ALL__");
        dialog.accept();
    });
    column->addWidget(everything);
    dialog.setBody(body);
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->addStretch();
    QPushButton* cancel = OrderPanelStyle::footerButton(footer, QStringLiteral("Annuler"), "orderPanelCourseSheetCancel");
    styleButton(cancel, AppTheme::cardOf(context), AppTheme::textOf(context), 44, AppTheme::borderOf(context));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addWidget(cancel);
    dialog.setFooter(footer);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return answer;
}

} // namespace

QString RestaurantOrderPanel::dispatchMessage(const QString& label, const QList<KitchenOrder>& orders)
{
    return label + QStringLiteral(" envoyée en cuisine ") + TableActionDialog::dispatchCounts(orders);
}

bool RestaurantOrderPanel::confirmWholeCheckResend(QWidget* context)
{
    return askKitchenQuestion(
        context, QStringLiteral("Renvoyer en cuisine ?"), QStringLiteral("soup_kitchen"), rgb(OrderPanelStyle::blue),
        QStringLiteral("Tous les articles de cette commande ont déjà été envoyés. Voulez-vous renvoyer l'intégralité du bon en cuisine ?"),
        QStringLiteral("Renvoyer"), QStringLiteral("send"), "orderPanelResendQuestion");
}

// Returns true only when the cart produced at least one kitchen order. A null context, an empty
// check, a refused question, a changed ticket, an exception or an empty result all give false, and
// onAfterFire is then not called.
bool RestaurantOrderPanel::dispatchCurrentTabToKitchen(QWidget* context, const std::function<void()>& onAfterFire)
{
    RootHolders* h = context ? RootHolders::of(context) : nullptr;
    if (!h)
        return false;
    CartProvider& cart = h->cart();
    if (cart.activeTab().items.isEmpty())
        return false;
    const SettingsProvider& settings = h->settings();
    // A copy, not a reference: its id is compared with the active ticket after the dialogs, and
    // its label names the order in the notice even if the active tab has changed since.
    const OrderTab tab = cart.activeTab();
    const QString operatorName = CartViews::operatorName(context);
    const QPointer<QWidget> guard(context);
    bool includeHeld = false;
    KitchenDispatchOptions options;
    // Unsent articles go out at once, without a question. With none left, held articles are
    // offered next, and only when there are none of those either is a full resend proposed. For
    // example, two lines sent and one held leads to the held question, and yes sets includeHeld.
    if (cart.unsentKitchenItems().isEmpty()) {
        if (!cart.heldItems().isEmpty()) {
            const bool yes = askKitchenQuestion(
                context, QStringLiteral("Articles en attente (Suite)"), QStringLiteral("pause_circle"), rgb(OrderPanelStyle::violet),
                QStringLiteral("Tous les articles immédiats ont déjà été envoyés. Voulez-vous envoyer maintenant les ")
                    + QString::number(cart.heldItemsCount()) + QStringLiteral(" article(s) en attente ?"),
                QStringLiteral("Envoyer la suite"), QStringLiteral("local_fire_department"), "orderPanelHeldQuestion");
            if (!yes || !guard)
                return false;
            includeHeld = true;
        } else {
            const bool yes = confirmWholeCheckResend(context);
            if (!yes || !guard)
                return false;
            options.forceResendAll = true;
        }
    }
    // A question was asked meanwhile: the table may have been paid or closed elsewhere, and the
    // ticket now active is another table's, which must not be sent (cooked twice) in its place.
    if (!sameTicketAfterDialog(guard, cart, tab.id))
        return false;
    QList<KitchenOrder> orders;
    try {
        orders = cart.dispatchCurrentTabToKitchen(includeHeld, operatorName, options);
    } catch (const std::exception& error) {
        const QString reason = QString::fromUtf8(error.what());
        kDebug("RestaurantOrderPanel") << QStringLiteral("Kitchen dispatch error: ") + reason;
        if (guard)
            OrderPanelStyle::showTintedNotice(guard, QStringLiteral("Erreur lors de l'envoi en cuisine : ") + reason, rgb(OrderPanelStyle::red), 4000);
        return false;
    }
    // The send went through without error but gave no order, so it is reported as a warning and
    // counts as not sent.
    if (orders.isEmpty()) {
        if (guard)
            showNotice(guard, QStringLiteral("Aucun article à envoyer vers un poste cuisine."), NoticeTone::warning, 4000);
        return false;
    }
    // The widget may be gone by now. That only drops the sound and the notice; the orders are
    // sent, so the result is still true.
    if (guard) {
        playSuccess(guard);
        hideNotice(guard);
        OrderPanelStyle::showTintedNotice(guard, dispatchMessage(orderLabel(tab), orders), rgb(OrderPanelStyle::blue), 2000);
    }
    // Kept last because the callback may delete the panel: nothing after it touches the context.
    // It runs only for table orders and only when the setting asks for it.
    if (settings.autoReturnToFloorPlanAfterFire() && tab.isTableOrder() && onAfterFire)
        onAfterFire();
    return true;
}

void RestaurantOrderPanel::_onTapKitchenCta()
{
    if (_kitchenBusy || !_cart)
        return;
    // Set before the send because its questions keep processing events; a second tap meanwhile is
    // stopped by the check above.
    _kitchenBusy = true;
    refreshBottom(_cart->activeTab());
    const QPointer<RestaurantOrderPanel> self(this);
    // A copy: going back to the floor plan may delete this panel while the send still runs.
    const std::function<void()> back = _onReturnToFloorPlan;
    dispatchCurrentTabToKitchen(this, back);
    // The panel was deleted during the send, so its members, the busy flag included, must not be
    // touched any more.
    if (!self)
        return;
    _kitchenBusy = false;
    refresh();
}

void RestaurantOrderPanel::_handleFireHeldCourse()
{
    if (_kitchenBusy || !_cart)
        return;
    // A snapshot: the list of courses and the counts on the sheet both come from it.
    const QList<CartItem> held = _cart->heldItems();
    if (held.isEmpty())
        return;
    const QString operatorName = CartViews::operatorName(this);
    QList<CourseType> courses;
    for (const CartItem& line : held)
        if (!courses.contains(line.course))
            courses << line.course;
    // Lowest firing rank first. This sets the order of the buttons on the sheet and also the order
    // in which the courses are sent when all are fired.
    std::sort(courses.begin(), courses.end(),
              [](CourseType a, CourseType b) { return OrderPanelStyle::firingRank(a) < OrderPanelStyle::firingRank(b); });
    // Either one course is chosen or everyCourse is true; *one is read further down only when
    // everyCourse is false. With a single held course there is nothing to choose, so the sheet is
    // skipped.
    std::optional<CourseType> one;
    bool everyCourse = false;
    if (courses.size() == 1) {
        one = courses.first();
    } else {
        const QPointer<RestaurantOrderPanel> self(this);
        const QString ticket = _cart->activeTab().id;
        const std::optional<QString> answer = askCourseToFire(this, courses, held);
        // The order of the tests matters: self must be checked before _cart is read, since _cart
        // belongs to a panel that may have been deleted while the sheet was open.
        if (!answer || !self || !sameTicketAfterDialog(this, *_cart, ticket))
            return;
        if (*answer == u"__ALL__")
            everyCourse = true;
        else
            one = courseTypeFromString(*answer);
    }
    // Raised only once the choice is settled, so the early returns above have no flag to reset.
    _kitchenBusy = true;
    refreshBottom(_cart->activeTab());
    int fired = 0;
    bool failed = false;
    try {
        if (everyCourse) {
            // One cart call per course, so an exception stops the remaining ones. If the first
            // call returns 2 entries and the second throws, fired is 2 and failed is true, which
            // is why the success notice below tests both.
            for (const CourseType course : courses)
                fired += int(_cart->fireHeldCourse(course, operatorName).size());
        } else {
            fired = int(_cart->fireHeldCourse(*one, operatorName).size());
        }
    } catch (const std::exception& error) {
        // The courses fired before the failure stay fired; the rest can be fired again.
        const QString reason = QString::fromUtf8(error.what());
        kDebug("RestaurantOrderPanel") << QStringLiteral("Course fire error: ") + reason;
        playError(this);
        OrderPanelStyle::showTintedNotice(this, QStringLiteral("Erreur lors de l'envoi en cuisine : ") + reason, rgb(OrderPanelStyle::red), 4000);
        failed = true;
    }
    // After a failure the error stays on screen: the courses not fired are still held.
    if (fired > 0 && !failed) {
        playSuccess(this);
        hideNotice(this);
        OrderPanelStyle::showTintedNotice(this,
                         everyCourse ? QStringLiteral("Suite complète réclamée en cuisine !")
                                     : QStringLiteral("Suite « ") + courseTypeDisplayName(*one) + QStringLiteral(" » réclamée en cuisine !"),
                         rgb(OrderPanelStyle::violet), 2000);
    }
    // Reached after success and failure alike, because the catch block does not return; otherwise
    // the panel would refuse every later tap.
    _kitchenBusy = false;
    refresh();
}
