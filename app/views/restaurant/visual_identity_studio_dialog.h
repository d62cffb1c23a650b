#pragma once

#include <QDialog>

class VisualIdentityStudioState;

// The visual identity studio: the venue's branding for the kiosk and the calling board,
// edited on a draft beside a live preview, stored and spread to the other screens on request.
// It asks no right of its own: its openers do.
class VisualIdentityStudioDialog : public QDialog {
    Q_OBJECT

public:
    VisualIdentityStudioDialog(int initialTabIndex, QWidget* parent);
    ~VisualIdentityStudioDialog() override;

    // Shows the studio modally over `context`'s window; returns when it closes.
    static void show(QWidget* context, int initialTabIndex = 0);

    VisualIdentityStudioState& state() const { return *_state; }

private:
    VisualIdentityStudioState* _state = nullptr;
};
