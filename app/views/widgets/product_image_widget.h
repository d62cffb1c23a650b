#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "utils/material_icons.h"

class QPainter;
class QTimer;

// The picture of a product or a category, or, when there is none or it cannot be read, a
// fallback tile with the item's initials or an icon, so that a list never shows a broken
// picture. Pictures come from ProductImageSource (which decides what may be read and caches
// the decoded result); the widget keeps no picture of its own.
//
// The static painters draw the same three looks inside any rectangle, for the delegates of
// the product and category grids.
class ProductImageWidget : public QWidget {
    Q_OBJECT

public:
    struct Options {
        std::optional<QString> imagePath;
        std::optional<double> width;
        std::optional<double> height;
        double radius = 8;
        QString fallbackLabel;
        IconGlyph fallbackIcon = MaterialIcons::named(QStringLiteral("inventory_2"));
    };

    explicit ProductImageWidget(Options options, QWidget* parent = nullptr);

    // Shown instead of the standard fallback tile; the widget takes ownership.
    void setPlaceholder(QWidget* placeholder);
    void setOptions(const Options& options);
    const Options& options() const { return _options; }

    enum class Look { picture, loading, fallback, placeholder };
    // What the widget draws now.
    Look look() const;

    QSize sizeHint() const override;

    // The fallback text: the first character of a one-character label, else its first two,
    // upper-cased; empty without a label.
    static QString initialsOf(const QString& label);
    // The icon size of the fallback: 18 when a height below 40 is given, else 26.
    static int fallbackIconSize(std::optional<double> givenHeight);

    static void paintCover(QPainter& painter, const QRectF& rect, const QPixmap& picture, double radius);
    static void paintFallback(QPainter& painter, const QRectF& rect, double radius, const QString& label,
                              const IconGlyph& icon, std::optional<double> givenHeight, const QWidget* context);
    static void paintLoading(QPainter& painter, const QRectF& rect, double radius, int angle, const QWidget* context);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    Options _options;
    QPointer<QWidget> _placeholder;
    QTimer* _spinner = nullptr;
    int _angle = 0;
};
