#pragma once

#include <QDialog>

// Base of the secondary windows: created hidden at start-up, shown only modally, hidden
// (never destroyed) when closed, so their controls keep their state between showings.
// Neither Enter nor Escape closes them: they have no default and no cancel button.
class Form : public QDialog {
    Q_OBJECT
public:
    Form(const QString& name, const QString& caption);

protected:
    // Runs each time the window is shown.
    virtual void FormActivate() {}

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
