/*
 * Drives the form side of the category manager, which switches between a placeholder page and a
 * page that creates or edits one category. The state is the pair _creating and _editing, both
 * unset for the placeholder; open() sets them together, then refills the parent list and refreshes
 * the widgets. Starting a new category or choosing an existing one loads the fields first and
 * calls open() after. Parent, colour and picture are kept in members as they are picked, while
 * name and order stay in their line edits until saveCategory() builds a record from everything and
 * hands it to the catalogue.
 */
#include "views/management/category_management_form.h"

#include <stdexcept>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/category_write_refused.h"
#include "providers/catalog_provider.h"
#include "utils/log.h"
#include "views/management/category_editor.h"
#include "views/management/category_editor_swatches.h"
#include "views/management/category_management_tree_model.h"
#include "views/management/product_edit_confirm_dialog.h"
#include "views/management/product_form_fields.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// The form page scrolls only vertically, so a long caption that did not wrap would be cut off at
// the side.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = ProductFormFields::caption(text, parent);
    label->setWordWrap(true);
    return label;
}

// Scans from the front and returns a copy, so the result stays valid even when the list passed in
// was a temporary. An id that is not in the list gives nullopt.
std::optional<PosCategory> findCategory(const QList<PosCategory>& categories, qint64 id)
{
    for (const PosCategory& c : categories)
        if (c.id == id)
            return c;
    return std::nullopt;
}

} // namespace

// Both pages are built before the first refresh, since refillParents() and refresh() use the
// widgets of buildForm() without null checks. The form starts on the placeholder because neither
// _creating nor _editing is set yet.
CategoryManagementForm::CategoryManagementForm(CatalogProvider& catalog, DialogKeyboard* keyboard, QWidget* parent)
    : QWidget(parent)
    , _catalog(catalog)
    , _keyboard(keyboard)
{
    setObjectName(QStringLiteral("categoryManagementForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    // The order of these two calls fixes the page numbers that refresh() uses: 0 is the
    // placeholder, 1 the form.
    _pages->addWidget(buildPlaceholder());
    _pages->addWidget(buildForm());
    outer->addWidget(_pages);
    refillParents();
    refresh();
}

QWidget* CategoryManagementForm::buildPlaceholder()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("categoryManagementPlaceholder"));
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    auto* icon = iconLabel(QStringLiteral("edit_note"), 48, AppTheme::textSubtleOf(this), page);
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* text = new QLabel(QStringLiteral("Sélectionnez une catégorie à gauche pour la modifier\nou cliquez sur \"Nouveau Rayon\"."), page);
    text->setObjectName(QStringLiteral("categoryManagementPlaceholderText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(text);
    auto* create = new QPushButton(iconBeforeWords(QStringLiteral("add"), QStringLiteral("Créer une Catégorie"), QStringLiteral("  ")), page);
    create->setObjectName(QStringLiteral("categoryManagementCreate"));
    create->setAutoDefault(false);
    useIconFallback(create);
    styleButton(create, AppTheme::accentBlueOf(this), Qt::white, 48, std::nullopt, true);
    // The lambda drops the bool that clicked() carries. Connected directly, that bool would
    // convert to the optional parent id and arrive as 0 instead of as no parent.
    connect(create, &QPushButton::clicked, this, [this] { startCreateNew(); });
    column->addWidget(create, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

// Returns a pane with the scrolling fields above and the fixed buttons below. The name's
// textChanged is connected before buildPicture() has made the preview, so no text may be set on
// _name inside this function: refreshPreview() would then use null pointers.
QWidget* CategoryManagementForm::buildForm()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("categoryManagementFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 8, 8);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout();
    _title = new QLabel(page);
    _title->setObjectName(QStringLiteral("categoryManagementFormTitle"));
    _title->setWordWrap(true);
    _title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800;").arg(colourText(AppTheme::textOf(this))));
    titleRow->addWidget(_title, 1);
    _delete = new QPushButton(page);
    _delete->setObjectName(QStringLiteral("categoryManagementDelete"));
    _delete->setToolTip(QStringLiteral("Supprimer"));
    // Push buttons in a QDialog answer Enter by default. With autoDefault off, Enter in the name
    // field saves through returnPressed without also pressing this button.
    _delete->setAutoDefault(false);
    _delete->setIcon(glyphIcon(QStringLiteral("delete"), AppTheme::accentRedOf(this), 22));
    _delete->setIconSize(QSize(22, 22));
    _delete->setFixedSize(44, 44);
    styleButton(_delete, withAlpha(AppTheme::accentRedOf(this), 0.12), AppTheme::accentRedOf(this), 44);
    connect(_delete, &QPushButton::clicked, this, &CategoryManagementForm::deleteCategory);
    titleRow->addWidget(_delete);
    column->addLayout(titleRow);

    column->addWidget(heading(QStringLiteral("Nom de la catégorie *"), page));
    _name = ProductFormFields::lineEdit(QStringLiteral("categoryManagementName"), QStringLiteral("Ex: Accessoires, Chargeurs, Coques..."), false, page);
    ProductFormFields::attachOnTap(_keyboard, _name, QStringLiteral("Nom de la catégorie..."), false);
    connect(_name, &QLineEdit::returnPressed, this, &CategoryManagementForm::saveCategory);
    // The preview icon is derived from the name, so it has to follow each change of the text.
    connect(_name, &QLineEdit::textChanged, this, &CategoryManagementForm::refreshPreview);
    column->addWidget(_name);

    column->addWidget(heading(QStringLiteral("Niveau / Catégorie Parente"), page));
    _parent = ProductFormFields::comboBox(QStringLiteral("categoryManagementParent"), page);
    // activated comes only from a choice by the user, not from clear() or setCurrentIndex(), so
    // refilling the list does not overwrite _parentId. The root entry carries an invalid QVariant
    // and gives nullopt; an entry carrying 12 gives 12.
    connect(_parent, &QComboBox::activated, this, [this](int index) {
        const QVariant value = _parent->itemData(index);
        _parentId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    column->addWidget(_parent);

    column->addWidget(heading(QStringLiteral("Couleur personnalisée (Palette Kavri)"), page));
    _swatches = new CategoryEditorSwatches(page);
    // The colour is stored first because refreshPreview() reads _colorHex, both for the preview
    // and to mark the chosen swatch.
    connect(_swatches, &CategoryEditorSwatches::chosen, this, [this](const QString& colour) {
        _colorHex = colour;
        refreshPreview();
    });
    column->addWidget(_swatches);

    column->addWidget(heading(QStringLiteral("Illustration / Photo de catégorie (Optionnel)"), page));
    column->addWidget(buildPicture(page));

    column->addWidget(heading(QStringLiteral("Ordre d'affichage"), page));
    _order = ProductFormFields::lineEdit(QStringLiteral("categoryManagementOrder"), QStringLiteral("0"), true, page);
    _order->setFixedWidth(140);
    ProductFormFields::attachOnTap(_keyboard, _order, QStringLiteral("Ordre d'affichage..."), true);
    connect(_order, &QLineEdit::returnPressed, this, &CategoryManagementForm::saveCategory);
    column->addWidget(_order);

    column->addStretch(1);
    scroll->setWidget(page);

    // The answers stay under the fields rather than at their end: with the keys up on a
    // 768-high till the fields scroll in what is left, and the answers need no scrolling to.
    auto* pane = new QWidget(this);
    auto* paneColumn = new QVBoxLayout(pane);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    paneColumn->setSpacing(8);
    scroll->setParent(pane);
    paneColumn->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(4, 0, 8, 8);
    buttons->setSpacing(10);
    _save = new QPushButton(pane);
    _save->setObjectName(QStringLiteral("categoryManagementSave"));
    _save->setAutoDefault(false);
    _save->setIconSize(QSize(20, 20));
    styleButton(_save, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    connect(_save, &QPushButton::clicked, this, &CategoryManagementForm::saveCategory);
    auto* cancelButton = new QPushButton(QStringLiteral("Annuler"), pane);
    cancelButton->setObjectName(QStringLiteral("categoryManagementCancel"));
    cancelButton->setAutoDefault(false);
    styleButton(cancelButton, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    connect(cancelButton, &QPushButton::clicked, this, &CategoryManagementForm::cancel);
    buttons->addWidget(_save, 3);
    buttons->addWidget(cancelButton, 2);
    paneColumn->addLayout(buttons);
    return pane;
}

QList<QLineEdit*> CategoryManagementForm::fields() const
{
    // Both are built once in the constructor, so the pointers hold for as long as the form lives.
    return {_name, _order};
}

// The one place where _creating and _editing change. They are set first because refillParents()
// and refresh() read them; targetChanged goes out last, when the widgets already agree with the
// new state.
void CategoryManagementForm::open(bool creating, std::optional<PosCategory> editing)
{
    _creating = creating;
    _editing = std::move(editing);
    refillParents();
    refresh();
    emit targetChanged();
}

// Resets each value the form holds, so nothing of a previously edited category reaches the new
// one. With defaultParentId 5 the parent list opens on category 5 if it is offered, otherwise on
// the root.
void CategoryManagementForm::startCreateNew(std::optional<qint64> defaultParentId)
{
    _name->clear();
    _order->setText(QStringLiteral("0"));
    _parentId = defaultParentId;
    _colorHex = QString::fromLatin1(kNewColour);
    _imagePath.reset();
    open(true, std::nullopt);
    _name->setFocus();
}

// The fields are loaded before open(), which needs _parentId to place the parent list. The focus
// comes last, once the form page is the current one.
void CategoryManagementForm::selectForEdit(const PosCategory& category)
{
    _name->setText(category.name);
    _order->setText(QString::number(category.display_order));
    // Zero and negative parent ids count as no parent: 0 becomes nullopt, 3 stays 3.
    _parentId = category.parent_id.value_or(0) > 0 ? category.parent_id : std::nullopt;
    // A record without a colour gets kNewColour here, and a save then puts that colour in the
    // record.
    _colorHex = category.color_hex ? category.color_hex : std::optional<QString>(QString::fromLatin1(kNewColour));
    _imagePath = category.image_path;
    open(false, category);
    _name->setFocus();
}

// Writes nothing to the catalogue. The typed text stays in the hidden fields until
// startCreateNew() or selectForEdit() replaces it.
void CategoryManagementForm::cancel()
{
    open(false, std::nullopt);
}

// Only the id of the edited category is looked up, so text being typed survives a change of the
// list. cancel() already refills the parents through open(), hence the early return.
void CategoryManagementForm::catalogChanged()
{
    if (_editing && !findCategory(_catalog.allCategories(), _editing->id)) {
        cancel();
        return;
    }
    refillParents();
}

// Rebuilds the entries from the catalogue, then restores the choice held in _parentId. A category
// being created has no id yet, so 0 is passed in its place.
void CategoryManagementForm::refillParents()
{
    const QList<CategoryParentChoice> choices =
        CategoryManagementTreeModel::parentChoices(_catalog.allCategories(), _editing && !_creating ? _editing->id : 0);
    _parent->clear();
    for (const CategoryParentChoice& choice : choices) {
        const QString icon = choice.kind == CategoryParentChoice::Kind::root ? QStringLiteral("star")
            : choice.kind == CategoryParentChoice::Kind::main                ? QStringLiteral("folder")
                                                                             : QStringLiteral("subdirectory_arrow_right");
        const QColor colour = choice.kind == CategoryParentChoice::Kind::nested ? AppTheme::accentBlueOf(this) : AppTheme::textOf(this);
        _parent->addItem(glyphIcon(icon, colour, 18), choice.label, choice.id ? QVariant(*choice.id) : QVariant());
        if (choice.kind == CategoryParentChoice::Kind::nested)
            _parent->setItemData(_parent->count() - 1, colour, Qt::ForegroundRole);
    }
    // A parent no longer offered (deleted, or below the category) shows the root entry; the
    // save then writes what the list shows.
    const int at = _parentId ? _parent->findData(*_parentId) : 0;
    // findData() gives -1 for an id that has no entry. With _parentId 7 and no entry 7, the member
    // is reset and index 0 selected, so member and list agree.
    if (at < 0)
        _parentId.reset();
    _parent->setCurrentIndex(std::max(at, 0));
}

// Derives the widgets from _creating, _editing and _saving, so it must run after a change to one
// of them. Deleting needs an existing record, which is why the button hides during a creation.
void CategoryManagementForm::refresh()
{
    _pages->setCurrentIndex(isPlaceholder() ? 0 : 1);
    _title->setText(_creating ? QStringLiteral("Créer une Catégorie / Rayon") : QStringLiteral("Modifier la Catégorie"));
    _delete->setVisible(!_creating && _editing);
    _save->setEnabled(!_saving);
    _save->setText(_saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer la catégorie"));
    _save->setIcon(glyphIcon(_saving ? QStringLiteral("sync") : QStringLiteral("check"), Qt::white, 20));
    refreshPreview();
}

void CategoryManagementForm::say(const QString& text, bool success)
{
    showNotice(window(), text, success ? NoticeTone::success : NoticeTone::error, 4000);
}

// Reached from the save button and from Enter in either text field. Enter still arrives while the
// button is disabled, so _saving is tested here as well. A blank name stops before _saving is set
// and leaves the form open.
void CategoryManagementForm::saveCategory()
{
    if (_saving || isPlaceholder())
        return;
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        say(QStringLiteral("Veuillez saisir un nom de catégorie."), false);
        return;
    }
    // Stays set for the length of the write, so a second request returns at the top. Both catch
    // blocks and the success path clear it before the widgets are refreshed.
    _saving = true;
    refresh();
    // Past the placeholder test at least one of the two is set, so *_editing is read below only
    // when it holds a record.
    const bool creating = _creating || !_editing;
    try {
        // An edit starts from a copy of the loaded record, so its id and the values this form does
        // not set are kept.
        PosCategory record = creating ? PosCategory() : *_editing;
        record.name = name;
        record.parent_id = _parentId;
        record.color_hex = _colorHex;
        record.image_path = _imagePath;
        record.display_order = CategoryEditor::displayOrderOf(_order->text());
        if (creating)
            _catalog.addCategory(record);
        else
            _catalog.updateCategory(record, *_editing);
    } catch (const CategoryWriteRefusedException& error) {
        _saving = false;
        refresh();
        // The holder still has the old tree: without a fresh read, reopening the category
        // would offer the same stale record and every save would be refused again.
        try {
            _catalog.reloadCategories();
        } catch (const std::exception& reload) {
            // A failed reload is only logged, so the user still gets the reason for the refusal
            // itself.
            kWarning("CategoryManagementDialog").nospace() << "Category reload after a refused save failed: " << reload.what();
        }
        say(QStringLiteral("Erreur : ") + QString::fromUtf8(error.what()), false);
        return;
    } catch (const std::exception& error) {
        _saving = false;
        refresh();
        say(QStringLiteral("Erreur : ") + QString::fromUtf8(error.what()), false);
        return;
    }
    // Cleared before open(), whose refresh() takes the button's text and enabled state from it.
    _saving = false;
    open(false, std::nullopt);
    say(QStringLiteral("Catégorie \"") + name + QStringLiteral("\" enregistrée."), true);
}

void CategoryManagementForm::deleteCategory()
{
    if (!_editing || _creating)
        return;
    // The target is copied and the form watched because both can change while the question is
    // open: _editing may be emptied or replaced, and the form may be destroyed.
    const PosCategory target = *_editing;
    QPointer<CategoryManagementForm> self(this);
    const bool yes = ProductEditConfirmDialog::ask(window(), QStringLiteral("Confirmer la suppression"),
                                                   QStringLiteral("Voulez-vous vraiment supprimer \"") + target.name
                                                       + QStringLiteral("\" et toutes ses sous-catégories éventuelles ?"),
                                                   QStringLiteral("Supprimer"));
    if (!yes || !self)
        return;
    try {
        _catalog.deleteCategory(target.id);
    } catch (const std::exception& error) {
        // Not silent: the manager sees why the category is still there.
        say(QStringLiteral("Erreur : ") + QString::fromUtf8(error.what()), false);
        return;
    }
    // A catalogue change during the delete may already have emptied _editing through
    // catalogChanged(). This covers the case where it has not, and leaves a different category in
    // the form alone.
    if (_editing && _editing->id == target.id)
        cancel();
}

