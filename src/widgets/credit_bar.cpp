/*
 * Builds a status bar with one label; the bar is the given parent's child and the label's parent.
 */
#include "credit_bar.h"

#include <QLabel>
#include <QStatusBar>

QStatusBar* createCreditBar(QWidget* parent)
{
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    auto* credit = new QLabel(QStringLiteral("Velumat"), bar);
    credit->setMinimumWidth(50);
    bar->addWidget(credit);
    return bar;
}
