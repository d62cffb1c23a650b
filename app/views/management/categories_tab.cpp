/*
 * Shows the category tree beside a side panel that holds either summary figures or the category
 * editor, and runs deletion and ERP synchronisation. The lists belong to the ManagementContext:
 * redraw() derives rows, counts and highlight from them whenever they change, the filter changes
 * or the editor opens or closes. relayout() decides separately which panels and toolbar
 * arrangement fit the width. Writes go through the catalog or the ERP service, then ask the
 * context to reload, and success is announced only once that load has finished.
 */
#include "views/management/categories_tab.h"

#include <stdexcept>

#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/catalog_provider.h"
#include "views/management/categories_tab_delegate.h"
#include "views/management/categories_tab_delete_dialog.h"
#include "views/management/categories_tab_model.h"
#include "views/management/categories_tab_summary.h"
#include "views/management/categories_tab_thumb.h"
#include "views/management/category_editor.h"
#include "views/management/management_context.h"
#include "views/management/management_list_tab.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_image_widget_source.h"

using namespace CartViews;

namespace {

const QString kFilterHint = QStringLiteral("Filtrer les rayons et catégories...");
// Both limits are compared with the tab's width less its 32 pixels of side margins, so the toolbar
// goes on one line from a width of 952 and the two panels stand side by side from 712.
constexpr int kWideToolbar = 920;
constexpr int kWideArea = 680;

} // namespace

CategoriesTab::CategoriesTab(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("categoriesTab"));
    // The column must be installed before buildToolbar(), which adds its grid to layout(). The
    // signal connections further down need the list, delegate and editor, so they come after both
    // panels are built.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(12);
    buildToolbar();
    auto* area = new QHBoxLayout();
    area->setSpacing(14);
    area->addWidget(buildTreePanel(), 6);
    area->addWidget(buildSidePanel(), 5);
    column->addLayout(area, 1);

    connect(_delegate, &CategoriesTabDelegate::actionTriggered, this, [this](int row, CategoriesTabDelegate::Action action) {
        // A copy, not a reference: opening the editor can lead to redraw(), which replaces the
        // model's rows while this handler is still using the category.
        const CategoryTreeRow picked = _model->rowAt(row);
        if (action == CategoriesTabDelegate::Action::addChild)
            _editor->startCreate(picked.category.id);
        else if (action == CategoriesTabDelegate::Action::edit)
            _editor->startEdit(picked.category);
        else if (action == CategoriesTabDelegate::Action::remove)
            confirmDeleteCategory(picked.category);
    });
    // Enter on the current row opens it in the editor.
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            _editor->startEdit(_model->rowAt(index.row()).category);
    });
    // The one place where the editor's state reaches the rest of the tab: relayout() swaps the
    // panels and redraw() moves the highlight. Code that opens or cancels the editor does neither
    // itself.
    connect(_editor, &CategoryEditor::openChanged, this, [this] {
        relayout();
        redraw();
    });
    // An image that arrives late needs only a repaint of the visible cards, not new rows.
    connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, _list->viewport(), qOverload<>(&QWidget::update));
    connect(&_context, &ManagementContext::dataChanged, this, &CategoriesTab::redraw);
    redraw();
    relayout();
}

CategoriesTab::~CategoriesTab() = default;

// Creates the toolbar's widgets but leaves the grid empty; relayout() places them, since their
// cells depend on the width.
void CategoriesTab::buildToolbar()
{
    _toolbar = new QGridLayout();
    _toolbar->setHorizontalSpacing(12);
    _toolbar->setVerticalSpacing(10);
    _search = ManagementListTab::searchField(QStringLiteral("categoriesTabSearch"), QString(), kFilterHint, this);
    connect(_search, &QLineEdit::textChanged, this, &CategoriesTab::setFilterText);
    _newRayon = ManagementListTab::addButton(QStringLiteral("categoriesTabNew"), QStringLiteral("Nouveau Rayon"), AppTheme::primaryGreenOf(this), this);
    // _editor does not exist yet at this point. The handler reads the member when clicked, by
    // which time buildSidePanel() has set it.
    connect(_newRayon, &QPushButton::clicked, this, [this] { _editor->startCreate(std::nullopt); });
    _sync = new QPushButton(this);
    _sync->setObjectName(QStringLiteral("categoriesTabSync"));
    _sync->setAutoDefault(false);
    _sync->setIconSize(QSize(20, 20));
    styleButton(_sync, AppTheme::accentBlueOf(this), Qt::white, 46, std::nullopt, true);
    connect(_sync, &QPushButton::clicked, this, &CategoriesTab::syncCategoriesWithErp);
    _count = ManagementListTab::countLabel(QStringLiteral("categoriesTabCount"), this);
    // Gives the button its first text and icon, so it must follow the creation of _sync.
    setSyncing(false);
    static_cast<QVBoxLayout*>(layout())->addLayout(_toolbar);
}

// Builds the list and the "nothing found" page as two pages of one stack; redraw() picks between
// them. The model and delegate are children of the tab, not of the list.
QWidget* CategoriesTab::buildTreePanel()
{
    _treePanel = new QWidget(this);
    _treePanel->setObjectName(QStringLiteral("categoriesTabTree"));
    auto* column = new QVBoxLayout(_treePanel);
    column->setContentsMargins(0, 0, 0, 0);
    _treeBody = new QStackedWidget(_treePanel);
    _model = new CategoriesTabModel(this);
    _delegate = new CategoriesTabDelegate(this);
    _delegate->setThemeContext(this);
    _list = ManagementListTab::cardList(QStringLiteral("categoriesTabList"), _model, _delegate, _treeBody);
    // Row heights differ with a row's place in its card, so the view must not reuse one row's
    // height for the others.
    _list->setUniformItemSizes(false);
    _treeBody->addWidget(_list);

    _empty = new QWidget(_treeBody);
    _empty->setObjectName(QStringLiteral("categoriesTabEmpty"));
    auto* empty = new QVBoxLayout(_empty);
    empty->setSpacing(10);
    empty->addStretch();
    auto* icon = iconLabel(CategoryThumb::iconName(), 56, AppTheme::textSubtleOf(this), _empty);
    icon->setAlignment(Qt::AlignCenter);
    empty->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Aucun rayon ou catégorie trouvé."), _empty);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 700;").arg(colourText(AppTheme::textOf(this))));
    empty->addWidget(title);
    auto* first = ManagementListTab::addButton(QStringLiteral("categoriesTabCreateFirst"), QStringLiteral("Créer le 1er Rayon"),
                                               AppTheme::primaryGreenOf(this), _empty);
    connect(first, &QPushButton::clicked, this, [this] { _editor->startCreate(std::nullopt); });
    empty->addWidget(first, 0, Qt::AlignHCenter);
    empty->addStretch();
    _treeBody->addWidget(_empty);
    column->addWidget(_treeBody);
    return _treePanel;
}

// Stacks the summary and the editor page. The back button sits on the editor page, and relayout()
// shows it only when the tree is hidden.
QWidget* CategoriesTab::buildSidePanel()
{
    _sidePanel = new QWidget(this);
    _sidePanel->setObjectName(QStringLiteral("categoriesTabSide"));
    auto* column = new QVBoxLayout(_sidePanel);
    // Level with the first card of the tree, which starts under its gap.
    column->setContentsMargins(0, 10, 0, 0);
    _side = new QStackedWidget(_sidePanel);
    _summary = new CategoriesTabSummary(_side);
    connect(_summary, &CategoriesTabSummary::createRequested, this, [this] { _editor->startCreate(std::nullopt); });
    _side->addWidget(_summary);

    _editorPage = new QWidget(_side);
    auto* page = new QVBoxLayout(_editorPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(10);
    _back = new QPushButton(QStringLiteral("Retour aux rayons"), _editorPage);
    _back->setObjectName(QStringLiteral("categoriesTabBack"));
    _back->setAutoDefault(false);
    _back->setIcon(glyphIcon(QStringLiteral("arrow_back"), AppTheme::textOf(this), 20));
    _back->setIconSize(QSize(20, 20));
    styleButton(_back, AppTheme::cardOf(this), AppTheme::textOf(this), 46, AppTheme::borderStrongOf(this), true);
    // Only asks the editor to cancel; the page changes when openChanged reaches relayout().
    connect(_back, &QPushButton::clicked, this, [this] { _editor->cancel(); });
    page->addWidget(_back, 0, Qt::AlignLeading);
    _editor = new CategoryEditor(_context, _editorPage);
    page->addWidget(_editor, 1);
    _side->addWidget(_editorPage);
    column->addWidget(_side);
    return _sidePanel;
}

// Serves both typing and callers. The filter is stored before the field is updated, because
// setText() comes back here through textChanged: with "pain" set from code, the nested call finds
// the same text and returns, so the tree is redrawn once.
void CategoriesTab::setFilterText(const QString& text)
{
    if (text == _filter)
        return;
    _filter = text;
    if (_search->text() != text)
        _search->setText(text);
    redraw();
}

QString CategoriesTab::countText() const
{
    return _count->text();
}

bool CategoriesTab::isEmptyShown() const
{
    return _treeBody->currentWidget() == _empty;
}

bool CategoriesTab::isTreeShown() const
{
    // Tells whether the panel is hidden within the tab, so the answer holds even while the tab
    // itself is not on screen.
    return _treePanel->isVisibleTo(this);
}

// Rebuilds everything derived from the loaded lists and the filter. It reads _editor, _summary and
// the tree widgets, so it can run only after both panels exist.
void CategoriesTab::redraw()
{
    const ManagementData& data = _context.data();
    const QList<CategoryTreeRow> rows = CategoryTree::rowsOf(data.categories, data.products, _filter, AppTheme::accentBlueOf(this));
    _model->setRows(rows);
    // Rows change height when they start or end a card.
    _list->doItemsLayout();
    // While a new category is being created no row is highlighted, as there is no stored one to
    // point at.
    const std::optional<PosCategory> editing = _editor->isCreating() ? std::nullopt : _editor->editing();
    _model->setHighlighted(editing ? std::optional<qint64>(editing->id) : std::nullopt);
    // Only the rayon count takes the filter; the sub-category and product figures cover the full
    // lists.
    const int rayons = int(CategoryTree::shownTopLevels(data.categories, _filter).size());
    const int subs = CategoryTree::subCategoryCount(data.categories);
    _count->setText(QString::number(rayons) + QStringLiteral(" rayon(s) · ") + QString::number(subs) + QStringLiteral(" sous-catégorie(s)"));
    // The empty page also appears when categories exist but the filter leaves no row.
    _treeBody->setCurrentWidget(rows.isEmpty() ? _empty : static_cast<QWidget*>(_list));
    _summary->setFigures(rayons, subs, CategoryTree::linkedProductCount(data.products), int(data.products.size()));
}

void CategoriesTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Can be called at any time: the toolbar is rearranged only when its mode changes, while the
// panels' visibility is set again on each call.
void CategoriesTab::relayout()
{
    const int room = width() - 32;
    const bool wideToolbar = room >= kWideToolbar;
    // _wideToolbar starts as true, so a wide first layout would look unchanged; the empty grid is
    // what forces the first placement.
    if (wideToolbar != _wideToolbar || _toolbar->count() == 0) {
        _wideToolbar = wideToolbar;
        for (QWidget* w : {static_cast<QWidget*>(_search), static_cast<QWidget*>(_newRayon), static_cast<QWidget*>(_sync),
                           static_cast<QWidget*>(_count)})
            _toolbar->removeWidget(w);
        // Stretches stay with the columns when widgets are removed. Without this, column 2 would
        // keep stretching after a switch from the narrow arrangement to the wide one.
        for (int c = 0; c < 4; ++c)
            _toolbar->setColumnStretch(c, 0);
        if (wideToolbar) {
            _toolbar->addWidget(_search, 0, 0);
            _toolbar->addWidget(_newRayon, 0, 1);
            _toolbar->addWidget(_sync, 0, 2);
            _toolbar->addWidget(_count, 0, 3);
            _toolbar->setColumnStretch(0, 1);
        } else {
            _toolbar->addWidget(_search, 0, 0, 1, 3);
            _toolbar->addWidget(_newRayon, 1, 0);
            _toolbar->addWidget(_sync, 1, 1);
            _toolbar->addWidget(_count, 1, 2);
            _toolbar->setColumnStretch(2, 1);
        }
    }
    // On a narrow tab exactly one panel shows. At a width of 700 the room is 668, below 680: an
    // open editor takes the whole area with its back button, and a closed one leaves the tree
    // alone, without the summary.
    const bool wideArea = room >= kWideArea;
    const bool open = _editor->isOpen();
    _side->setCurrentWidget(open ? _editorPage : static_cast<QWidget*>(_summary));
    _back->setVisible(open && !wideArea);
    _treePanel->setVisible(wideArea || !open);
    _sidePanel->setVisible(wideArea || open);
}

void CategoriesTab::notify(const QString& text, bool success)
{
    QWidget* where = _context.window() ? _context.window() : window();
    showNotice(where, text, success ? NoticeTone::success : NoticeTone::error, 4000);
}

void CategoriesTab::confirmDeleteCategory(const PosCategory& category)
{
    const ManagementData& data = _context.data();
    // Products are matched by the category's name, children by its id.
    const int products = CategoryTree::productCountForCategory(data.products, category.name);
    const int children = CategoryTree::directChildCount(data.categories, category.id);
    QWidget* parent = _context.window() ? _context.window() : window();
    // The tab may be destroyed while the question is open, so self is checked before any member is
    // used again.
    QPointer<CategoriesTab> self(this);
    if (!CategoriesTabDeleteDialog::confirm(category.name, children, products, parent) || !self)
        return;
    try {
        RootHolders* h = holders(this);
        // Thrown so that a missing database takes the same path as a failed deletion: one notice,
        // and no reload.
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        h->catalog().deleteCategory(category.id);
    } catch (const std::exception& error) {
        notify(QStringLiteral("Suppression impossible : ") + QString::fromUtf8(error.what()), false);
        return;
    }
    // A throwaway receiver makes the connection serve a single load: deleting it disconnects the
    // handler, which would otherwise run again after each later load. It is connected before
    // loadData(), so a load that ends quickly is not missed. The category is captured by value
    // because the caller's object may be gone by then.
    auto* once = new QObject(this);
    connect(&_context, &ManagementContext::loadFinished, once, [this, once, category] {
        once->deleteLater();
        const std::optional<PosCategory> editing = _editor->isCreating() ? std::nullopt : _editor->editing();
        // An editor still open on the deleted category is closed; one open on another category is
        // left alone.
        if (editing && editing->id == category.id)
            _editor->cancel();
        notify(QStringLiteral("Catégorie \"") + category.name + QStringLiteral("\" supprimée."), false);
    });
    _context.loadData(false);
}

void CategoriesTab::syncCategoriesWithErp()
{
    // The disabled button does not cover direct calls to this public method, so a second run is
    // refused here.
    if (_syncing)
        return;
    RootHolders* h = holders(this);
    if (!h) {
        notify(QStringLiteral("Erreur de synchronisation : base de données indisponible sur ce poste."), false);
        return;
    }
    setSyncing(true);
    auto* watcher = new QFutureWatcher<void>(this);
    // The watcher is a child of the tab, so if the tab is destroyed during the synchronisation
    // this handler does not run.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        try {
            // The future has already finished, so this does not block; it rethrows an exception
            // stored by the synchronisation, which the catch below reports.
            watcher->future().waitForFinished();
            // Looked up again instead of captured, since the holders may have changed while the
            // synchronisation ran.
            RootHolders* root = holders(this);
            if (!root)
                throw std::runtime_error("base de données indisponible sur ce poste.");
            root->catalog().reloadCategories();
        } catch (const std::exception& error) {
            notify(QStringLiteral("Erreur de synchronisation : ") + QString::fromUtf8(error.what()), false);
            setSyncing(false);
            return;
        }
        // The same single-use receiver as for deletion. The button stays disabled through the
        // reload, so the success notice and the new tree come together.
        auto* once = new QObject(this);
        connect(&_context, &ManagementContext::loadFinished, once, [this, once] {
            once->deleteLater();
            notify(QStringLiteral("Synchronisation des catégories avec Kavri ERP effectuée."), true);
            setSyncing(false);
        });
        _context.loadData(false);
    });
    // Set last, with the finished handler already connected, so that even a future that is already
    // complete is noticed.
    watcher->setFuture(h->erp().syncCategories());
}

// Keeps the flag and the button's state together; each way out of a synchronisation that has
// started must come back here with false, or the button stays disabled.
void CategoriesTab::setSyncing(bool syncing)
{
    _syncing = syncing;
    _sync->setEnabled(!syncing);
    _sync->setText(syncing ? QStringLiteral("Synchro...") : QStringLiteral("Sync Kavri ERP"));
    _sync->setIcon(glyphIcon(QStringLiteral("sync"), Qt::white, 20));
}
