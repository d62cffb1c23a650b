#pragma once

#include <QString>

#include <stdexcept>

// A category write that would revive a deleted category, overwrite a change made meanwhile,
// hang it under a parent that is gone or under itself. Nothing was written; what() is the
// French sentence shown to the manager.
class CategoryWriteRefusedException : public std::runtime_error {
public:
    explicit CategoryWriteRefusedException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};
