/*
 * Works out an edit's minimum width from the inside out: the widest text, then the margins and
 * cursor, then whatever the style adds around them.
 */
#include "fit_edit_to_texts.h"

#include "widest_text.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// What QLineEdit keeps free on each side of its text, and the cursor's width after it.
constexpr int textMargin = 2;
constexpr int cursorRoom = 2;

} // namespace

void fitEditToTexts(QLineEdit& edit, const QStringList& texts, const QLocale& locale)
{
    const QFontMetrics metrics(edit.font());
    const QMargins margins = edit.textMargins();
    const int textWidth = metrics.horizontalAdvance(widestText(metrics, texts, locale));
    // QLineEdit::initStyleOption is protected, so the option is filled in here.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.state |= QStyle::State_Sunken;
    // A text 60 wide in an edit without text margins gives 60 + 2 * 2 + 2 = 66 before the style's
    // share.
    const QSize contents(textWidth + 2 * textMargin + cursorRoom + margins.left() + margins.right(),
                         metrics.height());
    edit.setMinimumWidth(
        edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &edit).width());
}
