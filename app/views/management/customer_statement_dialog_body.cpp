// The statement's body: the ledger table and the printable view with its summary and actions.
#include "views/management/customer_statement_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/printer_service.h"
#include "views/management/customer_statement_ledger.h"
#include "views/management/management_list_tab.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/receipt_preview_dialog.h"

using namespace CartViews;

// Builds the four pages of one stacked widget: loading, empty message, ledger table and printable
// view. Other methods work through the pointers kept here: loadStatementData() hands its tickets
// to _ledgerModel, so this has to run before a load's answer arrives. The width buttons store the
// paper width and call refresh(), the two large buttons go to _printStatement() and
// _exportStatementCsv(), and a tap in the ledger opens that ticket's receipt.
void CustomerStatementDialog::buildBody(QVBoxLayout* column)
{
    _body = new QStackedWidget(this);
    _loadingPage = ManagementListTab::loadingPage(QStringLiteral("customerStatementLoading"), _body);
    _body->addWidget(_loadingPage);

    _emptyLedger = new QLabel(QStringLiteral("Aucune opération enregistrée pour ce client sur cette période."), _body);
    _emptyLedger->setObjectName(QStringLiteral("customerStatementEmpty"));
    _emptyLedger->setAlignment(Qt::AlignCenter);
    _emptyLedger->setWordWrap(true);
    _emptyLedger->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colourText(AppTheme::textMutedOf(this))));
    _body->addWidget(_emptyLedger);

    // _ledgerModel holds this under its base type, and loadStatementData() casts it back with
    // static_cast, which checks nothing at run time. Putting another model class here means
    // changing that cast too.
    auto* model = new CustomerStatementLedgerModel(this);
    _ledgerModel = model;
    _ledger = new QTableView(_body);
    _ledger->setObjectName(QStringLiteral("customerStatementLedger"));
    _ledger->setModel(model);
    // A view does not take ownership of its delegate, so the _ledger parent is what frees it.
    _ledger->setItemDelegate(new CustomerStatementLedgerDelegate(this, _ledger));
    _ledger->verticalHeader()->hide();
    // With the Fixed mode below, each row stays 68 pixels high whatever its text, and the user
    // cannot drag it.
    _ledger->verticalHeader()->setDefaultSectionSize(68);
    _ledger->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The operation column takes what the fixed ones leave: 112 + 112 + 118 + 48 = 390 pixels, so
    // a table 900 pixels wide gives it about 510.
    _ledger->horizontalHeader()->setSectionResizeMode(CustomerStatementLedgerModel::operation, QHeaderView::Stretch);
    const QList<QPair<int, int>> widths = {{CustomerStatementLedgerModel::debit, 112}, {CustomerStatementLedgerModel::credit, 112},
                                           {CustomerStatementLedgerModel::balance, 118}, {CustomerStatementLedgerModel::print, 48}};
    for (const auto& [col, width] : widths) {
        _ledger->horizontalHeader()->setSectionResizeMode(col, QHeaderView::Fixed);
        _ledger->setColumnWidth(col, width);
    }
    _ledger->setShowGrid(false);
    // Qt still emits clicked without selection, so a tap opens the ticket and leaves no row
    // highlighted.
    _ledger->setSelectionMode(QAbstractItemView::NoSelection);
    _ledger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _ledger->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _ledger->setFrameShape(QFrame::NoFrame);
    // A tap on a row (or its print icon) shows that ticket; the statement is not reloaded after.
    connect(_ledger, &QTableView::clicked, this, [this, model](const QModelIndex& index) {
        const SaleOrder* sale = model->ticket(index.row());
        // The model may answer null for a row; nothing is opened then.
        if (!sale)
            return;
        ReceiptPreviewDialog preview(*sale, false, this);
        preview.exec();
    });
    _body->addWidget(_ledger);

    _previewPage = new QWidget(_body);
    auto* panes = new QHBoxLayout(_previewPage);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(12);
    auto* left = new QVBoxLayout();
    auto* leftHead = new QHBoxLayout();
    // Read once, while the page is built: a company name changed later shows at the next opening
    // of the dialog. Trimming makes a name of spaces count as empty, which drops the brackets from
    // the title.
    const QString companyName = PrinterService::instance().receiptSettings().companyName.trimmed();
    auto* company = new QLabel(companyName.isEmpty() ? QStringLiteral("Aperçu du Relevé Client")
                                                     : QStringLiteral("Aperçu du Relevé Client (") + companyName + u')',
                               _previewPage);
    company->setStyleSheet(QStringLiteral("font-weight: 700;"));
    leftHead->addWidget(company, 1);
    _width80 = new QPushButton(QStringLiteral("80mm"), _previewPage);
    _width58 = new QPushButton(QStringLiteral("58mm"), _previewPage);
    // The two buttons are in no exclusive group, so Qt does not uncheck one when the other is
    // pressed; the choice itself is held in _paperWidth.
    for (QPushButton* b : {_width80, _width58}) {
        b->setCheckable(true);
        // Push buttons in a QDialog are auto-default, so without this the Enter key could press
        // one of them.
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        leftHead->addWidget(b);
    }
    // The width is stored before refresh() so that the redraw can use it. No load is started:
    // tickets and figures stay as they are.
    connect(_width80, &QPushButton::clicked, this, [this] {
        _paperWidth = PaperSizeWidth::mm80;
        refresh();
    });
    connect(_width58, &QPushButton::clicked, this, [this] {
        _paperWidth = PaperSizeWidth::mm58;
        refresh();
    });
    left->addLayout(leftHead);
    _previewText = new QPlainTextEdit(_previewPage);
    _previewText->setObjectName(QStringLiteral("customerStatementPreviewText"));
    _previewText->setReadOnly(true);
    // Fixed-pitch letters, together with the NoWrap mode below, keep columns made of spaces
    // aligned as on a paper roll.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(12);
    _previewText->setFont(mono);
    _previewText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Paper colours whatever the theme, so the text stays readable in a dark one.
    _previewText->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: black; }"));
    // The horizontal alignment makes the layout give the box its own preferred width, centred,
    // instead of stretching it across the pane; its height still grows.
    left->addWidget(_previewText, 1, Qt::AlignHCenter);
    // Stretch 7 here against 4 for the options: about 64% of the spare width goes to the paper
    // view.
    panes->addLayout(left, 7);
    // The options pane scrolls on its own when the window is short.
    auto* rightScroll = new QScrollArea(_previewPage);
    rightScroll->setFrameShape(QFrame::NoFrame);
    // Makes the pane follow the width of the scroll area, which the wrapped sentence below needs,
    // as the horizontal scroll bar is off.
    rightScroll->setWidgetResizable(true);
    rightScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rightPane = new QWidget(rightScroll);
    auto* right = new QVBoxLayout(rightPane);
    right->setContentsMargins(0, 0, 8, 0);
    // Created under _previewPage, but adding it to the layout of rightPane moves it there, so it
    // scrolls with the pane. The same goes for the other widgets of this column.
    auto* options = new QLabel(QStringLiteral("Options d'Édition & Impression"), _previewPage);
    options->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 15px;"));
    right->addWidget(options);
    auto* sentence = new QLabel(QStringLiteral("Imprimez le relevé complet du client avec le détail des tickets, le récapitulatif HT / TVA / "
                                               "TTC et le solde restant dû."),
                                _previewPage);
    sentence->setWordWrap(true);
    right->addWidget(sentence);
    // The actions come before the summary so that a short window shows them without scrolling.
    _printPreview = new QPushButton(_previewPage);
    _printPreview->setObjectName(QStringLiteral("customerStatementPrintPreview"));
    styleButton(_printPreview, AppTheme::accentBlueOf(this), Qt::white, 52, std::nullopt, true);
    _csvPreview = new QPushButton(iconBeforeWords(QStringLiteral("download"), QStringLiteral("Exporter en Excel / CSV"), QStringLiteral("  ")), _previewPage);
    _csvPreview->setObjectName(QStringLiteral("customerStatementCsvPreview"));
    styleButton(_csvPreview, AppTheme::cardOf(this), AppTheme::textOf(this), 52, AppTheme::borderOf(this), true);
    for (QPushButton* b : {_printPreview, _csvPreview}) {
        useIconFallback(b);
        b->setAutoDefault(false);
        right->addWidget(b);
    }
    connect(_printPreview, &QPushButton::clicked, this, &CustomerStatementDialog::_printStatement);
    connect(_csvPreview, &QPushButton::clicked, this, &CustomerStatementDialog::_exportStatementCsv);
    _summary = new QLabel(_previewPage);
    _summary->setObjectName(QStringLiteral("customerStatementSummary"));
    // The text set later is read as HTML, so a plain "<" or "&" in it has to be escaped.
    _summary->setTextFormat(Qt::RichText);
    right->addWidget(_summary);
    // Comes after _printPreview is created, since that button was made without any text.
    showPrinting();
    right->addStretch(1);
    rightScroll->setWidget(rightPane);
    panes->addWidget(rightScroll, 4);
    _body->addWidget(_previewPage);
    // 340 pixels is five ledger rows of 68, the table header included.
    _body->setMinimumHeight(340);
    column->addWidget(_body, 1);
}
