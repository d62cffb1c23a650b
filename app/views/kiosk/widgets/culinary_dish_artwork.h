#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class ProductImageWidget;

// The picture of a dish or a promotion on the kiosk and in the studio: the picture itself,
// cover-fitted and clipped, or, without one or when it cannot be shown, the placeholder of
// CulinaryDishPlaceholder. Holds no state beyond its inputs.
class CulinaryDishArtwork : public QWidget {
    Q_OBJECT

public:
    struct Options {
        std::optional<QString> imagePath;
        QString title;
        std::optional<QString> category;
        std::optional<QColor> accentColor;
        double borderRadius = 14;
        bool compact = false;
    };

    explicit CulinaryDishArtwork(Options options, QWidget* parent = nullptr);

    const Options& options() const { return _options; }
    // Whether a picture is asked for (a path that is not blank); the placeholder alone otherwise.
    bool usesPicture() const { return _image != nullptr; }

    QSize sizeHint() const override;

    // The first letters of the title's first two words, or up to three letters of a single
    // word, in capitals; "MENU" when the title has no word.
    static QString extractMonogram(const QString& title);

private:
    Options _options;
    ProductImageWidget* _image = nullptr;
};
