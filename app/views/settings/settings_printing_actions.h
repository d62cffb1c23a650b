#pragma once

class QString;
struct AndroidPrinterDevice;
class QuillonSettingsDialog;

// What tab 6 "Impression & Tickets" does at once, before anything is saved: the three printer
// tests with the unsaved drafts, the refresh of the system queues, the USB path scan, the mobile
// printer discovery and the logo import. Each keeps its state in the window's working copy and
// redraws the tab when it is shown; an answer that comes after the window was closed or hidden
// is dropped without sound or message. UI thread only.
namespace SettingsPrintingActions {

void testPrinter(QuillonSettingsDialog& dialog);
void printTestReceipt(QuillonSettingsDialog& dialog);
void testCashDrawer(QuillonSettingsDialog& dialog);
void refreshSystemPrinters(QuillonSettingsDialog& dialog);
void refreshUsbPrinterPaths(QuillonSettingsDialog& dialog);
void discoverAndroidPrinters(QuillonSettingsDialog& dialog);
void selectAndroidTransport(QuillonSettingsDialog& dialog, const QString& transport);
// Keeps a discovered mobile printer in the drafts the status line reads.
void chooseDiscoveredPrinter(QuillonSettingsDialog& dialog, const AndroidPrinterDevice& device);
void pickCompanyLogo(QuillonSettingsDialog& dialog);

// Where the USB scan looks ("/dev"); tests point it at a folder of their own.
void setDeviceFolder(const QString& folder);

} // namespace SettingsPrintingActions
