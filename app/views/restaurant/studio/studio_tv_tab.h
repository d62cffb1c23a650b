#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class ToggleSwitch;
class VisualIdentityStudioState;
struct ModifierGroup;

// The studio's "Écran TV Appel" tab: the modifier groups and the calling board. It edits the
// studio's state only.
class StudioTvTab : public QWidget {
    Q_OBJECT

public:
    explicit StudioTvTab(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    ToggleSwitch* brandSwitch() const { return _brandSwitch; }
    QPushButton* newGroupButton() const { return _newGroup; }
    // The last failure of a modifier write, empty when none.
    QString errorText() const;
    // The card of a group on screen, null when none.
    QWidget* groupCard(const QString& groupId) const;

private:
    void redrawGroups();
    QWidget* groupCard(const ModifierGroup& group, QWidget* parent);
    QWidget* optionChip(const ModifierGroup& group, int index, QWidget* parent);
    void showError(const QString& text);

    VisualIdentityStudioState& _state;
    ToggleSwitch* _brandSwitch = nullptr;
    QLabel* _groupsHeader = nullptr;
    QPushButton* _newGroup = nullptr;
    QLabel* _error = nullptr;
    QWidget* _groups = nullptr;
    QVBoxLayout* _groupsColumn = nullptr;
};
