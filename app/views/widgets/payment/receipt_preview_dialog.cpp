/*
 * Shows a sale's receipt as a sheet of paper, with buttons to print it, make a PDF or share it.
 * The paper is built from the order and the current settings, and built again when the dialog is
 * shown, when the scroll area gets another size and when the settings change; rebuildPaper()
 * guards against nesting and rebuildPaperNow() does the work. Printing runs in the background
 * under _isPrinting, which locks the buttons and makes reject() do nothing until the answer is in.
 * refreshButtons() turns the busy flags into button and ring states.
 */
#include "views/widgets/payment/receipt_preview_dialog.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/receipt_items.h"
#include "core/services/receipt_line_helpers.h"
#include "core/services/vat_breakdown.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/button_row.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/payment/checkout_notice_dialog.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/payment/receipt_symbol_view.h"

namespace {

// The paper is black on off-white whatever the theme: it shows what the printer will print.
QFont paperFont(int pixelSize, bool bold)
{
    // The monospace hint makes Qt fall back on another fixed-width face when this one isn't
    // installed, which keeps the figures in line. Sizes are in pixels because the paper's width is
    // too.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}


} // namespace

// A whole quantity loses its decimals: 3.0 gives "3", while 1.25 keeps two decimals as "1.25". The
// cast to an integer matters for large counts, since QString::number() would write the double
// 1000000 as "1e+06".
QString ReceiptPreviewDialog::quantityText(double quantity)
{
    return quantity == std::floor(quantity) ? QString::number(qint64(quantity)) : Rounding::fixedText(quantity, 2);
}

ReceiptPreviewDialog::ReceiptPreviewDialog(const SaleOrder& order, bool isDuplicate, QWidget* parent)
    : PosDialogShell({ QStringLiteral("Aperçu du Ticket"), QString(), QStringLiteral("receipt_long"), AppTheme::accentBlueOf(parent), 580, 736, false },
                     parent)
    , _order(order)
    , _isDuplicate(isDuplicate)
{
    setObjectName(QStringLiteral("receiptPreviewDialog"));
    // Found through the parent, which therefore has to lead to the root holders. The pointer is
    // kept because the paper and the buttons read the current values on each rebuild and refresh.
    _settings = &RootHolders::require(parent).settings();
    if (auto* subtitle = findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"))) {
        subtitle->setText(QStringLiteral("Ticket ") + reference() + (isDuplicate ? QStringLiteral("   DUPLICATA") : QString()));
        subtitle->show();
    }
    _headerClose = new QPushButton(PaymentUi::icon(QStringLiteral("close")), this);
    _headerClose->setObjectName(QStringLiteral("previewHeaderClose"));
    _headerClose->setFont(PaymentUi::iconFont(20));
    _headerClose->setFixedSize(48, 48);
    connect(_headerClose, &QPushButton::clicked, this, &ReceiptPreviewDialog::reject);
    addHeaderAction(_headerClose);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 10, 12, 10);
    // Change no larger than the money tolerance is a rounding remainder and isn't announced. The
    // banner stands above the scroll area, not on the paper, so it stays in view while the receipt
    // scrolls.
    if (order.changeGiven > Money::kTolerance) {
        auto* change = new QLabel(QStringLiteral("Monnaie à rendre :  ") + PaymentUi::money(order.changeGiven), body);
        change->setObjectName(QStringLiteral("previewChangeBanner"));
        change->setWordWrap(true);
        QColor tint = PaymentPalette::success();
        tint.setAlphaF(0.12);
        change->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 8px; font-size: 20px; font-weight: 800; }")
                                  .arg(PaymentUi::css(tint), PaymentUi::css(PaymentPalette::success())));
        column->addWidget(change);
    }
    _scroll = new QScrollArea(body);
    // The area leaves its widget at the size rebuildPaperNow() gave it and only centres it;
    // otherwise a short receipt would be stretched to the height of the view.
    _scroll->setWidgetResizable(false);
    _scroll->setAlignment(Qt::AlignHCenter);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Its height decides whether the paper scrolls, and so the paper's width.
    _scroll->installEventFilter(this);
    column->addWidget(_scroll, 1);
    setBody(body);

    auto* share = new QHBoxLayout();
    // This row and the footer row are kept as members for fitButtonRows(), which has to fit them
    // again when the width or a button changes.
    _shareRow = share;
    _pdfButton = new QPushButton(QStringLiteral("Facture A4 PDF"), body);
    _pdfButton->setObjectName(QStringLiteral("previewPdf"));
    PaymentUi::styleButton(_pdfButton, AppTheme::accentBlueOf(this), false, 48);
    _pdfButton->setIcon(glyphIcon(QStringLiteral("picture_as_pdf"), AppTheme::accentBlueOf(this), 20));
    connect(_pdfButton, &QPushButton::clicked, this, &ReceiptPreviewDialog::openPdfOptionsDialog);
    share->addWidget(_pdfButton, 1);
    _whatsApp = new QPushButton(QStringLiteral("WhatsApp"), body);
    _whatsApp->setObjectName(QStringLiteral("previewWhatsApp"));
    PaymentUi::styleButton(_whatsApp, PaymentPalette::success(), false, 48);
    _whatsApp->setIcon(glyphIcon(QStringLiteral("chat"), PaymentPalette::success(), 20));
    connect(_whatsApp, &QPushButton::clicked, this, &ReceiptPreviewDialog::shareViaWhatsApp);
    share->addWidget(_whatsApp, 1);
    _emailButton = new QPushButton(QStringLiteral("E-mail"), body);
    _emailButton->setObjectName(QStringLiteral("previewEmail"));
    PaymentUi::styleButton(_emailButton, AppTheme::accentBlueOf(this), false, 48);
    _emailButton->setIcon(glyphIcon(QStringLiteral("email"), AppTheme::accentBlueOf(this), 20));
    connect(_emailButton, &QPushButton::clicked, this, &ReceiptPreviewDialog::openSendEmailDialog);
    share->addWidget(_emailButton, 1);
    _pdfRing = new ButtonProgressRing(_pdfButton, AppTheme::accentBlueOf(this));
    _whatsAppRing = new ButtonProgressRing(_whatsApp, PaymentPalette::success());
    _emailRing = new ButtonProgressRing(_emailButton, AppTheme::accentBlueOf(this));
    column->addLayout(share);

    auto* footer = new QWidget(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    _footerRow = buttons;
    _closeButton = new QPushButton(QStringLiteral("Fermer / Suivant"), footer);
    _closeButton->setObjectName(QStringLiteral("previewClose"));
    PaymentUi::styleButton(_closeButton, AppTheme::borderOf(this), false, 56);
    connect(_closeButton, &QPushButton::clicked, this, &ReceiptPreviewDialog::reject);
    _printButton = new QPushButton(QStringLiteral("IMPRIMER"), footer);
    _printButton->setObjectName(QStringLiteral("previewPrint"));
    PaymentUi::styleButton(_printButton, AppTheme::accentBlueOf(this), true, 56);
    connect(_printButton, &QPushButton::clicked, this, &ReceiptPreviewDialog::triggerPrint);
    _printRing = new ButtonProgressRing(_printButton, Qt::white);
    buttons->addWidget(_closeButton, 3);
    buttons->addWidget(_printButton, 4);
    setFooter(footer);

    // Has to be known before the first rebuildPaper(), which derives the nominal width from it.
    // triggerPrint() passes the same value to the printer, so preview and print agree on the paper
    // size.
    _paperWidth = PrinterService::instance().getPreferredWidth();
    // A settings change can alter the lines on the paper as well as the presence of the e-mail
    // button, hence both calls.
    connect(_settings, &SettingsProvider::changed, this, [this] {
        rebuildPaper();
        refreshButtons();
    });
    // Built before the dialog is shown so that paperLines() has something to read from the start;
    // showEvent() builds it again for the real size.
    rebuildPaper();
    refreshButtons();
}

// A blank local reference falls back on the order's id. The subtitle, the ticket line and the
// barcode take their text from here, so the three match.
QString ReceiptPreviewDialog::reference() const
{
    return _order.localRef.trimmed().isEmpty() ? _order.id : _order.localRef.trimmed();
}

void ReceiptPreviewDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // As tall as the window allows, so that most of the paper shows without scrolling.
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    // In a window 1024 wide and 700 high this gives 700 - 32 = 668, which is used as it is. A
    // height of 900 gives 868, cut to 736, and a very low window still gets 200. Without a parent
    // the full 736 is taken.
    const int available = host ? host->height() - (host->width() < 600 ? 24 : 32) : 736;
    resize(width(), std::clamp(available, 200, 736));
    // The build done by the constructor ran while the dialog was hidden and so made no allowance
    // for the scroll bar; this one can.
    rebuildPaper();
}

void ReceiptPreviewDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    fitButtonRows(); // the paper follows its area's resize (eventFilter)
}

bool ReceiptPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Once for each size: the rebuilt paper can move the layout, and with it the area.
    if (watched == _scroll && event->type() == QEvent::Resize && _paper && isVisible() && !_rebuilding
        && _scroll->size() != _paperBuiltFor)
        rebuildPaper();
    // The event goes on its way in either case: swallowing it would keep the scroll area from
    // handling its own resize.
    return PosDialogShell::eventFilter(watched, event);
}

void ReceiptPreviewDialog::fitButtonRows()
{
    QWidget* body = _pdfButton->parentWidget();
    if (body->width() <= 0)
        return; // not laid out yet: its first size decides
    // The share row has the body's width less the layout's side margins: 556 with 12 on each side
    // leaves 532. The footer's layout has no margins, so its row gets the full width of its
    // parent.
    const QMargins margins = body->layout() ? body->layout()->contentsMargins() : QMargins();
    ButtonRow::fit(_shareRow, body->width() - margins.left() - margins.right());
    ButtonRow::fit(_footerRow, _closeButton->parentWidget()->width());
}

// Both close buttons end up here. During a print the call does nothing, so the dialog is still
// there to report the outcome. A successful print closes through done() and isn't held back by
// this.
void ReceiptPreviewDialog::reject()
{
    if (!_isPrinting)
        PosDialogShell::reject();
}

// Reads the paper back as text from the properties set while it was built. A row has two labels:
// the left one carries both halves in rowText, the right one is marked "value" and skipped, so
// "Poste:" and "Caisse 1" come back once, as "Poste: Caisse 1". Dashes and the replacement logo
// bear the same mark, and a logo picture has no text, so they stay out too.
QStringList ReceiptPreviewDialog::paperLines() const
{
    QStringList lines;
    if (!_paper)
        return lines;
    for (const QLabel* label : _paper->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->property("rowPart").toString() != u"value")
            lines << (label->property("rowText").isValid() ? label->property("rowText").toString() : label->text());
    }
    return lines;
}

// Keeps rebuildPaperNow() from nesting: swapping the widget of the scroll area can resize that
// area, and eventFilter() would then call back in here halfway through.
void ReceiptPreviewDialog::rebuildPaper()
{
    if (_rebuilding)
        return;
    _rebuilding = true;
    // Taken before the build, so that it names the size the paper was measured against.
    // eventFilter() compares with it to tell a new size from one already dealt with.
    _paperBuiltFor = _scroll->size();
    rebuildPaperNow();
    _rebuilding = false;
}

// Lays out a complete new paper while it is hidden, then swaps it for the one in the scroll area
// and frees the old one. The lambdas below append to the column, so the order of the blocks in the
// code is their order on the receipt.
void ReceiptPreviewDialog::rebuildPaperNow()
{
    const SettingsProvider& s = *_settings;
    // Decides both the TTC wording and whether tax lines can appear. The absolute value lets a
    // negative VAT total count as well.
    const bool hasVat = std::abs(_order.totalVat) > Money::kTolerance;
    // The dialog takes the window's width up to 580; the paper fits in it with its margins.
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    const int dialogWidth = std::clamp(host ? host->width() - (host->width() < 600 ? 24 : 40) : 580, 260, 580);
    const int nominalWidth = _paperWidth == PaperSizeWidth::mm80 ? 380 : 290;
    // In a window 360 wide the dialog gets 360 - 24 = 336 and the paper at most 336 - 28 = 308.
    // The 80 mm paper, nominally 380, is then shown at 308, while the narrower one keeps its 290.
    int paperWidth = std::min(nominalWidth, std::max(dialogWidth - 28, 220));

    // The paper is laid out at its own width, as the printer would; a narrower dialog shows it
    // scaled down as a whole rather than wrapped differently.
    auto* paper = new QWidget(this);
    // Hidden explicitly, because a child that isn't would appear along with the dialog. When the
    // paper is shown scaled down, this widget stays behind as a hidden child of the dialog, where
    // paperLines() can still read it.
    paper->hide();
    paper->setObjectName(QStringLiteral("receiptPaper"));
    paper->setFixedWidth(nominalWidth);
    // Without this the palette's window colour isn't painted, and the dialog's own background
    // would show through the paper.
    paper->setAutoFillBackground(true);
    QPalette palette = paper->palette();
    palette.setColor(QPalette::Window, QColor(0xFB, 0xFA, 0xF5));
    palette.setColor(QPalette::WindowText, Qt::black);
    paper->setPalette(palette);
    auto* col = new QVBoxLayout(paper);
    col->setContentsMargins(12, 14, 12, 14);
    col->setSpacing(2);
    // Adds one wrapping line over the whole width and returns its label, for the callers that
    // restyle it, such as the duplicate band and the call number.
    const auto centred = [&](const QString& text, int size = 11, bool bold = false) {
        auto* l = new QLabel(text, paper);
        l->setFont(paperFont(size, bold));
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: black;"));
        col->addWidget(l);
        return l;
    };
    // Adds a label and its right-aligned value as one line. The bold flag concerns the label only,
    // since the value is bold in any case. The two properties are what paperLines() relies on to
    // count the pair as one line.
    const auto row = [&](const QString& label, const QString& value, bool bold = false) {
        auto* line = new QHBoxLayout();
        auto* l = new QLabel(label, paper);
        l->setFont(paperFont(11, bold));
        l->setStyleSheet(QStringLiteral("color: black;"));
        l->setProperty("rowText", label + u' ' + value);
        auto* v = new QLabel(value, paper);
        v->setFont(paperFont(11, true));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setStyleSheet(QStringLiteral("color: black;"));
        v->setProperty("rowPart", QStringLiteral("value"));
        line->addWidget(l);
        line->addWidget(v, 1);
        col->addLayout(line);
    };
    // A separator made of text, so it needs the "value" mark to be left out of paperLines(). The
    // solid rule below is a plain frame, not a label, and needs no mark.
    const auto dashed = [&] {
        auto* l = new QLabel(QString(40, u'-'), paper);
        l->setFont(paperFont(8, false));
        l->setStyleSheet(QStringLiteral("color: #999;"));
        l->setAlignment(Qt::AlignHCenter);
        l->setProperty("rowPart", QStringLiteral("value"));
        col->addWidget(l);
    };
    const auto solid = [&] {
        auto* line = new QFrame(paper);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: black;"));
        col->addWidget(line);
    };

    if (s.printLogo()) {
        const QString path = s.companyLogoPath().value_or(QString()).trimmed();
        QPixmap logo;
        if (!path.isEmpty() && QFileInfo::exists(path))
            logo.load(path);
        auto* l = new QLabel(paper);
        l->setObjectName(QStringLiteral("receiptLogo"));
        l->setAlignment(Qt::AlignHCenter);
        // The pixmap is still null when the path is blank, the file doesn't exist or it can't be
        // read as a picture; the storefront glyph then takes the place of the logo.
        if (!logo.isNull()) {
            l->setPixmap(logo.scaledToHeight(64, Qt::SmoothTransformation));
        } else {
            l->setFont(PaymentUi::iconFont(30));
            l->setText(PaymentUi::icon(QStringLiteral("storefront")));
            l->setStyleSheet(QStringLiteral("color: black; border: 2px solid black; border-radius: 22px; min-width: 44px; max-width: 44px; min-height: 44px; max-height: 44px;"));
            l->setProperty("rowPart", QStringLiteral("value"));
        }
        col->addWidget(l, 0, Qt::AlignHCenter);
        col->addSpacing(6);
    }
    const QString company = s.companyName().trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : s.companyName().trimmed();
    centred(company, 16, true);
    // A header that only repeats the company name, whatever its case, is dropped so that the name
    // doesn't stand there twice.
    const QString header = s.receiptHeader().trimmed();
    if (!header.isEmpty() && header.compare(company, Qt::CaseInsensitive) != 0)
        centred(header);
    if (s.printAddressPhone()) {
        if (!s.companyAddress().trimmed().isEmpty())
            centred(s.companyAddress().trimmed());
        if (!s.companyPhone().trimmed().isEmpty())
            centred(QStringLiteral("Tél: ") + s.companyPhone().trimmed());
        if (!s.companyEmail().trimmed().isEmpty())
            centred(QStringLiteral("Email: ") + s.companyEmail().trimmed());
    }
    if (s.printTaxDetails()) {
        if (!s.companyIce().trimmed().isEmpty())
            centred(QStringLiteral("ICE: ") + s.companyIce().trimmed());
        // These identifiers share one line and blank ones leave no gap: an RC of 12 and a Patente
        // of 34 give "RC: 12 | Patente: 34".
        QStringList ids;
        if (!s.companyRc().trimmed().isEmpty())
            ids << QStringLiteral("RC: ") + s.companyRc().trimmed();
        if (!s.companyIf().trimmed().isEmpty())
            ids << QStringLiteral("IF: ") + s.companyIf().trimmed();
        if (!s.companyPatente().trimmed().isEmpty())
            ids << QStringLiteral("Patente: ") + s.companyPatente().trimmed();
        if (!ids.isEmpty())
            centred(ids.join(QStringLiteral(" | ")));
    }
    dashed();
    if (_isDuplicate) {
        QLabel* band = centred(QStringLiteral("*** DUPLICATA ***"), 12, true);
        // Replaces the style sheet set by centred() as a whole, so the text colour has to be given
        // again.
        band->setStyleSheet(QStringLiteral("color: white; background: black; padding: 3px;"));
        dashed();
    }
    // A sale without a call number reads as 0, so an absent number and one below 1 both leave out
    // the box.
    const qint64 call = _order.dailyCallNumber.value_or(0);
    if (call >= 1) {
        QLabel* box = centred(QStringLiteral("N° Appel ") + ReceiptItems::formatDailyCallNumber(call), 14, true);
        box->setStyleSheet(QStringLiteral("color: black; border: 2px solid black; padding: 4px;"));
    }
    const QString station = s.stationName().trimmed();
    const QString service = ReceiptLineHelpers::formatServiceChannelLabel(_order.orderType.value_or(QString()));
    const QString table = _order.tableName.value_or(QString()).trimmed();
    const QString vehicle = _order.vehicleNote.value_or(QString()).trimmed();
    if (s.printOrderNumber())
        row(QStringLiteral("Réf. Ticket:"), reference(), true);
    if (s.printDate())
        row(QStringLiteral("Date:"), _order.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    if (!station.isEmpty())
        row(QStringLiteral("Poste:"), station);
    // A table takes precedence over the service channel, so one receipt doesn't show both. The
    // floor follows in parentheses when there is one, as in "T4 (Terrasse)".
    if (!table.isEmpty()) {
        const QString floor = _order.floorName.value_or(QString()).trimmed();
        row(QStringLiteral("Table:"), table + (floor.isEmpty() ? QString() : QStringLiteral(" (") + floor + u')'), true);
    } else if (!service.isEmpty()) {
        row(QStringLiteral("Service:"), service, true);
    }
    if (_order.guestCount > 0)
        row(QStringLiteral("Couverts:"), QString::number(_order.guestCount));
    if (s.printCustomer())
        row(QStringLiteral("Client:"), _order.customerName);
    if (s.printCashier()) {
        row(QStringLiteral("Caissier:"), _order.cashierName);
        // The waiter is worth a line only when it is somebody other than the cashier, and the line
        // depends on the cashier setting as well.
        const QString waiter = _order.waiterName.value_or(QString()).trimmed();
        if (!waiter.isEmpty() && waiter != _order.cashierName.trimmed())
            row(QStringLiteral("Serveur:"), waiter);
    }
    if (!vehicle.isEmpty()) {
        auto* l = new QLabel(vehicle, paper);
        l->setFont(paperFont(11, true));
        l->setStyleSheet(QStringLiteral("color: black;"));
        l->setWordWrap(true);
        col->addWidget(l);
    }
    // Repeats the conditions of the rows above, so that the separator is drawn only if at least
    // one of them was. A row added up there needs its condition added here, or it could end up
    // without a separator.
    if (call >= 1 || s.printOrderNumber() || s.printDate() || !station.isEmpty() || !table.isEmpty() || !service.isEmpty() || _order.guestCount > 0
        || s.printCustomer() || s.printCashier() || !vehicle.isEmpty())
        dashed();
    if (s.printItemPrice())
        row(QStringLiteral("DÉSIGNATION"), hasVat ? QStringLiteral("TOTAL TTC") : QStringLiteral("TOTAL"), true);
    else
        row(QStringLiteral("DÉSIGNATION"), QString(), true);
    // Goes through the prepared lines rather than the order's own, so that the setting for merging
    // items takes effect on the preview.
    for (const CartItem& line : ReceiptLineHelpers::prepareReceiptItems(_order.items, s.mergeItemsOnReceipt())) {
        const QString label = quantityText(line.quantity) + QStringLiteral("x ") + line.product.label + (line.isComp ? QStringLiteral(" [OFFERT]") : QString());
        // The amount is the discounted unit price times the quantity: 2 at 9.50 show 19.00. An
        // offered line has the word in place of the amount, and its label says so too, which still
        // tells the customer when prices are switched off.
        row(label, s.printItemPrice() ? (line.isComp ? QStringLiteral("OFFERT") : PaymentUi::money(line.unitPriceDiscountedTtc() * line.quantity)) : QString());
        const auto small = [&](const QString& text, bool italic = false) {
            auto* l = new QLabel(text, paper);
            QFont f = paperFont(10, false);
            f.setItalic(italic);
            l->setFont(f);
            l->setStyleSheet(QStringLiteral("color: black; padding-left: 14px;"));
            col->addWidget(l);
        };
        if (s.printItemCode() && !line.product.ref.isEmpty())
            small(QStringLiteral("Réf: ") + line.product.ref);
        for (const ProductModifier& modifier : line.selectedModifiers) {
            QString text = QStringLiteral("+ ") + modifier.name;
            // A supplement gets a plus sign in front of its amount, a reduction is passed on with
            // its own sign, and a difference within the tolerance leaves the name alone.
            if (modifier.price_delta > Money::kTolerance)
                text += QStringLiteral(" (+") + PaymentUi::money(modifier.price_delta) + u')';
            else if (modifier.price_delta < -Money::kTolerance)
                text += QStringLiteral(" (") + PaymentUi::money(modifier.price_delta) + u')';
            small(text);
        }
        if (const std::optional<QString> serial = line.serialNumber(); serial && !serial->trimmed().isEmpty())
            small(QStringLiteral("SN/IMEI: ") + serial->trimmed());
        if (s.printKitchenNotesOnCustomerReceipt() && line.note && !line.note->trimmed().isEmpty())
            small(QStringLiteral("Note: ") + line.note->trimmed());
        if (!line.isComp && s.printItemDiscount()) {
            // The amount discount is held for one unit, so it is multiplied for the line: 1.50 on
            // 3 units shows 4.50. A line without a usable amount falls through to the percentage.
            if (line.discountType == DiscountType::amount && line.discountAmount > 0.001) {
                small(QStringLiteral("(Remise -") + PaymentUi::money(line.discountAmount * line.quantity) + u')', true);
            } else if (line.discountPercent > 0.001) {
                // A percentage within 0.01 of a whole number is shown without decimals: 9.995
                // becomes "10", while 12.5 keeps one decimal.
                const double whole = std::round(line.discountPercent);
                const QString p = std::abs(line.discountPercent - whole) < 0.01 ? QString::number(qint64(whole)) : Rounding::fixedText(line.discountPercent, 1);
                small(QStringLiteral("(Remise -") + p + QStringLiteral("%)"), true);
            }
        }
    }
    dashed();
    if (hasVat && s.printTaxBreakdown()) {
        const std::vector<VatBreakdownLine> breakdown = VatBreakdown::computeOrderVatBreakdown(_order);
        // With a single rate, or none, the two totals say everything. The table by rate comes in
        // from two rates on, and the totals then follow it.
        if (breakdown.size() < 2) {
            row(QStringLiteral("Sous-total HT:"), PaymentUi::money(_order.totalHt));
            row(PrinterService::resolveVatLabel(_order) + u':', PaymentUi::money(_order.totalVat));
        } else {
            centred(QStringLiteral("VENTILATION TVA"), 11, true);
            // The table has four columns but row() has two halves, so the rate and the base share
            // the left one and the tax and the total the right one. The lines below are packed the
            // same way.
            row(QStringLiteral("TAUX  BASE HT"), QStringLiteral("TVA     TTC"), true);
            for (const VatBreakdownLine& vat : breakdown)
                row(vat.rateLabel + QStringLiteral("  ") + Rounding::fixedText(vat.ht, 2),
                    Rounding::fixedText(vat.vat, 2) + QStringLiteral("  ") + Rounding::fixedText(vat.ttc, 2));
            row(QStringLiteral("Sous-total HT:"), PaymentUi::money(_order.totalHt));
            row(QStringLiteral("Total TVA:"), PaymentUi::money(_order.totalVat));
        }
    }
    // Only a positive discount gets here, so the minus sign is written in front by hand.
    if (_order.discountTotal > Money::kTolerance)
        row(QStringLiteral("Remise totale:"), u'-' + PaymentUi::money(_order.discountTotal));
    if (_order.serviceChargeAmount > Money::kTolerance)
        row(QStringLiteral("Frais de service:"), PaymentUi::money(_order.serviceChargeAmount));
    solid();
    {
        // Built by hand because row() has one font size for both halves, while the total uses 14
        // and 18. It sets the same two properties, so paperLines() reads it like any other row.
        auto* line = new QHBoxLayout();
        auto* l = new QLabel(hasVat ? QStringLiteral("TOTAL TTC") : QStringLiteral("TOTAL NET"), paper);
        l->setFont(paperFont(14, true));
        l->setStyleSheet(QStringLiteral("color: black;"));
        l->setProperty("rowText", l->text() + u' ' + PaymentUi::money(_order.totalTtc));
        auto* v = new QLabel(PaymentUi::money(_order.totalTtc), paper);
        v->setObjectName(QStringLiteral("receiptGrandTotal"));
        v->setFont(paperFont(18, true));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setStyleSheet(QStringLiteral("color: black;"));
        v->setProperty("rowPart", QStringLiteral("value"));
        line->addWidget(l);
        line->addWidget(v, 1);
        col->addLayout(line);
    }
    solid();
    // A split sale with a share on credit counts as well as one wholly on credit. The due date
    // also needs a positive number of days in the settings.
    const bool creditSale = _order.paymentMethod == PaymentMethodType::credit || _order.creditAmount > Money::kTolerance;
    const bool dueDate = creditSale && s.defaultDueDateDays() > 0;
    // A tip or a due date is shown even when payment details are switched off. The closing dashes
    // belong to this block, so they don't appear when it has nothing to show.
    if (s.printPaymentDetails() || dueDate || _order.tipAmount > Money::kTolerance) {
        if (_order.tipAmount > Money::kTolerance)
            row(QStringLiteral("Pourboire:"), PaymentUi::money(_order.tipAmount), true);
        if (s.printPaymentDetails()) {
            row(QStringLiteral("Règlement:"), paymentMethodLabel(_order.paymentMethod));
            if (_order.paymentMethod == PaymentMethodType::split) {
                if (_order.cashAmount > Money::kTolerance)
                    row(QStringLiteral("  • Part Espèces:"), PaymentUi::money(_order.cashAmount));
                if (_order.cardAmount > Money::kTolerance)
                    row(QStringLiteral("  • Part Carte:"), PaymentUi::money(_order.cardAmount));
                if (_order.mealVoucherAmount > Money::kTolerance)
                    row(QStringLiteral("  • Part Ticket Resto:"), PaymentUi::money(_order.mealVoucherAmount));
                if (_order.creditAmount > Money::kTolerance)
                    row(QStringLiteral("  • Part Crédit:"), PaymentUi::money(_order.creditAmount));
            } else if (_order.paymentMethod == PaymentMethodType::mealVoucher || _order.mealVoucherAmount > Money::kTolerance) {
                // A sale paid by meal voucher may carry no separate voucher amount; the total of
                // the sale is then shown instead.
                row(QStringLiteral("Ticket Resto:"), PaymentUi::money(_order.mealVoucherAmount > Money::kTolerance ? _order.mealVoucherAmount : _order.totalTtc), true);
            } else if (_order.creditAmount > Money::kTolerance) {
                row(QStringLiteral("Crédit Client:"), PaymentUi::money(_order.creditAmount), true);
            }
            if (_order.tpeAuthNumber && !_order.tpeAuthNumber->isEmpty())
                row(QStringLiteral("Autorisation TPE:"), *_order.tpeAuthNumber);
            if (_order.paymentMethod == PaymentMethodType::cash && _order.cashAmount > Money::kTolerance) {
                row(QStringLiteral("Espèces reçues:"), PaymentUi::money(_order.amountPaid));
                row(QStringLiteral("Monnaie rendue:"), PaymentUi::money(_order.changeGiven), true);
            }
        }
        if (dueDate) {
            // Counted from the creation of the sale, not from today, so a duplicate printed weeks
            // later shows the same date as long as the setting is unchanged. With 30 days the date
            // is followed by "(30j)".
            const qint64 days = s.defaultDueDateDays();
            row(QStringLiteral("Échéance:"), _order.createdAt.addDays(days).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" (") + QString::number(days)
                                                 + QStringLiteral("j)"), true);
        }
        dashed();
    }
    if (s.printBarcode()) {
        // Trimmed and put in upper case first, so that " qr " counts as QR as well. Any other type
        // gives false.
        const bool qr = s.barcodeType().trimmed().toUpper() == u"QR";
        auto* symbol = new ReceiptSymbolView(reference(), qr, paper);
        col->addWidget(symbol, 0, Qt::AlignHCenter);
        QLabel* under = centred(reference(), 9);
        // The font is changed in a copy and set again, since font() gives read-only access to the
        // label's own.
        QFont spaced = under->font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        under->setFont(spaced);
        dashed();
    }
    centred(QStringLiteral("Merci pour votre confiance !"), 12, true);
    const QString footer = s.effectiveReceiptFooter().trimmed();
    if (!footer.isEmpty())
        centred(footer, 10);
    // The paper is still hidden, so Qt hasn't yet applied its styles or laid it out. These three
    // steps force that, and the height they produce is what the scroll bar test and the drawing
    // below depend on.
    paper->ensurePolished();
    col->activate();
    paper->adjustSize();
    // takeWidget() gives the widget back to the caller, who must free it. If the last paper was
    // shown directly, it is both old and _paper and must be dealt with once; if it was shown
    // scaled, old is only the picture and the hidden paper needs its own deletion. Deletion is
    // deferred because this can run in the middle of handling an event.
    QWidget* old = _scroll->takeWidget();
    if (_paper && _paper != old)
        _paper->deleteLater();
    if (old)
        old->deleteLater();
    // A paper taller than its area brings the scroll bar, whose width then comes off the
    // paper's: a paper wider than what is left would hide its right-hand figures.
    const int bar = _scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, _scroll);
    // Compares the height as displayed: a paper 1000 high, shown at 308 of 380, takes 810 pixels.
    // Multiplying first matters, as 308 / 380 alone is 0 in integers. If that is more than the
    // area has and the area is 312 wide with a bar of 14, the paper goes down to 298; 120 is the
    // floor. A hidden dialog is left out because its area has no settled size yet.
    if (isVisible() && _scroll->height() > 0 && paper->height() * paperWidth / nominalWidth > _scroll->height()
        && _scroll->width() - bar < paperWidth)
        paperWidth = std::max(_scroll->width() - bar, 120);
    // At full width the paper itself goes into the area, and it needs show() because it was hidden
    // explicitly above.
    if (paperWidth >= nominalWidth) {
        _scroll->setWidget(paper);
        paper->show();
    } else {
        // Drawn at twice the screen's density, then shown at the narrower width.
        const qreal ratio = 2 * devicePixelRatioF();
        QPixmap drawn(paper->size() * ratio);
        // With the ratio set, render() draws in the paper's own coordinates. At a ratio of 2, a
        // paper of 380 by 1000 fills 760 by 2000 pixels.
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::white);
        paper->render(&drawn);
        // The height follows the width to keep the proportions: 1000 at 308 of 380 gives 811.
        // Scaled by a ratio of 2, the picture then measures 616 by 1622 pixels.
        const int height = qRound(paper->height() * double(paperWidth) / nominalWidth);
        QPixmap scaled = drawn.scaled(QSize(paperWidth, height) * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The scaled picture needs the ratio too: without it the label would take the 616 pixels
        // for its width on screen and show only part of the paper in its fixed 308.
        scaled.setDevicePixelRatio(ratio);
        auto* view = new QLabel();
        view->setObjectName(QStringLiteral("receiptPaperScaled"));
        view->setPixmap(scaled);
        view->setFixedSize(paperWidth, height);
        _scroll->setWidget(view);
    }
    // Set at the end because the code above still needs the old pointer to free the previous
    // paper.
    _paper = paper;
    _paperDisplayWidth = paperWidth;
}

// A running print locks the buttons as a group, while each of the other three tasks locks only its
// own. It has to be called after a busy flag changes, as nothing else updates the buttons from the
// flags.
void ReceiptPreviewDialog::refreshButtons()
{
    _whatsApp->setEnabled(!_isPrinting && !_isSharingWhatsApp);
    _pdfButton->setEnabled(!_isPrinting && !_isExportingPdf);
    _emailButton->setEnabled(!_isPrinting && !_isSendingEmail);
    _emailButton->setVisible(_settings->emailReceiptEnabled());
    _closeButton->setEnabled(!_isPrinting);
    _headerClose->setEnabled(!_isPrinting);
    _printButton->setEnabled(!_isPrinting);
    _printButton->setText(_isPrinting ? QStringLiteral("IMPRESSION...") : QStringLiteral("IMPRIMER"));
    _pdfRing->setRunning(_isExportingPdf);
    _whatsAppRing->setRunning(_isSharingWhatsApp);
    _emailRing->setRunning(_isSendingEmail);
    _printRing->setRunning(_isPrinting);
    fitButtonRows(); // the e-mail button comes and goes, "IMPRESSION..." is longer
}

// Prints in the background and keeps the dialog open until the answer arrives. Success closes it
// as accepted; a failure unlocks the buttons and explains itself, so that the cashier can try
// again.
void ReceiptPreviewDialog::triggerPrint()
{
    if (_isPrinting)
        return;
    // From here on reject() has no effect, so any path that leaves the dialog open must clear the
    // flag again, or it couldn't be closed by its buttons.
    _isPrinting = true;
    refreshButtons();
    QPointer<ReceiptPreviewDialog> self(this);
    auto* watcher = new QFutureWatcher<PrinterResult>(this);
    connect(watcher, &QFutureWatcher<PrinterResult>::finished, this, [this, self, watcher] {
        watcher->deleteLater();
        if (!self || !isVisible())
            return;
        PrinterResult result;
        try {
            // An exception stored in the future comes out here, which is why it is handled apart
            // from a result that merely reports a failure.
            result = watcher->result();
        } catch (const std::exception& error) {
            _isPrinting = false;
            refreshButtons();
            showPrintErrorDialog(QStringLiteral("Exception lors de la communication avec l'imprimante : ") + QString::fromUtf8(error.what()));
            return;
        }
        if (!result.success) {
            // Unlocked before the error dialog, which waits for the cashier; the preview behind it
            // would otherwise go on saying that it is printing.
            _isPrinting = false;
            refreshButtons();
            showPrintErrorDialog(result.errorMessage.value_or(QStringLiteral("Erreur inconnue de communication imprimante.")));
            return;
        }
        // Shown on the parent because this dialog is about to close, and a notice of its own would
        // go with it.
        if (parentWidget())
            PaymentNotice::show(parentWidget(), QStringLiteral("Ticket imprimé avec succès sur ") + result.destination.value_or(QStringLiteral("l'imprimante"))
                                                    + QStringLiteral(" !"),
                                PaymentPalette::success(), QStringLiteral("check_circle"));
        _isPrinting = false;
        // Accepted is how a caller can tell a printed receipt from a preview that was merely
        // closed.
        done(QDialog::Accepted);
    });
    // Started after the connection is in place, so that an answer which is already there isn't
    // missed. The order, the paper size and the duplicate mark are those of the preview.
    watcher->setFuture(PrinterService::instance().printReceipt(_order, _paperWidth, _isDuplicate, false));
}

// Puts the given message under a general explanation and some advice. Confirming leads to a
// permission check, and once that is passed a notice tells the cashier where the printer settings
// are; the dialog doesn't open them itself.
void ReceiptPreviewDialog::showPrintErrorDialog(const QString& message)
{
    CheckoutNoticeDialog::Content content;
    content.objectName = QStringLiteral("printErrorDialog");
    content.title = QStringLiteral("Erreur d'impression physique");
    content.iconName = QStringLiteral("error");
    content.accent = AppTheme::accentRedOf(this);
    content.text = QStringLiteral("Impossible de transmettre le ticket au périphérique d'impression :");
    content.detail = message;
    content.note = QStringLiteral("Conseils de résolution :\n• Vérifiez l'adresse IP de l'imprimante (ESC/POS 9100)\n"
                                  "• Vérifiez que le câble USB/Réseau est branché et sous tension\n"
                                  "• Vérifiez le mode sélectionné dans Paramètres > Print options");
    content.cancelText = QStringLiteral("Fermer");
    content.confirmText = QStringLiteral("Réglages Imprimante");
    content.confirmColour = AppTheme::accentBlueOf(this);
    QPointer<ReceiptPreviewDialog> self(this);
    // Both questions can wait for the user while other events are handled, and the preview may be
    // destroyed meanwhile. The pointer is therefore tested after each answer, before this is used
    // again.
    if (CheckoutNoticeDialog::ask(this, content) && self) {
        if (SupervisorAuthDialog::ensurePermission(this, QStringLiteral("RÉGLAGES IMPRIMANTE"),
                                                   QStringLiteral("Autorisation requise pour modifier les paramètres d'impression."),
                                                   QStringLiteral("changeSettings")) && self)
            PaymentNotice::show(this, QStringLiteral("Ouvrez Paramètres > Impression & Tickets pour corriger l'imprimante."), AppTheme::accentBlueOf(this));
    }
}
