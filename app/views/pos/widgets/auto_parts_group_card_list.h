#pragma once

#include <QList>
#include <QScrollArea>

#include "models/compatible_part_group.h"

class AutoPartsLookupState;
class QVBoxLayout;

// Part group cards in a scrolling column, 12 px apart. Cards carry buttons, so they are real
// widgets; only those scrolled near are built, a batch at a time, which keeps a list of
// hundreds of groups quick to show and to filter.
class AutoPartsGroupCardList : public QScrollArea {
    Q_OBJECT

public:
    explicit AutoPartsGroupCardList(AutoPartsLookupState& state, QWidget* parent = nullptr);

    // Rebuilds the cards of `groups`, keeping the scroll position; nothing when the cards would
    // show the same (a card's open fold, its focus and a dialog over it stay).
    void setGroups(const QList<CompatiblePartGroup>& groups);
    int builtCount() const { return _built; }
    static constexpr int batch = 12;

private:
    void buildMore(int count);
    void buildWhileNearEnd();
    QString drawnKeyOf(const QList<CompatiblePartGroup>& groups) const;

    AutoPartsLookupState& _state;
    QList<CompatiblePartGroup> _groups;
    QWidget* _content = nullptr;
    QVBoxLayout* _column = nullptr;
    int _built = 0;
    QString _drawnKey;
};
