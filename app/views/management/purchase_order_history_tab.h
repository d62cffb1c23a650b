#pragma once

#include <QList>
#include <QWidget>

class PurchaseOrderDialog;
class PurchaseOrderHistoryDelegate;
class PurchaseOrderHistoryModel;
class QListView;
class QPushButton;
class QStackedWidget;

// The tab "Historique Commandes": the status chips, the order cards and their actions. It
// shows the dialog's state and hands every action to the dialog.
class PurchaseOrderHistoryTab : public QWidget {
    Q_OBJECT

public:
    PurchaseOrderHistoryTab(PurchaseOrderDialog& dialog, QWidget* parent);

    QListView* list() const { return _list; }
    PurchaseOrderHistoryModel* model() const { return _model; }
    PurchaseOrderHistoryDelegate* delegate() const { return _delegate; }
    bool isEmptyShown() const;
    QList<QPushButton*> chips() const { return _chips; }

private:
    void redraw();

    PurchaseOrderDialog& _dialog;
    QList<QPushButton*> _chips;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    QWidget* _empty = nullptr;
    PurchaseOrderHistoryModel* _model = nullptr;
    PurchaseOrderHistoryDelegate* _delegate = nullptr;
};
