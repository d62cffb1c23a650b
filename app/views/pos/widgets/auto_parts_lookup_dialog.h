#pragma once

#include <optional>

#include <QDialog>
#include <QPointer>
#include <QSize>

#include "models/vehicle_info.h"

class AutoPartsLookupHeader;
class AutoPartsLookupState;
class AutoPartsLookupTabBar;
class AutoPartsVehicleStrip;
class QLineEdit;
class QStackedWidget;
class VirtualKeyboard;
class VirtualKeyboardProvider;
struct AutoPartsLookupServices;

// The till's vehicle and parts lookup: identify the customer's vehicle (VIN, make and model)
// or look a reference up, then sell, order or book the fitting parts. The vehicle made active
// is attached to the ticket and stays there when the dialog closes.
class AutoPartsLookupDialog : public QDialog {
    Q_OBJECT

public:
    AutoPartsLookupDialog(const AutoPartsLookupServices& services, std::optional<VehicleInfo> initialVehicle, QWidget* parent);
    ~AutoPartsLookupDialog() override;

    // Shows the lookup modally over `context`'s window, with the services of the root's holders;
    // returns when it closes.
    static void show(QWidget* context, const std::optional<VehicleInfo>& initialVehicle = std::nullopt);

    AutoPartsLookupState& state() const { return *_state; }

    // The dialog's size in `area` (the room left by a 10 px margin) and whether it is compact.
    static QSize sizeFor(QSize area, bool keyboardShown);
    static bool isCompactFor(int height, bool keyboardShown) { return keyboardShown || height < 680; }

    bool isCompact() const { return _compact; }
    AutoPartsVehicleStrip* strip() const { return _strip; }
    AutoPartsLookupTabBar* tabBar() const { return _tabBar; }
    QStackedWidget* pages() const { return _pages; }
    AutoPartsLookupHeader* header() const { return _header; }

    // Lays the dialog out again for its window and the keyboard.
    void refit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void syncFromState();
    void toggleKeyboard();
    QLineEdit* keyboardTarget() const;
    void applyCompact(bool compact);
    void releaseKeyboard();

    AutoPartsLookupState* _state = nullptr;
    QPointer<VirtualKeyboardProvider> _keyboard;
    AutoPartsLookupHeader* _header = nullptr;
    AutoPartsVehicleStrip* _strip = nullptr;
    AutoPartsLookupTabBar* _tabBar = nullptr;
    QStackedWidget* _pages = nullptr;
    VirtualKeyboard* _keyboardPanel = nullptr;
    QPointer<QWidget> _host;
    bool _compact = false;
    bool _attachedByButton = false;
};
