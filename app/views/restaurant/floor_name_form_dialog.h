#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QSize>
#include <QString>

#include "models/floor.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLineEdit;
class QPushButton;
class RestaurantProvider;

// The one form that names a floor, for every entry that creates one (the floor and table
// editor, the floor plan's rail and its narrow strip) and for the editor's renaming: a title,
// one text field and an action, with the texts and the width each entry gives. It hands back
// the typed name trimmed, never an empty one (the action does nothing on a blank field).
// UI thread only.
class FloorNameFormDialog : public PosDialogShell {
    Q_OBJECT

public:
    struct Texts {
        QString title;
        QString fieldLabel;   // the caption over the field; none when empty
        QString hint;         // the field's placeholder; none when empty
        QString initialValue;
        QString actionLabel;
        QString actionIcon;   // a name of the icon font's table
        QColor actionColour;
        // The form's width on a window of the given size; the editor's rule when not given.
        std::function<int(QSize)> widthFor;
    };

    FloorNameFormDialog(const Texts& texts, QWidget* parent = nullptr);

    // Shows the form over `parent` until it closes; the trimmed name, or none when cancelled.
    static std::optional<QString> ask(QWidget* parent, const Texts& texts);

    // The one creation of a floor: the form asks for its name, then the floor is saved after
    // the others (broadcast by the restaurant state) and selected, and the form closes. A
    // failed save is said and keeps the form open, the name kept for another try. The created
    // floor, or none when cancelled.
    static std::optional<Floor> createFloor(QWidget* parent, RestaurantProvider& restaurant, const Texts& texts);
    // The floor a typed name creates: a new "floor_" id, the trimmed name, placed after the
    // `floorCount` floors there are, on the default 1200 × 800 grid, no colour, active.
    static Floor floorNamed(const QString& typedName, int floorCount);

    // The editor's rule: width 300..520 from the window less 32; height at most the larger of
    // the window less 32 and 240.
    static QSize contentSizeFor(QSize window);

    QLineEdit* nameField() const { return _nameCtrl; }
    std::optional<QString> name() const { return _result; }

    // The action: the trimmed text when it is not blank, then the form closes (once the name
    // is taken, when a taker is set).
    void submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs on a non-blank name before the form closes; false keeps the form open.
    std::function<bool(const QString&)> _taker;
    QLineEdit* _nameCtrl = nullptr;
    QPushButton* _action = nullptr;
    DialogKeyboard* _keyboard = nullptr;
    std::optional<QString> _result;
    bool _submittedThisTurn = false;
};
