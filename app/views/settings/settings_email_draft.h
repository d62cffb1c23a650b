#pragma once

#include <optional>

#include <QString>

class RootHolders;
class SettingsProvider;
struct SettingsUpdate;

// What 5 "Messagerie (E-mail)" edits before "Enregistrer", and what its values change outside the store
// once saved.
struct SettingsEmailDraft {
    static constexpr int kDefaultPort = 465;

    bool emailReceiptEnabled = false;
    QString smtpHost;
    // As typed; read as a number when saved or tested.
    QString smtpPortText = QString::number(kDefaultPort);
    bool smtpSsl = true;
    QString smtpUser;
    // A secret: used and saved exactly as typed, never shown in clear.
    QString smtpPassword;
    // As loaded: an untouched password is not written again, so a vault that could not be read
    // at opening never has its secret replaced by the empty text shown.
    QString _initialSmtpPassword;

    // The send test's, never saved.
    QString testRecipient;
    bool testing = false;
    std::optional<QString> testMessage;
    bool testSuccess = false;

    static SettingsEmailDraft load(const SettingsProvider& settings);
    // The port the store keeps: the text's integer, else 465.
    int savedPort() const;
    // The port a test uses: the text's integer, else the usual one of the SSL choice.
    int testPort() const;
    // The SSL switch moves the usual ports along with it; any other port stays.
    void setSsl(bool on);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;
};
