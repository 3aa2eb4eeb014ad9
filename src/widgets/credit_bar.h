#pragma once

class QStatusBar;
class QWidget;

// The status bar every window but the small ones carries: one panel with the credit line.
QStatusBar* createCreditBar(QWidget* parent);
