/*
 * Carries texts between the time switch, the memo and a file; writeMemo() writes the memo as it
 * stands, so a save calls addTextsToMemo() first.
 */
#include "schedule.h"

#include "time_switch.h"

Schedule::Schedule(TimeSwitch& timeSwitch)
    : m_timeSwitch(timeSwitch)
{
}

void Schedule::setMemoText(const QString& text)
{
    m_memo.setText(text);
    emit memoChanged();
}

void Schedule::addTextsToMemo()
{
    const QStringList texts = m_timeSwitch.scheduleTexts();
    // The rising index keeps the texts in order, each below the one before.
    for (int i = 0; i < texts.size(); ++i)
        m_memo.insertLine(i, texts[i]);
    emit memoChanged();
}

void Schedule::writeMemo(const QString& fileName) const
{
    m_file.write(fileName, m_memo.text());
}

void Schedule::open(const QString& fileName)
{
    m_memo.setText(m_file.read(fileName));
    emit memoChanged();
    QStringList texts;
    for (int i = 0; i < TimeSwitch::scheduleTextCount; ++i)
        texts << m_memo.line(i);
    m_timeSwitch.setScheduleTexts(texts);
    emit opened();
}
