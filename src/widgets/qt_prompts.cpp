#include "qt_prompts.h"

#include "centre_on_screen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A message box that tells a close through the title bar (or the system's close key) apart
// from a click on the escape button: QMessageBox reports both as the escape button.
class ConfirmBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool closedByCloseBox() const { return m_closed; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_closed = true;
        QMessageBox::closeEvent(event);
    }

private:
    bool m_closed = false;
};

} // namespace

Answer QtPrompts::confirm(const QString& caption, const QString& text)
{
    ConfirmBox box(QMessageBox::Information, caption, text);
    QPushButton* yes =
        box.addButton(QCoreApplication::translate("QtPrompts", "&Ja"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(QCoreApplication::translate("QtPrompts", "&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    // Sized before it is placed: a message box takes its size from its text only when shown.
    box.adjustSize();
    centreOnScreen(box);
    box.exec();
    if (box.closedByCloseBox())
        return Answer::Cancel;
    return box.clickedButton() == no ? Answer::No : Answer::Yes;
}

void QtPrompts::showError(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.exec();
}

std::optional<QString> QtPrompts::saveFileName(const QString& filter, const QString& currentName)
{
    QFileDialog dialog(nullptr, QString(), currentName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!currentName.isEmpty())
        dialog.selectFile(currentName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPrompts::openFileName(const QString& currentName)
{
    QFileDialog dialog(nullptr, QString(), currentName);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist: opening it then fails with the open error.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!currentName.isEmpty())
        dialog.selectFile(currentName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
