/*
 * Builds the foot of the refund dialog as three blocks in a grid: the reason, the refund method or
 * exchange complement, and the amount with its button. A user's choice in a combo box is written
 * to the shared dialog state. The state's changed signal then runs refresh(), which sets the combo
 * boxes, amount and button again from the state. The arrangement depends on width alone:
 * resizeEvent() passes it to arrange(), which moves the same blocks between one row and two.
 * Validation itself is left to whoever listens to validateRequested.
 */
#include "views/refund/refund_footer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/refund/refund_dialog_state.h"
#include "views/refund/refund_lines_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// The validation button's colours are fixed by meaning, not by the theme.
const QColor kVoucherGreen(0x15, 0x80, 0x3D);
const QColor kReturnRed(0xDC, 0x26, 0x26);
const QColor kExchangeBlue(0x25, 0x63, 0xEB);

// Stacks a caption over the combo boxes. They arrive without a parent, and setParent() hands them
// to the box, which then deletes them with itself. The caption takes its colour from `parent`, and
// captionOut gives it back to a caller that must change its text later.
QWidget* block(const QString& title, QList<QComboBox*> combos, QWidget* parent, QLabel** captionOut = nullptr)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(title, box);
    caption->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 12px; color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(caption);
    for (QComboBox* combo : combos) {
        combo->setParent(box);
        combo->setMinimumHeight(44);
        column->addWidget(combo);
    }
    if (captionOut)
        *captionOut = caption;
    return box;
}

} // namespace

RefundFooter::RefundFooter(RefundDialogState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("refundFooter"));
    _reason = new QComboBox();
    _reason->setObjectName(QStringLiteral("refundReasonCombo"));
    _reason->addItems(RefundDialogState::returnReasons());
    _method = new QComboBox();
    _method->setObjectName(QStringLiteral("refundMethodCombo"));
    // The second argument is the code stored in the state, while the first is only shown.
    // refresh() finds the entry by that code, so a changed code must change wherever the state's
    // value is compared, as with "voucher" below.
    _method->addItem(QStringLiteral("Espèces (Tiroir-caisse)"), QStringLiteral("cash"));
    _method->addItem(QStringLiteral("Bon d'Avoir (Magasin)"), QStringLiteral("voucher"));
    _method->addItem(QStringLiteral("Compte Client / Avoir"), QStringLiteral("credit"));
    _method->addItem(QStringLiteral("Re-crédit CB / TPE"), QStringLiteral("card"));
    _complement = new QComboBox();
    _complement->setObjectName(QStringLiteral("refundComplementCombo"));
    _complement->addItem(QStringLiteral("Espèces (Client paie)"), QStringLiteral("cash"));
    _complement->addItem(QStringLiteral("Carte / TPE (Client paie)"), QStringLiteral("card"));
    _reasonBlock = block(QStringLiteral("Motif du retour :"), { _reason }, this);
    // Both combo boxes share one block and one caption; refresh() shows one of them at a time and
    // words the caption to match.
    _methodBlock = block(QStringLiteral("Mode de remboursement :"), { _method, _complement }, this, &_methodCaption);

    _summaryBlock = new QWidget(this);
    auto* summary = new QHBoxLayout(_summaryBlock);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(12);
    auto* figures = new QVBoxLayout();
    figures->setSpacing(0);
    _caption = new QLabel(_summaryBlock);
    _caption->setObjectName(QStringLiteral("refundSummaryCaption"));
    _caption->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    _caption->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 11px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    _amount = new QLabel(_summaryBlock);
    _amount->setObjectName(QStringLiteral("refundSummaryAmount"));
    _amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    _amount->setFont(figuresFont(font(), 24, true));
    _amount->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::accentRedOf(this))));
    figures->addWidget(_caption);
    figures->addWidget(_amount);
    summary->addLayout(figures);
    _validate = new QPushButton(_summaryBlock);
    _validate->setObjectName(QStringLiteral("refundValidateButton"));
    _validate->setMinimumWidth(220);
    useIconFallback(_validate);
    summary->addWidget(_validate);

    _grid = new QGridLayout(this);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setHorizontalSpacing(12);
    _grid->setVerticalSpacing(8);
    // The width isn't known yet, so the blocks start in two rows, and resizeEvent() widens the
    // arrangement once there is room.
    arrange(false);

    connect(_reason, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Writes only a real change, so a value the state already holds isn't sent back to it.
        if (text != _state.returnReason())
            _state.setReturnReason(text);
    });
    connect(_method, &QComboBox::currentIndexChanged, this, [this] {
        const QString value = _method->currentData().toString();
        if (value != _state.refundMethod())
            _state.setRefundMethod(value);
    });
    connect(_complement, &QComboBox::currentIndexChanged, this, [this] {
        const QString value = _complement->currentData().toString();
        if (value != _state.exchangeComplementMethod())
            _state.setExchangeComplementMethod(value);
    });
    connect(_validate, &QPushButton::clicked, this, &RefundFooter::validateRequested);
    connect(&_state, &RefundDialogState::changed, this, &RefundFooter::refresh);
    // The first fill is done by hand, since the signal only reports later changes.
    refresh();
}

void RefundFooter::arrange(bool wide)
{
    // _wide starts as false, so without _arranged the constructor's arrange(false) would look like
    // no change and leave the grid empty.
    if (_arranged && wide == _wide)
        return;
    _arranged = true;
    _wide = wide;
    // Takes the blocks out of their old cells before placing them again, so that the grid doesn't
    // keep two entries for one widget. On the first call there is nothing to take out.
    for (QWidget* w : { _reasonBlock, _methodBlock, _summaryBlock })
        _grid->removeWidget(w);
    if (wide) {
        _grid->addWidget(_reasonBlock, 0, 0);
        _grid->addWidget(_methodBlock, 0, 1);
        _grid->addWidget(_summaryBlock, 0, 2, Qt::AlignTrailing | Qt::AlignBottom);
        // The third column absorbs the spare width, which keeps the amount and button at the
        // trailing end.
        _grid->setColumnStretch(2, 1);
    } else {
        _grid->addWidget(_reasonBlock, 0, 0);
        _grid->addWidget(_methodBlock, 0, 1);
        _grid->addWidget(_summaryBlock, 1, 0, 1, 2, Qt::AlignTrailing);
        // The stretch outlives the widgets of a column, so it is cleared here; otherwise the empty
        // third column would still take width from the two choices.
        _grid->setColumnStretch(2, 0);
    }
}

void RefundFooter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of 980 gives one row, 979 gives two.
    arrange(event->size().width() >= kWideWidth);
}

void RefundFooter::refresh()
{
    // The combo boxes are silenced while they are filled from the state. Otherwise each setter
    // could fire the handlers above, write to the state and start another refresh in the middle of
    // this one.
    const QSignalBlocker reasonBlock(_reason);
    const QSignalBlocker methodBlock(_method);
    const QSignalBlocker complementBlock(_complement);
    _reason->setCurrentText(_state.returnReason());
    // findData() gives -1 for a code not in the list, and the first entry is then shown. As
    // signals are blocked, this fallback is display only: the state keeps its own value.
    _method->setCurrentIndex(std::max(0, _method->findData(_state.refundMethod())));
    _complement->setCurrentIndex(std::max(0, _complement->findData(_state.exchangeComplementMethod())));

    const bool exchange = _state.isExchangeMode();
    const double diff = _state.exchangeNetDifference();
    // Differences within half a cent count as zero, so rounding residue in the doubles doesn't ask
    // for money. In an exchange, 12.50 means the customer pays, 0.004 and -0.004 are an even swap,
    // and -7.50 is owed to the customer.
    const bool customerPays = exchange && diff > 0.005;
    _methodCaption->setText(customerPays ? QStringLiteral("Complément encaissé par :") : QStringLiteral("Mode de remboursement :"));
    _method->setVisible(!customerPays);
    _complement->setVisible(customerPays);

    const double total = _state.totalRefundAmount();
    QColor tone = AppTheme::accentRedOf(this);
    if (!exchange) {
        _caption->setText(QString::number(_state.selectedReturnUnitsCount()) + QStringLiteral(" article(s) retourné(s) • TOTAL À REMBOURSER"));
        _amount->setText(total > 0 ? QStringLiteral("-") + AppTheme::formatCurrency(total) : AppTheme::formatCurrency(0));
    } else if (customerPays) {
        tone = AppTheme::primaryGreenOf(this);
        _caption->setText(QStringLiteral("DIFFÉRENCE ÉCHANGE • CLIENT PAIE"));
        _amount->setText(QStringLiteral("+") + AppTheme::formatCurrency(diff));
    } else if (diff >= -0.005) {
        tone = AppTheme::accentBlueOf(this);
        _caption->setText(QStringLiteral("ÉCHANGE À L'IDENTIQUE"));
        _amount->setText(AppTheme::formatCurrency(0));
    } else {
        tone = AppTheme::accentOrangeOf(this);
        _caption->setText(QStringLiteral("DIFFÉRENCE ÉCHANGE • À REMBOURSER / AVOIR"));
        // diff is negative here, so its sign is turned and the minus written in front: -7.50 is
        // formatted as 7.50 after a "-".
        _amount->setText(QStringLiteral("-") + AppTheme::formatCurrency(-diff));
    }
    _amount->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(tone)));

    const bool voucher = _state.refundMethod() == QLatin1String("voucher");
    // Exchange mode wins over the refund method: a state still set to "voucher" gives the blue
    // exchange button, not the green one.
    const QColor colour = exchange ? kExchangeBlue : voucher ? kVoucherGreen : kReturnRed;
    // Processing changes the icon alone; colour and label go on showing the kind of operation.
    const QString icon = _state.isProcessing() ? QStringLiteral("schedule")
        : exchange                             ? QStringLiteral("swap_horiz")
        : voucher                              ? QStringLiteral("card_giftcard")
                                               : QStringLiteral("check");
    const QString label = exchange ? QStringLiteral("VALIDER L'ÉCHANGE") : voucher ? QStringLiteral("ÉMETTRE BON D'AVOIR") : QStringLiteral("VALIDER L'AVOIR");
    _validate->setText(iconBeforeWords(icon, label, QStringLiteral("  ")));
    styleButton(_validate, colour, Qt::white, 52, std::nullopt, true);
    _validate->setEnabled(_state.canValidate());
}
