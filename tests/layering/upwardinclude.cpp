// Includes a header of the main window. Built with the libraries of the main window it compiles; built as
// a part of the model it must not, since the model sees no layer above it.
#include "ui/mainwindow.h"

int zentrelLayeringProbe() {
    return sizeof(zentrel::TForm2) > 0 ? 0 : 1;
}
