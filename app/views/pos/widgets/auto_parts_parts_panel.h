#pragma once

#include <QWidget>

#include <optional>

#include "views/widgets/deferred_redraw.h"

class AutoPartsGroupCardList;
class AutoPartsLookupState;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The parts panel of the active vehicle: category, text and stock filters over its part groups,
// one card per group with its references, matched articles and actions; the prompt to pick a
// vehicle while none is active.
class AutoPartsPartsPanel : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsPartsPanel(AutoPartsLookupState& state, QWidget* parent = nullptr);

    // Asks the parts service for `query` (the filter's text when none) and puts the groups it
    // finds that are not listed yet at the top of the vehicle's list.
    void searchOnline(const std::optional<QString>& query = std::nullopt);

    // Where the panel is narrow enough for its short "Réf." button.
    static constexpr int narrowWidth = 540;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    void redraw();
    void updateSearchButton();

    AutoPartsLookupState& _state;
    DeferredRedraw _redraw;
    QStackedWidget* _pages = nullptr;
    QLineEdit* _filter = nullptr;
    QPushButton* _searchButton = nullptr;
    QPushButton* _stockToggle = nullptr;
    QHBoxLayout* _chipRow = nullptr;
    QStackedWidget* _body = nullptr;
    AutoPartsGroupCardList* _list = nullptr;
    QLabel* _emptyText = nullptr;
    QPushButton* _widenButton = nullptr;
};
