#pragma once

#include <QFont>

#include <QAbstractButton>
#include <QScrollArea>

#include <optional>

#include "models/restaurant_visual_identity.h"
#include "views/kiosk/kiosk_palette.h"

class QBoxLayout;
class QVariantAnimation;

// One category of the kiosk menu: a rail item (accent bar, icon tile, name on two lines) or a
// top-bar pill (icon and name). The selected look fades in over 180 ms.
class KioskCategoryButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Shape { railItem, pill };

    KioskCategoryButton(const QString& category, Shape shape, QWidget* parent = nullptr);

    QString category() const { return _category; }
    bool isSelected() const { return _selected; }
    void setLook(const IconGlyph& icon, const KioskPalette& palette, double namePixelSize);
    void setSelected(bool selected, bool animate);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return _shape == Shape::railItem; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _category;
    Shape _shape;
    IconGlyph _icon;
    KioskPalette _palette;
    double _namePixelSize = 13;
    bool _selected = false;
    double _selectedness = 0;
    QVariantAnimation* _fade = nullptr;
};

// The kiosk's category chooser: the left rail ("kiosk_left_category_rail") or the top bar of
// pills ("kiosk_top_category_bar"), scrolling when the categories do not fit.
class KioskCategoryBar : public QScrollArea {
    Q_OBJECT

public:
    enum class Kind { leftRail, topTabs };

    KioskCategoryBar(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return _kind; }
    // Rebuilds the buttons when the categories change; otherwise only their looks.
    void show(const QList<QString>& categories, const std::optional<QString>& selected,
              const RestaurantVisualIdentity& identity, const KioskPalette& palette, double screenWidth);
    QList<KioskCategoryButton*> buttons() const { return _buttons; }

    // The rail's width for a screen width; the rail item's name size.
    static int railWidthFor(double screenWidth);
    static double railNamePixelSize(double screenWidth);
    // The rail name's font: its size, or a smaller one (down to 10.5 px) when one of its words
    // is wider than `width`.
    static QFont railNameFont(const QString& name, double pixelSize, bool bold, double width);

signals:
    void categoryChosen(const QString& category);

private:
    Kind _kind;
    QWidget* _content = nullptr;
    QBoxLayout* _layout = nullptr;
    QList<QString> _categories;
    QList<KioskCategoryButton*> _buttons;
    KioskPalette _palette;
};
