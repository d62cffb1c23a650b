#pragma once

class QListView;

// Sets `view` up as a kiosk list of painted cards over the page: scrolled by touch without
// scroll bars, nothing selected or edited, no frame or fill, and repainted when a product
// picture arrives.
void setUpKioskTouchList(QListView* view);
