#pragma once

class QuillonSettingsDialog;
class QWidget;

// Section "Failover Hot-Standby LAN": the store network's backup till, edited in the working
// copy (the same values wherever the section is shown).
QWidget* buildHotStandbyFailoverSection(QuillonSettingsDialog& dialog, QWidget* parent);
