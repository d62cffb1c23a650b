#pragma once

#include <QWidget>

#include "core/hardware/barcode_scanner_service.h"

// Wraps a screen's content and hands it the scanned codes while it is alive: it registers its
// callback with the scanner service when created and removes it when destroyed, so the screen
// created last (a dialog over the sales screen) receives the scans.
class BarcodeScannerListener : public QWidget {
    Q_OBJECT

public:
    // The service must outlive the listener.
    BarcodeScannerListener(BarcodeScannerService& service, QWidget* child, BarcodeScannerService::Callback onScanned,
                           QWidget* parent = nullptr);
    ~BarcodeScannerListener() override;

    // Replaces the callback (the new one becomes the active receiver).
    void setCallback(BarcodeScannerService::Callback onScanned);

private:
    BarcodeScannerService* _service;
};
