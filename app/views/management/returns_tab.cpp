/*
 * Lists the product returns held by the context in a filtered table, under a filter bar and a
 * strip of totals. Each filter setter stores its value in _filter, brings its control into line
 * and has redrawRows run the full list through the filter again. A dataChanged from the context
 * redraws the totals, the supplier list and the rows, and leaves the filters as they were. The
 * totals are taken from the full list, so filtering does not move them.
 */
#include "views/management/returns_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/management/management_list_tab.h"
#include "views/management/returns_tab_delegate.h"
#include "views/management/returns_tab_table.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

const QString kSearchHint = QStringLiteral("Rechercher par article, réf, ticket, fournisseur ou caissier...");
// Width of the tab from which the search shares one line with the lists: at 1119 it has its own
// row, at 1120 it joins them.
constexpr int kWideBar = 1120;

QComboBox* filterBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumHeight(46);
    box->setMinimumWidth(190);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

} // namespace

ReturnsTab::ReturnsTab(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("returnsTab"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(16, 14, 16, 8);
    _column->setSpacing(12);
    // The order matters: the table is built on the model, its delegate exists once the table does,
    // and redraw comes last because it writes to the controls, the table and the column.
    _model = new ReturnsTabModel(this);
    buildFilterBar(_column);
    _table = new ReturnsTabTable(_model, this);
    _column->addWidget(_table, 1);

    connect(_table->delegate(), &ReturnsTabDelegate::actionTriggered, this, [this](int row, ReturnsTabDelegate::Action action) {
        // A local copy, so that the dialog keeps the return that was clicked even if the rows are
        // replaced while it is up.
        const ProductReturn r = _model->returnAt(row);
        if (action == ReturnsTabDelegate::Action::followUp)
            showUpdateSupplierStatusDialog(r);
        else if (action == ReturnsTabDelegate::Action::reintegrate)
            showReintegrateStockDialog(r);
        else if (action == ReturnsTabDelegate::Action::printRma)
            printRmaVoucher(r);
    });
    // Enter on the current row opens its follow-up.
    connect(_table->list(), &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            showUpdateSupplierStatusDialog(_model->returnAt(index.row()));
    });
    connect(&_context, &ManagementContext::dataChanged, this, &ReturnsTab::redraw);
    redraw();
}

ReturnsTab::~ReturnsTab() = default;

void ReturnsTab::buildFilterBar(QVBoxLayout* column)
{
    _searchRow = new QHBoxLayout();
    _searchRow->setContentsMargins(0, 0, 0, 0);
    _search = ManagementListTab::searchField(QStringLiteral("returnsTabSearch"), QString(), kSearchHint, this);
    _search->setMinimumWidth(260);
    connect(_search, &QLineEdit::textChanged, this, &ReturnsTab::setSearchText);

    _bar = new QScrollArea(this);
    _bar->setObjectName(QStringLiteral("returnsTabFilterBar"));
    _bar->setFrameShape(QFrame::NoFrame);
    _bar->setWidgetResizable(true);
    _bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _bar->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* strip = new QWidget(_bar);
    strip->setObjectName(QStringLiteral("returnsTabFilterStrip"));
    _barRow = new QHBoxLayout(strip);
    _barRow->setContentsMargins(0, 0, 0, 0);
    _barRow->setSpacing(10);

    _supplier = filterBox(QStringLiteral("returnsTabSupplierFilter"), strip);
    // activated is sent for a choice by the user and not for setCurrentIndex, so the setters can
    // move the lists without being called back. The first entry carries no data; its invalid
    // variant becomes nullopt, meaning no supplier filter.
    connect(_supplier, &QComboBox::activated, this, [this](int index) {
        const QVariant id = _supplier->itemData(index);
        setSupplierFilter(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    _tracking = filterBox(QStringLiteral("returnsTabTrackingFilter"), strip);
    // The data beside each text is the code that goes into _filter.tracking, and setTrackingFilter
    // finds the entry again by it.
    _tracking->addItem(QStringLiteral("Tous les statuts"), QStringLiteral("ALL"));
    for (const QString& code : ReturnsTabModel::trackingCodes())
        _tracking->addItem(ReturnsTabModel::filterLabel(code), code);
    connect(_tracking, &QComboBox::activated, this, [this](int index) { setTrackingFilter(_tracking->itemData(index).toString()); });
    _stock = filterBox(QStringLiteral("returnsTabStockFilter"), strip);
    _stock->addItem(QStringLiteral("Tout le stock"), QStringLiteral("ALL"));
    _stock->addItem(QStringLiteral("Hors Stock (SAV)"), QStringLiteral("HORS_STOCK"));
    _stock->addItem(QStringLiteral("Remis en stock"), QStringLiteral("EN_STOCK"));
    connect(_stock, &QComboBox::activated, this, [this](int index) { setStockFilter(_stock->itemData(index).toString()); });

    _scan = new QPushButton(glyphIcon(QStringLiteral("qr_code_scanner"), Qt::white, 20), QStringLiteral("Scanner / Retour Ticket"), strip);
    _scan->setObjectName(QStringLiteral("returnsTabScan"));
    _scan->setIconSize(QSize(20, 20));
    styleButton(_scan, AppTheme::accentRedOf(this), Qt::white, 46, std::nullopt, true);
    connect(_scan, &QPushButton::clicked, this, &ReturnsTab::scanReturnTicket);

    _barRow->addWidget(_search, 1);
    _barRow->addWidget(_supplier);
    _barRow->addWidget(_tracking);
    _barRow->addWidget(_stock);
    _barRow->addWidget(_scan);
    _bar->setWidget(strip);
    _bar->setFixedHeight(strip->sizeHint().height() + 14);

    column->addLayout(_searchRow);
    column->addWidget(_bar);
}

// Moves the one search field between the two rows, so its text and its connection outlast a change
// of width. It returns early when the mode is unchanged, since resizeEvent calls it at every step
// of a drag.
void ReturnsTab::placeSearch(bool wide)
{
    if (wide == _wide)
        return;
    _wide = wide;
    // Wide, the search takes the free width of the one line; narrow, it has a line of its own
    // and the lists scroll sideways under it.
    if (wide) {
        _searchRow->removeWidget(_search);
        _search->setParent(_bar->widget());
        _barRow->insertWidget(0, _search, 1);
    } else {
        _barRow->removeWidget(_search);
        _search->setParent(this);
        _searchRow->addWidget(_search);
    }
    // setParent hides a widget; without this the field would vanish when the width crosses the
    // threshold.
    _search->show();
}

void ReturnsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSearch(event->size().width() >= kWideBar);
}

// Reached from typing and from code. Called from code with "abc", setText sends textChanged, which
// enters here again: the inner call stores the text and redraws, then the outer one finds the
// filter equal and returns, so the rows are redrawn once.
void ReturnsTab::setSearchText(const QString& text)
{
    if (_search->text() != text)
        _search->setText(text);
    if (text == _filter.search)
        return;
    _filter.search = text;
    redrawRows();
}

void ReturnsTab::setSupplierFilter(std::optional<qint64> supplierId)
{
    _filter.supplierId = supplierId;
    // The list is filled again rather than just moved, because the entry for a removed supplier
    // comes and goes with the filter.
    refillSuppliers();
    redrawRows();
}

void ReturnsTab::setTrackingFilter(const QString& code)
{
    _filter.tracking = code;
    // findData gives -1 for a code that is not in the list, and max turns it into 0, the first
    // entry.
    _tracking->setCurrentIndex(std::max(0, _tracking->findData(code)));
    redrawRows();
}

void ReturnsTab::setStockFilter(const QString& code)
{
    _filter.stock = code;
    _stock->setCurrentIndex(std::max(0, _stock->findData(code)));
    redrawRows();
}

void ReturnsTab::refillSuppliers()
{
    // Clearing and refilling move the current index; the blocker keeps these passing states from
    // being signalled.
    const QSignalBlocker block(_supplier);
    _supplier->clear();
    _supplier->addItem(QStringLiteral("Tous les Fournisseurs"));
    bool found = false;
    for (const Supplier& s : _context.data().suppliers) {
        _supplier->addItem(s.name, s.id);
        found = found || (_filter.supplierId && *_filter.supplierId == s.id);
    }
    // A supplier removed since it was chosen still filters; the list says so.
    if (_filter.supplierId && !found)
        _supplier->addItem(QStringLiteral("Fournisseur #%1 (retiré)").arg(*_filter.supplierId), *_filter.supplierId);
    // With the filter on a removed supplier 7, the entry added just above carries 7 as its data
    // and is found here, so the choice stays visible after a reload.
    _supplier->setCurrentIndex(_filter.supplierId ? std::max(0, _supplier->findData(*_filter.supplierId)) : 0);
}

void ReturnsTab::redrawFigures()
{
    const ReturnsTabModel::Figures f = ReturnsTabModel::figuresOf(_context.data().productReturns);
    const QColor ink = AppTheme::textOf(this);
    const QColor orange = AppTheme::accentOrangeOf(this);
    // The out-of-stock and pending cells turn orange from a count of one; at zero they keep the
    // ordinary text colour.
    const QList<ManagementBlocks::MetricCell> cells{
        {QStringLiteral("TOTAL RETOURS (AVOIRS)"), QString::number(f.count), AppTheme::formatCurrency(f.refunded) + QStringLiteral(" remboursés"),
         AppTheme::accentBlueOf(this)},
        {QStringLiteral("HORS STOCK (SAV)"), QString::number(f.outOfStock), QStringLiteral("Défectueux / À renvoyer"), f.outOfStock >= 1 ? orange : ink},
        {QStringLiteral("ATTENTE FOURNISSEUR"), QString::number(f.pending), AppTheme::formatCurrency(f.pendingAmount) + QStringLiteral(" en attente"),
         f.pending >= 1 ? orange : ink},
        {QStringLiteral("ARGENT RÉCUPÉRÉ"), AppTheme::formatCurrency(f.recovered), QString::number(f.settled) + QStringLiteral(" retour(s) réglé(s)"),
         AppTheme::primaryGreenOf(this)},
    };
    QWidget* strip = ManagementBlocks::buildMetricStrip(cells, this);
    if (_figures) {
        // replaceWidget puts the new strip in the old one's place and returns the old layout item,
        // which the caller owns. The item and the widget are separate objects, hence two deletes.
        delete _column->replaceWidget(_figures, strip);
        delete _figures;
    } else {
        // On the first call the column already holds the filter bar and the table, so index 0 puts
        // the strip above them.
        _column->insertWidget(0, strip);
    }
    _figures = strip;
}

void ReturnsTab::redraw()
{
    redrawFigures();
    refillSuppliers();
    redrawRows();
}

void ReturnsTab::redrawRows()
{
    const QList<ProductReturn>& all = _context.data().productReturns;
    _model->setReturns(ReturnsTabModel::filtered(all, _filter));
    // Two texts tell the empty cases apart: with no returns at all the first is shown, with twelve
    // returns and none matching the second.
    if (_model->rowCount() > 0)
        _table->showRows();
    else
        _table->showEmpty(all.isEmpty() ? QStringLiteral("Aucun retour d'article enregistré.")
                                        : QStringLiteral("Aucun retour ne correspond aux filtres appliqués."));
}

QWidget* ReturnsTab::dialogParent()
{
    return _context.window() ? _context.window() : window();
}
