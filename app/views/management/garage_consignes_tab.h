#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class GarageConsigneDelegate;
class GarageConsigneModel;
class GarageWorkshopPanel;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

// The core-charge deposits of the workshop panel: the figures of the held deposits, the
// creation button, the filter, one card per deposit, newest first, and the refund of a held
// one. The lists are the panel's; the filter lives as long as the panel.
class GarageConsignesTab : public QWidget {
    Q_OBJECT

public:
    explicit GarageConsignesTab(GarageWorkshopPanel& panel, QWidget* parent);

    QString filter() const { return _filter; }
    void setFilter(const QString& value);
    bool isEmptyShown() const;

    GarageConsigneModel* model() const { return _model; }
    GarageConsigneDelegate* delegate() const { return _delegate; }
    QListView* list() const { return _list; }

    void redraw();
    void openNewConsigne();
    void openRefund(const QString& depositId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshChips();
    void arrange(int width);

    GarageWorkshopPanel& _panel;
    QString _filter = QStringLiteral("held");
    int _mode = -1;
    QBoxLayout* _column = nullptr;
    QGridLayout* _summary = nullptr;
    QList<QWidget*> _pills;
    QPushButton* _create = nullptr;
    QLabel* _kpiHeldValue = nullptr;
    QLabel* _kpiWaiting = nullptr;
    QLabel* _kpiRefunded = nullptr;
    QList<QPushButton*> _chips;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    GarageConsigneModel* _model = nullptr;
    GarageConsigneDelegate* _delegate = nullptr;
};
