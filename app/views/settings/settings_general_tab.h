#pragma once

#include <QPointer>
#include <QWidget>

#include "core/services/station_settings_enums.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QuillonSettingsDialog;
class SettingsChoiceCard;

// Tab 0 "Général": the store's identity and legal identifiers (with an import from the ERP),
// the business mode and its presets, the station and its place among the tills, the currency,
// the basic devices, start with the system, the language and the skin. Everything edits the
// window's working copy, except the language and skin previews and the presets, which are
// stored at once.
class SettingsGeneralTab : public QWidget {
    Q_OBJECT

public:
    SettingsGeneralTab(QuillonSettingsDialog& dialog, QWidget* parent);
    ~SettingsGeneralTab() override;

    bool isImporting() const { return _importing; }
    // "Importer depuis Dolibarr".
    void pullCompanyInfo();
    // "Appliquer préréglages métier".
    void applyMetierPreset();

private:
    void buildIdentity(QVBoxLayout* column);
    void buildModes(QVBoxLayout* column);
    void buildStation(QVBoxLayout* column);
    void buildLanguage(QVBoxLayout* column);
    void buildSkins(QVBoxLayout* column);
    QLineEdit* addText(QWidget* into, const QString& label, QString* value, const QString& key = QString());
    void chooseMode(PosOperatingMode mode);
    void refreshIce();
    void refreshModes();
    void refreshImport();

    QuillonSettingsDialog& _dialog;
    bool _importing = false;
    QPushButton* _importButton = nullptr;
    QLineEdit* _ice = nullptr;
    QLabel* _iceHint = nullptr;
    QList<QPair<PosOperatingMode, SettingsChoiceCard*>> _modeCards;
    QLabel* _presetTitle = nullptr;
    QList<QPair<QString, QLineEdit*>> _identityFields;
};
