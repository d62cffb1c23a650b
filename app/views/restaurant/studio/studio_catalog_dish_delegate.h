#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>

// Draws a dish row of the catalogue tab (thumbnail with a camera mark, label, category and
// price, the badge chip, the wrapping badge pills) and turns taps on it into requests: a pill
// chooses a badge, the thumbnail asks for a photo.
class StudioCatalogDishDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kPillHeight = 40;

    struct Geometry {
        QRect thumbnail;
        QRect label;
        QRect subtitle;
        QRect badgeChip;
        QList<QRect> pills; // "Aucun", then the seven badges in order
        int height = 0;
    };

    explicit StudioCatalogDishDelegate(QObject* parent = nullptr);

    // Where everything of a row of `rect`'s width sits; the height follows the pills' lines.
    Geometry geometry(const QRect& rect, const QString& badgeKey) const;
    // The badge keys of the pills, "" for "Aucun".
    static const QStringList& pillKeys();
    static QString pillLabel(const QString& key);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void dropThumbnails() { _thumbnails.clear(); }
    // The width rows are laid out at: the list's viewport width.
    void setRowWidth(int width) { _rowWidth = width; }
    int rowHeight() const;

signals:
    // The tapped pill's key, "" for "Aucun".
    void pillTapped(qint64 productId, const QString& key);
    void thumbnailTapped(qint64 productId);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    QPixmap thumbnail(const QModelIndex& index, const QWidget* context) const;
    QFont pillFont() const;

    mutable QHash<QString, QPixmap> _thumbnails;
    int _rowWidth = 640;
};
