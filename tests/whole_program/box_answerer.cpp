/*
 * Polls ten times a second for a modal message box, lets the reading time pass and then plays the
 * planned answer. poll() follows one box at a time through m_box, m_shown and m_boxAnswered and
 * hands it to answer() once.
 */
#include "box_answerer.h"

#include "run_log.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

// An answered box that is still open after this long did not take the answer.
constexpr int stuckMs = 5000;

} // namespace

BoxAnswerer::BoxAnswerer(RunLog& log, int readingMs)
    : m_log(log)
    , m_readingMs(readingMs)
{
    connect(&m_poll, &QTimer::timeout, this, &BoxAnswerer::poll);
    m_poll.start(100);
}

void BoxAnswerer::expect(const QString& text, std::function<void(QMessageBox&)> answer,
                         std::function<void()> afterFirst)
{
    m_expected.push_back(Expected{text, std::move(answer), std::move(afterFirst), 0});
}

int BoxAnswerer::answered(const QString& text) const
{
    int count = 0;
    for (const Expected& expected : m_expected)
        if (expected.text == text)
            count += expected.answered;
    return count;
}

void BoxAnswerer::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // The first sight of a box starts its clock. The QPointer turns null when a box is destroyed,
    // so a later one at the same address still counts as new.
    if (box != m_box) {
        m_box = box;
        m_boxAnswered = false;
        m_shown.start();
        m_log.note(QStringLiteral("message box \"%1\": %2").arg(box->windowTitle(), box->text()));
        return;
    }
    if (m_boxAnswered) {
        if (m_shown.elapsed() > m_readingMs + stuckMs) {
            m_log.fail(
                QStringLiteral("the box \"%1\" stayed open after its answer").arg(box->text()));
            // Restarted so that the failure is not logged again at the next tick.
            m_shown.start();
            box->reject();
        }
        return;
    }
    if (m_shown.elapsed() < m_readingMs)
        return;
    // Set before the answer runs, as a nested event loop could let the timer fire again and answer
    // twice.
    m_boxAnswered = true;
    answer(*box);
}

void BoxAnswerer::answer(QMessageBox& box)
{
    const QString text = box.text();
    for (Expected& expected : m_expected) {
        if (expected.text != text)
            continue;
        ++expected.answered;
        ++m_answeredTotal;
        m_log.note(QStringLiteral("answering the box \"%1\"").arg(text));
        expected.answer(box);
        // Moved out first: it runs once, and it may call expect(), which can move the vector's
        // elements.
        if (std::function<void()> next = std::exchange(expected.afterFirst, {}))
            next();
        return;
    }
    ++m_unexpected;
    m_log.fail(QStringLiteral("unexpected message box \"%1\": %2").arg(box.windowTitle(), text));
    if (QAbstractButton* button = box.escapeButton())
        button->click();
    else if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->click();
    else
        box.reject();
}
