/*
 * Shows one customer's tickets and totals for a chosen period, either as a ledger or as a preview
 * of the printed statement, and lets the user print them, export them or take a payment. The
 * constructor builds the widgets and then starts the load; _tickets and _figures feed both views,
 * the printer and the CSV file, so all four show the same data. Handlers change a field such as
 * _view and call refresh(), which redraws the whole dialog from those fields. Printing runs in the
 * background under the _printing flag, while the CSV file is written at once on the calling
 * thread.
 */
#include "views/management/customer_statement_dialog.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/printer_service.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/management/customer_statement_csv.h"
#include "views/management/customer_statement_ledger.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/payment/credit_payment_dialog.h"

using namespace CartViews;
using namespace CustomerStatementFigures;

namespace {

// Called from the constructor's initialiser list, before the dialog itself exists, so the theme
// colour has to be read from the parent.
PosDialogShell::Options optionsFor(const Customer& customer, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Relevé Client : ") + customer.name;
    o.iconName = QStringLiteral("receipt_long");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 1120;
    o.maximumHeight = 720;
    o.showCloseButton = true;
    return o;
}

// Each pair is the period key and its button label. The key is what _period holds and what
// refresh() compares; "CUSTOM" is not listed because the date button handles it separately.
const QList<QPair<QString, QString>>& presets()
{
    static const QList<QPair<QString, QString>> list = {{QStringLiteral("ALL"), QStringLiteral("Tout")},
                                                        {QStringLiteral("THIS_MONTH"), QStringLiteral("Ce mois")},
                                                        {QStringLiteral("LAST_30"), QStringLiteral("30 jours")},
                                                        {QStringLiteral("TODAY"), QStringLiteral("Aujourd'hui")}};
    return list;
}

// A missing text and one made of spaces both come back empty, so callers need a single isEmpty()
// test to leave a field out.
QString trimmedOf(const std::optional<QString>& text)
{
    return text.value_or(QString()).trimmed();
}

} // namespace

// The build steps come before the load because refresh() and updateOutputs() use the widgets
// without null checks. openOnPreview only selects the first view; the user can switch at any time.
CustomerStatementDialog::CustomerStatementDialog(const Customer& customer, bool openOnPreview, QWidget* parent)
    : PosDialogShell(optionsFor(customer, parent), parent)
    , _customer(customer)
    , _view(openOnPreview ? 1 : 0)
{
    setObjectName(QStringLiteral("customerStatementDialog"));
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 10, 16, 12);
    column->setSpacing(10);
    buildHeader(column);
    buildPeriodBar(column);
    buildMetrics(column);
    buildBody(column);
    setBody(page);
    setFooter(new QWidget(this));
    // The printer's preferred width is the starting choice; _paperWidth then sets both the width
    // of the preview and the paper asked for when printing.
    _paperWidth = PrinterService::instance().getPreferredWidth();
    loadStatementData();
}

CustomerStatementDialog::~CustomerStatementDialog()
{
    // A load still running finishes before the dialog goes; its answer goes nowhere.
    ++_generation;
    // Finds the watchers that are children of this dialog. The print watcher is created without a
    // parent, so it is not among them and a print in progress does not hold up closing.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>())
        watcher->waitForFinished();
}

QString CustomerStatementDialog::periodLabel() const
{
    // The namespace must be spelled out: inside the class the member of the same name hides the
    // free function, and a call with arguments would not compile. The current time is taken at
    // each call, so a label is worth keeping in a variable when several places must agree.
    return CustomerStatementFigures::periodLabel(_period, QDateTime::currentDateTime(), _customStart, _customEnd);
}

void CustomerStatementDialog::buildHeader(QVBoxLayout* column)
{
    _chips = new QLabel(this);
    _chips->setObjectName(QStringLiteral("customerStatementChips"));
    // Rich text lets refresh() draw the coloured chips with HTML, which is why any customer text
    // put into this label has to be escaped first.
    _chips->setTextFormat(Qt::RichText);
    column->addWidget(_chips);
    _infoLine = new QLabel(this);
    _infoLine->setObjectName(QStringLiteral("customerStatementInfo"));
    _infoLine->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    _infoLine->setWordWrap(true);
    column->addWidget(_infoLine);
    // Created without a text, because showPrinting() writes it and changes it while a print is
    // running.
    _printHeader = new QPushButton(this);
    _printHeader->setObjectName(QStringLiteral("customerStatementPrint"));
    styleButton(_printHeader, AppTheme::accentBlueOf(this), Qt::white, 40, std::nullopt, true);
    _printRing = new ButtonProgressRing(_printHeader, Qt::white);
    _csvHeader = new QPushButton(iconBeforeWords(QStringLiteral("download"), QStringLiteral("CSV"), QStringLiteral("  ")), this);
    _csvHeader->setObjectName(QStringLiteral("customerStatementCsv"));
    styleButton(_csvHeader, AppTheme::cardOf(this), AppTheme::textOf(this), 40, AppTheme::borderOf(this), true);
    for (QPushButton* b : {_printHeader, _csvHeader}) {
        useIconFallback(b);
        // Qt makes push buttons in a dialog auto-default, so pressing Enter could otherwise start
        // a print or an export.
        b->setAutoDefault(false);
        addHeaderAction(b);
    }
    connect(_printHeader, &QPushButton::clicked, this, &CustomerStatementDialog::_printStatement);
    connect(_csvHeader, &QPushButton::clicked, this, &CustomerStatementDialog::_exportStatementCsv);
    _settle = new QPushButton(iconBeforeWords(QStringLiteral("payments"), QStringLiteral("Encaisser"), QStringLiteral("  ")), this);
    _settle->setObjectName(QStringLiteral("customerStatementSettle"));
    styleButton(_settle, AppTheme::primaryGreenOf(this), Qt::white, 40, std::nullopt, true);
    useIconFallback(_settle);
    _settle->setAutoDefault(false);
    // Stays hidden until refresh() finds a balance to collect.
    _settle->hide();
    connect(_settle, &QPushButton::clicked, this, &CustomerStatementDialog::settle);
    addHeaderAction(_settle);
}

void CustomerStatementDialog::buildPeriodBar(QVBoxLayout* column)
{
    auto* bar = new QHBoxLayout();
    bar->setSpacing(6);
    auto* caption = new QLabel(QStringLiteral("PÉRIODE :"), this);
    caption->setStyleSheet(QStringLiteral("font-weight: 800; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    bar->addWidget(caption);
    for (const auto& [key, label] : presets()) {
        auto* chip = new QPushButton(label, this);
        chip->setObjectName(QStringLiteral("customerStatementPeriod_") + key);
        // Keeps the key on the button itself, so refresh() can tell which chip matches _period
        // without relying on the order of the list.
        chip->setProperty("periodKey", key);
        chip->setAutoDefault(false);
        chip->setMinimumHeight(40);
        // The init-capture gives the lambda its own copy of the key; a structured binding cannot
        // be captured by plain name before C++20.
        connect(chip, &QPushButton::clicked, this, [this, key = key] {
            playClick(this);
            setPeriod(key);
        });
        _periodChips << chip;
        bar->addWidget(chip);
    }
    // Kept out of _periodChips because its text changes as well as its colour: refresh() shows the
    // chosen range on it while the period is "CUSTOM", and "Dates..." otherwise.
    _dateChip = new QPushButton(this);
    _dateChip->setObjectName(QStringLiteral("customerStatementPeriod_CUSTOM"));
    _dateChip->setAutoDefault(false);
    _dateChip->setMinimumHeight(40);
    connect(_dateChip, &QPushButton::clicked, this, [this] {
        playClick(this);
        _pickCustomDateRange();
    });
    bar->addWidget(_dateChip);
    bar->addStretch(1);
    // Has no text here, since refresh() writes it with the current number of tickets.
    _ledgerButton = new QPushButton(this);
    _ledgerButton->setObjectName(QStringLiteral("customerStatementLedgerView"));
    _ledgerButton->setAutoDefault(false);
    _ledgerButton->setMinimumHeight(40);
    connect(_ledgerButton, &QPushButton::clicked, this, [this] { setView(0); });
    bar->addWidget(_ledgerButton);
    _previewButton = new QPushButton(QStringLiteral("Aperçu Relevé"), this);
    _previewButton->setObjectName(QStringLiteral("customerStatementPreviewView"));
    _previewButton->setAutoDefault(false);
    _previewButton->setMinimumHeight(40);
    connect(_previewButton, &QPushButton::clicked, this, [this] { setView(1); });
    bar->addWidget(_previewButton);
    column->addLayout(bar);
}

// Creates the five cells with their titles and leaves values and captions empty. refresh() fills
// them by position, so the order of the titles must match its metrics list: index 2 is the net
// total in both.
void CustomerStatementDialog::buildMetrics(QVBoxLayout* column)
{
    auto* strip = new QHBoxLayout();
    strip->setSpacing(8);
    const QStringList titles = {QStringLiteral("FACTURÉ BRUT"), QStringLiteral("AVOIRS / RETOURS"), QStringLiteral("CA NET TTC"),
                                QStringLiteral("TOTAL RÉGLÉ"), QStringLiteral("SOLDE RESTANT DÛ")};
    for (int i = 0; i < titles.size(); ++i) {
        auto* cell = new QFrame(this);
        cell->setObjectName(QStringLiteral("customerStatementMetric%1").arg(i));
        // The selector names this one cell, for example "#customerStatementMetric0". A rule
        // without it would also reach the labels inside and draw a border round each of them.
        cell->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                                .arg(cell->objectName(), colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
        auto* inner = new QVBoxLayout(cell);
        inner->setContentsMargins(12, 8, 12, 8);
        inner->setSpacing(2);
        auto* title = new QLabel(titles.at(i), cell);
        title->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 800; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
        inner->addWidget(title);
        auto* value = new QLabel(cell);
        value->setObjectName(QStringLiteral("customerStatementMetricValue%1").arg(i));
        inner->addWidget(value);
        auto* caption = new QLabel(cell);
        caption->setObjectName(QStringLiteral("customerStatementMetricCaption%1").arg(i));
        caption->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
        inner->addWidget(caption);
        _metricValues << value;
        _metricCaptions << caption;
        strip->addWidget(cell, 1);
    }
    column->addLayout(strip);
}

void CustomerStatementDialog::setView(int view)
{
    // Any number other than 1 means the ledger, so _view holds only 0 or 1 and the tests in
    // refresh() cover every case.
    _view = view == 1 ? 1 : 0;
    refresh();
}

// Redraws everything from the current fields and can be called as often as needed. The period, the
// customer lines and the metrics are updated in every state; only the body depends on loading and
// on the chosen view.
void CustomerStatementDialog::refresh()
{
    // Done first, so the print and CSV buttons are also brought up to date when the method returns
    // early during a load.
    updateOutputs();
    // Computed once so that the info line, the date button and the preview show the same wording.
    const QString label = periodLabel();
    QStringList chips{QStringLiteral("ID #%1").arg(_customer.id)};
    if (!trimmedOf(_customer.ice).isEmpty())
        chips << QStringLiteral("B2B · ICE : ") + trimmedOf(_customer.ice);
    SettingsProvider* s = settings(this);
    QString html;
    // The chips contain customer data, such as the ICE, and go into a rich text label: without
    // escaping, a "<" in it would be read as markup.
    for (const QString& chip : std::as_const(chips))
        html += QStringLiteral("<span style=\"background:%1;\">&nbsp;%2&nbsp;</span>&nbsp; ")
                    .arg(colourText(AppTheme::chipBgOf(this)), chip.toHtmlEscaped());
    // The settings may be unavailable, in which case the exemption badge is simply left out.
    if (s && s->isVatDisabledForCustomer(_customer.id, _customer.name))
        html += QStringLiteral("<span style=\"background:%1; color:white;\">&nbsp;EXONÉRÉ TVA (0%)&nbsp;</span>")
                    .arg(colourText(AppTheme::accentOrangeOf(this)));
    _chips->setText(html);
    QStringList info;
    if (!trimmedOf(_customer.phone).isEmpty())
        info << QStringLiteral("Tél : ") + trimmedOf(_customer.phone);
    if (!trimmedOf(_customer.town).isEmpty())
        info << QStringLiteral("Ville : ") + trimmedOf(_customer.town);
    if (!trimmedOf(_customer.address).isEmpty())
        info << trimmedOf(_customer.address);
    info << QStringLiteral("Période : ") + label;
    _infoLine->setText(info.join(QStringLiteral("  ·  ")));

    const QColor green = AppTheme::primaryGreenOf(this);
    const QColor blue = AppTheme::accentBlueOf(this);
    for (QPushButton* chip : std::as_const(_periodChips)) {
        // With a custom range no preset matches, so all of these chips are drawn inactive and only
        // the date button is lit.
        const bool on = chip->property("periodKey").toString() == _period;
        styleButton(chip, on ? green : AppTheme::cardOf(this), on ? QColor(Qt::white) : AppTheme::textOf(this), 40,
                    on ? std::nullopt : std::optional<QColor>(AppTheme::borderOf(this)), on);
    }
    const bool custom = _period == u"CUSTOM";
    _dateChip->setText(custom ? label : QStringLiteral("Dates..."));
    styleButton(_dateChip, custom ? blue : AppTheme::cardOf(this), custom ? QColor(Qt::white) : AppTheme::textOf(this), 40,
                custom ? std::nullopt : std::optional<QColor>(AppTheme::borderOf(this)), custom);
    _ledgerButton->setText(QStringLiteral("Grand Livre (%1)").arg(_tickets.size()));
    styleButton(_ledgerButton, _view == 0 ? blue : AppTheme::cardOf(this), _view == 0 ? QColor(Qt::white) : AppTheme::textOf(this), 40,
                _view == 0 ? std::nullopt : std::optional<QColor>(AppTheme::borderOf(this)), true);
    styleButton(_previewButton, _view == 1 ? blue : AppTheme::cardOf(this), _view == 1 ? QColor(Qt::white) : AppTheme::textOf(this), 40,
                _view == 1 ? std::nullopt : std::optional<QColor>(AppTheme::borderOf(this)), true);

    const Figures& f = _figures;
    const QColor ink = AppTheme::textOf(this);
    const QColor red = AppTheme::accentRedOf(this);
    const QColor orange = AppTheme::accentOrangeOf(this);
    // Amounts are doubles, so a remainder of up to one cent counts as settled: 0.004 reads as
    // "Soldé", 0.02 as an outstanding credit. The same flag picks the caption, the colour and the
    // visibility of the payment button, which therefore cannot contradict each other.
    const bool owes = f.balanceDue > 0.01;
    // One entry per cell, in the order of the titles in buildMetrics(). Refunds change sign for
    // display only: 50 in the figures is shown as -50.
    const QList<std::tuple<double, QString, QColor>> metrics = {
        {f.grossInvoiced, QStringLiteral("%1 vente(s)").arg(f.salesCount), ink},
        {-f.refunds, QStringLiteral("%1 avoir(s)").arg(f.creditNoteCount), f.refunds > 0.01 ? orange : ink},
        {f.netTotal, QStringLiteral("HT ") + AppTheme::formatCurrency(f.totalHt), green},
        {f.settled, QStringLiteral("Espèces & carte"), ink},
        {f.balanceDue, owes ? QStringLiteral("Encours crédit") : QStringLiteral("Soldé (") + AppTheme::formatCurrency(0) + u')', owes ? red : green},
    };
    for (int i = 0; i < metrics.size(); ++i) {
        const auto& [value, caption, colour] = metrics.at(i);
        _metricValues.at(i)->setText(AppTheme::formatCurrency(value));
        _metricValues.at(i)->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 800; color: %1;").arg(colourText(colour)));
        _metricCaptions.at(i)->setText(caption);
    }
    _settle->setVisible(owes);

    _width80->setChecked(_paperWidth == PaperSizeWidth::mm80);
    _width58->setChecked(_paperWidth == PaperSizeWidth::mm58);
    // Ends here while loading, so no ledger or preview is shown for tickets that are about to be
    // replaced.
    if (_loading) {
        _body->setCurrentWidget(_loadingPage);
        return;
    }
    // The preview text is generated only when this view is showing, which spares the work on each
    // refresh of the ledger.
    if (_view == 1) {
        // The values are given by position and in an order that differs from the metrics above:
        // net total before VAT, balance before settled, refunds last. _printStatement() uses the
        // same order, and the two must change together for the preview to match the paper.
        PrinterService::StatementTotals totals{f.grossInvoiced, f.totalHt, f.netTotal, f.totalVat, f.balanceDue, f.settled, f.refunds};
        const std::vector<SaleOrder> tickets(_tickets.cbegin(), _tickets.cend());
        _previewText->setPlainText(PrinterService::generateCustomerStatementPreviewText(
            _customer, tickets, label, totals, PrinterService::instance().receiptSettings(), QDateTime::currentDateTime()));
        _previewText->setFixedWidth(_paperWidth == PaperSizeWidth::mm80 ? 440 : 330);
        // The ICE line appears only for a customer whose isParticulier is 0 and who has an ICE. A
        // company without one gets "Entreprise (B2B)", and an individual gets "Particulier" even
        // when an ICE is recorded.
        const bool typeLine = _customer.isParticulier != 0 || trimmedOf(_customer.ice).isEmpty();
        // Escapes the name but not the value, because some values carry their own markup such as
        // bold or colour. Callers must therefore escape customer texts themselves, as is done for
        // the name, the ICE and the period.
        const auto line = [](const QString& name, const QString& value) {
            return QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>").arg(name.toHtmlEscaped(), value);
        };
        QString summary = QStringLiteral("<table width=\"100%\" cellspacing=\"4\">");
        summary += line(QStringLiteral("Client"), QStringLiteral("<b>%1</b>").arg(_customer.name.toHtmlEscaped()));
        summary += typeLine ? line(QStringLiteral("Type"), _customer.isParticulier != 0 ? QStringLiteral("Particulier") : QStringLiteral("Entreprise (B2B)"))
                            : line(QStringLiteral("ICE"), trimmedOf(_customer.ice).toHtmlEscaped());
        summary += line(QStringLiteral("Période"), label.toHtmlEscaped());
        summary += line(QStringLiteral("Opérations"), QStringLiteral("%1 ticket(s)").arg(_tickets.size()));
        summary += QStringLiteral("<tr><td colspan=\"2\"><hr/></td></tr>");
        summary += line(QStringLiteral("Facturé Brut TTC"), AppTheme::formatCurrency(f.grossInvoiced));
        summary += line(QStringLiteral("Avoirs / Retours"), AppTheme::formatCurrency(-f.refunds));
        summary += line(QStringLiteral("Chiffre d'Affaires HT"), AppTheme::formatCurrency(f.totalHt));
        summary += line(QStringLiteral("Total TVA"), AppTheme::formatCurrency(f.totalVat));
        summary += line(QStringLiteral("CA NET TTC"),
                        QStringLiteral("<b style=\"color:%1\">%2</b>").arg(colourText(green), AppTheme::formatCurrency(f.netTotal)));
        summary += line(QStringLiteral("Total Réglé"), AppTheme::formatCurrency(f.settled));
        summary += QStringLiteral("<tr><td colspan=\"2\"><hr/></td></tr>");
        summary += line(QStringLiteral("SOLDE RESTANT DÛ"), QStringLiteral("<b style=\"color:%1\">%2</b>")
                                                              .arg(colourText(owes ? red : green), AppTheme::formatCurrency(f.balanceDue)));
        summary += QStringLiteral("</table>");
        _summary->setText(summary);
        _body->setCurrentWidget(_previewPage);
        return;
    }
    // An empty period gets its own page instead of a table without rows. The cast gives both
    // branches of the conditional the same pointer type.
    _body->setCurrentWidget(_tickets.isEmpty() ? static_cast<QWidget*>(_emptyLedger) : _ledger);
}

void CustomerStatementDialog::settle()
{
    // The authorisation and the payment dialog may let events run while they wait, and this dialog
    // may be gone when they return. The pointer is therefore tested after each of them.
    QPointer<CustomerStatementDialog> self(this);
    if (!ask(this, QStringLiteral("RÈGLEMENTS CLIENTS"), QStringLiteral("Autorisation requise pour encaisser un règlement client."),
             QStringLiteral("cashInOut"))
        || !self)
        return;
    CreditPaymentDialog payment(this);
    payment.exec();
    // Reloads however the payment dialog was closed, without looking at its result, so the balance
    // shown follows any payment that was recorded.
    if (self)
        loadStatementData();
}

// Must be called after each change of _printing: the texts of both print buttons, their enabled
// state and the ring follow the flag only through here.
void CustomerStatementDialog::showPrinting()
{
    _printHeader->setText(_printing ? QStringLiteral("Impression...") : iconBeforeWords(QStringLiteral("print"), QStringLiteral("Imprimer"), QStringLiteral("  ")));
    _printPreview->setText(_printing ? QStringLiteral("Impression en cours...")
                                     : iconBeforeWords(QStringLiteral("print"), QStringLiteral("Imprimer le Relevé"), QStringLiteral("  ")));
    updateOutputs();
    _printRing->setRunning(_printing);
}

// Printing needs figures to offer and no print already running. The CSV export does not involve
// the printer, so it stays available during a print.
void CustomerStatementDialog::updateOutputs()
{
    for (QPushButton* print : {_printHeader, _printPreview})
        print->setEnabled(figuresOffered() && !_printing);
    for (QPushButton* csv : {_csvHeader, _csvPreview})
        csv->setEnabled(figuresOffered());
}

void CustomerStatementDialog::_printStatement()
{
    // Checks again what the disabled buttons already express, so that a call from elsewhere cannot
    // start a second print either.
    if (_printing || !figuresOffered())
        return;
    _printing = true;
    showPrinting();
    const Figures& f = _figures;
    const PrinterService::StatementTotals totals{f.grossInvoiced, f.totalHt, f.netTotal, f.totalVat, f.balanceDue, f.settled, f.refunds};
    QPointer<CustomerStatementDialog> self(this);
    // The watcher belongs to no dialog: closing the statement neither waits for a printer that is
    // slow to answer nor hears its answer after (the dialog's own watchers are waited for).
    auto* watcher = new QFutureWatcher<PrinterResult>();
    // The watcher is its own context object, so this handler still runs after the dialog is gone
    // and can free the watcher. With the dialog as context the connection would vanish with it and
    // the watcher would never be deleted.
    connect(watcher, &QFutureWatcher<PrinterResult>::finished, watcher, [self, watcher] {
        // Asked for first so that every return below is covered. Deletion waits for the event
        // loop, so the result can still be read in this handler.
        watcher->deleteLater();
        if (!self)
            return;
        // Reset before the visibility test, so that a dialog hidden in the meantime does not keep
        // its print buttons disabled.
        self->_printing = false;
        self->showPrinting();
        if (!self->isVisible() || watcher->isCanceled())
            return;
        PrinterResult result;
        // result() rethrows an exception raised in the background task. It is caught here because
        // an exception must not leave a slot; this case is logged without a notice.
        try {
            result = watcher->result();
        } catch (const std::exception& error) {
            kWarning("CustomerStatementDialog") << "statement print failed:" << error.what();
            return;
        }
        const QString info = result.destination.value_or(QString());
        const QString error = result.errorMessage.value_or(QString());
        if (result.success)
            showNotice(self, QStringLiteral("Relevé client envoyé à l'imprimante (") + (info.isEmpty() ? QStringLiteral("Thermique") : info)
                                 + QStringLiteral(")."),
                       NoticeTone::success, 3000);
        else
            showNotice(self, error.isEmpty() ? QStringLiteral("Erreur lors de l'impression du relevé client.") : error, NoticeTone::error, 6000);
    });
    // Set after the connection is made, so that a print which finishes immediately still reaches
    // the handler.
    watcher->setFuture(PrinterService::instance().printCustomerStatement(
        _customer, _paperWidth, std::vector<SaleOrder>(_tickets.cbegin(), _tickets.cend()), periodLabel(), totals));
}

// Builds and writes the file before returning, so unlike printing it needs no busy flag.
void CustomerStatementDialog::_exportStatementCsv()
{
    if (!figuresOffered())
        return;
    // One time serves both the edition date inside the file and the file name: an export at 14:07
    // ends in "_1407.csv" and says 14:07 in its header. A second export for the same customer
    // within that minute gets the same name and replaces the first.
    const QDateTime now = QDateTime::currentDateTime();
    try {
        SettingsProvider* s = settings(this);
        const QString text = CustomerStatementCsv::text(_customer, _tickets, periodLabel(), _figures,
                                                        s ? s->currencySymbol() : QStringLiteral("DH"), now);
        // targetFolder() may return an empty text; write() then throws, and the handler below
        // shows its message like that of any other write failure.
        const QString path = CustomerStatementCsv::write(CustomerStatementCsv::targetFolder(),
                                                         CustomerStatementCsv::fileName(_customer.name, now), text);
        if (isVisible())
            showNotice(this, QStringLiteral("Relevé client exporté : ") + path, NoticeTone::success, 4000);
    } catch (const std::exception& error) {
        if (isVisible())
            showNotice(this, QStringLiteral("Erreur export CSV : ") + QString::fromUtf8(error.what()), NoticeTone::error, 6000);
    }
}
