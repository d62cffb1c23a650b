#pragma once

#include <optional>

#include <QColor>
#include <QSize>
#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLineEdit;
class QPushButton;

// The small form that asks the floor and table editor for a floor's name, to create a floor or
// to rename one: a title, one text field and an action. It returns the typed name trimmed,
// never an empty one (the action does nothing on a blank field), and writes nothing itself.
// UI thread only.
class FloorNameFormDialog : public PosDialogShell {
    Q_OBJECT

public:
    struct Texts {
        QString title;
        QString fieldLabel;
        QString initialValue;
        QString actionLabel;
        QString actionIcon; // a name of the icon font's table
        QColor actionColour;
    };

    FloorNameFormDialog(const Texts& texts, QWidget* parent = nullptr);

    // Shows the form over `parent` until it closes; the trimmed name, or none when cancelled.
    static std::optional<QString> ask(QWidget* parent, const Texts& texts);

    // Width 300..520 from the window less 32; height at most the larger of the window less 32
    // and 240.
    static QSize contentSizeFor(QSize window);

    QLineEdit* nameField() const { return _nameCtrl; }
    std::optional<QString> name() const { return _result; }

    // The action: the trimmed text when it is not blank, then the form closes.
    void submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* _nameCtrl = nullptr;
    QPushButton* _action = nullptr;
    DialogKeyboard* _keyboard = nullptr;
    std::optional<QString> _result;
};
