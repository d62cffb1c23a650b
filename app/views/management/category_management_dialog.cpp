/*
 * Puts a category tree and an editing form side by side in a modal dialog. Row actions in the tree
 * choose the form's target, and the form's targetChanged moves the highlight in the tree. When the
 * catalogue reports a change, the form is told first and redraw then rebuilds the rows from the
 * catalogue. The tree's model, the form and the on-screen keyboard live as long as the dialog.
 */
#include "views/management/category_management_dialog.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedWidget>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/catalog_provider.h"
#include "views/management/category_management_form.h"
#include "views/management/category_management_tree_delegate.h"
#include "views/management/category_management_tree_model.h"
#include "views/management/management_list_tab.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

// Narrowest dialog width that keeps both panels side by side: 640 still does, 639 stacks them.
constexpr int kSideBySide = 640;

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Gestion des Catégories & Rayons");
    o.subtitle = QStringLiteral("Catégories principales, sous-catégories et sous-sous-catégories (3 niveaux)");
    o.iconName = QStringLiteral("layers");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 960;
    o.maximumHeight = 720;
    o.showCloseButton = true;
    return o;
}

QLabel* panelTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 800; letter-spacing: 0.5px;")
                             .arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

} // namespace

void CategoryManagementDialog::open(QWidget* parent)
{
    // The holders are checked here because the constructor fetches the catalogue through require;
    // without them the user gets a notice and no dialog is built.
    if (!RootHolders::of(parent)) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, 4000);
        return;
    }
    CategoryManagementDialog dialog(parent);
    // exec returns only once the dialog is closed, so the local object lives for the whole visit.
    dialog.exec();
}

CategoryManagementDialog::CategoryManagementDialog(QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _catalog(RootHolders::require(parent).catalog())
{
    setObjectName(QStringLiteral("categoryManagementDialog"));
    // The keyboard must exist before buildBody, which passes it to the form. buildBody in turn
    // sets _form and _model, which the connections and redraw below use.
    _keyboard = new DialogKeyboard(this, DialogKeyboard::Sizing{960, 960, 600, 0});
    setBody(buildBody());
    connect(&_catalog, &CatalogProvider::changed, this, [this] {
        // The form comes first because redraw asks it which category is being edited and
        // highlights that one.
        _form->catalogChanged();
        redraw();
    });
    connect(_form, &CategoryManagementForm::targetChanged, this, [this] {
        // While the form is creating, no row is highlighted, whatever edited() returns.
        const std::optional<PosCategory> edited = _form->isCreating() ? std::nullopt : _form->edited();
        _model->setHighlighted(edited ? std::optional<qint64>(edited->id) : std::nullopt);
    });
    redraw();
}

QWidget* CategoryManagementDialog::buildBody()
{
    auto* body = new QWidget(this);
    // The layout is kept in a member so that resizeEvent can switch its direction without
    // rebuilding the panels.
    _panels = new QBoxLayout(QBoxLayout::LeftToRight, body);
    _panels->setContentsMargins(16, 8, 16, 12);
    _panels->setSpacing(14);
    // The tree panel is built before _form is set. This works because its handlers read _form only
    // when they run, after the constructor is done. The stretch factors share the width 5 to 6
    // between tree and form.
    _panels->addWidget(buildTreePanel(body), 5);
    auto* divider = new QFrame(body);
    divider->setObjectName(QStringLiteral("categoryManagementDivider"));
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(this))));
    _panels->addWidget(divider);
    _form = new CategoryManagementForm(_catalog, _keyboard, body);
    _panels->addWidget(_form, 6);
    return body;
}

QWidget* CategoryManagementDialog::buildTreePanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(panelTitle(QStringLiteral("RAYONS & ARBORESCENCE"), panel));
    auto* add = ManagementListTab::addButton(QStringLiteral("categoryManagementNewRayon"), QStringLiteral("Nouveau Rayon"),
                                             AppTheme::primaryGreenOf(this), panel);
    connect(add, &QPushButton::clicked, this, [this] { _form->startCreateNew(); });
    column->addWidget(add);

    _treeBody = new QStackedWidget(panel);
    _model = new CategoryManagementTreeModel(this);
    _delegate = new CategoryManagementTreeDelegate(this, this);
    _tree = new QListView(_treeBody);
    _tree->setObjectName(QStringLiteral("categoryManagementTree"));
    _tree->setModel(_model);
    _tree->setItemDelegate(_delegate);
    _tree->setFrameShape(QFrame::NoFrame);
    _tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view's own selection is off; the marked row comes from the model's setHighlighted, which
    // follows the form's target.
    _tree->setSelectionMode(QAbstractItemView::NoSelection);
    _tree->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(_delegate, &CategoryManagementTreeDelegate::actionTriggered, this, [this](int row, CategoryManagementTreeDelegate::Action action) {
        // The row is copied before the form is called, so the picked category stays valid if the
        // model changes in response.
        const CategoryManagementRow picked = _model->rowAt(row);
        if (action == CategoryManagementTreeDelegate::Action::addChild)
            _form->startCreateNew(picked.category.id);
        else
            _form->selectForEdit(picked.category);
    });
    // Activating a row, for instance with Enter, opens it for editing without going through the
    // delegate's buttons.
    connect(_tree, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            _form->selectForEdit(_model->rowAt(index.row()).category);
    });
    _treeBody->addWidget(_tree);

    _empty = new QWidget(_treeBody);
    _empty->setObjectName(QStringLiteral("categoryManagementEmpty"));
    auto* empty = new QVBoxLayout(_empty);
    empty->addStretch();
    auto* icon = iconLabel(QStringLiteral("folder"), 48, AppTheme::textSubtleOf(this), _empty);
    icon->setAlignment(Qt::AlignCenter);
    empty->addWidget(icon);
    auto* text = new QLabel(QStringLiteral("Aucune catégorie configurée."), _empty);
    text->setObjectName(QStringLiteral("categoryManagementEmptyText"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 700;").arg(colourText(AppTheme::textOf(this))));
    empty->addWidget(text);
    auto* first = ManagementListTab::addButton(QStringLiteral("categoryManagementCreateFirst"), QStringLiteral("Créer la 1ère catégorie"),
                                               AppTheme::primaryGreenOf(this), _empty);
    connect(first, &QPushButton::clicked, this, [this] { _form->startCreateNew(); });
    empty->addWidget(first, 0, Qt::AlignHCenter);
    empty->addStretch();
    _treeBody->addWidget(_empty);
    column->addWidget(_treeBody, 1);
    return panel;
}

bool CategoryManagementDialog::isEmptyShown() const
{
    return _treeBody->currentWidget() == _empty;
}

void CategoryManagementDialog::redraw()
{
    const QList<PosCategory> categories = _catalog.allCategories();
    // A category without a usable colour of its own gets the one the catalogue gives for its name.
    _model->setRows(CategoryManagementTreeModel::rowsOf(categories, [this](const PosCategory& c) {
        return c.color().value_or(_catalog.getCategoryColor(c.name));
    }));
    const std::optional<PosCategory> edited = _form->isCreating() ? std::nullopt : _form->edited();
    // Clearing first makes the second call a change of value even when the same category stays
    // highlighted across the new rows.
    _model->setHighlighted(std::nullopt);
    _model->setHighlighted(edited ? std::optional<qint64>(edited->id) : std::nullopt);
    // The choice of page depends on main categories and not on the length of the list: if the list
    // holds only sub-categories, the empty page with its create button is shown.
    bool anyMain = false;
    for (const PosCategory& c : categories)
        anyMain = anyMain || CategoryManagementTreeModel::isMain(c);
    _treeBody->setCurrentWidget(anyMain ? static_cast<QWidget*>(_tree) : _empty);
}

void CategoryManagementDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    // A narrow screen puts the form under the tree rather than squeezing both.
    _panels->setDirection(width() >= kSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void CategoryManagementDialog::done(int result)
{
    // The keyboard is given the form's fields to release before the base class closes the dialog.
    // accept and reject both pass through done, so neither way of closing skips this.
    _keyboard->releaseLater(_form->fields());
    PosDialogShell::done(result);
}

void CategoryManagementDialog::showEvent(QShowEvent* event)
{
    // The base class handles the event first, so the height set below is the one that remains.
    PosDialogShell::showEvent(event);
    // The whole height the window allows: the lists get every row it can show.
    QSize window = parentWidget() ? parentWidget()->window()->size() : size();
    // The cap comes from the parent's window, or from the dialog's own size without a parent, and
    // takes the on-screen keyboard's inset into account. The smaller limit wins: a maximumHeight()
    // of 650 with a cap of 720 gives 650.
    const int cap = sizeFor(window, keyboardInset(), options().preferredWidth, options().maximumHeight).height();
    resize(width(), std::min(maximumHeight(), cap));
}
