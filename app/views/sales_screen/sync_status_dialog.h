#pragma once

#include <QDialog>
#include <QString>

#include "config/app_theme.h"

class QHBoxLayout;
class QVBoxLayout;
class SalesScreen;

// What the hardware block says of the receipt printer, from the settings and the last probe.
struct PrinterStatusSummary {
    bool ready = false;
    QString text;

    // A printer is judged by whether it answered its last probe: an address left at the
    // factory value can still be a real printer.
    static PrinterStatusSummary of(const QString& printMode, const QString& printerType, const QString& printerIp, qint64 printerPort,
                                   const QString& selectedSystemPrinter, bool reachable);
};

// The administrator's view of the station: the ERP link and what waits to be sent (or the
// autonomous form without a link), the offline simulation, and the printer, scale, card
// terminal and store network, each leading to its settings tab. Redrawn on every change of
// the ERP status and of the devices.
class SyncStatusDialog : public QDialog {
    Q_OBJECT

public:
    explicit SyncStatusDialog(SalesScreen* screen);

    void rebuild();
    bool isConnectedForm() const { return _connected; }

private:
    QWidget* buildHardwareBlock();
    QWidget* buildRow(const QString& icon, const QString& title, const QString& statusText, const QColor& statusColor,
                      int settingsTab, const char* name);

    SalesScreen* _screen;
    QVBoxLayout* _column = nullptr;
    QHBoxLayout* _footer = nullptr;
    QWidget* _content = nullptr;
    bool _connected = false;
};
