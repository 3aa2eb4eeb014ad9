#pragma once

class QWidget;

// Moves a top-level window so that its frame is centred on the primary screen's available
// area (the screen less panels and docks). Without a screen the window stays where it is.
void centreOnScreen(QWidget& window);
