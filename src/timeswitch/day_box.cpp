#include "day_box.h"

#include "shown_text.h"
#include "weekdays.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

// The file names the days as the C locale's short day names do: "Mon" to "Sun".
QString fileName(int dayOfWeek)
{
    return QLocale::c().standaloneDayName(dayOfWeek, QLocale::ShortFormat);
}

} // namespace

DayBox::DayBox(const QLocale& locale, QWidget* parent)
    : QWidget(parent)
    , m_marker(new QLabel(QStringLiteral("!"), this))
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    for (int day = 1; day <= 7; ++day) {
        auto* button = new QToolButton(this);
        button->setObjectName(fileName(day));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(button, &QToolButton::clicked, this, &DayBox::dayClicked);
        m_buttons[std::size_t(day - 1)] = button;
    }
    QFont bold = m_marker->font();
    bold.setBold(true);
    m_marker->setFont(bold);
    m_marker->setAlignment(Qt::AlignCenter);
    // The buttons stay where they are whether the marker shows or not.
    QSizePolicy keepPlace = m_marker->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_marker->setSizePolicy(keepPlace);
    m_marker->hide();
    m_layout->addWidget(m_marker);
    setDayLocale(locale);
    setText(Weekdays().text());
}

QToolButton* DayBox::button(int dayOfWeek) const
{
    return m_buttons.at(std::size_t(dayOfWeek - 1));
}

void DayBox::setDayLocale(const QLocale& locale)
{
    int textWidth = 0;
    for (int day = 1; day <= 7; ++day) {
        QToolButton* each = button(day);
        each->setText(locale.standaloneDayName(day, QLocale::ShortFormat));
        each->setAccessibleName(locale.standaloneDayName(day, QLocale::LongFormat));
        textWidth = qMax(textWidth, each->fontMetrics().horizontalAdvance(each->text()));
    }
    // As narrow as the style draws the widest name, without the blanks a tool button keeps
    // beside its text: the seven fit beside the row's other controls.
    QStyleOptionToolButton option;
    option.initFrom(button(1));
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    const int width = style()
                          ->sizeFromContents(QStyle::CT_ToolButton, &option,
                                             QSize(textWidth, fontMetrics().height()), button(1))
                          .width();
    // Seven buttons of one width, from the locale's first day of the week on.
    const int first = int(locale.firstDayOfWeek());
    QWidget* previous = nullptr;
    for (int step = 0; step < 7; ++step) {
        QToolButton* each = button((first - 1 + step) % 7 + 1);
        each->setFixedWidth(width);
        m_layout->removeWidget(each);
        m_layout->insertWidget(step, each);
        if (previous)
            setTabOrder(previous, each);
        previous = each;
    }
}

void DayBox::setText(const QString& text)
{
    m_text = text;
    const auto days = Weekdays::parse(text);
    const Weekdays* named = std::get_if<Weekdays>(&days);
    for (int day = 1; day <= 7; ++day)
        button(day)->setChecked(named && named->includesDay(day));
    m_marker->setVisible(!named);
    if (named) {
        setToolTip(tr("Die Tage, an denen die Zeile mit »jeden Tag« schaltet"));
        m_marker->setToolTip(QString());
        return;
    }
    //: %1: the days as the settings file gives them; %2: why they are no days of the week.
    const QString kept = tr("»%1« bleibt, bis ein Tag gewählt wird: %2")
                             .arg(shownText(text), std::get<QString>(days));
    setToolTip(kept);
    m_marker->setToolTip(kept);
}

void DayBox::dayClicked()
{
    QStringList ticked;
    for (int day = 1; day <= 7; ++day)
        if (button(day)->isChecked())
            ticked << fileName(day);
    const auto days = Weekdays::parse(ticked.join(u','));
    // No day ticked is kept as no text: the row then says that it names no days.
    setText(std::holds_alternative<Weekdays>(days) ? std::get<Weekdays>(days).text() : QString());
    emit textEdited(m_text);
}
