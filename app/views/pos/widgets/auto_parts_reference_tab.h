#pragma once

#include <QList>
#include <QWidget>

#include "models/compatible_part_group.h"
#include "views/widgets/deferred_redraw.h"

class AutoPartsGroupCardList;
class AutoPartsLookupState;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The third tab: a part looked up directly by its reference or its name, with or without an
// identified vehicle.
class AutoPartsReferenceTab : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsReferenceTab(AutoPartsLookupState& state, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return _field; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSearchBar();
    QWidget* buildQuickAccess();
    QWidget* buildBody();
    void redraw();

    AutoPartsLookupState& _state;
    DeferredRedraw _redraw;
    QLineEdit* _field = nullptr;
    QPushButton* _searchButton = nullptr;
    QStackedWidget* _body = nullptr;
    AutoPartsGroupCardList* _list = nullptr;
};
