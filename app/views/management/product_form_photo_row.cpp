/*
 * Shows the product's picture and offers four ways to change it: a local file, an online search, a
 * typed address, or removal. None of them changes the row itself. Each emits imagePathChanged, and
 * the owner answers with setImagePath, which redraws the preview through refresh. Three of the
 * actions open a dialog and wait for it, during which the row may be destroyed, so they hold a
 * QPointer to it and test that before emitting.
 */
#include "views/management/product_form_photo_row.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/online_image_search_dialog.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_form_picture.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/product_image_widget.h"

using namespace CartViews;

namespace {

QPushButton* actionButton(const QString& objectName, const QString& icon, const QString& text, const QColor& colour, QWidget* parent)
{
    auto* b = new QPushButton(iconBeforeWords(icon, text), parent);
    b->setObjectName(objectName);
    useIconFallback(b);
    // Keeps Enter in one of the form's fields from pressing a picture button.
    b->setAutoDefault(false);
    styleButton(b, withAlpha(colour, 0.10), colour, 40, withAlpha(colour, 0.35), true);
    return b;
}

} // namespace

// Builds the preview on the left, with texts and buttons on the right. refresh must come last, as
// it uses both _preview and _remove.
ProductFormPhotoRow::ProductFormPhotoRow(Texts texts, QWidget* parent)
    : QWidget(parent)
    , _texts(std::move(texts))
{
    setObjectName(QStringLiteral("productFormPhotoRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    ProductImageWidget::Options o;
    o.width = _texts.previewSize;
    o.height = _texts.previewSize;
    o.radius = 10;
    o.fallbackLabel = _texts.emptyName;
    _preview = new ProductImageWidget(o, this);
    _preview->setObjectName(QStringLiteral("productFormPhotoPreview"));
    // The same size as in the options, fixed so that the layout cannot stretch or squeeze the
    // square.
    _preview->setFixedSize(_texts.previewSize, _texts.previewSize);
    row->addWidget(_preview, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    auto* title = new QLabel(_texts.title, this);
    title->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 14px; color: %1;").arg(colourText(AppTheme::textOf(this))));
    column->addWidget(title);
    auto* help = new QLabel(_texts.help, this);
    help->setWordWrap(true);
    help->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(help);

    // Wrapped in two rows of two so that the four buttons fit a small screen.
    auto* grid = new QGridLayout();
    grid->setSpacing(6);
    const QColor blue = AppTheme::accentBlueOf(this);
    QPushButton* file = actionButton(QStringLiteral("productFormPhotoFile"), QStringLiteral("folder"), _texts.file, blue, this);
    QPushButton* online = actionButton(QStringLiteral("productFormPhotoOnline"), QStringLiteral("manage_search"), _texts.online,
                                       ProductFormFields::tealOf(this), this);
    QPushButton* web = actionButton(QStringLiteral("productFormPhotoWeb"), QStringLiteral("image"), _texts.web, blue, this);
    // Kept as a member, unlike the other three, because refresh hides it when there is no picture.
    _remove = actionButton(QStringLiteral("productFormPhotoRemove"), QStringLiteral("delete"), _texts.remove,
                           AppTheme::accentRedOf(this), this);
    grid->addWidget(file, 0, 0);
    grid->addWidget(online, 0, 1);
    grid->addWidget(web, 1, 0);
    grid->addWidget(_remove, 1, 1);
    column->addLayout(grid);
    row->addLayout(column, 1);

    connect(file, &QPushButton::clicked, this, &ProductFormPhotoRow::pickFile);
    connect(online, &QPushButton::clicked, this, &ProductFormPhotoRow::searchOnline);
    connect(web, &QPushButton::clicked, this, &ProductFormPhotoRow::enterWebAddress);
    connect(_remove, &QPushButton::clicked, this, [this] {
        playClick(this);
        // An empty optional means no picture. The preview stays until the owner calls
        // setImagePath.
        emit imagePathChanged(std::nullopt);
    });
    refresh();
}

// Takes the new path without emitting anything, so the owner can call it from its imagePathChanged
// handler without starting a loop.
void ProductFormPhotoRow::setImagePath(const std::optional<QString>& path)
{
    _imagePath = path;
    refresh();
}

void ProductFormPhotoRow::setName(const QString& name)
{
    // An unchanged name stops here and spares the preview a needless rebuild.
    if (_name == name)
        return;
    _name = name;
    refresh();
}

// Gives the search live fields to read at the moment of the click. Any of them may be null: the
// name then falls back to the one from setName, the reference and barcode to empty text.
void ProductFormPhotoRow::setSearchFields(QLineEdit* name, QLineEdit* reference, QLineEdit* barcode)
{
    _nameField = name;
    _referenceField = reference;
    _barcodeField = barcode;
}

// Searches by name, or by reference when the name is blank: a name of two spaces with reference
// "A12" searches for "A12". The barcode is passed along as an extra, or as no value when blank.
void ProductFormPhotoRow::searchOnline()
{
    playClick(this);
    const QString label = _nameField ? _nameField->text().trimmed() : _name.trimmed();
    const QString reference = _referenceField ? _referenceField->text().trimmed() : QString();
    const QString barcode = _barcodeField ? _barcodeField->text().trimmed() : QString();
    QPointer<ProductFormPhotoRow> self(this);
    const std::optional<QString> path = OnlineImageSearchDialog::show(this, label.isEmpty() ? reference : label,
                                                                      barcode.isEmpty() ? std::nullopt : std::optional<QString>(barcode));
    // The guard must be tested first, since isVisible() reads the row itself. A result that
    // arrives when the row is no longer visible is dropped.
    if (!self || !path || !isVisible())
        return;
    emit imagePathChanged(*path);
    emit message(QStringLiteral("Photo trouvée et associée au produit avec succès !"), true, 2000);
}

// Starts from the preview's present options and changes two of them, so size and corner radius
// carry over. A name that is blank once trimmed gives way to the standard text.
void ProductFormPhotoRow::refresh()
{
    ProductImageWidget::Options o = _preview->options();
    o.imagePath = _imagePath;
    o.fallbackLabel = _name.trimmed().isEmpty() ? _texts.emptyName : _name.trimmed();
    _preview->setOptions(o);
    _remove->setVisible(_imagePath.has_value());
}

// Lets the user choose a file, copies it into the product images folder and emits the stored path,
// not the chosen one. Cancelling emits nothing.
void ProductFormPhotoRow::pickFile()
{
    playClick(this);
    QPointer<ProductFormPhotoRow> self(this);
    try {
        const std::optional<QString> chosen = ProductFormPicture::pickImageFile(window());
        if (!self || !chosen)
            return;
        // The picture views read local files from the images folder only.
        const QString stored = ProductFormPicture::importPicture(*chosen, ProductFormPicture::productImagesFolder());
        emit imagePathChanged(stored);
    } catch (const std::exception& error) {
        // The failure may come after the row was destroyed, so the guard is needed here too before
        // the message goes out.
        if (self)
            emit message(QStringLiteral("Erreur lors du choix de l'image : ") + QString::fromUtf8(error.what()), false, 4000);
    }
}

// Asks for the address in a small modal dialog and emits the trimmed text just as typed; its form
// is not checked here.
void ProductFormPhotoRow::enterWebAddress()
{
    playClick(this);
    PosDialogShell::Options o;
    o.title = QStringLiteral("URL de l'image");
    o.iconName = QStringLiteral("image");
    o.accent = AppTheme::accentBlueOf(this);
    o.preferredWidth = 520;
    auto* dialog = new PosDialogShell(o, window());
    dialog->setObjectName(QStringLiteral("productFormImageUrlDialog"));
    auto* body = new QWidget(dialog);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 14, 16, 14);
    QLineEdit* field = ProductFormFields::lineEdit(QStringLiteral("productFormImageUrlField"),
                                                   QStringLiteral("https://exemple.com/photo-produit.jpg"), false, body);
    // Opens on the present path, so an address can be corrected instead of typed anew.
    field->setText(_imagePath.value_or(QString()));
    column->addWidget(field);
    dialog->setBody(body);
    auto* footer = new QWidget(dialog);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("productFormImageUrlCancel"));
    cancel->setAutoDefault(false);
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
    auto* ok = new QPushButton(QStringLiteral("Valider"), footer);
    ok->setObjectName(QStringLiteral("productFormImageUrlOk"));
    // Enter in the field confirms, while Cancel has auto-default off so that it cannot take the
    // key.
    ok->setDefault(true);
    styleButton(ok, AppTheme::accentBlueOf(this), Qt::white, 44, std::nullopt, true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    dialog->setFooter(footer);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* keyboard = new DialogKeyboard(dialog, DialogKeyboard::Sizing{520, 680, 600, 0});
    keyboard->onTap(field, [keyboard, field] { keyboard->attach(field, QStringLiteral("URL de l'image..."), false, {}, true); });

    // exec() runs its own event loop, in which the row can be deleted; the guard is set before it
    // starts.
    QPointer<ProductFormPhotoRow> self(this);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // Read while the dialog still exists, because the field belongs to it.
    const QString text = field->text().trimmed();
    keyboard->releaseLater({field});
    dialog->deleteLater();
    // Confirming an empty field changes nothing; taking the picture away is left to the remove
    // button.
    if (self && accepted && !text.isEmpty())
        emit imagePathChanged(text);
}
