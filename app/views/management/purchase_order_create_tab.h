/*
 * Declares the page that prepares a new order, with one model for the search hits and another for
 * the draft lines behind its two list views. The order itself stays in the dialog, which the tab
 * reaches through a reference; the accessors hand out the tab's own controls and the texts it
 * shows.
 */
#pragma once

#include <QList>
#include <QWidget>

#include "models/product.h"

class ButtonProgressRing;
class DialogKeyboard;
class PurchaseOrderDialog;
class PurchaseOrderDraftDelegate;
class PurchaseOrderDraftModel;
class PurchaseOrderMatchesModel;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// The tab "Nouveau Bon de Commande": supplier, low-stock fill, product search, the draft lines,
// the totals and the two save buttons. It shows the dialog's draft and hands every change to
// the dialog.
class PurchaseOrderCreateTab : public QWidget {
    Q_OBJECT

public:
    PurchaseOrderCreateTab(PurchaseOrderDialog& dialog, DialogKeyboard* keyboard, QWidget* parent);

    QComboBox* supplierList() const { return _supplier; }
    QPushButton* autoFillButton() const { return _autoFill; }
    QLineEdit* searchField() const { return _search; }
    QListView* matchesList() const { return _matches; }
    QListView* draftList() const { return _draftList; }
    QPushButton* saveDraftButton() const { return _saveDraft; }
    QPushButton* sendButton() const { return _send; }
    QString totalHtText() const;
    QString totalTtcText() const;
    bool isEmptyShown() const;
    // The dialog's done() passes this list to the keyboard's releaseLater() when it closes.
    QList<QLineEdit*> keyboardFields() const;
    // The products the search shows now.
    QList<Product> matches() const;
    void pickMatch(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void refreshMatches();
    void fillSuppliers();

    // Must not be used in a destructor of this tab: Qt deletes child widgets from the dialog's
    // base class, after the dialog's own members are gone.
    PurchaseOrderDialog& _dialog;
    // Borrowed from the dialog, which creates it before this tab and still uses it while closing.
    DialogKeyboard* _keyboard;
    QBoxLayout* _topRow = nullptr;
    QComboBox* _supplier = nullptr;
    QPushButton* _autoFill = nullptr;
    QLineEdit* _search = nullptr;
    QListView* _matches = nullptr;
    PurchaseOrderMatchesModel* _matchesModel = nullptr;
    QStackedWidget* _body = nullptr;
    QListView* _draftList = nullptr;
    QWidget* _empty = nullptr;
    PurchaseOrderDraftModel* _draftModel = nullptr;
    PurchaseOrderDraftDelegate* _draftDelegate = nullptr;
    QLabel* _totalHt = nullptr;
    QLabel* _totalTtc = nullptr;
    QPushButton* _saveDraft = nullptr;
    QPushButton* _send = nullptr;
    ButtonProgressRing* _ring = nullptr;
};
