#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class ManagementContext;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class StockMovementsDelegate;
class StockMovementsModel;

// The station's stock journal in the management window: the 300 newest movements the window
// loaded, narrowed by a search and a movement type, the count and totals of what is listed,
// and the shortcuts to the stock dialogs. It writes nothing itself; after a dialog recorded
// something it asks the window for a reload.
class StockMovementsTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideWidth = 1300;

    explicit StockMovementsTab(ManagementContext& context, QWidget* parent = nullptr);
    ~StockMovementsTab() override;

    QString searchText() const { return _query; }
    QString typeFilter() const { return _typeFilter; }
    void setSearchText(const QString& text);
    void setTypeFilter(const QString& key);

    // The actions (public so that tests reach them).
    void openStockEntry();
    void openStockExit();
    void openTransfer();
    void openWarehouses();

    // Reading, for tests.
    StockMovementsModel* model() const { return _model; }
    QListView* list() const { return _list; }
    // The three figures' values: count, total in, total out.
    QStringList figureTexts() const { return _figures; }
    bool isEmptyShown() const;
    bool areButtonsOnOneLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar(QVBoxLayout* column);
    QPushButton* toolbarButton(const QString& name, const QString& text, const QString& icon, const QColor& colour);
    bool passGate(const QString& title, const QString& message);
    QWidget* dialogParent();
    void sayUnavailable();
    void redraw();
    void placeButtons(bool wide);

    ManagementContext& _context;
    QString _query;
    QString _typeFilter = QStringLiteral("ALL");
    QStringList _figures;

    QHBoxLayout* _topRow = nullptr;
    QLineEdit* _search = nullptr;
    QComboBox* _types = nullptr;
    QWidget* _buttons = nullptr;
    QScrollArea* _buttonScroll = nullptr;
    QVBoxLayout* _figuresHolder = nullptr;
    QWidget* _strip = nullptr;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    QWidget* _empty = nullptr;
    StockMovementsModel* _model = nullptr;
    StockMovementsDelegate* _delegate = nullptr;
    bool _wide = true;
};
