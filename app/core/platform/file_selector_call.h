#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// Asks the host's file selector for one file of the given extensions. None when the user
// cancelled; throws with the host's reason when the selector failed or is missing.
std::optional<QString> pickFileThroughHost(const QStringList& extensions, const QString& label);

// Asks the host's file selector where to save a file, offering `suggestedName`. None when the
// user cancelled; throws like pickFileThroughHost.
std::optional<QString> pickSavePathThroughHost(const QString& suggestedName, const QStringList& extensions, const QString& label);
