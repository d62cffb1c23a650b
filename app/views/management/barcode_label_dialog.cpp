/*
 * Lets the user pick a product, a paper and a number of copies, previews the label and sends it to
 * the printer. The choices live in _state, shared by the settings pane, the zoom buttons and the
 * printing; after a change, redraw() carries it to the widgets. Products come from the caller or,
 * if the list is empty, from a catalogue read on a worker thread. That read and the print job both
 * come back through a future watcher, whose handler runs in the dialog's thread and redraws.
 */
#include "views/management/barcode_label_dialog.h"

#include <algorithm>
#include <exception>

#include <QDebug>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/hardware/printer_service.h"
#include "core/utils/exception_text.h"
#include "providers/settings_provider.h"
#include "views/management/barcode_label_preview.h"
#include "views/management/barcode_label_settings_pane.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

constexpr int kNoticeMs = 3000;

// Measures the top-level window around the parent, not the parent itself; 1280 by 800 stands in
// when there is no parent.
QSize windowSizeOf(const QWidget* parent)
{
    const QWidget* window = parent ? parent->window() : nullptr;
    return window ? window->size() : QSize(1280, 800);
}

// Runs before the base class is built, as its argument, so it takes colours and sizes from the
// parent and calls only the static sizeFor().
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("GÉNÉRATEUR D'ÉTIQUETTES DE PRIX CODE-BARRES");
    o.iconName = QStringLiteral("qr_code_scanner");
    o.accent = AppTheme::accentBlueOf(parent);
    const QSize size = BarcodeLabelDialog::sizeFor(windowSizeOf(parent), false);
    o.preferredWidth = size.width();
    o.maximumHeight = size.height();
    return o;
}

QFrame* line(Qt::Orientation orientation, QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(parent))));
    return divider;
}

} // namespace

// The constructor requires the holders, so their absence is caught here and ends in a notice.
// exec() returns only when the dialog is closed, which is why the dialog can live on the stack.
void BarcodeLabelDialog::open(QWidget* parent, const std::optional<Product>& product, const QList<Product>& products)
{
    if (!RootHolders::of(parent)) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, 4000);
        return;
    }
    BarcodeLabelDialog dialog(product, products, parent ? parent->window() : nullptr);
    dialog.exec();
}

// Takes 95% of the width and 90% of the height within fixed bounds, then leaves a margin of 32 in
// small windows. A window of 1280 by 800 gives 1150 by 720; one of 600 by 500 gives 568 by 468, as
// the lower bounds of 720 and 520 would not fit. The result never falls under 320, even if the
// window is smaller.
QSize BarcodeLabelDialog::sizeFor(QSize window, bool keyboardVisible)
{
    const int w = window.width();
    const int h = window.height();
    const int width = std::min(std::max(320, w - 32), std::clamp(int(w * 0.95), 720, 1150));
    // With the keyboard shown the share and the bounds are dropped and only the margin stays: a
    // height of 800 gives 768 instead of 720.
    const int height = keyboardVisible ? std::max(320, h - 32) : std::min(std::max(320, h - 32), std::clamp(int(h * 0.9), 520, 780));
    return {width, height};
}

// The order counts: the currency suffix is set before the pane is built on _state, and both
// columns exist before initProducts() and redraw(), since redraw() writes to their widgets.
BarcodeLabelDialog::BarcodeLabelDialog(const std::optional<Product>& product, const QList<Product>& products, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("barcodeLabelDialog"));
    setModal(true);
    RootHolders& holders = RootHolders::require(parent);
    _database = &holders.database();
    const QString symbol = holders.settings().currencySymbol();
    _state.currencySuffix = symbol + QStringLiteral(" TTC");

    const int width = options().preferredWidth;
    _keyboard = new DialogKeyboard(this, {width, width, 600, 0});

    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _settingsPane = new BarcodeLabelSettingsPane(_state, symbol, body);
    // The two columns share the width nine to eleven whatever their contents ask.
    QWidget* previewColumn = buildPreviewColumn();
    // An ignored width policy takes the size hints out of the sharing, so the stretch factors
    // alone decide: of 1000 pixels about 450 go to the settings and 550 to the preview. A long
    // product name cannot push the preview aside.
    for (QWidget* c : {static_cast<QWidget*>(_settingsPane), previewColumn})
        c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_settingsPane, 9);
    row->addWidget(line(Qt::Vertical, body));
    row->addWidget(previewColumn, 11);
    setBody(body);
    connect(_settingsPane, &BarcodeLabelSettingsPane::edited, this, &BarcodeLabelDialog::redraw);
    connect(_settingsPane, &BarcodeLabelSettingsPane::printAsked, this, &BarcodeLabelDialog::printLabels);

    // Without a keyboard provider the search field gets no header button and no tap handler. With
    // one, both lead to the same attach step.
    if (_keyboard->provider()) {
        QLineEdit* search = _settingsPane->searchField();
        const auto attach = [this, search] {
            _keyboard->attach(search, QStringLiteral("Rechercher par nom, réf ou code EAN..."), false, [] {}, true);
        };
        addHeaderAction(_keyboard->headerButton(QStringLiteral("Afficher le clavier"), attach));
        _keyboard->onTap(search, attach);
    }
    // Choosing the product first lets this redraw show its label at once. If a catalogue read was
    // started instead, its handler redraws again later.
    initProducts(product, products);
    redraw();
}

BarcodeLabelDialog::~BarcodeLabelDialog()
{
    // The catalogue read ends before the dialog goes: it reads through the database the dialog
    // was given. Its answer goes nowhere.
    for (QFutureWatcher<QList<Product>>* watcher : findChildren<QFutureWatcher<QList<Product>>*>()) {
        // The finished handler writes to _state and the widgets, so it is cut off before the wait
        // and cannot run on a dialog being destroyed.
        watcher->disconnect(this);
        watcher->waitForFinished();
    }
}

// The height is fitted at show time, after the shell has handled the event, when the body is
// complete.
void BarcodeLabelDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this, true);
}

// QDialog's accept() and reject() both end in done(), so the keyboard lets go of the search field
// whichever way the dialog closes.
void BarcodeLabelDialog::done(int result)
{
    _keyboard->releaseLater({_settingsPane->searchField()});
    PosDialogShell::done(result);
}

// Stacks a head with the paper name and the zoom, the preview itself and a foot with the
// description. It also sets the member pointers redraw() uses, so it has to run before the first
// redraw.
QWidget* BarcodeLabelDialog::buildPreviewColumn()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("barcodeLabelPreviewColumn"));
    auto* outer = new QVBoxLayout(column);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* head = new QWidget(column);
    head->setMinimumHeight(52);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(14, 6, 10, 6);
    headRow->setSpacing(8);
    headRow->addWidget(iconLabel(QStringLiteral("visibility"), 20, AppTheme::accentBlueOf(this), head));
    auto* titles = new QVBoxLayout();
    titles->setSpacing(1);
    auto* title = new ElidingLabel(QStringLiteral("PRÉVISUALISATION IMPRESSION RÉELLE"), head);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 800;").arg(colourText(AppTheme::textOf(this))));
    titles->addWidget(title);
    _paperLabel = new ElidingLabel(head);
    _paperLabel->setObjectName(QStringLiteral("barcodeLabelPaperName"));
    _paperLabel->setMinimumWidth(40);
    // With its width hint ignored, a long paper name is cut to the room left instead of widening
    // the column; redraw() puts the full name in the tooltip.
    _paperLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _paperLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(colourText(AppTheme::textMutedOf(this))));
    titles->addWidget(_paperLabel);
    headRow->addLayout(titles, 1);
    const auto zoomButton = [this, head](const QString& name, const QString& icon, const QString& tip) {
        auto* b = new QToolButton(head);
        b->setObjectName(name);
        b->setIcon(glyphIcon(icon, AppTheme::textOf(this), 20));
        b->setIconSize(QSize(20, 20));
        b->setMinimumSize(40, 40);
        b->setToolTip(tip);
        return b;
    };
    _zoomOut = zoomButton(QStringLiteral("barcodeLabelZoomOut"), QStringLiteral("remove_circle_outline"), QStringLiteral("Zoom arrière"));
    _zoomText = new QLabel(head);
    _zoomText->setObjectName(QStringLiteral("barcodeLabelZoom"));
    // The minimum width keeps the buttons beside it steadier when the zoom text gains or loses a
    // digit.
    _zoomText->setMinimumWidth(44);
    _zoomText->setAlignment(Qt::AlignCenter);
    _zoomText->setFont(figuresFont(_zoomText->font(), 13, true));
    _zoomIn = zoomButton(QStringLiteral("barcodeLabelZoomIn"), QStringLiteral("add_circle_outline"), QStringLiteral("Zoom avant"));
    _zoomReset = zoomButton(QStringLiteral("barcodeLabelZoomReset"), QStringLiteral("restart_alt"), QStringLiteral("100% Réel"));
    // The zoom handlers change only _state; redraw() then updates the text, the preview and which
    // of the two buttons is enabled.
    connect(_zoomOut, &QToolButton::clicked, this, [this] {
        _state.zoomOut();
        redraw();
    });
    connect(_zoomIn, &QToolButton::clicked, this, [this] {
        _state.zoomIn();
        redraw();
    });
    connect(_zoomReset, &QToolButton::clicked, this, [this] {
        _state.resetZoom();
        redraw();
    });
    for (QWidget* w : std::initializer_list<QWidget*>{_zoomOut, _zoomText, _zoomIn, _zoomReset})
        headRow->addWidget(w);
    outer->addWidget(head);
    outer->addWidget(line(Qt::Horizontal, column));

    // Page 0 is the request to select a product and page 1 the scrolled preview; redraw() relies
    // on this order.
    _previewStack = new QStackedWidget(column);
    _emptyPreview = new QLabel(QStringLiteral("Veuillez sélectionner un article"), _previewStack);
    _emptyPreview->setObjectName(QStringLiteral("barcodeLabelNoProduct"));
    _emptyPreview->setAlignment(Qt::AlignCenter);
    _emptyPreview->setWordWrap(true);
    _emptyPreview->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    auto* scroll = new QScrollArea(_previewStack);
    scroll->setObjectName(QStringLiteral("barcodeLabelPreviewScroll"));
    // The preview is resized with the visible area, and as the horizontal bar is off, only a
    // vertical one can appear.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _preview = new BarcodeLabelPreview(scroll);
    scroll->setWidget(_preview);
    _previewStack->addWidget(_emptyPreview);
    _previewStack->addWidget(scroll);
    const QString recessed = colourText(AppTheme::panelRecessedOf(this));
    _previewStack->setStyleSheet(QStringLiteral("QStackedWidget, QScrollArea, #barcodeLabelPaper { background: %1; }").arg(recessed));
    outer->addWidget(_previewStack, 1);

    outer->addWidget(line(Qt::Horizontal, column));
    auto* foot = new QWidget(column);
    foot->setMinimumHeight(38);
    auto* footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(14, 4, 10, 4);
    footRow->setSpacing(8);
    _descriptionIcon = new QLabel(foot);
    _descriptionIcon->setFont(iconFont(18));
    footRow->addWidget(_descriptionIcon);
    _description = new ElidingLabel(foot);
    _description->setObjectName(QStringLiteral("barcodeLabelDescription"));
    _description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _description->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: 600;").arg(colourText(AppTheme::textOf(this))));
    footRow->addWidget(_description, 1);
    auto* badge = new QLabel(QStringLiteral("GS1 EAN-13 Officiel (Modulo 10)"), foot);
    const QColor green = AppTheme::primaryGreenOf(this);
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 2px 8px; font-size: 10px; font-weight: 800;")
                             .arg(colourText(withAlpha(green, 0.14)), colourText(green)));
    footRow->addWidget(badge);
    outer->addWidget(foot);
    return column;
}

// A product given by the caller stays selected in all cases. With a list but no product, its first
// entry is selected and nothing is read. With an empty list the catalogue is read in the
// background, and the choice of a first product waits for the answer.
void BarcodeLabelDialog::initProducts(const std::optional<Product>& product, const QList<Product>& products)
{
    if (product)
        _state.selectedProduct = product;
    if (!products.isEmpty()) {
        _state.products = products;
        if (!_state.selectedProduct)
            _state.selectedProduct = products.first();
        return;
    }
    _state.isLoading = true;
    // The worker captures this pointer and not the dialog, so it touches none of the dialog's
    // members. The destructor waits for the read to end.
    PosDatabase* db = _database;
    auto* watcher = new QFutureWatcher<QList<Product>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // The handler runs inside a signal of the watcher itself, so the deletion is left to the
        // event loop.
        watcher->deleteLater();
        try {
            // result() throws again here if the read threw on the worker. The product list then
            // stays as it was and the error is only logged.
            const QList<Product> read = watcher->result();
            _state.products = read;
            // Tested again now, as a product may have been selected before the read ended.
            if (!_state.selectedProduct && !read.isEmpty())
                _state.selectedProduct = read.first();
        } catch (...) {
            qDebug().noquote() << QStringLiteral("Error loading products in BarcodeLabelDialog: ")
                    + exceptionText(std::current_exception(), QStringLiteral("erreur inconnue"));
        }
        // Reached after a failure too, so the loading state ends either way and productsLoaded is
        // still emitted.
        _state.isLoading = false;
        redraw();
        emit productsLoaded();
    });
    // The future is set after the connection, so that even a read finishing at once is reported to
    // the handler.
    watcher->setFuture(QtConcurrent::run([db] { return db->catalog().getProducts(); }));
}

// Looked up at each redraw, so a changed company name shows the next time. Missing holders and an
// empty name both give the built-in default.
QString BarcodeLabelDialog::shopName() const
{
    const RootHolders* holders = RootHolders::of(this);
    const QString name = holders ? holders->settings().companyName() : QString();
    return name.isEmpty() ? QStringLiteral("KAVRI POS") : name;
}

// The one place where _state is carried to the pane, the labels and the preview. It changes
// nothing in _state itself, so calling it once too often does no more than repaint.
void BarcodeLabelDialog::redraw()
{
    _settingsPane->redraw();
    const LabelPaperFormat& f = _state.selectedFormat;
    _paperLabel->setText(QStringLiteral("PAPIER : ") + f.label);
    _paperLabel->setToolTip(f.label);
    _zoomText->setText(_state.zoomText());
    _zoomIn->setEnabled(_state.canZoomIn());
    _zoomOut->setEnabled(_state.canZoomOut());
    _descriptionIcon->setText(iconText(LabelPaper::categoryIcon(f.category)));
    _description->setText(LabelPaper::formatDescription(f, _state.columns));
    _description->setToolTip(_description->text());
    _previewStack->setCurrentIndex(_state.selectedProduct ? 1 : 0);
    _preview->setState(_state, shopName());
}

// Starts one job at a time: a second request is dropped while isPrinting is set. The flag is
// raised before the redraw, so the pane is drawn in its printing state, and each way out below
// lowers it again.
void BarcodeLabelDialog::printLabels()
{
    if (!_state.selectedProduct || _state.isPrinting)
        return;
    _state.isPrinting = true;
    redraw();
    // The copies and the paper may be changed while the printer works: the notice tells what was sent.
    const QString sentNotice = _state.printedNotice();
    QFuture<PrinterResult> future;
    try {
        // The product, the copies, the paper options and the width are read from _state now, at
        // the moment of sending.
        future = PrinterService::instance().printBarcodeLabel(*_state.selectedProduct, _state.copies, _state.currencySuffix, _state.printOptions(),
                                                              _state.printWidth());
    } catch (...) {
        // Thrown out of a button's slot it would end the till; the request never left, so it is
        // an ordinary print failure.
        const QString failure = exceptionText(std::current_exception(), QString());
        qWarning().noquote() << QStringLiteral("Error starting label print in BarcodeLabelDialog: ") + failure;
        // Lowered before the redraw and the alert; left up, it would make the test at the top turn
        // away later prints.
        _state.isPrinting = false;
        redraw();
        playError(this);
        showPrintError(failure);
        emit printFinished();
        return;
    }
    auto* watcher = new QFutureWatcher<PrinterResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, sentNotice] {
        watcher->deleteLater();
        // Stays empty only if result() throws, which tells a job that broke off from one the
        // printer answered with a failure.
        std::optional<PrinterResult> result;
        QString failure;
        try {
            result = watcher->result();
        } catch (...) {
            failure = exceptionText(std::current_exception(), QString());
        }
        _state.isPrinting = false;
        redraw();
        // Success needs both an answer and its success flag. Otherwise the alert shows the
        // answer's message, or the exception's text when there was no answer.
        if (result && result->success) {
            playSuccess(this);
            showNotice(this, sentNotice, NoticeTone::success, kNoticeMs);
        } else {
            playError(this);
            showPrintError(result ? result->errorMessage.value_or(QString()) : failure);
        }
        // On failure the alert runs its own event loop, so this signal goes out only after the
        // user has closed it.
        emit printFinished();
    });
    watcher->setFuture(future);
}

// Blocks until the alert is closed. An answer without a message arrives here as an empty text and
// is shown as "Erreur inconnue", as is one made only of spaces.
void BarcodeLabelDialog::showPrintError(const QString& message)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Erreur d'impression étiquette");
    o.iconName = QStringLiteral("error_outline");
    o.accent = AppTheme::accentRedOf(this);
    o.preferredWidth = 440;
    // The close button is hidden, which leaves OK as the visible way out.
    o.showCloseButton = false;
    PosDialogShell alert(o, this);
    alert.setObjectName(QStringLiteral("barcodeLabelPrintError"));
    auto* text = new QLabel(message.trimmed().isEmpty() ? QStringLiteral("Erreur inconnue") : message, &alert);
    text->setObjectName(QStringLiteral("barcodeLabelPrintErrorText"));
    text->setWordWrap(true);
    text->setContentsMargins(20, 16, 20, 16);
    alert.setBody(text);
    auto* footer = new QWidget(&alert);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), footer);
    ok->setObjectName(QStringLiteral("barcodeLabelPrintErrorOk"));
    styleButton(ok, AppTheme::accentRedOf(this), Qt::white, 44, std::nullopt, true);
    ok->setMinimumWidth(120);
    // As the default button, OK also answers the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &alert, &QDialog::accept);
    row->addWidget(ok);
    alert.setFooter(footer);
    alert.exec();
}
