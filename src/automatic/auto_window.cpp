#include "auto_window.h"

#include "credit_bar.h"
#include "cycle_engine.h"
#include "event_boundary.h"
#include "named_controls.h"
#include "services.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int clientWidth = 617;
constexpr int clientHeight = 538;
constexpr int margin = 8;
constexpr int rowPitch = 64;
constexpr int panelWidth = 449;
constexpr int panelHeight = 57;
constexpr int captionTop = 6;
constexpr int fieldTop = 24;
constexpr int fieldHeight = 24;
constexpr int selectionWidth = 96;
// The two push buttons, one above the other, centred right of the panels.
constexpr int buttonWidth = 100;
constexpr int buttonHeight = 28;
constexpr int deleteButtonTop = 16;
constexpr int okButtonTop = 52;

// The edits of a row, left to right, each under its label, by the field of the row it shows. The
// rest-time edit covers the middle of the panel, where the panel's own caption is.
struct Column {
    const char* field;
    const char* caption;
    int x;
    int width;
};
constexpr std::array<Column, 3> columns = {
    {{"RunTime", QT_TRANSLATE_NOOP("TAuto", "Laufzeit"), 108, 84},
     {"RestTime", QT_TRANSLATE_NOOP("TAuto", "Ruhezeit"), 200, 92},
     {"RunCount", QT_TRANSLATE_NOOP("TAuto", "Anzahl der Laufzeiten"), 304, 137}}};

const Column& columnOf(const RowField<CycleRow>& field)
{
    for (const Column& column : columns)
        if (qstrcmp(column.field, field.key) == 0)
            return column;
    Q_UNREACHABLE();
}

// Output n's panel is Panel<n> and its labels are Label<3n-2> to Label<3n> in the order of the
// columns; its selection box and edits are named as the row's table names them.
int labelNumber(int output, const Column& column)
{
    return 3 * (output - 1) + int(&column - columns.data()) + 1;
}

// The named members of each kind in the order of their numbers.
constexpr std::array<QLabel * TAuto::*, outputCount> panels = {
    &TAuto::Panel1, &TAuto::Panel2, &TAuto::Panel3, &TAuto::Panel4,
    &TAuto::Panel5, &TAuto::Panel6, &TAuto::Panel7, &TAuto::Panel8};
constexpr std::array<QCheckBox * TAuto::*, outputCount> checkBoxes = {
    &TAuto::CheckBox1, &TAuto::CheckBox2, &TAuto::CheckBox3, &TAuto::CheckBox4,
    &TAuto::CheckBox5, &TAuto::CheckBox6, &TAuto::CheckBox7, &TAuto::CheckBox8};
constexpr std::array<QLabel * TAuto::*, 24> labels = {
    &TAuto::Label1,  &TAuto::Label2,  &TAuto::Label3,  &TAuto::Label4,  &TAuto::Label5,
    &TAuto::Label6,  &TAuto::Label7,  &TAuto::Label8,  &TAuto::Label9,  &TAuto::Label10,
    &TAuto::Label11, &TAuto::Label12, &TAuto::Label13, &TAuto::Label14, &TAuto::Label15,
    &TAuto::Label16, &TAuto::Label17, &TAuto::Label18, &TAuto::Label19, &TAuto::Label20,
    &TAuto::Label21, &TAuto::Label22, &TAuto::Label23, &TAuto::Label24};
constexpr std::array<QLineEdit * TAuto::*, 24> edits = {
    &TAuto::Edit1,  &TAuto::Edit2,  &TAuto::Edit3,  &TAuto::Edit4,  &TAuto::Edit5,  &TAuto::Edit6,
    &TAuto::Edit7,  &TAuto::Edit8,  &TAuto::Edit9,  &TAuto::Edit10, &TAuto::Edit11, &TAuto::Edit12,
    &TAuto::Edit13, &TAuto::Edit14, &TAuto::Edit15, &TAuto::Edit16, &TAuto::Edit17, &TAuto::Edit18,
    &TAuto::Edit19, &TAuto::Edit20, &TAuto::Edit21, &TAuto::Edit22, &TAuto::Edit23, &TAuto::Edit24};
} // namespace

TAuto::TAuto(Services& services, CycleEngine& cycles)
    : Form(QStringLiteral("Auto"), tr("Automatisierung"))
    , m_cycles(cycles)
{
    buildControls(services);
    setFixedSize(clientWidth, clientHeight);
    connect(&cycles, &CycleEngine::rowChanged, this, &TAuto::showRow);
}

TAuto::~TAuto() = default;

void TAuto::buildControls(Services& services)
{
    for (int n = 1; n <= outputCount; ++n)
        buildRow(n);
    buildButtons(services);

    StatusBar1 = createCreditBar(this);
    const int barHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, clientHeight - barHeight, clientWidth, barHeight);
}

void TAuto::buildRow(int n)
{
    // Every panel carries the caption "Panel1", hidden behind the rest-time edit.
    auto* panel = new QLabel(QStringLiteral("Panel1"), this);
    placeControl(*this, panels, "Panel", n, panel);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(margin, margin + (n - 1) * rowPitch, panelWidth, panelHeight);

    RowControls& row = m_rows[n - 1];
    const auto& fields = CycleRow::fields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const RowField<CycleRow>& field = fields[k];
        const int number = field.control.number(n);
        if (const auto flag = std::get_if<bool CycleRow::*>(&field.member)) {
            auto* box = new QCheckBox(tr("Anschluss %1").arg(n), panel);
            placeControl(*this, checkBoxes, "CheckBox", number, box);
            box->setGeometry(margin, fieldTop, selectionWidth, fieldHeight);
            connect(box, &QCheckBox::toggled, this,
                    [this, n, member = *flag](bool checked) { setField(n, member, checked); });
            row[k] = box;
            continue;
        }
        const Column& column = columnOf(field);
        const QString caption = tr(column.caption);

        auto* label = new QLabel(caption, panel);
        placeControl(*this, labels, "Label", labelNumber(n, column), label);
        label->setGeometry(column.x, captionTop, column.width, fieldTop - captionTop);

        auto* edit = new QLineEdit(panel);
        placeControl(*this, edits, "Edit", number, edit);
        edit->setAccessibleName(tr("%1 Anschluss %2").arg(caption).arg(n));
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setGeometry(column.x, fieldTop, column.width, fieldHeight);
        label->setBuddy(edit);
        // What is typed is the engine's text at once, confirmed or not.
        connect(edit, &QLineEdit::textChanged, this,
                [this, n, member = std::get<QString CycleRow::*>(field.member)](
                    const QString& text) { setField(n, member, text); });
        row[k] = edit;
    }
    showRow(n);
}

template <class Value> void TAuto::setField(int output, Value CycleRow::*member, const Value& value)
{
    CycleRow row = m_cycles.row(output);
    row.*member = value;
    m_cycles.setRow(output, std::move(row));
}

void TAuto::showRow(int output)
{
    if (m_holdingRows)
        return;
    const CycleRow& shown = m_cycles.row(output);
    const RowControls& row = m_rows.at(output - 1);
    const auto& fields = CycleRow::fields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (const auto flag = std::get_if<bool CycleRow::*>(&fields[k].member))
            static_cast<QCheckBox*>(row[k])->setChecked(shown.**flag);
        else
            showText(static_cast<QLineEdit*>(row[k]),
                     shown.*std::get<QString CycleRow::*>(fields[k].member));
    }
}

void TAuto::showAllRows()
{
    // Every edit in the order of the numbers in their names, then every box.
    struct Shown {
        int number;
        QLineEdit* edit;
        QString text;
    };
    std::vector<Shown> texts;
    const auto& fields = CycleRow::fields();
    for (int n = 1; n <= outputCount; ++n) {
        const CycleRow& shown = m_cycles.row(n);
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (const auto text = std::get_if<QString CycleRow::*>(&fields[k].member))
                texts.push_back({fields[k].control.number(n),
                                 static_cast<QLineEdit*>(m_rows[n - 1][k]), shown.**text});
        }
    }
    std::sort(texts.begin(), texts.end(),
              [](const Shown& a, const Shown& b) { return a.number < b.number; });
    for (const Shown& shown : texts)
        showText(shown.edit, shown.text);
    for (int n = 1; n <= outputCount; ++n)
        showRow(n);
}

void TAuto::showText(QLineEdit* edit, const QString& text)
{
    // Only a text that differs, so that typing keeps its place in the edit.
    if (edit->text() != text)
        edit->setText(text);
}

void TAuto::buildButtons(Services& services)
{
    const int buttonX = margin + panelWidth + (clientWidth - margin - panelWidth - buttonWidth) / 2;
    Button1 = new QPushButton(tr("löschen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button1->setGeometry(buttonX, deleteButtonTop, buttonWidth, buttonHeight);
    Button2 = new QPushButton(tr("O.K."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button2->setGeometry(buttonX, okButtonTop, buttonWidth, buttonHeight);
    connect(Button1, &QPushButton::clicked, this, services.events.wrap([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, services.events.wrap([this] { Button2Click(); }));
}

void TAuto::FormActivate()
{
    // The outputs to start are ticked anew at every opening; running cycles go on.
    m_cycles.clearSelections();
}

void TAuto::Button1Click()
{
    // The engine empties every row; the controls then show it in the order "löschen" has
    // always emptied them: the edits Edit1 to Edit24, then the boxes.
    {
        const QScopedValueRollback holding(m_holdingRows, true);
        m_cycles.clear();
    }
    showAllRows();
}

void TAuto::Button2Click()
{
    close();
}
