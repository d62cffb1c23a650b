/*
 * Holds the category form and writes it to the catalogue. startCreate and startEdit fill the
 * fields first and then go through setOpen, which rebuilds the parent list, redraws and announces
 * the change. Name and order live in their line edits until save reads them; parent, colour and
 * picture live in members, and refresh derives the header, preview and buttons from those. save
 * hands a record to the catalogue, asks the context to reload and leaves the panel open until
 * loadFinished brings finishSave. During that wait _saving blocks a second save.
 */
#include "views/management/category_editor.h"

#include <stdexcept>

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/category_write_refused.h"
#include "providers/catalog_provider.h"
#include "views/management/categories_tab_thumb.h"
#include "views/management/category_editor_swatches.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/management/product_form_fields.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_image_widget.h"

using namespace CartViews;

namespace {

// A tap on a field gives it the window's on-screen keyboard.
class TapKeyboard : public QObject {
public:
    // The field becomes the parent of the filter, so the filter dies with it and callers need not
    // keep the pointer that new returns.
    TapKeyboard(QLineEdit* field, QString hint, bool numeric)
        : QObject(field)
        , _field(field)
        , _hint(std::move(hint))
        , _numeric(numeric)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _field && event->type() == QEvent::MouseButtonRelease)
            ManagementBlocks::attachKeyboard(_field, _hint, _numeric);
        // Returning false lets the field handle the release as well, so the tap still works as an
        // ordinary click in the line edit.
        return false;
    }

private:
    QLineEdit* _field;
    QString _hint;
    bool _numeric;
};

QLabel* sectionCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px; font-weight: 800; letter-spacing: 0.5px;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

// The categories below `id` in the loaded list: a parent chosen among them would make a loop.
QSet<qint64> descendantsOf(const QList<PosCategory>& categories, qint64 id)
{
    QSet<qint64> found;
    QList<qint64> frontier{id};
    // Each id taken from the frontier scans the whole list for its children. With 2 under 1 and 3
    // under 2, starting from 1 gives {2, 3}. The checks against found and id end the walk even
    // when stored parents form a loop, and keep id itself out of the result.
    while (!frontier.isEmpty()) {
        const qint64 current = frontier.takeLast();
        for (const PosCategory& category : categories)
            if (category.parent_id == current && !found.contains(category.id) && category.id != id) {
                found.insert(category.id);
                frontier.append(category.id);
            }
    }
    return found;
}

} // namespace

CategoryEditor::CategoryEditor(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("categoryEditor"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("categoryEditorScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* card = ProductFormFields::card(QStringLiteral("categoryEditorCard"), scroll);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(10);
    scroll->setWidget(card);
    outer->addWidget(scroll);
    // buildHeader and buildPicture look the card up by name and append to its layout. The card and
    // its column must therefore exist before either call, and the place of the call decides where
    // the section appears.
    buildHeader();

    column->addWidget(sectionCaption(QStringLiteral("NOM DU RAYON / CATÉGORIE *"), card));
    _name = ProductFormFields::lineEdit(QStringLiteral("categoryEditorName"), QStringLiteral("Ex: Épicerie Fine, Boissons, High-Tech..."), false, card);
    new TapKeyboard(_name, QStringLiteral("Nom du rayon / catégorie"), false);
    connect(_name, &QLineEdit::returnPressed, this, &CategoryEditor::save);
    column->addWidget(_name);

    column->addSpacing(4);
    column->addWidget(sectionCaption(QStringLiteral("RAYON PARENT (OPTIONNEL)"), card));
    _parent = ProductFormFields::comboBox(QStringLiteral("categoryEditorParent"), card);
    // activated fires for a choice made by the user and not for setCurrentIndex, so refillParents
    // can rebuild the list without changing _parentId. The first entry carries no data, which
    // gives an invalid QVariant and thus no parent. The redraw is needed because the title of a
    // new category depends on the parent.
    connect(_parent, &QComboBox::activated, this, [this](int index) {
        const QVariant value = _parent->itemData(index);
        _parentId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        refresh();
    });
    column->addWidget(_parent);

    column->addSpacing(4);
    column->addWidget(sectionCaption(QStringLiteral("COULEUR VISUELLE (TACTILE)"), card));
    _swatches = new CategoryEditorSwatches(card);
    connect(_swatches, &CategoryEditorSwatches::chosen, this, [this](const QString& colour) {
        _colorHex = colour;
        refresh();
    });
    column->addWidget(_swatches);

    column->addSpacing(4);
    column->addWidget(sectionCaption(QStringLiteral("IMAGE / ICÔNE DU RAYON (OPTIONNEL)"), card));
    buildPicture();

    column->addSpacing(4);
    column->addWidget(sectionCaption(QStringLiteral("ORDRE D'AFFICHAGE"), card));
    _order = ProductFormFields::lineEdit(QStringLiteral("categoryEditorOrder"), QStringLiteral("0, 1, 2, 3..."), true, card);
    // The hint only suggests a numeric keyboard and does not restrict what is typed;
    // displayOrderOf does the checking when the form is saved.
    _order->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _order->setText(QStringLiteral("0"));
    new TapKeyboard(_order, QStringLiteral("Ordre d'affichage"), true);
    connect(_order, &QLineEdit::returnPressed, this, &CategoryEditor::save);
    column->addWidget(_order);

    column->addSpacing(8);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    _saveButton = new QPushButton(card);
    _saveButton->setObjectName(QStringLiteral("categoryEditorSave"));
    // With auto-default off, Enter in a line edit does not also press this button when the panel
    // sits in a dialog; returnPressed already saves.
    _saveButton->setAutoDefault(false);
    _saveButton->setIconSize(QSize(20, 20));
    styleButton(_saveButton, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    connect(_saveButton, &QPushButton::clicked, this, &CategoryEditor::save);
    _cancelButton = new QPushButton(QStringLiteral("Annuler"), card);
    _cancelButton->setObjectName(QStringLiteral("categoryEditorCancel"));
    _cancelButton->setAutoDefault(false);
    styleButton(_cancelButton, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    connect(_cancelButton, &QPushButton::clicked, this, &CategoryEditor::cancel);
    buttons->addWidget(_saveButton, 3);
    buttons->addWidget(_cancelButton, 2);
    column->addLayout(buttons);
    column->addStretch(1);

    // A reload rebuilds only the parent list, so values typed but not yet saved stay in the form.
    connect(&_context, &ManagementContext::dataChanged, this, &CategoryEditor::refillParents);
    refillParents();
    // The first refresh comes last because it uses the header, swatches, preview, remove button
    // and save button without null checks.
    refresh();
}

void CategoryEditor::buildHeader()
{
    // The lookup by object name spares a member for the card. The cast relies on the constructor
    // having given the card a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(findChild<QFrame*>(QStringLiteral("categoryEditorCard"))->layout());
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    _headerIcon = new QLabel(this);
    _headerIcon->setFixedSize(28, 28);
    _headerIcon->setAlignment(Qt::AlignCenter);
    row->addWidget(_headerIcon);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("categoryEditorTitle"));
    _title->setWordWrap(true);
    _title->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 800;").arg(colourText(AppTheme::textOf(this))));
    row->addWidget(_title, 1);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("categoryEditorClose"));
    close->setToolTip(QStringLiteral("Fermer l'éditeur"));
    close->setAutoDefault(false);
    close->setIcon(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 22));
    close->setIconSize(QSize(22, 22));
    close->setFixedSize(44, 44);
    styleButton(close, AppTheme::chipBgOf(this), AppTheme::textOf(this), 44);
    connect(close, &QPushButton::clicked, this, &CategoryEditor::cancel);
    row->addWidget(close);
    column->addLayout(row);
    column->addSpacing(6);
}

// isCreating() is also true while nothing is open, so _editing is read only when it holds a value
// and a closed panel has a creation title.
QString CategoryEditor::title() const
{
    if (!isCreating())
        return QStringLiteral("Modifier : ") + _editing->name;
    return _parentId ? QStringLiteral("Ajouter une Sous-catégorie") : QStringLiteral("Nouveau Rayon Principal");
}

qint64 CategoryEditor::displayOrderOf(const QString& text)
{
    // The pattern refuses what is not plain digits after an optional minus, so " -3 " gives -3
    // while "+2" and "1.5" give 0.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    // A run of digits too long for 64 bits passes the pattern but fails the conversion, and also
    // ends as 0.
    return ok ? value : 0;
}

// Common end of opening, closing and switching. The target is stored first because refillParents
// leaves out the edited category and refresh picks the title from it. The signal goes last, so
// that listeners find the panel already up to date.
void CategoryEditor::setOpen(bool creating, std::optional<PosCategory> editing)
{
    _creating = creating;
    _editing = std::move(editing);
    refillParents();
    refresh();
    emit openChanged();
}

void CategoryEditor::startCreate(std::optional<qint64> parentId)
{
    _name->clear();
    _order->setText(QStringLiteral("0"));
    // An id of 0 or less counts as no parent: startCreate(0) opens a new main rayon,
    // startCreate(7) a sub-category of 7.
    _parentId = parentId.value_or(0) > 0 ? parentId : std::nullopt;
    _colorHex = QString::fromLatin1(kDefaultColour);
    _imagePath.reset();
    // The members above must be set before this call, which selects _parentId in the list and
    // draws the colour and picture.
    setOpen(true, std::nullopt);
    _name->setFocus();
}

void CategoryEditor::startEdit(const PosCategory& category)
{
    _name->setText(category.name);
    _order->setText(QString::number(category.display_order));
    _parentId = category.parent_id.value_or(0) > 0 ? category.parent_id : std::nullopt;
    // A category without a colour is shown with the default one, and a save then stores that
    // default with it.
    _colorHex = category.color_hex ? category.color_hex : std::optional<QString>(QString::fromLatin1(kDefaultColour));
    _imagePath = category.image_path;
    // setOpen keeps its own copy of the category. It is the state the edit started from, which
    // save later passes to the catalogue next to the new values.
    setOpen(false, category);
    _name->setFocus();
}

// Closing clears the target and the picture. The name, order, parent and colour keep their last
// values until startCreate or startEdit sets them again.
void CategoryEditor::cancel()
{
    _imagePath.reset();
    setOpen(false, std::nullopt);
}

void CategoryEditor::refillParents()
{
    const QList<PosCategory>& categories = _context.data().categories;
    // While creating, own is 0 and no descendants are looked up. While editing, the category and
    // all below it are left out: with 2 under 1 and 3 under 2, editing 1 offers none of the three,
    // editing 3 still offers 1 and 2.
    const qint64 own = _editing ? _editing->id : 0;
    const QSet<qint64> below = own > 0 ? descendantsOf(categories, own) : QSet<qint64>();
    _parent->clear();
    // This entry must stay at index 0 and without data: the colour below, the fallback selection
    // at the end and the activated handler all count on it.
    _parent->addItem(QStringLiteral("Aucun (Rayon racine principal)"));
    _parent->setItemData(0, ProductFormFields::tealOf(this), Qt::ForegroundRole);
    for (const PosCategory& category : categories) {
        if (category.id == own || below.contains(category.id))
            continue;
        // Any category with a parent gets the same indent, whatever its depth, and the entries
        // follow the order of the loaded list.
        const bool nested = category.parent_id.value_or(0) >= 1;
        _parent->addItem(nested ? QStringLiteral("   └─ ") + category.name : category.name, category.id);
        if (nested)
            _parent->setItemData(_parent->count() - 1, AppTheme::textMutedOf(this), Qt::ForegroundRole);
    }
    // A parent deleted meanwhile shows no choice; the save then says why it cannot be used.
    _parent->setCurrentIndex(_parentId ? _parent->findData(*_parentId) : 0);
}

void CategoryEditor::refresh()
{
    const bool creating = isCreating();
    const QColor accent = creating ? AppTheme::primaryGreenOf(this) : AppTheme::accentOrangeOf(this);
    _headerIcon->setPixmap(glyphIcon(creating ? QStringLiteral("add_circle_outline") : QStringLiteral("edit"), accent, 26).pixmap(26, 26));
    _title->setText(title());
    _swatches->setSelected(_colorHex);

    // The probe exists only to borrow the colour parsing of PosCategory. If it yields no colour,
    // the frame takes the theme's border colour and the picture's fallback icon the blue accent.
    PosCategory probe;
    probe.color_hex = _colorHex;
    const std::optional<QColor> chosen = probe.color();
    const QColor frame = chosen.value_or(AppTheme::borderOf(this));
    _previewFrame->setStyleSheet(QStringLiteral("#categoryEditorPreview { border: 2px solid %1; border-radius: 10px; background: %2; }")
                                     .arg(colourText(frame), colourText(withAlpha(frame, 0.10))));
    // A path made only of blanks counts as no picture, so the placeholder icon shows and the
    // remove button hides.
    const bool hasPicture = !_imagePath.value_or(QString()).trimmed().isEmpty();
    // The picture widget is built anew on each refresh, since its path and the colour of its
    // fallback icon are given at construction. deleteLater leaves the old one alive until control
    // returns to the event loop.
    if (_preview) {
        _preview->deleteLater();
        _preview = nullptr;
    }
    if (hasPicture) {
        _preview = CategoryThumb::build(_imagePath, chosen.value_or(AppTheme::accentBlueOf(this)), 56, _previewFrame);
        _preview->setObjectName(QStringLiteral("categoryEditorPreviewPicture"));
        _previewFrame->layout()->addWidget(_preview);
    }
    _previewIcon->setVisible(!hasPicture);
    _removeImage->setVisible(hasPicture);

    // Only the save button is locked during a save. Enter in a line edit still reaches save(),
    // which checks _saving itself.
    _saveButton->setEnabled(!_saving);
    _saveButton->setText(_saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer"));
    _saveButton->setIcon(glyphIcon(_saving ? QStringLiteral("sync") : QStringLiteral("check"), Qt::white, 20));
}

void CategoryEditor::notify(const QString& text, bool success)
{
    // The notice goes on the context's window if there is one, else on the window that holds this
    // panel.
    QWidget* where = _context.window() ? _context.window() : window();
    showNotice(where, text, success ? NoticeTone::success : NoticeTone::error, 4000);
}

void CategoryEditor::save()
{
    // Return in a field and the button both lead here, and the flag stays set until the reload
    // after the write has finished.
    if (_saving)
        return;
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        notify(QStringLiteral("Veuillez saisir un nom pour le rayon ou la catégorie."), false);
        return;
    }
    // The flag is set before refresh so that the button turns to its waiting look; each failure
    // path below has to clear it again.
    _saving = true;
    refresh();
    try {
        RootHolders* h = holders(this);
        // Throwing here sends the absence of holders through the same handler as a failed write,
        // which unlocks the form and shows the message.
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        // An edit starts from the opened category, so fields this form does not show keep their
        // values; a creation starts from an empty record.
        PosCategory record = _editing && !_creating ? *_editing : PosCategory();
        record.name = name;
        record.parent_id = _parentId;
        record.color_hex = _colorHex;
        record.image_path = _imagePath;
        record.display_order = displayOrderOf(_order->text());
        if (isCreating())
            h->catalog().addCategory(record);
        else
            h->catalog().updateCategory(record, *_editing);
    } catch (const CategoryWriteRefusedException& error) {
        // The flag is cleared before refresh, otherwise the button would stay disabled. The panel
        // remains open with what was typed, so the user can correct it and try again.
        _saving = false;
        refresh();
        notify(QStringLiteral("Erreur : ") + QString::fromUtf8(error.what()), false);
        // What changed elsewhere shows in the tree and the parent list.
        _context.loadData(true);
        return;
    } catch (const std::exception& error) {
        _saving = false;
        refresh();
        notify(QStringLiteral("Erreur : ") + QString::fromUtf8(error.what()), false);
        return;
    }
    // Dropping an earlier connection first keeps finishSave from running twice for one reload.
    // Connecting before loadData means that a loadFinished emitted during the call itself is
    // caught too.
    disconnect(_pendingReload);
    // The name is captured by value because the field may change before the reload ends. With this
    // as context object, the connection vanishes if the editor is destroyed first.
    _pendingReload = connect(&_context, &ManagementContext::loadFinished, this, [this, name] {
        disconnect(_pendingReload);
        finishSave(name);
    });
    _context.loadData(false);
}

// The flag goes down before setOpen, whose refresh then shows the normal button again. The notice
// uses the name as it was saved, not the current text of the field.
void CategoryEditor::finishSave(const QString& name)
{
    _saving = false;
    _imagePath.reset();
    setOpen(false, std::nullopt);
    notify(QStringLiteral("Rayon \"") + name + QStringLiteral("\" enregistré avec succès."), true);
}

void CategoryEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape is consumed only while the panel is open. Otherwise the base class gets the key, so a
    // surrounding widget can still react to it.
    if (event->key() == Qt::Key_Escape && isOpen()) {
        cancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
