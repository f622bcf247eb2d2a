#pragma once

#include <QString>

#include <array>

class QComboBox;
class QDateTimeEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace sonmetra::ui {
class SpinField;
} // namespace sonmetra::ui

namespace sonmetra::storage {

class TimeEdit;

// The controls the Save Data and Modify Parameters dialogs share.

// The sensor box's entries, in the order of the sensor codes 1, 2 and 3.
inline constexpr std::array<const char*, 3> SensorEntries = {"5M Hz", "2M Hz", "10M Hz"};

// A drop-down list with an edit box holding the sensor entries; what is typed is never added.
QComboBox* makeSensorBox(QWidget* parent);
// Shows the entry of a sensor code; a code without one (0, or from another program) leaves the box
// empty.
void showSensor(QComboBox& box, int code);
// The code of the entry whose text equals the box's text exactly; 0 when none does.
int sensorCode(const QComboBox& box);

// Widens a placed picker to the left as far as a whole date and time needs, its right edge kept
// in line with the fields below it.
void widenToWholeTime(QDateTimeEdit& edit);

// The controls of a parameter dialog, in tab order: Quit, the five parameter rows, Save.
struct ParameterForm
{
    QPushButton* btnQuit = nullptr;
    QLabel* Label1 = nullptr;
    TimeEdit* edtTime = nullptr;
    QLabel* Label2 = nullptr;
    ui::SpinField* edtVel = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* edtSen = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* edtMat = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* edtRem = nullptr;
    QPushButton* btnSave = nullptr;
};

// Where a dialog puts its form, and the captions of its five rows (time, velocity, sensor,
// material, comments), source texts of the context "sonmetra::storage".
struct ParameterLayout
{
    std::array<const char*, 5> captions;
    int labelLeft;
    int fieldLeft;
    int fieldWidth;
    int saveLeft;
    int quitLeft;
};

// Builds the form on `dialog`: the rows 34 pixels apart from the top, the buttons below them, the
// tab order from Quit to Save, and the focus on Quit. Save takes the focus by Tab only: a click
// on it leaves the focus where it is, so a field that cannot be left keeps it.
ParameterForm buildParameterForm(QDialog& dialog, const ParameterLayout& layout);

// Whether the fields hold what Save may store: the velocity empty or four digits, the test time a
// whole date and time. When not, the first field that does not beeps and takes the focus, however
// Save was reached (a click, Enter, a shortcut), and nothing may be stored or remembered.
bool fieldsComplete(const ParameterForm& form);

} // namespace sonmetra::storage
