#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>

#include "views/management/management_nav.h"

class ManagementContext;
class ManagementHeader;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class ShiftFittedLabel;
class VirtualKeyboard;

// The back office of a till: one large modal window whose tabs (sales documents, articles and
// stock, customers, suppliers) all read the lists the window loads at once, with the active
// warehouse in its header, a manual refresh that also pulls the ERP, and a banner naming the
// lists that could not be read. The data and the gates passed live in its ManagementContext.
//
// UI thread only. Loads run on workers; what ends after the window closed goes nowhere.
class ManagementDialog : public QDialog {
    Q_OBJECT

public:
    // How the window sits on a screen (or app window) of a given size.
    struct Layout {
        bool compactScreen = false;
        int marginX = 24;
        int marginY = 20;
        QSize window;
        bool sideColumn = true; // else the strip of chips under the header
        int columnWidth = 254;
        bool narrowHeader = false;
        bool lowHeader = false;
    };
    static Layout layoutFor(QSize screen, int keyboardInset = 0);

    explicit ManagementDialog(int initialTab, QWidget* parent = nullptr);
    ~ManagementDialog() override;

    // The tabs listed, in their order of the navigation.
    static QList<ManagementTabEntry> tabEntries();

    // Switches to a tab after its gate (reports: the cost permission; sessions: the report
    // permissions). Refused, or the window closed meanwhile: the shown tab stays.
    void selectTab(int tabIndex);
    // Reload, ERP pull when the link is on, reload.
    void handleManualRefresh();
    // The warehouse screen behind its gate.
    void openWarehouseDialog();
    // Fits the window to what it is shown over again (after that changed size).
    void fitToWindow();

    int selectedTab() const { return _selectedTab; }
    bool isErpSyncing() const { return _erpSyncing; }
    ManagementContext& context() const { return *_context; }
    ManagementNav* nav() const { return _nav; }
    ManagementHeader* header() const { return _header; }
    const Layout& currentLayout() const { return _layout; }
    // The tab's content once it has been shown, else null.
    QWidget* tabWidget(int tabIndex) const { return _tabs.value(tabIndex); }
    bool isProgressShown() const;
    bool isBannerShown() const;
    QString bannerText() const;
    QPushButton* retryButton() const { return _retry; }

signals:
    // The manual refresh has ended (both reloads done, the ERP pull given up or finished).
    void manualRefreshFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildFrame();
    void applyLayout(const Layout& layout);
    void refreshStatus();
    void refreshCounts();
    void showTab(int tabIndex);
    QWidget* buildTab(int tabIndex);
    void afterFirstReload(bool secondWait);
    void pullErp();
    void endErpPull();
    QSize hostSize() const;
    int keyboardInset() const;

    ManagementContext* _context = nullptr;
    int _selectedTab = 0;
    bool _erpSyncing = false;
    bool _refreshRunning = false;
    Layout _layout;
    bool _layoutApplied = false;
    ManagementHeader* _header = nullptr;
    ManagementNav* _nav = nullptr;
    QVBoxLayout* _stripSlot = nullptr;
    QHBoxLayout* _bodyRow = nullptr;
    QFrame* _divider = nullptr;
    QStackedWidget* _content = nullptr;
    QWidget* _progressPage = nullptr;
    QWidget* _mainPage = nullptr;
    QFrame* _banner = nullptr;
    ShiftFittedLabel* _bannerText = nullptr;
    QPushButton* _retry = nullptr;
    QStackedWidget* _tabStack = nullptr;
    QWidget* _emptyTab = nullptr;
    QHash<int, QWidget*> _tabs;
    VirtualKeyboard* _keyboardPanel = nullptr;
    QMetaObject::Connection _settingsConnection;
};
