#pragma once

#include <QString>

// The main printer's settings, as the settings store keeps them (keys in comments). The
// service reads a fresh copy at every call. The network address has no placeholder value:
// an empty address is the one that means "not configured".
struct PrinterSettings {
    QString printerType = QStringLiteral("system");  // printer_type: "system", "network" or "usb"
    QString printerIp;                               // printer_ip
    int printerPort = 9100;                          // printer_port
    QString selectedSystemPrinter;                   // pos_selected_system_printer
    QString selectedUsbPrinterPath;                  // pos_selected_usb_printer_path
    QString printMode = QStringLiteral("preview");   // pos_print_mode
    bool cashDrawerEnabled = true;                   // cash_drawer_enabled
};
