/*
 * Edits one modifier group in a modal form: its name, what it applies to and how many choices it
 * asks for. The state being edited is _scope; handlers change it, mostly through
 * ModifierGroupEditorRules, and then call render, which redraws the widgets from it. The name is
 * the exception and stays in its field until save reads it. save either shows a refusal and keeps
 * the form open, or stores the group in _result and accepts. The constructor builds the widgets
 * before its first render, which reads them, and ask wraps the whole run for a caller.
 */
#include "views/restaurant/widgets/modifier_group_editor_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/auth/left_to_right_text.h"
#include "views/management/product_form_fields.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/restaurant/widgets/modifier_group_editor_articles.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "views/widgets/layout_aligned_label.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;
using ModifierGroupEditorRules::ScopeTab;

namespace {

// Leaves 32 of the window's width free, within limits: a window of 480 gives 448, one of 1280
// gives 620 and one of 300 gives 320. Without a parent, 1280 is assumed.
int widthFor(const QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    return std::clamp(window - 32, 320, 620);
}

PosDialogShell::Options optionsFor(bool editing, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = editing ? QStringLiteral("Modifier le Groupe d'Options") : QStringLiteral("Nouveau Groupe d'Options");
    o.iconName = QStringLiteral("tune");
    o.accent = ProductFormFields::violetOf(parent);
    o.preferredWidth = widthFor(parent);
    const int height = parent ? parent->window()->height() : 800;
    // A window 800 high allows 768; the least height of 360 applies to windows under 392.
    o.maximumHeight = std::max(height - 32, 360);
    o.showCloseButton = true;
    return o;
}

QLabel* mutedLine(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

void clearFlow(ComboBuilderFlowLayout* flow)
{
    while (QLayoutItem* item = flow->takeAt(0)) {
        // Hidden at once: a chip tapped is deleted only once its own signal has returned.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt passes ownership of the item to the caller. Deleting it frees the layout entry
        // only, not the widget.
        delete item;
    }
}

} // namespace

ModifierGroupEditorDialog::ModifierGroupEditorDialog(const QStringList& categories, const QList<Product>& products,
                                                     const std::optional<ModifierGroup>& existing, QWidget* parent)
    : PosDialogShell(optionsFor(existing.has_value(), parent), parent)
    , _existing(existing)
    , _scope(ModifierGroupEditorRules::initialScope(existing))
{
    setObjectName(QStringLiteral("modifierGroupEditor"));
    setModal(true);
    _categoryOptions = ModifierGroupEditorRules::categoryOptions(categories, products, _scope.categories);
    // Sorted once here, so a search only has to filter. The map below gives a label by id, which
    // the chips need for chosen products that the filter hides.
    _sortedProducts = ModifierGroupEditorRules::sortedByLabel(products);
    for (const Product& p : products)
        _productsById.insert(p.id, p);

    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(12);

    _name = ProductFormFields::lineEdit(QStringLiteral("modifier_group_name_field"), QStringLiteral("ex: Cuisson, Sauces, Suppléments, Taille, Parfum..."),
                                        false, body);
    _name->setText(existing ? existing->name : QString());
    column->addWidget(ProductFormFields::labelled(QStringLiteral("Nom du groupe *"), _name, body));

    column->addWidget(ProductFormFields::caption(QStringLiteral("Portée d'application (Catégories ou Articles précis)"), body));
    column->addWidget(buildScopeTabs(body));
    _allPanel = mutedLine(QStringLiteral("Ce groupe d'options s'appliquera automatiquement à tous les articles (Caisse, Serveur & Borne)."),
                          QStringLiteral("modifierScopeAllText"), body);
    column->addWidget(_allPanel);
    column->addWidget(buildCategoriesPanel(body));
    column->addWidget(buildArticlesPanel(body));

    auto* targetRow = new QHBoxLayout();
    targetRow->setSpacing(8);
    _targetIcon = new QLabel(body);
    _targetIcon->setFixedSize(22, 22);
    targetRow->addWidget(_targetIcon, 0, Qt::AlignTop);
    _target = new QLabel(body);
    _target->setObjectName(QStringLiteral("modifierScopeTarget"));
    _target->setWordWrap(true);
    // Read from beside its icon: a French sentence alone would keep to the left in Arabic, the
    // icon standing at the right.
    alignAlongLayout(_target, Qt::AlignLeading | Qt::AlignVCenter);
    targetRow->addWidget(_target, 1);
    column->addLayout(targetRow);

    column->addWidget(buildChoiceRules(body));
    // setError and errorText work on this line, so it has to exist before the name's textChanged
    // handler can run.
    _error = ManagementForm::errorLine(body, QStringLiteral("modifierGroupErrorBox"), QStringLiteral("modifierGroupError"), true);
    column->addWidget(_error.box);
    column->addStretch(1);
    scroll->setWidget(body);
    setBody(scroll);

    _footer = ManagementForm::saveFooter(this, QStringLiteral("modifierGroup"), QStringLiteral("Enregistrer"));
    _footer.action->setObjectName(QStringLiteral("modifier_group_save_button"));
    connect(_footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &ModifierGroupEditorDialog::save);
    connect(_name, &QLineEdit::returnPressed, this, &ModifierGroupEditorDialog::save);
    // The first edit after a refusal takes the message away; the test spares the call on ordinary
    // typing.
    connect(_name, &QLineEdit::textChanged, this, [this] {
        if (!errorText().isEmpty())
            setError(QString());
    });

    const int width = widthFor(parent);
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 660), 600, 0});
    // The taps are wired only when there is a keyboard provider. The DialogKeyboard itself is made
    // either way, as the finished handler calls it without a test.
    if (_keyboard->provider()) {
        _keyboard->onTap(_name, [this] { _keyboard->attach(_name, QStringLiteral("Nom du groupe d'options"), false, [this] { save(); }, true); });
        _keyboard->onTap(_search, [this] { _keyboard->attach(_search, QStringLiteral("Rechercher un article..."), false, {}, true); });
    }
    // Whatever way it closes, the keyboard lets go of both fields before they go.
    connect(this, &QDialog::finished, this, [this] { _keyboard->releaseLater({_name, _search}); });
    // The window is not visible yet, so this render skips the refit and showEvent does the first
    // fitting.
    render();
    _name->setFocus();
}

ModifierGroupEditorDialog::~ModifierGroupEditorDialog() = default;

std::optional<ModifierGroup> ModifierGroupEditorDialog::ask(QWidget* parent, const QStringList& categories, const QList<Product>& products,
                                                            const std::optional<ModifierGroup>& existing)
{
    // The editor lives on the stack for the length of exec. Any close other than an accept gives
    // nullopt, so the caller can tell a cancelled edit from a saved one.
    ModifierGroupEditorDialog editor(categories, products, existing, parent ? parent->window() : nullptr);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.result();
}

QWidget* ModifierGroupEditorDialog::buildScopeTabs(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The position in these arrays must equal the number of the ScopeTab value: tabButton casts a
    // tab to an index, and renderTabs compares int(_scope.tab) with it.
    const QString names[3] = {QStringLiteral("modifier_scope_all_tab"), QStringLiteral("modifier_scope_categories_tab"),
                              QStringLiteral("modifier_scope_articles_tab")};
    const ScopeTab tabs[3] = {ScopeTab::all, ScopeTab::categories, ScopeTab::articles};
    for (int i = 0; i < 3; ++i) {
        _tabs[i] = new QPushButton(box);
        _tabs[i]->setObjectName(names[i]);
        _tabs[i]->setMinimumHeight(48);
        // With the label's width ignored, the equal stretch gives three equal tabs that do not
        // shift when a count is added. The tooltip set in renderTabs holds the full label for one
        // that is cut.
        _tabs[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const ScopeTab tab = tabs[i];
        connect(_tabs[i], &QPushButton::clicked, this, [this, tab] { openTab(tab); });
        row->addWidget(_tabs[i], 1);
    }
    return box;
}

QWidget* ModifierGroupEditorDialog::buildCategoriesPanel(QWidget* parent)
{
    _categoriesPanel = new QWidget(parent);
    auto* column = new QVBoxLayout(_categoriesPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout();
    _categoriesHint = mutedLine(QString(), QStringLiteral("modifierCategoriesHint"), _categoriesPanel);
    head->addWidget(_categoriesHint, 1);
    _clearCategories = new QPushButton(QStringLiteral("Effacer"), _categoriesPanel);
    _clearCategories->setObjectName(QStringLiteral("modifierCategoriesClear"));
    styleButton(_clearCategories, Qt::transparent, AppTheme::accentRedOf(this), 40, withAlpha(AppTheme::accentRedOf(this), 0.4), true);
    connect(_clearCategories, &QPushButton::clicked, this, [this] {
        // Empties the categories only; chosen articles stay in _scope.
        _scope.categories.clear();
        render();
    });
    head->addWidget(_clearCategories, 0, Qt::AlignTop);
    column->addLayout(head);
    _categoryChips = new QWidget(_categoriesPanel);
    _categoryChips->setObjectName(QStringLiteral("modifierCategoryChips"));
    _categoryFlow = new ComboBuilderFlowLayout(_categoryChips, 8);
    column->addWidget(_categoryChips);
    return _categoriesPanel;
}

QWidget* ModifierGroupEditorDialog::buildArticlesPanel(QWidget* parent)
{
    _articlesPanel = new QWidget(parent);
    auto* column = new QVBoxLayout(_articlesPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout();
    _selectionHeader = mutedLine(QString(), QStringLiteral("modifierSelectionHeader"), _articlesPanel);
    head->addWidget(_selectionHeader, 1);
    _removeAll = new QPushButton(QStringLiteral("Tout retirer"), _articlesPanel);
    _removeAll->setObjectName(QStringLiteral("modifierArticlesRemoveAll"));
    styleButton(_removeAll, Qt::transparent, AppTheme::accentRedOf(this), 40, withAlpha(AppTheme::accentRedOf(this), 0.4), true);
    connect(_removeAll, &QPushButton::clicked, this, [this] {
        _scope.productIds.clear();
        render();
    });
    head->addWidget(_removeAll, 0, Qt::AlignTop);
    column->addLayout(head);
    _articleChips = new QWidget(_articlesPanel);
    _articleChips->setObjectName(QStringLiteral("modifierArticleChips"));
    _articleFlow = new ComboBuilderFlowLayout(_articleChips, 8);
    column->addWidget(_articleChips);

    auto* searchRow = new QHBoxLayout();
    searchRow->setSpacing(8);
    _search = ProductFormFields::lineEdit(QStringLiteral("modifier_article_search_field"), QStringLiteral("Rechercher un article (nom, réf)..."),
                                          false, _articlesPanel);
    _search->setClearButtonEnabled(true);
    _search->setToolTip(QString());
    // A search changes what is listed, not _scope, so only the article part is redrawn.
    connect(_search, &QLineEdit::textChanged, this, [this] { renderArticles(); });
    searchRow->addWidget(_search, 1);
    _articleCategory = ProductFormFields::comboBox(QStringLiteral("modifierArticleCategory"), _articlesPanel);
    _articleCategory->setMinimumWidth(150);
    // activated comes from a user's choice, not from setCurrentIndex. The item's data is kept
    // rather than its index, since renderArticles empties and refills the box.
    connect(_articleCategory, &QComboBox::activated, this, [this](int index) {
        _articleCategoryChoice = _articleCategory->itemData(index).toString();
        renderArticles();
    });
    searchRow->addWidget(_articleCategory);
    column->addLayout(searchRow);

    _articleModel = new ModifierGroupEditorArticleModel(this);
    _articleList = new QListView(_articlesPanel);
    _articleList->setObjectName(QStringLiteral("modifierArticleList"));
    _articleList->setModel(_articleModel);
    _articleList->setItemDelegate(new ModifierGroupEditorArticleDelegate(this, _articleList));
    // Holds because the delegate returns one height for all rows; the view can then measure a
    // single row.
    _articleList->setUniformItemSizes(true);
    _articleList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _articleList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // renderArticles replaces these two bounds with a fixed height each time it runs.
    _articleList->setMaximumHeight(220);
    _articleList->setMinimumHeight(112);
    _articleList->setFrameShape(QFrame::NoFrame);
    _articleList->setStyleSheet(QStringLiteral("QListView { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                    .arg(colourText(AppTheme::surfaceOf(this)), colourText(AppTheme::borderOf(this))));
    // The id is copied out of the index before the toggle, whose render resets the model and makes
    // the index stale.
    connect(_articleList, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            toggleProduct(index.data(ModifierGroupEditorArticleModel::productIdRole).toLongLong());
    });
    // Space or Enter on the focused row ticks it, as a tap does.
    _articleList->installEventFilter(this);
    column->addWidget(_articleList);
    // Typed on the on-screen keys, a search shows its results: the list comes up with the field.
    PosDialogShell::keepInSightWith(_search, _articleList);
    _articlesEmpty = mutedLine(QString(), QStringLiteral("modifierArticlesEmpty"), _articlesPanel);
    column->addWidget(_articlesEmpty);
    return _articlesPanel;
}

QWidget* ModifierGroupEditorDialog::buildChoiceRules(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* requiredRow = new QHBoxLayout();
    auto* caption = new QLabel(QStringLiteral("Sélection obligatoire avant validation"), box);
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(colourText(AppTheme::textOf(this))));
    requiredRow->addWidget(caption, 1);
    _required = new ToggleSwitch(box);
    _required->setObjectName(QStringLiteral("modifierGroupRequired"));
    _required->setAccessibleName(caption->text());
    // clicked fires for a tap but not for setChecked, so renderRules can set the switch without
    // coming back here. The render shows the minimum and maximum again too, as setRequired is
    // given the whole scope.
    connect(_required, &QCheckBox::clicked, this, [this](bool on) {
        ModifierGroupEditorRules::setRequired(_scope, on);
        render();
    });
    requiredRow->addWidget(_required);
    column->addLayout(requiredRow);

    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    _minimum = ProductFormFields::comboBox(QStringLiteral("modifierGroupMinimum"), box);
    // Entry n stands at index n, and in the maximum box below, which starts at 1, at index n - 1.
    // renderRules relies on both and on the limits 10 and 20.
    for (int n = 0; n <= 10; ++n)
        _minimum->addItem(QString::number(n), n);
    connect(_minimum, &QComboBox::activated, this, [this](int index) {
        ModifierGroupEditorRules::chooseMinimum(_scope, _minimum->itemData(index).toLongLong());
        render();
    });
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Sélections Min."), _minimum, box), 1);
    _maximum = ProductFormFields::comboBox(QStringLiteral("modifierGroupMaximum"), box);
    for (int n = 1; n <= 20; ++n)
        _maximum->addItem(QString::number(n), n);
    connect(_maximum, &QComboBox::activated, this, [this](int index) {
        ModifierGroupEditorRules::chooseMaximum(_scope, _maximum->itemData(index).toLongLong());
        render();
    });
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Sélections Max."), _maximum, box), 1);
    column->addLayout(row);
    return box;
}

QPushButton* ModifierGroupEditorDialog::tabButton(ScopeTab tab) const
{
    return _tabs[int(tab)];
}

QString ModifierGroupEditorDialog::errorText() const
{
    return ManagementForm::errorText(_error);
}

QString ModifierGroupEditorDialog::targetText() const
{
    return _target->text();
}

void ModifierGroupEditorDialog::setError(const QString& text)
{
    ManagementForm::setError(this, _error, text);
}

void ModifierGroupEditorDialog::openTab(ScopeTab tab)
{
    // A change of scope takes the same steps here and in the two toggles: the rules update _scope,
    // an earlier refusal is cleared as it may no longer apply, and render redraws.
    ModifierGroupEditorRules::openTab(_scope, tab);
    setError(QString());
    render();
}

// When a chip is tapped, name refers to the copy held by its handler. render discards that chip,
// but clearFlow defers the deletion, so the reference lasts through the call.
void ModifierGroupEditorDialog::toggleCategory(const QString& name)
{
    ModifierGroupEditorRules::toggleCategory(_scope, name);
    setError(QString());
    render();
}

void ModifierGroupEditorDialog::toggleProduct(qint64 id)
{
    ModifierGroupEditorRules::toggleProduct(_scope, id);
    setError(QString());
    render();
}

void ModifierGroupEditorDialog::save()
{
    const QString refusal = ModifierGroupEditorRules::saveRefusal(_name->text(), _scope);
    if (!refusal.isEmpty()) {
        setError(refusal);
        // Focus moves to the name only when it is blank; for another refusal it stays where the
        // user was.
        if (_name->text().trimmed().isEmpty())
            _name->setFocus();
        return;
    }
    // Stored before accept, which ends exec in ask. The last argument is the clock in
    // microseconds: 1,000 ms becomes 1,000,000. render passes 0 there because its group is only
    // looked at.
    _result = ModifierGroupEditorRules::previewGroup(_name->text(), _scope, _existing, QDateTime::currentMSecsSinceEpoch() * 1000);
    accept();
}

QPushButton* ModifierGroupEditorDialog::chip(const QString& text, bool on, const QColor& accent, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // A checkable button flips itself when tapped, but the handlers rebuild the chips, so the
    // state shown next comes from _scope.
    button->setCheckable(true);
    button->setChecked(on);
    button->setMinimumHeight(40);
    // The accent marks a chosen chip in its text, its border and a 14 % ground; the focus border
    // overrides the border colour in both states.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 20px; padding: 0 14px;"
                                         " font-weight: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; }")
                              .arg(colourText(on ? withAlpha(accent, 0.14) : AppTheme::surfaceOf(this)),
                                   colourText(on ? accent : AppTheme::textOf(this)),
                                   colourText(on ? accent : AppTheme::borderStrongOf(this)), on ? QStringLiteral("800") : QStringLiteral("600"),
                                   colourText(AppTheme::accentBlueOf(this))));
    return button;
}

void ModifierGroupEditorDialog::render()
{
    renderTabs();
    // Only the open tab's panel is refilled below. A hidden one may lag behind _scope, which does
    // not show, because openTab renders again before it appears.
    _allPanel->setVisible(_scope.tab == ScopeTab::all);
    _categoriesPanel->setVisible(_scope.tab == ScopeTab::categories);
    _articlesPanel->setVisible(_scope.tab == ScopeTab::articles);
    if (_scope.tab == ScopeTab::categories)
        renderCategories();
    if (_scope.tab == ScopeTab::articles)
        renderArticles();
    renderRules();

    // The same function as in save builds a throwaway group, so the target line describes the
    // scope that would be saved now.
    const ModifierGroup preview = ModifierGroupEditorRules::previewGroup(_name->text(), _scope, _existing, 0);
    // An empty selection is complete on the all tab but not on the other two, where the line asks
    // for a choice. One chosen category is enough even on the articles tab, since both lists
    // count.
    const bool nothing = _scope.tab != ScopeTab::all && _scope.categories.isEmpty() && _scope.productIds.isEmpty();
    // Colour and icon follow the same two tests in the same order, so they stay paired: green with
    // grid_view, violet with restaurant, blue with layers.
    const QColor colour = preview.isGlobal() ? AppTheme::primaryGreenOf(this)
                          : preview.isProductOnly() ? ProductFormFields::violetOf(this)
                                                    : AppTheme::accentBlueOf(this);
    const QString icon = preview.isGlobal() ? QStringLiteral("grid_view") : preview.isProductOnly() ? QStringLiteral("restaurant") : QStringLiteral("layers");
    _targetIcon->setPixmap(glyphIcon(icon, colour, 20).pixmap(20, 20));
    _target->setText(nothing ? QStringLiteral("Aucune cible sélectionnée — choisissez un ou plusieurs articles / catégories.")
                             : QStringLiteral("Cible active : ") + ModifierGroupEditorRules::describeScope(preview, _productsById));
    _target->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(colour)));
    // Panels and chips change the height the form needs; before the first show there is nothing to
    // refit.
    if (isVisible())
        FormLook::refitForm(this);
}

void ModifierGroupEditorDialog::renderTabs()
{
    const QColor accents[3] = {AppTheme::primaryGreenOf(this), AppTheme::accentBlueOf(this), ProductFormFields::violetOf(this)};
    const QString labels[3] = {
        QStringLiteral("Tous les articles"),
        _scope.categories.isEmpty() ? QStringLiteral("Catégories") : QStringLiteral("Catégories (%1)").arg(_scope.categories.size()),
        _scope.productIds.isEmpty() ? QStringLiteral("Articles") : QStringLiteral("Articles (%1)").arg(_scope.productIds.size()),
    };
    // The first tab has no list of its own, so it is never marked as holding a selection.
    const bool selections[3] = {false, !_scope.categories.isEmpty(), !_scope.productIds.isEmpty()};
    for (int i = 0; i < 3; ++i) {
        // Three looks: full accent when open, a faint accent when closed but holding a selection,
        // neutral otherwise. With the categories tab open and 3 articles chosen, the third tab
        // reads "Articles (3)" in faint violet.
        const bool open = int(_scope.tab) == i;
        const QColor accent = accents[i];
        QColor border = AppTheme::borderStrongOf(this);
        QColor fill = AppTheme::surfaceOf(this);
        QColor text = AppTheme::textOf(this);
        if (open) {
            border = accent;
            fill = withAlpha(accent, 0.12);
            text = accent;
        } else if (selections[i]) {
            border = withAlpha(accent, 0.45);
            fill = withAlpha(accent, 0.05);
            text = withAlpha(accent, 0.75);
        }
        _tabs[i]->setText(labels[i]);
        _tabs[i]->setToolTip(labels[i]);
        _tabs[i]->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 12px; padding: 0 6px;"
                                               " font-weight: %5; }"
                                               "QPushButton:focus { border: 2px solid %6; }")
                                    .arg(colourText(fill), colourText(text), open ? QStringLiteral("1.5") : QStringLiteral("1"), colourText(border),
                                         open ? QStringLiteral("800") : QStringLiteral("600"), colourText(AppTheme::accentBlueOf(this))));
    }
}

void ModifierGroupEditorDialog::renderCategories()
{
    // The chips are rebuilt from nothing, so their ticks cannot drift apart from _scope.
    clearFlow(_categoryFlow);
    const bool none = _categoryOptions.isEmpty();
    _categoriesHint->setText(none ? QStringLiteral("Aucune catégorie disponible dans le catalogue.")
                                  : QStringLiteral("Cochez une ou plusieurs catégories (combinable avec des articles précis) :"));
    _clearCategories->setVisible(!_scope.categories.isEmpty());
    _categoryChips->setVisible(!none);
    for (const QString& name : std::as_const(_categoryOptions)) {
        QPushButton* c = chip(name, _scope.categories.contains(name), AppTheme::accentBlueOf(this), _categoryChips);
        c->setObjectName(QStringLiteral("modifierCategoryChip"));
        connect(c, &QPushButton::clicked, this, [this, name] { toggleCategory(name); });
        _categoryFlow->addWidget(c);
    }
}

// Redraws the articles panel in order: header and chips from the chosen ids, the category filter,
// then the rows that pass filter and search. The list's height follows the row count at 56 each
// plus 4: 1 row gives 60, 3 give 172, and 4 give 228, cut to 220.
void ModifierGroupEditorDialog::renderArticles()
{
    const int count = int(_scope.productIds.size());
    _selectionHeader->setText(count == 0   ? QStringLiteral("Choisissez un article unique ou plusieurs articles spécifiques pour ce groupe d'options :")
                              : count == 1 ? QStringLiteral("1 article sélectionné :")
                                           : QString::number(count) + QStringLiteral(" articles sélectionnés :"));
    // With one article its own chip is enough to remove it, so the button appears from two.
    _removeAll->setVisible(count > 1);
    clearFlow(_articleFlow);
    // A sorted copy keeps the chips in order of id without touching the order in _scope.
    QList<qint64> ids = _scope.productIds;
    std::sort(ids.begin(), ids.end());
    const QColor violet = ProductFormFields::violetOf(this);
    for (qint64 id : ids) {
        const auto found = _productsById.constFind(id);
        // A chosen id that is not among the products still gets a chip, such as "Article #42", so
        // it can be seen and removed.
        const QString label = found != _productsById.cend() ? found->label : QStringLiteral("Article #") + QString::number(id);
        QPushButton* c = chip(label + QStringLiteral("  ✕"), true, violet, _articleChips);
        c->setObjectName(QStringLiteral("modifierArticleChip"));
        c->setToolTip(QStringLiteral("Retirer ") + label);
        // Removing a chip leaves any message in place.
        connect(c, &QPushButton::clicked, this, [this, id] {
            _scope.productIds.removeOne(id);
            render();
        });
        _articleFlow->addWidget(c);
    }
    _articleChips->setVisible(count > 0);

    _articleCategory->setVisible(!_categoryOptions.isEmpty());
    {
        // Refilling moves the current index; the block keeps those changes from being signalled
        // until the brace closes.
        const QSignalBlocker block(_articleCategory);
        _articleCategory->clear();
        // Its full stop kept after the words when the box reads right to left.
        _articleCategory->addItem(leftToRightText(QStringLiteral("Toutes cat.")), ModifierGroupEditorRules::kAllCategories);
        for (const QString& name : std::as_const(_categoryOptions))
            _articleCategory->addItem(name, name);
        // The choice is found again by its data. When its category is not offered, the filter
        // falls back to all categories, the entry at index 0.
        int index = _articleCategory->findData(_articleCategoryChoice);
        if (index < 0) {
            _articleCategoryChoice = ModifierGroupEditorRules::kAllCategories;
            index = 0;
        }
        _articleCategory->setCurrentIndex(index);
    }

    const QList<Product> rows = ModifierGroupEditorRules::filteredArticles(_sortedProducts, _scope, _articleCategoryChoice, _search->text());
    // Read before setRows, whose reset clears the current index. The id finds the row again after
    // the filter has moved it, say from row 5 to row 2; a product filtered out leaves no current
    // row, and -1 stands for none before.
    const QModelIndex current = _articleList->currentIndex();
    const qint64 currentId = current.isValid() ? current.data(ModifierGroupEditorArticleModel::productIdRole).toLongLong() : -1;
    _articleModel->setRows(rows, _scope.productIds);
    for (int r = 0; r < rows.size(); ++r)
        if (rows.at(r).id == currentId)
            _articleList->setCurrentIndex(_articleModel->index(r));
    const bool empty = rows.isEmpty();
    _articleList->setVisible(!empty);
    _articlesEmpty->setVisible(empty);
    // Two reasons for an empty list have their own text: no products at all, or none that pass the
    // filter.
    if (_sortedProducts.isEmpty())
        _articlesEmpty->setText(QStringLiteral("Aucun article dans le catalogue. Ajoutez des articles pour cibler un article unique."));
    else
        _articlesEmpty->setText(QStringLiteral("Aucun article ne correspond à \"") + _search->text() + QStringLiteral("\"."));
    // Rows of 56: the list takes what it needs up to 220, then scrolls.
    _articleList->setFixedHeight(std::clamp(int(rows.size()) * 56 + 4, 60, 220));
}

void ModifierGroupEditorDialog::renderRules()
{
    // The controls stay silent while they are brought in line with _scope.
    const QSignalBlocker a(_required), b(_minimum), c(_maximum);
    _required->setChecked(_scope.required);
    // Only the display is clamped; _scope keeps its value until a choice is made. A minimum of 15
    // shows as 10, and a maximum of 3 selects index 2.
    _minimum->setCurrentIndex(int(std::clamp<qint64>(_scope.minimum, 0, 10)));
    _maximum->setCurrentIndex(int(std::clamp<qint64>(_scope.maximum, 1, 20)) - 1);
}

bool ModifierGroupEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the list itself handles the key. Returning true stops it there, so Enter does
    // not travel on to the dialog; without a current row the key takes its usual way.
    if (watched == _articleList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = _articleList->currentIndex();
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            toggleProduct(current.data(ModifierGroupEditorArticleModel::productIdRole).toLongLong());
            return true;
        }
    }
    return PosDialogShell::eventFilter(watched, event);
}

void ModifierGroupEditorDialog::showEvent(QShowEvent* event)
{
    // The shell handles the event first; the height is then fitted to the content already in
    // place.
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}
