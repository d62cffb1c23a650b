#pragma once

#include <QList>
#include <QWidget>

class BomRecipeAndWastePanel;
class QListView;
class QPushButton;
class QStackedWidget;
class RecipesWasteKpiPill;
class WasteLogDelegate;
class WasteLogModel;

// The "Pertes & Casse" tab: the count and cost of the losses shown, the reason filter, one
// card per declared loss and the declaration dialog.
class RecipesWasteWasteTab : public QWidget {
    Q_OBJECT

public:
    RecipesWasteWasteTab(BomRecipeAndWastePanel& panel, QWidget* parent);

    // "all" or one of the five reason codes.
    void setReasonFilter(const QString& reason);
    QString reasonFilter() const { return _reason; }
    void openDeclareWasteDialog();

    // Reading, for tests.
    WasteLogModel* model() const { return _model; }
    bool isEmptyShown() const;
    QString pillValue(int index) const;

private:
    void redraw();

    BomRecipeAndWastePanel& _panel;
    QString _reason = QStringLiteral("all");
    QList<RecipesWasteKpiPill*> _pills;
    QPushButton* _declare = nullptr;
    QList<QPushButton*> _chips;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    QWidget* _empty = nullptr;
    WasteLogModel* _model = nullptr;
    WasteLogDelegate* _delegate = nullptr;
};
