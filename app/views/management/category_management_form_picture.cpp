// The picture block of the category form: its preview (the picture, else the name's icon in
// the chosen colour), the swatch mark, and the picture's sources.

#include "views/management/category_management_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/categories_tab_thumb.h"
#include "views/management/category_editor_swatches.h"
#include "views/management/online_image_search_dialog.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_form_picture.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_image_widget.h"

using namespace CartViews;

// The icon label stays in the frame for good, while refreshPreview() adds and removes the picture
// beside it. The frame, the icon and the remove button must all exist before refreshPreview()
// first runs, as it uses them unchecked.
QWidget* CategoryManagementForm::buildPicture(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _preview = new QFrame(box);
    _preview->setObjectName(QStringLiteral("categoryManagementPreview"));
    _preview->setFixedSize(68, 68);
    auto* frame = new QVBoxLayout(_preview);
    frame->setContentsMargins(2, 2, 2, 2);
    _previewIcon = new QLabel(_preview);
    _previewIcon->setObjectName(QStringLiteral("categoryManagementPreviewIcon"));
    _previewIcon->setAlignment(Qt::AlignCenter);
    _previewIcon->setFont(iconFont(34));
    frame->addWidget(_previewIcon);
    row->addWidget(_preview, 0, Qt::AlignTop);

    auto* actions = new QVBoxLayout();
    actions->setSpacing(6);
    auto* pair = new QHBoxLayout();
    QPushButton* file = ProductFormFields::touchPill(AppTheme::accentBlueOf(this), QStringLiteral("folder"), QStringLiteral("Choisir fichier"),
                                                     [this] { pickLocalImage(); }, box);
    file->setObjectName(QStringLiteral("categoryManagementPickFile"));
    QPushButton* online = ProductFormFields::touchPill(ProductFormFields::tealOf(this), QStringLiteral("search"), QStringLiteral("Photo en ligne"),
                                                       [this] { searchOnlineImage(); }, box);
    online->setObjectName(QStringLiteral("categoryManagementOnline"));
    pair->addWidget(file);
    pair->addWidget(online);
    actions->addLayout(pair);
    _removeImage = new QPushButton(QStringLiteral("Retirer l'image"), box);
    _removeImage->setObjectName(QStringLiteral("categoryManagementRemoveImage"));
    _removeImage->setAutoDefault(false);
    _removeImage->setFlat(true);
    _removeImage->setMinimumHeight(40);
    _removeImage->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; border: none; background: transparent; text-align: left;")
                                    .arg(colourText(AppTheme::accentRedOf(this))));
    // Only the form's own path is cleared; the category keeps its picture until the next save.
    connect(_removeImage, &QPushButton::clicked, this, [this] {
        _imagePath.reset();
        refreshPreview();
    });
    actions->addWidget(_removeImage, 0, Qt::AlignLeading);
    row->addLayout(actions, 1);
    return box;
}

// Redraws the swatch mark and the preview from _colorHex, _imagePath and the typed name. It runs
// at each change of one of them and from refresh(), so it must give the same result when called
// twice.
void CategoryManagementForm::refreshPreview()
{
    _swatches->setSelected(_colorHex);
    // A throwaway record lends its color(), so the text is turned into a colour the same way as
    // for a stored category. Without a colour, the frame, picture and icon each fall back to a
    // theme colour of their own.
    PosCategory probe;
    probe.color_hex = _colorHex;
    const std::optional<QColor> chosen = probe.color();
    const QColor frame = chosen.value_or(AppTheme::borderOf(this));
    // The selector names the frame, which keeps the border and background off the labels inside
    // it.
    _preview->setStyleSheet(QStringLiteral("#categoryManagementPreview { border: 2px solid %1; border-radius: 12px; background: %2; }")
                                .arg(colourText(frame), colourText(withAlpha(frame, 0.10))));
    // A path of blanks counts as no picture: "  " is trimmed to an empty text and the icon shows.
    const bool hasPicture = !_imagePath.value_or(QString()).trimmed().isEmpty();
    // The old picture is deleted at once, which also takes it out of the layout, so two pictures
    // never stand side by side. Deleting null on the first run does nothing, and the reset keeps
    // the pointer from dangling when no new picture follows.
    delete _previewPicture;
    _previewPicture = nullptr;
    if (hasPicture) {
        _previewPicture = CategoryThumb::build(_imagePath, chosen.value_or(AppTheme::accentBlueOf(this)), 62, _preview);
        _previewPicture->setObjectName(QStringLiteral("categoryManagementPreviewPicture"));
        _preview->layout()->addWidget(_previewPicture);
    }
    _previewIcon->setVisible(!hasPicture);
    // Set even while a picture hides the label, so the icon is already right when the picture is
    // removed.
    _previewIcon->setText(AppTheme::categoryIconFor(_name->text()).text());
    _previewIcon->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                                    .arg(colourText(chosen.value_or(AppTheme::textMutedOf(this)))));
    _removeImage->setVisible(hasPicture);
}

void CategoryManagementForm::pickLocalImage()
{
    // The form may be destroyed while the file dialog is open, so it is checked before a member is
    // touched. A cancelled choice leaves the previous picture.
    QPointer<CategoryManagementForm> self(this);
    try {
        const std::optional<QString> chosen = ProductFormPicture::pickImageFile(window());
        if (!self || !chosen)
            return;
        // The picture views read local files from the images folder only.
        _imagePath = ProductFormPicture::importPicture(*chosen, ProductFormPicture::productImagesFolder());
        refreshPreview();
    } catch (const std::exception&) {
        // A failed pick changes nothing.
    }
}

// The typed name is the starting search text, so "Coques" searches for that and a blank name for
// "accessoire". The result stays in the form until a save.
void CategoryManagementForm::searchOnlineImage()
{
    const QString name = _name->text().trimmed();
    QPointer<CategoryManagementForm> self(this);
    const std::optional<QString> path = OnlineImageSearchDialog::show(this, name.isEmpty() ? QStringLiteral("accessoire") : name, std::nullopt);
    if (!self || !path)
        return;
    _imagePath = *path;
    refreshPreview();
}
