#pragma once

#include "cycle_row.h"
#include "form.h"
#include "output_count.h"

#include <array>

class CycleEngine;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
struct Services;

// The automatic-control window "Automatisierung": a view of the engine's cycles. Per output
// it shows a selection box and the run time, rest time and run count as typed, and passes
// what the user ticks and types into the cycle engine at once; the engine's changes (a
// restore, "löschen") come back to the controls. The cycles run in the engine, whether the
// window is shown or hidden.
//
// Row n: selection box CheckBox<n>; run-time, rest-time and run-count edits Edit1, Edit2,
// Edit3 for output 1 and Edit<3n>, Edit<3n-2>, Edit<3n-1> for the others; Panel<n>; labels
// Label<3n-2> to Label<3n>.
class TAuto : public Form {
    Q_OBJECT
public:
    TAuto(Services& services, CycleEngine& cycles);
    ~TAuto() override;

    // Controls.
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox8;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLineEdit* Edit13;
    QLineEdit* Edit14;
    QLineEdit* Edit15;
    QLineEdit* Edit16;
    QLineEdit* Edit17;
    QLineEdit* Edit18;
    QLineEdit* Edit19;
    QLineEdit* Edit20;
    QLineEdit* Edit21;
    QLineEdit* Edit22;
    QLineEdit* Edit23;
    QLineEdit* Edit24;
    QLabel* Panel1;
    QLabel* Panel2;
    QLabel* Panel3;
    QLabel* Panel4;
    QLabel* Panel5;
    QLabel* Panel6;
    QLabel* Panel7;
    QLabel* Panel8;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label24;
    QPushButton* Button1;
    QPushButton* Button2;
    QStatusBar* StatusBar1;

    // Handlers.
    void FormActivate() override;
    void Button1Click();
    void Button2Click();

private:
    // One output's controls, one per field of its row, in the order of the row's table.
    using RowControls = std::array<QWidget*, CycleRow::fieldCount>;

    void buildControls(Services& services);
    void buildRow(int output);
    void buildButtons(Services& services);
    // Shows the engine's row in the controls.
    void showRow(int output);
    void showAllRows();
    static void showText(QLineEdit* edit, const QString& text);
    // Passes a field's new value into the engine's row.
    template <class Value> void setField(int output, Value CycleRow::*member, const Value& value);

    CycleEngine& m_cycles;
    std::array<RowControls, outputCount> m_rows{};
    // While the engine empties every row, the rows are shown afterwards, all at once.
    bool m_holdingRows = false;
};
