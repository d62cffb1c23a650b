/*
 * Decides whether a wanted quantity may go on the ticket when the stock does not cover it. The
 * static check lets services and covered quantities through without a dialog; otherwise it builds
 * one, waits for the answer and returns it as a yes or no. One flag, negative stock forbidden,
 * runs through the whole dialog and picks its colours, words and buttons: a single OK that
 * refuses, or a choice between cancelling and allowing. The code here changes neither cart nor
 * stock, so acting on the answer is left to the caller.
 */
#include "views/widgets/out_of_stock_dialog.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/quantity_text.h"
#include "utils/stock_rule.h"
#include "views/management/multi_store_stock_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Builds the options handed to the base class. They are needed before the dialog itself exists,
// which is why the accent colour is looked up on the parent. Without the close button, the answer
// is left to the footer.
PosDialogShell::Options shellOptions(bool blocking, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = blocking ? QStringLiteral("Stock insuffisant — Stock négatif interdit") : QStringLiteral("Stock épuisé / insuffisant");
    o.subtitle = QStringLiteral("Vérification de disponibilité en magasin");
    o.iconName = blocking ? QStringLiteral("block") : QStringLiteral("warning");
    o.accent = blocking ? AppTheme::accentRedOf(parent) : AppTheme::accentOrangeOf(parent);
    o.preferredWidth = 520;
    o.showCloseButton = false;
    return o;
}

} // namespace

// With 1 in the cart, 3 requested and 2 in stock, the line gives stock 2, already in cart 1 and +3
// requested. With nothing in the cart the requested figure is left out. The texts go into one arg
// call, so a percent sign in a product reference is not taken for a placeholder.
QString OutOfStockDialog::figuresLine(const Product& product, double quantityInCart, double requestedQty)
{
    const QString stock = QuantityText::of(product.stockReel);
    if (quantityInCart > 0)
        return QStringLiteral("Réf: %1 • Stock: %2 • Déjà au panier: %3 (+%4 demandé)")
            .arg(product.ref, stock, QuantityText::of(quantityInCart), QuantityText::of(requestedQty));
    return QStringLiteral("Réf: %1 • Stock actuel: %2 unité(s)").arg(product.ref, stock);
}

// Builds a scrolling body with the product, the reason and a hint, then a footer with the answers.
// The quantity in the cart is the one the check used, so it lacks the line being edited when the
// caller excluded it.
OutOfStockDialog::OutOfStockDialog(const Product& product, double quantityInCart, double requestedQty, bool negativeStockForbidden,
                                   QWidget* parent)
    : PosDialogShell(shellOptions(negativeStockForbidden, parent), parent)
    , _blocking(negativeStockForbidden)
{
    setObjectName(QStringLiteral("outOfStockDialog"));
    // Read back from the shell's options so that tile and figures match the red or orange chosen
    // there.
    const QColor accent = options().accent;

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto* box = new QFrame(body);
    box->setObjectName(QStringLiteral("outOfStockProductBox"));
    // The rule names the box by its object name, because QLabel is a QFrame too and a rule on the
    // class would draw the border around the labels inside as well.
    box->setStyleSheet(QStringLiteral("#outOfStockProductBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 12, 12, 12);
    boxRow->setSpacing(12);
    QLabel* tile = iconLabel(QStringLiteral("inventory_2"), 22, accent, box);
    tile->setFixedSize(40, 40);
    tile->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px;")
                            .arg(colourText(accent), colourText(withAlpha(accent, 0.12))));
    boxRow->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* label = new QLabel(product.label, box);
    label->setObjectName(QStringLiteral("outOfStockLabel"));
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    label->setFont(bold);
    texts->addWidget(label);
    auto* figures = new QLabel(figuresLine(product, quantityInCart, requestedQty), box);
    figures->setObjectName(QStringLiteral("outOfStockFigures"));
    figures->setWordWrap(true);
    figures->setFont(figuresFont(figures->font(), 13));
    figures->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(accent)));
    texts->addWidget(figures);
    boxRow->addLayout(texts, 1);
    column->addWidget(box);

    QString message;
    // The forbidding setting comes first, whatever the stock. Otherwise a stock of 2 means that
    // too much was asked, while 0 or a negative figure means there is none left.
    if (negativeStockForbidden)
        message = QStringLiteral("Stock insuffisant — Stock négatif interdit dans les paramètres.");
    else if (product.stockReel > 0)
        message = QStringLiteral("La quantité demandée dépasse le stock physique disponible dans votre magasin local.");
    else
        message = QStringLiteral("Ce produit est actuellement en rupture de stock physique dans votre magasin local.");
    auto* messageLabel = new QLabel(message, body);
    messageLabel->setObjectName(QStringLiteral("outOfStockMessage"));
    messageLabel->setWordWrap(true);
    QFont messageFont = messageLabel->font();
    messageFont.setWeight(negativeStockForbidden ? QFont::DemiBold : QFont::Normal);
    messageLabel->setFont(messageFont);
    messageLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(this))));
    column->addWidget(messageLabel);

    auto* hint = new QLabel(negativeStockForbidden
                                ? QStringLiteral("Veuillez réceptionner du stock ou désactiver l'option « Empêcher le stock négatif » dans les "
                                                 "paramètres pour autoriser cette vente.")
                                : QStringLiteral("Souhaitez-vous quand même l'ajouter au ticket et autoriser une vente en stock négatif ?"),
                            body);
    hint->setObjectName(QStringLiteral("outOfStockHint"));
    hint->setWordWrap(true);
    QFont small = hint->font();
    small.setPixelSize(12);
    hint->setFont(small);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textSubtleOf(this))));
    column->addWidget(hint);
    // Takes up the spare height, so the texts stay together at the top.
    column->addStretch(1);
    // Handed over once its layout is filled, since the minimum height is read from its size hint:
    // a body of 300 gets 300, one of 500 gets 360 and scrolls if there is no more room.
    scroll->setWidget(body);
    // Scrolls only when the window is too short for the whole body.
    scroll->setMinimumHeight(std::min(body->sizeHint().height(), 360));
    setBody(scroll);

    auto* footer = new QWidget(this);
    // On a narrow window the answer buttons go to a second row, still on the right.
    const bool narrow = parent && parent->window()->width() < 440;
    auto* rows = new QVBoxLayout(footer);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    auto* first = new QHBoxLayout();
    first->setSpacing(10);
    // On a wide window both names mean the same row, so the answers added to the second one land
    // beside the shops button.
    auto* second = narrow ? new QHBoxLayout() : first;
    second->setSpacing(10);
    rows->addLayout(first);
    // Added only when it is a row of its own; otherwise the first row would be put into the same
    // layout twice.
    if (narrow)
        rows->addLayout(second);
    const QColor card = AppTheme::cardOf(this);
    const QColor text = AppTheme::textOf(this);
    auto* others = new QPushButton(iconBeforeWords(QStringLiteral("storefront"), QStringLiteral("Autres boutiques"), QStringLiteral("  ")), footer);
    others->setObjectName(QStringLiteral("outOfStockOtherShops"));
    styleButton(others, card, text, 48, AppTheme::borderOf(this));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could open the
    // other shops instead of answering.
    others->setAutoDefault(false);
    // The product is captured by value because the constructor's reference may be gone when the
    // button is clicked. Looking at other shops gives no answer, so this dialog stays open.
    connect(others, &QPushButton::clicked, this, [this, product] { MultiStoreStockDialog::showFor(this, product); });
    first->addWidget(others);
    if (narrow)
        first->addStretch(1);
    second->addStretch(1);
    if (negativeStockForbidden) {
        auto* ok = new QPushButton(QStringLiteral("OK"), footer);
        ok->setObjectName(QStringLiteral("outOfStockOk"));
        styleButton(ok, AppTheme::accentRedOf(this), Qt::white, 48, std::nullopt, true);
        ok->setDefault(true);
        // Even OK rejects here: in the forbidding case there is no button that accepts.
        connect(ok, &QPushButton::clicked, this, &QDialog::reject);
        second->addWidget(ok);
    } else {
        auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
        cancel->setObjectName(QStringLiteral("outOfStockCancel"));
        styleButton(cancel, card, text, 48, AppTheme::borderOf(this));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        second->addWidget(cancel);
        // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
        auto* allow = new QPushButton(iconBeforeWords(QStringLiteral("add_shopping_cart"), QStringLiteral("Autoriser && Ajouter"), QStringLiteral("  ")), footer);
        allow->setObjectName(QStringLiteral("outOfStockAllow"));
        styleButton(allow, AppTheme::accentOrangeOf(this), Qt::white, 48, std::nullopt, true);
        connect(allow, &QPushButton::clicked, this, &QDialog::accept);
        second->addWidget(allow);
    }
    // Runs after both branches and finds the buttons through their parent, so a new button must
    // also be created with the footer as parent to be included.
    for (QPushButton* b : footer->findChildren<QPushButton*>())
        useIconFallback(b);
    setFooter(footer);
}

// True means the caller may go ahead. The requested quantity is what comes on top of the cart, so
// a caller that sets a line to a new total passes that line's index to keep it from counting
// twice: from 2 to 5, with 1 on another line, 1 and 5 are compared with the stock.
bool OutOfStockDialog::checkAndConfirm(QWidget* context, const Product& product, double requestedQty, std::optional<int> excludeCartIndex)
{
    // Services are never counted in stock.
    if (product.isService)
        return true;
    // Without a cart the quantity already taken counts as zero, and the stock is still checked.
    CartProvider* c = cart(context);
    const double inCart = c ? c->getProductQuantityInCart(product.id, excludeCartIndex) : 0.0;
    if (StockRule::covers(inCart, requestedQty, product.stockReel))
        return true;
    playError(context);
    SettingsProvider* s = settings(context);
    // Without settings, negative stock is not forbidden and the cashier gets the choice.
    const bool forbidden = s && s->preventNegativeInventory();
    // The parent is the whole window rather than the calling widget; its width also decides
    // between one and two rows of buttons.
    OutOfStockDialog dialog(product, inCart, requestedQty, forbidden, context ? context->window() : nullptr);
    // Events keep running until the dialog closes, so the caller's widget, its selection and the
    // cart may have changed on return. This is why the pad tests itself and looks its line up
    // again after this call.
    const int answer = dialog.exec();
    // The setting is tested again with the answer, so a forbidden sale stays refused however the
    // dialog was closed.
    return !forbidden && answer == QDialog::Accepted;
}
