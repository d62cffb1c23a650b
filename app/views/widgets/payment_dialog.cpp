/*
 * Takes the payment for the cart's active ticket: it sizes itself to the window, builds the tender
 * panes and totals, and guards its own closing. Signals from the payment state, the cart and the
 * settings lead to refresh(), which works out the context and total once and hands them to the
 * widgets. Button handlers change `_state` and leave the redrawing to its signal. applyGeometry()
 * picks one of three layouts and buildBody() creates the widgets for it, so some members are null
 * in some layouts. reject() holds the dialog open while a payment runs and asks about an approved
 * card without a sale.
 */
#include "views/widgets/payment_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/hardware/tpe_service.h"
#include "providers/auth_provider.h"
#include "core/services/sound_service.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/auth/left_to_right_text.h"
#include "views/widgets/payment/card_pane.h"
#include "views/widgets/payment/cash_pane.h"
#include "views/widgets/payment/check_pane.h"
#include "views/widgets/payment/credit_pane.h"
#include "views/widgets/payment/fiscal_alerts.h"
#include "views/widgets/payment/meal_voucher_pane.h"
#include "views/widgets/payment/mobile_pay_pane.h"
#include "views/widgets/payment/payment_method_selector.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/payment_summary.h"
#include "views/widgets/payment/unrecorded_card_approval.h"
#include "views/widgets/payment/split_pane.h"
#include "views/widgets/payment/store_voucher_pane.h"
#include "views/widgets/payment/tip_section.h"
#include "views/widgets/payment/transfer_pane.h"
#include "views/widgets/layout_aligned_label.h"
#include "utils/money.h"

namespace {

// The picker is shared by all payment dialogs and created on first use, so it can be set before
// any dialog exists. It is empty until then, and openCustomerPicker() tests for that.
std::function<void(QWidget*)>& customerPicker()
{
    static std::function<void(QWidget*)> picker;
    return picker;
}

// Gives the position of a tender's pane in the list that refresh() walks; the two orders must stay
// the same. Credit gives 6, for example, and the seventh entry of that list is `_creditPane`. A
// new tender needs a case here and an entry there, or the cash pane at 0 shows instead.
int paneIndex(PaymentMethodType method)
{
    switch (method) {
    case PaymentMethodType::cash:
        return 0;
    case PaymentMethodType::card:
        return 1;
    case PaymentMethodType::check:
        return 2;
    case PaymentMethodType::transfer:
        return 3;
    case PaymentMethodType::mobilePay:
        return 4;
    case PaymentMethodType::voucher:
        return 5;
    case PaymentMethodType::credit:
        return 6;
    case PaymentMethodType::mealVoucher:
        return 7;
    case PaymentMethodType::split:
        return 8;
    }
    return 0;
}

// The size the dialog has to fit into: the parent's whole window, else the free area of the
// primary screen, else a fixed size when there is no screen.
QSize windowSizeOf(const QWidget* dialog)
{
    if (dialog->parentWidget())
        return dialog->parentWidget()->window()->size();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return QSize(1366, 768);
}

} // namespace

PaymentDialog::PaymentDialog(QWidget* parent)
    : PosDialogShell({ QStringLiteral("Règlement de la Vente"), QString(), QStringLiteral("payments"), PaymentPalette::success(), 960, 810, false },
                     parent)
{
    setObjectName(QStringLiteral("paymentDialog"));
    // Null when no holders are found from the parent. The dialog then shows only a message, and
    // the methods that can run in that state test for it.
    _holders = RootHolders::of(parent);
    // The dialog places its own buttons; the shell's footer bar stays empty.
    if (QWidget* shellFooter = findChild<QWidget*>(QStringLiteral("posDialogShellFooter")))
        shellFooter->hide();
    _headerTitle = findChild<QLabel*>(QStringLiteral("posDialogShellTitle"));

    _headerPrint = new QPushButton(this);
    _headerPrint->setObjectName(QStringLiteral("headerPrintToggle"));
    _headerPrint->setFont(PaymentUi::iconFont(20));
    _headerPrint->setMinimumSize(44, 44);
    // Flips the same flag as the print tile in the body. Neither button changes its own look:
    // refresh() redraws whichever one the layout shows.
    connect(_headerPrint, &QPushButton::clicked, this, [this] {
        playClick();
        _state.update([](PaymentState& s) { s.printReceipt = !s.printReceipt; });
    });
    addHeaderAction(_headerPrint);
    _close = new QPushButton(PaymentUi::icon(QStringLiteral("close")), this);
    _close->setObjectName(QStringLiteral("closeButton"));
    _close->setToolTip(QStringLiteral("Fermer"));
    _close->setFont(PaymentUi::iconFont(20));
    _close->setMinimumSize(44, 44);
    // Goes through reject() like "Annuler" and Escape, so the closing guards hold for this button
    // too.
    connect(_close, &QPushButton::clicked, this, &PaymentDialog::reject);
    addHeaderAction(_close);

    if (_holders) {
        SettingsProvider& s = _holders->settings();
        const TpeMode mode = TpeService::instance().getTpeMode();
        // The state is filled before its signal is connected below, so the initial values do not
        // set off a refresh. The cash drawer option needs both settings on, and the last argument
        // is true for every terminal mode but manual.
        _state.initFrom(_holders->cart().amountDueTtc(), s.autoPrintReceiptAfterSale(), s.cashDrawerEnabled() && s.openDrawerOnCash(),
                        mode != TpeMode::manual);
        // Remembered so that ticketLeft() can tell when the cart has moved to another ticket.
        _ticketId = _holders->cart().activeTab().id;
        connect(&_holders->cart(), &CartProvider::changed, this, &PaymentDialog::refresh);
        connect(&s, &SettingsProvider::changed, this, &PaymentDialog::refresh);
    }
    connect(&_state, &PaymentState::changed, this, &PaymentDialog::refresh);
    // Comes last because it can build the body, which reads the holders and the state prepared
    // above.
    applyGeometry();
}

PaymentDialog::~PaymentDialog() = default;

// Answers true when the payment must not open. The notice needs a widget to appear on, so a null
// context is refused silently.
bool PaymentDialog::refuseWhileLockDue(QWidget* context)
{
    if (!lockDueAfterSale())
        return false;
    if (context)
        PaymentNotice::show(context, QStringLiteral("Ticket précédent en cours d'impression : la caisse va se verrouiller."),
                            PaymentPalette::amber(), QStringLiteral("lock"));
    return true;
}

PaymentDialog* PaymentDialog::openFor(QWidget* context)
{
    // The sale before waits on its receipt with the window live.
    if (refuseWhileLockDue(context))
        return nullptr;
    auto* dialog = new PaymentDialog(context ? context->window() : nullptr);
    // The dialog deletes itself on closing and open() returns at once, so the returned pointer is
    // valid only while the dialog is up. A caller that keeps it must watch for its destruction.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    return dialog;
}

void PaymentDialog::setCustomerPicker(std::function<void(QWidget*)> picker)
{
    customerPicker() = std::move(picker);
}

// Gathers afresh, on each call, what the payment rules need from the cart, the settings and the
// customer. Without holders it returns a default context.
PaymentContext PaymentDialog::context() const
{
    PaymentContext c;
    if (!_holders)
        return c;
    const SettingsProvider& s = _holders->settings();
    const Customer customer = _holders->cart().selectedCustomer();
    c.amountDue = _holders->cart().amountDueTtc();
    c.enableTips = s.enableTips();
    c.loyaltyEnabled = s.loyaltyEnabled();
    c.loyaltyPointValue = s.loyaltyPointValue();
    // Settled before the next two lines, which depend on it. A customer with isParticulier at 0
    // counts as a business, but the walk-in customer with the same 0 does not.
    c.customerIsWalkIn = s.isCustomerPassager(customer.id, customer.name);
    c.customerIsB2b = customer.isParticulier == 0 && !c.customerIsWalkIn;
    // The walk-in customer keeps the points held by the cart; any other customer is looked up in
    // the database.
    c.customerLoyaltyPoints = c.customerIsWalkIn ? customer.loyaltyPoints : storedLoyaltyPoints(customer);
    c.warnCashLimit5000B2b = s.warnCashLimit5000B2b();
    c.warnOrBlockCashLimit20000 = s.warnOrBlockCashLimit20000();
    c.trackCashStampDuty025 = s.trackCashStampDuty025();
    return c;
}

// Reads the points from the database once per customer, because context() runs at every refresh.
// Only the last customer is kept, so going from one to another and back reads again. The caller
// must have checked `_holders`.
double PaymentDialog::storedLoyaltyPoints(const Customer& customer) const
{
    if (_storedPoints && _storedPoints->first == customer.id)
        return _storedPoints->second;
    // The cart's figure stands in when the customer is not found or the read throws. It is cached
    // like a stored one, so a failing database is not asked again at each refresh.
    double points = customer.loyaltyPoints;
    try {
        if (const std::optional<Customer> stored = _holders->database().people().getCustomerById(customer.id))
            points = stored->loyaltyPoints;
    } catch (const std::exception& error) {
        kWarning("PaymentDialog") << "customer points not read:" << error.what();
    }
    _storedPoints = std::make_pair(customer.id, points);
    return points;
}

double PaymentDialog::totalToCollect() const
{
    return _state.effectiveTotalToCollect(context());
}

// This and cart() dereference the holders without a test. The panes that receive this dialog as
// their model are built only after buildBody() has found holders.
SettingsProvider& PaymentDialog::settings() const
{
    return _holders->settings();
}

CartProvider& PaymentDialog::cart() const
{
    return _holders->cart();
}

void PaymentDialog::openCustomerPicker()
{
    playClick();
    if (customerPicker())
        customerPicker()(this);
    else
        PaymentNotice::show(this, QStringLiteral("Choisissez le client depuis le ticket avant d'encaisser."), PaymentPalette::amber());
}

void PaymentDialog::playClick()
{
    SoundService::instance().playClick();
}

void PaymentDialog::playDelete()
{
    SoundService::instance().playDelete();
}

// Width decides first: a dialog 600 wide is compact whatever its height. From 680 up, 450 of
// available height gives shortWide and 480 or more gives wide.
PaymentDialog::Layout PaymentDialog::layoutFor(QSize dialogSize, int availableHeight) const
{
    if (dialogSize.width() < 680)
        return Layout::compact;
    if (availableHeight < 480)
        return Layout::shortWide;
    return Layout::wide;
}

// Fits the dialog into the window and rebuilds the body if the layout changes. A 1366 × 768 window
// leaves 1334 × 740 after margins, and the width is capped to give 960 × 740, wide. A 700 × 440
// window gives a dialog 668 wide, so compact: the layout goes by the dialog's width, not the
// window's.
void PaymentDialog::applyGeometry()
{
    const QSize window = windowSizeOf(this);
    const bool narrow = window.width() < 680;
    const int marginX = narrow ? 8 : 16;
    const int marginY = window.width() >= 680 && window.height() >= 460 ? 14 : 8;
    const int width = std::clamp(window.width() - 2 * marginX, 260, 960);
    const int available = std::max(220, window.height() - 2 * marginY);
    const int height = std::min(available, 810);
    setFixedSize(width, height);
    const Layout wanted = layoutFor(QSize(width, height), available);
    // A rebuild creates every pane anew, so it happens only on a real change of layout.
    if (wanted != _layout) {
        _layout = wanted;
        buildBody();
    }
}

void PaymentDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // Measured again at each show, since the window may have changed size after construction.
    applyGeometry();
    // The dialog itself takes the focus, so a first Enter or F12 reaches keyPressEvent() and not a
    // field or a button.
    setFocus();
}

void PaymentDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
}

// Creates the nine panes in one column. With `embedded` the column is returned bare, for a layout
// that already scrolls around it; otherwise it gets its own scroll area, so that two areas are
// never nested.
QWidget* PaymentDialog::buildPanes(bool embedded)
{
    _panes = new QWidget();
    _panes->setObjectName(QStringLiteral("paymentPanes"));
    auto* paneColumn = new QVBoxLayout(_panes);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    // Wrapped texts grow taller as the column narrows: the pane asks for that height.
    paneColumn->setSizeConstraint(QLayout::SetMinimumSize);
    _cashPane = new CashPane(*this, embedded);
    _cardPane = new CardPane(*this);
    _checkPane = new CheckPane(*this);
    _transferPane = new TransferPane(*this);
    _mobilePane = new MobilePayPane(*this);
    _voucherPane = new StoreVoucherPane(*this);
    _creditPane = new CreditPane(*this);
    _mealPane = new MealVoucherPane(*this, embedded);
    _splitPane = new SplitPane(*this, embedded);
    for (QWidget* pane : std::initializer_list<QWidget*> { _cashPane, _cardPane, _checkPane, _transferPane, _mobilePane, _voucherPane,
                                                           _creditPane, _mealPane, _splitPane })
        paneColumn->addWidget(pane);
    if (embedded)
        return _panes;
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(_panes);
    return scroll;
}

// The button has no parent yet; the layout that the caller puts it in takes it over. Each body has
// exactly one, kept in `_confirm` for refreshConfirm().
QWidget* PaymentDialog::buildConfirm(const QString& objectName)
{
    _confirm = new QPushButton();
    _confirm->setObjectName(objectName);
    PaymentUi::styleButton(_confirm, PaymentPalette::success(), true, 58);
    QFont font = _confirm->font();
    font.setPixelSize(17);
    font.setBold(true);
    _confirm->setFont(font);
    connect(_confirm, &QPushButton::clicked, this, [this] { submitCheckout(); });
    return _confirm;
}

void PaymentDialog::buildBody()
{
    if (!_holders) {
        auto* missing = PaymentUi::label(QStringLiteral("Aucun ticket actif : ouvrez l'encaissement depuis l'écran de vente."), this, 15, true);
        setBody(missing);
        return;
    }
    // Each layout creates only some of these widgets. Clearing them all first keeps a pointer from
    // the previous body from being used; refresh() tests the print tile and the cancel button for
    // null and reaches the others by layout.
    _summary = nullptr;
    _topAlerts = nullptr;
    _compactTip = nullptr;
    _topTotal = nullptr;
    _topTipChip = nullptr;
    _topLoyaltyChip = nullptr;
    _topItems = nullptr;
    _statusLabel = nullptr;
    _statusAmount = nullptr;
    _footerTotal = nullptr;
    _printTile = nullptr;
    _cancel = nullptr;

    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("paymentBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _selector = new PaymentMethodSelector(*this);
    // Created without a parent because its place depends on the layout; each branch below gives it
    // one before adding it.
    _lockNote = PaymentUi::label(QString(), nullptr, 13, true);
    _lockNote->setObjectName(QStringLiteral("tenderLockNote"));
    // This and the next helper store the button in its member as they return it. The compact
    // layout calls neither, so both members stay null there, and the header's close and print
    // buttons do their work.
    const auto makeCancel = [this] {
        _cancel = new QPushButton(QStringLiteral("Annuler"));
        _cancel->setObjectName(QStringLiteral("cancelButton"));
        PaymentUi::styleButton(_cancel, AppTheme::borderOf(this), false, 48);
        connect(_cancel, &QPushButton::clicked, this, &PaymentDialog::reject);
        return _cancel;
    };
    const auto makePrintTile = [this] {
        _printTile = new QPushButton();
        _printTile->setObjectName(QStringLiteral("printToggle"));
        connect(_printTile, &QPushButton::clicked, this, [this] {
            playClick();
            _state.update([](PaymentState& s) { s.printReceipt = !s.printReceipt; });
        });
        return _printTile;
    };

    if (_layout == Layout::compact) {
        auto* strip = new QWidget();
        auto* stripRow = new QHBoxLayout(strip);
        stripRow->setContentsMargins(12, 8, 12, 8);
        auto* net = new QVBoxLayout();
        net->addWidget(PaymentUi::label(QStringLiteral("Net à payer"), strip, 12));
        _topTotal = PaymentUi::label(QString(), strip, 24, true);
        _topTotal->setObjectName(QStringLiteral("topTotal"));
        _topTotal->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(AppTheme::primaryGreenOf(this))));
        net->addWidget(_topTotal);
        stripRow->addLayout(net, 1);
        _topItems = PaymentUi::label(QString(), strip, 12, true);
        _topItems->setObjectName(QStringLiteral("topItemsChip"));
        stripRow->addWidget(_topItems);
        _topLoyaltyChip = new QPushButton(strip);
        _topLoyaltyChip->setObjectName(QStringLiteral("topLoyaltyChip"));
        connect(_topLoyaltyChip, &QPushButton::clicked, this, [this] {
            playClick();
            // The context is taken before the update starts. The cash field is synced after the
            // flip so that it works from the new choice, and nothing changes once the tender is
            // fixed.
            const PaymentContext c = context();
            _state.update([&](PaymentState& s) {
                if (s.tenderFixed())
                    return;
                s.useLoyaltyPoints = !s.useLoyaltyPoints;
                s.syncCashFieldToTotal(c);
            });
        });
        stripRow->addWidget(_topLoyaltyChip);
        _topTipChip = new QPushButton(strip);
        _topTipChip->setObjectName(QStringLiteral("topTipChip"));
        connect(_topTipChip, &QPushButton::clicked, this, [this] {
            playClick();
            _state.update([](PaymentState& s) { s.tipSectionOpen = !s.tipSectionOpen; });
        });
        stripRow->addWidget(_topTipChip);
        column->addWidget(strip);

        auto* scroll = new QScrollArea();
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* inner = new QWidget();
        auto* innerColumn = new QVBoxLayout(inner);
        innerColumn->setContentsMargins(12, 0, 12, 12);
        _topAlerts = new FiscalAlerts(*this, 8, inner);
        innerColumn->addWidget(_topAlerts);
        innerColumn->addWidget(_selector);
        _lockNote->setParent(inner);
        innerColumn->addWidget(_lockNote);
        // Embedded, because the scroll area made above already carries the whole column.
        innerColumn->addWidget(buildPanes(true));
        _compactTip = new TipSection(*this, inner);
        innerColumn->addWidget(_compactTip);
        innerColumn->addStretch();
        scroll->setWidget(inner);
        column->addWidget(scroll, 1);

        auto* bar = new QWidget();
        auto* barRow = new QHBoxLayout(bar);
        barRow->setContentsMargins(12, 8, 12, 8);
        auto* status = new QVBoxLayout();
        _statusLabel = PaymentUi::label(QString(), bar, 12);
        _statusLabel->setObjectName(QStringLiteral("statusLabel"));
        _statusAmount = PaymentUi::label(QString(), bar, 20, true);
        _statusAmount->setObjectName(QStringLiteral("statusAmount"));
        status->addWidget(_statusLabel);
        status->addWidget(_statusAmount);
        barRow->addLayout(status, 2);
        barRow->addWidget(buildConfirm(QStringLiteral("confirmButton")), 3);
        column->addWidget(bar);
    } else {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* left = new QWidget();
        auto* leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(14, 12, 14, 12);
        leftColumn->setSpacing(10);
        if (_layout == Layout::shortWide) {
            auto* scroll = new QScrollArea();
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* inner = new QWidget();
            auto* innerColumn = new QVBoxLayout(inner);
            innerColumn->setContentsMargins(0, 0, 0, 0);
            innerColumn->addWidget(_selector);
            _lockNote->setParent(inner);
            innerColumn->addWidget(_lockNote);
            innerColumn->addWidget(buildPanes(true));
            innerColumn->addStretch();
            scroll->setWidget(inner);
            leftColumn->addWidget(scroll, 1);
        } else {
            leftColumn->addWidget(_selector);
            _lockNote->setParent(left);
            leftColumn->addWidget(_lockNote);
            leftColumn->addWidget(buildPanes(false), 1);
        }
        row->addWidget(left, 1);
        auto* divider = new QFrame();
        divider->setFrameShape(QFrame::VLine);
        row->addWidget(divider);

        auto* right = new QWidget();
        right->setObjectName(QStringLiteral("summaryColumn"));
        // The dialog's width was fixed by applyGeometry() before this runs. At 960 the summary
        // takes 330; at 800 it takes 285 and leaves about 515 for the panes.
        right->setFixedWidth(width() >= 820 ? 330 : 285);
        auto* rightColumn = new QVBoxLayout(right);
        rightColumn->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea();
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* summaryHolder = new QWidget();
        // The horizontal size hint is ignored so that the summary takes the width of its column.
        // With the horizontal scroll bar off, wider content would be cut.
        summaryHolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* summaryColumn = new QVBoxLayout(summaryHolder);
        summaryColumn->setContentsMargins(0, 0, 0, 0);
        _summary = new PaymentSummary(*this, summaryHolder);
        summaryColumn->addWidget(_summary);
        // In a short window the print tile scrolls with the summary, which keeps the fixed footer
        // low. The wide layout puts it in the footer.
        if (_layout == Layout::shortWide) {
            // Kept within the summary's side margins, as every other control of the column.
            auto* printRow = new QHBoxLayout();
            printRow->setContentsMargins(12, 0, 12, 0);
            printRow->addWidget(makePrintTile());
            summaryColumn->addLayout(printRow);
        }
        scroll->setWidget(summaryHolder);
        rightColumn->addWidget(scroll, 1);
        auto* footer = new QWidget();
        auto* footerColumn = new QVBoxLayout(footer);
        footerColumn->setContentsMargins(12, 8, 12, 12);
        footerColumn->setSpacing(8);
        auto* totalLine = new QHBoxLayout();
        QLabel* totalCaption = PaymentUi::label(QStringLiteral("Total à encaisser"), footer, 14, true);
        alignAlongLayout(totalCaption, Qt::AlignLeading | Qt::AlignVCenter);
        totalLine->addWidget(totalCaption, 1);
        _footerTotal = PaymentUi::label(QString(), footer, _layout == Layout::wide ? 24 : 18, true);
        _footerTotal->setObjectName(QStringLiteral("footerTotal"));
        _footerTotal->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(AppTheme::primaryGreenOf(this))));
        totalLine->addWidget(_footerTotal);
        footerColumn->addLayout(totalLine);
        if (_layout == Layout::wide) {
            footerColumn->addWidget(makePrintTile());
            footerColumn->addWidget(buildConfirm(QStringLiteral("confirmButton")));
            footerColumn->addWidget(makeCancel());
        } else {
            auto* buttons = new QHBoxLayout();
            buttons->addWidget(makeCancel(), 1);
            buttons->addWidget(buildConfirm(QStringLiteral("confirmButton")), 1);
            footerColumn->addLayout(buttons);
        }
        rightColumn->addWidget(footer);
        row->addWidget(right);
        column->addLayout(row, 1);
    }
    _bodyWidget = body;
    // Done before the loop below: the new buttons are found as children of the dialog only once
    // the body belongs to it.
    setBody(body);
    // Enter belongs to the dialog (it validates): no button takes it as the default one.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The labels were created empty; this fills them and shows the pane of the current tender.
    refresh();
}

// Tells whether the cart has left the ticket this dialog was opened for. The first time, it shows
// a notice and queues the close; after that `_ticketLeft` answers true at once, so neither is
// repeated. Once the sale is written, a new active ticket is expected and does not count.
bool PaymentDialog::ticketLeft()
{
    if (!_holders || _saleWritten || _ticketLeft || _holders->cart().activeTab().id == _ticketId)
        return _ticketLeft;
    _ticketLeft = true;
    // The notice goes on the parent's window when there is one, because this dialog is about to
    // close.
    QWidget* root = parentWidget() ? parentWidget()->window() : nullptr;
    PaymentNotice::show(root ? root : this, QStringLiteral("Ce ticket a été réglé ou modifié sur un autre poste : l'encaissement est annulé."),
        PaymentPalette::failure(), QStringLiteral("error"));
    // Closed once the change is handled; a card already approved is still asked about there.
    QTimer::singleShot(0, this, &PaymentDialog::_closeWhenNothingAsks);
    return true;
}

void PaymentDialog::_closeWhenNothingAsks()
{
    // Already closed or hidden: this also ends the repeated checks started below.
    if (!isVisible())
        return;
    // One of the payment's own questions is open (a stock refusal, an expired lot, a PIN, the
    // approved card's): closing under it would delete that dialog from inside its own loop. The
    // close waits for it to be answered.
    if (QWidget* top = QApplication::activeModalWidget(); top && top != this) {
        QTimer::singleShot(100, this, &PaymentDialog::_closeWhenNothingAsks);
        return;
    }
    // Uses the ordinary way out, so a running payment still holds the dialog and an approved card
    // is still asked about.
    reject();
}

void PaymentDialog::refresh()
{
    // Signals can arrive before the first body exists, or in a dialog without holders; there is
    // nothing to draw in either case.
    if (!_holders || !_panes)
        return;
    // During a submission the cart's own guard refuses a ticket changed under it.
    if (!_state.isSubmitting && ticketLeft())
        return;
    // Worked out once and handed to all the widgets, so they agree on the same total and change.
    const PaymentContext c = context();
    const double total = _state.effectiveTotalToCollect(c);
    const double change = _state.change(c);
    if (_headerTitle)
        _headerTitle->setText(_layout == Layout::compact ? QStringLiteral("Encaissement") : QStringLiteral("Règlement de la Vente"));
    _headerPrint->setVisible(_layout == Layout::compact);
    _headerPrint->setText(PaymentUi::icon(_state.printReceipt ? QStringLiteral("print") : QStringLiteral("print_disabled")));
    _headerPrint->setToolTip(_state.printReceipt ? QStringLiteral("Impression ticket activée") : QStringLiteral("Impression ticket désactivée"));
    _close->setEnabled(!_state.isSubmitting);

    _selector->refresh();
    // Only the pane of the chosen tender shows; hidden panes take no room.
    const int current = paneIndex(_state.selectedMethod);
    const QList<QWidget*> panes { _cashPane, _cardPane, _checkPane, _transferPane, _mobilePane, _voucherPane, _creditPane, _mealPane, _splitPane };
    for (int i = 0; i < panes.size(); ++i)
        panes.at(i)->setVisible(i == current);
    // Hidden panes are refreshed as well, so none keeps an old amount for when its tender is
    // chosen.
    _cashPane->refresh(total, change);
    _cardPane->refresh(total, change);
    _checkPane->refresh(total, change);
    _transferPane->refresh(total, change);
    _mobilePane->refresh(total, change);
    _voucherPane->refresh(total, change);
    _creditPane->refresh(total, change);
    _mealPane->refresh(total, change);
    _splitPane->refresh(total, change);

    // A card approved on the terminal fixes the tender: changing it now would leave the
    // customer charged for a payment the sale does not record.
    // The same while the terminal is charging it: a tender changed meanwhile would record the
    // approved card as cash.
    const bool locked = _state.tpeResult && _state.tpeResult->approved && _state.tpeAuthorizedAmount;
    _selector->setEnabled(!_state.tenderFixed() && !_state.isSubmitting);
    _panes->setEnabled(!_state.tenderFixed() && !_state.isSubmitting);
    // The note quotes the authorized amount, so it needs an approval that has one. The controls
    // above go by tenderFixed() instead, which also covers the time when the terminal is still
    // charging.
    _lockNote->setVisible(locked);
    if (locked)
        _lockNote->setText(QStringLiteral("Carte approuvée sur le TPE (") + PaymentUi::money(*_state.tpeAuthorizedAmount)
                           + QStringLiteral(") : le règlement est verrouillé, validez la vente."));
    _lockNote->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(PaymentPalette::cardBlue())));

    const LoyaltyOffer offer = PaymentState::computeLoyaltyOffer(c);
    if (_layout == Layout::compact) {
        _topTotal->setText(PaymentUi::money(total));
        _topItems->setText(QString::number(cart().itemCount()) + QStringLiteral(" art."));
        _topLoyaltyChip->setVisible(offer.eligible);
        // Under Arabic the chips lay out right to left: the sign would follow the amount and the
        // thousands split from it. Framed as left-to-right text they read as the amounts they are.
        _topLoyaltyChip->setText(leftToRightText(QStringLiteral("★ -") + PaymentUi::money(offer.discount)));
        PaymentUi::styleButton(_topLoyaltyChip, AppTheme::accentOrangeOf(this), _state.useLoyaltyPoints, 36);
        _topLoyaltyChip->setEnabled(!_state.tenderFixed() && !_state.isSubmitting);
        const double tip = _state.tipShown(c);
        _topTipChip->setVisible(c.enableTips);
        // The tolerance keeps a rounding remainder from showing as a tip of zero; the chip then
        // reads "Pourboire".
        _topTipChip->setText(tip <= Money::kTolerance ? QStringLiteral("Pourboire") : leftToRightText(u'+' + PaymentUi::money(tip)));
        PaymentUi::styleButton(_topTipChip, PaymentPalette::teal(), _state.tipSectionOpen || tip > Money::kTolerance, 36);
        _topAlerts->refresh(total);
        _compactTip->setVisible(c.enableTips && _state.tipSectionOpen);
        _compactTip->refresh();
        const PaymentStatusLine status = _state.computeMobileBottomStatus(total, change);
        // The status carries either a number or words. A text such as "12.5" parses and is shown
        // as money, while one that does not parse is shown as it is.
        bool numeric = false;
        const double amount = status.amountText.toDouble(&numeric);
        _statusLabel->setText(status.label);
        _statusAmount->setText(numeric ? PaymentUi::money(amount) : status.amountText);
        // Any role other than red or orange falls to green.
        const QColor colour = status.role == u"red" ? AppTheme::accentRedOf(this)
                              : status.role == u"orange" ? AppTheme::accentOrangeOf(this)
                                                         : AppTheme::primaryGreenOf(this);
        _statusAmount->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(colour)));
    } else {
        _summary->refresh(total);
        _footerTotal->setText(PaymentUi::money(total));
    }
    // Null in the compact layout, as is the cancel button below.
    if (_printTile) {
        _printTile->setText(_state.printReceipt ? QStringLiteral("Imprimer le ticket :  OUI") : QStringLiteral("Imprimer le ticket :  NON"));
        _printTile->setProperty("on", _state.printReceipt);
        PaymentUi::styleButton(_printTile, AppTheme::accentBlueOf(this), false, 46);
    }
    if (_cancel)
        _cancel->setEnabled(!_state.isSubmitting);
    refreshConfirm();
}

// Locks the button while the sale is being submitted or the terminal is charging. Only the wide
// layout gives it a row of its own, so only there does its text carry the amount.
void PaymentDialog::refreshConfirm()
{
    if (!_confirm)
        return;
    _confirm->setEnabled(!_state.isSubmitting && !_state.tpeInProgress);
    if (_state.isSubmitting)
        _confirm->setText(QStringLiteral("Validation..."));
    else if (_layout == Layout::wide)
        _confirm->setText(QStringLiteral("ENCAISSER · ") + PaymentUi::money(totalToCollect()));
    else
        _confirm->setText(QStringLiteral("ENCAISSER"));
}

void PaymentDialog::showRefusal(const QString& text)
{
    PaymentNotice::show(this, text, PaymentPalette::failure(), QStringLiteral("error"));
}

// Decides whether the dialog may close; the close button, "Annuler", Escape and the automatic
// close all come here. Once the sale is written both guards fall away, since nothing can be lost
// any more. An approval marked manual closes without the question.
void PaymentDialog::reject()
{
    if ((_state.isSubmitting || _state.tpeInProgress) && !_saleWritten)
        return;
    // A card approved on the terminal and no sale to carry it: the cashier must void it there.
    if (!_saleWritten && _state.tpeResult && _state.tpeResult->approved && _state.tpeAuthorizedAmount && !_state.tpeResult->isManual
        && !UnrecordedCardApproval::confirmClose(this, _holders, *_state.tpeResult, *_state.tpeAuthorizedAmount,
            { QStringLiteral("Transaction carte sans vente"), QStringLiteral("aucune vente n'est enregistrée"),
                QStringLiteral("revenez à l'encaissement pour valider la vente"), QStringLiteral("Retour à l'encaissement"),
                QStringLiteral("Encaissement fermé après accord TPE sans vente") }))
        return;
    PosDialogShell::reject();
}

void PaymentDialog::keyPressEvent(QKeyEvent* event)
{
    // Handled before the setting is read, so Escape works with the payment shortcuts turned off.
    // The key is accepted even during a submission, when it does nothing.
    if (event->key() == Qt::Key_Escape) {
        if (!_state.isSubmitting)
            reject();
        event->accept();
        return;
    }
    if (!_holders || !_holders->settings().shortcutKeysPaymentConfirmation()) {
        // An ignored key goes on to the parent widget. The base class is not called, so QDialog's
        // own handling of Enter does not come into play.
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_F12 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // F12 held on the sales screen opens this dialog, and its repeats would pay at once, in
        // exact cash, before a tender is chosen: a held key acts once.
        if (event->isAutoRepeat()) {
            event->accept();
            return;
        }
        // A text field that runs its own action on Enter (the voucher code) keeps it.
        if (auto* field = qobject_cast<QLineEdit*>(focusWidget());
            field && field->objectName().contains(QStringLiteral("oucherCode")) && event->key() != Qt::Key_F12) {
            // The field's name is matched without its first letter, so that both "voucherCode" and
            // "VoucherCode" inside a longer name count. F12 is left out of this exception and
            // submits even from such a field.
            event->accept();
            return;
        }
        // A key press does not go through the confirm button, so its disabled state would not stop
        // a second submission; the flag is tested here.
        if (!_state.isSubmitting)
            submitCheckout();
        event->accept();
        return;
    }
    event->ignore();
}
