/*
 * Shows the lots under filter chips and a search field, and opens the lot dialog for a new or a
 * tapped lot. loadData() reads products and lots on a worker thread; back on the panel's thread,
 * apply() stores the lists and redraw() derives chips, counters, cards and the visible page from
 * them. A filter change needs a new read, while a search only filters the lots already held.
 * Widgets and lists are touched on the panel's thread alone, and the destructor waits for reads
 * still running.
 */
#include "views/management/lots_expiry_panel.h"

#include <exception>

#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "utils/log.h"
#include "views/management/add_product_lot_dialog.h"
#include "views/management/lots_expiry_delegate.h"
#include "views/management/lots_expiry_model.h"
#include "views/management/lots_expiry_rules.h"
#include "views/management/management_context.h"
#include "views/management/management_list_tab.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

constexpr int kCompactWidth = 560;

// A selected chip is filled with its own colour; the others look like a card with a border.
// redraw() picks the text colours to match.
QString chipStyle(const QColor& colour, bool selected, const QWidget* theme)
{
    if (selected)
        return QStringLiteral("QPushButton { background: %1; border: 1px solid %1; border-radius: 20px; padding: 0 14px; }").arg(colourText(colour));
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 20px; padding: 0 14px; }"
                          "QPushButton:focus { border: 2px solid %3; }")
        .arg(colourText(AppTheme::cardOf(theme)), colourText(AppTheme::borderOf(theme)), colourText(AppTheme::accentBlueOf(theme)));
}

QColor chipColour(const QString& key, const QWidget* theme)
{
    if (key == u"expired")
        return AppTheme::accentRedOf(theme);
    if (key == u"7d")
        return AppTheme::accentOrangeOf(theme);
    if (key == u"30d")
        return LotsExpiryRules::yellowWarningInk(theme);
    // The "all" chip, and a key that is not known here.
    return AppTheme::accentBlueOf(theme);
}

} // namespace

LotsAndExpiryPanel::LotsAndExpiryPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("lots_and_expiry_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(12);
    _header = new QGridLayout();
    _header->setHorizontalSpacing(12);
    _header->setVerticalSpacing(10);
    buildHeader(_header);
    column->addLayout(_header);
    column->addWidget(buildChips());

    _search = ManagementListTab::searchField(QStringLiteral("lotsSearch"), QString(), QStringLiteral("Filtrer par produit ou N° de lot..."), this);
    // Typing filters the lots in memory and starts no read.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        _query = text;
        redraw();
    });
    column->addWidget(_search);

    _body = new QStackedWidget(this);
    _loadingPage = ManagementListTab::loadingPage(QStringLiteral("lotsLoading"), _body);
    _body->addWidget(_loadingPage);

    _model = new LotsExpiryModel(this);
    _delegate = new LotsExpiryDelegate(this);
    _list = ManagementListTab::cardList(QStringLiteral("lotsList"), _model, _delegate, _body);
    _delegate->setThemeContext(this);
    _body->addWidget(_list);
    _empty = buildEmpty();
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    // Shared by tap and Enter. lotAt() does not check its row, so the range is tested here first.
    const auto openRow = [this](int row) {
        if (row < 0 || row >= _model->rowCount())
            return;
        // A copy, because a reload may replace the model's rows while the dialog is open.
        const ProductLot lot = _model->lotAt(row);
        const auto product = _productsById.constFind(lot.product_id);
        // A lot whose product is not among the loaded ones still opens, without an initial
        // product.
        openAddLotDialog(product != _productsById.constEnd() ? std::optional<Product>(*product) : std::nullopt, lot);
    };
    connect(_delegate, &LotsExpiryDelegate::lotTapped, this, openRow);
    // Enter on the current card opens it.
    connect(_list, &QListView::activated, this, [openRow](const QModelIndex& index) { openRow(index.row()); });

    connect(&database(), &PosDatabase::onStockUpdated, this, &LotsAndExpiryPanel::loadData);
    // This first pass shows the loading page, zero counters and a disabled add button. It needs
    // the widgets built above, so it has to stay after them.
    redraw();
    loadData();
}

// The worker holds a plain pointer to the database. Waiting here keeps a read from still using it
// once the panel is gone; the wait can last as long as the slowest read.
LotsAndExpiryPanel::~LotsAndExpiryPanel()
{
    for (QFuture<std::optional<Lists>>& read : _reads)
        read.waitForFinished();
}

void LotsAndExpiryPanel::buildHeader(QGridLayout* header)
{
    header->addWidget(iconLabel(QStringLiteral("event_busy"), 30, AppTheme::accentOrangeOf(this), this), 0, 0, Qt::AlignTop);
    _titles = new QWidget(this);
    auto* titles = new QVBoxLayout(_titles);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Gestion des Lots & DLC (FEFO)"), _titles);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 19px; font-weight: 700;").arg(colourText(AppTheme::textOf(this))));
    titles->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Suivi des dates de péremption et sortie prioritaire FEFO"), _titles);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    titles->addWidget(subtitle);
    header->addWidget(_titles, 0, 1);
    header->setColumnStretch(1, 1);
    _add = ManagementListTab::addButton(QStringLiteral("btn_add_product_lot"), QStringLiteral("Ajouter un Lot"), AppTheme::accentOrangeOf(this), this);
    // redraw() enables the button once products are loaded, since the dialog is given that list.
    _add->setEnabled(false);
    connect(_add, &QPushButton::clicked, this, [this] { openAddLotDialog(); });
    header->addWidget(_add, 0, 2, Qt::AlignVCenter);
}

QWidget* LotsAndExpiryPanel::buildChips()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("lotsFilterChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* strip = new QWidget(scroll);
    strip->setObjectName(QStringLiteral("lotsFilterStrip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    // Each filter must get an entry in both _chips and _chipCounts: redraw() looks them up by key
    // and uses the result without a check.
    for (const LotsExpiryRules::Filter& filter : LotsExpiryRules::filters()) {
        auto* chip = new QPushButton(strip);
        chip->setObjectName(QStringLiteral("lots_filter_") + filter.key);
        chip->setAccessibleName(filter.label);
        chip->setMinimumHeight(44);
        auto* inside = new QHBoxLayout(chip);
        inside->setContentsMargins(16, 0, 10, 0);
        inside->setSpacing(8);
        auto* label = new QLabel(filter.label, chip);
        label->setObjectName(QStringLiteral("lotsChipLabel"));
        // Lets a click on the text reach the button underneath; the counter needs the same.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* count = new QLabel(QStringLiteral("0"), chip);
        count->setObjectName(QStringLiteral("lotsChipCount"));
        count->setAlignment(Qt::AlignCenter);
        count->setMinimumWidth(26);
        count->setFixedHeight(22);
        count->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(label, 0, Qt::AlignVCenter);
        inside->addWidget(count, 0, Qt::AlignVCenter);
        // The chip's width is its contents': the labels sit in a layout the button does not measure.
        chip->setMinimumWidth(label->sizeHint().width() + 26 + 8 + 16 + 10 + 16);
        connect(chip, &QPushButton::clicked, this, [this, key = filter.key] { selectFilter(key); });
        row->addWidget(chip);
        _chips.insert(filter.key, chip);
        _chipCounts.insert(filter.key, count);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    // Room for the scroll bar under the chips, so that on a narrow window it never covers them.
    scroll->setFixedHeight(strip->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height() + 4);
    return scroll;
}

QWidget* LotsAndExpiryPanel::buildEmpty()
{
    auto* page = new QWidget(_body);
    page->setObjectName(QStringLiteral("lotsEmpty"));
    auto* empty = new QVBoxLayout(page);
    empty->setSpacing(10);
    empty->addStretch();
    auto* icon = iconLabel(QStringLiteral("event_busy"), 56, AppTheme::textSubtleOf(this), page);
    icon->setAlignment(Qt::AlignCenter);
    empty->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Aucun lot trouvé pour ce filtre"), page);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 700;").arg(colourText(AppTheme::textOf(this))));
    empty->addWidget(title);
    auto* hint = new QLabel(QStringLiteral("Ajoutez vos lots avec leur DLC pour activer les alertes de péremption et le déstockage FEFO."), page);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    empty->addWidget(hint);
    empty->addStretch();
    return page;
}

// Takes the database of the holders found from this widget, or the global instance when there are
// none.
PosDatabase& LotsAndExpiryPanel::database() const
{
    if (RootHolders* h = RootHolders::of(this))
        return h->database();
    return PosDatabase::instance();
}

void LotsAndExpiryPanel::loadData()
{
    PosDatabase* db = &database();
    // Worked out before the worker starts: the lambda captures only the pointer and this number,
    // so it reads no panel member from another thread.
    const int window = LotsExpiryRules::withinDaysForFilter(_filterKey);
    QFuture<std::optional<Lists>> read = QtConcurrent::run([db, window]() -> std::optional<Lists> {
        // Exceptions end here and become an empty result; otherwise watcher->result() would throw
        // them again in the panel's thread.
        try {
            Lists lists;
            lists.products = db->catalog().getProducts();
            // The counters need the lots of the widest window whatever filter is chosen, hence a
            // second list beside the filtered one.
            lists.all = db->catalog().getExpiringLots(36500);
            lists.filtered = db->catalog().getExpiringLots(window);
            return lists;
        } catch (const std::exception& error) {
            kWarning("LotsAndExpiryPanel").nospace() << "Load failed: " << error.what();
        } catch (...) {
            kWarning("LotsAndExpiryPanel") << "Load failed";
        }
        return std::nullopt;
    });
    // Drops the finished reads so that the list does not grow with every stock notification.
    _reads.removeIf([](const QFuture<std::optional<Lists>>& f) { return f.isFinished(); });
    _reads << read;
    // Parented to the panel: a read that ends after the panel went is dropped with it.
    auto* watcher = new QFutureWatcher<std::optional<Lists>>(this);
    // Only the latest read is shown: an earlier one ending last would show another filter's lots.
    const quint64 generation = ++_readGeneration;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // If read 4 ends after read 5 was started, 4 differs from the current 5 and its result is
        // ignored. Such a read does not emit loaded() either.
        if (generation != _readGeneration)
            return;
        const std::optional<Lists> lists = watcher->result();
        // After a failed read the previous lists stay in place, but the loading page still goes
        // away and loaded() is still emitted.
        if (lists)
            apply(*lists);
        _loading = false;
        redraw();
        emit loaded();
    });
    // Set after the connection, so that a read which is already finished is still reported.
    watcher->setFuture(read);
}

// Only stores the lists; the caller has to redraw. The index is cleared first so that products no
// longer in the list disappear from it.
void LotsAndExpiryPanel::apply(const Lists& lists)
{
    _products = lists.products;
    _productsById.clear();
    for (const Product& product : _products)
        _productsById.insert(product.id, product);
    _all = lists.all;
    _filtered = lists.filtered;
}

void LotsAndExpiryPanel::selectFilter(const QString& key)
{
    if (key == _filterKey)
        return;
    _filterKey = key;
    // Marks the new chip at once. The cards still come from the previous filter until the read
    // started below is applied.
    redraw();
    loadData();
}

// Brings the widgets in line with the members and reads nothing from the database, so it can be
// called after any change of filter, query or lists.
void LotsAndExpiryPanel::redraw()
{
    for (const LotsExpiryRules::Filter& filter : LotsExpiryRules::filters()) {
        const bool selected = filter.key == _filterKey;
        const QColor colour = chipColour(filter.key, this);
        QPushButton* chip = _chips.value(filter.key);
        chip->setStyleSheet(chipStyle(colour, selected, this));
        // Text and counter swap colours with the background: white on a filled chip, with the
        // counter in the chip's colour on white.
        const QColor ink = selected ? QColor(Qt::white) : AppTheme::textOf(this);
        chip->findChild<QLabel*>(QStringLiteral("lotsChipLabel"))
            ->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent;").arg(colourText(ink)));
        QLabel* count = _chipCounts.value(filter.key);
        // Counted over all lots, so neither the filter nor the search changes the numbers.
        count->setText(QString::number(LotsExpiryRules::countFor(filter.key, _all)));
        count->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 1px 6px; font-weight: 700;")
                                 .arg(colourText(selected ? colour : QColor(Qt::white)), colourText(selected ? QColor(Qt::white) : colour)));
    }
    _add->setEnabled(!_products.isEmpty());
    // Must come before the page is chosen, which depends on the model's new row count.
    _model->setLots(LotsExpiryRules::matching(_filtered, _productsById, _query), _productsById);
    // _loading starts true and is cleared by the first read that is not superseded; later reads
    // leave the cards visible.
    if (_loading)
        _body->setCurrentWidget(_loadingPage);
    else
        _body->setCurrentWidget(_model->rowCount() == 0 ? _empty : static_cast<QWidget*>(_list));
}

void LotsAndExpiryPanel::openAddLotDialog(const std::optional<Product>& initialProduct, const std::optional<ProductLot>& existingLot)
{
    // The panel may be destroyed while the dialog is open, so no member is used afterwards until
    // this pointer has been checked.
    QPointer<LotsAndExpiryPanel> self(this);
    QWidget* over = _context.window() ? _context.window() : window();
    const std::optional<bool> saved = AddProductLotDialog::ask(over, initialProduct, existingLot, _products);
    // No answer counts the same as false: nothing is read again.
    if (self && saved.value_or(false))
        loadData();
}

void LotsAndExpiryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A panel 559 wide is compact, one 560 wide is not. The layout is touched only when this limit
    // is crossed.
    const bool compact = event->size().width() < kCompactWidth;
    if (compact == _compact)
        return;
    _compact = compact;
    // The button has to leave its old cell before it is added to the new one: a row of its own
    // under the titles when compact, otherwise the third column.
    _header->removeWidget(_add);
    if (compact)
        _header->addWidget(_add, 1, 0, 1, 3, Qt::AlignLeading);
    else
        _header->addWidget(_add, 0, 2, Qt::AlignVCenter);
}

QList<ProductLot> LotsAndExpiryPanel::shownLots() const
{
    return _model->lots();
}

// Reads the number back from the label, so it is the value of the last redraw(). `key` must be one
// of the filters' keys.
int LotsAndExpiryPanel::counterOf(const QString& key) const
{
    return _chipCounts.value(key)->text().toInt();
}

// False while the loading page is shown, even though there are no cards yet.
bool LotsAndExpiryPanel::isEmptyShown() const
{
    return _body->currentWidget() == _empty;
}
