/*
 * Runs the physical stock count as a modal dialog with a waiting page and a counting page. Taps
 * and typing in the list come back from the delegate as signals with a product id, the model holds
 * the counts, and its countsChanged refreshes the footer. redraw() derives the page, the banner
 * and the state of the apply button from the loading, error and applying flags, so code that
 * changes a flag must call it afterwards. Closing ends any inline edit first, and destruction
 * waits for reads still running.
 */
#include "views/management/stock_audit_dialog.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/management/product_form_fields.h"
#include "views/management/stock_audit_delegate.h"
#include "views/management/stock_audit_model.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Inventaire Physique & Contrôle de Stock");
    o.subtitle = QStringLiteral("Scannez à la douchette, touchez une quantité pour saisir ou utilisez − / +");
    o.iconName = QStringLiteral("inventory");
    o.accent = AppTheme::accentOrangeOf(parent);
    const QWidget* window = parent ? parent->window() : nullptr;
    // The dialog leaves 32 pixels of the window free, within fixed limits: a window 1024 wide
    // gives 992, one 1280 wide gives 1040 instead of 1248. Without a parent, 1280 by 800 is
    // assumed.
    o.preferredWidth = std::clamp((window ? window->width() : 1280) - 32, 320, 1040);
    o.maximumHeight = std::clamp((window ? window->height() : 800) - 32, 320, 720);
    return o;
}

QLabel* headerCell(const QString& text, int width, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setWordWrap(true);
    // A width of 0 leaves the label free to stretch, as the article title needs.
    if (width > 0)
        label->setFixedWidth(width);
    label->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

} // namespace

bool StockAuditDialog::ask(QWidget* parent)
{
    // Checked before the dialog is built, because its constructor needs the catalogue, the
    // settings, the database and the ERP from these holders.
    if (!RootHolders::of(parent)) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, 4000);
        return false;
    }
    // The top-level window becomes the parent, whichever widget asked.
    StockAuditDialog dialog(parent ? parent->window() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

StockAuditDialog::StockAuditDialog(QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("stockAuditDialog"));
    setModal(true);
    RootHolders& holders = RootHolders::require(parent);
    _catalog = &holders.catalog();
    _settings = &holders.settings();
    _database = &holders.database();
    _erp = &holders.erp();
    const int width = options().preferredWidth;
    // Must exist before buildControls, which asks it for its provider while wiring the two text
    // fields.
    _keyboard = new DialogKeyboard(this, {width, width, 600, 0});

    _pages = new QStackedWidget(this);
    auto* waiting = new QWidget(_pages);
    auto* waitingColumn = new QVBoxLayout(waiting);
    auto* spinner = new QProgressBar(waiting);
    spinner->setObjectName(QStringLiteral("stockAuditLoading"));
    // Equal limits turn the bar into a busy indicator with no percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(220, 6);
    waitingColumn->addStretch(1);
    waitingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    waitingColumn->addStretch(1);
    // Page order matters: redraw() picks 0 for waiting and 1 for the content.
    _pages->addWidget(waiting);

    auto* content = new QWidget(_pages);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);
    column->addWidget(buildControls(content));
    _baselineBar = new QProgressBar(content);
    _baselineBar->setObjectName(QStringLiteral("stockAuditBaselineLoading"));
    _baselineBar->setRange(0, 0);
    _baselineBar->setTextVisible(false);
    _baselineBar->setFixedHeight(4);
    _baselineBar->hide();
    column->addWidget(_baselineBar);
    _bannerBox = new QFrame(content);
    // The banner's style sheet in redraw() selects the box by this name, so both must stay the
    // same.
    _bannerBox->setObjectName(QStringLiteral("stockAuditBannerBox"));
    auto* bannerRow = new QHBoxLayout(_bannerBox);
    bannerRow->setContentsMargins(12, 8, 12, 8);
    bannerRow->setSpacing(10);
    _bannerIcon = new QLabel(_bannerBox);
    _bannerIcon->setFont(iconFont(20));
    bannerRow->addWidget(_bannerIcon, 0, Qt::AlignTop);
    _banner = new QLabel(_bannerBox);
    _banner->setObjectName(QStringLiteral("stockAuditBanner"));
    _banner->setWordWrap(true);
    bannerRow->addWidget(_banner, 1);
    _bannerBox->hide();
    column->addWidget(_bannerBox);
    column->addWidget(buildColumnHeader(content));

    _rows = new QStackedWidget(content);
    // The delegate keeps a reference to the model, so the model is made first.
    _model = new StockAuditModel(this);
    _list = new QListView(_rows);
    _list->setObjectName(QStringLiteral("stockAuditList"));
    _list->setModel(_model);
    _delegate = new StockAuditDelegate(*_model, this, _list);
    _list->setItemDelegate(_delegate);
    // Lets the view measure one row and reuse its size, which holds because the delegate's height
    // is constant.
    _list->setUniformItemSizes(true);
    // The view opens no editor by itself; a tap on the count asks for one through countTapped.
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setMinimumHeight(StockAuditDelegate::kRowHeight * 2);
    // The list takes what is left, and asks for no more than its two rows: the column
    // header's wrapping captions lay the body out by its height for the width, which would
    // hold the list's own wish as a floor and squeeze the keyboard under the footer instead.
    _list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The list is page 0 and the empty notice page 1, as the modelReset handler and isEmptyShown()
    // expect.
    _rows->addWidget(_list);
    auto* empty = new QLabel(QStringLiteral("Aucun article trouvé pour ce filtre."), _rows);
    empty->setObjectName(QStringLiteral("stockAuditEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colourText(AppTheme::textMutedOf(this))));
    _rows->addWidget(empty);
    column->addWidget(_rows, 1);
    _pages->addWidget(content);
    setBody(_pages);
    setFooter(buildFooter(this));

    connect(_delegate, &StockAuditDelegate::stepTapped, this, &StockAuditDialog::step);
    connect(_delegate, &StockAuditDelegate::countTapped, this, &StockAuditDialog::startInlineCountEdit);
    connect(_delegate, &StockAuditDelegate::typed, this, &StockAuditDialog::applyInlineCountValue);
    connect(_delegate, &StockAuditDelegate::typingFinished, this, &StockAuditDialog::finishInlineCountEdit);
    connect(_model, &StockAuditModel::countsChanged, this, &StockAuditDialog::redrawSummary);
    // A reset is the only moment that switches between the list and the empty notice, so a model
    // change that can empty the list has to arrive as a reset.
    connect(_model, &QAbstractItemModel::modelReset, this, [this] { _rows->setCurrentIndex(_model->rowCount() > 0 ? 0 : 1); });
    connect(_settings, &SettingsProvider::changed, this, &StockAuditDialog::redraw);

    // The first redraw writes to the pages, the banner, the apply button and the footer, so it
    // comes after they are all built, and before the load starts.
    redraw();
    loadProducts();
}

StockAuditDialog::~StockAuditDialog()
{
    // Done in this destructor because the members are still alive here; the base class deletes the
    // child objects, watchers included, only afterwards.
    waitForWorkers();
}

void StockAuditDialog::waitForWorkers()
{
    // A read still running finishes before the dialog goes; its answer goes nowhere.
    _closing = true;
    // Finds only watchers that have this dialog as an ancestor, so a new background read must
    // parent its watcher here to be waited for.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>())
        watcher->waitForFinished();
}

QWidget* StockAuditDialog::buildControls(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const QColor muted = AppTheme::textMutedOf(this);

    _scan = ProductFormFields::lineEdit(QStringLiteral("stockAuditScan"), QStringLiteral("Bipez un code-barres (+1)..."), false, box);
    _scan->addAction(glyphIcon(QStringLiteral("qr_code_scanner"), muted, 20), QLineEdit::LeadingPosition);
    QAction* validate = _scan->addAction(glyphIcon(QStringLiteral("check"), AppTheme::primaryGreenOf(this), 20), QLineEdit::TrailingPosition);
    validate->setToolTip(QStringLiteral("Valider code"));
    // The tick icon, the Return key and the on-screen keyboard's callback all hand the field's
    // text to the same scan().
    connect(validate, &QAction::triggered, this, [this] { scan(_scan->text()); });
    connect(_scan, &QLineEdit::returnPressed, this, [this] { scan(_scan->text()); });
    // Without a keyboard provider, the fields are left to a physical keyboard or scanner.
    if (_keyboard->provider())
        _keyboard->onTap(_scan, [this] {
            _keyboard->attach(_scan, QStringLiteral("Code-barres / Référence..."), false, [this] { scan(_scan->text()); }, false);
        });
    row->addWidget(_scan, 4);

    _filter = ProductFormFields::lineEdit(QStringLiteral("stockAuditFilter"), QStringLiteral("Filtrer par désignation..."), false, box);
    _filter->addAction(glyphIcon(QStringLiteral("search"), muted, 20), QLineEdit::LeadingPosition);
    // textChanged also fires when the text is set by code, so the filter follows the field however
    // it is filled. That is why the keyboard's callback below can stay empty.
    connect(_filter, &QLineEdit::textChanged, this, &StockAuditDialog::onFiltersChanged);
    if (_keyboard->provider())
        _keyboard->onTap(_filter, [this] { _keyboard->attach(_filter, QStringLiteral("Filtrer par désignation..."), false, {}, true); });
    row->addWidget(_filter, 3);

    _warehouseList = ProductFormFields::comboBox(QStringLiteral("stockAuditWarehouse"), box);
    _warehouseList->setMaximumWidth(185);
    // Stays hidden until fillWarehouseList() has at least one warehouse to offer.
    _warehouseList->hide();
    // activated comes only from a choice by the user, so selecting an entry in code does not load
    // a warehouse.
    connect(_warehouseList, &QComboBox::activated, this, [this](int index) {
        const QVariant id = _warehouseList->itemData(index);
        // Each entry carries its warehouse id as data; an index without one is ignored.
        if (id.isValid())
            chooseWarehouse(id.toLongLong());
    });
    row->addWidget(_warehouseList, 2);

    _categoryList = ProductFormFields::comboBox(QStringLiteral("stockAuditCategory"), box);
    _categoryList->setMaximumWidth(170);
    // Added before the signal is connected: the first entry becomes current at once, and
    // onFiltersChanged would then run before the model is built. The text must match the "Tous"
    // passed to setFilters.
    _categoryList->addItem(QStringLiteral("Tous"));
    connect(_categoryList, &QComboBox::currentTextChanged, this, &StockAuditDialog::onFiltersChanged);
    row->addWidget(_categoryList, 2);
    return box;
}

QWidget* StockAuditDialog::buildColumnHeader(QWidget* parent)
{
    // The same widths as StockAuditDelegate::columnsFor, so that the titles stand over their figures.
    _header = new QWidget(parent);
    _header->setObjectName(QStringLiteral("stockAuditColumns"));
    auto* row = new QHBoxLayout(_header);
    // The 12 at the sides and the spacing of 8 repeat the delegate's margin and column gap.
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);
    row->addWidget(headerCell(QStringLiteral("ARTICLE · RÉFÉRENCE & CODE-BARRES"), 0, Qt::AlignLeading, _header), 1);
    row->addWidget(headerCell(QStringLiteral("THÉOR."), 70, Qt::AlignCenter, _header));
    // One title spans the minus button, the count and the plus button with their gaps of 4, which
    // makes 166 pixels.
    row->addWidget(headerCell(QStringLiteral("COMPTÉ (RÉEL)"), 40 + 4 + 78 + 4 + 40, Qt::AlignCenter, _header));
    row->addWidget(headerCell(QStringLiteral("ÉCART"), 84, Qt::AlignCenter, _header));
    row->addWidget(headerCell(QStringLiteral("VALEUR ÉCART"), 120, Qt::AlignTrailing, _header));
    return _header;
}

QWidget* StockAuditDialog::buildFooter(QWidget* parent)
{
    auto* footer = new QWidget(parent);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    _count = new QLabel(footer);
    _count->setObjectName(QStringLiteral("stockAuditCount"));
    _count->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: %1;").arg(colourText(AppTheme::textOf(this))));
    row->addWidget(_count);
    _value = new QLabel(footer);
    _value->setObjectName(QStringLiteral("stockAuditValue"));
    // The caption and the amount have different colours, so redrawSummary() writes HTML here.
    _value->setTextFormat(Qt::RichText);
    row->addWidget(_value);
    row->addStretch(1);
    _apply = new QPushButton(iconBeforeWords(QStringLiteral("check"), QStringLiteral("Appliquer régularisation"), QStringLiteral("  ")), footer);
    _apply->setObjectName(QStringLiteral("stockAuditApply"));
    // Enter in a dialog can press an auto-default button, and a scan that ends in Enter must not
    // start the adjustment.
    _apply->setAutoDefault(false);
    useIconFallback(_apply);
    styleButton(_apply, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    _apply->setMinimumWidth(260);
    _ring = new ButtonProgressRing(_apply, Qt::white);
    connect(_apply, &QPushButton::clicked, this, &StockAuditDialog::applyAdjustments);
    row->addWidget(_apply);
    return footer;
}

void StockAuditDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // The list takes what the window allows, not what its first rows ask for.
    resize(width(), maximumHeight());
}

void StockAuditDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is what the staff press to clear a code that matched nothing: it clears the scan
    // field, and never throws away counts not yet applied (the close button still does).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Read before clearing, since it decides what follows. With text in the field, Escape only
        // empties it; with an empty field and differences counted, it shows the notice and the
        // dialog stays; with neither, the base class handles the key.
        const bool cleared = !_scan->text().isEmpty();
        _scan->clear();
        if (cleared || _model->differenceCount() > 0) {
            if (!cleared)
                showNotice(this, QStringLiteral("Comptage en cours : appliquez la régularisation, ou fermez avec la croix pour l'abandonner."),
                           NoticeTone::warning, 3000);
            // Focus goes back to the scan field so that the next code lands there.
            _scan->setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        }
    }
    PosDialogShell::keyPressEvent(event);
}

void StockAuditDialog::done(int result)
{
    // Ends the inline edit and lets go of the keyboard while the fields still exist and the dialog
    // is still open; the base class closes it last.
    finishInlineCountEdit();
    _keyboard->releaseLater({_scan, _filter});
    PosDialogShell::done(result);
}

QLineEdit* StockAuditDialog::inlineField() const
{
    const std::optional<qint64> editing = _model->editingId();
    // The edited product may be filtered out of the list, so having an id does not mean having a
    // row. Both cases end in a negative row and a null field.
    const int row = editing ? _model->rowOf(*editing) : -1;
    return row >= 0 ? qobject_cast<QLineEdit*>(_list->indexWidget(_model->index(row))) : nullptr;
}

void StockAuditDialog::onFiltersChanged()
{
    // Closes the editor first, because the new filter may move or remove the row it sits on.
    finishInlineCountEdit();
    // An empty category, as when the box has no current entry, counts as no category filter.
    _model->setFilters(_categoryList->currentText().isEmpty() ? QStringLiteral("Tous") : _categoryList->currentText(), _filter->text());
}

void StockAuditDialog::fillWarehouseList()
{
    // Clearing and refilling moves the current entry several times; the blocker keeps those steps
    // silent for listeners.
    const QSignalBlocker block(_warehouseList);
    _warehouseList->clear();
    for (const DolibarrWarehouse& w : std::as_const(_warehouses))
        _warehouseList->addItem(QStringLiteral("#") + QString::number(w.id) + QLatin1Char(' ') + w.displayName(), w.id);
    // With warehouses 3 and 7 listed and 7 selected, entry 1 is shown; with no selection or an id
    // not in the list, entry 0; with an empty list, none. Only the display changes here, not
    // _selectedWarehouseId.
    const int shown = _selectedWarehouseId ? _warehouseList->findData(*_selectedWarehouseId) : -1;
    _warehouseList->setCurrentIndex(shown >= 0 ? shown : (_warehouses.isEmpty() ? -1 : 0));
    _warehouseList->setVisible(!_warehouses.isEmpty());
}

QString StockAuditDialog::bannerText() const
{
    // isHidden() reports the banner's own flag. isVisible() would also be false whenever the
    // dialog or its page is not on screen.
    return _bannerBox->isHidden() ? QString() : _banner->text();
}

QString StockAuditDialog::summaryText() const
{
    // The value label holds HTML, so its tags are stripped to leave the words as read on screen.
    return _count->text() + QStringLiteral(" | ") + QTextDocumentFragment::fromHtml(_value->text()).toPlainText();
}

bool StockAuditDialog::isEmptyShown() const
{
    return _rows->currentIndex() == 1;
}

void StockAuditDialog::redraw()
{
    _pages->setCurrentIndex(_isLoading ? 0 : 1);
    _baselineBar->setVisible(_isBaselineLoading);
    const QString id = QString::number(auditedWarehouseId());
    QColor tone;
    QString icon;
    QString text;
    // The first matching case wins: a failed load hides all other news, a baseline still loading
    // shows no banner since its outcome is unknown, then comes the missing offline stock, then the
    // secondary warehouse. When none applies the text stays empty, which hides the box.
    if (!_loadError.isEmpty()) {
        tone = AppTheme::accentRedOf(this);
        icon = QStringLiteral("error_outline");
        text = QStringLiteral("Articles illisibles : l'inventaire ne peut pas être compté (") + _loadError
            + QStringLiteral("). Fermez puis rouvrez l'inventaire.");
    } else if (_isBaselineLoading) {
    } else if (_baselineOffline) {
        tone = AppTheme::accentOrangeOf(this);
        icon = QStringLiteral("cloud_off");
        text = QStringLiteral("Hors-ligne — aucun stock en cache pour l'entrepôt #") + id
            + QStringLiteral(" (base initialisée à 0). Le stock de la boutique active reste protégé.");
    } else if (!isSelectedWarehouseActive()) {
        tone = AppTheme::accentBlueOf(this);
        icon = QStringLiteral("store");
        text = QStringLiteral("Audit sur dépôt secondaire (#") + id
            + QStringLiteral(") — base chargée pour cet entrepôt uniquement, stock de la boutique active inchangé.");
    }
    _bannerBox->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        _banner->setText(text);
        _banner->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(colourText(tone)));
        _bannerIcon->setText(iconText(icon));
        _bannerIcon->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(tone)));
        // The selector names the box because QLabel is itself a QFrame: a plain QFrame rule would
        // also draw the border around the icon and the text.
        _bannerBox->setStyleSheet(QStringLiteral("QFrame#stockAuditBannerBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                      .arg(colourText(withAlpha(tone, 0.10)), colourText(withAlpha(tone, 0.35))));
    }
    // While another warehouse's figures load, the counts shown are still the previous one's.
    _apply->setEnabled(!_isApplying && !_isLoading && !_isBaselineLoading && _loadError.isEmpty());
    // The ring and the caption change together: while applying, the ring runs and the tick is
    // dropped from the text.
    _ring->setRunning(_isApplying);
    _apply->setText(_isApplying ? QStringLiteral("Appliquer régularisation")
                                : iconBeforeWords(QStringLiteral("check"), QStringLiteral("Appliquer régularisation"), QStringLiteral("  ")));
    redrawSummary();
}

void StockAuditDialog::redrawSummary()
{
    // Kept apart from redraw() so that a changed count refreshes only the two footer labels, not
    // the banner or the button.
    _count->setText(QString::number(_model->differenceCount()) + QStringLiteral(" article(s) avec écart"));
    const double value = _model->netValue();
    const QColor tone = value == 0 ? AppTheme::textSubtleOf(this) : (value > 0 ? AppTheme::primaryGreenOf(this) : AppTheme::accentRedOf(this));
    // The amount is escaped because it goes into HTML. All three values are passed to a single
    // arg() call, which fills them in one pass, so a percent sign inside one is not taken for a
    // placeholder. A gain gets a plus and green, a loss red, and zero the subtle colour with no
    // sign.
    _value->setText(QStringLiteral("<span style='color:%1; font-size:14px;'>Valeur nette : </span><b style='color:%2; font-size:15px;'>%3</b>")
                        .arg(colourText(AppTheme::textMutedOf(this)), colourText(tone),
                             ((value > 0 ? QStringLiteral("+") : QString()) + AppTheme::formatCurrency(value)).toHtmlEscaped()));
}
