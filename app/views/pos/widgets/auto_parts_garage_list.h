#pragma once

#include <QVariantMap>
#include <QWidget>

#include "views/widgets/deferred_redraw.h"

class AutoPartsLookupState;
class QLineEdit;
class QVBoxLayout;

// The recent customer vehicles of the VIN tab: a search over them and a card per vehicle (at
// most eight) that makes it active again or removes it from the history.
class AutoPartsGarageList : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsGarageList(AutoPartsLookupState& state, QWidget* parent = nullptr);

    static constexpr int shownVehicles = 8;
    QLineEdit* searchField() const { return _search; }

private:
    void redraw();
    QWidget* buildCard(const QVariantMap& row);
    void activate(const QVariantMap& row);
    void remove(qint64 id);

    AutoPartsLookupState& _state;
    DeferredRedraw _redraw;
    QLineEdit* _search = nullptr;
    QWidget* _cards = nullptr;
    QVBoxLayout* _cardColumn = nullptr;
    QList<QVariantMap> _drawnRows;
    std::optional<QString> _drawnKey;
};
