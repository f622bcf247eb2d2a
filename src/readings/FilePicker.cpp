/*
 * Lists each downloaded file with its reading count in a choice dialog. It accepts only a line
 * that names a slot holding readings, and keeps that slot as the chosen one.
 */
#include "readings/FilePicker.h"

#include "readings/data/FileSlots.h"

#include <QComboBox>

namespace sonmetra {

TfrmFiles::TfrmFiles(const TFileSlots& downloaded, QWidget* parent)
    : ui::ChoiceDialog({QSize(260, 110), 228, 228, 74, 40, 145},
                       QStringLiteral("Select File\uFF1A"), QStringLiteral("Ok"), parent,
                       Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      cbFiles(list), files(downloaded)
{
    setObjectName(QStringLiteral("frmFiles"));
    setWindowTitle(QStringLiteral("Display Data Files"));
    cbFiles->setObjectName(QStringLiteral("cbFiles"));

    // The counts as they are now: a download running while the picker is open shows next time.
    cbFiles->addItem(QStringLiteral("Please Select Files"));
    for (int k = 1; k <= files.count(); ++k)
        cbFiles->addItem(QStringLiteral("File%1 - %2").arg(k - 1).arg(files[k].Count));
    cbFiles->setCurrentIndex(0);
}

bool TfrmFiles::acceptsChoice(int line)
{
    if (line < 1 || line > files.count() || files[line].Count == 0) {
        cbFiles->setCurrentIndex(0);
        return false;
    }
    chosen = line;
    return true;
}

} // namespace sonmetra
