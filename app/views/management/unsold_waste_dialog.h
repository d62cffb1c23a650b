#pragma once

#include <optional>

#include <QList>

#include "models/product.h"
#include "views/management/bakery_dialog.h"

class PosDatabase;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class UnsoldWasteDelegate;
class UnsoldWasteModel;

// The end-of-day shortcut: the quantities left unsold, product by product, each written at once
// as an "invendu" waste record that lowers the stock. It closes accepted with the number of
// records written. The records are written one after the other; when one fails, those before
// it stay written and the dialog says so.
class UnsoldWasteDialog : public BakeryDialog {
    Q_OBJECT

public:
    UnsoldWasteDialog(const QList<Product>& products, const QString& operatorName, qint64 warehouseId, PosDatabase& database,
                      QWidget* parent);

    int writtenCount() const { return _written; }
    UnsoldWasteModel* model() const { return _model; }
    UnsoldWasteDelegate* delegate() const { return _delegate; }
    QListView* list() const { return _list; }
    QLineEdit* searchField() const { return _search; }
    QLineEdit* notesField() const { return _notes; }
    QString summaryText() const;
    QString costText() const;
    bool isEmptyShown() const;

protected:
    QList<QLineEdit*> fields() const override;
    void lockControls(bool locked) override;
    void confirm() override;

private:
    void buildBody(const QList<Product>& products);
    void refreshSummary();
    void refreshBody();

    PosDatabase& _database;
    QString _operatorName;
    qint64 _warehouseId;
    int _written = 0;
    UnsoldWasteModel* _model = nullptr;
    UnsoldWasteDelegate* _delegate = nullptr;
    QLineEdit* _search = nullptr;
    QStackedWidget* _rows = nullptr;
    QListView* _list = nullptr;
    QLabel* _summary = nullptr;
    QLabel* _cost = nullptr;
    QLineEdit* _notes = nullptr;
};
