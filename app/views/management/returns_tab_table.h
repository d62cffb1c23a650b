#pragma once

#include <QWidget>

class QLabel;
class QListView;
class QStackedWidget;
class ReturnsTabDelegate;
class ReturnsTabModel;

// The table of the returns tab: its header line over the rows, both at least the table's
// minimum width and scrolled sideways together (scrollbar always shown) when the tab is
// narrower, and the return icon with a sentence in their place when no row is shown.
class ReturnsTabTable : public QWidget {
    Q_OBJECT

public:
    ReturnsTabTable(ReturnsTabModel* model, QWidget* parent = nullptr);

    QListView* list() const { return _list; }
    ReturnsTabDelegate* delegate() const { return _delegate; }
    // The sentence shown when there are no rows, or none to show the rows.
    void showEmpty(const QString& sentence);
    void showRows();
    bool isEmptyShown() const;
    QString emptyText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Header;
    Header* _header = nullptr;
    QStackedWidget* _stack = nullptr;
    QListView* _list = nullptr;
    QWidget* _empty = nullptr;
    QLabel* _emptyText = nullptr;
    ReturnsTabDelegate* _delegate = nullptr;
};
