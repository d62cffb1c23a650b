/*
 * Builds a modal card around one voucher and wires its three buttons. The constructor does all the
 * drawing, from its own copy of the voucher and from theme colours looked up through the parent.
 * Copying puts the code on the clipboard and leaves the card open; printing copies it too, runs
 * the caller's callback and accepts the dialog; closing rejects it. A caller can therefore tell
 * from the dialog result whether the print button was used.
 */
#include "views/refund/refund_voucher_card.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

RefundVoucherCard::RefundVoucherCard(const StoreVoucher& voucher, std::function<void()> print, QWidget* parent)
    : QDialog(parent)
    , _voucher(voucher)
    , _print(std::move(print))
{
    setObjectName(QStringLiteral("refundVoucherCard"));
    setWindowTitle(QStringLiteral("Bon d'Avoir Magasin Émis"));
    setModal(true);
    const QColor green = AppTheme::primaryGreenOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 18, 22, 18);
    column->setSpacing(12);
    auto* head = new QHBoxLayout();
    head->addWidget(iconLabel(QStringLiteral("card_giftcard"), 28, green, this));
    auto* title = new QLabel(QStringLiteral("Bon d'Avoir Magasin Émis"), this);
    title->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 18px; color: %1;").arg(colourText(AppTheme::textOf(parent))));
    head->addWidget(title, 1);
    column->addLayout(head);
    auto* text = new QLabel(QStringLiteral("Remettez ou imprimez ce code d'avoir au client. Il pourra l'utiliser sur un prochain achat (même partiellement)."), this);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(text);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("refundVoucherBox"));
    // The selector names the box because QLabel is itself a QFrame: a bare QFrame rule would also
    // draw the dashed border around the labels inside. Their own sheets say "border: none" for the
    // same reason.
    box->setStyleSheet(QStringLiteral("QFrame#refundVoucherBox { background: %1; border: 2px dashed %2; border-radius: 12px; }")
                           .arg(colourText(withAlpha(green, 0.08)), colourText(green)));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setSpacing(4);
    auto* caption = new QLabel(QStringLiteral("CODE BON D'AVOIR"), box);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("border: none; font-weight: 700; font-size: 11px; color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    auto* code = new QLabel(voucher.code, box);
    code->setObjectName(QStringLiteral("refundVoucherCode"));
    code->setAlignment(Qt::AlignCenter);
    // The code can also be selected by hand, with mouse or keyboard, without going through the
    // copy button.
    code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    code->setFont(figuresFont(font(), 30, true));
    code->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(colourText(green)));
    auto* amount = new QLabel(AppTheme::formatCurrency(voucher.original_amount), box);
    amount->setObjectName(QStringLiteral("refundVoucherAmount"));
    amount->setAlignment(Qt::AlignCenter);
    amount->setFont(figuresFont(font(), 20, true));
    amount->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(colourText(AppTheme::textOf(parent))));
    QString validity = QStringLiteral("Valable jusqu'au ") + expiryText(voucher);
    // The customer's name and its separator are added together, so an unnamed voucher does not end
    // in a stray bullet.
    if (voucher.customer_name && !voucher.customer_name->isEmpty())
        validity += QStringLiteral(" • ") + *voucher.customer_name;
    auto* until = new QLabel(validity, box);
    until->setObjectName(QStringLiteral("refundVoucherValidity"));
    until->setAlignment(Qt::AlignCenter);
    until->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    for (QLabel* l : { caption, code, amount, until })
        boxColumn->addWidget(l);
    column->addWidget(box);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto* copy = new QPushButton(QStringLiteral("Copier le code"), this);
    copy->setObjectName(QStringLiteral("refundVoucherCopy"));
    styleButton(copy, AppTheme::chipBgOf(parent), AppTheme::textOf(parent), 48, AppTheme::borderOf(parent), true);
    auto* printButton = new QPushButton(QStringLiteral("Imprimer Bon"), this);
    printButton->setObjectName(QStringLiteral("refundVoucherPrint"));
    styleButton(printButton, green, Qt::white, 48, std::nullopt, true);
    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("refundVoucherClose"));
    styleButton(close, AppTheme::cardOf(parent), AppTheme::textOf(parent), 48, AppTheme::borderOf(parent));
    buttons->addWidget(copy, 1);
    buttons->addWidget(printButton, 1);
    buttons->addWidget(close, 1);
    column->addLayout(buttons);

    // The handlers read _voucher, not the constructor's argument: that reference may be gone by
    // the time a button is pressed.
    connect(copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(_voucher.code);
        showNotice(this, QStringLiteral("Code ") + _voucher.code + QStringLiteral(" copié !"), NoticeTone::success);
    });
    connect(printButton, &QPushButton::clicked, this, [this] {
        // The code is put on the clipboard before printing, so it can still be pasted after the
        // card has closed, whatever became of the paper.
        QGuiApplication::clipboard()->setText(_voucher.code);
        // The callback may be empty; the button then just copies the code and closes the card.
        if (_print)
            _print();
        // Runs after the callback has returned, so the card is still open while _print works.
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Enter prints, unless another button has the focus.
    printButton->setDefault(true);
    // Comes last because the height hint depends on the widgets already placed in the layout.
    resize(480, sizeHint().height());
}

// Static and fed only by its argument, so the same wording can be had without building a card. An
// invalid expires_at is what stands for a voucher with no end date.
QString RefundVoucherCard::expiryText(const StoreVoucher& voucher)
{
    return voucher.expires_at.isValid() ? voucher.expires_at.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("Sans expiration");
}
