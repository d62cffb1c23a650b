#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStyledItemDelegate>

#include <optional>

// The category tiles of the categories-first display (categories, sub-categories and
// sub-sub-categories, with the back tile first at the deeper levels), as a table model over a
// list of tiles, painted by ProductGridTileDelegate.
class ProductGridTileModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Tile {
        bool isBack = false;
        QString name;
        QString subtitle; // the back tile's
        QColor colour;
        int count = 0;
        std::optional<QString> photoPath;
    };
    enum Role { TileIndexRole = Qt::UserRole + 1 };

    explicit ProductGridTileModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setTiles(const QList<Tile>& tiles);
    QList<Tile> tiles() const { return _tiles; }
    void setColumns(int columns);
    int columns() const { return _columns; }
    const Tile* tileAt(const QModelIndex& index) const;
    QModelIndex indexOfTile(int tile) const;

    // Whether a photo path gives the photo body: http(s) and assets always, a local file only
    // when it exists.
    static bool hasResolvableCategoryPhoto(const std::optional<QString>& photoPath);

private:
    QList<Tile> _tiles;
    int _columns = 2;
};

class ProductGridTileDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // `themeContext` is the widget whose palette tells the theme.
    ProductGridTileDelegate(double spacing, const QWidget* themeContext, QObject* parent = nullptr);
    void setSpacing(double spacing) { _spacing = spacing; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    double _spacing;
    const QWidget* _themeContext;
};
