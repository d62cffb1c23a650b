#pragma once

#include <optional>

#include <QString>
#include <QWidget>

class ProductImageWidget;
class QLabel;
class QLineEdit;
class QPushButton;

// The photo row of the product forms: the preview, a title and help line, and the picture
// actions (a file of this station, the online search, a web address, and removal while a
// picture is set). It holds the form's image path only to draw it; every change is reported
// through imagePathChanged and the form sets it back.
class ProductFormPhotoRow : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString title = QStringLiteral("Photo / Vignette tactile");
        QString help = QStringLiteral("Attribuez une photo pour afficher le produit sur la grille de vente.");
        QString file = QStringLiteral("Fichier...");
        QString online = QStringLiteral("En ligne...");
        QString web = QStringLiteral("Lien Web");
        QString remove = QStringLiteral("Supprimer");
        // Shown on the preview while the name is empty.
        QString emptyName = QStringLiteral("Art");
        int previewSize = 100;
    };

    explicit ProductFormPhotoRow(Texts texts, QWidget* parent = nullptr);

    std::optional<QString> imagePath() const { return _imagePath; }
    void setImagePath(const std::optional<QString>& path);
    void setName(const QString& name);
    // The form's fields the online search reads its query and barcode from.
    void setSearchFields(QLineEdit* name, QLineEdit* reference, QLineEdit* barcode);

signals:
    void imagePathChanged(const std::optional<QString>& path);
    // Messages for the form's message bar: green (success) or red (failure).
    void message(const QString& text, bool success, int milliseconds);

private:
    void pickFile();
    void enterWebAddress();
    void searchOnline();
    void refresh();

    Texts _texts;
    std::optional<QString> _imagePath;
    QString _name;
    ProductImageWidget* _preview = nullptr;
    QPushButton* _remove = nullptr;
    QLineEdit* _nameField = nullptr;
    QLineEdit* _referenceField = nullptr;
    QLineEdit* _barcodeField = nullptr;
};
