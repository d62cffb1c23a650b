#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "views/setup/setup_wizard_state.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class SetupHardwareStep;
class SetupServerStep;
class SetupStoreStep;
class SetupSummaryStep;
class VirtualKeyboardProvider;

// The first-run setup wizard: a card centred in the window with the header, the step bar,
// the current step and the bottom navigation. Enter moves on (the step's check runs first) and
// runs the finish on the summary; Escape goes back. Nothing is saved before the summary's
// button, except what the state says (LAN HTTP switch, recovery code).
//
// Built by the root view, it finds its state holders above it (RootHolders, AuthProvider).
// UI thread only.
class SetupWizardScreen : public QWidget {
    Q_OBJECT

public:
    explicit SetupWizardScreen(QWidget* parent = nullptr);
    SetupWizardScreen(SetupWizardServices services, QWidget* parent);
    ~SetupWizardScreen() override;

    // Null when no state holders were found above the screen.
    SetupWizardState* state() const { return _state.get(); }
    QWidget* card() const { return _card; }

    static constexpr int kNarrowWidth = 600;
    static constexpr int kShortHeight = 500;
    static constexpr int kMaxCardWidth = 960;
    static constexpr int kMaxCardHeight = 740;
    static constexpr int kMaxCardHeightWithKeyboard = 840;
    static constexpr int kSnackBarMs = 4000;

signals:
    // The setup ran through while the wizard was shown.
    void setupFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build();
    QWidget* _buildHeader();
    QWidget* _buildStepIndicators();
    QWidget* _buildBottomNavigation();
    QScrollArea* _scrollable(QWidget* step);
    void _showFinishButton();
    void _refresh();
    void _refreshStepBar();
    void _layoutCard();
    void _showSnackBar(const QString& message, const QColor& background);
    void _toggleKeyboard();
    VirtualKeyboardProvider* _keyboard() const;
    bool _keyboardVisible() const;
    // The wizard's fields leave the on-screen keyboard, and the keys go down with them.
    void _releaseKeyboard();

    struct KeyboardTarget {
        QPointer<QLineEdit> edit;
        QString hint;
        bool numeric = false;
        bool hidden = false;
    };
    void _watchField(QLineEdit* edit, const QString& hint, bool numeric = false, bool hidden = false);

    std::unique_ptr<SetupWizardState> _state;
    QWidget* _card = nullptr;
    QLabel* _headerIcon = nullptr;
    QLabel* _title = nullptr;
    QList<QWidget*> _stepEntries;
    QStackedWidget* _pages = nullptr;
    SetupServerStep* _server = nullptr;
    SetupStoreStep* _store = nullptr;
    SetupHardwareStep* _hardware = nullptr;
    SetupSummaryStep* _summary = nullptr;
    QPushButton* _back = nullptr;
    QPushButton* _keyboardButton = nullptr;
    QPushButton* _next = nullptr;
    QLabel* _snackBar = nullptr;
    QTimer _snackTimer;
    QList<KeyboardTarget> _fields;
    int _shownStep = -1;
    // On the summary until the cashier scrolls its page: the finish button is kept in view.
    bool _revealFinish = false;
    bool _styled = false;
};
