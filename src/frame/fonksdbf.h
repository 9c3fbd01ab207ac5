#pragma once
// The data file (a dBASE III table of 19 character fields holding the four
// item tables side by side) and the loader and writers of the item tables.
#include "platform/core/dbftable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace talvor {

// One item table's fields in the data file: names and widths in row order.
struct FieldGroup {
    QStringList names;
    QList<int> widths;
};

// The 19 fields of the data file, in file order.
const QList<DbfField>& dataFileStructure();
const FieldGroup& yatMasFields(); // YIL1 ITEM1 ADET1 FIAT1 TUTAR1 AORAN
const FieldGroup& isMasFields();  // YIL2 ITEM2 ADET2 FIAT2 TUTAR2
const FieldGroup& isGelFields();  // YIL3 ITEM3 ADET3 FIAT3 TUTAR3
const FieldGroup& seriFields();   // NO UYIL URETIM

// Why an open table cannot serve as a data file (one of the 19 fields is
// missing, or is not a character field of its width), or an empty text when
// it can. Fields of other software beside the 19 do no harm.
QString dataFileStructureProblem(const DbfTable& table);

// The folder where data files are created and the file dialogs start:
// "Data" beside the program, or the user's own data folder where that one
// cannot be written. Created when missing.
QString dataFolder();

// Creates an empty data file (an existing one is replaced). False with the
// reason in `error` when it could not be written.
bool createDataFile(const QString& path, QString* error = nullptr);

} // namespace talvor

// Fills the four item tables from the open data table.
void DBFTOMATS();
// Writes every table whose changed flag is set into the open data table and
// then to disk. On success clears all four flags and returns true. When the
// file cannot be written the error is shown, the flags stay set and the
// result is false.
bool MATSTODBF();
namespace talvor {
// Writes the open data file, with the changes of the item tables, into
// another file (save-as). The open file on disk is not touched, so this works
// whatever became of it. Clears the changed flags on success; false with the
// reason in `why` otherwise (the flags and the open file then stay as they were).
bool saveDataFileAs(const QString& path, QString* why);
} // namespace talvor
// Each writes one item table into its group of fields of the open data table
// (in memory; MATSTODBF puts the table on disk). False when no file is open.
bool KAYDIYAMAS();
bool KAYDIISMAS();
bool KAYDIISGEL();
bool KAYDISEGIR();
