#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Reads keyboard-wedge scanners: every hardware key-down of the application is looked at
// (through an application event filter on the windows, before the focused widget sees it),
// bursts are told from human typing by their timing, and each finished code goes to the
// listener registered last. Bursts typed into ordinary text fields are swallowed; what is typed
// into a search field of a window where no listener is (a back-office dialog) stays that field's.
//
// A text field counts as a search field (scans reach it and are dispatched) when its
// property "searchField" is true or when its placeholder or accessible name speaks of a search
// or a barcode. A key pad that types figures from the keyboard without a text field (a
// quantity or cash pad) declares the property "typedEntry", its entry as an opaque value: a
// burst typed on it is still dispatched, but its keys never reach the pad (the first one,
// taken before the burst was known, is put back). Everything runs on the UI thread.
class BarcodeScannerService : public QObject {
    Q_OBJECT

public:
    using Callback = std::function<void(const QString&)>;

    static BarcodeScannerService& instance();
    explicit BarcodeScannerService(QObject* parent = nullptr);
    ~BarcodeScannerService() override;

    // pos_barcode_scanner_enabled, read on every key event.
    void setEnabledReader(std::function<bool()> reader);
    // Local wall-clock time in milliseconds; replaceable for tests.
    void setClock(std::function<qint64()> clock);

    // A listener is identified by its owner; adding an owner again moves it to the top.
    void addListenerCallback(QObject* owner, Callback callback);
    void removeListenerCallback(QObject* owner);
    Callback onBarcodeScanned() const;
    bool isHandlerAttached() const { return _handlerAttached; }

    // The focused text field when it must not receive scanner input, else null.
    static QWidget* focusedNonSearchEditable();
    // The key pad that has the focus (itself or an ancestor declaring "typedEntry") when no
    // text field has it, else null.
    static QWidget* focusedTypedPad();

signals:
    // A burst's second key showed that keys a focused key pad had begun to take are a scanner's:
    // what its first key began elsewhere (a line key waiting) belongs to the scan.
    void padKeysTakenAsScan();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Expiry { collect, discard };
    struct Listener {
        QPointer<QObject> owner;
        Callback callback;
    };
    struct FieldValue {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    void _ensureHandlerAttached();
    bool _handleKeyEvent(QKeyEvent* event);
    static std::optional<QString> _resolvePrintableChar(const QKeyEvent* event);
    std::optional<qint64> _computeElapsedMs(const QKeyEvent* event, qint64 now) const;
    void _dispatchBarcode(const QString& code);
    void _clearNonSearchBurstState();
    // Whether a key typed on a focused key pad is kept from it (see the class comment).
    bool _guardPad(bool fast);
    void _clearPadBurstState();
    void restartBurstTimer(Expiry expiry);
    void onBurstTimeout();
    bool scannerEnabled() const;
    // Whether a text field has the focus in another window than the active listener's.
    bool focusedFieldOfAnUnheardWindow() const;
    static FieldValue valueOf(QWidget* field);
    static void restoreValue(QWidget* field, const FieldValue& value);

    QString _scanBuffer;
    std::optional<qint64> _lastKeyTime;
    std::optional<quint64> _lastKeyTimestamp;
    QTimer _burstTimer;
    Expiry _expiry = Expiry::collect;
    std::vector<Listener> _listeners;
    bool _nonSearchBurstActive = false;
    QPointer<QWidget> _burstField;
    std::optional<FieldValue> _burstFieldSavedValue;
    QPointer<QWidget> _burstPad;
    QVariant _burstPadSavedEntry;
    bool _padBurstActive = false;
    bool _handlerAttached = false;
    std::function<bool()> _enabledReader;
    std::function<qint64()> _clock;
};
