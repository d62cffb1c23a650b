/*
 * Builds the settings block for the backup till on the local network. Each control starts from the
 * value in the dialog's draft and writes its changes straight back there, so nothing here reaches
 * the stored settings. The function keeps no state: the returned widget belongs to `parent`, and
 * its callbacks find the draft through the dialog.
 */
#include "views/settings/settings_data_standby_section.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "views/settings/settings_data_look.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"

using namespace SettingsDataLook;

QWidget* buildHotStandbyFailoverSection(QuillonSettingsDialog& dialog, QWidget* parent)
{
    SettingsDataDraft& d = dialog.draft().data;
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("settingsHotStandbySection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Failover Hot-Standby LAN"), section));
    QFrame* frame = block(QStringLiteral("settingsHotStandbyBlock"), section);
    QVBoxLayout* inner = blockColumn(frame);
    // The callbacks run long after this function has returned, so they copy this pointer and ask
    // for the draft again at each change. The dialog must outlive the section.
    QuillonSettingsDialog* owner = &dialog;
    inner->addWidget(SettingsRows::switchRow(QStringLiteral("Activer la réplication Hot-Standby LAN"), d.hotStandbyEnabled,
                                             [owner](bool on) { owner->draft().data.hotStandbyEnabled = on; }, frame,
                                             QStringLiteral("Réplique en continu les tables ouvertes, bons KDS et catalogue vers une caisse de secours SHA-256."),
                                             QStringLiteral("settingsHotStandbyEnabled"))
                         .row);
    // The callback stores the clamped number and returns it: 3 becomes 5, 200 becomes 120, 30
    // stays 30.
    QWidget* interval = SettingsRows::stepperRow(QStringLiteral("Intervalle de synchronisation Standby :"), d.hotStandbySyncIntervalSec, QStringLiteral("sec"),
                                                 [owner](qint64 v) { return owner->draft().data.hotStandbySyncIntervalSec = std::clamp<qint64>(v, 5, 120); }, frame);
    interval->setObjectName(QStringLiteral("settingsHotStandbyInterval"));
    inner->addWidget(interval);
    // Same pattern with a range of 2 to 10, so a promotion can never be configured on a single
    // miss: 1 becomes 2.
    QWidget* misses = SettingsRows::stepperRow(QStringLiteral("Seuil d'échecs avant promotion Master :"), d.hotStandbyFailoverMisses, QStringLiteral("échecs"),
                                               [owner](qint64 v) { return owner->draft().data.hotStandbyFailoverMisses = std::clamp<qint64>(v, 2, 10); }, frame);
    misses->setObjectName(QStringLiteral("settingsHotStandbyMisses"));
    inner->addWidget(misses);
    SettingsRows::TextFieldOptions hostKey;
    hostKey.fieldKey = QStringLiteral("settings_standby_secondary_host_url");
    auto host = SettingsRows::textField(QStringLiteral("URL Hôte Standby Secondaire (ex. http://192.168.1.51:8089) :"), d.standbySecondaryHostUrl, hostKey, frame);
    // Connected after the field received its initial text, so filling it does not write to the
    // draft. With `frame` as context, the connection ends when the section is deleted.
    QObject::connect(host.field, &QLineEdit::textChanged, frame, [owner](const QString& t) { owner->draft().data.standbySecondaryHostUrl = t; });
    inner->addWidget(host.row);
    inner->addWidget(note(QStringLiteral("Diffusée automatiquement dans SNAPSHOT_SYNC afin que les tablettes Serveur, KDS, Borne et TV basculent sans perte de commande."),
                          frame));
    column->addWidget(frame);
    return section;
}
