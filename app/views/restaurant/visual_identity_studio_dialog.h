#pragma once

#include <QDialog>
#include <QPointer>

class QFrame;
class QStackedWidget;
class QTabBar;
class StudioFrameHeader;
class StudioKioskTestPage;
class StudioPreviewPanel;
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

    // From this width on the live preview stands beside the tabs.
    static constexpr int kPreviewMinWidth = 980;
    static constexpr int kPreviewWidth = 372;

    // Stores the draft; then either confirms and closes, or opens the kiosk over the studio.
    void saveAll(bool openKiosk);
    // The kiosk opened by "Tester la Borne", while it is shown.
    StudioKioskTestPage* kioskTestPage() const;
    bool isPreviewShown() const;

    void done(int code) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTabs(QWidget* body);
    void placePreview();
    void openKioskTest();

    VisualIdentityStudioState* _state = nullptr;
    StudioFrameHeader* _header = nullptr;
    QTabBar* _tabBar = nullptr;
    QStackedWidget* _tabs = nullptr;
    QFrame* _divider = nullptr;
    StudioPreviewPanel* _preview = nullptr;
    QPointer<QWidget> _kioskPage;
};
