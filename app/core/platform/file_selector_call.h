#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// Asks the host's file selector for one file of the given extensions. None when the user
// cancelled; throws with the host's reason when the selector failed or is missing.
std::optional<QString> pickFileThroughHost(const QStringList& extensions, const QString& label);
