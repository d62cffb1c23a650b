/*
 * Builds the picture section of the editor and gives it a picture from a local file or an online
 * search. Both ways open a dialog, store the resulting path in _imagePath and call refresh, which
 * redraws the preview. The category itself changes only when save writes that path.
 */
#include "views/management/category_editor.h"

#include <QFrame>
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

using namespace CartViews;

void CategoryEditor::buildPicture()
{
    auto* card = findChild<QFrame*>(QStringLiteral("categoryEditorCard"));
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    _previewFrame = new QFrame(card);
    _previewFrame->setObjectName(QStringLiteral("categoryEditorPreview"));
    _previewFrame->setFixedSize(60, 60);
    auto* frameLayout = new QVBoxLayout(_previewFrame);
    // The margins leave 60 - 2 * 2 = 56 pixels inside the frame, exactly the size of the picture
    // that refresh puts there.
    frameLayout->setContentsMargins(2, 2, 2, 2);
    // The icon stays in the layout for good; refresh hides it while a picture is shown and brings
    // it back afterwards.
    _previewIcon = iconLabel(QStringLiteral("image"), 26, AppTheme::textMutedOf(this), _previewFrame);
    _previewIcon->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(_previewIcon);
    row->addWidget(_previewFrame, 0, Qt::AlignTop);

    auto* actions = new QGridLayout();
    actions->setSpacing(8);
    QPushButton* file = ProductFormFields::touchPill(AppTheme::accentBlueOf(this), QStringLiteral("folder"), QStringLiteral("Choisir fichier"),
                                                     [this] { pickLocalImage(); }, card);
    file->setObjectName(QStringLiteral("categoryEditorPickFile"));
    QPushButton* online = ProductFormFields::touchPill(ProductFormFields::tealOf(this), QStringLiteral("search"), QStringLiteral("Photo en ligne"),
                                                       [this] { searchOnlineImage(); }, card);
    online->setObjectName(QStringLiteral("categoryEditorOnline"));
    _removeImage = ProductFormFields::touchPill(AppTheme::accentRedOf(this), QStringLiteral("delete"), QStringLiteral("Supprimer l'image"),
                                                [this] {
                                                    // Only the path held by the form is dropped here; no
                                                    // file is deleted.
                                                    _imagePath.reset();
                                                    refresh();
                                                },
                                                card);
    _removeImage->setObjectName(QStringLiteral("categoryEditorRemoveImage"));
    actions->addWidget(file, 0, 0);
    actions->addWidget(online, 0, 1);
    actions->addWidget(_removeImage, 1, 0, 1, 2);
    row->addLayout(actions, 1);
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);
}

void CategoryEditor::pickLocalImage()
{
    // The file dialog runs its own event loop, during which this editor may be destroyed. The
    // QPointer then turns null, and it is tested before any member is touched, in the error
    // handler too.
    QPointer<CategoryEditor> self(this);
    try {
        const std::optional<QString> chosen = ProductFormPicture::pickImageFile(window());
        // A cancelled choice leaves the present picture as it is.
        if (!self || !chosen)
            return;
        // The picture views read local files from the images folder only.
        _imagePath = ProductFormPicture::importPicture(*chosen, ProductFormPicture::productImagesFolder());
        refresh();
    } catch (const std::exception& error) {
        if (self)
            notify(QStringLiteral("Erreur lors du choix de l'image : ") + QString::fromUtf8(error.what()), false);
    }
}

void CategoryEditor::searchOnlineImage()
{
    const QString name = _name->text().trimmed();
    QPointer<CategoryEditor> self(this);
    // The typed name becomes the search text; with an empty name the search starts from
    // "accessoire" instead. The path returned is kept as it comes, without the import used for
    // local files.
    const std::optional<QString> path = OnlineImageSearchDialog::show(this, name.isEmpty() ? QStringLiteral("accessoire") : name, std::nullopt);
    if (!self || !path)
        return;
    _imagePath = *path;
    refresh();
    notify(QStringLiteral("Image associée au rayon avec succès."), true);
}
