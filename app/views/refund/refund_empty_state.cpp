/*
 * Builds the screen shown while no ticket is loaded: three instruction cards in a row, a count of
 * recent tickets, and below it a stack that shows either the ticket list or a scanning hint.
 * setOrders() is the one entry for data: it fills the model, rewrites the count and picks the
 * page, and the constructor calls it with an empty list to set the starting view. A click on a row
 * goes the other way, from the view's index to the order at that position in the model, and leaves
 * as orderChosen().
 */
#include "views/refund/refund_empty_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/refund/refund_recent_delegate.h"
#include "views/refund/refund_recent_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Builds one numbered card: a tinted icon on the left, a bold title and a muted hint on the right.
// The colours are read from the parent's theme once, while the card is built. The card belongs to
// the parent, and the caller places it in a layout.
QWidget* stepCard(int number, const QString& icon, const QString& title, const QString& hint, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("refundStep%1").arg(number));
    // The selector names this one card because QLabel is a QFrame as well; a bare QFrame rule
    // would draw the border around the labels inside. The first arg() fills %1 with the number,
    // and the second call then fills %2 and %3 with the colours.
    card->setStyleSheet(QStringLiteral("QFrame#refundStep%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                            .arg(number)
                            .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    QLabel* glyph = iconLabel(icon, 22, AppTheme::accentBlueOf(parent), card);
    glyph->setFixedSize(40, 40);
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; border: none;").arg(colourText(withAlpha(AppTheme::accentBlueOf(parent), 0.12))));
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* head = new QLabel(QString::number(number) + QStringLiteral(". ") + title, card);
    head->setWordWrap(true);
    head->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px; border: none; color: %1;").arg(colourText(AppTheme::textOf(parent))));
    auto* body = new QLabel(hint, card);
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("font-size: 12px; border: none; color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    texts->addWidget(head);
    texts->addWidget(body);
    // The stretch takes the spare height, so title and hint stay at the top when a neighbouring
    // card has a longer text and makes the row taller.
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return card;
}

} // namespace

RefundEmptyState::RefundEmptyState(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("refundEmptyState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* steps = new QHBoxLayout();
    steps->setSpacing(10);
    // The three cards share the same stretch factor of 1, so the row's width is divided evenly
    // between them.
    steps->addWidget(stepCard(1, QStringLiteral("qr_code_scanner"), QStringLiteral("Scannez ou choisissez le ticket"),
                         QStringLiteral("Scannez le code-barres du reçu ou cliquez sur une vente récente."), this), 1);
    steps->addWidget(stepCard(2, QStringLiteral("receipt_long"), QStringLiteral("Cochez les articles à retourner"),
                         QStringLiteral("Les articles achetés s'affichent automatiquement avec leurs quantités."), this), 1);
    steps->addWidget(stepCard(3, QStringLiteral("inventory"), QStringLiteral("Stock / SAV & Remboursement"),
                         QStringLiteral("Choisissez \"Remise en stock\" ou \"SAV Hors stock\", puis validez."), this), 1);
    column->addLayout(steps);

    _countLabel = new QLabel(this);
    _countLabel->setObjectName(QStringLiteral("refundRecentCount"));
    _countLabel->setWordWrap(true);
    _countLabel->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(_countLabel);

    _pages = new QStackedWidget(this);
    _model = new RefundRecentModel(this);
    _list = new QListView(_pages);
    _list->setObjectName(QStringLiteral("refundRecentList"));
    // A view does not take ownership of its model or delegate, so the model is parented to this
    // widget and the delegate to the list.
    _list->setModel(_model);
    _list->setItemDelegate(new RefundRecentDelegate(_list));
    // Without mouse tracking the view gets move events only while a button is held, so rows could
    // not react to plain hovering.
    _list->setMouseTracking(true);
    // Rows are never selected; a click is still reported through clicked(), which is all the
    // choice of a ticket needs.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view may measure one row and reuse its size for the rest, so the delegate has to give
    // the same height to all rows.
    _list->setUniformItemSizes(true);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSpacing(0);
    // The list must be added first: setOrders() addresses the pages by number, 0 for the list and
    // 1 for the hint.
    _pages->addWidget(_list);

    auto* hint = new QWidget(_pages);
    auto* hintColumn = new QVBoxLayout(hint);
    hintColumn->addStretch(1);
    auto* hintTitle = new QLabel(QStringLiteral("Scannez le ticket original pour charger les articles achetés"), hint);
    hintTitle->setObjectName(QStringLiteral("refundNoRecentTitle"));
    hintTitle->setAlignment(Qt::AlignCenter);
    hintTitle->setWordWrap(true);
    hintTitle->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px; color: %1;").arg(colourText(AppTheme::textOf(this))));
    auto* hintBody = new QLabel(QStringLiteral("Le système vérifiera les lignes vendues, le client et réintégrera automatiquement le stock."), hint);
    hintBody->setAlignment(Qt::AlignCenter);
    hintBody->setWordWrap(true);
    hintBody->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    hintColumn->addWidget(hintTitle);
    hintColumn->addWidget(hintBody);
    hintColumn->addStretch(1);
    _pages->addWidget(hint);
    column->addWidget(_pages, 1);

    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The row is checked against the model's current orders before it is used as an index into
        // them.
        if (index.isValid() && index.row() < _model->orders().size())
            emit orderChosen(_model->orders().at(index.row()));
    });
    // Has to come last, since it uses the model, the count label and both pages. It leaves the
    // count at 0 and the hint showing.
    setOrders({});
}

void RefundEmptyState::setOrders(const QList<SaleOrder>& orders)
{
    _model->setOrders(orders);
    _countLabel->setText(QStringLiteral("Tickets récents — Cliquez sur un ticket ou scannez le code-barres du reçu client (") + QString::number(orders.size())
        + QLatin1Char(')'));
    _pages->setCurrentIndex(orders.isEmpty() ? 1 : 0);
}
