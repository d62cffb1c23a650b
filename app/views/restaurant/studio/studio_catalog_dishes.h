#pragma once

#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class StudioCatalogDishDelegate;
class StudioCatalogDishModel;
class VisualIdentityStudioState;

// The dish part of the catalogue tab: the badge header with the search, the category chips,
// the rows of the matching dishes and the paging footer. The search, the chip and the count
// live in the studio's state; badges go to the draft; a thumbnail starts the photo import.
class StudioCatalogDishSection : public QWidget {
    Q_OBJECT

public:
    StudioCatalogDishSection(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return _search; }
    QListView* list() const { return _list; }
    StudioCatalogDishModel* model() const { return _model; }
    StudioCatalogDishDelegate* delegate() const { return _delegate; }
    QLabel* headerLabel() const { return _title; }
    QLabel* counterLabel() const { return _counter; }
    QPushButton* moreButton() const { return _more; }
    QPushButton* allButton() const { return _all; }
    QWidget* emptyBox() const { return _empty; }
    QWidget* footer() const { return _footer; }
    QLabel* errorLabel() const { return _error; }
    QPushButton* chip(const QString& category) const; // "" for "Toutes les catégories"

    // A badge pill of a dish: "" removes its badge; the selected badge again removes it too.
    void chooseBadge(qint64 productId, const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void redrawChips();
    void placeSearch();
    void fitList();

    VisualIdentityStudioState& _state;
    QGridLayout* _head = nullptr;
    QWidget* _headTexts = nullptr;
    QLabel* _title = nullptr;
    QLineEdit* _search = nullptr;
    QAction* _clear = nullptr;
    QWidget* _chips = nullptr;
    QHBoxLayout* _chipRow = nullptr;
    QListView* _list = nullptr;
    StudioCatalogDishModel* _model = nullptr;
    StudioCatalogDishDelegate* _delegate = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _footer = nullptr;
    QLabel* _error = nullptr;
    QLabel* _counter = nullptr;
    QPushButton* _more = nullptr;
    QPushButton* _all = nullptr;
    bool _wide = true;
    int _matching = 0;
};
