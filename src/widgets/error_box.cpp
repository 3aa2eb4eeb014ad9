/*
 * Defers each reported message to the event loop, with m_open holding those waiting or on screen.
 */
#include "error_box.h"

#include "prompts.h"

#include <QFileInfo>

ErrorBox::ErrorBox(Prompts& prompts, QString caption)
    : m_prompts(prompts)
    , m_caption(std::move(caption))
{
}

void ErrorBox::report(const QString& message)
{
    if (m_open.contains(message))
        return;
    m_open.insert(message);
    QMetaObject::invokeMethod(
        this, [this, message] { show(message); }, Qt::QueuedConnection);
}

// The message leaves m_open only once showError returns, so repeats until then are dropped.
void ErrorBox::show(const QString& message)
{
    m_prompts.showError(m_caption, boxText(message));
    m_open.remove(message);
}

QString ErrorBox::boxText(const QString& message)
{
    // "Disk full" gains a stop; "Failed!" does not, as "!" sorts before ".".
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

QString ErrorBox::applicationTitle(const QString& programPath)
{
    const QString name = QFileInfo(programPath).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}
