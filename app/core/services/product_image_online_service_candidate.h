#pragma once

#include <QString>

// One picture found online. Every field is set when the hit is read; only the score changes
// afterwards, when the hits are ranked.
struct OnlineImageCandidate {
    QString imageUrl;
    // Equal to imageUrl when the source gives no small version.
    QString thumbnailUrl;
    QString title;
    // A host name or "Web"; may be empty.
    QString source;
    int width = 0;
    int height = 0;
    // Higher is better; 200 for the product database's own photo.
    double score = 0;
};
