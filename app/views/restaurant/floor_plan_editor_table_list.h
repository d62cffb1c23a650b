#pragma once

#include <optional>

#include <QListView>
#include <QPersistentModelIndex>

#include "models/restaurant_table.h"
#include "views/restaurant/floor_plan_editor_table_delegate.h"
#include "views/restaurant/floor_plan_editor_table_model.h"

// The table cards of the floor and table editor: one column, two from 820 wide, compact under
// 400, each card 112 high with 12 between rows and 14 between columns. Only the cards on
// screen are drawn, however many tables the floor holds.
//
// A tap on a button of a card reports it; a tap on the card's body asks to edit the table.
// The keyboard moves between cards with the arrows, walks the buttons of the current card with
// Tab (then the next card's), and Enter or Space runs the button it stands on, or edits the
// table from the card itself. A refill keeps the current card and the scroll position.
// UI thread only.
class FloorPlanEditorTableList : public QListView {
    Q_OBJECT

public:
    using Part = FloorPlanEditorTableDelegate::Part;

    static constexpr int kTwoColumnsWidth = 820;
    static constexpr int kCompactWidth = 400;

    explicit FloorPlanEditorTableList(QWidget* parent = nullptr);

    void setRows(QList<FloorPlanEditorTableModel::Row> rows);
    FloorPlanEditorTableModel* tableModel() const { return _model; }

    int columns() const { return _columns; }
    bool isCompact() const { return _compact; }
    // The button the keyboard stands on in the current card; `none` for the card itself.
    Part currentPart() const { return _currentPart; }
    void setCurrentPart(Part part);
    // The button held down, on the card of row `pressedRow()`.
    Part pressedPart() const { return _pressedPart; }
    int pressedRow() const { return _pressedRow.isValid() ? _pressedRow.row() : -1; }

    // Where a part of a row's card lies in the viewport (the card itself for `none`).
    QRect partRect(int row, Part part) const;

signals:
    // A tap, Enter or Space on a card: `part` is the button, `edit` for the card's body.
    void partTriggered(const RestaurantTable& table, FloorPlanEditorTableDelegate::Part part);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void relayout();
    // The part under `point` of the card of `index`, none when `point` falls between cards.
    std::optional<Part> partUnder(const QModelIndex& index, const QPoint& point) const;
    void trigger(int row, Part part);

    FloorPlanEditorTableModel* _model = nullptr;
    int _columns = 1;
    bool _compact = false;
    Part _currentPart = Part::none;
    Part _pressedPart = Part::none;
    QPersistentModelIndex _pressedRow;
};
