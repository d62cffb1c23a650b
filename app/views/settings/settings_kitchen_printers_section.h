#pragma once

#include <functional>

class QString;
class QuillonSettingsDialog;
class QWidget;

// Section "Imprimantes Multi-Stations" of tab 11: a printer per kitchen station, edited in the
// working copy, with "Actualiser" for the spooler's queues and a test ticket per station that
// prints at once. `redraw` builds the tab again after a change that shows or hides a block.
QWidget* buildKitchenPrintersSection(QuillonSettingsDialog& dialog, std::function<void()> redraw, QWidget* parent);

// One station's card (settings_kitchen_printer_card.cpp).
QWidget* buildKitchenPrinterCard(QuillonSettingsDialog& dialog, const QString& station, std::function<void()> redraw, QWidget* parent);

// "Tester": prints the station's test ticket with its address and port as typed. One test at a
// time for the whole window; an answer after the window was closed is dropped.
void testKitchenStationPrinter(QuillonSettingsDialog& dialog, const QString& station);
