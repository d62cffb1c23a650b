#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "core/services/product_image_online_service_candidate.h"

// The candidates of the online image search, in rank order, with which one is selected. The
// dialog owns the list; the model only shows a copy of it.
class OnlineImageCandidateModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { thumbnailRole = Qt::UserRole + 1, sourceRole, isFirstRole, isSelectedRole };

    explicit OnlineImageCandidateModel(QObject* parent = nullptr);

    void setCandidates(const QList<OnlineImageCandidate>& candidates, int selected);
    void setSelected(int row);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // Repaints the tiles whose small picture finished loading.
    void onImageChanged(const QString& url);

    std::vector<OnlineImageCandidate> _candidates;
    int _selected = -1;
};

// A square tile: the small picture fitted, the source on a dark strip, the "Top" badge of the
// first tile and the check mark of the selected one.
class OnlineImageCandidateDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit OnlineImageCandidateDelegate(QWidget* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QWidget* _view;
};

// Three columns of square tiles that follow the view's width.
class OnlineImageCandidateGrid : public QListView {
    Q_OBJECT

public:
    explicit OnlineImageCandidateGrid(QWidget* parent = nullptr);
    int tileSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
