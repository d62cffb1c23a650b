#pragma once

#include <optional>

#include <QFrame>
#include <QString>

#include "core/services/product_image_online_service_candidate.h"

class QLabel;
class OnlineImagePreviewPicture;

// The card of the chosen photo: its badge (recommended when it is the best candidate), the
// full-size picture fitted without cropping, its title and where it comes from.
class OnlineImageSearchPreview : public QFrame {
    Q_OBJECT

public:
    explicit OnlineImageSearchPreview(QWidget* parent = nullptr);

    // None empties the card.
    void showCandidate(const std::optional<OnlineImageCandidate>& candidate, bool isRecommended);

private:
    QLabel* _badge = nullptr;
    OnlineImagePreviewPicture* _picture = nullptr;
    QLabel* _title = nullptr;
    QLabel* _source = nullptr;
    QLabel* _size = nullptr;
};
